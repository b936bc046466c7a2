// The chart menu's file commands in the real main window, offscreen: opening chart
// files, saving, the recent charts, a new chart, and closing a tab with the question
// to save.
#include "when_modal.h"
#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/DlgOpenFilethm.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/HtmlUtils.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDateStepping.h"
#include "texts/gui/ChartInterpPage.h"
#include "mainwindow/ChartPageCommands.h"
#include "mainwindow/ChartWin.h"
#include "foundation/MMTimer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "city_dialog.h"
#include "page_wait.h"
#include "private_base.h"
#include "../shared/swetest_run.h"
#include "foundation/AppSettings.h"
#include "texts/gui/TipsDialog.h"
#include "transits/gui/TransitDocuments.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/Shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Confirms the save dialog with that file.
void SaveAsWhenAsked(const QString& file) {
  WhenModal<QFileDialog>([file](QFileDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("SaveThemes1"));
    TypePathAndAccept(dlg, file);
  });
}

class ChartCommands : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(false, false));
    Vars.ouvrirthmjour = false;
    Vars.ShowIntroChooseDlg = false;
    Vars.SaveThmAfterCreate = false;
    Vars.BoolCallChartOrInterps = false;
    Vars.IntKindChartBeginner = 0;
    HistoryList().clear();
    window = std::make_unique<TMyrel_Astro_2>(QStringList{});
    InstallMainWindowServices(*window);
    QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
    ASSERT_TRUE(started.wait(30000));
    ASSERT_EQ(window->Windows().Count(), 0);
  }
  void TearDown() override {
    if (RecordingMessageBoxService()) RecordingMessageBoxService()->questionAnswers.clear();
    // Nothing asked at the end: the charts left are dropped.
    for (int i = window->Windows().Count() - 1; i >= 0; --i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
    RemoveMainWindowServices();
    window.reset();
    HistoryList().clear();
  }

  // A natal chart file at the default place.
  QString WriteChart(const QString& name, double jd, int kind = 107) {
    TEphem chart;
    chart.Names[D_nom] = name;
    chart.Kind = kind;
    chart.Date.SetCity(ToCity(Vars.VillePredefine));
    chart.Date.SetJjulien(jd);
    chart.Date.SetTrueJulDay(jd);
    const QString file = dir.filePath(name + ".astro");
    QString error;
    EXPECT_TRUE(SaveChartFile(file, chart, false, &error)) << error.toStdString();
    return file;
  }
  void OpenThroughDialog(const QStringList& names) {
    WhenModal<TDlgOpenFilethm>([this, names](TDlgOpenFilethm* dlg) {
      dlg->GoToFolder(dir.path());
      ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->ListedNames().contains(names.last()); }, 60000));
      for (int i = 0; i < names.size(); ++i) ASSERT_TRUE(dlg->SelectFile(names[i], i > 0));
      QTest::mouseClick(dlg->Button2, Qt::LeftButton);
    });
    Item("Ouvrirdanslerpertoirecourant1")->trigger();
  }
  QAction* Item(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The chart menu opens, as the user's click does.
  void OpenChartMenu() {
    auto* menu = window->findChild<QMenu*>(QStringLiteral("Thmes1"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
  }
  TEphem& CurrentChart() { return window->Windows().ChartWinAt(-1)->Event->Chart; }
  // The tab bar's close button of window `index`, as the page sends it.
  void ClickClose(int index) {
    const QString page = QUrl::fromLocalFile(LangResPath("closewindow_%1").arg(index)).toString();
    EXPECT_TRUE(window->DispatchNavigation(page));
  }

  PrivateBase base;
  QTemporaryDir dir;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(ChartCommands, OpenTwiceSaveAsAndReopen) {
  const QString anne = WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25);
  const QString bruno = WriteChart("Bruno", JulDayOf(2, 8, 1985) + 0.6);
  OpenThroughDialog({"Anne.astro", "Bruno.astro"});
  ASSERT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(window->TabCount(), 2);
  EXPECT_EQ(CurrentChart().FileName, bruno);
  // Anne again: no second window; hers becomes current and her entry goes first.
  OpenThroughDialog({"Anne.astro"});
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(CurrentChart().FileName, anne);
  EXPECT_EQ(HistoryList(), (QStringList{anne, bruno}));

  // Save under another name: the natal record goes to the file, which reopens equal.
  const QString copy = dir.filePath("Anne copie.astro");
  TEphem before = window->Windows().ChartWinAt(-1)->Event->Second;
  SaveAsWhenAsked(copy);
  OpenChartMenu();
  ASSERT_TRUE(Item("Sauver1")->isEnabled());
  Item("Sauver1")->trigger();
  EXPECT_EQ(CurrentChart().FileName, copy);
  EXPECT_FALSE(CurrentChart().Modified);
  TEphem reread;
  ASSERT_TRUE(LoadChartFile(copy, reread));
  EXPECT_EQ(reread.Names[D_nom], before.Names[D_nom]);
  EXPECT_EQ(reread.Kind, 107);
  EXPECT_NEAR(reread.Date.TrueJulDay, before.Date.TrueJulDay, 1e-6);
  EXPECT_NEAR(reread.Date.Place.Latitude, before.Date.Place.Latitude, 1e-6);
  EXPECT_NEAR(reread.Date.Place.Longitude, before.Date.Place.Longitude, 1e-6);
  EXPECT_EQ(reread.Date.Place.CityName, before.Date.Place.CityName);
  EXPECT_EQ(HistoryList().first(), copy);

  // Export appends one line per chart to a quick-chart file.
  const QString qck = dir.filePath("export.qck");
  for (int n = 0; n < 2; ++n) {
    WhenModal<QFileDialog>([qck](QFileDialog* dlg) {
      EXPECT_EQ(dlg->objectName(), QStringLiteral("OpenDialog1"));
      // The whole path typed in the name box and the dialog's own OK, as a user does.
      TypePathAndAccept(dlg, qck);
    });
    ASSERT_TRUE(Item("SauverQuickCharts1")->isEnabled()) << n;
    Item("SauverQuickCharts1")->trigger();
  }
  QFile f(qck);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts).size(), 2);
}

