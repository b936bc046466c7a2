// The commands of the small technique dialogs in the real window on Anne's chart: the
// planetary returns open a chart for each ticked date, the calculator answers its page's
// buttons and keys, and the return options recompute the return shown. Positions are
// checked against swetest 2.10.03.
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/TipsDialog.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "tools/gui/Calculatrice.h"
#include "tools/gui/ReturnDialogs.h"
#include "texts/HtmlFragments.h"
#include "tools/gui/TechniqueChoiceDialogs.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <map>

#include "anne_window.h"
#include "when_modal.h"

namespace {

class TechniqueDialogCommands : public TAnneWindowTest {
protected:
  T_chartWin_* Current() { return window->Windows().ChartWinAt(-1); }
  TEphem& Chart() { return Current()->Event->Chart; }
  TEphem& ChartAtIndex(int i) { return window->Windows().ChartWinAt(i)->Event->Chart; }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  void PageCommand(const QString& command) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString()))
        << command.toStdString();
  }
};

// swetest's longitude of one body (its letter) at a UT julian day, sidereal in mode `sid` (-1 tropical).
double Swe(char body, double ut, int sid = -1) {
  QStringList args{QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p") + QChar(body),
                   QStringLiteral("-fl")};
  if (sid >= 0) args << QStringLiteral("-sid%1").arg(sid);
  const QList<double> v = SwetestNumbers(args);
  return v.isEmpty() ? -1.0 : v.first();
}

}  // namespace

// "Révolutions planétaires": Mercury, the year 2026, two dates ticked: two charts of kind
// 180 open, in each Mercury stands on Anne's natal Mercury (swetest at birth, 1e-4°).
TEST_F(TechniqueDialogCommands, PlanetaryReturnsOpenEachTickedDate) {
  QAction* item = Item("Rvolutionsplantaires1");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  const double birth = Current()->Event->Second.Date.Jjulien();
  const double natalMercury = Swe('2', birth);
  ASSERT_GE(natalMercury, 0.0);
  int listed = 0;
  WhenModal<TPlaneChoice>([](TPlaneChoice* dlg) {
    dlg->ListBox1->setCurrentRow(0);  // Mercury
    dlg->OKBtn->click();
  });
  WhenModal<TDlgCyclesRev>([](TDlgCyclesRev* dlg) {
    EXPECT_TRUE(dlg->Edit1->isVisible());
    dlg->Edit1->setValue(2026);
    dlg->OKBtn->click();
  });
  WhenModal<TDlgDatesEvent>([&listed](TDlgDatesEvent* dlg) {
    listed = dlg->ListBox1->count();
    if (listed >= 2) {
      dlg->ListBox1->item(0)->setSelected(true);
      dlg->ListBox1->item(listed - 1)->setSelected(true);
    }
    dlg->OKBtn->click();
  });
  item->trigger();
  // Seen from the Earth Mercury follows the Sun: once a year, three times when it turns
  // back over the natal degree; from a year's start to a year after the first return.
  EXPECT_GE(listed, 2);
  EXPECT_LE(listed, 6);
  ASSERT_EQ(window->Windows().Count(), 3);
  for (int i = 1; i <= 2; ++i) {
    const TEphem& r = window->Windows().ChartWinAt(i)->Event->Chart;
    EXPECT_EQ(r.Kind, 180) << i;
    EXPECT_LT(ArcBetween(r.Points[2].Longitude, natalMercury), 1e-4) << i;
    EXPECT_LT(ArcBetween(Swe('2', r.Date.Jjulien()), natalMercury), 1e-4) << i;
    const int year = SplitJulDay(r.Date.Jjulien()).year;
    EXPECT_TRUE(year == 2025 || year == 2026 || year == 2027) << year;
  }
}

