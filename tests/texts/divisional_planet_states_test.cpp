// Planet conditions in the twenty charts of the Indian scheme and their page.

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/Dignities.h"
#include "chart/DivisionalConditions.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/DivisionalPlanetStates.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

namespace {

QString PageOf(int division, const TDcPlanetStatesAll& all) {
  TPageFilesLock guard;
  const QString path = BuildDcPlanetPage(division, all);
  return path.isEmpty() ? QString() : ReadTextFile(path).value_or(QString());
}

class DivisionalStates : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    keptVars = std::make_unique<TVariables>(Vars);
    keptSet = ActivePointSet();
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    Vars.UsedDomification = 6;
    Vars.Maitrises = DefaultRulershipTable();
    Vars.SVPUsed = SE_SIDM_LAHIRI;
    Vars.DiffsvpAnayamsa = 0;
    Vars.PortionOfDc = 0;
    Vars.Opts[0] = false;
    UpdateActivePointSet();
    SetLanguage(LangFrench);
  }
  void TearDown() override {
    Vars = *keptVars;
    ActivePointSet() = keptSet;
    InstallDivisionalPageService(nullptr);
  }

  // A chart whose points stand at given sidereal (Lahiri) longitudes, the second
  // record a copy of it (a natal chart); every other point of 0..29 in Cancer 20 but the
  // Part of Fortune, which follows the Ascendant, the Sun and the Moon.
  std::unique_ptr<TAstroEvent> Placed(const std::vector<std::pair<int, double>>& placed) {
    auto ev = std::make_unique<TAstroEvent>();
    const double jd = 2451545.0;
    ev->Chart.Date.SetJjulien(jd);
    ev->Chart.Kind = 107;
    const double aya = *AyanamsaOf(jd);
    for (int p = 0; p <= 29; ++p) {
      ev->Chart.Points[p].Longitude = Mod360(110.0 - aya);
      ev->Chart.Points[p].Computed = true;
      ev->Chart.Points[p].Magnitude = 28.0;
    }
    for (const auto& [p, sidereal] : placed) ev->Chart.Points[p].Longitude = Mod360(sidereal - aya);
    // The Part of Fortune where the chart computes it (a day chart: Ascendant - Sun + Moon).
    auto& pts = ev->Chart.Points;
    pts[15].Longitude = Mod360(pts[16].Longitude - pts[0].Longitude + pts[1].Longitude);
    for (int h = 0; h < 12; ++h) {
      ev->Chart.Cusps[h] = Mod360(ev->Chart.Points[16].Longitude + 30.0 * h);
      ev->Chart.HouseStarts[h] = ev->Chart.Cusps[h];
      ev->Chart.Points[32 + h].Longitude = ev->Chart.Cusps[h];
      ev->Chart.Points[32 + h].Computed = true;
    }
    ev->Second = ev->Chart;
    return ev;
  }

  std::unique_ptr<TVariables> keptVars;
  TPointSet keptSet = 0;
  const std::array<double, 23> strengths{};
};