TEST_F(ChartCommands, RecentChartsFollowTheFilesOnDisk) {
  const QString a = WriteChart("Alix", JulDayOf(1, 1, 1960) + 0.5);
  const QString b = WriteChart("Basile", JulDayOf(1, 1, 1970) + 0.5);
  const QString c = WriteChart("Céline", JulDayOf(1, 1, 1980) + 0.5);
  HistoryList() = {a, b, c};
  HistoryChanged() = true;
  ASSERT_TRUE(QFile::remove(b));
  OpenChartMenu();
  QMenu* recent = window->RecentMenu();
  ASSERT_NE(recent, nullptr);
  const QList<QAction*> items = recent->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->text().startsWith("Alix "));
  EXPECT_TRUE(items[1]->text().startsWith("Céline "));
  EXPECT_FALSE(items[0]->icon().isNull());
  EXPECT_EQ(HistoryList(), (QStringList{a, c}));
  // An item opens its chart; clicked again, it brings that window back, not a second one.
  items[1]->trigger();
  ASSERT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(CurrentChart().FileName, c);
  EXPECT_EQ(HistoryList().first(), c);
  items[0]->trigger();
  items[1]->trigger();
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(CurrentChart().FileName, c);
}

// An open chart is found again by its real path, however the path is written; names
// that differ only in case are two files here, and open as two charts.
TEST_F(ChartCommands, OpenChartsAreMatchedByTheirRealPath) {
  const QString anne = WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25);
  const QString upper = WriteChart("ANNE", JulDayOf(2, 8, 1985) + 0.6);
  ASSERT_TRUE(window->OpenChartFile(anne));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  HistoryList() = {dir.path() + QStringLiteral("/sub/../Anne.astro"), upper};
  HistoryChanged() = true;
  OpenChartMenu();
  const QList<QAction*> items = window->RecentMenu()->actions();
  ASSERT_EQ(items.size(), 2);
  items[0]->trigger();
  EXPECT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(CurrentChart().FileName, anne);
  items[1]->trigger();
  ASSERT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(CurrentChart().Names[D_nom], QStringLiteral("ANNE"));
}

// Building the recent-charts submenu reads every chart file, which settles each place in
// the atlas: the city the user was on in the atlas is the current one again afterwards.
TEST_F(ChartCommands, RecentMenuKeepsTheAtlasCity) {
  TDataModule2& atlas = DataModule2();
  ASSERT_TRUE(atlas.IsOpen());
  HistoryList() = {WriteChart("Alix", JulDayOf(1, 1, 1960) + 0.5), WriteChart("Basile", JulDayOf(1, 1, 1970) + 0.5)};
  HistoryChanged() = true;
  atlas.QueryCitiesByName(QStringLiteral("Marseille"));
  ASSERT_TRUE(atlas.HasCurrentCity());
  const tcity before = atlas.GetCurrentCity();
  ASSERT_EQ(before.CityName.trimmed(), QStringLiteral("Marseille"));
  OpenChartMenu();
  ASSERT_EQ(window->RecentMenu()->actions().size(), 2);
  ASSERT_TRUE(atlas.HasCurrentCity());
  EXPECT_EQ(atlas.GetCurrentCity().Indx, before.Indx);
  EXPECT_EQ(atlas.GetCurrentCity().CityName, before.CityName);
  EXPECT_EQ(atlas.GetCurrentCity().CountryNumber, before.CountryNumber);
}

TEST_F(ChartCommands, HoraryChartSavesItsOwnRecord) {
  const QString h = WriteChart("Question", JulDayOf(5, 5, 2005) + 0.4, 109);
  OpenThroughDialog({"Question.astro"});
  ASSERT_EQ(CurrentChart().Kind, 109);
  const QString copy = dir.filePath("Question 2.astro");
  SaveAsWhenAsked(copy);
  Item("Sauver1")->trigger();
  TEphem reread;
  ASSERT_TRUE(LoadChartFile(copy, reread));
  EXPECT_EQ(reread.Kind, 109);
  EXPECT_NEAR(reread.Date.TrueJulDay, CurrentChart().Date.TrueJulDay, 1e-6);
  (void)h;
}

// Fills the new-chart dialog with a name and confirms it, or cancels it.
void AnswerNewChart(bool ok) {
  WhenModal<TDlgDateNewThm>([ok](TDlgDateNewThm* dlg) {
    if (!ok) {
      dlg->Button1->click();
      return;
    }
    dlg->Edit1->setText(QStringLiteral("Nouvelle"));
    dlg->SexeF->click();
    dlg->Ok->click();
    // A refused entry leaves the dialog open: the test stops instead of waiting.
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the new chart was refused";
      dlg->Button1->click();
    }
  });
}

TEST_F(ChartCommands, NewChartOpensOneTabAndCancelNone) {
  AnswerNewChart(false);
  Item("Nouveau1")->trigger();
  EXPECT_EQ(window->Windows().Count(), 0);
  EXPECT_EQ(window->TabCount(), 0);
  AnswerNewChart(true);
  Item("Nouveau1")->trigger();
  ASSERT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(window->TabCount(), 1);
  EXPECT_EQ(CurrentChart().Names[D_nom], QStringLiteral("Nouvelle"));
  EXPECT_EQ(CurrentChart().Kind, 107);
  EXPECT_TRUE(CurrentChart().Modified);
  EXPECT_TRUE(CurrentChart().FileName.isEmpty());
}

// Whatever the beginner asked for, a cancelled new chart opens nothing and posts no
// follow-up calculation or reading (to be applied to some other chart).
TEST_F(ChartCommands, CancelledNewChartPostsNoFollowUp) {
  QList<quint32> posted;
  SetMessageFilter([&posted](TWindowId, const TMessage& m) {
    posted << m.id;
    return true;
  });
  for (int setting = 0; setting <= 4; ++setting) {
    Vars.IntKindChartBeginner = setting;
    posted.clear();
    AnswerNewChart(false);
    Item("Nouveau1")->trigger();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(window->Windows().Count(), 0) << setting;
    for (quint32 id : {WM_CALCSOLARRETURN, WM_CALCPROGRESSIONS, WM_CALCTRANSITS, WM_NATALINTERP})
      EXPECT_FALSE(posted.contains(id)) << setting << " posted " << id;
  }
  SetMessageFilter({});
  Vars.IntKindChartBeginner = 0;
}