// "Révolutions planétaires": Jupiter, the third cycle (35 years). The dates listed are
// those at which swetest's daily steps show Jupiter passing Anne's natal Jupiter (swetest at
// birth), from 1 January of the year before the mean return to a year after the first,
// each within a minute (swetest a minute before and after brackets the natal degree);
// every date ticked opens its kind-180 chart with Jupiter on the natal degree.
TEST_F(TechniqueDialogCommands, JupiterReturnsAgainstSwetestCrossings) {
  const double birth = Current()->Event->Second.Date.Jjulien();
  const double natalJupiter = Swe('5', birth);
  ASSERT_GE(natalJupiter, 0.0);
  std::vector<double> listed;
  WhenModal<TPlaneChoice>([](TPlaneChoice* dlg) {
    dlg->ListBox1->setCurrentRow(5 - 2);  // Jupiter
    dlg->OKBtn->click();
  });
  WhenModal<TDlgCyclesRev>([](TDlgCyclesRev* dlg) {
    dlg->ListBox1->setCurrentRow(2);
    dlg->OKBtn->click();
  });
  WhenModal<TDlgDatesEvent>([&listed](TDlgDatesEvent* dlg) {
    for (int i = 0; i < dlg->ListBox1->count(); ++i) dlg->ListBox1->item(i)->setSelected(true);
    listed = dlg->SelectedDates();
    dlg->OKBtn->click();
  });
  Item("Rvolutionsplantaires1")->trigger();
  ASSERT_FALSE(listed.empty());
  const double mean = birth + 3 * 4332.5893487;
  const double start = JulDay(1, 1, SplitJulDay(mean - 365.25).year, 1, 0.0);
  const QList<double> days = SwetestCrossingDays('5', start, int(std::ceil(listed.front() + 365.25 - start)), natalJupiter);
  ASSERT_EQ(int(listed.size()), int(days.size()));
  for (size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(listed[i], days[int(i)] - 1.0 / 1440);
    EXPECT_LE(listed[i], days[int(i)] + 1.0 + 1.0 / 1440);
    EXPECT_TRUE(StepPassesLongitude(Swe('5', listed[i] - 1.0 / 1440), Swe('5', listed[i] + 1.0 / 1440), natalJupiter));
  }
  ASSERT_EQ(window->Windows().Count(), 1 + int(listed.size()));
  for (int i = 1; i < window->Windows().Count(); ++i) {
    const TEphem& r = ChartAtIndex(i);
    EXPECT_EQ(r.Kind, 180) << i;
    EXPECT_LT(ArcBetween(r.Points[5].Longitude, natalJupiter), 1e-4) << i;
  }
}

// Cancelling the planet or the cycle opens nothing.
TEST_F(TechniqueDialogCommands, CancelledReturnsOpenNothing) {
  WhenModal<TPlaneChoice>([](TPlaneChoice* dlg) { dlg->PDJButton2->click(); });
  Item("Rvolutionsplantaires1")->trigger();
  WhenModal<TPlaneChoice>([](TPlaneChoice* dlg) { dlg->OKBtn->click(); });
  WhenModal<TDlgCyclesRev>([](TDlgCyclesRev* dlg) { dlg->CancelBtn->click(); });
  Item("Rvolutionsplantaires1")->trigger();
  EXPECT_EQ(window->Windows().Count(), 1);
}

// The calculator's page buttons: the natal Sun + 30°, then Escape clears; the result in
// the page is the swetest Sun + 30° (1e-4°); "calc_div" by 0 shows the error; F1 and the
// page's help link ask the calculator's help topic.
TEST_F(TechniqueDialogCommands, CalculatorAnswersItsButtons) {
  QAction* item = Item("Calculatriceastrologique1");
  ASSERT_NE(item, nullptr);
  const double sun = Swe('0', Current()->Event->Second.Date.Jjulien());
  ASSERT_GE(sun, 0.0);
  double value = -1;
  QString shown, detail, error;
  std::vector<int> helpAsked;
  WhenModal<TCalculatrice>([&](TCalculatrice* dlg) {
    TBrowserPage* page = dlg->EmbeddedWB1->Page();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsLoading() && page->RunScriptAndWait("typeof changeStr") == QVariant("function"); }, 60000));
    auto click = [page](const char* href) {
      page->RunScriptAndWait(QStringLiteral("document.querySelector('a[href=\"%1\"]').click(); 1").arg(QLatin1String(href)));
    };
    for (const char* b : {"calc_a", "calc_+", "calc_nb3", "calc_nb0", "calc_DEG"}) click(b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->Expression().Tokens().size() == 3; }, 60000));
    value = dlg->Expression().Evaluate().value;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      shown = page->RunScriptAndWait("document.getElementById('calc').innerHTML").value_or(QVariant()).toString();
      return shown.contains(DegreesToDmsText(value).toHtmlEscaped());
    }, 60000)) << shown.toStdString();
    detail = page->RunScriptAndWait("document.getElementById('detail').textContent").value_or(QVariant()).toString();
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->Expression().Tokens().empty());
    EXPECT_TRUE(dlg->isVisible());
    for (const char* b : {"calc_nb9", "calc_div", "calc_nb0", "calc_egal"}) click(b);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      error = page->RunScriptAndWait("document.getElementById('calc').textContent").value_or(QVariant()).toString();
      return error == QStringLiteral("Erreur");
    }, 60000)) << error.toStdString();
    // F1 and the page's help link open the calculator's topic.
    InstallHelpTopicHandler([&helpAsked](int topic) { helpAsked.push_back(topic); });
    QTest::keyClick(dlg, Qt::Key_F1);
    click("help");
    EXPECT_TRUE(QTest::qWaitFor([&] { return helpAsked.size() == 2; }, 60000));
    dlg->reject();
  });
  item->trigger();
  InstallHelpTopicHandler(nullptr);
  EXPECT_EQ(helpAsked, (std::vector<int>{4029, 4029}));
  EXPECT_LT(ArcBetween(value, sun + 30.0), 1e-4);
  EXPECT_TRUE(detail.contains(QStringLiteral("30°"))) << detail.toStdString();
}

