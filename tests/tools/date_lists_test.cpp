// The dates the planetary returns and the position search list, against swetest 2.10.03
// (apparent geocentric longitudes, UT): every crossing swetest's daily steps show in the
// searched span is listed, and at each listed moment swetest's longitudes a minute before
// and a minute after bracket the target (so the moment is right within a minute). The
// natal chart is cast in Paris with the clock one hour ahead of UT.
#include "chart/AstroEvent.h"
#include "chart/TimeSearches.h"
#include "foundation/JulianDate.h"
#include "tools/DateSearchLists.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DateLists : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    // 17 May 1980, 06:28:48 UT, Paris (clock at UT+1).
    natal = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.8534, 2.3488), 2444376.77, 107, -1.0);
  }
  std::unique_ptr<TAstroEvent> natal;
};

constexpr double kMinute = 1.0 / 1440.0;

// swetest's longitudes of a body (its letter) at `count` daily steps from `start`.
QList<double> DailyLongitudes(char body, double start, int count) {
  return SwetestNumbers({QStringLiteral("-bj%1").arg(start, 0, 'f', 8), QStringLiteral("-ut"),
                         QStringLiteral("-p") + QChar(body), QStringLiteral("-fl"), QStringLiteral("-n%1").arg(count),
                         QStringLiteral("-s1")});
}

double SwetestAt(char body, double jd) {
  const QList<double> v = SwetestNumbers({QStringLiteral("-bj%1").arg(jd, 0, 'f', 8), QStringLiteral("-ut"),
                                          QStringLiteral("-p") + QChar(body), QStringLiteral("-fl")});
  return v.isEmpty() ? std::nan("") : v.first();
}

// The days (start of the day of swetest's steps) in which the body crosses `target`.
std::vector<double> CrossingDays(char body, double start, int days, double target) {
  const QList<double> v = DailyLongitudes(body, start, days + 1);
  std::vector<double> found;
  for (int i = 0; i + 1 < v.size(); ++i) {
    double a = v[i], b = v[i + 1];
    UnwrapLongitudePair(a, b);
    if (LongitudeBetweenUnwrapped(target, a, b)) found.push_back(start + i);
  }
  return found;
}

// Checks a listed date list against swetest from `start` over `days`.
void ExpectTheCrossings(const std::vector<double>& listed, char body, double start, int days, double target) {
  const std::vector<double> days_ = CrossingDays(body, start, days, target);
  ASSERT_FALSE(days_.empty());
  ASSERT_EQ(listed.size(), days_.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(FormatJulDayText(2, listed[i]).toStdString());
    EXPECT_GE(listed[i], days_[i] - kMinute);
    EXPECT_LE(listed[i], days_[i] + 1.0 + kMinute);
    double a = SwetestAt(body, listed[i] - kMinute), b = SwetestAt(body, listed[i] + kMinute);
    UnwrapLongitudePair(a, b);
    EXPECT_TRUE(LongitudeBetweenUnwrapped(target, a, b)) << a << " " << b << " " << target;
  }
}

}  // namespace

// The cycles of TDlgCyclesRev against the published sidereal periods (NASA planetary fact
// sheets: Jupiter 4332.589 days, Saturn 10759.22 days), and the years the list shows.
TEST_F(DateLists, CycleLengths) {
  const std::vector<TReturnCycle> jupiter = ReturnCycles(5);
  ASSERT_EQ(jupiter.size(), 10u);
  EXPECT_NEAR(jupiter[0].offsetDays, 4332.59, 0.01);
  EXPECT_NEAR(jupiter[2].offsetDays, 3 * 4332.5893487, 1e-9);
  const int years[] = {12, 24, 35, 47, 59, 71, 83, 94, 106, 118};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(jupiter[i].years, years[i]) << i;
  const std::vector<TReturnCycle> saturn = ReturnCycles(6);
  ASSERT_EQ(saturn.size(), 4u);
  EXPECT_NEAR(saturn[0].offsetDays, 10759.22, 0.01);
  EXPECT_EQ(saturn[0].years, 29);
  EXPECT_EQ(saturn[1].years, 59);
  EXPECT_TRUE(ReturnCycles(4).empty());  // Mars is asked by a year
  EXPECT_EQ(ReturnOffsetDays(4, 2026, 1980), 46 * 365.25);
  EXPECT_EQ(ReturnOffsetDays(5, 4332.5, 1980), 4332.5);
}