TEST_F(ChartCommands, ClosingAnUnsavedChartAsks) {
  struct Case {
    int answer;
    bool stays;
    bool saved;
  };
  const Case cases[] = {{mrCancel, true, false}, {mrNo, false, false}, {mrYes, false, true}};
  for (const Case& c : cases) {
    AnswerNewChart(true);
    Item("Nouveau1")->trigger();
    ASSERT_EQ(window->Windows().Count(), 1);
    auto& boxes = *RecordingMessageBoxService();
    const size_t asked = boxes.requests.size();
    boxes.questionAnswers = {c.answer};
    const QString file = dir.filePath(QStringLiteral("Nouvelle %1.astro").arg(c.answer));
    if (c.saved) SaveAsWhenAsked(file);
    ClickClose(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.requests.size() > asked; }, 60000));
    QTest::qWait(0);
    EXPECT_EQ(boxes.requests.back().kind, TMessageKind::HtmlMessage);
    EXPECT_TRUE(boxes.requests.back().message.contains("Nouvelle"));
    // The question box's four parts: the heading and the three answers.
    EXPECT_EQ(boxes.requests.back().message.count(QChar(0xA6)), 3);
    EXPECT_EQ(window->Windows().Count(), c.stays ? 1 : 0) << c.answer;
    EXPECT_EQ(QFileInfo::exists(file), c.saved) << c.answer;
    if (c.stays) {
      CurrentChart().Modified = false;
      ClickClose(0);
      ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 0; }, 60000));
    }
    // The last tab gone, the start page shows.
    EXPECT_TRUE(window->MainBrowser()->Page()->url().toLocalFile().endsWith("mainlogo.html"));
  }
  // A saved chart closes without a question.
  OpenThroughDialog({"Nouvelle 6.astro"});
  const size_t asked = RecordingMessageBoxService()->requests.size();
  ClickClose(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 0; }, 60000));
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), asked);
}

}  // namespace

// ---- Moving a chart through time from its page ----

// A natal chart and, over it, its transits of the moment, current.
class ChartDates : public ChartCommands {
protected:
  void SetUp() override {
    ChartCommands::SetUp();
    ASSERT_TRUE(window->OpenChartFile(WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25)));
    // The transits ask for their moment: the one proposed, now.
    WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
    ASSERT_TRUE(window->OpenEventChart(105));
    ASSERT_EQ(CurrentChart().Kind, 105);
  }
  // The page's command, as its script navigates to it.
  void PageCommand(const QString& command) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString())) << command.toStdString();
  }
  size_t Messages() { return RecordingMessageBoxService() ? RecordingMessageBoxService()->requests.size() : 0; }
};

TEST_F(ChartDates, PageDateCommandsMoveTheChart) {
  struct Case {
    const char* command;
    double jd;
  };
  // "juldate}" sets the moment of a transit chart; "juldate" with a year part takes the same path
  // as the calculation menu's commands.
  const Case cases[] = {{"juldate}2451545.5", 2451545.5},
                        {"juldate}2460000.125", 2460000.125},
                        {"juldate:2451910.5}2001", 2451910.5},
                        {"juldate:2440000.75}1", 2440000.75}};
  for (const Case& c : cases) {
    PageCommand(QString::fromLatin1(c.command));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(CurrentChart().Date.TrueJulDay - c.jd) < 1e-9; }, 60000))
        << c.command << " gave " << CurrentChart().Date.TrueJulDay;
  }
}

TEST_F(ChartDates, TextThatIsNoNumberLeavesTheChart) {
  const double before = CurrentChart().Date.TrueJulDay;
  for (const char* command : {"juldate}12,5", "juldate}abc", "juldate}", "juldate:nan}2000", "panelrs}20x4"}) {
    const size_t asked = Messages();
    PageCommand(QString::fromLatin1(command));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Messages() == asked + 1; }, 60000)) << command;
    EXPECT_EQ(CurrentChart().Date.TrueJulDay, before) << command;
  }
}

TEST_F(ChartDates, AnimationStepsByTheTable) {
  window->StartTransitAnimation();
  ASSERT_TRUE(window->TransitAnimationRunning());
  // The ticks are made here, one by one.
  window->TransitTimer()->SetEnabled(false);
  struct Case {
    int pas;
    bool forward;
    double days;
  };
  const Case cases[] = {{8, true, 365.25}, {8, false, -365.25}, {2, true, 1.0}, {0, false, -1.0 / 1440}, {12, true, 0.0}};
  for (const Case& c : cases) {
    Vars.RecTransChart.pas = c.pas;
    Vars.RecTransChart.Direct = c.forward;
    const double before = CurrentChart().Date.TrueJulDay;
    window->TimerTransitsTimer();
    EXPECT_NEAR(CurrentChart().Date.TrueJulDay - before, c.days, 1e-7) << c.pas << (c.forward ? " forward" : " back");
  }
  // A document window is current: a tick moves nothing.
  const int chartIndex = window->Windows().GetCurrentIndex();
  const double before = window->Windows().ChartWinAt(chartIndex)->Event->Chart.Date.TrueJulDay;
  const int doc = window->Windows().AddPlainWindow(QStringLiteral("Notes"), LangResPath(QStringLiteral("notes.htm")),
                                                   QStringLiteral("HtmlDoc"));
  window->Windows().SetCurrentIndex(doc);
  Vars.RecTransChart.pas = 8;
  window->TimerTransitsTimer();
  EXPECT_EQ(window->Windows().ChartWinAt(chartIndex)->Event->Chart.Date.TrueJulDay, before);
  window->Windows().SetCurrentIndex(chartIndex);
  window->StopTransitAnimation(-1);
  EXPECT_FALSE(window->TransitAnimationRunning());
  EXPECT_FALSE(Vars.RecTransChart.active);
  EXPECT_FALSE(window->Windows().ChartWinAt(chartIndex)->TransitsActive);
}

