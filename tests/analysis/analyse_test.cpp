// The chart analysis: significators of a birth chart, the aspects of a solar
// return, the collection and order of a point's aspects.

#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "chart/ChartAnalysis.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/IndianChart.h"
#include "chart/OrbSets.h"
#include "chart/PlanetStates.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <memory>

namespace {

class Analysis : public ::testing::Test {
 protected:
  void SetUp() override {
    kept = std::make_unique<TVariables>(Vars);
    SetUpPlacidusChartOptions();
    Vars.AcceptDiffHouse = false;
    Vars.DominantesUsed = 0;
    InstallChartAnalysis();
  }
  void TearDown() override {
    Vars = *kept;
    InstallChartAnalysisFactory(nullptr);
  }
  static void Compute(TAstroEvent& ev, int y, int m, int d, double hourUt, int kind = 107) {
    ComputeChartAt(ev, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(y, m, d, hourUt, SE_GREG_CAL),
                   kind);
  }
  TAnalyse& AnalysisOf(TAstroEvent& ev) { return dynamic_cast<TAnalyse&>(*ev.Analysis); }
  std::unique_ptr<TVariables> kept;
};

// The solar return of the chart of 2000-01-01 12:00 UT in Paris, for 2009-12-31
// at the moment the Sun comes back to its birth longitude (found with swe_calc_ut).
void SolarReturnMoment(TAstroEvent& natal, double& jd) {
  const double target = natal.Chart.Points[0].Longitude;
  jd = swe_julday(2010, 1, 1, 0.0, SE_GREG_CAL);
  for (int i = 0; i < 5; ++i) {
    double x[6];
    char err[AS_MAXCH];
    swe_calc_ut(jd, SE_SUN, SEFLG_SPEED, x, err);
    const double d = swe_difdeg2n(target, x[0]);
    jd += d / x[3];
  }
}

TEST_F(Analysis, EveryChartOwnsItsReportOnceTheLibraryIsInstalled) {
  TAstroEvent withReport;
  ASSERT_TRUE(withReport.Analysis);
  EXPECT_EQ(withReport.Analysis->Event, &withReport);
  EXPECT_EQ(withReport.Analysis->Mode, 1);
  InstallChartAnalysisFactory(nullptr);
  TAstroEvent without;
  EXPECT_FALSE(without.Analysis);
}

// 2000-01-01 15:00 UT, Paris: Gemini rising, ruled by Mercury. The Ascendant's
// aspects, strongest first: corrected Priapus (96, skipped), Mars sextile (96),
// corrected Black Moon (64) ...; Mercury's: Part of Fortune (98, skipped),
// corrected Black Moon conjunction (68) ...
TEST_F(Analysis, SignificatorsOfABirthChart) {
  TAstroEvent ev;
  Compute(ev, 2000, 1, 1, 15.0);
  TAnalyse& a = AnalysisOf(ev);
  const int variant = 4;
  ev.Chart.VariantType = variant;
  a.Build();
  // The report: the heading, the rows of the two significators and of the rising and
  // dominant signs, the lords of the Ascendant's nakshatra and the table of six charts.
  const QString report = a.Lines.join(QString());
  EXPECT_TRUE(report.startsWith(QStringLiteral("<p style=\"line-height:160%;\">"))) << qPrintable(report.left(200));
  EXPECT_EQ(report.count(QStringLiteral("&diams;")), 4);
  EXPECT_EQ(report.count(QStringLiteral("<tr>")), 4 + 7);
  EXPECT_EQ(report.count(QStringLiteral("</table>")), 2);
  EXPECT_TRUE(report.contains(QStringLiteral("tools2.png")));
  EXPECT_EQ(ev.Chart.VariantType, variant);  // put back
  EXPECT_FALSE(Vars.Opts[0]);                // put back
  ev.Chart.VariantType = 0;
  EXPECT_EQ(a.AscSign, 3);
  EXPECT_EQ(a.AscRuler, 2);
  const TStateTotals& t = ev.Chart.StateTotals;
  EXPECT_EQ(t.AscSignificator, 4);
  EXPECT_EQ(t.RulerSignificator, 14);
  EXPECT_EQ(t.AnalysedAscSign, 3);
  EXPECT_EQ(t.AnalysedRulerSign, DominantSign(ev));
  EXPECT_EQ(a.RulerSign, t.AnalysedRulerSign);
  ASSERT_EQ(a.SignificatorCount, 2);
  EXPECT_EQ(a.Significators[0], 4);
  EXPECT_EQ(a.Significators[1], 14);
  EXPECT_EQ(a.Significators[2], 31);
  EXPECT_EQ(a.PointMarks[4], 1);
  EXPECT_EQ(a.PointMarks[14], 0);  // only the Ascendant's significator
  for (int p = 0; p < 30; ++p) EXPECT_EQ(ev.Work.PointMarks[p], p == 16 || p == 4 || p == 14) << p;
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(ev.Work.HouseMarks[s - 1], s == 3 || s == t.AnalysedRulerSign) << s;

  // Read as a tropical return, only the Part of Fortune and the Midheaven are
  // left out, and only as first points: Priapus and the Part of Fortune are taken.
  Vars.ChoudhryMode = true;
  ev.Chart.VariantType = variant;
  a.Build();
  ev.Chart.VariantType = 0;
  EXPECT_EQ(t.AscSignificator, 25);
  EXPECT_EQ(t.RulerSignificator, 15);
  ASSERT_EQ(a.SignificatorCount, 3);
  EXPECT_EQ(a.Significators[2], 2);  // the ruler itself
  Vars.Opts[0] = true;
  EXPECT_EQ(t.AnalysedAscSign, ev.GetSign(16));
  EXPECT_EQ(t.AnalysedRulerSign, ev.GetSign(2));
}

TEST_F(Analysis, RulerAspectingTheAscendantGivesNoSecondSignificator) {
  // At 12:00 UT Aries rises; Mars's strongest aspect is to the Ascendant itself.
  TAstroEvent ev;
  Compute(ev, 2000, 1, 1, 12.0);
  TAnalyse& a = AnalysisOf(ev);
  a.Build();
  EXPECT_EQ(a.AscRuler, 4);
  EXPECT_EQ(ev.Chart.StateTotals.AscSignificator, 5);  // Jupiter conjunct the Ascendant
  EXPECT_EQ(ev.Chart.StateTotals.RulerSignificator, 31);
  EXPECT_EQ(a.SignificatorCount, 1);
}

TEST_F(Analysis, NoAscendantOrAnotherModeLeavesTheResults) {
  TAstroEvent ev;
  Compute(ev, 2000, 1, 1, 15.0);
  TAnalyse& a = AnalysisOf(ev);
  ev.Chart.StateTotals.AscSignificator = 7;
  ev.Chart.StateTotals.AnalysedAscSign = 7;
  a.Mode = 3;
  a.Build();
  EXPECT_TRUE(a.Lines.isEmpty());
  EXPECT_EQ(ev.Chart.StateTotals.AscSignificator, 7);
  EXPECT_EQ(ev.Chart.StateTotals.AnalysedAscSign, 7);
  // Without an Ascendant there is no ruler: only the Ascendant is marked.
  a.Mode = 1;
  ev.Chart.Points[16].Computed = false;
  ev.Second.Points[16].Computed = false;
  a.Build();
  EXPECT_EQ(a.AscSign, 0);
  EXPECT_EQ(a.AscRuler, 31);
  EXPECT_EQ(a.SignificatorCount, 0);
  EXPECT_EQ(ev.Chart.StateTotals.AscSignificator, 7);
  EXPECT_EQ(ev.Work.PointMarks[16], 1);
}

TEST_F(Analysis, AspectsOfASolarReturn) {
  TAstroEvent natal;
  Compute(natal, 2000, 1, 1, 12.0);
  double jd;
  TAstroEvent ev;
  SolarReturnMoment(natal, jd);
  int y, m, d;
  double h;
  swe_revjul(jd, SE_GREG_CAL, &y, &m, &d, &h);
  Compute(ev, y, m, d, h);
  CopyEphem(&natal.Chart, &ev.Second);
  ev.SetChartKind(156);
  ev.Chart.IsDerived = true;
  TAnalyse& a = AnalysisOf(ev);
  a.Mode = 2;
  Vars.Opts[0] = false;
  a.Build();
  const std::vector<TReturnAspect>& list = ev.Chart.ReturnAspects;
  ASSERT_FALSE(list.empty());
  bool moonOnMoon = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const TReturnAspect& r = list[i];
    if (i > 0) {
      EXPECT_GE(list[i - 1].Strength, r.Strength);
    }
    // Every record joins a point of the analysis set that has a key aspect.
    auto keyed = [&](int p) {
      return p <= 29 && PointInSet(AnalysisPointSet(), p) && ev.Chart.PointValuations[p].Mark != 0;
    };
    EXPECT_TRUE(keyed(r.FirstPoint) || keyed(r.SecondPoint)) << int(r.FirstPoint) << "-" << int(r.SecondPoint);
    EXPECT_FALSE(r.FirstPoint == 0 && r.SecondPoint == 0);  // the return's Sun on the birth Sun
    EXPECT_FALSE(r.FirstPoint == r.SecondPoint && r.Strength == 100);
    EXPECT_EQ(r.AngleFlag, r.SecondPoint >= 32 || r.SecondPoint == 16 || r.SecondPoint == 17);
    EXPECT_NE(r.AspectType, 51);
    moonOnMoon |= r.FirstPoint == 1 && r.SecondPoint == 1;
  }
  EXPECT_TRUE(moonOnMoon);  // only a lunar return leaves the Moon on the Moon out
  ev.SetChartKind(157);
  a.Build();
  for (const TReturnAspect& r : list) EXPECT_FALSE(r.FirstPoint == 1 && r.SecondPoint == 1);
}

