// Time lords: profections and year lords, the divisor, decennials, Firdaria and the
// annual profection, against the published tables and rules they come from.

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/DegreeDignities.h"
#include "chart/Dignities.h"
#include "chart/TimeLords.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kJulianYear = 365.25;

class TimeLords : public ::testing::Test {
protected:
  void SetUp() override {
    keptVars = std::make_unique<TVariables>(Vars);
    SetUpPlacidusChartOptions();
    Vars.CalcNightFortuna = true;
    Vars.UseAstronomicalMonths = false;
  }
  void TearDown() override { Vars = *keptVars; }

  // A natal chart; the chart date then moved to the same moment `years` later.
  std::unique_ptr<TAstroEvent> Natal(int y, int m, int d, double hourUt, double lat, double lon) {
    return NewChartAt(TestPlace(QStringLiteral("test"), lat, lon), swe_julday(y, m, d, hourUt, SE_GREG_CAL));
  }
  static void MoveChartDate(TAstroEvent& ev, int years) {
    const double birth = ev.Second.Date.Jjulien();
    int y, m, d;
    double h;
    swe_revjul(birth, SE_GREG_CAL, &y, &m, &d, &h);
    ev.Chart.Date.SetJjulien(swe_julday(y + years, m, d, h, SE_GREG_CAL));
  }

  std::unique_ptr<TVariables> keptVars;
};

// The seven traditional rulers of the signs, Aries first (Ptolemy, Tetrabiblos I.17).
constexpr int kTraditionalRulers[12] = {4, 3, 2, 1, 0, 2, 3, 4, 5, 6, 6, 5};