// A moment chosen in another window's list opens as a tab at the UT the sender meant:
// Paris clock times against the IANA rules (Europe/Paris: +1 in winter, +2 from the
// last Sunday of March at 01:00 UT), to a tenth of a second.
TEST_F(ChartCommands, ChartForADateKeepsTheAskedUniversalTime) {
  const QString anne = WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25);
  ASSERT_TRUE(window->OpenChartFile(anne));
  const TWindowId source = window->Windows().Record(window->Windows().GetCurrentIndex()).Id;
  HistoryList() = QStringList{"/a.astro", "/b.astro", "/c.astro", anne};
  struct Case {
    double local;  // clock time at Paris
    double ut;
  };
  const Case cases[] = {{JulDayOf(1, 7, 2024) + 14.0 / 24, JulDayOf(1, 7, 2024) + 12.0 / 24},
                        {JulDayOf(15, 1, 2024) + 14.0 / 24, JulDayOf(15, 1, 2024) + 13.0 / 24},
                        {JulDayOf(31, 3, 2024) + 3.5 / 24, JulDayOf(31, 3, 2024) + 1.5 / 24}};
  for (const Case& c : cases) {
    TEphem moment = CurrentChart();
    moment.Date.SetTrueJulDay(c.local);
    moment.Date.SetJjulien(0);  // the sender's UT is not trusted: the place decides
    const int before = window->Windows().Count();
    SendToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(moment), QVariant::fromValue(source));
    ASSERT_EQ(window->Windows().Count(), before + 1);
    EXPECT_EQ(window->TabCount(), before + 1);
    EXPECT_NEAR(CurrentChart().Date.GetJjulien(), c.ut, 1e-6);
    EXPECT_EQ(CurrentChart().Date.TrueJulDay, c.local);
    EXPECT_FALSE(CurrentChart().Modified);
    EXPECT_EQ(window->Windows().ChartWinAt(-1)->Event->Second.Names[D_nom], QStringLiteral("Anne"));
  }
  // The source's natal chart is the new charts' second chart; its file came first once
  // (exchanged with the first entry), then stayed there.
  EXPECT_EQ(HistoryList(), (QStringList{anne, "/b.astro", "/c.astro", "/a.astro"}));
  // A closed source window: the moment opens alone.
  const int before = window->Windows().Count();
  SendToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(CurrentChart()), QVariant::fromValue(TWindowId(999999)));
  EXPECT_EQ(window->Windows().Count(), before + 1);
}

TEST_F(ChartCommands, EclipseChartOpensAsKind170) {
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Éclipse");
  chart.Label = QStringLiteral("Éclipse totale de Soleil");
  chart.Kind = 170;
  chart.Modified = true;
  chart.Date.SetCity(ToCity(Vars.VillePredefine));
  chart.Date.PlaceLatitude = chart.Date.Place.Latitude;
  chart.Date.PlaceLongitude = chart.Date.Place.Longitude;
  chart.Date.SetTrueJulDay(JulDayOf(8, 4, 2024) + 20.0 / 24);
  chart.Date.SetJjulien(JulDayOf(8, 4, 2024) + 18.3 / 24);
  SendToMain(WM_OPENECLIPSECHARTS, QVariant::fromValue(chart), QVariant::fromValue(chart));
  ASSERT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(CurrentChart().Kind, 170);
  EXPECT_EQ(CurrentChart().Label, chart.Label);
  EXPECT_FALSE(CurrentChart().Modified);
  EXPECT_FALSE(window->Windows().ChartWinAt(-1)->Event->Second.Modified);
}

// The beginner who asked for solar returns gets, after OK, his chart and exactly one
// return of it: no second one by a later message.
TEST_F(ChartCommands, BeginnerSettingThreeOpensOneSolarReturn) {
  Vars.IntKindChartBeginner = 3;
  WhenModal<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    dlg->Edit1->setText(QStringLiteral("Nouvelle"));
    dlg->SexeF->click();
    // The return's year question comes next.
    WhenModal<QDialog>([](QDialog* next) {
      EXPECT_EQ(qobject_cast<TDlgDateNewThm*>(next), nullptr);
      next->accept();
    });
    dlg->Ok->click();
  });
  Item("Nouveau1")->trigger();
  // The chart, its return, then the return's reading: three windows, and no second return.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, 60000));
  QTest::qWait(300);
  ASSERT_EQ(window->Windows().Count(), 3);
  EXPECT_EQ(window->Windows().ChartWinAt(0)->Event->Chart.Kind, 107);
  EXPECT_EQ(window->Windows().ChartWinAt(1)->Event->Chart.Kind, 156);
  EXPECT_EQ(window->Windows().ChartWinAt(1)->Event->Second.Names[D_nom], QStringLiteral("Nouvelle"));
  EXPECT_EQ(window->Windows().ChartWinAt(2), nullptr);
  EXPECT_TRUE(LoadFileToStr(InterpPageFile()).contains(QStringLiteral("Nouvelle")));
  Vars.IntKindChartBeginner = 0;
}

// The beginner who asked for the written interpretation gets, after OK, his chart and
// its reading once; Cancel gives neither.
TEST_F(ChartCommands, BeginnerSettingOneOpensTheNatalReading) {
  Vars.IntKindChartBeginner = 1;
  AnswerNewChart(false);
  Item("Nouveau1")->trigger();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(window->Windows().Count(), 0);
  AnswerNewChart(true);
  Item("Nouveau1")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(window->Windows().ChartWinAt(0)->Event->Chart.Kind, 107);
  // The second window is the reading, a document page of the new chart.
  EXPECT_EQ(window->Windows().ChartWinAt(1), nullptr);
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 1);
  EXPECT_TRUE(LoadFileToStr(InterpPageFile()).contains(QStringLiteral("Nouvelle")));
  Vars.IntKindChartBeginner = 0;
}

// A solar return moved to another year from its page: the Sun of that moment is back on
// the natal Sun, both read from swetest 2.10.03 (-bj<ut> -ut -p0 -fl, 1e-5 degree), in the
// year asked, and the zodiac of returns stays the one chosen.
TEST_F(ChartCommands, ReturnYearStepsFromThePage) {
  ASSERT_TRUE(window->OpenChartFile(WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25)));
  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(156));
  ASSERT_EQ(CurrentChart().Kind, 156);
  const int zodiac = Vars.ZodUsedRSRL;
  const double natalUt = window->Windows().ChartWinAt(-1)->Event->Second.Date.Jjulien();
  const QList<double> natal = SwetestNumbers({QStringLiteral("-bj%1").arg(natalUt, 0, 'f', 10), QStringLiteral("-ut"),
                                              QStringLiteral("-p0"), QStringLiteral("-fl")});
  ASSERT_EQ(natal.size(), 1);
  struct Case {
    const char* command;
    int year;
  };
  const Case cases[] = {{"panelrs}2015", 2015}, {"_calc_rs_2030", 2030}, {"panelrs}1990", 1990}};
  for (const Case& c : cases) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(c.command)).toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return JulDayYear(CurrentChart().Date.Jjulien()) == c.year; }, 60000))
        << c.command << " gave " << CurrentChart().Date.Jjulien();
    const double ut = CurrentChart().Date.Jjulien();
    const QList<double> sun = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"),
                                              QStringLiteral("-p0"), QStringLiteral("-fl")});
    ASSERT_EQ(sun.size(), 1);
    EXPECT_LT(ArcBetween(sun[0], natal[0]), 1e-5) << c.command;
    EXPECT_EQ(Vars.ZodUsedRSRL, zodiac) << c.command;
  }
}