// Jupiter's returns after one and two revolutions and Saturn's after one: 30 years.
TEST_F(DateLists, JupiterAndSaturnReturns) {
  struct Case {
    int planet;
    char swe;
    int cycle;  // index in ReturnCycles
  };
  for (const Case& c : {Case{5, '5', 0}, Case{5, '5', 1}, Case{6, '6', 0}}) {
    SCOPED_TRACE(c.planet * 10 + c.cycle);
    const double target = natal->Chart.Points[size_t(c.planet)].Longitude;
    ASSERT_LT(ArcBetween(target, SwetestAt(c.swe, 2444376.77)), 1e-5);
    const double offset = ReturnCycles(c.planet)[size_t(c.cycle)].offsetDays;
    const TDateList list = PlanetaryReturnDates(natal->Chart, c.planet, offset);
    ASSERT_EQ(list.error, TDateListError::None);
    // The search starts on 1 January of the year a year before the mean return and runs
    // to a year after the first return found.
    const TSplitJulDay from = SplitJulDay(2444376.77 + offset - 365.25);
    const double start = JulDay(1, 1, from.year, 1, 0.0);
    const int days = int(std::ceil(list.dates.front() + 365.25 - start));
    ExpectTheCrossings(list.dates, c.swe, start, days, target);
    EXPECT_LT(std::fabs(list.dates.front() - (2444376.77 + offset)), 400.0);
  }
}

// The Sun's ingress into each sign of 2026, and Mars over the natal cusp of house X.
TEST_F(DateLists, PassagesIntoSignsAndHouses) {
  const double jan2026 = JulDay(1, 1, 2026, 1, 0.0);
  for (int sign = 1; sign <= 12; ++sign) {
    SCOPED_TRACE(sign);
    const TDateList list = PassageDates(natal->Chart, 0, jan2026, 0, sign, -1.0);
    ASSERT_EQ(list.dates.size(), 1u);
    ExpectTheCrossings(list.dates, '0', jan2026, 366, (sign - 1) * 30.0 + 1e-8);
  }
  const double cuspX = natal->Chart.Cusps[9];
  const TDateList mars = PassageDates(natal->Chart, 4, jan2026, 10, -1, -1.0);
  ASSERT_EQ(mars.error, TDateListError::None);
  const int days = int(std::ceil(mars.dates.front() + 365.25 - jan2026));
  ExpectTheCrossings(mars.dates, '4', jan2026, days, cuspX);
  // A degree of a sign: 6°24´05” Sagittarius.
  const TDateList degree = PassageDates(natal->Chart, 0, jan2026, 0, 9, 246.4013888889);
  ASSERT_EQ(degree.dates.size(), 1u);
  ExpectTheCrossings(degree.dates, '0', jan2026, 366, 246.4013888889);
}

TEST_F(DateLists, DatesOutsideTheEphemerisAreRefused) {
  EXPECT_EQ(PassageDates(natal->Chart, 0, EphemerisLastJulDay + 10, 0, 1, -1.0).error, TDateListError::OutOfRange);
  EXPECT_EQ(PassageDates(natal->Chart, 0, EphemerisFirstJulDay - 10, 0, 1, -1.0).error, TDateListError::OutOfRange);
  EXPECT_EQ(PlanetaryReturnDates(natal->Chart, 9, 1e6).error, TDateListError::OutOfRange);
}
