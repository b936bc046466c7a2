// The eclipses of a year against swetest 2.10.03 (-solecl, -lunecl, -local -geopos), the
// central solar eclipses of two years as swetest lists them and as NASA's Canon gives them;
// the map's projection worked by hand.
#include "ephemerides/EclipseList.h"

#include "chart/AstroEvent.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr double kEclipseParisLat = 48.8566, kEclipseParisLon = 2.3522;
constexpr double kMinute = 1.0 / 1440;

struct TSwetestEclipse {
  QString type;  // "total", "annular", "partial", "penumb.", "annular-total"
  double maximum = 0;
  double begin = 0, end = 0;  // contacts of the second line (UT hours turned into Julian days)
  double magnitude = 0;
};

// The eclipses swetest lists from 1 January of `year` on, kept while they fall in `year`.
// Line one: type, date, time, ..., Julian day of the maximum last; line two: the contact
// times, first and last the begin and end (solar: on the Earth; lunar: penumbral).
QList<TSwetestEclipse> SwetestEclipses(int year, bool lunar, bool local = false) {
  QStringList args = {lunar ? QStringLiteral("-lunecl") : QStringLiteral("-solecl"),
                      QStringLiteral("-b1.1.%1").arg(year), QStringLiteral("-n8")};
  if (local) args << QStringLiteral("-local") << QStringLiteral("-geopos%1,%2,0").arg(kEclipseParisLon).arg(kEclipseParisLat);
  const QStringList lines = SwetestOutput(args).split('\n', Qt::SkipEmptyParts);
  static const QRegularExpression head(
      QStringLiteral("^(\\S+)\\s.*?(\\d+)\\.(\\d+)\\.(-?\\d+)\\s+(\\d+):\\s*(\\d+):\\s*([\\d.]+)\\s+(.*)\\s(\\d+\\.\\d+)\\s*$"));
  static const QRegularExpression time(QStringLiteral("(\\d+):\\s*(\\d+):\\s*([\\d.]+)"));
  QList<TSwetestEclipse> out;
  for (int i = 0; i < lines.size(); ++i) {
    const QRegularExpressionMatch m = head.match(lines[i]);
    if (!m.hasMatch()) continue;
    if (m.captured(4).toInt() != year) break;
    TSwetestEclipse e;
    e.type = m.captured(1);
    e.maximum = m.captured(9).toDouble();
    const QString rest = m.captured(8).trimmed();
    e.magnitude = rest.section(QLatin1Char('/'), 0, 0).section(QRegularExpression(QStringLiteral("\\s+")), -1).toDouble();
    if (i + 1 < lines.size()) {
      QList<double> hours;
      auto it = time.globalMatch(lines[i + 1]);
      while (it.hasNext()) {
        const auto t = it.next();
        hours << t.captured(1).toDouble() + t.captured(2).toDouble() / 60 + t.captured(3).toDouble() / 3600;
      }
      // Each contact on the day nearest the maximum.
      auto near = [&e](double h) {
        const double day = std::floor(e.maximum + 0.5) - 0.5;
        double jd = day + h / 24;
        while (jd - e.maximum > 0.5) jd -= 1;
        while (e.maximum - jd > 0.5) jd += 1;
        return jd;
      };
      if (!hours.isEmpty()) {
        e.begin = near(hours.first());
        e.end = near(hours.last());
      }
    }
    out << e;
  }
  return out;
}

int KindFlag(const QString& type) {
  if (type.startsWith(QLatin1String("annular-total")) || type.startsWith(QLatin1String("hybrid")))
    return SE_ECL_ANNULAR_TOTAL;
  if (type.startsWith(QLatin1String("total"))) return SE_ECL_TOTAL;
  if (type.startsWith(QLatin1String("annular"))) return SE_ECL_ANNULAR;
  if (type.startsWith(QLatin1String("penumb"))) return SE_ECL_PENUMBRAL;
  return SE_ECL_PARTIAL;
}
constexpr int kKindBits = SE_ECL_TOTAL | SE_ECL_ANNULAR | SE_ECL_PARTIAL | SE_ECL_ANNULAR_TOTAL | SE_ECL_PENUMBRAL;

class EclipseListTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    // Paris in winter: the clock an hour ahead of UT; the list is in UT whatever the zone.
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), kEclipseParisLat, kEclipseParisLon),
                   swe_julday(2024, 1, 1, 12, SE_GREG_CAL), 107, -1.0);
  }
  TAstroEvent chart;
};

// Solar, then lunar, each by date; maximum, begin and end within a minute, the type's
// kind bit as the ephemeris's flags; solar magnitudes at Paris against -local (0 where
// swetest finds the eclipse not seen there), lunar umbral magnitudes where the maximum
// is seen at Paris.
TEST_F(EclipseListTest, YearsAgainstSwetest) {
  for (int year : {1999, 2017, 2024, 2026, 2027}) {
    QString error;
    const std::vector<TRecEclipse> list = ComputeEclipseYear(chart, year, &error);
    EXPECT_TRUE(error.isEmpty()) << year;
    const QList<TSwetestEclipse> solar = SwetestEclipses(year, false), lunar = SwetestEclipses(year, true);
    ASSERT_EQ(int(list.size()), solar.size() + lunar.size()) << year;
    const QList<TSwetestEclipse> localSolar = SwetestEclipses(year, false, true);
    const QList<TSwetestEclipse> localLunar = SwetestEclipses(year, true, true);
    for (int i = 0; i < int(list.size()); ++i) {
      const bool isLunar = i >= solar.size();
      const TSwetestEclipse& s = isLunar ? lunar[i - solar.size()] : solar[i];
      const TRecEclipse& e = list[size_t(i)];
      const std::string what = std::to_string(year) + " #" + std::to_string(i) + " " + s.type.toStdString();
      EXPECT_EQ(e.Kind, isLunar ? 1 : 0) << what;
      EXPECT_NEAR(e.Maximum, s.maximum, kMinute) << what;
      EXPECT_NEAR(e.Begin, s.begin, kMinute) << what;
      EXPECT_NEAR(e.End, s.end, kMinute) << what;
      EXPECT_EQ(e.Type & kKindBits, KindFlag(s.type)) << what << " flags " << e.Type;
      EXPECT_FALSE(e.TypeText.isEmpty());
      if (!isLunar) {
        double expected = 0;
        for (const TSwetestEclipse& l : localSolar)
          if (std::abs(l.maximum - e.Maximum) < 0.5) expected = l.magnitude;
        EXPECT_NEAR(e.Magnitude, expected, 0.001) << what;
      } else {
        for (const TSwetestEclipse& l : localLunar)
          if (std::abs(l.maximum - e.Maximum) < kMinute) EXPECT_NEAR(e.Magnitude, s.magnitude, 0.001) << what;
      }
    }
  }
}

// The four central solar eclipses of 2017 and 2024 as swetest 2.10.03 lists them
// (swetest -solecl -b1.1.2017 -n2 and -b1.1.2024 -n2): greatest eclipse in UT and type,
// fixed here so that the list is held to them even where swetest is not run. 2017 Feb 26
// 14:53:23.7 annular, 2017 Aug 21 18:25:31.7 total, 2024 Apr 08 18:17:20.4 total, 2024 Oct
// 02 18:45:04.2 annular; within a minute.
TEST_F(EclipseListTest, CentralSolarEclipsesOf2017And2024) {
  struct TCentral {
    int year, month, day;
    double utHours;
    int kind;
  };
  const TCentral central[] = {
      {2017, 2, 26, 14 + 53 / 60.0 + 23.7 / 3600.0, SE_ECL_ANNULAR},
      {2017, 8, 21, 18 + 25 / 60.0 + 31.7 / 3600.0, SE_ECL_TOTAL},
      {2024, 4, 8, 18 + 17 / 60.0 + 20.4 / 3600.0, SE_ECL_TOTAL},
      {2024, 10, 2, 18 + 45 / 60.0 + 4.2 / 3600.0, SE_ECL_ANNULAR},
  };
  for (const TCentral& c : central) {
    const double ut = swe_julday(c.year, c.month, c.day, c.utHours, SE_GREG_CAL);
    const std::vector<TRecEclipse> list = ComputeEclipseYear(chart, c.year);
    bool found = false;
    for (const TRecEclipse& e : list)
      if (e.Kind == 0 && std::abs(e.Maximum - ut) < kMinute) {
        found = true;
        EXPECT_EQ(e.Type & kKindBits, c.kind) << c.year << "-" << c.month;
      }
    EXPECT_TRUE(found) << c.year << "-" << c.month << "-" << c.day;
  }
}