TEST(PageNumbers, ReadInTheCLocaleOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"2451545.5", true, 2451545.5}, {" -12.25 ", true, -12.25}, {"12,5", false, 0},
                        {"abc", false, 0},             {"", false, 0},              {"inf", false, 0}};
  for (const Case& c : cases) {
    const std::optional<double> v = ReadPageNumber(QString::fromLatin1(c.text));
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (c.ok && v) { EXPECT_EQ(*v, c.value) << c.text; }
  }
  QLocale::setDefault(QLocale(QLocale::French));
  EXPECT_EQ(PageNumberText(2451545.5), QStringLiteral("2451545.500000"));
  QLocale::setDefault(QLocale::c());
}

// ---- Saving again, the horary chart, and quitting with changed charts ----

namespace {

QByteArray BytesOfChartFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the save dialog with its own Save button once it shows, after checking the folder
// it stands in and the name it offers; `overwrite` answers yes to replacing that file.
void SaveThroughTheDialog(const QString& folder, const QString& offered, bool overwrite) {
  WhenModal<QFileDialog>([=](QFileDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("SaveThemes1"));
    EXPECT_EQ(QFileInfo(dlg->directory().absolutePath()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (!name || !save) {
      ADD_FAILURE() << "the save dialog has no name box or Save button";
      dlg->reject();
      return;
    }
    EXPECT_EQ(name->text(), offered);
    if (overwrite) WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    save->click();
  });
}

// Answers the horary chart's dialog once it shows (its caption and the name it proposes
// checked), by OK or Cancel; `shown` counts the dialogs answered.
void AnswerHoraryChart(bool ok, int* shown) {
  WhenModal<TDlgDateNewThm>([ok, shown](TDlgDateNewThm* dlg) {
    ++*shown;
    EXPECT_EQ(dlg->windowTitle(), GetResText(QStringLiteral("horarychart")));
    EXPECT_EQ(dlg->Edit1->text(), GetResText(QStringLiteral("nameHorary")));
    (ok ? dlg->Ok : dlg->Button1)->click();
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the horary chart was refused";
      dlg->Button1->click();
    }
  });
}

// The page's "Thème du moment", clicked as the user does.
void ClickChartOfTheMoment(TBrowserPage* page) {
  // (A command of the chart page's bar, a handler of the start page's.)
  const QString link =
      QStringLiteral("document.querySelector(\"a[data-command='main_horary'], a[onclick*='main_horary']\")");
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!") + link));
  page->RunScript(link + QStringLiteral(".click();"));
}

// The clock of this computer as a julian day, read here with Qt alone.
// The clock at Paris now, by the IANA rules of Europe/Paris, whatever zone the computer is set to.
double ParisClockJulDay() {
  const QDateTime now = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Europe/Paris"));
  return 2440587.5 + QDateTime(now.date(), now.time(), QTimeZone::utc()).toMSecsSinceEpoch() / 86400000.0;
}

// The UT julian day of a clock time at Paris, by the IANA rules of Europe/Paris.
double ParisClockToUt(double clock) {
  const QDateTime fields = QDateTime::fromMSecsSinceEpoch(qint64(std::llround((clock - 2440587.5) * 86400000.0)),
                                                          QTimeZone::utc());
  const QDateTime paris(fields.date(), fields.time(), QTimeZone("Europe/Paris"));
  return clock - paris.offsetFromUtc() / 86400.0;
}

}  // namespace

// Saved again, a chart read from a file stays in that file's folder whatever the folder is
// called: the dialog stands there and offers the file's name with blanks for "_", Save writes
// there, and nothing lands in the working folder. A folder that is gone gives way to the chart
// folder, made for it.
TEST_F(ChartCommands, SaveAgainStaysInTheFilesFolder) {
  struct Case {
    const char* folder;
    const char* file;
    const char* offered;
  };
  const Case cases[] = {
      {"mes_themes", "Anne 14-03-1971 07h00m00.astro", "Anne 14-03-1971 07h00m00.astro"},
      {"home_dir/mes themes", "Anne 14-03-1971 07h00m00.astro", "Anne 14-03-1971 07h00m00.astro"},
      {"x", "natal_chart 14-03-1971 07h00m00.astro", "natal chart 14-03-1971 07h00m00.astro"},
  };
  const QStringList working = QDir::current().entryList({QStringLiteral("*.astro")}, QDir::Files);
  for (const Case& c : cases) {
    const QString folder = dir.filePath(QLatin1String(c.folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QLatin1Char('/') + QLatin1String(c.file);
    ASSERT_TRUE(QFile::rename(WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25), file));
    const QByteArray original = BytesOfChartFile(file);
    ASSERT_TRUE(window->OpenChartFile(file));
    // Changed since it was read.
    TAstroEvent& event = *window->Windows().ChartWinAt(-1)->Event;
    for (TEphem* r : {&event.Chart, &event.Second}) {
      r->Names[d_commentaire] = QStringLiteral("Revu");
      r->Modified = true;
    }
    const QString offered = folder + QLatin1Char('/') + QLatin1String(c.offered);
    SaveThroughTheDialog(folder, QLatin1String(c.offered), QFileInfo::exists(offered));
    OpenChartMenu();
    Item("Sauver1")->trigger();
    EXPECT_EQ(CurrentChart().FileName, offered) << c.folder;
    EXPECT_FALSE(CurrentChart().Modified) << c.folder;
    TEphem reread;
    ASSERT_TRUE(LoadChartFile(offered, reread)) << c.folder;
    EXPECT_EQ(reread.Names[d_commentaire], QStringLiteral("Revu")) << c.folder;
    if (offered != file) { EXPECT_EQ(BytesOfChartFile(file), original) << c.folder; }
  }
  EXPECT_EQ(QDir::current().entryList({QStringLiteral("*.astro")}, QDir::Files), working);

  const QString gone = dir.filePath(QStringLiteral("parti"));
  ASSERT_TRUE(QDir().mkpath(gone));
  const QString file = gone + QStringLiteral("/Anne 14-03-1971 07h00m00.astro");
  ASSERT_TRUE(QFile::rename(WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25), file));
  ASSERT_TRUE(window->OpenChartFile(file));
  ASSERT_TRUE(QDir(gone).removeRecursively());
  const QString keptFolder = AppSettings().PathDocuments;
  const QString charts = dir.filePath(QStringLiteral("themes"));
  AppSettings().PathDocuments = charts;
  SaveThroughTheDialog(charts, QStringLiteral("Anne 14-03-1971 07h00m00.astro"), false);
  OpenChartMenu();
  Item("Sauver1")->trigger();
  AppSettings().PathDocuments = keptFolder;
  EXPECT_TRUE(QFileInfo::exists(charts + QStringLiteral("/Anne 14-03-1971 07h00m00.astro")));
  EXPECT_FALSE(QFileInfo::exists(gone));
}

