// The ready-made configurations of the schools of astrology: the choice dialog, then the
// preset's steps (foundation/ConfigurationPresets.h) with the user's tip choices kept.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "ephemerides/gui/TabAspects.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationPresets.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "settings/gui/ConfigurationPresetDialog.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/StartupInit.h"
#include "mainwindow/ThemesList.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// A file of `folder` by its name in any case (the presets name some files otherwise than
// the folders spell them); the name as given when none exists.
QString AnyCase(const QString& folder, const QString& name) {
  const QDir dir(folder);
  for (const QString& f : dir.entryList(QDir::Files))
    if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
  return dir.filePath(name);
}

QString Text(const QString& key) {
  return key.startsWith(QLatin1Char('_')) ? GetResTextNum(key.mid(1).toInt()) : GetResText(key);
}

}  // namespace

QString PresetSourceFolder() { return PresetRestoreFolder(DataFolder(), Language()); }

void TMyrel_Astro_2::BuildPresetMenu(QMenu* options) {
  QMenu* presets = NamedSubmenu(this, "Paramtrages1");
  options->addMenu(presets);
  for (const TConfigurationPreset& p : ConfigurationPresets(Language(), true)) {
    QAction* a = NamedMenuItem(presets, p.item);
    const QString item = QLatin1String(p.item);
    connect(a, &QAction::triggered, this, [this, item] { RunConfigurationPreset(item); });
  }
}

void TMyrel_Astro_2::FreeSpriteCaches() {
  // The renderer loads its pictures again when the design version moves.
  ++DesignVersion();
}

