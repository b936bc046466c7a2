// The main window's last commands as the astrologer meets them, on the real window
// offscreen: closing every window, the import of an older configuration (the files
// the configuration tests write), the tips shown again, the order tool's item and the
// window list's message.
#include "anne_window.h"

#include "../foundation/legacy_fixture_helpers.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/GlobalSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/InterpretationFont.h"
#include "foundation/ResTexts.h"
#include "platform/MessageQueue.h"
#include "platform/ProgramLaunch.h"
#include "platform/WindowMessages.h"
#include "ordertool/gui/Selvadorne.h"
#include "platform/gui/BrowserPage.h"
#include "chartfiles/gui/ChartFilesWindows.h"
#include "settings/gui/ConfigurationCommands.h"
#include "settings/gui/OptionsDlg.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "chart/AstroEvent.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LastCommandsTest : public TStartedWindowTest {
protected:
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }
  size_t Questions(size_t from) {
    size_t n = 0;
    for (size_t i = from; i < Boxes().requests.size(); ++i)
      if (Boxes().requests[i].kind == TMessageKind::HtmlMessage) ++n;
    return n;
  }
  void OpenTwo(bool unsaved) {
    while (window->Windows().Count() > 0) window->CloseWindow(0);
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Anne"), kAnneJd)));
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), kAnneJd + 400)));
    for (int i = 0; i < 2; ++i) window->Windows().ChartWinAt(i)->Event->Chart.Modified = unsaved;
  }
};

TEST_F(LastCommandsTest, CloseAllAsksForEachUnsavedChartAndStopsAtCancel) {
  OpenTwo(true);
  size_t asked = Boxes().requests.size();
  Boxes().questionAnswers = {mrCancel};
  EXPECT_FALSE(window->FermerToutesLesFenetresClick());
  EXPECT_EQ(Questions(asked), 1u);
  EXPECT_EQ(window->Windows().Count(), 2);

  asked = Boxes().requests.size();
  Boxes().questionAnswers = {mrNo, mrNo};
  QAction* item = window->findChild<QAction*>(QStringLiteral("FermerToutesLesFenetres"));
  ASSERT_TRUE(item);
  item->trigger();
  EXPECT_EQ(Questions(asked), 2u);
  EXPECT_EQ(window->Windows().Count(), 0);
  EXPECT_EQ(window->TabCount(), 0);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window->MainBrowser()->Page()->url().toString().contains(QLatin1String("mainlogo")); }, 60000));

  OpenTwo(false);
  asked = Boxes().requests.size();
  EXPECT_TRUE(window->FermerToutesLesFenetresClick());
  EXPECT_EQ(Questions(asked), 0u);
  EXPECT_EQ(window->Windows().Count(), 0);
}

