#include "foundation/DataModule.h"

#include <QDebug>
#include <QFileInfo>

#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"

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
  const QFileInfo info(file);
  if (!info.exists()) {
    connection_.SetLastError(QStringLiteral("no database file %1").arg(file));
    return false;
  }
  return connection_.Open(file, info.isWritable() ? SqlDatabase::Mode::ReadWrite : SqlDatabase::Mode::ReadOnly);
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