// "Thème du moment" of the start page and of a chart page's bar, and the page command
// "calcthmhoraire": the tip while it is wanted, then the horary chart's dialog on the present
// moment at the default place; OK opens one horary tab, Cancel nothing, and neither touches the
// recent charts. The clock time against the clock at Paris, the UT against the IANA rules of
// Europe/Paris (1 s), the Ascendant against swetest 2.10.03 (-house, Placidus, 1e-6 degree).
TEST_F(ChartCommands, HoraryChartFromThePagesButtons) {
  ASSERT_EQ(ToCity(Vars.VillePredefine).CityName.trimmed(), QStringLiteral("Paris"));
  HistoryList() = {WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25)};
  const QStringList history = HistoryList();
  Vars.MonterThemeHoraire = true;
  int tips = 0, dialogs = 0;
  WhenModal<TDlgAstuces>([&tips, &dialogs](TDlgAstuces* tip) {
    ++tips;
    EXPECT_TRUE(LoadFileToStr(tip->PagePath()).contains(GetResText(QStringLiteral("astu_hor")).left(40)));
    QTest::mouseClick(tip->CheckBox1, Qt::LeftButton, {}, QPoint(4, tip->CheckBox1->height() / 2));
    AnswerHoraryChart(true, &dialogs);
    tip->Button1->click();
  });
  const double before = ParisClockJulDay();
  ClickChartOfTheMoment(window->MainBrowser()->Page());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
  const double after = ParisClockJulDay();
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(Vars.MonterThemeHoraire);
  EXPECT_EQ(window->TabCount(), 1);
  const TEphem& c = CurrentChart();
  EXPECT_EQ(c.Kind, 109);
  EXPECT_TRUE(c.Modified);
  EXPECT_TRUE(c.FileName.isEmpty());
  EXPECT_EQ(c.Names[D_nom], GetResText(QStringLiteral("nameHorary")));
  EXPECT_EQ(c.Date.City().CityName.trimmed(), QStringLiteral("Paris"));
  EXPECT_GE(c.Date.TrueJulDay, before - 2.0 / 86400);
  EXPECT_LE(c.Date.TrueJulDay, after + 2.0 / 86400);
  // The clock time shown is whole seconds; the chart is cast for the clock time kept.
  const double ut = ParisClockToUt(c.Date.TrueJulDay);
  EXPECT_NEAR(c.Date.Jjulien(), ut, 1.0 / 86400);
  EXPECT_NEAR(c.Date.PlaceLatitude, 48.85, 0.05);
  EXPECT_NEAR(c.Date.PlaceLongitude, 2.35, 0.05);
  const double asc = SwetestAscendant(ut, c.Date.PlaceLongitude, c.Date.PlaceLatitude);
  ASSERT_GE(asc, 0.0);
  EXPECT_LT(ArcBetween(c.Cusps[0], asc), 1e-6);
  EXPECT_EQ(HistoryList(), history);

  // The chart page's bar: Cancel opens nothing, OK a second horary tab.
  AnswerHoraryChart(false, &dialogs);
  ClickChartOfTheMoment(window->CurrentBrowser()->Page());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 2; }, 60000));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Windows().Count(), 1);
  AnswerHoraryChart(true, &dialogs);
  ClickChartOfTheMoment(window->CurrentBrowser()->Page());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  EXPECT_EQ(window->TabCount(), 2);
  EXPECT_EQ(CurrentChart().Kind, 109);
  // The calculation pages' command reaches the same dialog.
  AnswerHoraryChart(false, &dialogs);
  EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("calcthmhoraire"))).toString()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 4; }, 60000));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(HistoryList(), history);
}

// Quitting with a chart read from a file and moved to Marseille by its page's city link asks
// once, as closing its tab does: Cancel keeps the program and the chart, No quits and leaves the
// file as it was, Yes writes the new place into it.
TEST_F(ChartCommands, QuitAsksForAChartChangedSinceItWasRead) {
  const QString file = dir.filePath(QStringLiteral("Anne 14-03-1971 07h00m00.astro"));
  ASSERT_TRUE(QFile::rename(WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25), file));
  const QByteArray original = BytesOfChartFile(file);
  auto& boxes = *RecordingMessageBoxService();
  auto openAndMove = [&] {
    ASSERT_TRUE(window->OpenChartFile(file));
    ChooseTown(QStringLiteral("Marseille"));
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("changecity"))).toString()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return CurrentChart().Date.City().CityName == QStringLiteral("Marseille"); }, 60000));
    ASSERT_TRUE(CurrentChart().Modified);
  };
  auto quit = [&](int answer) {
    const size_t asked = boxes.requests.size();
    boxes.questionAnswers = {answer};
    Item("Quitter1")->trigger();
    EXPECT_EQ(boxes.requests.size(), asked + 1) << answer;
    if (boxes.requests.size() > asked) {
      EXPECT_EQ(boxes.requests.back().kind, TMessageKind::HtmlMessage);
      EXPECT_TRUE(boxes.requests.back().message.contains(QStringLiteral("Anne")));
    }
  };
  ASSERT_TRUE(window->isVisible());
  openAndMove();
  quit(mrCancel);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(CurrentChart().Date.City().CityName, QStringLiteral("Marseille"));
  EXPECT_TRUE(CurrentChart().Modified);

  quit(mrNo);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->Windows().Count(), 0);
  EXPECT_EQ(BytesOfChartFile(file), original);

  // The program again, the chart moved again, and Yes.
  window->show();
  openAndMove();
  SaveThroughTheDialog(dir.path(), QFileInfo(file).fileName(), true);
  quit(mrYes);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->Windows().Count(), 0);
  TEphem reread;
  ASSERT_TRUE(LoadChartFile(file, reread));
  EXPECT_EQ(reread.Date.City().CityName, QStringLiteral("Marseille"));
  EXPECT_NEAR(reread.Date.Place.Latitude, 43.3, 0.1);
}