void TMyrel_Astro_2::SetIndianConfigName(bool north) {
  AppSettings().ConfigFilename = PresetIndianConfiguration(Language(), north) + QStringLiteral(".cfgo2");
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

void TMyrel_Astro_2::RecomputeAllCharts(int remembered) { ApplyOptionsToAllCharts(remembered, false); }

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

int TMyrel_Astro_2::RunConfigurationPreset(const QString& item) {
  // 1. The tip choices of the user survive whatever the preset's files hold.
  SaveDialogTipFlags();
  auto finish = [this](int choice) {
    RestoreDialogTipFlags();
    update();
    return choice;
  };
  const bool chartTab = m_list->IsFormChart(-1);
  const bool natalWindow = chartTab && !IsDocWindowKind(m_list->Record(m_list->GetCurrentIndex()).KindName);
  bool north = true;
  const TConfigurationPreset* preset = nullptr;
  std::vector<TConfigurationPreset> presets = ConfigurationPresets(Language(), north);
  for (const TConfigurationPreset& p : presets)
    if (item == QLatin1String(p.item)) preset = &p;
  if (!preset) return finish(TDlgConf::NoChoice);
  if (!(preset->chartTabOnly ? chartTab : natalWindow)) return finish(TDlgConf::NoChoice);
  if (preset->indian) {
    // The chart style first: yes the North Indian chart, no the South Indian one; Cancel
    // ends here with nothing changed.
    const QString part(QChar(0x00A6));
    const int style = ShowHtmlMessage(
        GetResText(QStringLiteral("selIndia1")),
        BoxHtml(QStringLiteral("<p style=\"font-size:5mm\">%1<br><span style=\"font-size: 3mm;\">%2</span></p>") +
                    part + QStringLiteral("%3") + part + QStringLiteral("%4") + part + QStringLiteral("%5"),
                GetResText(QStringLiteral("selIndia2")), GetResText(QStringLiteral("selIndia3")),
                GetResText(QStringLiteral("selIndia4")), GetResText(QStringLiteral("selIndia5")),
                GetResText(QStringLiteral("selIndia6"))));
    if (style != mrYes && style != mrNo) return TDlgConf::NoChoice;
    north = style == mrYes;
    presets = ConfigurationPresets(Language(), north);
    for (const TConfigurationPreset& p : presets)
      if (item == QLatin1String(p.item)) preset = &p;
  }
  // 2.
  int choice = TDlgConf::NoChoice;
  {
    TDlgConf dialog(this, GetResText(QLatin1String(preset->questionKey)));
    dialog.setWindowTitle(Text(preset->caption));
    dialog.exec();
    choice = dialog.Choice;
  }
  if (choice == TDlgConf::NoChoice) return finish(choice);
  RunPresetSteps(choice == TDlgConf::Restore ? preset->restore : preset->activate, north);
  // 3.
  return finish(choice);
}

void TMyrel_Astro_2::RunPresetSteps(const std::vector<TPresetStep>& steps, bool north) {
  const QString source = PresetSourceFolder();
  auto selectForCurrent = [this] {
    const TAstroEvent* chart = m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr;
    Orbes().SelectForKind(chart ? chart->Chart.Kind : 0, true);
  };
  for (const TPresetStep& s : steps) {
    switch (s.kind) {
      case TPresetStepKind::Copy: {
        // A file that is missing is passed over: the other steps run with what exists.
        const QString from = AnyCase(source, s.a);
        if (!QFileInfo::exists(from)) break;
        const QString to = s.b.compare(QLatin1String("global.ini"), Qt::CaseInsensitive) == 0
                               ? GlobalSettingsPath()
                               : AnyCase(ConfigWritePath(QString()), s.b);
        CopyFileOverwrite(from, to);
        break;
      }
      case TPresetStepKind::Reset: ResetAfterConfigChange(); break;
      case TPresetStepKind::Load: {
        AppSettings().ConfigFilename = s.a;
        // A school's configuration not yet in the language folder (none but the default one
        // is installed there) comes from the restore folder: "activate" must find it too.
        const QString target = ExistingPathAnyCase(ConfigResPath(s.a));
        if (!QFileInfo::exists(target) && QFileInfo::exists(AnyCase(source, s.a)))
          CopyFileOverwrite(AnyCase(source, s.a), AnyCase(ConfigWritePath(QString()), s.a));
        LoadConfiguration(ExistingPathAnyCase(ConfigResPath(s.a)));
        break;
      }
      case TPresetStepKind::ReadApp: ReadAppSettings(); break;
      case TPresetStepKind::Name: AppSettings().ConfigFilename = s.a; break;
      case TPresetStepKind::OrbFallback: {
        const QString list = QFileInfo(Vars.FilenameConfigOrbes).fileName();
        Vars.FilenameConfigOrbes = QFileInfo::exists(ExistingPathAnyCase(ConfigResPath(list))) && !list.isEmpty() ? list : s.a;
        LoadOrbConfiguration();
        break;
      }
      case TPresetStepKind::Orbs: LoadOrbConfiguration(); break;
      case TPresetStepKind::Select: selectForCurrent(); break;
      case TPresetStepKind::Write: WriteAppSettings(); break;
      case TPresetStepKind::All: RecomputeAllCharts(m_list->GetCurrentIndex()); break;
      case TPresetStepKind::Ask: AskRestartAfterConfiguration(); break;
      case TPresetStepKind::EnsureParts: EnsurePartsConfigFiles(ConfigResPath(AppSettings().ConfigFilename)); break;
      case TPresetStepKind::HelpOff:
        Vars.BoolIsBeginner = false;
        if (QAction* help = findChild<QAction*>(QStringLiteral("Utilisateurnoviceenastrologie1"))) help->setChecked(false);
        break;
      case TPresetStepKind::Texture:
        Vars.TextureChart = LangResPath(QStringLiteral("paper.jpg"));
        Vars.FondImageChart = LangResPath(QStringLiteral("images/paper.jpg"));
        break;
      case TPresetStepKind::TransitDays: Vars.PasTransits = 0; break;
      case TPresetStepKind::FreeSprites: FreeSpriteCaches(); break;
      // New charts take the settings' place (VillePredefine) when they are made: no
      // separate working place is kept, the configuration loaded brings its own.
      case TPresetStepKind::WorkingPlace: break;
      case TPresetStepKind::IndianName: SetIndianConfigName(north); break;
    }
  }
}
