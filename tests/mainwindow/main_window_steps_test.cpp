// The steps of the everyday commands in the real main window, offscreen: a new chart and
// what follows it (the beginner's follow-up, the display choice), the Thèmes menu, closing
// windows (the window list, an animated chart), Ctrl+V on a return and the right Ctrl key,
// the small requests of the pages, and the dates the pages send.
#include "when_modal.h"
#include "anne_window.h"
#include "help_wait.h"
#include "city_dialog.h"

#include "atlas/gui/CityPanel.h"
#include "atlas/gui/SelectCityDlg.h"
#include "chart/ChartRulers.h"
#include "chartfiles/gui/DlgCallChartOrInterps.h"
#include "chartfiles/gui/Infos.h"
#include "chartfiles/gui/ListThms.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "drawing/DrawGraph.h"
#include "drawing/PlanesPos.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MMTimer.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "drawing/gui/ChartDisplayDialogs.h"
#include "texts/gui/ChartInterpPage.h"
#include "mainwindow/MenuItems.h"
#include "texts/gui/ShellDocuments.h"
#include "mainwindow/Shortcuts.h"
#include "platform/WindowMessages.h"
#include "platform/gui/ShellOpen.h"
#include "printing/ChartImages.h"
#include "transits/gui/TransitDocuments.h"
#include "transits/gui/TransitsWindow.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// While it lives, every other modal dialog (the year of a return, the moment of transits
// or progressions) is accepted as it is offered. The moment of transits is asked in the
// chart-entry dialog too, under its own caption: that one is answered, the new chart's is
// left to EnterNewChart.
class TAcceptQuestions {
public:
  TAcceptQuestions() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg || qobject_cast<TDlgCallChartOrInterps*>(dlg)) return;
      if (auto* entry = qobject_cast<TDlgDateNewThm*>(dlg)) {
        if (entry->windowTitle() != GetResTextNum(2245)) entry->Ok->click();
        return;
      }
      dlg->accept();
    });
    timer.start();
  }

private:
  QTimer timer;
};

// The user enters "Nouvelle" in the new-chart dialog (or cancels it).
void EnterNewChart(bool ok) {
  WhenModal<TDlgDateNewThm>([ok](TDlgDateNewThm* dlg) {
    if (!ok) {
      dlg->Button1->click();
      return;
    }
    dlg->Edit1->setText(QStringLiteral("Nouvelle"));
    dlg->SexeF->click();
    dlg->Ok->click();
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the new chart was refused";
      dlg->Button1->click();
    }
  });
}

// Every step is run in both editions (the parameter: English).
class Steps : public TStartedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TStartedWindowTest::SetUp();
    Vars.SaveThmAfterCreate = false;
    Vars.BoolCallChartOrInterps = false;
    Vars.IntKindChartBeginner = 0;
    Vars.BoolIsBeginner = false;
  }
  void TearDown() override {
    Vars.IntKindChartBeginner = 0;
    Vars.BoolCallChartOrInterps = false;
    TStartedWindowTest::TearDown();
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  TThemesList& List() { return window->Windows(); }
  TEphem& Chart() { return List().ChartWinAt(-1)->Event->Chart; }
  // Every window closed without a question, the start page back.
  void CloseAll() {
    for (int i = List().Count() - 1; i >= 0; --i) {
      if (T_chartWin_* w = List().ChartWinAt(i)) w->Event->Chart.Modified = false;
      window->CloseWindow(i);
    }
    ASSERT_EQ(List().Count(), 0);
  }
  // Waits until `count` windows are open and the program has settled.
  bool WaitWindows(int count) {
    const bool reached = QTest::qWaitFor([&] { return List().Count() == count; }, 60000);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    return reached && List().Count() == count;
  }
  // The chart kinds of the chart windows, in order, and whether the last window is a
  // reading whose page names the new chart.
  QList<int> ChartKinds() {
    QList<int> kinds;
    for (int i = 0; i < List().Count(); ++i)
      if (T_chartWin_* w = List().ChartWinAt(i)) kinds << w->Event->Chart.Kind;
    return kinds;
  }
  bool LastIsReadingOfNewChart() {
    const int last = List().Count() - 1;
    return last > 0 && !List().ChartWinAt(last) && LoadFileToStr(InterpPageFile()).contains(QStringLiteral("Nouvelle"));
  }
  void OpenChartAt(const QString& name, double jd) { ASSERT_TRUE(window->OpenChartFile(SaveChart(name, jd))); }
  void PageCommand(const QString& command) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString())) << command.toStdString();
  }
  size_t Boxes() { return RecordingMessageBoxService()->requests.size(); }
};

