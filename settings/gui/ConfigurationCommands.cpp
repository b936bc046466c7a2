// The ready-made configurations of the schools of astrology: the choice dialog, then the
// preset's steps (foundation/ConfigurationPresets.h) with the user's tip choices kept; and
// a named configuration of the language folder opened for every open chart. What the
// frame does to its open charts (computed again, pages rebuilt, the restart question) is
// asked of the window service.
#include "settings/gui/ConfigurationCommands.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "drawing/ChartDesigns.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationPresets.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"
#include "settings/gui/ConfigurationPresetDialog.h"
#include "transits/gui/ConfigFileDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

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

QString PresetSourceFolder() { return PresetRestoreFolder(DataFolder(), Language()); }

// The orb set of the current chart tab's kind (of kind 0 without one).
void SelectOrbsForCurrentChart(TWindowService& main) {
  const TAstroEvent* chart = main.CurrentIsChartTab() ? main.CurrentChart() : nullptr;
  Orbes().SelectForKind(chart ? chart->Chart.Kind : 0, true);
}

// The main window, when it is still there (a restart question may have closed it).
QWidget* Frame() { return WindowService() ? WindowService()->DialogParent() : nullptr; }

void RunPresetSteps(const std::vector<TPresetStep>& steps, bool north) {
  const QString source = PresetSourceFolder();
  for (const TPresetStep& s : steps) {
    TWindowService* main = WindowService();
    if (!main) return;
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
      case TPresetStepKind::Reset: main->ResetChartsAfterConfiguration(); break;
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
        main->ReloadOrbConfiguration();
        break;
      }
      case TPresetStepKind::Orbs: main->ReloadOrbConfiguration(); break;
      case TPresetStepKind::Select: SelectOrbsForCurrentChart(*main); break;
      case TPresetStepKind::Write: WriteAppSettings(); break;
      case TPresetStepKind::All: main->ApplySettingsToAllCharts(false); break;
      case TPresetStepKind::Ask: main->AskRestartAfterConfiguration(); break;
      case TPresetStepKind::EnsureParts: EnsurePartsConfigFiles(ConfigResPath(AppSettings().ConfigFilename)); break;
      case TPresetStepKind::HelpOff:
        Vars.BoolIsBeginner = false;
        if (QWidget* frame = Frame())
          if (QAction* help = frame->findChild<QAction*>(QStringLiteral("Utilisateurnoviceenastrologie1")))
            help->setChecked(false);
        break;
      case TPresetStepKind::Texture:
        Vars.TextureChart = LangResPath(QStringLiteral("paper.jpg"));
        Vars.FondImageChart = LangResPath(QStringLiteral("images/paper.jpg"));
        break;
      case TPresetStepKind::TransitDays: Vars.PasTransits = 0; break;
      // The renderer loads its pictures again when the design version moves.
      case TPresetStepKind::FreeSprites: ++DesignVersion(); break;
      // New charts take the settings' place (VillePredefine) when they are made: no
      // separate working place is kept, the configuration loaded brings its own.
      case TPresetStepKind::WorkingPlace: break;
      case TPresetStepKind::IndianName:
        AppSettings().ConfigFilename =
            PresetIndianConfiguration(Language(), north) + QStringLiteral(".cfgo2");
        break;
    }
  }
}

}  // namespace

void RegisterSettingsWindows(TWindowRegistry& registry) {
  // Commands that open no window of their own: the presets in the frame's submenu of
  // them, in their order, a named configuration after that submenu and the import of an
  // older configuration before the import of older texts.
  TWindowRegistration settings;
  QStringList presets;
  for (int language : {LangFrench, LangEnglish})
    for (const TConfigurationPreset& p : ConfigurationPresets(language, true))
      if (!presets.contains(QLatin1String(p.item))) presets << QLatin1String(p.item);
  for (const QString& item : presets)
    settings.MenuCommands.push_back({item, QStringLiteral("Paramtrages1"),
                                     [item](const QString&) { RunConfigurationPreset(item); }, false});
  settings.MenuCommands.push_back({QStringLiteral("Ouvriruneconfiguration1"), QStringLiteral("Options1"),
                                   [](const QString&) { OpenNamedConfiguration(); }, false,
                                   {.After = QStringLiteral("Paramtrages1")}});
  settings.MenuCommands.push_back({QStringLiteral("Importerconfiguration1"), QStringLiteral("Options1"),
                                   [](const QString&) { ImportOlderConfigurationClick(); }, false,
                                   {.Before = QStringLiteral("Importerlestextesdelaversionprcdente1")}});
  registry.Register(std::move(settings));
}