TEST_F(TimeLords, ChaldeanOrderComesRoundInSevenSteps) {
  // Descending Chaldean order: Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon.
  const int order[7] = {6, 5, 4, 0, 3, 2, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(NextChaldeanPlanet(order[i]), order[(i + 1) % 7]);
  for (int p = 0; p < 7; ++p) {
    int q = p;
    for (int k = 0; k < 7; ++k) q = NextChaldeanPlanet(q);
    EXPECT_EQ(q, p);
  }
  EXPECT_EQ(NextChaldeanPlanet(7), 31);
  EXPECT_EQ(NextChaldeanPlanet(10), 31);
}

TEST_F(TimeLords, ProfectionsMoveTheAscendantOneSignAYear) {
  auto ev = Natal(1990, 3, 15, 6.0, 48.85, 2.35);
  const int ascSign = SignNumberOf(ev->Second.Points[16].Longitude);
  int ascRuler = kTraditionalRulers[ascSign - 1];
  for (int age = 0; age <= 25; ++age) {
    MoveChartDate(*ev, age);
    const int sign = (ascSign - 1 + age) % 12 + 1;
    EXPECT_EQ(ProfectionRuler(*ev), kTraditionalRulers[sign - 1]) << "age " << age;
    int yearLord, hourRuler, house;
    YearLords(*ev, yearLord, hourRuler, house);
    EXPECT_EQ(house, age % 12 + 1) << "age " << age;
    int expected = ascRuler;
    for (int k = 0; k < age; ++k) expected = NextChaldeanPlanet(expected);
    EXPECT_EQ(yearLord, expected) << "age " << age;
    EXPECT_GE(hourRuler, 0);
    EXPECT_LE(hourRuler, 6);
  }
  // Reading the years leaves both dates as they were (no rounding to the second).
  ev->Second.Date.SetJjulien(ev->Second.Date.Jjulien() + 0.123456789 / 86400.0);
  const double birth = ev->Second.Date.Jjulien(), now = ev->Chart.Date.Jjulien();
  ProfectionRuler(*ev);
  EXPECT_EQ(ev->Second.Date.Jjulien(), birth);
  EXPECT_EQ(ev->Chart.Date.Jjulien(), now);
}

TEST_F(TimeLords, YearLordStartsFromTheTraditionalRulerOfAModernRuler) {
  // With the modern rulers first, an Ascendant in Aquarius is ruled by Uranus; the
  // year lord of age 0 is Saturn, and age 12 is five steps on (12 mod 7).
  Vars.Maitrises[6][0] = 0;  // Saturn keeps Capricorn only
  auto ev = Natal(1990, 3, 15, 6.0, 48.85, 2.35);
  ev->Second.Points[16].Longitude = 315.0;  // 15° Aquarius
  for (int c = 1; c <= 12; ++c) ev->Second.Points[31 + c].Longitude = Mod360(315.0 + 30.0 * (c - 1));
  ASSERT_EQ(DomicileRulerOf(315.0), 7);
  MoveChartDate(*ev, 0);
  int yearLord, hourRuler, house;
  YearLords(*ev, yearLord, hourRuler, house);
  EXPECT_EQ(yearLord, 6);
  EXPECT_EQ(house, 1);
  MoveChartDate(*ev, 12);
  YearLords(*ev, yearLord, hourRuler, house);
  int expected = 6;
  for (int k = 0; k < 5; ++k) expected = NextChaldeanPlanet(expected);
  EXPECT_EQ(yearLord, expected);
  EXPECT_EQ(house, 1);
}

TEST_F(TimeLords, DivisorIsTheTermRulerOfTheAscendantDirectedOneDegreeAYear) {
  auto ev = Natal(1975, 8, 2, 14.5, 45.76, 4.84);
  const double lat = ev->Second.Date.Place.Latitude;
  const double eps = ev->Chart.Obliquity * 180.0 / M_PI;
  const double armc = ev->Second.RamcRad * 180.0 / M_PI;
  for (double years : {0.0, 1.0, 17.5, 30.0, 64.0}) {
    double asc = 0;
    int divisor = 0;
    DivisorAt(*ev, asc, divisor, ev->Second.Date.Jjulien() + years * ev->TropicalYearDays());
    // swe_houses_armc 2.10.03: the Ascendant of the RAMC advanced by one degree a year; 1e-7 deg.
    double cusps[13], ascmc[10];
    swe_houses_armc(swe_degnorm(armc + years), lat, eps, 'P', cusps, ascmc);
    EXPECT_NEAR(std::abs(Mod360(asc - ascmc[0] + 180.0) - 180.0), 0.0, 1e-7) << years;
    EXPECT_EQ(divisor, DignitiesOfDegree(asc, false).Term) << years;
  }
  double asc = 0;
  int divisor = 0;
  EXPECT_EQ(ChartDivisor(*ev, asc, divisor), divisor);
  EXPECT_NEAR(std::abs(Mod360(asc - ev->Second.Points[16].Longitude + 180.0) - 180.0), 0.0, 1e-6);
}

// ---- Firdaria ----

struct FirdariaMajor {
  int lord;
  double years;
};
// Abu Ma'shar, The Abbreviation of the Introduction to Astrology (ed. Burnett,
// Yamamoto, Yano), ch. VIII, and Bonatti, Liber Astronomiae, tr. 10: the periods of
// the firdaria by day and by night, 75 years in all; each planet's period divided
// into seven equal parts ruled in the Chaldean order from the planet itself.
constexpr FirdariaMajor kDayFirdaria[9] = {{0, 10}, {3, 8}, {2, 13}, {1, 9}, {6, 11},
                                           {5, 12}, {4, 7}, {10, 3}, {11, 2}};
constexpr FirdariaMajor kNightFirdaria[9] = {{1, 9}, {6, 11}, {5, 12}, {4, 7}, {0, 10},
                                             {3, 8}, {2, 13}, {10, 3}, {11, 2}};

TEST_F(TimeLords, FirdariaFollowThePublishedSequencesByDayAndByNight) {
  for (bool night : {false, true}) {
    const FirdariaMajor* table = night ? kNightFirdaria : kDayFirdaria;
    double start = 0;
    int entry = 0;
    for (int k = 0; k < 9; ++k) {
      const int parts = table[k].lord >= 10 ? 1 : 7;
      for (int s = 0; s < parts; ++s, ++entry) {
        int major, sub;
        FirdariaPair(entry, night, major, sub);
        EXPECT_EQ(major, table[k].lord) << night << " entry " << entry;
        int expectedSub = table[k].lord;
        for (int t = 0; t < s; ++t) expectedSub = NextChaldeanPlanet(expectedSub);
        EXPECT_EQ(sub, expectedSub) << night << " entry " << entry;
        // The published tables give whole days: within one day of the exact share.
        EXPECT_NEAR(FirdariaOffset(entry, night), start + s * table[k].years * kJulianYear / parts, 1.0)
            << night << " entry " << entry;
      }
      start += table[k].years * kJulianYear;
    }
    EXPECT_EQ(entry, 51);
    EXPECT_DOUBLE_EQ(FirdariaOffset(51, night), 75 * kJulianYear);
    // Past the 75 years the sequence begins again, and the tables run on into it.
    for (int i = 51; i <= 58; ++i) {
      int major, sub, m0, s0;
      FirdariaPair(i, night, major, sub);
      FirdariaPair(i - 51, night, m0, s0);
      EXPECT_EQ(major, m0) << i;
      EXPECT_EQ(sub, s0) << i;
      EXPECT_NEAR(FirdariaOffset(i, night), FirdariaOffset(i - 51, night) + 75 * kJulianYear, 1.0) << i;
      EXPECT_GT(FirdariaOffset(i, night), FirdariaOffset(i - 1, night)) << i;
    }
  }
}

TEST_F(TimeLords, FirdariaLordsOfADate) {
  const double b = 2440000.5;
  struct Case {
    bool night;
    double days;
    int major, sub;
  };
  const Case cases[] = {
      {false, 0, 0, 0},                   // the Sun's own part at the birth
      {false, 3653.5, 3, 3},              // a day after the ten years of the Sun: Venus
      {false, 5 * kJulianYear, 0, 1},     // fifth year: the Sun's fourth part, the Moon
      {false, 90 * kJulianYear, 3, 5},    // 75 + 15 years: Venus's fifth part, Jupiter
      {false, 85 * kJulianYear, 3, 3},    // 75 + 10 years: Venus begins again
      {false, -10, 0, 0},                 // before the birth: the first period
      {true, 0, 1, 1},
      {true, 29950.5, 1, 3},              // 75 + 7 years: the Moon's sixth part, Venus
      {true, 29951.5, 1, 3},
      {true, 30682, 6, 6},                // 75 + 9 years: Saturn
      {true, 72 * kJulianYear, 10, 10},   // the North Node, 70 to 73 years
      {true, 74 * kJulianYear, 11, 11},   // the South Node, 73 to 75 years
      {true, 150 * kJulianYear + 1, 1, 1},
  };
  for (const Case& c : cases) {
    int major = -1, sub = -1;
    FirdariaLordsAt(c.night, major, sub, b, b + c.days);
    EXPECT_EQ(major, c.major) << c.night << " " << c.days;
    EXPECT_EQ(sub, c.sub) << c.night << " " << c.days;
  }
}

TEST_F(TimeLords, FirdariaListAgreesWithTheLookUpOverTwoCycles) {
  const double b = 2451000.25;
  for (bool night : {false, true}) {
    std::vector<TRecChrono> list;
    BuildFirdaria(night, list, b);
    ASSERT_GE(list.size(), 80u);
    for (size_t i = 1; i < 80; ++i) EXPECT_GT(list[i].StartDay, list[i - 1].StartDay) << i;
    for (double d = 0; d < 160 * kJulianYear; d += 37.3) {
      size_t i = 0;
      while (i + 1 < 80 && list[i + 1].StartDay <= b + d) ++i;
      if (i == 79) break;
      int major, sub;
      FirdariaLordsAt(night, major, sub, b, b + d);
      EXPECT_EQ(major, list[i].Lord) << night << " " << d;
      EXPECT_EQ(sub, list[i].SubLord) << night << " " << d;
    }
  }
}

// ---- Decennials ----

TEST_F(TimeLords, DecennialMainPeriodsStay3870DaysApart) {
  // Vettius Valens, Anthology IV.4: planetary months Sun 19, Moon 25, Mercury 20,
  // Venus 8, Mars 15, Jupiter 12, Saturn 30; 129 months of 30 days make one decennial,
  // 3870 days. The main periods keep that length whichever month the sub-periods count:
  // with months of 30 days the seven sub-periods fill it exactly; with astronomical months
  // of 30.43685 days they add up to 129 x 30.43685 = 3926.35365 days and the next main
  // period cuts the last of them 3926.35365 - 3870 = 56.35365 days short (by hand).
  const int months[7] = {19, 25, 20, 8, 15, 12, 30};
  auto ev = Natal(1962, 11, 4, 21.25, 40.42, -3.70);
  for (bool astronomical : {false, true}) {
    SCOPED_TRACE(astronomical);
    Vars.UseAstronomicalMonths = astronomical;
    const double month = astronomical ? 30.43685 : 30.0;
    for (int p = 0; p < 7; ++p) EXPECT_NEAR(DecennialMonthDays(p), months[p] * month, 1e-9);
    EXPECT_EQ(DecennialPeriodDays(), 3870.0);
    std::vector<TRecChrono> list;
    BuildDecennials(*ev, list);
    ASSERT_GE(list.size(), 84u);
    const double birth = ev->Second.Date.Jjulien();
    EXPECT_DOUBLE_EQ(list[0].StartDay, birth);
    for (int j = 0; j < 12; ++j) {
      SCOPED_TRACE(j);
      EXPECT_NEAR(list[7 * j].StartDay, birth + 3870.0 * j, 1e-6);
      // The sub-periods from the main start by the months of each sub-lord.
      double start = birth + 3870.0 * j;
      for (int t = 0; t < 7; ++t) {
        EXPECT_NEAR(list[7 * j + t].StartDay, start, 1e-6) << t;
        start += months[list[7 * j + t].SubLord] * month;
      }
      EXPECT_NEAR(start - list[7 * j].StartDay, astronomical ? 3926.35365 : 3870.0, 1e-6);
      const double next = birth + 3870.0 * (j + 1);
      EXPECT_NEAR(start - next, astronomical ? 56.35365 : 0.0, 1e-6);
      for (int t = 1; t < 7; ++t) EXPECT_GT(list[7 * j + t].StartDay, list[7 * j + t - 1].StartDay);
      if (j < 11) { EXPECT_LT(list[7 * j + 6].StartDay, list[7 * j + 7].StartDay); }
    }
  }
}

TEST_F(TimeLords, DecennialLordsRunInZodiacalOrderFromTheSectLight) {
  int checked = 0;
  for (int hour = 0; hour < 24 * 6; hour += 5) {
    auto ev = Natal(1984, 5, 10 + hour / 24, hour % 24 + 0.5, 48.85, 2.35);
    const TEphem& birth = ev->Second;
    auto good = [&](int p) {
      int h = SignNumberOf(birth.Points[p].Longitude) - SignNumberOf(birth.Points[16].Longitude) + 1;
      if (h <= 0) h += 12;
      return h == 1 || h == 4 || h == 5 || h == 7 || h == 9 || h == 10 || h == 11;
    };
    const int sect = IsNightChart2(*ev) ? 1 : 0;
    std::vector<TRecChrono> list;
    BuildDecennials(*ev, list);
    int expectedFirst = good(sect) ? sect : good(1 - sect) ? 1 - sect : FirstRisingPlanet(*ev);
    EXPECT_EQ(list[0].Lord, expectedFirst) << hour;
    if (good(sect)) ++checked;
    // Each later lord is the next planet along the zodiac; the sub-lords likewise from the main lord.
    auto nextAlongZodiac = [&](int p) {
      int best = -1;
      double bestArc = 361;
      for (int q = 0; q < 7; ++q) {
        if (q == p) continue;
        double arc = birth.Points[q].Longitude - birth.Points[p].Longitude;
        if (arc < 0 || (arc == 0 && q < p)) arc += 360.0;
        if (arc < bestArc) bestArc = arc, best = q;
      }
      return best;
    };
    for (int j = 1; j < 12; ++j) EXPECT_EQ(list[7 * j].Lord, nextAlongZodiac(list[7 * (j - 1)].Lord)) << hour;
    for (int i = 0; i < 84; ++i) {
      if (i % 7 == 0) {
        EXPECT_EQ(list[i].SubLord, list[i].Lord);
      } else {
        EXPECT_EQ(list[i].Lord, list[i - 1].Lord);
        EXPECT_EQ(list[i].SubLord, nextAlongZodiac(list[i - 1].SubLord));
      }
    }
  }
  EXPECT_GT(checked, 5);
}

TEST_F(TimeLords, ChronocratorsOfADate) {
  auto ev = Natal(1962, 11, 4, 21.25, 40.42, -3.70);
  std::vector<TRecChrono> list;
  BuildDecennials(*ev, list);
  int lord, sub;
  ChronocratorsAt(*ev, lord, sub, ev->Second.Date.Jjulien() - 100);
  EXPECT_EQ(lord, list[0].Lord);
  EXPECT_EQ(sub, list[0].Lord);
  ChronocratorsAt(*ev, lord, sub, list[9].StartDay + 1);
  EXPECT_EQ(lord, list[9].Lord);
  EXPECT_EQ(sub, list[9].SubLord);
  ChronocratorsAt(*ev, lord, sub, list[83].StartDay + 10000);
  EXPECT_EQ(lord, list[83].Lord);
  EXPECT_EQ(sub, list[83].SubLord);
}

TEST_F(TimeLords, FirstRisingLeavesOutBodiesThatDoNotRise) {
  // Near the North Pole at the winter solstice the Sun does not rise: the search for
  // its rising fails and must not make it the first planet to rise.
  auto ev = Natal(2023, 12, 21, 12.0, 89.5, 0.0);
  double geo[3] = {0.0, 89.5, 0.0}, t = 0;
  char err[AS_MAXCH];
  ASSERT_NE(swe_rise_trans(ev->Second.Date.Jjulien(), SE_SUN, nullptr, 0, SE_CALC_RISE, geo, 1000.0, 14.0, &t, err), 0);
  const int first = FirstRisingPlanet(*ev);
  EXPECT_NE(first, 0);
  if (first != 31) {
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 6);
    EXPECT_EQ(swe_rise_trans(ev->Second.Date.Jjulien(), first, nullptr, 0, SE_CALC_RISE, geo, 1000.0, 14.0, &t, err), 0);
  }
  // In Paris every planet rises within a day of the birth.
  auto paris = Natal(2023, 12, 21, 12.0, 48.85, 2.35);
  const int p = FirstRisingPlanet(*paris);
  EXPECT_GE(p, 0);
  EXPECT_LE(p, 6);
}