TEST_F(LastCommandsTest, ConfigurationImportLoadsRedrawsOrRefusesAndChangesNothing) {
  OpenAnne();
  const QString firstWheel = window->Windows().ChartWinAt(0)->ChartImageFile;
  const QString configuration = AppSettings().ConfigFilename;
  auto write = [this](const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  };
  // Refused: cut, and a ruler that is no sign; one message each, the settings as they were.
  TLegacyFixture badRuler = TypicalLegacyFixture(7652);
  badRuler.I32(4889, 13);
  for (const auto& [name, bytes] : {std::pair{QStringLiteral("Coupee.conf"), TypicalLegacyFixture(7652).bytes.left(5000)},
                                    std::pair{QStringLiteral("Regent.conf"), badRuler.bytes}}) {
    SCOPED_TRACE(name.toStdString());
    const TVariables before = Vars;
    const size_t asked = Boxes().requests.size();
    EXPECT_FALSE(ImportConfigurationFile(write(name, bytes)));
    EXPECT_TRUE(Vars == before);
    ASSERT_EQ(Boxes().requests.size(), asked + 1);
    EXPECT_EQ(Boxes().requests.back().message, FormatResText("errcfgc", name));
    EXPECT_EQ(AppSettings().ConfigFilename, configuration);
  }
  // Loaded: the settings of the file, the chart drawn again, the restart declined.
  Boxes().questionAnswers = {mrNo};
  const size_t asked = Boxes().requests.size();
  ASSERT_TRUE(ImportConfigurationFile(write(QStringLiteral("Ancienne.conf"), TypicalLegacyFixture(7652).bytes)));
  EXPECT_EQ(Vars.CabinetAstro, QStringLiteral("Cabinet Lune"));
  EXPECT_EQ(Vars.VillePredefine.namecity, QStringLiteral("Lyon"));
  EXPECT_EQ(AppSettings().ConfigFilename, QStringLiteral("Ancienne.cfgo2"));
  EXPECT_FALSE(Vars.BoolIsBeginner);
  ASSERT_GT(Boxes().requests.size(), asked);
  EXPECT_TRUE(Boxes().requests.back().message.endsWith(GetResTextNum(2071)));
  EXPECT_FALSE(RestartRequested());
  EXPECT_NE(window->Windows().ChartWinAt(0)->ChartImageFile, firstWheel);
  EXPECT_TRUE(QFile::exists(window->Windows().ChartWinAt(0)->ChartImageFile));

  // Yes closes the window and starts the program again once it has ended.
  QStringList launched;
  SetLaunchProgramHookForTest([&launched](const QString& program, const QStringList&) {
    launched << program;
    return true;
  });
  window->Windows().ChartWinAt(0)->Event->Chart.Modified = false;
  Boxes().questionAnswers = {mrYes};
  window->AskRestartAfterConfiguration();
  EXPECT_TRUE(RestartRequested());
  RestartIfRequested();
  EXPECT_EQ(launched, QStringList{QCoreApplication::applicationFilePath()});
  SetLaunchProgramHookForTest(nullptr);
}

// Settings applied to every chart: the window and the pages take the text font, each
// chart's fixed stars are computed again, and the analysis page kept for a minute is
// dropped so that the next look at it is written with the new settings.
TEST_F(LastCommandsTest, AppliedOptionsReachTheFontTheStarsAndTheKeptAnalysisPage) {
  OpenAnne();
  T_chartWin_* w = window->Windows().ChartWinAt(0);
  ASSERT_TRUE(w && w->Event);
  const int stars = w->Event->StarComputation.StarCount();
  ASSERT_GT(stars, 0);
  w->Event->StarComputation.Clear();
  const QString analysis = InfoPanelPageFile(5, QString(), window->Windows().WheelStateKey(0, 0));
  ASSERT_TRUE(SaveStrToFile(analysis, QStringLiteral("<p>ancienne analyse</p>")));
  const QString keptFont = Vars.fontchart;
  Vars.fontchart = QStringLiteral("DejaVu Serif");
  window->ApplyOptionsToAllCharts(0, true);
  EXPECT_EQ(w->Event->StarComputation.StarCount(), stars);
  EXPECT_FALSE(QFile::exists(analysis));
  EXPECT_EQ(window->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(InterpretationFontFamily(), QStringLiteral("DejaVu Serif"));
  EXPECT_TRUE(TextFontFamilyStyle().contains(QStringLiteral("DejaVu Serif")));
  Vars.fontchart = keptFont;
  window->ApplyOptionsToAllCharts(0, false);
}

TEST_F(LastCommandsTest, TipsShownAgainSetTheirSeventeenFlags) {
  for (bool* f : {&Vars.ZsidTrucAstuces, &Vars.CloseWinTrucAstuces, &Vars.PrecessionrsTrucAstuces, &Vars.StartingTips,
                  &Vars.ConvertionThsTrucAstuces, &Vars.InfoSaveThm, &Vars.InfosSaisieMultiple,
                  &Vars.MonterThemeHoraire, &Vars.AstuceTransits, &Vars.BoolCallChartOrInterps,
                  &Vars.ShowIntroChooseDlg, &Vars.InitIntro, &Vars.DialogFlag13, &Vars.Astu_SaveOpts_orbs,
                  &Vars.SimplifiedOrbsAstuce, &Vars.OptionsHoraryTrucAstuces, &Vars.ShowSynastryTip,
                  &Vars.RSRLTrucAstuces})
    *f = false;
  Vars.showDlgOptionsTransits = true;
  ASSERT_TRUE(WriteOptionsDlgCfg());
  QAction* item = window->findChild<QAction*>(QStringLiteral("fficherlesbotesdemessagesdinformations1"));
  ASSERT_TRUE(item);
  item->trigger();
  EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::Warning);
  EXPECT_EQ(Boxes().requests.back().message, GetResTextNum(2038));
  QFile file(ConfigResourcesPath(QStringLiteral("optionsdlg.cfg")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), 20);
  // Every byte on but the returns' tip (16), left off, and the transit options (19), left on.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(bytes[i], i == 16 ? 0 : 1) << "byte " << i;
  Vars.ShowSynastryTip = false;
  LoadDialogFlags();
  RestoreDialogTipFlags();
  EXPECT_TRUE(Vars.ShowSynastryTip);
  EXPECT_FALSE(Vars.RSRLTrucAstuces);
}