// ---- No key and no page command without an answer ----

namespace {

// Closes every modal dialog as it shows, keeping the names of their classes.
class TModalCloser {
public:
  TModalCloser() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      shown << QString::fromLatin1(w->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
      else
        w->close();
    });
    timer.start();
  }
  QStringList shown;

private:
  QTimer timer;
};

// The menu item of that name (nullptr when the window has none), its own work set aside:
// only the times it runs are counted.
class TItemWatch {
public:
  TItemWatch(QWidget& window, const char* name)
      : item(name ? window.findChild<QAction*>(QLatin1String(name)) : nullptr) {
    if (!item) return;
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    QObject::connect(item, &QAction::triggered, &context, [this] { ++ran; });
  }
  QAction* const item;
  int ran = 0;

private:
  QObject context;
};

}  // namespace

// Every row of the shortcut table, sent once with a natal chart current: its item exists and
// runs, or is greyed by the menu rules; the rows that are no item act. Only where the key goes
// is seen here: the items' own work is set aside.
TEST_F(ChartCommands, EveryShortcutAnswers) {
  ASSERT_TRUE(window->OpenChartFile(WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25)));
  auto& boxes = *RecordingMessageBoxService();
  TModalCloser closer;
  const bool periods = Vars.UsePeriodesOnDate;
  for (const TShortcut& row : ShortcutTable()) {
    const std::string key = ShortcutText(row).isEmpty() ? std::to_string(row.key) : ShortcutText(row).toStdString();
    TItemWatch watch(*window, row.item);
    QAction* const item = watch.item;
    const int& ran = watch.ran;
    const size_t asked = boxes.requests.size();
    const qint64 result = SendToMain(WM_SHORTCUTKEY, row.key, row.modifier == ModAny ? int(ModNone) : row.modifier);
    QCoreApplication::processEvents();
    const size_t told = boxes.requests.size() - asked;
    if (!row.item) {
      if (row.special == TShortcutSpecial::ReturnPlace)
        // Moving a return's place has no meaning on a natal chart: like a greyed item, silent.
        EXPECT_TRUE(result == 0 && told == 0) << key;
      else
        EXPECT_EQ(result, 1) << key << " did nothing";
    } else {
      ASSERT_NE(item, nullptr) << key << " " << row.item;
      EXPECT_EQ(told, 0u) << key;
      EXPECT_TRUE(ran == 1 || !item->isEnabled()) << key << " " << row.item << " did nothing";
      EXPECT_EQ(result, ran) << key;
    }
  }
  EXPECT_TRUE(closer.shown.isEmpty()) << closer.shown.join(u',').toStdString();
  Vars.UsePeriodesOnDate = periods;
}