// ---- New chart ----

// The beginner's follow-up after OK: the chart, then the chart the setting names (transits
// with the natal houses 106, solar return 156, secondary progressions 153) and its reading,
// each once; Cancel opens nothing whatever the setting.
TEST_P(Steps, NewChartFollowUpsOpenTheChartAndItsReadingOnce) {
  struct Case {
    int setting;
    QList<int> kinds;
    bool reading;
  };
  const Case cases[] = {{0, {107}, false},
                        {1, {107}, true},
                        {2, {107, 106}, true},
                        {3, {107, 156}, true},
                        {4, {107, 153}, true}};
  TAcceptQuestions questions;
  for (const Case& c : cases) {
    Vars.IntKindChartBeginner = c.setting;
    EnterNewChart(false);
    Item("Nouveau1")->trigger();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(List().Count(), 0) << "cancelled, setting " << c.setting;

    EnterNewChart(true);
    Item("Nouveau1")->trigger();
    const int expected = int(c.kinds.size()) + (c.reading ? 1 : 0);
    EXPECT_TRUE(WaitWindows(expected)) << "setting " << c.setting << ": " << List().Count() << " windows";
    // Nothing more comes afterwards (no second return, no second reading).
    QTest::qWait(300);
    EXPECT_EQ(List().Count(), expected) << "setting " << c.setting;
    EXPECT_EQ(ChartKinds(), c.kinds) << "setting " << c.setting;
    if (c.reading) {
      EXPECT_TRUE(LastIsReadingOfNewChart()) << "setting " << c.setting;
    }
    EXPECT_FALSE(Vars.RecTransChart.active);
    CloseAll();
  }
}

// With the display choice on, the dialog's page offers the five first views; each link
// opens what it names, and the box "do not show again" turns the setting off.
TEST_P(Steps, DisplayChoiceOpensWhatItNames) {
  struct Case {
    const char* link;
    QList<int> kinds;
    bool reading;
  };
  const Case cases[] = {{"c0", {107}, false},
                        {"c1", {107}, true},
                        {"c2", {107, 106}, true},
                        {"c3", {107, 156}, true},
                        {"c4", {107, 153}, true}};
  TAcceptQuestions questions;
  Vars.IntKindChartBeginner = 0;
  for (const Case& c : cases) {
    Vars.BoolCallChartOrInterps = true;
    const QString link = QLatin1String(c.link);
    WhenModal<TDlgCallChartOrInterps>([link](TDlgCallChartOrInterps* dlg) {
      ASSERT_TRUE(dlg->WaitLoaded(60000));
      dlg->EmbeddedWB1->Page()->RunScript(QStringLiteral("document.getElementById('%1').click();").arg(link));
    });
    EnterNewChart(true);
    Item("Nouveau1")->trigger();
    const int expected = int(c.kinds.size()) + (c.reading ? 1 : 0);
    EXPECT_TRUE(WaitWindows(expected)) << c.link << ": " << List().Count() << " windows";
    QTest::qWait(300);
    EXPECT_EQ(ChartKinds(), c.kinds) << c.link;
    if (c.reading) {
      EXPECT_TRUE(LastIsReadingOfNewChart()) << c.link;
    }
    // The box was left clear: the choice is offered again next time.
    EXPECT_TRUE(Vars.BoolCallChartOrInterps) << c.link;
    CloseAll();
  }
  // Ticked, then "transits": the transits open and the next new chart opens without the dialog.
  WhenModal<TDlgCallChartOrInterps>([](TDlgCallChartOrInterps* dlg) {
    ASSERT_TRUE(dlg->WaitLoaded(60000));
    dlg->EmbeddedWB1->Page()->RunScript(QStringLiteral("document.getElementById('noshow').click();"));
    ASSERT_TRUE(QTest::qWaitFor([dlg] { return dlg->BoxTicked; }, 60000));
    dlg->EmbeddedWB1->Page()->RunScript(QStringLiteral("document.getElementById('c2').click();"));
  });
  EnterNewChart(true);
  Item("Nouveau1")->trigger();
  EXPECT_TRUE(WaitWindows(3));
  EXPECT_FALSE(Vars.BoolCallChartOrInterps);
}