TEST_F(Analysis, AspectsOfAPointAndOfACusp) {
  TAstroEvent ev;
  auto asp = [](int a, int b, int type, double strength) {
    TAsp x;
    x.Point1 = a;
    x.Point2 = b;
    x.AspectType = x.AspectType2 = type;
    x.Strength = strength;
    return x;
  };
  ev.Aspects = {asp(5, 16, 3, 81),  asp(16, 5, 2, 50),  asp(18, 16, 1, 99), asp(16, 35, 1, 90),
                asp(2, 16, 11, 95), asp(17, 16, 1, 97), asp(16, 17, 1, 98), asp(24, 16, 1, 81),
                asp(3, 41, 1, 50),  asp(5, 41, 2, 70),  asp(33, 41, 1, 99), asp(4, 40, 1, 99)};
  ev.Work.AspectCount = int(ev.Aspects.size());
  std::vector<TAsp> list;
  TAsp first;
  ASSERT_EQ(CollectAspectsOfPoint(ev, 16, list, false, &first), 3);
  EXPECT_EQ(list[0].Point1, 17);
  EXPECT_EQ(list[1].Point1, 24);  // equal strengths: the smaller type first
  EXPECT_EQ(list[2].Point1, 5);
  EXPECT_EQ(first.Point1, 17);
  ASSERT_EQ(CollectAspectsOfPoint(ev, 16, list, true, nullptr), 4);
  EXPECT_EQ(list[3].Point2, 5);
  ASSERT_EQ(StrongestAspectToCusp(ev, 10, list, &first), 2);
  EXPECT_EQ(first.Point1, 5);
  EXPECT_EQ(list[1].Point1, 3);
  EXPECT_EQ(StrongestAspectToCusp(ev, 1, list, nullptr), 0);
}