// The return page's options: sidereal chosen, the return shown is computed again in it
// (its sidereal Sun on the natal sidereal Sun of swetest -sid, 1e-5°) and the choice stays
// stored as chosen; a cancelled tip leaves everything as it was.
TEST_F(TechniqueDialogCommands, ReturnOptionsRecomputeTheReturnShown) {
  Vars.ZodUsedRSRL = 0;
  Vars.RSRLTrucAstuces = false;
  AcceptNextModal();
  ASSERT_TRUE(window->OpenEventChart(156));
  const double tropical = Chart().Date.Jjulien();
  const double birth = Current()->Event->Second.Date.Jjulien();

  Vars.RSRLTrucAstuces = true;
  bool tipShown = false;
  WhenModal<TDlgAstuces>([&tipShown](TDlgAstuces* tip) {
    tipShown = true;
    tip->Button2->click();
  });
  PageCommand(QStringLiteral("_calc_rs_options"));
  // The command is posted: the tip shows once it is taken.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tipShown && !QApplication::activeModalWidget(); }, 60000));
  QTest::qWait(0);
  EXPECT_EQ(Vars.ZodUsedRSRL, 0);
  EXPECT_EQ(Chart().Date.Jjulien(), tropical);

  Vars.RSRLTrucAstuces = false;
  bool shown = false;
  WhenModal<TDlgOptionsRs>([&shown](TDlgOptionsRs* dlg) {
    shown = true;
    dlg->RadioButtons[1]->setChecked(true);
    dlg->OKBtn->click();
  });
  PageCommand(QStringLiteral("_calc_rs_options"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown && Chart().Date.Jjulien() != tropical; }, 60000));
  EXPECT_EQ(Vars.ZodUsedRSRL, 1);
  const double sidereal = Chart().Date.Jjulien();
  EXPECT_GT(sidereal - tropical, 0.1);
  const double natalSun = Swe('0', birth, Vars.SVPUsed), returnSun = Swe('0', sidereal, Vars.SVPUsed);
  ASSERT_GE(natalSun, 0.0);
  EXPECT_LT(ArcBetween(natalSun, returnSun), 1e-5);

  // The page's topocentric box keeps the zodiac: the return stays the sidereal one (the
  // Sun seen from the place moves it by seconds, not by the hours of the other zodiac).
  SendWindowMessage(window->WindowId(), WM_RUNPAGECOMMAND, 1, QStringLiteral("params_topo"));
  EXPECT_TRUE(Vars.UseParallaxInRL);
  EXPECT_EQ(Vars.ZodUsedRSRL, 1);
  EXPECT_LT(std::fabs(Chart().Date.Jjulien() - sidereal), 0.01);
  Vars.ZodUsedRSRL = 0;
  Vars.UseParallaxInRL = false;
}