// The same four eclipses against NASA's Five Millennium Canon of Solar Eclipses (Espenak
// and Meeus, greatest eclipse in Terrestrial Time, whose ΔT differs from the Swiss
// Ephemeris's by a few seconds, so the times are compared in TT): 2017 Feb 26 14:54:33
// annular, 2017 Aug 21 18:26:40 total, 2024 Apr 08 18:18:29 total, 2024 Oct 02 18:46:13
// annular. The two ephemerides (VSOP87/ELP2000-82 and JPL) agree to a few seconds: within
// 10 s here.
TEST_F(EclipseListTest, GreatestEclipsesAgainstTheNasaCanon) {
  struct TCanon {
    int year, month, day, h, m, s;
    int kind;
  };
  const TCanon canon[] = {
      {2017, 2, 26, 14, 54, 33, SE_ECL_ANNULAR},
      {2017, 8, 21, 18, 26, 40, SE_ECL_TOTAL},
      {2024, 4, 8, 18, 18, 29, SE_ECL_TOTAL},
      {2024, 10, 2, 18, 46, 13, SE_ECL_ANNULAR},
  };
  for (const TCanon& c : canon) {
    const double tt = swe_julday(c.year, c.month, c.day, c.h + c.m / 60.0 + c.s / 3600.0, SE_GREG_CAL);
    const std::vector<TRecEclipse> list = ComputeEclipseYear(chart, c.year);
    int found = 0;
    for (const TRecEclipse& e : list)
      if (e.Kind == 0 && std::abs(e.Maximum + swe_deltat(e.Maximum) - tt) < 0.5) {
        ++found;
        EXPECT_NEAR((e.Maximum + swe_deltat(e.Maximum) - tt) * 86400.0, 0.0, 10.0) << c.year << "-" << c.month;
        EXPECT_EQ(e.Type & kKindBits, c.kind) << c.year << "-" << c.month;
      }
    EXPECT_EQ(found, 1) << c.year << "-" << c.month << "-" << c.day;
  }
}

// Worked by hand from x = 1.2 λ + 232, y = (191 sin φ + 696 − 10.571 φ) / 4.46:
// (0, 0) → (232, 156); Paris (48.8566 N, 2.3522 E) → (235, 73), as
// (191 × 0.75288 + 696 − 516.47) / 4.46 = 72.505 → 73;
// (-33.87, 151.21) → (413.45, 212.46) → (413, 212).
TEST(EclipseMap, ProjectionWorkedByHand) {
  EXPECT_EQ(EclipseMapPoint(0, 0), QPoint(232, 156));
  EXPECT_EQ(EclipseMapPoint(kEclipseParisLat, kEclipseParisLon), QPoint(235, 73));
  EXPECT_EQ(EclipseMapPoint(-33.87, 151.21), QPoint(413, 212));
}

// The map of the total eclipse of 8 April 2024: red along its path (Mexico, Texas), none
// over a place far from it (Paris).
TEST_F(EclipseListTest, MapShowsThePath) {
  const std::vector<TRecEclipse> list = ComputeEclipseYear(chart, 2024);
  ASSERT_FALSE(list.empty());
  const QImage map = EclipseMap(&list[0]);
  EXPECT_EQ(map.size(), QSize(kEclipseMapWidth, kEclipseMapHeight));
  const std::vector<QPointF> path = SolarEclipsePath(list[0].Maximum);
  ASSERT_GE(path.size(), 8u);
  auto reddish = [&map](QPoint p) {
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = map.pixelColor(p + QPoint(dx, dy));
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
      }
    return false;
  };
  // A point in the middle of the path (the first is never a line's end).
  const QPointF mid = path[path.size() / 2];
  EXPECT_TRUE(reddish(EclipseMapPoint(mid.y(), mid.x())));
  EXPECT_FALSE(reddish(EclipseMapPoint(kEclipseParisLat, kEclipseParisLon)));
  // The lunar eclipse's map has no path.
  const QImage lunar = EclipseMap(&list.back());
  EXPECT_FALSE([&] {
    for (int y = 0; y < lunar.height(); ++y)
      for (int x = 0; x < lunar.width(); ++x) {
        const QColor c = lunar.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
      }
    return false;
  }());
}

}  // namespace