// Every sub-code of WM_PAGECOMMAND, posted once as the pages post it, with a natal chart
// current and a second chart open behind it (the aspect table's link with a table in front):
// it runs its item (whose own work is set aside here), finds it greyed, or does its own work,
// seen as a dialog shown, a message posted or a change of the windows, the chart or the
// settings it acts on. Never nothing.
TEST_F(ChartCommands, EveryPageSubCodeAnswers) {
  const QString anne = WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25);
  const QString bruno = WriteChart("Bruno", JulDayOf(2, 8, 1985) + 0.6);
  struct Code {
    int code;
    const char* text;  // the command text, or nullptr for the number
    int number;
    const char* item;  // the menu item it runs, or nullptr
  };
  const Code codes[] = {
      {pcCalc, "_calc_rs", 0, "Rvolutionsolaire3"},
      {pcChartMenu, "menu_inde_periodes", 0, "Priodesplantaires2"},
      {pcHarmonic, "menu_harmo_5", 0, nullptr},
      {pcInfos, "_infos_listasp", 0, nullptr},
      {pcDivision, "_div_dc_d9", 0, nullptr},
      {pcEphemerides, "menu_eph_actual", 0, "Ephmridesactuelles1"},
      {pcPrint, "printto_classic", 0, "PrintChart1"},
      {pcTableLink, "showcuspides=true", 0, nullptr},
      {pcDivisionChart, "_div_dc_chart1d9", 0, nullptr},
      {pcRestoreDivision, "restore_dc_1", 0, nullptr},
      {pcPlanetaryPeriods, nullptr, 0, "Priodesplantaires2"},
      {pcActivateWindow, nullptr, 1, nullptr},
      {pcWindowList, nullptr, 0, "Liste_des_thmes_ouverts"},
      {pcMultipleCharts, nullptr, 0, "Typedecartesmultiples1"},
      {pcGrowChart, nullptr, 0, nullptr},
      {pcStartTransits, nullptr, 0, nullptr},
      {pcStopAnimation, nullptr, 0, nullptr},
      {pcPauseTransits, nullptr, 0, nullptr},
      {pcDateButton, "btndate_107}2451545.5", 0, nullptr},
      {pcRedrawInformations, "redrawinformations0", 0, nullptr},
      {pcSetJulDay, "rl_juldate2451545.5", 0, nullptr},
      {pcChangeCity, nullptr, 0, nullptr},
      {pcPreferences, nullptr, 0, nullptr},
      {pcPageGuide, nullptr, 0, "Utilisateurnoviceenastrologie1"},
      {pcOpenAspectarian, "openaspectarian:", 0, nullptr},
      {pcProgressionYear, "panelpg=2000", 0, nullptr},
      {pcAbout, nullptr, 0, "Apropos1"},
      {pcHelp, nullptr, 0, "AideAstrologique1"},
      {pcChooser, nullptr, 0, nullptr},
      {pcHorary, nullptr, 0, "Thmehoraire1"},
      {pcCloseWindow, "closewindow_1", 0, nullptr},
      {pcShowWindow, nullptr, 1, nullptr},
      {pcOpenTempChart, "x.astro", 0, nullptr},
      {pcPrintDocument, "mainlogo.html", 0, nullptr},
  };
  ASSERT_EQ(std::size(codes), size_t(pcPrintDocument + 1));
  auto& boxes = *RecordingMessageBoxService();
  QList<quint32> posted;
  SetMessageFilter([&posted](TWindowId, const TMessage& m) {
    if (m.id != WM_PAGECOMMAND) posted << m.id;
    return true;
  });
  TModalCloser closer;
  struct TState {
    int count, current, tabs, division;
    double jd;
    bool zoom, animation, guide, periods, tableHouses;
    int infos;
    bool operator==(const TState&) const = default;
  };
  auto state = [&] {
    T_chartWin_* w = window->Windows().ChartWinAt(-1);
    return TState{window->Windows().Count(), window->Windows().GetCurrentIndex(), window->TabCount(),
                  w ? w->Event->Chart.VariantType : -1, w ? w->Event->Chart.Date.TrueJulDay : 0.0,
                  w && w->ZoomActive, window->TransitAnimationRunning(), Vars.BoolIsBeginner, Vars.UsePeriodesOnDate,
                  Vars.UseHousesInTabAspects, Vars.Infos_En_Cours};
  };
  for (int n = 0; n < int(std::size(codes)); ++n) {
    const Code& c = codes[n];
    ASSERT_EQ(c.code, n);
    // Anne current, Bruno behind, both as read, nothing running.
    window->StopTransitAnimation(-1);
    for (int i = window->Windows().Count() - 1; i >= 0; --i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
    if (window->Windows().Count() != 2) {
      while (window->Windows().Count() > 0) window->CloseWindow(0);
      ASSERT_TRUE(window->OpenChartFile(anne));
      ASSERT_TRUE(window->OpenChartFile(bruno));
    }
    QString text = c.text ? QString::fromLatin1(c.text) : QString();
    // The window or the layout the command acts on: an animation to stop, an aspectarian to
    // bring forward, a wheel that can grow.
    if (c.code == pcOpenAspectarian) {
      ASSERT_TRUE(OpenAspectarian());
      text += window->Windows().Record(window->Windows().GetCurrentIndex()).PageUrl;
    }
    if (c.code == pcTableLink) {
      QAction* table = window->findChild<QAction*>(QStringLiteral("Tableaudesaspects1"));
      ASSERT_NE(table, nullptr);
      table->trigger();
      ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, 60000));
      Vars.UseHousesInTabAspects = false;
    }
    const int layout = Vars.Charts_kind;
    if (c.code == pcGrowChart) Vars.Charts_kind = 0;
    window->ActivateDocTab(c.code == pcTableLink ? 2 : 0);
    SendToMain(WM_CHANGEDIVISION, 0, 0);
    if (c.code == pcStopAnimation) window->StartTransitAnimation();
    TItemWatch watch(*window, c.item);
    QAction* const item = watch.item;
    const int& ran = watch.ran;
    QCoreApplication::processEvents();
    posted.clear();
    closer.shown.clear();
    const size_t asked = boxes.requests.size();
    const TState before = state();
    const QVariant l = c.text ? QVariant(text) : QVariant(c.number);
    ASSERT_TRUE(PostToMain(WM_PAGECOMMAND, c.code, l));
    auto answered = [&] {
      return ran > 0 || boxes.requests.size() > asked || !closer.shown.isEmpty() || !posted.isEmpty() ||
             !(state() == before);
    };
    // Sub-code 32 opens only the temporary file of "back to the natal chart": any other is left alone.
    const bool ignored = c.code == pcOpenTempChart;
    const bool seen = QTest::qWaitFor(answered, (item && !item->isEnabled()) || ignored ? 300 : 20000);
    if (c.item) { ASSERT_NE(item, nullptr) << n << " " << c.item; }
    if (ignored)
      EXPECT_FALSE(seen) << n;
    else if (item)
      EXPECT_TRUE(ran == 1 || !item->isEnabled()) << n << " " << c.item;
    else
      EXPECT_TRUE(seen) << n << " did nothing";
    if (c.code == pcStopAnimation) { EXPECT_FALSE(window->TransitAnimationRunning()); }
    Vars.Charts_kind = layout;
  }
  SetMessageFilter({});
  window->StopTransitAnimation(-1);
}

// Every page button that names a menu item (the print, table, information, ephemerides,
// technique and calculation keywords), clicked once in a natal chart's page: its item exists
// and runs (its own work set aside here), or is greyed by the menu rules.
TEST_F(ChartCommands, EveryPageButtonOfAMenuItemAnswers) {
  ASSERT_TRUE(window->OpenChartFile(WriteChart("Anne", JulDayOf(14, 3, 1971) + 0.25)));
  auto& boxes = *RecordingMessageBoxService();
  TModalCloser closer;
  int rows = 0;
  for (auto table : {PrintCommandRows(), ShowTableRows(), InfoListRows(), EphemeridesMenuRows(), TechniquesMenuRows(),
                     CalcCommandRows()})
    for (const TPageKeywordRow& row : table) {
      if (row.Action != TPageAction::MenuItem) continue;
      ++rows;
      const QString keyword = QString::fromLatin1(row.Keyword).toLower();
      TItemWatch watch(*window, row.Name);
      QAction* const item = watch.item;
      const int& ran = watch.ran;
      const size_t asked = boxes.requests.size();
      EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(keyword)).toString())) << row.Keyword;
      const bool answered = QTest::qWaitFor([&] { return ran > 0 || boxes.requests.size() > asked; },
                                            item && !item->isEnabled() ? 300 : 20000);
      ASSERT_NE(item, nullptr) << row.Keyword;
      EXPECT_EQ(boxes.requests.size(), asked) << row.Keyword;
      EXPECT_TRUE(answered ? ran == 1 : !item->isEnabled()) << row.Keyword << " did nothing";
    }
  EXPECT_GT(rows, 60);
  EXPECT_TRUE(closer.shown.isEmpty()) << closer.shown.join(u',').toStdString();
}