namespace {

// swetest's Sun return to `longitude` near `guess` (UT), by halving a six-day bracket.
double SwetestSunReturn(double longitude, double guess) {
  double a = guess - 3, b = guess + 3;
  auto ahead = [&](double t) {
    const double d = std::fmod(Swe('0', t) - longitude + 540.0, 360.0) - 180.0;
    return d >= 0;
  };
  for (int i = 0; i < 30; ++i) {
    const double m = (a + b) / 2;
    (ahead(m) ? b : a) = m;
  }
  return (a + b) / 2;
}

struct TDatedRow {
  int point1 = -1, point2 = -1;
  bool natal1 = false, natal2 = false;
  double angle = -1;
  QDate date;
};

// The rows of the dates page, read back through the glyphs the page shows.
std::vector<TDatedRow> DatedRows(const QString& html) {
  std::map<QString, int> points;
  for (int p = 9; p >= 0; --p) points[CachedPointGlyphHtml(p)] = p;
  std::map<QString, double> angles;
  for (int t = 50; t >= 1; --t) angles[AspectGlyphHtml(t)] = AspectAngle(t);
  std::vector<TDatedRow> rows;
  const QStringList blocks = html.split(QStringLiteral("<div class=\"divtr\">"));
  for (qsizetype i = 1; i < blocks.size(); ++i) {
    QStringList cells;
    QRegularExpression cell(QStringLiteral("<div class=\"td[LR]\\d+\">(.*?)</div>"));
    for (auto m = cell.globalMatch(blocks[i]); m.hasNext();) cells << m.next().captured(1);
    if (cells.size() != 6) continue;
    TDatedRow r;
    auto point = [&points](QString glyph, bool& natal) {
      natal = glyph.startsWith(QStringLiteral("<span class=\"underline\">"));
      if (natal) glyph = glyph.mid(24).chopped(7);
      const auto it = points.find(glyph);
      return it == points.end() ? -1 : it->second;
    };
    r.point1 = point(cells[0], r.natal1);
    r.point2 = point(cells[2], r.natal2);
    const auto a = angles.find(cells[1]);
    if (a != angles.end()) r.angle = a->second;
    r.date = QDate::fromString(cells[5], QStringLiteral("dd/MM/yyyy"));
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

// "Datations" by the 24-hour progression of a solar return: a "Datations" document opens on
// the dates page. Each aspect between planets dated inside the year is closest on its day:
// at the moment of the progressed day (the return of swetest + elapsed days / 365.2422),
// swetest's bodies (an underlined, natal one where it stood at birth) are at the aspect's
// angle within 0.08° (the progressed Moon, the fastest, moves 0.036° a day). Cancel opens
// nothing.
TEST_F(TechniqueDialogCommands, DatationsDateTheAspectsOfTheYear) {
  Vars.ZodUsedRSRL = 0;
  WhenModal<TDlgChooseCalc>([](TDlgChooseCalc* dlg) { dlg->CancelBtn->click(); });
  Item("Datationdepriode1")->trigger();
  EXPECT_EQ(window->Windows().Count(), 1);

  const double birth = Current()->Event->Second.Date.Jjulien();
  const double natalSun = Swe('0', birth);
  WhenModal<TDlgChooseCalc>([](TDlgChooseCalc* dlg) {
    dlg->RadioButton3->setChecked(true);
    AcceptNextModal();  // the year of the return: 2026
    dlg->OKBtn->click();
  });
  Item("Datationdepriode1")->trigger();
  ASSERT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(window->Windows().GetCurrentRecord().KindName, QStringLiteral("Datations"));
  EXPECT_TRUE(window->Windows().GetCurrentRecord().Title.startsWith(GetResText(QStringLiteral("Datation3"))));
  QFile file(LangResPath(QStringLiteral("__TempFile__InfosDatesRs.htm")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(html.contains(QStringLiteral("<h1>") + AccentsToHtml(GetResText(QStringLiteral("Datation3")))));
  // The natal chart is given back as it was.
  EXPECT_EQ(ChartAtIndex(0).Kind, 107);

  const std::vector<TDatedRow> rows = DatedRows(html);
  ASSERT_FALSE(rows.empty());
  // The year dated is the one the return dialog offered: the year of the first date.
  int year = 9999;
  for (const TDatedRow& r : rows)
    if (r.date.isValid()) year = std::min(year, r.date.year());
  const double ret = SwetestSunReturn(natalSun, JulDayOf(14, 3, year) + 0.25);
  int checked = 0;
  for (const TDatedRow& r : rows) {
    if (r.point1 < 0 || r.point2 < 0 || r.angle < 0 || !r.date.isValid()) continue;
    const double day = double(r.date.toJulianDay());  // noon UT of the listed day
    if (day < ret + 2 || day > ret + 363) continue;    // closest inside the year, not at its edge
    const double moment = ret + (day - ret) / 365.2422;
    // An underlined point is the natal one, where it stood at birth.
    const double l1 = Swe(char('0' + r.point1), r.natal1 ? birth : moment);
    const double l2 = Swe(char('0' + r.point2), r.natal2 ? birth : moment);
    EXPECT_LT(std::fabs(ArcBetween(l1, l2) - r.angle), 0.08)
        << r.point1 << "-" << r.point2 << " " << r.angle << " " << r.date.toString().toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 3) << rows.size() << " rows\n" << html.right(3000).toStdString();

}
