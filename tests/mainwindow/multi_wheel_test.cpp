// Charts built on three and four wheels at once, as a user meets them: the wheel mode chosen
// in the multiple-chart dialog, a solar return asked from the menu, the calculation of each
// further wheel picked in "Choisir le calcul" (a click in its page), the wheels checked
// against swetest and on the picture; Cancel in the chooser; the chooser's keys and size
// report; the date arrows of wheels 3 and 4; the year dating, which asks no wheel; the sign
// of an ingress chart, the calculators' other question over the window. Both editions.
#include "when_modal.h"
#include "anne_window.h"

#include "calculators/gui/DateNewThmDlg.h"
#include "chartfiles/ChartFile.h"
#include "drawing/DrawGraph.h"
#include "drawing/PlanesPos.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/gui/UpDownEdit.h"
#include "drawing/gui/ChartDisplayDialogs.h"
#include "calculators/gui/ChooseCalc.h"
#include "drawing/gui/DesignDialogs.h"
#include "printing/ChartImages.h"
#include "tools/gui/DlgChoixSignesMaisons.h"
#include "tools/gui/ReturnDialogs.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QUrl>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The questions of one request, answered in turn as each one shows: the date dialog of a
// wheel takes the year 2024; the chooser is given a click on one calculation of its page
// (its element id "k" + chart kind), or its Cancel link.
class TAnswers {
public:
  void Year2024() { steps.push_back([](QDialog* d) {
      auto* dlg = qobject_cast<TDlgDateNewThm1*>(d);
      if (!dlg) return false;
      dlg->EA->setValue(2024);
      dlg->Button1->click();
      return true;
    }); }
  void Pick(const QString& element) { steps.push_back([element](QDialog* d) {
      auto* dlg = qobject_cast<TChooseCalc*>(d);
      if (!dlg) return false;
      EXPECT_TRUE(PageSays(dlg->EmbeddedWB1->Page(),
                           QStringLiteral("(function(){var e=document.getElementById('%1');"
                                          "if(!e)return false;e.click();return true;})()").arg(element)));
      return true;
    }); }
  // Answers each question once it shows: a dialog still open after its answer (the chooser
  // closes when its page's navigation comes) is not answered twice.
  void Start() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (busy || !d || d == last.data() || next >= steps.size()) return;
      busy = true;
      last = d;
      const size_t at = next++;
      if (!steps[at](d)) {
        ADD_FAILURE() << "question " << at << " is a " << d->metaObject()->className();
        d->reject();
      }
      busy = false;
    });
    timer.start();
  }
  QTimer timer;
  QPointer<QDialog> last;
  bool busy = false;
  std::vector<std::function<bool(QDialog*)>> steps;
  size_t next = 0;
};

// Counts the choosers that show while it lives, and cancels each.
class TChooserWatch {
public:
  TChooserWatch() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<TChooseCalc*>(QApplication::activeModalWidget())) {
        ++shown;
        d->reject();
      }
    });
    timer.start();
  }
  QTimer timer;
  int shown = 0;
};

