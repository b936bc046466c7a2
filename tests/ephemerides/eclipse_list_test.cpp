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
  double magnitude = 0;   // solar: the first magnitude; lunar: umbral
  double penumbral = 0;   // lunar: the penumbral magnitude
};

// The eclipses swetest lists from 1 January of `year` on, kept while they fall in `year`.
// Line one: type, date, time, ..., Julian day of the maximum last; line two: the contact
// times, first and last the begin and end (solar: on the Earth; lunar: penumbral).
QList<TSwetestEclipse> SwetestEclipses(int year, bool lunar, bool local = false, double lon = kEclipseParisLon,
                                       double lat = kEclipseParisLat) {
  QStringList args = {lunar ? QStringLiteral("-lunecl") : QStringLiteral("-solecl"),
                      QStringLiteral("-b1.1.%1").arg(year), QStringLiteral("-n8")};
  if (local) args << QStringLiteral("-local") << QStringLiteral("-geopos%1,%2,0").arg(lon).arg(lat);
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
    e.penumbral = rest.section(QLatin1Char('/'), 1, 1).section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toDouble();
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
// kind bit as the ephemeris's flags; the magnitudes at Paris against -local (0 and not
// seen where swetest finds the eclipse not seen there; the greatest seen where the
// maximum is below the horizon); lunar magnitudes umbral, penumbral for a penumbral
// eclipse.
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
      const QList<TSwetestEclipse>& local = isLunar ? localLunar : localSolar;
      const TSwetestEclipse* seen = nullptr;
      for (const TSwetestEclipse& l : local)
        if (std::abs(l.maximum - e.Maximum) < 0.5) seen = &l;
      EXPECT_EQ(e.Seen, seen != nullptr) << what;
      if (!isLunar) {
        EXPECT_NEAR(e.Magnitude, seen ? seen->magnitude : 0.0, 0.001) << what;
      } else {
        // An umbral eclipse of which Paris sees only the penumbral phase is measured so.
        const bool umbralKind = (e.Type & SE_ECL_PENUMBRAL) == 0;
        EXPECT_EQ(e.Penumbral, !umbralKind || (seen && seen->magnitude <= 0)) << what;
        if (seen) { EXPECT_NEAR(e.Magnitude, e.Penumbral ? seen->penumbral : seen->magnitude, 0.001) << what; }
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

bool ReddishNear(const QImage& map, QPoint p) {
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      const QPoint q = p + QPoint(dx, dy);
      if (!map.rect().contains(q)) continue;
      const QColor c = map.pixelColor(q);
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
    }
  return false;
}

// The map of the total eclipse of 8 April 2024: red along its path (Mexico, Texas), none
// over a place far from it (Paris).
TEST_F(EclipseListTest, MapShowsThePath) {
  const std::vector<TRecEclipse> list = ComputeEclipseYear(chart, 2024);
  ASSERT_FALSE(list.empty());
  const QImage map = EclipseMap(&list[0]);
  EXPECT_EQ(map.size(), QSize(kEclipseMapWidth, kEclipseMapHeight));
  const TSolarEclipseTrack track = SolarEclipseTrack(list[0].Maximum);
  ASSERT_GE(track.CentralLine.size(), 8u);
  const TEclipsePathPoint& mid = track.CentralLine[track.CentralLine.size() / 2];
  EXPECT_TRUE(ReddishNear(map, EclipseMapPoint(mid.Latitude, mid.Longitude)));
  EXPECT_FALSE(ReddishNear(map, EclipseMapPoint(kEclipseParisLat, kEclipseParisLon)));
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

// The two central eclipses of 2026 against swetest 2.10.03:
//   swetest -solecl -b1.2.2026 -n2
//   annular 17.02.2026 12:11:53.3, annular phase 11:43:04.0 to 12:41:04.2 UT,
//     greatest eclipse 87°03'33" E 64°41'02" S;
//   total 12.08.2026 17:45:59.2, total phase 16:58:09.4 to 18:34:00.7 UT,
//     greatest eclipse 25°06'17" W 65°09'55" N.
// The central line lies within the central phase (the shadow's axis meets the Earth a few
// minutes after the shadow's edge does); its point at the maximum is the greatest
// eclipse (within 0.01 deg); every point of it is where swetest -solecl -local at that
// place finds the eclipse annular or total, greatest there within two minutes of the
// point's moment (interior points, every fourth). The map is red along it and nowhere
// near the places the former drawing wandered to (north of Madagascar; off Senegal).
TEST_F(EclipseListTest, CentralLinesOf2026AgainstSwetest) {
  auto ut = [](int d, int m, int h, int mi, double s) { return swe_julday(2026, m, d, h + mi / 60.0 + s / 3600.0, SE_GREG_CAL); };
  struct Case {
    const char* name;
    double maximum, phaseBegin, phaseEnd;
    double greatestLon, greatestLat;
    const char* localType;
    double notNearLat, notNearLon;
  };
  const Case cases[] = {
      {"17 Feb 2026", ut(17, 2, 12, 11, 53.3), ut(17, 2, 11, 43, 4.0), ut(17, 2, 12, 41, 4.2),
       87 + 3 / 60.0 + 33 / 3600.0, -(64 + 41 / 60.0 + 2 / 3600.0), "annular", -12, 48},
      {"12 Aug 2026", ut(12, 8, 17, 45, 59.2), ut(12, 8, 16, 58, 9.4), ut(12, 8, 18, 34, 0.7),
       -(25 + 6 / 60.0 + 17 / 3600.0), 65 + 9 / 60.0 + 55 / 3600.0, "total", 14.5, -17.5},
  };
  const std::vector<TRecEclipse> year = ComputeEclipseYear(chart, 2026);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRecEclipse* eclipse = nullptr;
    for (const TRecEclipse& e : year)
      if (e.Kind == 0 && std::abs(e.Maximum - c.maximum) < kMinute) eclipse = &e;
    ASSERT_NE(eclipse, nullptr);
    const TSolarEclipseTrack track = SolarEclipseTrack(eclipse->Maximum);
    ASSERT_TRUE(track.Found);
    EXPECT_NEAR(track.Greatest.Longitude, c.greatestLon, 0.01);
    EXPECT_NEAR(track.Greatest.Latitude, c.greatestLat, 0.01);
    EXPECT_GE(track.CentralBegin, c.phaseBegin);
    EXPECT_LT(track.CentralBegin - c.phaseBegin, 10 * kMinute);
    EXPECT_LE(track.CentralEnd, c.phaseEnd);
    EXPECT_LT(c.phaseEnd - track.CentralEnd, 10 * kMinute);
    ASSERT_GE(track.CentralLine.size(), 30u);
    EXPECT_LT(track.CentralLine.front().JulDay - track.CentralBegin, 2 * kMinute);
    EXPECT_LT(track.CentralEnd - track.CentralLine.back().JulDay, 2 * kMinute);
    for (size_t i = 3; i + 3 < track.CentralLine.size(); i += 4) {
      const TEclipsePathPoint& p = track.CentralLine[i];
      const QStringList lines =
          SwetestOutput({QStringLiteral("-solecl"), QStringLiteral("-local"), QStringLiteral("-bj%1").arg(p.JulDay - 1, 0, 'f', 6),
                         QStringLiteral("-geopos%1,%2,0").arg(p.Longitude, 0, 'f', 6).arg(p.Latitude, 0, 'f', 6)})
              .split('\n', Qt::SkipEmptyParts);
      // Without its header, the first line is the eclipse: its type, date, local maximum.
      ASSERT_GE(lines.size(), 1);
      const QStringList words = lines[0].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
      ASSERT_GE(words.size(), 3);
      EXPECT_EQ(words[0], QLatin1String(c.localType)) << i << " " << lines[0].toStdString();
      const QStringList hms = words[2].split(u':');
      ASSERT_EQ(hms.size(), 3);
      const double localMax = std::floor(p.JulDay - 0.5) + 0.5 +
                              (hms[0].toDouble() + hms[1].toDouble() / 60 + hms[2].toDouble() / 3600) / 24;
      EXPECT_NEAR(localMax, p.JulDay, 2 * kMinute) << i;
    }
    const QImage map = EclipseMap(eclipse);
    const TEclipsePathPoint& mid = track.CentralLine[track.CentralLine.size() / 2];
    EXPECT_TRUE(ReddishNear(map, EclipseMapPoint(mid.Latitude, mid.Longitude)));
    EXPECT_TRUE(ReddishNear(map, EclipseMapPoint(c.greatestLat, c.greatestLon)));
    EXPECT_FALSE(ReddishNear(map, EclipseMapPoint(c.notNearLat, c.notNearLon)));
  }
  // February's line lies in the far south; August's runs from the Arctic to Spain.
  const TSolarEclipseTrack february = SolarEclipseTrack(cases[0].maximum);
  for (const TEclipsePathPoint& p : february.CentralLine) EXPECT_LT(p.Latitude, -45) << p.JulDay;
  const TSolarEclipseTrack august = SolarEclipseTrack(cases[1].maximum);
  ASSERT_FALSE(august.CentralLine.empty());
  EXPECT_GT(august.CentralLine.front().Latitude, 70);
  EXPECT_GT(august.CentralLine.back().Latitude, 36);
  EXPECT_LT(august.CentralLine.back().Latitude, 44);
  EXPECT_GT(august.CentralLine.back().Longitude, -10);
  EXPECT_LT(august.CentralLine.back().Longitude, 6);
}

// The magnitudes at a place, against swetest 2.10.03 -local:
//   swetest -solecl -local -b11.8.2026 -geopos12.4964,41.9028,0 (Rome): partial, greatest
//     seen 0.7544 at 18:11:51.5 UT, as the Sun sets (swetest -rise -discbottom -p0: set
//     18:11:33.5): the maximum is below the horizon;
//   the same at Paris (2.3522, 48.8566): 0.9311 at 18:17:21.8, the Sun up until 19:09;
//   swetest -lunecl -local -b1.1.2027 -geopos2.3522,48.8566,0: penumbral, 20 Feb 2027
//     23:12:52.8, 0.0000/0.9266 (umbral/penumbral): the penumbral magnitude, labelled;
//   swetest -lunecl -local -b1.3.2026 -geopos-63.57,44.65,0 (Halifax): partial, greatest
//     seen 0.8063 (umbral) at 10:46:54.2 UT, as the Moon sets (the maximum, 11:33:41, is
//     below the horizon); Paris does not see that eclipse.
TEST_F(EclipseListTest, MagnitudesAtThePlaceSayWhatTheyMeasure) {
  struct Case {
    const char* place;
    double lat, lon;
    int year;
    double maximum;
    bool seen, maxBelow, penumbral;
    double magnitude;
    const char* after;  // what follows the magnitude in its cell, in French
  };
  const double aug12 = 2461265.240269, feb20 = 2461457.467278, mar3 = 2461102.981727;
  const Case cases[] = {
      {"Rome", 41.9028, 12.4964, 2026, aug12, true, true, false, 0.7544, "<span title="},
      {"Paris", kEclipseParisLat, kEclipseParisLon, 2026, aug12, true, false, false, 0.9311, "</a></p>"},
      {"Paris", kEclipseParisLat, kEclipseParisLon, 2027, feb20, true, false, true, 0.9266, " (pénombre)</p>"},
      {"Halifax", 44.65, -63.57, 2026, mar3, true, true, false, 0.8063, " (ombre)<span title="},
      {"Paris", kEclipseParisLat, kEclipseParisLon, 2026, mar3, false, false, false, 0, "non visible</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.year));
    TAstroEvent here;
    ComputeChartAt(here, TestPlace(QString::fromLatin1(c.place), c.lat, c.lon), swe_julday(c.year, 1, 1, 12, SE_GREG_CAL),
                   107, -1.0);
    const std::vector<TRecEclipse> list = ComputeEclipseYear(here, c.year);
    const TRecEclipse* e = nullptr;
    for (const TRecEclipse& r : list)
      if (std::abs(r.Maximum - c.maximum) < kMinute) e = &r;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Seen, c.seen);
    EXPECT_EQ(e->MaxBelowHorizon, c.maxBelow);
    EXPECT_EQ(e->Penumbral, c.penumbral);
    if (c.seen) { EXPECT_NEAR(e->Magnitude, c.magnitude, 0.0005); }
    const QString rows = EclipseTableRows(here, {*e});
    // The magnitude to five figures, as the list has always shown it.
    const QString number = c.seen ? QString::number(e->Magnitude, 'g', 5) : QString();
    EXPECT_TRUE(rows.contains(number + QString::fromUtf8(c.after))) << rows.toStdString();
    const QString note = EclipseTableNote({*e}, QString::fromLatin1(c.place));
    EXPECT_EQ(note.isEmpty(), !c.maxBelow);
    if (c.maxBelow) { EXPECT_TRUE(note.contains(QString::fromLatin1(c.place))); }
  }
}

// The legend under the map of 12 August 2026: the date, where the eclipse is greatest
// (65°10' N 25°06' W, swetest's 65°09'55" N 25°06'17" W to the minute) and when its
// central line runs (UT; the central phase 17:00 to 18:32, within the total phase of
// swetest, 16:58 to 18:34).
TEST_F(EclipseListTest, LegendSaysWhereAndWhen) {
  const std::vector<TRecEclipse> list = ComputeEclipseYear(chart, 2026);
  const TRecEclipse* august = nullptr;
  for (const TRecEclipse& e : list)
    if (e.Kind == 0 && std::abs(e.Maximum - 2461265.240269) < kMinute) august = &e;
  ASSERT_NE(august, nullptr);
  const QString legend = EclipseLegend(chart.Chart.Date, *august);
  EXPECT_TRUE(legend.contains(QString::fromUtf8("plus grande éclipse en 65°10’ N 25°06’ W"))) << legend.toStdString();
  EXPECT_TRUE(legend.contains(QStringLiteral("ligne centrale de 17:00 à 18:32 (TU)"))) << legend.toStdString();
}

}  // namespace