// The page reports its size: the dialog takes it plus 20 pixels, centred on the main window.
TEST_P(Steps, DisplayChoiceTakesThePageSize) {
  TDlgCallChartOrInterps dlg(window.get());
  dlg.SetHostRect(QRect(100, 50, 1000, 800));
  EXPECT_TRUE(dlg.HandleAddress(QUrl::fromLocalFile(LanguageFolder() + QStringLiteral("scroll_480\u00a7600"))));
  EXPECT_EQ(dlg.size(), QSize(620, 500));
  EXPECT_EQ(dlg.pos(), QPoint(100 + (1000 - 620) / 2, 50 + (800 - 500) / 2));
  // Any other address of the page is let through.
  EXPECT_FALSE(dlg.HandleAddress(QUrl::fromLocalFile(LanguageFolder() + QStringLiteral("images/fond.png"))));
  EXPECT_EQ(dlg.Choice, int(TDlgCallChartOrInterps::ChartOnly));
}

// ---- The window's layout entries ----

// "Avec la carte natale" for the only chart of the superimposed mode: after OK the return's
// wheel carries the natal bodies, the natal Moon's glyph where its longitude puts it
// (swetest 2.10.03, 0.01 degree; glyphs may be pushed a few degrees apart where they crowd),
// drawn into the picture; the box cleared again draws the return alone.
TEST_P(Steps, LayoutEntryDrawsTheNatalChartWithTheReturn) {
  Vars.Charts_kind = 2;
  ChartsLayoutKind = 2;
  OpenAnne();
  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(156));
  T_chartWin_* w = List().ChartWinAt(-1);
  ASSERT_NE(w, nullptr);
  const QList<double> moon = SwetestNumbers({QStringLiteral("-bj%1").arg(w->Event->Second.Date.Jjulien(), 0, 'f', 10),
                                             QStringLiteral("-ut"), QStringLiteral("-p1"), QStringLiteral("-fl")});
  ASSERT_EQ(moon.size(), 1);
  ASSERT_LT(ArcBetween(w->Event->Second.Points[1].Longitude, moon[0]), 0.01);
  // The natal Moon's spot on the wheel drawn last, with its angle on the picture.
  auto natalMoon = [&](QRect& rect, double& angle) {
    for (int i = 0; i < w->HotSpots->Count; ++i) {
      const TinfosPositions& p = w->HotSpots->Items[size_t(i)];
      if (p.Kind != K_NatalPlanes || p.Body != 1) continue;
      rect = QRect(QPoint(p.Left, p.Top), QPoint(p.Right - 1, p.Bottom - 1));
      Tgraph graph;
      graph.ResetScale();
      const double k = graph.GetScale() * w->Event->Work.ImageSize / 100.0;
      const double x = rect.center().x() - (280 * k - LastImageTrimLeft), y = 280 * k - LastImageTrimTop - rect.center().y();
      angle = std::atan2(y, x) * 180 / M_PI + LastRotation;
      return true;
    }
    return false;
  };
  auto choose = [&](bool withNatal) {
    WhenModal<Tdlg_select_chart>([withNatal](Tdlg_select_chart* dlg) {
      EXPECT_EQ(dlg->RadioChart->currentRow(), 2);
      dlg->ListBox2->setCurrentRow(0);
      EXPECT_TRUE(dlg->CheckBox1->isEnabled());
      // On the box itself: the widget is wider than its box and text.
      if (dlg->CheckBox1->isChecked() != withNatal)
        QTest::mouseClick(dlg->CheckBox1, Qt::LeftButton, {}, QPoint(6, dlg->CheckBox1->height() / 2));
      EXPECT_EQ(dlg->CheckBox1->isChecked(), withNatal);
      dlg->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    Item("Typedecartesmultiples1")->trigger();
  };
  QRect rect;
  double angle = 0;
  ASSERT_FALSE(natalMoon(rect, angle));
  const QImage alone(w->ChartImageFile);
  ASSERT_FALSE(alone.isNull());

  choose(true);
  EXPECT_EQ(List().Record(List().GetCurrentIndex()).DrawDefaults[2][0].WithNatal, 1);
  ASSERT_TRUE(natalMoon(rect, angle));
  EXPECT_LT(ArcBetween(angle, moon[0]), 5.0) << "natal Moon drawn at " << angle << ", Moon " << moon[0];
  const QImage with(w->ChartImageFile);
  ASSERT_EQ(with.size(), alone.size());
  int changed = 0;
  for (int y = std::max(0, rect.top()); y <= std::min(rect.bottom(), with.height() - 1); ++y)
    for (int x = std::max(0, rect.left()); x <= std::min(rect.right(), with.width() - 1); ++x)
      if (with.pixel(x, y) != alone.pixel(x, y)) ++changed;
  EXPECT_GT(changed, rect.width() * rect.height() / 20) << "the glyph's box is as it was";

  choose(false);
  EXPECT_EQ(List().Record(List().GetCurrentIndex()).DrawDefaults[2][0].WithNatal, 0);
  EXPECT_FALSE(natalMoon(rect, angle));
  EXPECT_EQ(QImage(w->ChartImageFile), alone);
}

// ---- The Thèmes menu ----

// What the menu offers as it opens, for no window, a natal chart and a solar return; every
// item is looked up by its name, those the menu holds are checked.
TEST_P(Steps, ThemesMenuFollowsTheCurrentWindow) {
  struct Expect {
    const char* item;
    bool enabledNone, enabledNatal, enabledReturn;
  };
  const Expect rows[] = {{"Sauver1", false, true, false},
                         {"SauverQuickCharts1", false, true, false},
                         {"Crerunbitmapdelacarteduciel1", false, true, true},
                         {"Courriel1", false, true, true},
                         {"Propritsduthmeactif1", false, true, true},
                         {"Liste_des_thmes_ouverts", false, true, true}};
  auto* menu = window->findChild<QMenu*>(QStringLiteral("Thmes1"));
  ASSERT_NE(menu, nullptr);
  auto check = [&](int state, const char* where) {
    emit menu->aboutToShow();
    for (const Expect& r : rows) {
      const bool want = state == 0 ? r.enabledNone : state == 1 ? r.enabledNatal : r.enabledReturn;
      for (QAction* a : window->findChildren<QAction*>(QLatin1String(r.item)))
        EXPECT_EQ(a->isEnabled(), want) << r.item << " " << where;
    }
    for (QAction* a : window->findChildren<QAction*>(QStringLiteral("outeslescartes1"))) EXPECT_FALSE(a->isVisible());
    // The data folder holds no "Devedizuvur": the JPEG export stays hidden.
    for (const char* name : {"CrerJPEGS1", "Nbar_1"})
      for (QAction* a : window->findChildren<QAction*>(QLatin1String(name))) EXPECT_FALSE(a->isVisible()) << name;
  };
  check(0, "no window");
  OpenAnne();
  check(1, "natal");
  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(156));
  check(2, "solar return");
}