class MultiWheel : public TStartedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TStartedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Vars.IsDailyDate = false;
    Vars.PasTransits = 2;
    OpenAnne();
    if (HasFatalFailure()) return;
    // The natal moment (UT) the charts start from, as the chart file gave it.
    natalJd = List().GetChartEvent(-1)->Chart.Date.Jjulien();
  }
  double natalJd = 0;
  TThemesList& List() { return window->Windows(); }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  // The wheel mode chosen in the multiple-chart dialog, with a design when one is given
  // (11, "Carte superposée", draws the rings of wheels 3 and 4), then OK.
  void ChooseWheelMode(int mode, int design = -1) {
    WhenModal<TDlgChrtMultiples>([mode, design](TDlgChrtMultiples* dlg) {
      dlg->ListBox1->setCurrentRow(mode);
      if (design >= 0) {
        QListWidget* grid = dlg->Picker->Grid;
        for (int i = 0; i < grid->count(); ++i)
          if (grid->item(i)->data(Qt::UserRole).toInt() == design) grid->setCurrentRow(i);
        EXPECT_EQ(grid->currentItem() ? grid->currentItem()->data(Qt::UserRole).toInt() : -1, design);
      }
      dlg->accept();
    });
    Item("Cartesmultiples1")->trigger();
    ASSERT_EQ(Vars.Charts_kind, mode);
    if (design >= 0) { ASSERT_EQ(Vars.ChartType, design); }
  }
  // The solar return asked from the menu, its questions answered as `answers` says.
  void AskSolarReturn(TAnswers& answers) {
    answers.Start();
    Item("Rvolutionsolaire3")->trigger();
    EXPECT_EQ(answers.next, answers.steps.size()) << "questions left unanswered";
  }
  // swetest's longitude of a body at a UT julian day (swetest 2.10.03).
  static double Swetest(int body, double ut) {
    const QList<double> v = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"),
                                            QStringLiteral("-p%1").arg(body), QStringLiteral("-fl")});
    return v.size() == 1 ? v[0] : -1000.0;
  }
  // The chart file a record writes: what a chart is, byte for byte.
  QByteArray Bytes(const TEphem& e) {
    TEphem copy = e;
    const QString file = dir.filePath(QStringLiteral("bytes.astro"));
    QFile::remove(file);
    EXPECT_TRUE(SaveChartFile(file, copy, false));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // A tab's charts, byte for byte: the chart, the natal chart, and wheels 3 and 4 when it
  // has them (a mode may give the natal chart wheels of its own, its progressions).
  std::array<QByteArray, 4> TabBytes(const TAstroEvent& e) {
    return {Bytes(e.Chart), Bytes(e.Second), e.Wheel3 ? Bytes(*e.Wheel3) : QByteArray(),
            e.Wheel4 ? Bytes(*e.Wheel4) : QByteArray()};
  }
  void ExpectSameTab(const TAstroEvent& e, const std::array<QByteArray, 4>& before) {
    const std::array<QByteArray, 4> now = TabBytes(e);
    const char* names[] = {"chart", "natal chart", "wheel 3", "wheel 4"};
    for (size_t i = 0; i < now.size(); ++i) EXPECT_TRUE(now[i] == before[i]) << names[i] << " changed";
  }
  // The kinds and bodies of the hot spots, to tell what a picture holds.
  static std::string SpotKinds(T_chartWin_* w) {
    std::string out;
    for (int i = 0; i < w->HotSpots->Count; ++i)
      out += std::to_string(w->HotSpots->Items[size_t(i)].Kind) + ":" + std::to_string(w->HotSpots->Items[size_t(i)].Body) + " ";
    return out;
  }
  // The angle on the picture of a glyph of the wheel drawn last (its hot spot).
  std::optional<double> GlyphAngle(T_chartWin_* w, int kind, int body) {
    for (int i = 0; i < w->HotSpots->Count; ++i) {
      const TinfosPositions& p = w->HotSpots->Items[size_t(i)];
      if (p.Kind != kind || p.Body != body) continue;
      const QRect rect(QPoint(p.Left, p.Top), QPoint(p.Right - 1, p.Bottom - 1));
      Tgraph graph;
      graph.ResetScale();
      const double k = graph.GetScale() * w->Event->Work.ImageSize / 100.0;
      const double x = rect.center().x() - (280 * k - LastImageTrimLeft), y = 280 * k - LastImageTrimTop - rect.center().y();
      return std::atan2(y, x) * 180 / M_PI + LastRotation;
    }
    return std::nullopt;
  }
};

// Anne: 14 March 1971 at the edition's default place (Paris, or London then on British
// Standard Time: neither zone is UT); 2024 is her 53rd year.
constexpr int kAge2024 = 2024 - 1971;

