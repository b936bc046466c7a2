#include "foundation/Day1900.h"
#include "foundation/JulianDate.h"

#include <gtest/gtest.h>
#include <cmath>
#include <swephexp.h>

namespace {

TEST(Day1900, EdgeCases) {
  EXPECT_DOUBLE_EQ(DateToDay1900(1, 1900, 0.5), 0.0);
  EXPECT_DOUBLE_EQ(DateToDay1900(3, 1800, 1) - DateToDay1900(2, 1800, 28), 1.0);
  EXPECT_DOUBLE_EQ(DateToDay1900(10, 1582, 15) - DateToDay1900(10, 1582, 4), 1.0);
  EXPECT_DOUBLE_EQ(DateTimeToDay1900(1, 1, 2000, 12, 0, 0), 2451545.0 - Day1900Epoch);
  int m = 0, y = 0;
  double d = 0;
  Day1900ToDate(m, d, y, 0);
  EXPECT_EQ(m, 12);
  EXPECT_DOUBLE_EQ(d, 31.0);
  EXPECT_EQ(y, 1899);
  // Julian day 2299159.4: 3 October 1582 at 21:36, still in the Julian calendar.
  Day1900ToDate(m, d, y, -115860.6);
  EXPECT_EQ(y, 1582);
  EXPECT_EQ(m, 10);
  EXPECT_NEAR(d, 3.9, 1e-9);
  // Half a day later, 4 October at 9:36: a day number whose whole part would be
  // taken toward zero must not jump to the Gregorian 14 October.
  Day1900ToDate(m, d, y, -115860.1);
  EXPECT_EQ(m, 10);
  EXPECT_NEAR(d, 4.4, 1e-9);
}

// Both directions against the ephemeris' own calendar, astronomical years throughout
// (year 0 is 1 BC): the 1900 day number is the Julian day less 2415020.
TEST(Day1900, AgreesWithEphemerisCalendar) {
  for (int year = -5400; year <= 5400; year += 13) {
    for (int month = 1; month <= 12; ++month) {
      for (double day : {1.0, 14.25, 28.75}) {
        const int flag = JulDayOf(1, month, year) >= GregorianStartJulDay ? SE_GREG_CAL : SE_JUL_CAL;
        const double jd = swe_julday(year, month, int(day), (day - int(day)) * 24, flag);
        ASSERT_NEAR(DateToDay1900(month, year, day), jd - Day1900Epoch, 1e-9) << day << "/" << month << "/" << year;
        int m = 0, y = 0;
        double d = 0;
        Day1900ToDate(m, d, y, jd - Day1900Epoch);
        ASSERT_EQ(y, year) << jd;
        ASSERT_EQ(m, month) << jd;
        ASSERT_NEAR(d, day, 1e-7) << jd;
      }
    }
  }
}

// Meeus, Astronomical Algorithms, example 49.a: new moon of 1977 February 18,
// JDE 2443192.65118 (3h37m42s TD) by the full series; the pocket-calculator series
// used here is good to a few minutes (checked below against the ephemeris).
TEST(Lunations, MeeusExample49a) {
  double nm, fm, fq, lq;
  // The series answers the lunation that began before the day given.
  LunationPhaseTimes(nm, fm, fq, lq, DateToDay1900(2, 1977, 20));
  EXPECT_NEAR(nm + Day1900Epoch, 2443192.65118, 3.0 / 1440) << (nm + Day1900Epoch - 2443192.65118) * 86400 << " s";
  EXPECT_GT(fq, nm);
  EXPECT_GT(fm, fq);
  EXPECT_GT(lq, fm);
}

// The ephemeris' Sun-Moon conjunctions and oppositions (ET) against the series,
// 1800 to 2200: within 5 minutes.
double Elongation(double jdEt) {
  double xs[6], xm[6];
  char err[256];
  swe_calc(jdEt, SE_SUN, SEFLG_SWIEPH, xs, err);
  swe_calc(jdEt, SE_MOON, SEFLG_SWIEPH, xm, err);
  return std::remainder(xm[0] - xs[0], 360.0);
}
double RefineTo(double jd, double target) {
  for (int i = 0; i < 8; ++i) jd -= std::remainder(Elongation(jd) - target, 360.0) / 12.19;
  return jd;
}

TEST(Lunations, SeriesAgreesWithEphemeris) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  double worst = 0;
  for (int year = 1800; year <= 2200; year += 9) {
    double nm, fm, fq, lq;
    LunationPhaseTimes(nm, fm, fq, lq, DateToDay1900(5, year, 3));
    const double pairs[4][2] = {{nm, 0}, {fq, 90}, {fm, 180}, {lq, -90}};
    for (const auto& p : pairs) {
      const double jd = p[0] + Day1900Epoch;
      const double exact = RefineTo(jd, p[1]);
      worst = std::max(worst, std::fabs(exact - jd));
    }
  }
  EXPECT_LT(worst * 1440, 5.0) << "minutes";
}

// Before 1900 as after it, the series answers the lunation begun before the day.
TEST(Lunations, LunationBegunBeforeTheDay) {
  for (int year : {-2000, 1, 1850, 1899, 1901, 2050}) {
    const double n = DateToDay1900(7, year, 9.5);
    double nm, fm, fq, lq;
    LunationPhaseTimes(nm, fm, fq, lq, n);
    EXPECT_LE(nm, n + 1) << year;  // the series' own precision aside
    EXPECT_GT(nm + 29.6, n) << year;
  }
}

TEST(Lunations, LastNewAndFullMoonAreStrictlyBefore) {
  double nm, fm, fq, lq;
  LunationPhaseTimes(nm, fm, fq, lq, DateToDay1900(2, 1977, 20));
  double lastNew, lastFull;
  // At the very instant of a new moon the previous one is returned.
  LastNewAndFullMoon(lastNew, lastFull, nm);
  EXPECT_LT(lastNew, nm);
  EXPECT_NEAR(nm - lastNew, 29.5, 0.6);
  EXPECT_LT(lastFull, nm);
  EXPECT_GT(lastFull, lastNew);
  LastNewAndFullMoon(lastNew, lastFull, nm + 0.01);
  EXPECT_DOUBLE_EQ(lastNew, nm);
}

}  // namespace