// ---- Ages ----

// Ages are completed years: one more at each birthday, which turns at the birth's civil
// date and time on the birthplace's clock. Tokyo (UT + 9 h, east of Greenwich): born
// 1 January 2000 00:30, which is 31 December 1999 15:30 UT; Los Angeles (UT - 8 h, west):
// born 31 December 1999 23:30, which is 1 January 2000 07:30 UT. The Ascendants come from
// swetest 2.10.03 (-house<lon>,<lat>,P at the UT of the birth); the profected sign is that
// sign moved one sign a year of age, the lord of the year the ruler of the Ascendant
// moved one step of the Chaldean order a year (worked by hand).
TEST_F(TimeLords, AgesCountFromTheBirthdayOnTheBirthplaceClock) {
  struct Birth {
    const char* name;
    double lat, lon, zone;  // zone: hours added to the clock to get UT
    int y, m, d;
    double hour;  // on the clock
    int natalYear;
  };
  const Birth tokyo{"Tokyo", 35.6895, 139.6917, -9, 2000, 1, 1, 0.5, 2000};
  const Birth losAngeles{"Los Angeles", 34.0522, -118.2437, 8, 1999, 12, 31, 23.5, 1999};
  struct Case {
    const Birth& birth;
    int y, m, d;
    double hour;  // on the birthplace's clock
    int age;
  };
  const Case cases[] = {
      {tokyo, 2000, 1, 1, 12.0, 0},        // the day of the birth, 1999 in UT
      {tokyo, 2000, 12, 31, 23.0, 0},      //
      {tokyo, 2001, 1, 1, 0.25, 0},        // a quarter of an hour before the first birthday
      {tokyo, 2001, 1, 1, 0.75, 1},        // a quarter of an hour after it, 2000 in UT
      {tokyo, 2012, 6, 1, 12.0, 12},       //
      {losAngeles, 2000, 1, 1, 10.0, 0},   //
      {losAngeles, 2000, 12, 31, 23.0, 0}, // 2001 in UT
      {losAngeles, 2000, 12, 31, 23.75, 1},
      {losAngeles, 2013, 12, 31, 22.0, 13},
  };
  for (const Birth* b : {&tokyo, &losAngeles}) {
    const double birthUt = swe_julday(b->y, b->m, b->d, b->hour + b->zone, SE_GREG_CAL);
    auto ev = NewChartAt(TestPlace(QString::fromUtf8(b->name), b->lat, b->lon), birthUt, 107, b->zone);
    const double asc = SwetestAscendant(birthUt, b->lon, b->lat);
    ASSERT_GE(asc, 0);
    const int ascSign = int(asc / 30.0) + 1;
    for (const Case& c : cases) {
      if (&c.birth != b) continue;
      SCOPED_TRACE(std::string(b->name) + " " + std::to_string(c.y) + "-" + std::to_string(c.m) + "-" +
                   std::to_string(c.d) + " " + std::to_string(c.hour));
      const double civil = swe_julday(c.y, c.m, c.d, c.hour, SE_GREG_CAL);
      ev->Chart.Date.SetTrueJulDay(civil);
      ev->Chart.Date.SetJjulien(civil + b->zone / 24.0);
      EXPECT_EQ(NatalYear(*ev), b->natalYear);
      EXPECT_EQ(ChartAge(*ev), c.age);
      const int sign = (ascSign - 1 + c.age) % 12 + 1;
      EXPECT_EQ(ProfectionRuler(*ev), kTraditionalRulers[sign - 1]);
      int yearLord = 0, hourRuler = 0, house = 0;
      YearLords(*ev, yearLord, hourRuler, house);
      EXPECT_EQ(house, c.age % 12 + 1);
      int expected = kTraditionalRulers[ascSign - 1];
      for (int k = 0; k < c.age % 7; ++k) expected = NextChaldeanPlanet(expected);
      EXPECT_EQ(yearLord, expected);
    }
  }
  // A birthday of 29 February turns on 1 March in the other years.
  const double leap = swe_julday(2000, 2, 29, 10.0, SE_GREG_CAL);
  EXPECT_EQ(CompletedYears(leap, swe_julday(2001, 2, 28, 23.0, SE_GREG_CAL)), 0);
  EXPECT_EQ(CompletedYears(leap, swe_julday(2001, 3, 1, 10.0, SE_GREG_CAL)), 1);
  EXPECT_EQ(CompletedYears(leap, swe_julday(2004, 2, 29, 9.0, SE_GREG_CAL)), 3);
  EXPECT_EQ(CompletedYears(leap, swe_julday(2004, 2, 29, 10.0, SE_GREG_CAL)), 4);
  EXPECT_EQ(CompletedYears(leap, swe_julday(1999, 3, 1, 10.0, SE_GREG_CAL)), -1);
}

