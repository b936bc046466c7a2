// The other edition's language one menu away, and a named configuration opened for
// every open chart.
#include "mainwindow/MainWindow.h"

#include "foundation/HtmlUtils.h"

#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "mainwindow/LanguageSwitch.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/OwnerDrawnMenus.h"
#include "mainwindow/ThemesList.h"
#include "platform/ProgramLaunch.h"
#include "transits/gui/ConfigFileDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <cerrno>
#include <cstring>

namespace {

constexpr char kEnglishExecutable[] = "myrelastro2e";
constexpr char kFrenchExecutable[] = "myrelastro2";

}  // namespace

QString OtherEditionExecutable(const QString& executablePath, bool englishNow) {
  const QFileInfo info(executablePath);
  QString name = info.fileName();
  const QString from = QLatin1String(englishNow ? kEnglishExecutable : kFrenchExecutable);
  const QString to = QLatin1String(englishNow ? kFrenchExecutable : kEnglishExecutable);
  const qsizetype at = name.indexOf(from, 0, Qt::CaseInsensitive);
  // The edition follows the executable's name; a host of another name (a test) names
  // the other edition beside itself.
  name = at >= 0 ? name.left(at) + to + name.mid(at + from.size()) : to;
  return info.dir().filePath(name);
}

namespace {

QString& OtherEditionForTest() {
  static QString path;
  return path;
}

}  // namespace

QString OtherEditionProgram() {
  if (!OtherEditionForTest().isEmpty()) return OtherEditionForTest();
  // The edition running is the one its executable's name gives, whatever language is set.
  const QString self = QCoreApplication::applicationFilePath();
  return OtherEditionExecutable(self, IsEnglishExecutable(self));
}

void SetOtherEditionProgramForTest(const QString& path) { OtherEditionForTest() = path; }

QString OtherEditionStartProblem(const QString& program) {
  const QFileInfo info(program);
  int code = 0;
  if (!info.exists())
    code = ENOENT;
  else if (!info.isFile() || !info.isExecutable())
    code = EACCES;
  return code == 0 ? QString() : QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(" : ") + program;
}

QString LanguageFilePath() { return ResourcesFolder() + QStringLiteral("Vuzeri.ini"); }

void TMyrel_Astro_2::BuildLanguageAndConfigurationMenus(QMenu* options) {
  // The options menu is measured as the menu bar's (its submenus, whose items show
  // shortcuts, keep the ordinary measure).
  MeasureAsMainMenu(options);
  BuildPresetMenu(options);
  QAction* open = NamedMenuItem(options, "Ouvriruneconfiguration1");
  connect(open, &QAction::triggered, this, [this] { Ouvriruneconfiguration1Click(); });
  // Both editions' folders must be there for the other language to be offered, and the
  // other edition's program beside this one (looked at each time the menu opens).
  const QString resources = ResourcesFolder();
  if (!QFileInfo::exists(resources + QStringLiteral("FR")) || !QFileInfo::exists(resources + QStringLiteral("EN")))
    return;
  QMenu* language = NamedSubmenu(this, "Langue1");
  options->addMenu(language);
  const auto offerLanguage = [language] {
    language->menuAction()->setVisible(QFileInfo::exists(OtherEditionProgram()));
  };
  offerLanguage();
  connect(options, &QMenu::aboutToShow, this, offerLanguage);
  QAction* french = NamedMenuItem(language, "Franais1", true);
  QAction* english = NamedMenuItem(language, "Anglais1", true);
  french->setData(0);
  english->setData(1);
  for (QAction* a : {french, english}) connect(a, &QAction::triggered, this, [this, a] { Anglais1Click(a); });
  connect(language, &QMenu::aboutToShow, this, [french, english] {
    french->setChecked(!IsEnglish());
    english->setChecked(IsEnglish());
  });
}

bool TMyrel_Astro_2::Anglais1Click(QObject* sender) {
  const auto* item = qobject_cast<QAction*>(sender);
  if (!item) return false;
  const int previous = Language();
  const int chosen = item->data().toInt() == 1 ? LangEnglish : LangFrench;
  if (chosen == previous) return false;
  // The question in the edition's language, which the user reads, then in the chosen one;
  // a "no" keeps the language as it was.
  const QString here = GetResText(QStringLiteral("questLang"));
  SetLanguage(chosen);
  const QString there = GetResText(QStringLiteral("questLang"));
  SetLanguage(previous);
  if (AskYesNo(here + QStringLiteral("\n\n") + there) != mrYes) return false;
  SetLanguage(chosen);
  // A program that cannot be started is said so (in the system's words) before anything
  // closes: this edition stays open as it was.
  const QString program = OtherEditionProgram();
  if (const QString problem = OtherEditionStartProblem(program); !problem.isEmpty()) {
    SetLanguage(previous);
    ShowErrorBox(GetResTextNum(20134) + QStringLiteral(" : ") + problem);
    return false;
  }
  PumpOneMessage();
  SaveGlobalIni();
  DataModule2().ApplyLanguage();
  TranslateForm(this);
  PumpOneMessage();
  // The close asks for every unsaved chart; a cancelled question leaves everything as it was.
  if (!close()) {
    SetLanguage(previous);
    DataModule2().ApplyLanguage();
    TranslateForm(this);
    return false;
  }
  TIniFile ini(LanguageFilePath());
  ini.WriteInteger(QStringLiteral("General"), QStringLiteral("language"), chosen);
  ini.UpdateFile();
  // Started once this edition has ended and let its single-instance lock go.
  RequestProgramAtExit(program);
  return true;
}

void TMyrel_Astro_2::OpenConfiguration() { Ouvriruneconfiguration1Click(); }

bool TMyrel_Astro_2::Ouvriruneconfiguration1Click() {
  // 1.
  TDlgLoadPreferencesListTransits dialog(this);
  dialog.Extension = QStringLiteral(".cfgo2");
  dialog.setWindowTitle(GetResText(QStringLiteral("openGenConf")));
  dialog.FillFileList(QStringLiteral("*.cfgo2"));
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile.isEmpty()) return false;
  // 2.
  const int remembered = m_list->GetCurrentIndex();
  const QString name = QFileInfo(dialog.ChosenFile).completeBaseName() + QStringLiteral(".cfgo2");
  const QString path = ConfigResPath(name);
  EnsurePartsConfigFiles(path);
  if (!LoadConfiguration(path)) return false;
  AppSettings().ConfigFilename = name;
  const TAstroEvent* chart = m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr;
  Orbes().SelectForKind(chart ? chart->Chart.Kind : 0, true);
  WriteAppSettings();
  // The charts computed again (the return zodiac kept to its three values), then every
  // page rebuilt and the remembered window in front; no restart is needed.
  ApplyOptionsToAllCharts(remembered, true);
  return true;
}