// A recent chart's item carries the topic of the recent charts: F1 on it opens that page.
TEST_P(Steps, RecentChartItemOpensItsHelpTopic) {
  OpenAnne();
  HistoryChanged() = true;
  window->RebuildRecentMenu();
  QMenu* recent = window->RecentMenu();
  ASSERT_NE(recent, nullptr);
  ASSERT_FALSE(recent->actions().isEmpty());
  QAction* item = recent->actions().first();
  EXPECT_EQ(item->property(kHelpContextProperty).toInt(), 65);
  recent->popup(QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == recent; }, 60000));
  recent->setActiveAction(item);
  EXPECT_TRUE(window->RunShortcutKey(112, ModNone));
  recent->close();
  EXPECT_TRUE(HelpShows(*window, HelpTopic::RecentCharts));
  EXPECT_TRUE(QFileInfo::exists(window->LastHelpPage()));
}

// ---- Closing ----

// "Fermer" in the window list closes the window and the list, still open, shows one line fewer.
TEST_P(Steps, WindowListLosesTheClosedWindow) {
  OpenAnne();
  OpenChartAt(QStringLiteral("Bruno"), kAnneJd + 400);
  ASSERT_EQ(List().Count(), 2);
  QStringList lines;
  std::vector<TWindowId> ids;
  for (int i = 0; i < List().Count(); ++i) {
    lines << QStringLiteral("0") + HtmlToAccents(List().Record(i).Title);
    ids.push_back(List().Record(i).Id);
  }
  auto* dlg = new TTListThms(window.get(), lines, ids, 0);
  dlg->show();
  dlg->ListBox1->setCurrentRow(0);
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().Count() == 1; }, 60000));
  EXPECT_EQ(dlg->ListBox1->count(), 1);
  ASSERT_EQ(dlg->Windows().size(), 1u);
  EXPECT_EQ(dlg->Windows().front(), List().Record(0).Id);
  EXPECT_EQ(dlg->ListBox1->item(0)->text(), QStringLiteral("0") + HtmlToAccents(List().Record(0).Title));
  EXPECT_TRUE(dlg->isVisible());
  delete dlg;
}

