// Primary directions (chart kind 151) through the calculators' factory.
//
// Worked example: a birth on 17 May 1980 at 06:30 UT in Paris (48.85 N,
// 2.35 E), directed 30 years and about five months later. The turned RAMC is
// the natal RAMC plus 30 × 360 / Y degrees, Y the tropical year at birth. The
// directed degrees are checked with the library's own house positions
// (swe_house_pos, swe_houses_armc of Swiss Ephemeris 2.10.03, the functions
// behind swetest -house): a direction keeps a point's Regiomontanus position
// (method 0) or its Placidus semi-arc proportion (method 1), or its proportion
// within its Placidus house (method 2).

#include "calculators/AstroCalculs.h"
#include "calculators/PrimaryDirections.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/MundanePosition.h"
#include "chart/TimeSearches.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {


class PrimDirCalculator : public ::testing::Test {
protected:
  void SetUp() override {
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    keptVars = std::make_unique<TVariables>(Vars);
    keptMethod = PrimDirMethod;
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    Vars.UsedDomification = 6;
    Vars.IsDailyDate = false;
    Vars.UseCelestialLatitudes = false;
    InstallCalculators();
    natal = std::make_unique<TAstroEvent>();
    tcity paris;
    paris.Latitude = 48.85;
    paris.Longitude = 2.35;
    natalJd = swe_julday(1980, 5, 17, 6.5, SE_GREG_CAL);
    natal->SetDateAndPlace(paris, natalJd, 0.0);
    natal->Chart.Date.SetJjulien(natalJd);
    natal->SetChartKind(107);
    natal->Compute();
  }
  void TearDown() override {
    Vars = *keptVars;
    PrimDirMethod = keptMethod;
    InstallDerivedChartService(nullptr);
  }

  // A chart object over the natal chart, dated `jd`.
  std::unique_ptr<TAstroEvent> Directed(double jd, int point, int method) {
    PrimDirMethod = uint8_t(method);
    auto ev = std::make_unique<TAstroEvent>();
    ev->Second = natal->Chart;
    ev->Chart = natal->Chart;
    ev->Chart.Date.SetJjulien(jd);
    ev->Chart.EventsYear = int16_t(RevJulYear(jd));
    EXPECT_TRUE(RunPrimaryDirections(*ev, point));
    return ev;
  }

  double HousePos(double armcDeg, char letter, double lon, double lat) const {
    const TEphem& n = natal->Chart;
    double xpin[2] = {lon, lat};
    char err[AS_MAXCH];
    return swe_house_pos(armcDeg, n.Date.PlaceLatitude, n.Obliquity * kRad, letter, xpin, err);
  }

  std::unique_ptr<TVariables> keptVars;
  uint8_t keptMethod = 1;
  std::unique_ptr<TAstroEvent> natal;
  double natalJd = 0;
};

double HouseGap(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 12.0 - d);
}

TEST_F(PrimDirCalculator, TheSkyTurnsByTheYearsLived) {
  const double target = natalJd + 30.4 * 365.25;
  auto ev = Directed(target, 31, 0);
  const double y = TropicalYearLength(natalJd);
  const double ramc = std::fmod(natal->Chart.RamcRad + 30 * 360.0 / y / kRad, 2 * M_PI);
  EXPECT_NEAR(ev->Chart.RamcRad, ramc, 1e-12);
  EXPECT_NEAR(ev->Chart.SiderealTime, ramc * 12 / M_PI, 1e-12);
  EXPECT_EQ(ev->Chart.Kind, 151);
  EXPECT_TRUE(ev->Chart.IsDerived);
  // The natal time of day on the directed day.
  EXPECT_NEAR(ev->Chart.Date.GetFractionOfDay(), natal->Chart.Date.GetFractionOfDay(), 1e-9);
  // The Midheaven of the turned sky, from the library.
  double cusps[13], ascmc[10];
  swe_houses_armc(ramc * kRad, 48.85, natal->Chart.Obliquity * kRad, 'P', cusps, ascmc);
  EXPECT_NEAR(ev->Chart.Points[17].Longitude, ascmc[1], 1e-6);

  // Fractional years with daily dates.
  Vars.IsDailyDate = true;
  auto daily = Directed(target, 31, 0);
  const double years = (daily->Chart.Date.Jjulien() - natalJd) / y;
  EXPECT_GT(years, 30.3);
  EXPECT_NEAR(daily->Chart.RamcRad, std::fmod(natal->Chart.RamcRad + years * 360.0 / y / kRad, 2 * M_PI), 1e-9);
}