TEST_F(DivisionalStates, HousesPairsClusterAndCombustionOfTheRasiChart) {
  // Ascendant 15 Aries. Sun 10 Aries (1st), Moon 10 Libra (7th): pair 1/7. Mars
  // 10 Virgo (6th), north node 10 Scorpio (8th): pair 6/8. Venus 10 Pisces (12th),
  // Mercury 12 Taurus (2nd) with the south node 10 Taurus: pair 2/12 without the
  // south node. Jupiter 10 Gemini and Saturn 10 Leo have no partner.
  auto ev = Placed({{16, 15}, {17, 285}, {0, 10}, {1, 190}, {4, 160}, {10, 220}, {11, 40}, {3, 340}, {2, 42},
                    {5, 70}, {6, 130}});
  ev->Chart.Points[0].Magnitude = -26.74;
  ev->Chart.Points[2].Speed = -0.5;
  TDcPlanetStates r;
  ComputeDcPlanetStates(*ev, 0, r, strengths, false, true);
  EXPECT_EQ(r.AscSign, 1);
  EXPECT_EQ(r.AscRuler, 4);  // Mars rules Aries
  EXPECT_TRUE(r.AscVargottama);
  const int houses[] = {1, 7, 2, 12, 6, 3, 5};
  for (int p = 0; p <= 6; ++p) EXPECT_EQ(r.Houses[p], houses[p]) << p;
  EXPECT_EQ(r.Houses[10], 8);
  EXPECT_EQ(r.Houses[11], 2);
  EXPECT_EQ(r.PairSets[6], std::bitset<48>((1u << 0) | (1u << 1)));
  EXPECT_EQ(r.PairSets[1], std::bitset<48>((1u << 4) | (1u << 10)));
  EXPECT_EQ(r.PairSets[5], std::bitset<48>((1u << 2) | (1u << 3)));
  EXPECT_TRUE(r.PairSets[2].none() && r.PairSets[3].none() && r.PairSets[4].none());
  // Planets in the 12th, 1st and 2nd hem the Ascendant.
  EXPECT_EQ(r.ClusterSet, std::bitset<48>((1u << 0) | (1u << 2) | (1u << 3) | (1u << 11)));
  // Every point keeps its own rasi sign in the rasi chart.
  for (int p = 0; p <= 17; ++p) EXPECT_TRUE(r.SameSignAsRasi[p]) << p;
  EXPECT_TRUE(r.Conditions[0].Exalted);  // the Sun in Aries
  EXPECT_TRUE(r.Conditions[3].Exalted);  // Venus in Pisces
  EXPECT_TRUE(r.Conditions[0].Bright);
  EXPECT_FALSE(r.Conditions[3].Bright);
  EXPECT_TRUE(r.Conditions[2].Retrograde);
  // Compound relation to the ruler of the sign (Brihat Parashara Hora Shastra, ch. 3):
  // Mercury in Taurus, Venus in the 11th from it, natural friend: great friend.
  // The Moon in Libra, Venus 6th: neutral and temporary enemy; Mars in Virgo and
  // Saturn in Leo: natural and temporary enemies. Pisces is Neptune's first
  // domicile in the table of the settings, so Venus there stays neutral.
  for (int p = 0; p <= 6; ++p) {
    EXPECT_EQ(r.Conditions[p].FriendlySign, p == 2) << p;
    EXPECT_EQ(r.Conditions2[p].EnemySign, p == 1 || p == 4 || p == 6) << p;
  }
  EXPECT_EQ(Vars.Opts[0], false);  // the sidereal switch is put back
  EXPECT_EQ(ev->Chart.VariantType, 0);

  // Combustion within 6 degrees on the circle: 359 against the Sun at 2 is 3 degrees
  // away, across 0 Aries; 8.5 is 6.5 degrees away, beyond the 6 degrees.
  auto near = Placed({{16, 100}, {0, 2}, {4, 359}, {3, 5}, {5, 8.5}, {6, 356.5}});
  ComputeDcPlanetStates(*near, 0, r, strengths, true, true);
  EXPECT_TRUE(r.Conditions2[4].Combust);
  EXPECT_TRUE(r.Conditions2[3].Combust);
  EXPECT_FALSE(r.Conditions2[5].Combust);
  EXPECT_TRUE(r.Conditions2[6].Combust);
  EXPECT_FALSE(r.Conditions2[0].Combust);
}

TEST_F(DivisionalStates, NoClusterWithoutTheTwelfthAndSecondTogether) {
  auto ev = Placed({{16, 15}, {0, 10}, {1, 190}, {2, 70}, {3, 70}, {4, 160}, {5, 70}, {6, 130}, {10, 220}, {11, 40}});
  // Only the south node (not a planet of the test) stands in the 2nd; nothing in the 12th.
  TDcPlanetStates r;
  ComputeDcPlanetStates(*ev, 0, r, strengths, false, true);
  EXPECT_TRUE(r.ClusterSet.none());
  TDcPlanetStatesAll all{};
  all[0] = r;
  const QString page = PageOf(0, all);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_TRUE(page.contains("<!--amas-->"));
  EXPECT_FALSE(page.contains("<!--planetarystate-->"));
  EXPECT_FALSE(page.contains("<!--listvargo-->"));
  // The D1 page lists every active point as keeping its sign.
  for (int p = 0; p <= 17; ++p) EXPECT_TRUE(page.contains("title=\"" + PlanetName(p) + "\"")) << p;
}

TEST_F(DivisionalStates, NavamsaPageShowsTheLineOfItsAscendant) {
  TDcPlanetStatesAll all{};
  all[8].AscSign = 5;  // Leo
  all[8].AscRuler = 0;
  const QString page = PageOf(8, all);
  ASSERT_FALSE(page.isEmpty());
  const QStringList lines = ReadTextFile(LangResPath("Asc_d9.txt")).value_or(QString()).split('\n');
  ASSERT_GT(lines.size(), 12);
  EXPECT_TRUE(page.contains("L'Ascendant est " + lines[5])) << page.toStdString();
  EXPECT_TRUE(page.contains(lines[0]));
  EXPECT_TRUE(page.contains("Divisions - "));
  EXPECT_TRUE(page.contains("Aucun aspect"));
  EXPECT_TRUE(page.contains("Rien de particulier"));
  // Another division has no navamsa line.
  all[3] = all[8];
  const QString d4 = PageOf(3, all);
  EXPECT_TRUE(d4.contains("<!--agesd9-->"));
}

