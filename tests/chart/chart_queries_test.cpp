// Remaining queries of a computed chart: dominance fields of its aspects, the
// reset of a derived chart, the sign scores, derived houses and key aspects.

#include "chart/AspectSentences.h"
#include "chart/AstroEvent.h"
#include "chart/ChartReset.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedHouses.h"
#include "chart/KeyAspects.h"
#include "chart/YearLengths.h"
#include "chart/SignScores.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {

class ChartQueries : public ::testing::Test {
protected:
  void SetUp() override {
    keptVars = std::make_unique<TVariables>(Vars);
    SetUpPlacidusChartOptions();
    Vars.DefaultDomif = 6;
    keptSet = ActivePointSet();
  }
  void TearDown() override {
    Vars = *keptVars;
    ActivePointSet() = keptSet;
  }

  static tcity Place(double lat, double lon, const QString& name = QString()) {
    return TestPlace(name, lat, lon);
  }

  // A chart computed at a Universal Time (a place without a name has no zone).
  static void ComputeAt(TAstroEvent& ev, double jd, double lat, double lon, int kind = 107) {
    ComputeChartAt(ev, Place(lat, lon), jd, kind);
  }

  std::unique_ptr<TAstroEvent> Chart(double jd, double lat = 48.85, double lon = 2.35) {
    auto ev = std::make_unique<TAstroEvent>();
    ComputeAt(*ev, jd, lat, lon);
    return ev;
  }

  std::unique_ptr<TVariables> keptVars;
  TPointSet keptSet = 0;
};

const double kJd1990 = 2447954.0;  // 1990-03-01 12:00 UT
const double kJd2024 = 2460462.25; // 2024-06-05 18:00 UT

TEST_F(ChartQueries, AspectRecordsCarryTheirDominanceAndHarmony) {
  Vars.AspectHouses = true;
  auto ev = Chart(kJd1990);
  // The states exist now; the list is rebuilt with them.
  ev->RecomputeAspects();
  ASSERT_GT(ev->Work.AspectCount, 5);
  int cuspRecords = 0;
  for (int i = 0; i < ev->Work.AspectCount; ++i) {
    const TAsp& r = ev->Aspects[i];
    EXPECT_LE(r.Dominance, 3);
    EXPECT_LE(r.PairQuality, 4);
    EXPECT_TRUE(r.DominantPoint == r.Point1 || r.DominantPoint == r.Point2) << i;
    const TTypePlane nature = ev->Chart.States[r.Point1].Nature;
    // An aspect to a cusp is harmless when the planet is of a benign nature.
    if (r.Point2 > 31 && (nature == Neutre || nature == Benefique || nature == MP)) {
      ++cuspRecords;
      EXPECT_EQ(r.Dominance, 0) << r.Point1 << "-" << r.Point2;
      EXPECT_EQ(r.DominantPoint, r.Point1);
    }
  }
  EXPECT_GT(cuspRecords, 0);

  // Harmony by the aspect type alone: squares and the hard minors 1, trines and sextiles 2.
  Vars.LinesAspFromPlanes = 1;
  ev->RecomputeAspects();
  for (int i = 0; i < ev->Work.AspectCount; ++i) {
    const TAsp& r = ev->Aspects[i];
    const int t = r.AspectType;
    const int expected = (t == 2 || t == 3 || t == 4 || (t >= 11 && t <= 14)) ? 1
                         : ((t >= 5 && t <= 8) || t == 31 || t == 32)         ? 2
                                                                               : 0;
    EXPECT_EQ(r.PairQuality, expected) << "type " << t;
  }
}

class FakeAtlas : public TAtlasService {
public:
  bool LocateTCity(const tcity& city) override { return city.CityName == "Paris"; }
  double ZoneOffsetOfCity(const tcity&, TEquationOfTimeFn, double, double) override { return 0; }
  QString CountryName(int) const override { return {}; }
  int CurrentCountryIndex() const override { return 0; }
};

TEST_F(ChartQueries, EphemSetCityPlacesTheDateAndAsksTheAtlas) {
  TEphem record;
  TAtlasService* kept = AtlasService();
  InstallAtlasService(nullptr);
  EXPECT_FALSE(EphemSetCity(record, Place(48.85, 2.35, "Paris")));  // no atlas running
  EXPECT_EQ(record.Date.Place.CityName, "Paris");
  FakeAtlas atlas;
  InstallAtlasService(&atlas);
  EXPECT_TRUE(EphemSetCity(record, Place(48.85, 2.35, "Paris")));
  EXPECT_DOUBLE_EQ(record.Date.PlaceLatitude, 48.85);
  EXPECT_FALSE(EphemSetCity(record, Place(10, 10, "Nowhere")));
  EXPECT_EQ(record.Date.Place.CityName, "Nowhere");
  InstallAtlasService(kept);
}

