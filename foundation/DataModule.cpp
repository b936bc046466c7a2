#include "foundation/DataModule.h"

#include <QDebug>
#include <QFileInfo>

#include "foundation/Folders.h"
#include "foundation/Language.h"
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
  QString error;
  if (!AttachUserTexts(connection_, path, &error)) {
    userTextsPath_.clear();
    connection_.SetLastError(error);
    return false;
  }
  userTextsPath_ = path;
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
