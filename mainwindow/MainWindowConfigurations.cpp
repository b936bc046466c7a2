// The other edition's language one menu away; the settings' own menu items placed (their
// commands are the settings'); the open charts brought up to date when a configuration
// changed.
#include "mainwindow/MainWindow.h"

#include "foundation/HtmlUtils.h"

#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "drawing/ChartDesigns.h"
#include "ephemerides/gui/TabAspects.h"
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
#include "mainwindow/ChartWin.h"
#include "mainwindow/LanguageSwitch.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/OwnerDrawnMenus.h"
#include "mainwindow/StartupInit.h"
#include "mainwindow/ThemesList.h"
#include "platform/ProgramLaunch.h"
#include "settings/gui/ConfigurationCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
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
  // The submenu of the ready-made configurations of the schools (the settings' items).
  options->addMenu(NamedSubmenu(this, "Paramtrages1"));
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

void TMyrel_Astro_2::OpenConfiguration() { OpenNamedConfiguration(); }

void TMyrel_Astro_2::FreeSpriteCaches() {
  // The renderer loads its pictures again when the design version moves.
  ++DesignVersion();
}

void TMyrel_Astro_2::ResetAfterConfigChange() {
  FreeSpriteCaches();
  LoadOrbConfiguration();
  EnsurePartsConfigFiles(ConfigResPath(AppSettings().ConfigFilename));
  const int current = m_list->GetCurrentIndex();
  for (int i = 0; i < m_list->Count(); ++i) {
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w || !w->Event) continue;
    TAstroEvent& event = *w->Event;
    event.Work.AspectRefresh = -1;
    Orbes().SelectForKind(event.Chart.Kind, true);
    event.ComputeAspects();
  }
  if (m_list->IsValidIndex(current)) m_list->SetCurrentIndex(current);
  if (Vars.EventsYear < 100) Vars.EventsYear = QDate::currentDate().year();
}

void TMyrel_Astro_2::RebuildAspectTables() {
  // An aspect table keeps its own copy of the chart: its grid is found again under the
  // orbs now loaded and written in its own tab, shown for the time it takes.
  const int remembered = m_list->GetCurrentIndex();
  bool rebuilt = false;
  for (int i = 0; i < m_list->Count(); ++i) {
    TRecTheme& rec = m_list->Record(i);
    auto* table = rec.KindName == QLatin1String("TabAspects") ? dynamic_cast<TTabAspects*>(rec.Object) : nullptr;
    if (!table || !table->Event) continue;
    ActivateWindow(i);
    Orbes().SelectForKind(table->Event->Chart.Kind, true);
    table->Event->Work.AspectRefresh = -1;
    table->Event->ComputeAspects();
    if (table->BuildTable()) rec.PageUrl = PathToFileUrl(table->PageFile);
    rebuilt = true;
  }
  if (rebuilt) ActivateWindow(remembered);
}

void TMyrel_Astro_2::RebuildAllPages() {
  RebuildAspectTables();
  RedrawAllWindows();
}
