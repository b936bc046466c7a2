#include "foundation/DataModule.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/UserTexts.h"

namespace {
std::unique_ptr<TDataModuleBase> gModule;
}

TDataModuleBase::TDataModuleBase()
    : ressources_(connection_), angels_(connection_), interpretations_(connection_) {}

QString TDataModuleBase::InterpretationTextField(int variant) {
  const bool english = Language() == LangEnglish;
  if (variant == 0) return english ? QStringLiteral("TextFE") : QStringLiteral("TextF");
  return english ? QStringLiteral("TextME") : QStringLiteral("TextM");
}

bool IsOpenWindowCommand(const QString& text) {
  static const char* const kPrefixes[] = {"openfname:",   "openaspectarian:", "openaspects:",       "openbookephem:",
                                          "opentrutine:", "openeclipses:",    "openphaselunaison:", "opendocument:"};
  for (const char* prefix : kPrefixes)
    if (text.contains(QLatin1String(prefix))) return true;
  return false;
}

TDataModuleBase::~TDataModuleBase() = default;

bool TDataModuleBase::OpenDatabase(const QString& path) {
  const QString file = path.isEmpty() ? DatabasePath() : path;
  resTextCache_.clear();
  const QFileInfo info(file);
  if (!info.exists()) {
    connection_.SetLastError(QStringLiteral("no database file %1").arg(file));
    return false;
  }
  // Opened for writing where it can be: a write-protected file is then read only, while the
  // user's texts attached to it stay writable.
  if (!connection_.Open(file, SqlDatabase::Mode::ReadWrite)) return false;
  const QString userFolder = path.isEmpty() && DataPathsReady() ? UserDataFolder() : QString();
  const QString folder = userFolder.isEmpty() ? info.absolutePath() + u'/' : userFolder;
  if (!UseUserTexts(folder + UserTextsFileName()))
    qWarning("The user's texts are not laid over the shipped ones: %s", qPrintable(connection_.LastError()));
  return true;
}

bool TDataModuleBase::UseUserTexts(const QString& path) {
  resTextCache_.clear();
  userTextsProblem_.reset();
  const TDatabaseCheck check = CheckUserTextsDatabase(path);
  if (!check.Ok() && check.What != TDatabaseCheck::Problem::Missing) {
    DetachUserTexts(connection_);
    userTextsPath_.clear();
    userTextsProblem_ = TUserTextsProblem{path, check};
    connection_.SetLastError(QStringLiteral("%1 is not the user's texts database").arg(path));
    return false;
  }
  QString error;
  // The answer above stands: the file is not checked a second time.
  if (!AttachUserTexts(connection_, path, check, &error)) {
    userTextsPath_.clear();
    connection_.SetLastError(error);
    return false;
  }
  userTextsPath_ = path;
  return true;
}

bool TDataModuleBase::StartFreshUserTexts(const QString& unusablePath, QString* asidePath) {
  // Beside itself under a name of its own, never over another file.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = unusablePath + QStringLiteral(".unusable-") + stamp;
  for (int n = 2; QFileInfo::exists(aside); ++n)
    aside = unusablePath + QStringLiteral(".unusable-%1-%2").arg(stamp).arg(n);
  if (QFileInfo::exists(unusablePath) && !QFile::rename(unusablePath, aside)) {
    connection_.SetLastError(QStringLiteral("%1 cannot be moved to %2").arg(unusablePath, aside));
    return false;
  }
  if (asidePath) *asidePath = aside;
  return UseUserTexts(unusablePath);
}

bool OfferFreshUserTexts() {
  TDataModuleBase* module = InstalledDataModule();
  if (!module || !module->UserTextsProblem()) return false;
  const TDataModuleBase::TUserTextsProblem problem = *module->UserTextsProblem();
  // Said once: the answer stands for this run.
  module->ForgetUserTextsProblem();
  const QString file = QDir::toNativeSeparators(problem.Path);
  if (AskYesNo(FormatResText(QStringLiteral("usertexts_unusable"), file, DatabaseCheckText(problem.Check))) != mrYes)
    return true;
  if (!module->StartFreshUserTexts(problem.Path))
    ShowErrorBox(FormatResText(QStringLiteral("usertexts_notfresh"), file, module->Connection().LastError()));
  return true;
}

TDataModuleBase& DataModule() {
  if (!gModule) {
    gModule = std::make_unique<TDataModuleBase>();
    if (!gModule->OpenDatabase())
      qWarning("Database not opened: %s", qPrintable(gModule->Connection().LastError()));
  }
  return *gModule;
}

TDataModuleBase* InstalledDataModule() { return gModule.get(); }

void InstallDataModule(std::unique_ptr<TDataModuleBase> module) { gModule = std::move(module); }

QString FoldCityName(const QString& text) { return FoldUpperForSearch(text); }