// Three superimposed wheels: the return of 2024 (its Sun back on the natal Sun, swetest at
// the return moment, 1e-6 degree), the natal chart, and the secondary progressions picked in
// the chooser on wheel 3 (the Moon of natal day + 53 days, swetest, 1e-5 degree), whose Moon
// glyph is drawn where that longitude puts it on the ring (5 degrees: glyphs move apart where
// they crowd). Four wheels with two choices fill wheel 4 likewise (converse progressions,
// natal day - 53 days).
TEST_P(MultiWheel, ThreeAndFourWheelsOfDerivedCharts) {
  const double natalSun = Swetest(0, natalJd);
  for (const int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    ChooseWheelMode(mode, 11);
    const int tabs = List().Count();
    TAnswers answers;
    answers.Year2024();
    answers.Pick(QStringLiteral("k153"));
    answers.Year2024();
    if (mode == 4) {
      answers.Pick(QStringLiteral("k154"));
      answers.Year2024();
    }
    AskSolarReturn(answers);
    ASSERT_EQ(List().Count(), tabs + 1);
    T_chartWin_* w = List().ChartWinAt(-1);
    ASSERT_NE(w, nullptr);
    TAstroEvent& e = *w->Event;
    EXPECT_EQ(e.Chart.Kind, 156);
    // The return's moment in UT: its civil time less the zone's hour (Paris, CET in March
    // 2024) or nothing (London, GMT); the chart is computed 0.2 s after the crossing.
    const double computed = e.Chart.Date.GetTrueJulDay() - (english ? 0.0 : 1.0 / 24);
    const double ret = computed - 0.2 / 86400;
    EXPECT_GT(ret, JulDayOfDateTime(1, 3, 2024, 0, 0, 0));
    EXPECT_LT(ret, JulDayOfDateTime(1, 4, 2024, 0, 0, 0));
    EXPECT_LT(ArcBetween(Swetest(0, ret), natalSun), 1e-6);
    EXPECT_LT(ArcBetween(e.Chart.Points[0].Longitude, Swetest(0, computed)), 1e-6);
    EXPECT_LT(ArcBetween(e.Chart.Points[1].Longitude, Swetest(1, computed)), 1e-5);
    EXPECT_LT(ArcBetween(e.Second.Points[1].Longitude, Swetest(1, natalJd)), 1e-5);

    ASSERT_NE(e.Wheel3, nullptr);
    EXPECT_EQ(e.Wheel3->Kind, 153);
    const double progressedMoon = Swetest(1, natalJd + kAge2024);
    EXPECT_LT(ArcBetween(e.Wheel3->Points[1].Longitude, progressedMoon), 1e-5);
    if (mode == 4) {
      ASSERT_NE(e.Wheel4, nullptr);
      EXPECT_EQ(e.Wheel4->Kind, 154);
      const double converseMoon = Swetest(1, natalJd - kAge2024);
      EXPECT_LT(ArcBetween(e.Wheel4->Points[1].Longitude, converseMoon), 1e-5);
      const std::optional<double> drawn = GlyphAngle(w, K_Quadri, 1);
      ASSERT_TRUE(drawn) << "no Moon glyph on wheel 4: " << SpotKinds(w);
      EXPECT_LT(ArcBetween(*drawn, converseMoon), 5.0) << *drawn;
    } else {
      EXPECT_EQ(e.Wheel4, nullptr);
    }
    const std::optional<double> drawn = GlyphAngle(w, K_Triple, 1);
    ASSERT_TRUE(drawn) << "no Moon glyph on wheel 3: " << SpotKinds(w);
    EXPECT_LT(ArcBetween(*drawn, progressedMoon), 5.0) << *drawn;
    ASSERT_GE(window->ActivateDocTab(0), 0);
    ASSERT_EQ(List().GetChartEvent(-1)->Chart.Kind, 107);
  }
}

// Cancel in the chooser ends the request: no tab opens and the natal chart's tab is as it
// was, byte for byte.
TEST_P(MultiWheel, CancelInTheChooserLeavesTheTabsAsTheyWere) {
  ChooseWheelMode(3);
  TAstroEvent& natal = *List().GetChartEvent(-1);
  const std::array<QByteArray, 4> before = TabBytes(natal);
  const int tabs = List().Count();
  TAnswers answers;
  answers.Year2024();
  answers.Pick(QStringLiteral("cancel"));
  AskSolarReturn(answers);
  EXPECT_EQ(List().Count(), tabs);
  TAstroEvent& after = *List().GetChartEvent(-1);
  EXPECT_EQ(&after, &natal);
  ExpectSameTab(after, before);
}