int RunConfigurationPreset(const QString& item) {
  TWindowService* main = WindowService();
  if (!main) return TDlgConf::NoChoice;
  // 1. The tip choices of the user survive whatever the preset's files hold.
  SaveDialogTipFlags();
  auto finish = [](int choice) {
    RestoreDialogTipFlags();
    if (QWidget* frame = Frame()) frame->update();
    return choice;
  };
  const bool chartTab = main->CurrentIsChartTab();
  const bool natalWindow = chartTab && main->IsNatalChartWindow();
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
    TDlgConf dialog(main->DialogParent(), GetResText(QLatin1String(preset->questionKey)));
    dialog.setWindowTitle(Text(preset->caption));
    dialog.exec();
    choice = dialog.Choice;
  }
  if (choice == TDlgConf::NoChoice) return finish(choice);
  RunPresetSteps(choice == TDlgConf::Restore ? preset->restore : preset->activate, north);
  // 3.
  return finish(choice);
}

bool OpenNamedConfiguration() {
  TWindowService* main = WindowService();
  if (!main) return false;
  // 1.
  TDlgLoadPreferencesListTransits dialog(main->DialogParent());
  dialog.Extension = QStringLiteral(".cfgo2");
  dialog.setWindowTitle(GetResText(QStringLiteral("openGenConf")));
  dialog.FillFileList(QStringLiteral("*.cfgo2"));
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile.isEmpty()) return false;
  // 2.
  const QString name = QFileInfo(dialog.ChosenFile).completeBaseName() + QStringLiteral(".cfgo2");
  const QString path = ConfigResPath(name);
  EnsurePartsConfigFiles(path);
  if (!LoadConfiguration(path)) return false;
  AppSettings().ConfigFilename = name;
  SelectOrbsForCurrentChart(*main);
  WriteAppSettings();
  // The charts computed again (the return zodiac kept to its three values), then every
  // page rebuilt and the current window in front; no restart is needed.
  main->ApplySettingsToAllCharts(true);
  return true;
}

void ImportOlderConfigurationClick() {
  TWindowService* main = WindowService();
  TFileDialog dialog(main ? main->DialogParent() : nullptr, GetResText(QStringLiteral("dcfo2")),
                     LangResPath2(QString()), QStringLiteral("Conf (*.conf)"));
  dialog.setObjectName(QStringLiteral("OpenDialog1"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("conf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ImportConfigurationFile(dialog.selectedFiles().constFirst());
}

bool ImportConfigurationFile(const QString& path) {
  TWindowService* main = WindowService();
  if (!main) return false;
  // 2. A file refused (its size, a value out of range, unreadable) says so and
  // leaves the settings as they were.
  if (!LoadConfiguration(path)) return false;
  // 3.
  SelectOrbsForCurrentChart(*main);
  // 4.
  main->ApplySettingsToAllCharts(true);
  // 5.
  Vars.BoolIsBeginner = false;
  if (QWidget* frame = Frame())
    if (QAction* beginner = frame->findChild<QAction*>(QStringLiteral("Utilisateurnoviceenastrologie1")))
      beginner->setChecked(false);
  // 6. An older file has been converted into a text configuration of its name: that
  // one is loaded at the next start.
  const QFileInfo info(path);
  AppSettings().ConfigFilename = info.fileName().contains(QLatin1String("cfgo2"))
                                     ? info.fileName()
                                     : info.completeBaseName() + QStringLiteral(".cfgo2");
  WriteAppSettings();
  // 7.
  main->AskRestartAfterConfiguration();
  return true;
}