// A chart named by its number alone is closed as "closewindow_" + number is; Cancel of the
// save question keeps it and leaves no stale tab.
TEST_P(Steps, AskSaveChartTakesBareNumbers) {
  OpenAnne();
  OpenChartAt(QStringLiteral("Bruno"), kAnneJd + 400);
  EXPECT_TRUE(window->AskSaveChart(QStringLiteral("1"), 0));
  ASSERT_EQ(List().Count(), 1);
  Chart().Modified = true;
  RecordingMessageBoxService()->questionAnswers = {mrCancel};
  EXPECT_FALSE(window->AskSaveChart(QStringLiteral("0"), 0));
  EXPECT_EQ(List().Count(), 1);
  EXPECT_EQ(window->TabCount(), 1);
  Chart().Modified = false;
  EXPECT_TRUE(window->AskSaveChart(QStringLiteral("closewindow_0"), 0));
  EXPECT_EQ(List().Count(), 0);
}

// A close message for a window that is gone still leaves the main window in its empty state.
TEST_P(Steps, CloseMessagesForAGoneWindowShowTheStartPage) {
  for (quint32 id : {WM_CLOSEDOCTAB, WM_CLOSEDOCREFRESH}) {
    OpenAnne();
    const TWindowId gone = List().Record(0).Id;
    // The window goes another way first (its tab removed and the start page not shown yet).
    window->RemoveDocTab(0);
    List().FreeWindowObject(0);
    window->MainBrowser()->Page()->LoadHtml(QStringLiteral("<p>x</p>"), QUrl::fromLocalFile(LanguageFolder()));
    SendWindowMessage(window->WindowId(), id, QVariant::fromValue(gone), QVariant::fromValue(gone));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->MainBrowser()->Page()->url().toLocalFile().endsWith(QStringLiteral("mainlogo.html")); }, 60000))
        << id;
  }
}

// An animated chart closed by its tab, or by the window list, leaves no animation running.
TEST_P(Steps, ClosingAnAnimatedChartStopsTheAnimation) {
  for (bool byList : {false, true}) {
    OpenAnne();
    WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
    ASSERT_TRUE(window->OpenEventChart(105));
    window->StartTransitAnimation();
    ASSERT_TRUE(window->TransitAnimationRunning());
    ASSERT_TRUE(Vars.RecTransChart.active);
    const TWindowId animated = List().Record(List().GetCurrentIndex()).Id;
    if (byList)
      SendWindowMessage(window->WindowId(), WM_CLOSEWINDOW, QVariant::fromValue(animated), QString());
    else
      PageCommand(QStringLiteral("closewindow_%1").arg(List().GetCurrentIndex()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return List().IndexOfId(animated) < 0; }, 60000)) << byList;
    EXPECT_FALSE(Vars.RecTransChart.active) << byList;
    EXPECT_FALSE(window->TransitAnimationRunning()) << byList;
    EXPECT_FALSE(window->TransitTimer()->Enabled()) << byList;
    CloseAll();
  }
}

// The pictures each moment of an animation draws (the wheel and the ruler strip beside it)
// go with the animation's stop or at the latest with the chart: once the charts are closed,
// no file of the chart is left in the language folder.
TEST_P(Steps, AnimationPicturesGoWithTheChart) {
  Vars.RegletteDeclLatDegUsed = 0;
  auto chartFiles = [] {
    return QDir(LanguageFolder())
        .entryList({QStringLiteral("__tempfile*")}, QDir::Files)
        .filter(QStringLiteral("anne"), Qt::CaseInsensitive);
  };
  ASSERT_TRUE(chartFiles().isEmpty()) << chartFiles().join(u' ').toStdString();
  OpenAnne();
  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(105));
  const QStringList opened = chartFiles();
  window->StartTransitAnimation();
  ASSERT_TRUE(window->TransitAnimationRunning());
  const double start = Chart().Date.TrueJulDay;
  for (int tick = 0; tick < 3; ++tick) window->StepTransitAnimation();
  ASSERT_GT(Chart().Date.TrueJulDay, start);
  // Each moment drew its own wheel and strip.
  QStringList moments = chartFiles();
  for (const QString& f : opened) moments.removeAll(f);
  EXPECT_GE(moments.filter(QStringLiteral("__tempfile__chart_")).size(), 3) << moments.join(u' ').toStdString();
  EXPECT_GE(moments.filter(QStringLiteral("__tempfile__decl")).size(), 3) << moments.join(u' ').toStdString();
  window->StopTransitAnimation(-1);
  EXPECT_FALSE(window->TransitAnimationRunning());
  CloseAll();
  EXPECT_TRUE(chartFiles().isEmpty()) << chartFiles().join(u' ').toStdString();
}

// ---- Keys ----