TEST_F(Analysis, StateAndAshtakavargaTexts) {
  TAstroEvent ev;
  Compute(ev, 2000, 1, 1, 12.0);
  TAnalyse& a = AnalysisOf(ev);
  TStatePlane& st = ev.Chart.States[5];
  st.Nature = Benefique;
  st.Dignity = 0;
  st.StateScore = 4;
  EXPECT_EQ(a.PointStateText(5), PlanetTypeAdjective(Benefique) + ", " + GetResText("_enexaltati") + ", " +
                                     GetResTextNum(2119) + ",");
  st.Nature = Malefique;
  st.Dignity = 1;
  st.StateScore = -2;
  EXPECT_EQ(a.PointStateText(5), PlanetTypeAdjective(Malefique) + ", " + GetResTextNum(87).toLower() + ", " +
                                     GetResTextNum(2120) + ",");
  st.Dignity = 8;  // the reception text follows the comma without a blank
  EXPECT_EQ(a.PointStateText(5), PlanetTypeAdjective(Malefique) + "," + GetResText("enrmut") + ", " +
                                     GetResTextNum(2120) + ",");
  st.Dignity = 2;
  EXPECT_EQ(a.PointStateText(5), PlanetTypeAdjective(Malefique) + ", " + GetResTextNum(2120) + ",");

  // Bindus of the planet's row in its sidereal sign: below 2, 2-3, 4, 5-6, 7 and more.
  ComputeAshtakavarga(ev);
  const char* keys[9] = {"calca_10", "calca_10", "calca_11", "calca_11", "calca_12",
                         "calca_13", "calca_13", "calca_14", "calca_14"};
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 16}) {
    const int row = p <= 6 ? p : p == 10 ? 7 : 8;
    Vars.Opts[0] = true;
    const int sign = ev.GetSign(p);
    Vars.Opts[0] = false;
    const int c = ev.Chart.Ashtakavarga[row][sign - 1];
    EXPECT_EQ(a.AshtakavargaText(p), GetResText(keys[std::min(c, 8)])) << p;
  }
  EXPECT_TRUE(a.AshtakavargaText(7).isEmpty());
}

}  // namespace