TEST_F(ChartQueries, ResetToNatalPutsADerivedChartBack) {
  auto ev = Chart(kJd1990);
  const TEphem natal = ev->Chart;

  // A chart that is not derived is left alone.
  Vars.UsedDomification = 13;
  ResetToNatal(*ev, 0);
  EXPECT_EQ(ev->Chart.Kind, 107);
  EXPECT_EQ(Vars.UsedDomification, 13);

  // A derived chart (a return a few years later) over the natal chart.
  ev->Second = natal;
  TAstroEvent later;
  ComputeAt(later, kJd2024, 48.85, 2.35, 156);
  ev->Chart = later.Chart;
  ev->Chart.IsDerived = true;
  Vars.BOOLarray[3] = true;
  ResetToNatal(*ev, 0);
  EXPECT_EQ(ev->Chart.Kind, 107);
  EXPECT_DOUBLE_EQ(ev->Chart.Date.Jjulien(), kJd1990);
  for (int p = 0; p <= 9; ++p) {
    EXPECT_DOUBLE_EQ(ev->Chart.Points[p].Longitude, natal.Points[p].Longitude) << p;
    EXPECT_DOUBLE_EQ(ev->Chart.Points[p].PartnerLongitude, ev->GetLongitude(p)) << p;
  }
  EXPECT_FALSE(Vars.BOOLarray[3]);
  EXPECT_EQ(Vars.UsedDomification, 6);  // 13 is no house system a natal chart keeps

  // Mode 3 recomputes the derived chart itself at its own moment.
  ev->Chart = later.Chart;
  ev->Chart.IsDerived = true;
  ev->Chart.Date.SetJjulien(kJd2024 + 3);  // moved off its own (true) moment
  ResetToNatal(*ev, 3);
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), kJd2024, 1e-9);
  for (int p = 0; p <= 9; ++p)
    EXPECT_NEAR(ev->Chart.Points[p].Longitude, later.Chart.Points[p].Longitude, 1e-9) << p;
  EXPECT_EQ(ev->Chart.Kind, 107);
}

TEST_F(ChartQueries, SignScoresFollowTheStatesInTheTropicalZodiac) {
  auto ev = Chart(kJd1990);
  std::array<int, 13> tropical{};
  DominantSignScores(*ev, tropical);
  // The scores are read in the tropical zodiac whatever the switch, which is put back.
  Vars.Opts[0] = true;
  std::array<int, 13> withSidereal{};
  DominantSignScores(*ev, withSidereal);
  EXPECT_TRUE(Vars.Opts[0]);
  EXPECT_EQ(tropical, withSidereal);
  Vars.Opts[0] = false;

  // Only the signs holding counted points score.
  std::array<bool, 13> occupied{};
  for (int n = 0; n <= 17; ++n)
    if (IsSignScorePoint(n)) occupied[SignNumberOf(ev->GetLongitude(n))] = true;
  for (int s = 1; s <= 12; ++s)
    if (!occupied[s]) {
      EXPECT_EQ(tropical[s], 0) << s;
    }

  // A better state of the Sun (not the lowest one) adds to its sign exactly.
  int lowest = ev->Chart.States[0].StateScore;
  for (int n = 0; n <= 17; ++n)
    if (IsSignScorePoint(n)) lowest = std::min(lowest, ev->Chart.States[n].StateScore);
  if (ev->Chart.States[0].StateScore == lowest) ev->Chart.States[0].StateScore += 1;
  DominantSignScores(*ev, tropical);
  ev->Chart.States[0].StateScore += 10;
  std::array<int, 13> better{};
  DominantSignScores(*ev, better);
  const int sunSign = SignNumberOf(ev->GetLongitude(0));
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(better[s] - tropical[s], s == sunSign ? 10 : 0) << s;

  // A point left out of the active set no longer counts.
  ActivePointSet() &= ~PointBit(5);
  EXPECT_FALSE(IsSignScorePoint(5));
  EXPECT_FALSE(IsSignScorePoint(18));
}