// ---- Annual profection ----

TEST_F(TimeLords, AnnualProfectionAfterJuctinDeFlorence) {
  TAstroEvent ev;
  ev.Second.Date.SetJjulien(swe_julday(1980, 4, 1, 12.0, SE_GREG_CAL));
  const double x = swe_julday(1981, 4, 1, 12.0, SE_GREG_CAL);
  ev.Chart.Date.SetJjulien(x);
  ev.Second.Points[16].Longitude = 10.0;  // 10° Aries; at age 1 the profected Ascendant is 10° Taurus
  const double lon[7] = {105, 200, 70, 40, 220, 310, 280};
  for (int p = 0; p < 7; ++p) ev.Second.Points[p].Longitude = lon[p];
  std::array<double, 7> dates{};
  const double year = ev.TropicalYearDays();
  const double result = AnnualProfection(ev, dates, x);
  // 20 degrees of Taurus remain: 20 thirtieths of the year.
  EXPECT_NEAR(result, x + year * 20 / 30, 1e-9);
  const double base = result - 365.25;
  // Sun 15° Cancer sextile Taurus, Venus in Taurus, Mars opposite, Jupiter square,
  // Saturn trine; the Moon in Libra and Mercury in Gemini aspect Taurus by no sign.
  const double expected[7] = {base + year * 15 / 30, 0, 0, base + year * 10 / 30, base + year * 10 / 30,
                              base + year * 10 / 30, base + year * 10 / 30};
  for (int p = 0; p < 7; ++p) EXPECT_NEAR(dates[p], expected[p], 1e-9) << p;
}

TEST_F(TimeLords, YearOfTheIndianCycles) {
  const double jd = 2451545.0;
  Vars.DureeAnneeCycleIndien = 365.25;
  EXPECT_NEAR(CycleYearLength(jd), 365.242198781 - (jd - 2415020.0) * 0.000006138 / 36525.0, 1e-12);
  Vars.DureeAnneeCycleIndien = 360.0;
  EXPECT_EQ(CycleYearLength(jd), 360.0);
  Vars.DureeAnneeCycleIndien = 0.0;  // never set: the tropical year, not periods of no length
  EXPECT_NEAR(CycleYearLength(jd), 365.242192643, 1e-9);
}

}  // namespace