TEST_F(DivisionalStates, PageOfStatesWarsAndEclipses) {
  TDcPlanetStatesAll all{};
  TDcPlanetStates& r = all[2];
  r.Houses = {};
  for (int p = 0; p <= 17; ++p) r.Houses[p] = 1 + p % 12;
  r.Conditions2[4].Fall = true;
  r.Conditions[5].Exalted = true;
  r.Conditions[1].Retrograde = true;
  r.Conditions[0].WarWinner = true;
  r.Conditions2[6].WarLoser = true;
  r.Conditions2[0].Eclipsed = true;
  r.Conditions[2].Aspected.set(3);
  r.Conditions[2].Aspected.set(5);
  r.AscVargottama = true;
  const QString page = PageOf(2, all);
  EXPECT_TRUE(page.contains("problématique, car en chute."));
  EXPECT_TRUE(page.contains("en bonne position dans les signes (planète exaltée)."));
  EXPECT_TRUE(page.contains("en bon état stellaire (rétrograde)."));
  EXPECT_TRUE(page.contains("en état neutre."));
  EXPECT_FALSE(page.contains("Rien de particulier"));
  EXPECT_TRUE(page.contains("Guerre planétaire :"));
  EXPECT_TRUE(page.contains("Éclipses"));
  EXPECT_TRUE(page.contains("L'Ascendant est vargottama"));
  EXPECT_TRUE(page.contains("Aspects de"));
  EXPECT_TRUE(page.contains("#FF0000"));  // the 6th, 8th and 12th houses in red
}

// The total solar eclipse of 8 April 2024 (greatest 18:17 UT) and the penumbral
// lunar eclipse of 25 March 2024 (greatest 07:13 UT), NASA eclipse catalogue:
// a birth within a day of them has its light eclipsed.
TEST_F(DivisionalStates, EclipsesAtBirth) {
  struct Case {
    double jd;
    bool sun, moon;
  };
  const Case cases[] = {{swe_julday(2024, 4, 8, 10.0, SE_GREG_CAL), true, false},
                        {swe_julday(2024, 3, 25, 20.0, SE_GREG_CAL), false, true},
                        {swe_julday(2024, 4, 10, 18.0, SE_GREG_CAL), false, false}};
  for (const Case& c : cases) {
    auto ev = NewChartAt(TestPlace(QString(), 40, -80), c.jd);
    const double sun = ev->Chart.Points[0].Longitude;
    TDcPlanetStates r;
    ComputeDcPlanetStates(*ev, 0, r, strengths, false, true);
    EXPECT_EQ(r.Conditions2[0].Eclipsed, c.sun) << c.jd;
    EXPECT_EQ(r.Conditions2[1].Eclipsed, c.moon) << c.jd;
    EXPECT_DOUBLE_EQ(ev->Chart.Points[0].Longitude, sun);  // the chart is put back after the search
  }
}

// The great conjunction of 21 December 2020 (0.1 degree apart): a planetary war
// won by the planet further north (declinations of the library).
TEST_F(DivisionalStates, PlanetaryWarOfAGreatConjunction) {
  const double jd = swe_julday(2020, 12, 21, 18.0, SE_GREG_CAL);
  auto ev = NewChartAt(tcity(), jd);
  double j[6], s[6];
  char err[AS_MAXCH];
  swe_calc_ut(jd, SE_JUPITER, SEFLG_SWIEPH | SEFLG_EQUATORIAL, j, err);
  swe_calc_ut(jd, SE_SATURN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, s, err);
  const int winner = j[1] > s[1] ? 5 : 6, loser = 11 - winner;
  TDcPlanetStates r;
  ComputeDcPlanetStates(*ev, 0, r, strengths, false, true);
  EXPECT_TRUE(r.Conditions[winner].WarWinner);
  EXPECT_TRUE(r.Conditions2[loser].WarLoser);
  EXPECT_FALSE(r.Conditions[loser].WarWinner);
  // No war when the rulers are left out.
  ComputeDcPlanetStates(*ev, 0, r, strengths, true, true);
  EXPECT_FALSE(r.Conditions[winner].WarWinner);
}

TEST_F(DivisionalStates, TheChartAsksThePagesThroughTheService) {
  const double jd = swe_julday(1980, 5, 17, 6.5, SE_GREG_CAL);
  auto ev = NewChartAt(TestPlace(QString(), 48.85, 2.35), jd);
  QString text = "x";
  InstallDivisionalPageService(nullptr);
  EXPECT_FALSE(DivisionalConditionsText(*ev, 8, text));
  EXPECT_TRUE(text.isEmpty());
  InstallDivisionalPages();
  QString page;
  {
    TPageFilesLock guard;
    ASSERT_TRUE(DivisionalConditionsText(*ev, 8, text));
    ASSERT_FALSE(text.isEmpty());
    page = ReadTextFile(text).value_or(QString());
  }
  EXPECT_FALSE(page.contains("<!--namedc-->"));
  EXPECT_FALSE(page.contains("<!--agesd9-->"));
  EXPECT_TRUE(page.contains("Navamsa") || page.contains("navamsa"));
  // A comparison chart has no such page.
  ev->Chart.Kind = 136;
  EXPECT_TRUE(DivisionalConditionsText(*ev, 8, text));
  EXPECT_TRUE(text.isEmpty());
}

}  // namespace