TEST_F(LastCommandsTest, TheOrderToolShowsOnlyWithItsFolderAndTheMessagesAnswer) {
  QMenu* charts = window->findChild<QMenu*>(QStringLiteral("Thmes1"));
  QAction* jpegs = window->findChild<QAction*>(QStringLiteral("CrerJPEGS1"));
  QAction* bar = window->findChild<QAction*>(QStringLiteral("Nbar_1"));
  ASSERT_TRUE(charts && jpegs && bar);
  window->Thmes1Click();
  EXPECT_FALSE(jpegs->isVisible());
  EXPECT_FALSE(bar->isVisible());
  ASSERT_TRUE(QDir().mkpath(ResourcesFolder() + QStringLiteral("Devedizuvur")));
  window->Thmes1Click();
  EXPECT_TRUE(jpegs->isVisible());
  EXPECT_TRUE(bar->isVisible());
  // The item opens the order tool beside the main window; with no shop address set, the
  // tool says so and loads nothing.
  jpegs->trigger();
  auto* tool = window->findChild<TSelvadorne*>();
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(tool->ShowsNotice());
  EXPECT_TRUE(tool->Browser()->url().isEmpty());
  delete tool;
  QDir(ResourcesFolder() + QStringLiteral("Devedizuvur")).removeRecursively();
  size_t asked = Boxes().requests.size();
  // The options dialog's message opens the dialog on the page last used.
  int shownPage = -1;
  Vars.ActivepageIndex = 7;
  WhenModal<TOptionsDlg>([&shownPage](TOptionsDlg* d) {
    shownPage = d->ActivePage();
    d->Button8->click();
  });
  SendToMain(WM_SHOWOPTIONSDIALOG);
  EXPECT_EQ(shownPage, 7);
  // The export opens its dialog under its title.
  QString exportTitle;
  QTimer::singleShot(0, [&exportTitle] {
    (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 60000);
    if (QWidget* w = QApplication::activeModalWidget()) {
      exportTitle = w->windowTitle();
      w->close();
    }
  });
  ExportChartsClick();
  EXPECT_EQ(exportTitle, GetResTextNum(2265));
  // The window list opens on its message (with no window: its error).
  asked = Boxes().requests.size();
  SendToMain(WM_SHOWWINDOWLIST);
  ASSERT_EQ(Boxes().requests.size(), asked + 1);
  EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("NoValidWindow")));
}

// Quit closes the charts menu, whatever the later menu builders added to it: the chart
// commands (Modify, the list of open charts) sit above it, Modify beside the properties.
TEST_F(LastCommandsTest, QuitStaysTheLastItemOfTheChartsMenu) {
  QMenu* charts = window->findChild<QMenu*>(QStringLiteral("Thmes1"));
  ASSERT_TRUE(charts);
  window->Thmes1Click();
  QList<QAction*> items;
  for (QAction* a : charts->actions())
    if (!a->isSeparator() && a->isVisible()) items << a;
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.last()->objectName(), QStringLiteral("Quitter1"));
  const auto at = [&](const char* name) { return items.indexOf(window->findChild<QAction*>(QLatin1String(name))); };
  EXPECT_EQ(at("Modifier1") + 1, at("Propritsduthmeactif1"));
  EXPECT_LT(at("Liste_des_thmes_ouverts"), at("Quitter1"));
}

}  // namespace