// Four separate charts: a step command for the natal wheel, which cannot step, leaves every
// wheel in its place; the date arrows of wheel 3 move wheel 3 only, by one year (its Moon
// against swetest at natal day + 54 days, 1e-5 degree), those of wheel 4 wheel 4 only (the
// converse progressions, natal day - 54 days). Closing the tab leaves the natal chart.
TEST_P(MultiWheel, DateArrowsOfWheelsThreeAndFourMoveThemAlone) {
  ChooseWheelMode(6);
  const int tabs = List().Count();
  TAnswers answers;
  answers.Year2024();
  answers.Pick(QStringLiteral("k153"));
  answers.Year2024();
  answers.Pick(QStringLiteral("k154"));
  answers.Year2024();
  AskSolarReturn(answers);
  T_chartWin_* w = List().ChartWinAt(-1);
  ASSERT_NE(w, nullptr);
  TAstroEvent& e = *w->Event;
  ASSERT_NE(e.Wheel3, nullptr);
  const QByteArray chart = Bytes(e.Chart), second = Bytes(e.Second);
  const double before = e.Wheel3->Date.Jjulien();
  ASSERT_NEAR(before, natalJd + kAge2024, 1e-6);
  ASSERT_NE(e.Wheel4, nullptr);
  // The natal wheel cannot step: a step command for it leaves every wheel in its place.
  const QByteArray wheel3 = Bytes(*e.Wheel3), wheel4 = Bytes(*e.Wheel4);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(page->RunScriptAndWait(QStringLiteral("_navigate('btn_inc_step1'); true")));
  // The step has run when the program has told the page which wheel it stepped.
  ASSERT_TRUE(PageSays(page, QStringLiteral("activeWheel === 1")));
  EXPECT_EQ(List().GetActiveWheel(-1), 1);
  EXPECT_EQ(Bytes(e.Chart), chart);
  EXPECT_EQ(Bytes(e.Second), second);
  EXPECT_EQ(Bytes(*e.Wheel3), wheel3);
  EXPECT_EQ(Bytes(*e.Wheel4), wheel4);
  EXPECT_EQ(e.KeptChart, nullptr);

  // The arrows of wheel 3 step wheel 3, whichever wheel was stepped before.
  ASSERT_TRUE(PageSays(page, QStringLiteral("(function(){var a=document.querySelectorAll('#datebox2 a.step');"
                                            "if(a.length<2)return false;a[1].click();return true;})()")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(e.Wheel3->Date.Jjulien() - before) > 0.5; }, 60000));
  EXPECT_NEAR(e.Wheel3->Date.Jjulien(), natalJd + kAge2024 + 1, 1e-6);
  EXPECT_EQ(e.Wheel3->EventsYear, 2025);
  EXPECT_LT(ArcBetween(e.Wheel3->Points[1].Longitude, Swetest(1, natalJd + kAge2024 + 1)), 1e-5);
  EXPECT_EQ(e.Wheel3->Kind, 153);
  EXPECT_EQ(Bytes(e.Chart), chart);
  EXPECT_EQ(Bytes(e.Second), second);
  EXPECT_EQ(Bytes(*e.Wheel4), wheel4);
  EXPECT_EQ(e.KeptChart, nullptr);

  const QByteArray stepped3 = Bytes(*e.Wheel3);
  const double before4 = e.Wheel4->Date.Jjulien();
  ASSERT_NEAR(before4, natalJd - kAge2024, 1e-6);
  ASSERT_TRUE(PageSays(page, QStringLiteral("(function(){var a=document.querySelectorAll('#datebox3 a.step');"
                                            "if(a.length<2)return false;a[1].click();return true;})()")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(e.Wheel4->Date.Jjulien() - before4) > 0.5; }, 60000));
  EXPECT_NEAR(e.Wheel4->Date.Jjulien(), natalJd - kAge2024 - 1, 1e-6);
  EXPECT_LT(ArcBetween(e.Wheel4->Points[1].Longitude, Swetest(1, natalJd - kAge2024 - 1)), 1e-5);
  EXPECT_EQ(e.Wheel4->Kind, 154);
  EXPECT_EQ(Bytes(*e.Wheel3), stepped3);
  EXPECT_EQ(Bytes(e.Chart), chart);
  EXPECT_EQ(Bytes(e.Second), second);
  EXPECT_EQ(e.KeptChart, nullptr);

  window->CloseWindow(List().GetCurrentIndex());
  EXPECT_EQ(List().Count(), tabs);
  ASSERT_NE(List().GetChartEvent(-1), nullptr);
  EXPECT_EQ(List().GetChartEvent(-1)->Chart.Kind, 107);
}

