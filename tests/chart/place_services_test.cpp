// The chart's date and place services: the moment of the chart from the civil time
// and the place's zone history, the place refreshed from the atlas, the country
// kept with the chart, and the chart records taken from the block allocator.

#include <gtest/gtest.h>
#include "foundation/AngleArithmetic.h"

#include <QString>
#include <cmath>
#include <memory>

#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartSetup.h"
#include "chart/OrbSets.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MemoryAlloc.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {


double PlaceAngleDiff(double a, double b)
{
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

class PlaceServices : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    SetLanguage(LangFrench);
    QString error;
    const QString data = qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/";
    opened = DataModule2().Open(data, &error);
    ASSERT_TRUE(opened) << error.toStdString();
  }
  void SetUp() override
  {
    ASSERT_TRUE(opened);
    kept = std::make_unique<TVariables>(Vars);
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    InstallAtlasService(&DataModule2());
  }
  void TearDown() override { Vars = *kept; }

  static tcity Place(int country, const char *name)
  {
    EXPECT_TRUE(DataModule2().LocateCityInCountry(country, QString::fromUtf8(name), -1)) << name;
    return DataModule2().GetCurrentCity();
  }

  static inline bool opened = false;
  std::unique_ptr<TVariables> kept;
};

// Paris, 15 July 1943, 14:30 civil time: France kept German summer time (UT+2) that
// summer (IANA tzdata, Europe/Paris "1 c CE%sT 1944 Au 25"), so the chart's moment is
// 12:30 UT. Atlas coordinates of Paris 48.85341 N, 2.3488 E.
// swetest 2.10.03: swetest -b15.7.1943 -ut12:30 -p01 -house2.3488,48.85341,P -fPl -head;
// 1e-6 deg.
TEST_F(PlaceServices, ParisChartOf1943TakesItsMomentFromTheZoneHistory)
{
  const tcity paris = Place(33, "Paris");
  TAstroEvent chart;
  const double civil = JulDayOfDateTime(15, 7, 1943, 14, 30, 0);
  chart.SetDateAndPlace(paris, civil, -24.0);
  chart.SetChartKind(107);
  // The date still holds the civil moment: the sidereal time follows the zone history
  // whatever the date's Julian day says.
  chart.Chart.Date.SetJjulien(civil);
  const double ut = JulDayOfDateTime(15, 7, 1943, 12, 30, 0);
  EXPECT_NEAR(ChartLocalJulDay(chart.Chart.Date), ut, 1e-9);
  EXPECT_NEAR(chart.Chart.Date.LastLocalJulDay, ut, 1e-9);
  chart.ComputeSiderealTime();
  EXPECT_NEAR(chart.Chart.RamcRad * kRad, 122.3360059, 1e-6);

  // As every caller does, the moment of computation is the local Julian day.
  chart.Chart.Date.SetJjulien(ChartLocalJulDay(chart.Chart.Date));
  chart.Compute();
  struct Case {
    int point;
    double longitude;
  };
  const Case cases[] = {{0, 112.1456069}, {1, 264.0508371}, {16, 203.4939435}, {17, 120.1476773}, {27, 51.3650988}};
  for (const Case &c : cases)
    EXPECT_LT(PlaceAngleDiff(chart.GetLongitude(c.point), c.longitude), 1e-6) << "point " << c.point;
  EXPECT_EQ(chart.Chart.ExtraText, QStringLiteral("France"));
}

// The country name follows the place: France, then the atlas's New York "country"
// (the United States are kept by state), then nothing for a place without a country.
TEST_F(PlaceServices, CountryTextFollowsThePlace)
{
  TAstroEvent chart;
  const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
  chart.SetDateAndPlace(Place(33, "Paris"), jd, -24.0);
  EXPECT_EQ(chart.Chart.ExtraText, QStringLiteral("France"));
  chart.SetDateAndPlace(Place(2033, "New York City"), jd, -24.0);
  EXPECT_EQ(chart.Chart.ExtraText, QStringLiteral("USA, New York"));
  chart.SetDateAndPlace(Place(44, "London"), jd, -24.0);
  EXPECT_EQ(chart.Chart.ExtraText, QStringLiteral("Royaume-Uni"));
  tcity computed;
  computed.CityName = GetResTextNum(2349);  // the name of computed places
  computed.Latitude = 45;
  computed.Longitude = 5;
  chart.SetDateAndPlace(computed, jd, 0.0);
  EXPECT_TRUE(chart.Chart.ExtraText.isEmpty());
  EXPECT_EQ(Orbes().Event, &chart);
}