// Ctrl+V on a solar return: the city asked, the same UT, the houses of Marseille (Edinburgh
// in English) at that UT (swetest 2.10.03 -house, Placidus, 1e-6 degree); on the natal chart
// nothing is asked.
TEST_P(Steps, CtrlVMovesAReturnToAnotherPlaceAtTheSameUt) {
  OpenAnne();
  // A city dialog, should one show, is noted and cancelled.
  bool asked = false;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&asked] {
    if (auto* dlg = qobject_cast<TSelectCity*>(QApplication::activeModalWidget())) {
      asked = true;
      QTest::mouseClick(dlg->Button2, Qt::LeftButton);
    }
  });
  watch.start();
  const auto natalCusps = Chart().Cusps;
  EXPECT_FALSE(window->RunShortcutKey('V', ModCtrl));
  QTest::qWait(200);
  watch.stop();
  EXPECT_FALSE(asked);
  EXPECT_EQ(Chart().Cusps, natalCusps);

  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(156));
  ASSERT_TRUE(IsSolarReturn(*List().ChartWinAt(-1)->Event));
  const TEphem before = Chart();
  // A town of the edition's country, which the city panel opens on.
  const QString town = GetParam() ? QStringLiteral("Edinburgh") : QStringLiteral("Marseille");
  ChooseTown(town);
  PostWindowMessage(window->WindowId(), WM_SHORTCUTKEY, int('V'), int(ModCtrl));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Chart().Date.City().CityName == town; }, 60000));
  QTest::qWait(50);
  const TEphem& c = Chart();
  EXPECT_EQ(c.Kind, before.Kind);
  EXPECT_NEAR(c.Date.Jjulien(), before.Date.Jjulien(), 1e-9);
  EXPECT_NEAR(c.Points[P_Sun].Longitude, before.Points[P_Sun].Longitude, 1e-9);
  const QList<double> sw = SwetestNumbers({QStringLiteral("-bj%1").arg(c.Date.Jjulien(), 0, 'f', 10), QStringLiteral("-ut"),
                                           QStringLiteral("-p"),
                                           QStringLiteral("-house%1,%2,P")
                                               .arg(c.Date.PlaceLongitude, 0, 'f', 10)
                                               .arg(c.Date.PlaceLatitude, 0, 'f', 10),
                                           QStringLiteral("-fl")});
  ASSERT_GT(sw.size(), 12);
  EXPECT_LT(ArcBetween(c.Cusps[0], sw[12]), 1e-6);
  EXPECT_GT(ArcBetween(c.Cusps[0], before.Cusps[0]), 1.0);
  // The town's clock at that instant: a return of mid-March this year falls before the last
  // Sunday of March, UT + 1 hour in Marseille (IANA Europe/Paris), UT in Edinburgh (IANA
  // Europe/London).
  EXPECT_NEAR(c.Date.TrueJulDay - c.Date.Jjulien(), GetParam() ? 0.0 : 1.0 / 24, 1e-9);
}

