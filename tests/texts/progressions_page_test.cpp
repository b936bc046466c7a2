// The progressions page: the progressed lunation phase and the spans of the phase,
// the Moon's sign and house, checked against swetest 2.10 (-eswe), and the page read
// back for a secondary and a converse progression.
#include "calculators/CalcSecondaryProgressions.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/InterpBase.h"
#include "texts/InterpDispatcher.h"
#include "texts/InterpProgressions.h"
#include "texts/TextServices.h"
#include "analysis/Analyse.h"
#include "foundation/AppSettings.h"

#include "../shared/swetest_run.h"
#include "readings_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressedLunation, PhaseByOctantOfTheMoonAheadOfTheSun) {
  struct Case {
    double sun, moon;
    int phase;
  };
  const Case cases[] = {{0, 44.9, 1}, {0, 45.0, 2}, {0, 359.9, 8}, {350, 5, 1}, {10, 0, 8}, {100, 280, 5}};
  for (const Case& c : cases) EXPECT_EQ(ProgressedLunationPhase(c.sun, c.moon), c.phase) << c.sun << " " << c.moon;
}

class ProgressionsPageTest : public TReadingServicesTest {
protected:
  void SetUp() override {
    TReadingServicesTest::SetUp();
    Vars.IsDailyDate = false;
    Vars.PasTransits = 2;
  }
  // Born 1 January 2000, 12h UT at Paris, progressed to the birthday of 2030: the sky of
  // 31 January 2000 12h UT (or 2 December 1999 for the converse form).
  void Progress(int kind) {
    ComputeParisChart2000(chart);
    chart.Chart.Names[D_nom] = QStringLiteral("Isabelle Martin");
    chart.Chart.Sex = 1;
    chart.CopyMainToSecond();
    const double clock = swe_julday(2030, 1, 1, 12.0, SE_GREG_CAL);
    chart.Chart.Date.SetJjulien(clock);
    chart.Chart.Date.SetTrueJulDay(clock);
    chart.Chart.EventsYear = 2030;
    TCalcSecondaryProgressions calc(chart, 0, kind);
    calc.Calculate();
  }
  // The Moon's elongation ahead of the Sun by swetest at a Julian day (UT).
  static double Elongation(double jd) {
    const QList<double> l = SwetestNumbers({QStringLiteral("-bj%1").arg(jd, 0, 'f', 6), QStringLiteral("-ut"),
                                            QStringLiteral("-p01"), QStringLiteral("-fl"), QStringLiteral("-eswe")});
    if (l.size() != 2) return -1;
    return std::fmod(l[1] - l[0] + 720.0, 360.0);
  }
  static QString Corpus(const QString& i1) {
    return QueryInterpretationText(QStringLiteral("LuneProg"), i1, QString(), QString(), -1, 0,
                                   QStringLiteral("Isabelle"), false);
  }
  TAstroEvent chart;
};

// Progressed Sun 310.91°, Moon 255.66° (swetest): the Moon 304.7° ahead, phase 7. The
// phase holds from the first grid instant at 270° or more to the last below 315°.
TEST_F(ProgressionsPageTest, PhaseSpanAgainstSwetest) {
  Progress(153);
  ASSERT_NEAR(chart.ChartJulianDay(), swe_julday(2000, 1, 31, 12.0, SE_GREG_CAL), 1e-6);
  EXPECT_EQ(ProgressedLunationPhase(chart.GetLongitude(0), chart.GetLongitude(1)), 7);
  const TProgressedMoonPeriods p = ProgressedMoonPeriods(chart);
  const double step = 0.2;
  EXPECT_GE(Elongation(p.PhaseStart), 270.0);
  EXPECT_LT(Elongation(p.PhaseStart - step), 270.0);
  EXPECT_LT(Elongation(p.PhaseEnd), 315.0);
  EXPECT_GE(Elongation(p.PhaseEnd + step), 315.0);
  // The last quarter of 28 January 2000 (7h57 UT) opens the phase.
  EXPECT_NEAR(p.PhaseStart, swe_julday(2000, 1, 28, 8.0, SE_GREG_CAL), step);
  // The Moon's sign (Sagittarius) and its span, by swetest's Moon at the span's ends.
  auto moonSign = [](double jd) {
    const QList<double> l = SwetestNumbers({QStringLiteral("-bj%1").arg(jd, 0, 'f', 6), QStringLiteral("-ut"),
                                            QStringLiteral("-p1"), QStringLiteral("-fl"), QStringLiteral("-eswe")});
    return l.isEmpty() ? -1 : int(l[0] / 30.0) + 1;
  };
  EXPECT_EQ(chart.GetSign(1), 9);
  EXPECT_EQ(moonSign(p.SignStart), 9);
  EXPECT_NE(moonSign(p.SignStart - step), 9);
  EXPECT_EQ(moonSign(p.SignEnd), 9);
  EXPECT_NE(moonSign(p.SignEnd + step), 9);
  EXPECT_LE(p.HouseStart, chart.ChartJulianDay());
  EXPECT_GE(p.HouseEnd, chart.ChartJulianDay());
}

TEST_F(ProgressionsPageTest, PageReadsPhaseSignAnglesAndHouse) {
  struct Case {
    int kind, language;
  };
  const Case cases[] = {{153, LangFrench}, {153, LangEnglish}, {154, LangFrench}};
  for (const Case& c : cases) {
    SetLanguage(c.language);
    Progress(c.kind);
    QString title, path;
    ASSERT_TRUE(BuildChartInterpretation(chart, title, QString(), 6, path));
    const QString page = ReadTextFile(path).value_or(QString());
    const int phase = ProgressedLunationPhase(chart.GetLongitude(0), chart.GetLongitude(1));
    const TProgressedMoonPeriods p = ProgressedMoonPeriods(chart);
    const QString phaseSpan = FormatResTextPara(QStringLiteral("k30"),
                                                DateStrOfJulDay(ProgressedInstantToCalendar(chart, p.PhaseStart)),
                                                DateStrOfJulDay(ProgressedInstantToCalendar(chart, p.PhaseEnd)));
    // The converse form has no phase span; the other sections stay.
    EXPECT_EQ(page.contains(phaseSpan), c.kind == 153) << c.kind;
    std::vector<QString> order{Corpus(QStringLiteral("PH60")), Corpus(QStringLiteral("PH%1").arg(phase - 1))};
    if (phase >= 7) order.push_back(Corpus(QStringLiteral("PH29")));
    order.push_back(Corpus(InterpSignKey(chart.GetSign(1))));
    const int m = HouseOfPoint(chart, 1);
    const int angle = m == 1 ? 1 : m == 4 ? 2 : m == 7 ? 3 : m == 10 ? 4 : 0;
    if (angle) order.push_back(Corpus(QStringLiteral("Angle%1").arg(angle)));
    order.push_back(Corpus(HouseRomanNumeral(m)));
    qsizetype last = -1;
    for (const QString& text : order) {
      ASSERT_FALSE(text.isEmpty());
      const qsizetype at = page.indexOf(text);
      EXPECT_GT(at, last) << qPrintable(text.left(40)) << " kind " << c.kind;
      last = at;
    }
    for (int a = 1; a <= 4; ++a)
      if (a != angle) { EXPECT_FALSE(page.contains(Corpus(QStringLiteral("Angle%1").arg(a)))) << a; }
    EXPECT_FALSE(page.contains(Corpus(QStringLiteral("PH31"))) && phase != 8);
  }
}

}  // namespace