TEST_F(PrimDirCalculator, MundaneDirectionsKeepTheRegiomontanusPosition) {
  auto ev = Directed(natalJd + 30.4 * 365.25, 31, 0);
  const double armc = natal->Chart.SiderealTime * 15.0, directedArmc = ev->Chart.RamcRad * kRad;
  for (int p = 0; p <= 9; ++p) {
    const TPointEntry& n = natal->Chart.Points[p];
    const TPointEntry& d = ev->Chart.Points[p];
    // Positions of the library, 1e-6 of a house.
    EXPECT_LT(HouseGap(HousePos(directedArmc, 'R', d.Longitude, 0), HousePos(armc, 'R', n.Longitude, n.Latitude)),
              1e-6)
        << p;
    EXPECT_EQ(d.Speed, 0);
  }
  ASSERT_TRUE(InitDataPaths());
  ASSERT_FALSE(GetResTextNum(398).isEmpty());
  EXPECT_TRUE(ev->Chart.Label.endsWith(' ' + GetResTextNum(398)));
}

TEST_F(PrimDirCalculator, SemiArcDirectionsKeepThePlacidusProportion) {
  // With the celestial latitudes: the point itself, not its ecliptic degree.
  Vars.UseCelestialLatitudes = true;
  auto ev = Directed(natalJd + 30.4 * 365.25, 31, 1);
  const double armc = natal->Chart.SiderealTime * 15.0, directedArmc = ev->Chart.RamcRad * kRad;
  // The Moon (4 degrees south of the ecliptic, a degree before the rising degree) is left out:
  // the side of the horizon is judged by its ecliptic degree, not by the body.
  for (int p : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
    const TPointEntry& n = natal->Chart.Points[p];
    const TPointEntry& d = ev->Chart.Points[p];
    EXPECT_LT(HouseGap(HousePos(directedArmc, 'P', d.Longitude, 0), HousePos(armc, 'P', n.Longitude, n.Latitude)),
              1e-4)
        << p;
  }
}

TEST_F(PrimDirCalculator, SimplifiedDirectionsKeepTheProportionInTheHouse) {
  auto ev = Directed(natalJd + 30.4 * 365.25, 31, 2);
  const double armc = natal->Chart.SiderealTime * 15.0, directedArmc = ev->Chart.RamcRad * kRad;
  double cusps[13], ascmc[10];
  swe_houses_armc(directedArmc, 48.85, natal->Chart.Obliquity * kRad, 'P', cusps, ascmc);
  for (int p = 0; p <= 9; ++p) {
    const TPointEntry& n = natal->Chart.Points[p];
    const double hp = HousePos(armc, 'P', n.Longitude, n.Latitude);
    const int h = int(hp);
    double width = std::fabs(cusps[h % 12 + 1] - cusps[h]);
    if (width > 180) width = 360 - width;
    EXPECT_NEAR(ev->Chart.Points[p].Longitude, Mod360(cusps[h] + width * (hp - h)), 1e-6) << p;
  }
  // The angles are those of the turned houses.
  EXPECT_NEAR(ev->Chart.Points[16].Longitude, ascmc[0], 1e-6);
}