// Right Ctrl on a chart of 1850: the Vimshottari table starts in today's cycle (1970), then,
// pressed again, at the birth. Its lords and lengths follow the published cycle (Ketu 7,
// Venus 20, Sun 6, Moon 10, Mars 7, Rahu 18, Jupiter 16, Saturn 19, Mercury 17 years) from
// the lord of the nakshatra of the Moon (sidereal Lahiri Moon of swetest 2.10.03 -sid1).
TEST_P(Steps, RightCtrlShowsThePeriodsOnTodayThenAtBirth) {
  Vars.iPeriodes = 0;
  Vars.CyclesHindousAfficher = 0;
  Vars.ShowRadixDashas = false;
  Vars.UsePeriodesOnDate = false;
  Vars.SVPUsed = 1;
  const double birth = JulDayOf(1, 6, 1850) + 10.0 / 24;
  OpenChartAt(QStringLiteral("Ancien"), birth);
  const double ut = List().ChartWinAt(-1)->Event->Chart.Date.Jjulien();
  const QList<double> moon = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"),
                                             QStringLiteral("-p1"), QStringLiteral("-sid1"), QStringLiteral("-fl")});
  ASSERT_EQ(moon.size(), 1);
  const double width = 360.0 / 27;
  const int nakshatra = int(moon[0] / width);
  // Far enough from a boundary that the ayanamsa's small differences cannot move it.
  ASSERT_GT(std::min(moon[0] - nakshatra * width, (nakshatra + 1) * width - moon[0]), 0.2);
  static const int cycleLords[9] = {P_SouthNode, P_Venus, P_Sun, P_Moon, P_Mars, P_NorthNode, P_Jupiter, P_Saturn, P_Mercury};
  static const int cycleYears[9] = {7, 20, 6, 10, 7, 18, 16, 19, 17};
  const int first = nakshatra % 9;

  struct Row {
    double start;
    int lord;
  };
  auto rows = [&] {
    const TRecTheme& rec = List().Record(List().GetCurrentIndex());
    const QString page = LoadFileToStr(FileUrlToPath(rec.Wheels[size_t(rec.ActiveWheel)].Files[0]));
    std::vector<Row> out;
    const QStringList parts = page.split(QStringLiteral("<tr id=\"ID_"));
    static const QRegularExpression lord(QStringLiteral("MSG PERIODES (\\d\\d)"));
    for (int i = 1; i < parts.size(); ++i) {
      const QRegularExpressionMatch m = lord.match(parts[i]);
      out.push_back({parts[i].section(u'"', 0, 0).toDouble(), m.hasMatch() ? m.captured(1).toInt() : -1});
    }
    return out;
  };
  auto cyclePlace = [](int lord) {
    for (int k = 0; k < 9; ++k)
      if (cycleLords[k] == lord) return k;
    return -1;
  };
  const double today = QDateTime::currentDateTimeUtc().toSecsSinceEpoch() / 86400.0 + 2440587.5;
  for (int press = 1; press <= 2; ++press) {
    EXPECT_TRUE(window->RunShortcutKey(163, ModNone));
    EXPECT_EQ(Vars.UsePeriodesOnDate, press == 1);
    const std::vector<Row> table = rows();
    ASSERT_GE(table.size(), 9u) << press;
    // On the date: the cycle of today (it began in 1970); at birth: the periods of the birth.
    const double moment = press == 1 ? today : ut;
    EXPECT_LE(table.front().start, moment) << press;
    EXPECT_GT(table.back().start, moment) << press;
    if (press == 1) {
      EXPECT_EQ(YearFromJulDay(table.front().start), 1970);
    }
    // The lords follow one another in the published order ...
    for (size_t i = 0; i + 1 < table.size(); ++i)
      EXPECT_EQ(cyclePlace(table[i + 1].lord), (cyclePlace(table[i].lord) + 1) % 9) << press << " row " << i;
    // ... the one in force at birth is the lord of the Moon's nakshatra ...
    if (press == 2) {
      size_t atBirth = 0;
      while (atBirth + 1 < table.size() && table[atBirth + 1].start <= ut) ++atBirth;
      EXPECT_EQ(table[atBirth].lord, cycleLords[first]);
    }
    // ... and each whole period lasts its published years.
    for (size_t i = 1; i + 1 < table.size(); ++i)
      EXPECT_NEAR((table[i + 1].start - table[i].start) / Vars.DureeAnneeCycleIndien, cycleYears[cyclePlace(table[i].lord)],
                  0.01)
          << press << " row " << i;
  }
}

// ---- The pages' small requests ----

// The chart's properties by message and by the page's button; without a chart, a warning.
TEST_P(Steps, PropertiesOpenForTheChartShown) {
  const size_t before = Boxes();
  SendWindowMessage(window->WindowId(), WM_SHOWCHARTINFO, 0, 0);
  ASSERT_EQ(Boxes(), before + 1);
  EXPECT_EQ(RecordingMessageBoxService()->requests.back().message, GetResText(QStringLiteral("chartnotva")));
  OpenAnne();
  for (bool byPage : {false, true}) {
    bool shown = false;
    WhenModal<TInfos>([&shown](TInfos* dlg) {
      shown = true;
      dlg->reject();
    });
    if (byPage)
      PageCommand(QStringLiteral("show_properties"));
    else
      SendWindowMessage(window->WindowId(), WM_SHOWCHARTINFO, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 60000)) << byPage;
  }
  for (quint32 id : {WM_SHOWCHARTINFO, WM_SAVECHARTAS})
    EXPECT_EQ(std::count(MainWindowWaitingMessages().begin(), MainWindowWaitingMessages().end(), id), 0) << id;
}

// WM_SAVECHARTAS saves the chart of the window it names under the name the user confirms.
TEST_P(Steps, SaveChartAsByMessage) {
  OpenAnne();
  Chart().Modified = true;
  const QString file = dir.filePath(QStringLiteral("Anne copie.astro"));
  WhenModal<QFileDialog>([file](QFileDialog* dlg) {
    TypePathAndAccept(dlg, file);
  });
  const qint64 result =
      SendWindowMessage(window->WindowId(), WM_SAVECHARTAS, QVariant::fromValue(List().Record(0).Id), 0);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(Chart().FileName, file);
  EXPECT_FALSE(Chart().Modified);
  TEphem back;
  ASSERT_TRUE(LoadChartFile(file, back));
  EXPECT_EQ(back.Names[D_nom], QStringLiteral("Anne"));
}