// The chooser alone: a line that names no chart kind keeps it open; the page's size report
// "scroll_120§400" gives a client area of 418 × 138 centred on the main window; Enter sends
// the calculation the page has selected (the first, the solar return), the arrow keys move
// the selection from where the focus is when it opens; Escape cancels.
TEST_P(MultiWheel, ChooserKeysAndSizeReport) {
  std::optional<int> chosen;
  WhenModal<TChooseCalc>([this](TChooseCalc* dlg) {
    TBrowserPage* page = dlg->EmbeddedWB1->Page();
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('a.kind').length >= 30")));
    // Loaded, the page reports its own size.
    const int boxWidth = page->RunScriptAndWait(QStringLiteral("document.getElementById('box').offsetWidth")).value_or(0).toInt();
    EXPECT_GT(boxWidth, 0);
    EXPECT_TRUE(QTest::qWaitFor([dlg, boxWidth] { return dlg->width() == boxWidth + 18; }, 60000)) << dlg->width();
    EXPECT_TRUE(page->RunScriptAndWait(QStringLiteral("location.href = 'selectCalc=n00040____'; true")));
    page->RunScript(QStringLiteral("location.href = 'scroll_120\\u00a7400';"));
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->size() == QSize(418, 138); }, 60000)) << dlg->width() << "x" << dlg->height();
    EXPECT_TRUE(dlg->isVisible());
    const QRect host = window->geometry();
    EXPECT_EQ(dlg->pos(), QPoint(host.left() + (host.width() - 418) / 2, host.top() + (host.height() - 138) / 2));
    QTest::keyClick(dlg, Qt::Key_Return);
  });
  chosen = AskChartCalculation(window.get());
  EXPECT_EQ(chosen, std::optional<int>(156));

  // The arrow keys pressed where the focus is when the chooser opens move the selection:
  // Down twice, then Enter, sends the third calculation (first quarter solar return).
  WhenModal<TChooseCalc>([](TChooseCalc* dlg) {
    TBrowserPage* page = dlg->EmbeddedWB1->Page();
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelector('a.kind.selected') !== null")));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Down);
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelector('a.kind.selected').id === 'k208'")));
    QTest::keyClick(focus, Qt::Key_Return);
  });
  EXPECT_EQ(AskChartCalculation(window.get()), std::optional<int>(208));

  WhenModal<TChooseCalc>([](TChooseCalc* dlg) {
    EXPECT_TRUE(PageSays(dlg->EmbeddedWB1->Page(), QStringLiteral("document.readyState === 'complete'")));
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  EXPECT_EQ(AskChartCalculation(window.get()), std::nullopt);
}

// "Datations" steps a return through its year in the chart's own record: in a three- or
// four-wheel mode it asks no calculation for further wheels, dates the year, and leaves
// the chart's wheels as they were, byte for byte.
TEST_P(MultiWheel, DatingAsksNoFurtherWheelAndKeepsTheChartsWheels) {
  Vars.ZodUsedRSRL = 0;
  ChooseWheelMode(4);
  TAstroEvent& natal = *List().GetChartEvent(-1);
  const std::array<QByteArray, 4> before = TabBytes(natal);
  const int tabs = List().Count();
  TChooserWatch watch;
  WhenModal<TDlgChooseCalc>([](TDlgChooseCalc* dlg) {
    dlg->RadioButton3->setChecked(true);
    AcceptNextModal();  // the year of the return
    dlg->OKBtn->click();
  });
  Item("Datationdepriode1")->trigger();
  EXPECT_EQ(watch.shown, 0);
  EXPECT_EQ(List().Count(), tabs + 1);
  EXPECT_EQ(List().GetCurrentRecord().KindName, QStringLiteral("Datations"));
  ExpectSameTab(natal, before);
}

// Every line of the chooser gives the chart kind it names (its element id "k" + kind) and
// shows its words in the edition's language.
TEST_P(MultiWheel, EveryLineOfTheChooserGivesTheKindItNames) {
  TChooseCalc dlg(window.get());
  ASSERT_TRUE(dlg.WaitLoaded(60000));
  const std::optional<QVariant> lines = dlg.EmbeddedWB1->Page()->RunScriptAndWait(QStringLiteral(
      "Array.prototype.map.call(document.querySelectorAll('a.kind'),"
      "function(a){return [a.id, a.getAttribute('href'), a.textContent];})"));
  ASSERT_TRUE(lines);
  const QVariantList list = lines->toList();
  ASSERT_GE(list.size(), 30);
  for (const QVariant& v : list) {
    const QStringList line = v.toStringList();
    ASSERT_EQ(line.size(), 3);
    SCOPED_TRACE(line.join(QLatin1Char(' ')).toStdString());
    EXPECT_FALSE(line[2].trimmed().isEmpty());
    EXPECT_FALSE(line[2].contains(QLatin1String("{{")));
    dlg.SelectedKind = 255;
    EXPECT_TRUE(dlg.HandleAddress(QUrl(line[1])));
    EXPECT_EQ(QStringLiteral("k%1").arg(dlg.SelectedKind).toStdString(), line[0].toStdString());
  }
}

// The progressed solar return (122) keeps its own return on wheel 3: in a three-wheel mode
// it asks no calculation for a wheel it would overwrite.
TEST_P(MultiWheel, TheProgressedReturnAsksNoWheel) {
  ChooseWheelMode(3);
  const int tabs = List().Count();
  TChooserWatch watch;
  TAnswers answers;
  answers.Year2024();
  answers.Start();
  Item("Progressionsdejuction1")->trigger();
  EXPECT_EQ(watch.shown, 0);
  ASSERT_EQ(List().Count(), tabs + 1);
  TAstroEvent& e = *List().GetChartEvent(-1);
  EXPECT_EQ(e.Chart.Kind, 122);
  ASSERT_NE(e.Wheel3, nullptr);
  EXPECT_EQ(e.Wheel3->Kind, 156);
}

// The sign of an ingress chart is asked over the main window: the Sun's ingress into
// Cancer in 2024 opens at the moment the Sun stands on 90 degrees (swetest at that moment,
// 0.001 degree), between 19 and 23 June; the chooser cancelled opens nothing and leaves
// the chart shown before current.
TEST_P(MultiWheel, IngressChartTakesTheSignAskedOverTheWindow) {
  const int tabs = List().Count();
  const auto cancer = [this](QDialog* d) {
    auto* dlg = qobject_cast<TDlg_ChoixSignesMaisons*>(d);
    if (!dlg) return false;
    EXPECT_EQ(dlg->parentWidget(), window.get());
    dlg->RadioButtons[3]->click();
    dlg->OKBtn->click();
    return true;
  };
  TAnswers answers;
  answers.Year2024();
  answers.steps.push_back(cancer);
  answers.Start();
  Item("Ingrssolaires1")->trigger();
  EXPECT_EQ(answers.next, answers.steps.size()) << "questions left unanswered";
  ASSERT_EQ(List().Count(), tabs + 1);
  const TAstroEvent& e = *List().GetChartEvent(-1);
  EXPECT_EQ(e.Chart.Kind, 195);
  EXPECT_EQ(e.Work.SunIngressSign, 4);
  const double ut = e.Chart.Date.Jjulien();
  EXPECT_GT(ut, JulDayOf(19, 6, 2024));
  EXPECT_LT(ut, JulDayOf(23, 6, 2024));
  EXPECT_NEAR(Swetest(0, ut), 90.0, 0.001);

  const TAstroEvent* shown = List().GetChartEvent(-1);
  TAnswers cancelled;
  cancelled.Year2024();
  cancelled.steps.push_back([](QDialog* d) {
    auto* dlg = qobject_cast<TDlg_ChoixSignesMaisons*>(d);
    if (!dlg) return false;
    dlg->CancelBtn->click();
    return true;
  });
  cancelled.Start();
  Item("Ingrssolaires1")->trigger();
  EXPECT_EQ(cancelled.next, cancelled.steps.size()) << "questions left unanswered";
  EXPECT_EQ(List().Count(), tabs + 1);
  EXPECT_EQ(List().GetChartEvent(-1), shown);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, MultiWheel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "French"; });

}  // namespace