TEST_F(ChartQueries, DerivedHousesTurnTheChart) {
  auto ev = Chart(kJd1990);
  const auto ownCusps = ev->Chart.Cusps;
  // The fifth house from the Moon, in whole signs from the Moon's degree.
  const double moon = ev->Chart.Points[1].Longitude;
  DerivedHouses(*ev, 1, 5, 0);
  EXPECT_EQ(Vars.PlaneteDerivee, 1);
  EXPECT_EQ(Vars.MaisonDerivee, 5);
  EXPECT_EQ(GetHouseSystem(*ev), 11);
  EXPECT_EQ(ev->Chart.CuspTables[2], ownCusps);
  for (int j = 0; j < 12; ++j) {
    EXPECT_NEAR(ev->Chart.Cusps[j], Mod360(moon + 120.0 + 30.0 * j), 1e-9) << j;
    EXPECT_NEAR(ev->Chart.Points[32 + j].Longitude, ev->Chart.Cusps[j], 1e-12);
    EXPECT_EQ(ev->Chart.Points[32 + j].Speed, 0);
    // Tropical houses begin on the tropical signs.
    EXPECT_NEAR(std::fmod(ev->Chart.HouseStarts[j], 30.0), 0.0, 1e-9) << j;
  }
  EXPECT_LE(ev->Chart.HouseStarts[0], ev->Chart.Cusps[0]);
  EXPECT_GT(ev->Chart.HouseStarts[0] + 30.0, ev->Chart.Cusps[0]);

  // In the sidereal zodiac the houses begin on the sidereal signs (Lahiri,
  // swe_get_ayanamsa_ex_ut of the library at the chart's day; 1e-6 degree).
  Vars.Opts[0] = true;
  Vars.SVPUsed = SE_SIDM_LAHIRI;
  Vars.DiffsvpAnayamsa = 0;
  DerivedHouses(*ev, 1, 5, 0);
  double aya = 0;
  char err[AS_MAXCH];
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  swe_get_ayanamsa_ex_ut(ev->ChartJulianDay(), SEFLG_SWIEPH, &aya, err);
  for (int j = 0; j < 12; ++j) {
    const double inSign = std::fmod(Mod360(ev->Chart.HouseStarts[j] - aya), 30.0);
    EXPECT_NEAR(std::min(inSign, 30.0 - inSign), 0.0, 1e-6) << j;
  }
  Vars.Opts[0] = false;

  // The Ascendant in Placidus houses: the chart's fourth house becomes the first.
  Vars.UsedDomification = 6;
  auto plain = Chart(kJd1990);
  const auto cusps = plain->Chart.Cusps;
  DerivedHouses(*plain, 16, 4, plain->Chart.Points[16].Longitude);
  for (int j = 0; j < 12; ++j) EXPECT_NEAR(plain->Chart.Cusps[j], cusps[(3 + j) % 12], 1e-9) << j;
  EXPECT_EQ(GetHouseSystem(*plain), 6);
}

TAsp Record(int p1, int p2, int type, double strength, int pairKind = 0) {
  TAsp r;
  r.Point1 = p1;
  r.Point2 = p2;
  r.AspectType = r.AspectType2 = type;
  r.Strength = strength;
  r.PairKind = static_cast<uint8_t>(pairKind);
  return r;
}

TEST_F(ChartQueries, KeyAspectsNeedCloseAspectsToTheKeyPoints) {
  TAstroEvent ev;
  ev.Chart.Kind = 107;
  const TPointSet active = AllPoints;
  // Trines (type 5) to the Sun need more than 80, conjunctions (1) and parallels (0) more than 40.
  const std::vector<TAsp> list = {Record(4, 0, 5, 60),  Record(5, 0, 5, 85), Record(3, 0, 1, 45),
                                  Record(6, 1, 0, 70),  Record(2, 1, 3, 35), Record(7, 16, 1, 95),
                                  Record(8, 16, 5, 99)};
  for (int key : {16, 17, 41, 15, 0, 1}) CollectKeyAspectsOf(ev, list, int(list.size()), key, active);
  const auto& b = ev.Chart.PointValuations;
  EXPECT_EQ(b[4].Mark, 0);
  EXPECT_EQ(b[5].Mark, -1);
  EXPECT_EQ(b[5].Strength, 85);
  EXPECT_EQ(b[5].OtherPoint, 0);
  EXPECT_EQ(b[3].Mark, -1);
  EXPECT_EQ(b[3].AspectType, 1);
  EXPECT_EQ(b[6].Strength, 35);  // a parallel counts half
  EXPECT_EQ(b[2].Mark, 0);
  EXPECT_EQ(b[7].OtherPoint, 16);
  EXPECT_EQ(b[8].Strength, 99);
  // The key points themselves take nothing.
  for (int key : {0, 1, 15, 16, 17, 41}) EXPECT_EQ(b[key].Mark, 0) << key;

  // A comparison keeps only the pairs within one chart; the point of the second
  // chart is marked as such.
  TAstroEvent cmp;
  cmp.Chart.Kind = 136;
  const std::vector<TAsp> pairs = {Record(4, 0, 1, 90, 1), Record(5, 0, 1, 90, 0)};
  for (int key : {0}) CollectKeyAspectsOf(cmp, pairs, 2, key, active);
  EXPECT_EQ(cmp.Chart.PointValuations[4].Mark, 0);
  EXPECT_EQ(cmp.Chart.PointValuations[5].Mark, -1);
  TAstroEvent other;
  other.Chart.Kind = 107;
  const std::vector<TAsp> fromSecond = {Record(4, 0, 1, 90, 2)};
  CollectKeyAspectsOf(other, fromSecond, 1, 0, active);
  EXPECT_EQ(other.Chart.PointValuations[4].OtherFromSecond, 1);
  EXPECT_EQ(other.Chart.PointValuations[4].ThisFromSecond, 0);

  // A point left out of the active set is not recorded.
  TAstroEvent few;
  few.Chart.Kind = 107;
  CollectKeyAspectsOf(few, list, int(list.size()), 0, active & ~PointBit(0));
  EXPECT_EQ(few.Chart.PointValuations[5].Mark, 0);
}