// Documents go to the desktop's opener; one it cannot open is reported with one text.
TEST_P(Steps, ShellOpensDocumentsOrSaysWhy) {
  QList<QUrl> asked;
  bool succeed = true;
  const TShellOpener previous = SetShellOpener([&](const QUrl& url) {
    asked << url;
    return succeed;
  });
  const size_t before = Boxes();
  EXPECT_TRUE(ShellOpenDocument(QStringLiteral("https://example.org/manuel.pdf")));
  EXPECT_TRUE(ShellOpenFromLangFolder(QStringLiteral("help/sommaire.htm")));
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[0].scheme(), QStringLiteral("https"));
  EXPECT_EQ(asked[1], QUrl::fromLocalFile(LangResPath(QStringLiteral("help/sommaire.htm"))));
  EXPECT_EQ(Boxes(), before);
  succeed = false;
  EXPECT_FALSE(ShellOpenDocument(QStringLiteral("/nowhere/manuel.pdf")));
  ASSERT_EQ(Boxes(), before + 1);
  EXPECT_EQ(RecordingMessageBoxService()->requests.back().kind, TMessageKind::Error);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.back().message.contains(QStringLiteral("manuel.pdf")));
  SetShellOpener(previous);
}

// ---- Dates ----

// A year the ephemeris cannot reach is refused with the page's number message, never
// taken modulo 65536 by the 16-bit year.
TEST_P(Steps, YearsOutsideTheEphemerisAreRefused) {
  OpenAnne();
  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(156));
  const double jd = Chart().Date.Jjulien();
  const int16_t year = Chart().EventsYear;
  for (const char* command : {"panelrs}67536", "_calc_rs_67536", "panelrs}-70000", "panelpg=}5399"}) {
    const size_t asked = Boxes();
    PageCommand(QString::fromLatin1(command));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Boxes() == asked + 1; }, 60000)) << command;
    EXPECT_TRUE(RecordingMessageBoxService()->requests.back().message.contains(
        GetResText(QStringLiteral("pagenotnumber")).section(QStringLiteral("%s"), 1, 1).left(10)))
        << command;
    EXPECT_EQ(Chart().Date.Jjulien(), jd) << command;
    EXPECT_EQ(Chart().EventsYear, year) << command;
  }
}

// With a transit list current, the animation runs the list's own search: the main timer
// stays off and no chart tab's date moves; stopping stops the list.
TEST_P(Steps, AnimationWithATransitListCurrentMovesNoChart) {
  Vars.showDlgOptionsTransits = false;
  OpenAnne();
  const double before = Chart().Date.TrueJulDay;
  ASSERT_TRUE(OpenAspectarian());
  TTransitsWindows* list = window->CurrentTransitList();
  ASSERT_NE(list, nullptr);
  window->StartTransitAnimation();
  EXPECT_FALSE(window->TransitTimer()->Enabled());
  EXPECT_FALSE(window->TransitAnimationRunning());
  EXPECT_EQ(list->Stopped, 0);
  window->TimerTransitsTimer();
  EXPECT_EQ(List().ChartWinAt(0)->Event->Chart.Date.TrueJulDay, before);
  window->StopTransitAnimation(-1);
  EXPECT_EQ(list->Stopped, 1);
  EXPECT_EQ(List().ChartWinAt(0)->Event->Chart.Date.TrueJulDay, before);
}

// A date typed in the page: the third and fourth wheels are to be computed again, and the
// keyboard stays where it was.
TEST_P(Steps, PageDateResetsTheWheelDates) {
  OpenAnne();
  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(105));
  TAstroEvent& event = *List().ChartWinAt(-1)->Event;
  event.Work.WheelDay3 = 2451545.0;
  event.Work.WheelDay4 = 2451545.0;
  SendWindowMessage(window->WindowId(), WM_SETCHARTJULDATE, 0, QStringLiteral("juldate}2451545.5"));
  EXPECT_NEAR(Chart().Date.TrueJulDay, 2451545.5, 1e-9);
  EXPECT_NE(event.Work.WheelDay3, 2451545.0);
  EXPECT_NE(event.Work.WheelDay4, 2451545.0);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Steps, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "French"; });

}  // namespace