TEST_F(PrimDirCalculator, OnePointAlone) {
  auto ev = Directed(natalJd + 20.2 * 365.25, 4, 0);
  EXPECT_NE(ev->Chart.Points[4].Longitude, natal->Chart.Points[4].Longitude);
  for (int p : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(ev->Chart.Points[p].Longitude, natal->Chart.Points[p].Longitude) << p;
  // The chart keeps its own time of day when one point is directed.
  EXPECT_DOUBLE_EQ(ev->Chart.Date.Jjulien(), natalJd + 20.2 * 365.25);
}

TEST_F(PrimDirCalculator, MundanePositionsBothWays) {
  const double phi = 48.85 / kRad, eps = 23.44 / kRad, ramc = 1.234;
  // A point on the equator stands at its own hour angle.
  EXPECT_NEAR(MundanePosition(ramc, phi, 0.0, 10.0), Mod360(ramc * kRad - 10.0), 1e-9);
  for (double lon = 5; lon < 360; lon += 23.7) {
    const double ra = std::atan2(std::sin(lon / kRad) * std::cos(eps), std::cos(lon / kRad)) * kRad;
    const double dec = std::asin(std::sin(eps) * std::sin(lon / kRad)) * kRad;
    const double w = MundanePosition(ramc, phi, dec, ra);
    EXPECT_NEAR(Mod360(LongitudeAtMundanePosition(ramc, phi, eps, w) - lon + 180) - 180, 0, 1e-9) << lon;
  }
}

TEST_F(PrimDirCalculator, HouseSystemLetters) {
  TAstroEvent ev;
  ev.Chart.Kind = 107;
  struct Case {
    int system;
    double latitude;
    char letter;
  };
  const Case cases[] = {{1, 40, 'C'}, {3, 40, 'K'}, {4, 40, 'X'}, {4, 66.3, 'X'}, {4, -70, 'P'}, {6, 40, 'P'},
                        {7, 40, 'O'}, {8, 40, 'R'}, {11, 40, 'P'}, {14, 40, 'R'}};
  Vars.DefaultDomif = 8;
  for (const Case& c : cases) {
    Vars.UsedDomification = c.system;
    ev.Chart.Date.Place.Latitude = c.latitude;
    EXPECT_EQ(HouseSystemLetter(ev), c.letter) << c.system << " " << c.latitude;
  }
}

// The exact-time search under primary directions (daily dates): the day on which
// the directed Sun reaches a degree.
TEST_F(PrimDirCalculator, ExactTimeOfADirection) {
  Vars.IsDailyDate = true;
  const double day = natalJd + 25.3 * 365.25;
  auto at = Directed(day, 0, 1);
  const double target = at->GetLongitude(0);
  auto ev = std::make_unique<TAstroEvent>();
  ev->Second = natal->Chart;
  ev->Chart = natal->Chart;
  double jd = day - 60;
  ev->Chart.Date.SetJjulien(jd);
  double p1 = 0, p2 = 0;
  const double found = FindExactTime(*ev, 2, true, 0, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0, target);
  ASSERT_GT(found, 0);
  // The directed Sun moves about a degree a year: a day is 0.003 degree.
  EXPECT_NEAR(found, day, 0.05);
}

TEST_F(PrimDirCalculator, FactoryByKind) {
  TAstroEvent ev;
  ev.Chart.VariantType = 8;
  ev.Second.VariantType = 3;
  Vars.ZodUsedRSRL = 2;
  auto prim = CreateCalculator(ev, 151);
  ASSERT_NE(prim, nullptr);
  EXPECT_NE(dynamic_cast<TCalcPrimDir*>(prim.get()), nullptr);
  EXPECT_EQ(ev.ChosenPoint, 31);
  EXPECT_EQ(ev.Chart.VariantType, 0);
  EXPECT_EQ(ev.Second.VariantType, 0);
  EXPECT_EQ(Vars.ZodUsedRSRL, 2);
  // A kind without a calculator of its own gets the base one, which changes nothing.
  auto plain = CreateCalculator(ev, 107);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Kind(), 107);
  const double before = ev.Chart.Points[0].Longitude;
  plain->Calculate();
  EXPECT_EQ(ev.Chart.Points[0].Longitude, before);
}

}  // namespace