TEST_F(ChartQueries, KeyAspectsOfAComputedChart) {
  auto ev = Chart(kJd2024);
  const TPointSet before = ActivePointSet();
  Vars.Opts[0] = false;
  CollectKeyAspects(*ev);
  EXPECT_EQ(ActivePointSet(), before);
  EXPECT_NE(ev->Work.AspectRefresh, 0);  // the reduced list is rebuilt on next use
  int filled = 0;
  const int keys[] = {0, 1, 15, 16, 17, 41};
  for (int p = 0; p < PointCount; ++p) {
    const TPointValuation& v = ev->Chart.PointValuations[p];
    if (v.Mark == 0) continue;
    ++filled;
    EXPECT_GT(v.Strength, 0);
    // Only points of the standard set (and cusp X) take part.
    EXPECT_TRUE((p <= 11) || p == 15 || p == 16 || p == 17 || p == 41) << p;
    EXPECT_NE(std::find(std::begin(keys), std::end(keys), int(v.OtherPoint)), std::end(keys)) << p;
  }
  EXPECT_GT(filled, 0);
  ev->ComputeAspects();
  bool full = false;
  for (int i = 0; i < ev->Work.AspectCount; ++i) full |= ev->Aspects[i].Point1 > 17 || ev->Aspects[i].Point2 == 18;
  EXPECT_TRUE(full) << "the list after the key aspects holds the other points again";
}

// The sentence of an aspect names both points and the aspect, by the kind of pair.
TEST(AspectSentences, ByKindOfPairInBothEditions) {
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(DataModule().Connection().IsOpen());
  SetLanguage(LangEnglish);
  struct Case {
    int a, b, type, mode, flag;
    const char* text;
  };
  const Case cases[] = {
      {4, 0, 3, 4, 1, "Natal Mars in square with natal Sun"},
      {4, 0, 3, 2, 0, "Mars in square with natal Sun"},
      {1, 3, 5, 3, 0, "Moon in trine with Venus"},
      {1, 3, 1, 3, 2, "Moon in conjunction with Venus"},
  };
  for (const Case& c : cases) {
    QString plain, para;
    FormatAspectSentencePlain(c.a, c.b, c.type, plain, c.mode, c.flag);
    FormatAspectSentence(c.a, c.b, c.type, para, c.mode, c.flag);
    EXPECT_EQ(plain, QString::fromUtf8(c.text));
    EXPECT_EQ(para, "<p>" + QString::fromUtf8(c.text) + "</p>");
  }
  QString none = "x";
  FormatAspectSentence(4, 0, 3, none, 4, 0);  // neither natal pair nor a mode with a sentence
  EXPECT_TRUE(none.isEmpty());
  SetLanguage(LangFrench);
  QString fr;
  FormatAspectSentencePlain(4, 0, 3, fr, 2, 0);
  EXPECT_EQ(fr, QString::fromUtf8("Mars en carré avec Soleil radix"));
}

}  // namespace

namespace {

// The natal angles as the transit list reads them, in the natal houses: the Midheaven on
// the cusp of X is in house X, the Ascendant on the cusp of I in house I, both with and
// without the lead before a cusp; a point a degree before the cusp of X stays in IX when
// there is no lead. Placidus, where the Midheaven is the cusp of X by definition.
TEST_F(ChartQueries, AnglesOnTheirCuspsAreInTheHousesTheCuspsBegin) {
  for (bool lead : {false, true}) {
    SCOPED_TRACE(lead);
    Vars.AcceptDiffHouse = lead;
    auto ev = Chart(kJd1990);
    ev->Second = ev->Chart;
    EXPECT_EQ(HouseOfLongitudeIn2(*ev, ev->Second.Points[17].Longitude), 10);
    EXPECT_EQ(HouseOfLongitudeIn2(*ev, ev->Second.Points[16].Longitude), 1);
    if (!lead) { EXPECT_EQ(HouseOfLongitudeIn2(*ev, std::fmod(ev->Second.Points[17].Longitude + 359.0, 360.0)), 9); }
  }
}

}  // namespace