// Before a computation the place is read again from its own row of the atlas; a computed
// place, or a place the atlas does not hold, stays as it was, even when the atlas's current
// row is another city.
TEST_F(PlaceServices, PlaceIsRefreshedFromItsOwnAtlasRow)
{
  const tcity paris = Place(33, "Paris");
  const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
  TAstroEvent chart;
  tcity stale = paris;
  stale.Latitude = 0;
  stale.Longitude = 0;
  stale.TimeZone.clear();
  chart.SetDateAndPlace(stale, jd, -24.0);
  chart.Chart.Date.SetJjulien(jd);
  chart.ComputePositions();
  EXPECT_EQ(chart.Chart.Date.Place, paris);
  EXPECT_DOUBLE_EQ(chart.Chart.Date.PlaceLatitude, paris.Latitude);

  struct Case {
    const char *what;
    tcity place;
    double specialZone;
  };
  tcity computed;
  computed.CityName = GetResTextNum(2349);  // the name of computed places
  computed.Latitude = 47.5;
  computed.Longitude = 3.25;
  tcity unknown;
  unknown.CityName = QStringLiteral("Ville imaginaire");
  unknown.Indx = -1;
  unknown.CountryNumber = 33;
  unknown.Latitude = 46.0;
  unknown.Longitude = 1.0;
  unknown.TimeZone = QStringLiteral("Europe/Paris");
  const Case cases[] = {{"computed place", computed, 0.0}, {"place outside the atlas", unknown, -24.0}};
  for (const Case &c : cases) {
    Place(44, "London");  // the atlas's current row is another city
    TAstroEvent other;
    other.SetDateAndPlace(c.place, jd, c.specialZone);
    other.Chart.Date.SetJjulien(jd);
    other.ComputePositions();
    EXPECT_EQ(other.Chart.Date.Place, c.place) << c.what;
  }
}

// Chart records on the heap live in blocks of the shared allocator, and go back to it.
TEST(ChartRecordBlocks, RecordsComeFromTheBlockAllocatorAndGoBack)
{
  TMemoryAlloc &alloc = MemoryAlloc();
  const std::size_t before = alloc.HeldBlocks();
  TEphem *p = nullptr;
  NewEphem(p);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(alloc.HeldBlocks(), before + 1);
  EXPECT_GE(alloc.CommittedSize(p), sizeof(TEphem));
  EXPECT_EQ(p->Kind, 0);
  p->Kind = 156;
  p->Names[D_nom] = QStringLiteral("Copie");

  TEphem *copy = nullptr;
  NewEphemCopy(p, copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, p);
  EXPECT_EQ(copy->Kind, 156);
  EXPECT_EQ(copy->Names[D_nom], QStringLiteral("Copie"));
  EXPECT_EQ(alloc.HeldBlocks(), before + 2);

  TEphem target;
  MoveEphem(copy, &target);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(target.Names[D_nom], QStringLiteral("Copie"));
  DisposeEphem(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(alloc.HeldBlocks(), before);
  DisposeEphem(p);  // nothing
  EXPECT_EQ(alloc.HeldBlocks(), before);

  // The wheels a chart object holds go back with it.
  {
    TAstroEvent chart;
    NewEphemCopy(&chart.Chart, chart.Wheel3);
    NewEphem(chart.KeptSecond);
    EXPECT_EQ(alloc.HeldBlocks(), before + 2);
  }
  EXPECT_EQ(alloc.HeldBlocks(), before);
}

}  // namespace
