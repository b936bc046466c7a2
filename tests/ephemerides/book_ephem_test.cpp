// The month table of the ephemeris book, its eclipses and lunar phases, against swetest;
// the page built from them.
#include "ephemerides/BookEphem.h"

#include "chart/AstroEvent.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"
#include "../transits/zone_atlases.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

namespace {

class BookEphemTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    Vars.SVPUsed = 1;  // Lahiri, swetest -sid1
    Vars.DiffsvpAnayamsa = 0;
    Vars.Opts[0] = false;
    Vars.UseTopocentricsPositions = false;
    // The phases are given on the clock of Paris (UT+1 in winter, UT+2 in summer).
    Vars.VillePredefine.namecity = QStringLiteral("Paris");
    Vars.VillePredefine.lat = 48.8566;
    Vars.VillePredefine.lon = 2.3522;
    Vars.VillePredefine.timezone = QStringLiteral("Europe/Paris");
    ComputeParisChart2000(chart);
    keptAtlas = AtlasService();
    InstallAtlasService(&paris);
  }
  void TearDown() override {
    InstallAtlasService(keptAtlas);
    TPlacidusDatabaseTest::TearDown();
  }
  // The month computed on the worked chart.
  std::unique_ptr<TBookEphemMonth> ComputedMonth(int month, int year) {
    auto book = std::make_unique<TBookEphemMonth>(chart);
    book->Month = month;
    book->Year = year;
    book->ComputeMonth();
    return book;
  }
  TParisAtlas paris;
  TAtlasService* keptAtlas = nullptr;
  TAstroEvent chart;
};

// swetest's body letters for the points 0-10, 12, 13 and 18-22 (the node of the options).
QString SwetestBodies() {
  return QStringLiteral("0123456789") + (Vars.UseTrueNodes ? u't' : u'm') + QStringLiteral("ABDFGHI");
}
constexpr int kPoints[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 18, 19, 20, 21, 22};

double Arc(double a, double b) { return ArcBetween(a, b); }

// swetest 2.10.03: swetest -b1.M.Y -ut0 -n<days> -p<bodies> -flbads [-hel|-sid1] -head;
// 1" (the page prints whole seconds), right ascension 1 s of time.
TEST_F(BookEphemTest, MonthTableAgreesWithSwetest) {
  struct Case {
    int month, year, days;
  };
  const Case cases[] = {
      {3, 1500, 31},  // before the Gregorian reform: swetest takes the Julian calendar too
      {2, 2024, 29},  // a leap February
      {2, 2023, 28},  // a common February
      {4, 2024, 30},  // Mercury retrograde from 1 April 22h UT to 25 April 13h UT
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.month).arg(c.year).toStdString());
    const std::unique_ptr<TBookEphemMonth> computed = ComputedMonth(c.month, c.year);
    const TBookEphemMonth& book = *computed;
    ASSERT_EQ(book.DayCount, c.days);
    const QString date = QStringLiteral("-b1.%1.%2").arg(c.month).arg(c.year);
    const QStringList base = {date, QStringLiteral("-ut0"), QStringLiteral("-n%1").arg(c.days),
                              QStringLiteral("-p") + SwetestBodies(), QStringLiteral("-flbads")};
    const QStringList geo = SwetestOutput(base).split('\n', Qt::SkipEmptyParts);
    const QStringList sid = SwetestOutput(base + QStringList{QStringLiteral("-sid1")}).split('\n', Qt::SkipEmptyParts);
    // swetest gives no heliocentric place to the Sun, the Moon, the node and the apogees.
    QStringList helioArgs = base;
    helioArgs[3] = QStringLiteral("-p23456789DFGHI");
    const QStringList hel = SwetestOutput(helioArgs + QStringList{QStringLiteral("-hel")}).split('\n', Qt::SkipEmptyParts);
    static constexpr int kHelioPoints[] = {2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 20, 21, 22};
    const int nh = int(std::size(kHelioPoints));
    ASSERT_EQ(hel.size(), c.days * nh);
    const int n = int(std::size(kPoints));
    ASSERT_EQ(geo.size(), c.days * n);
    ASSERT_EQ(sid.size(), c.days * n);
    bool mercuryTurned = false;
    for (int d = 0; d < c.days; ++d)
      for (int k = 0; k < n; ++k) {
        const int p = kPoints[k];
        const QStringList g = geo[d * n + k].split(' ', Qt::SkipEmptyParts);
        const QStringList s = sid[d * n + k].split(' ', Qt::SkipEmptyParts);
        const TBookEphemEntry& e = book.Days[size_t(p)][size_t(d)];
        SCOPED_TRACE(QStringLiteral("day %1 point %2").arg(d + 1).arg(p).toStdString());
        EXPECT_LT(Arc(e.Longitude, g[0].toDouble()) * 3600, 1.0);
        EXPECT_LT(std::fabs(e.Latitude - g[1].toDouble()) * 3600, 1.0);
        EXPECT_LT(Arc(e.RightAscension * 15, g[2].toDouble()) * 240, 1.0);
        EXPECT_LT(std::fabs(e.Declination - g[3].toDouble()) * 3600, 1.0);
        EXPECT_EQ(e.Retrograde, g[4].toDouble() < 0 ? 1 : 0);
        EXPECT_LT(Arc(e.SiderealLongitude, s[0].toDouble()) * 3600, 1.0);
        if (p == 2 && d > 0 && e.Retrograde != book.Days[2][size_t(d - 1)].Retrograde) mercuryTurned = true;
      }
    for (int d = 0; d < c.days; ++d)
      for (int k = 0; k < nh; ++k) {
        const double h = hel[d * nh + k].split(' ', Qt::SkipEmptyParts)[0].toDouble();
        EXPECT_LT(Arc(book.Days[size_t(kHelioPoints[k])][size_t(d)].HelioLongitude, h) * 3600, 1.0)
            << "day " << d + 1 << " point " << kHelioPoints[k];
      }
    // The south node is the north node's opposite.
    EXPECT_LT(Arc(book.Days[11][0].Longitude, book.Days[10][0].Longitude + 180) * 3600, 1.0);
    if (c.month == 4 && c.year == 2024) {
      EXPECT_TRUE(mercuryTurned);
      EXPECT_EQ(book.Days[2][0].Retrograde, 0);
      EXPECT_EQ(book.Days[2][1].Retrograde, 1);
      EXPECT_EQ(book.Days[2][24].Retrograde, 1);
      EXPECT_EQ(book.Days[2][25].Retrograde, 0);
    }
    // Sidereal time of 0h at Greenwich: swetest's ARMC at longitude 0 over 15.
    const QStringList houses = SwetestOutput({date, QStringLiteral("-ut0"), QStringLiteral("-p"),
                                              QStringLiteral("-house0,0,P"), QStringLiteral("-fPl")})
                                   .split('\n', Qt::SkipEmptyParts);
    for (const QString& line : houses)
      if (line.startsWith(QLatin1String("ARMC")))
        { EXPECT_LT(std::fabs(book.Days[0][0].SiderealTime * 15 - line.mid(4).trimmed().toDouble()) * 240, 1.0); }
  }
}

// The sidereal displays and the corrected Black Moon, February 2024 with Lahiri (swetest
// 2.10.03 -sid1): the heliocentric sidereal longitude (display 7) against -hel -sid1, the
// declination shown with the sidereal zodiac (display 4) against swetest's declination of
// date, both to 1"; point 14 worked by hand from swetest's Sun and mean apogee, each day at
// 0h UT: the mean apogee moved by 12.5333 degrees times the sine of twice its distance to
// the Sun, to 1".
TEST_F(BookEphemTest, SiderealDisplaysAndTheCorrectedBlackMoon) {
  Vars.Opts[0] = true;
  const std::unique_ptr<TBookEphemMonth> computed = ComputedMonth(2, 2024);
  Vars.Opts[0] = false;
  const TBookEphemMonth& book = *computed;
  ASSERT_EQ(book.DayCount, 29);
  const QStringList base = {QStringLiteral("-b1.2.2024"), QStringLiteral("-ut0"), QStringLiteral("-n29"),
                            QStringLiteral("-head")};
  const QStringList hel = SwetestOutput(base + QStringList{QStringLiteral("-p23456789"), QStringLiteral("-fl"),
                                                           QStringLiteral("-hel"), QStringLiteral("-sid1")})
                              .split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(hel.size(), 29 * 8);
  const QStringList dec = SwetestOutput(base + QStringList{QStringLiteral("-p0123456789"), QStringLiteral("-fd")})
                              .split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(dec.size(), 29 * 10);
  const QStringList sunApogee = SwetestOutput(base + QStringList{QStringLiteral("-p0A"), QStringLiteral("-fl")})
                                    .split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(sunApogee.size(), 29 * 2);
  for (int d = 0; d < 29; ++d) {
    SCOPED_TRACE(QStringLiteral("day %1").arg(d + 1).toStdString());
    for (int k = 0; k < 8; ++k)
      EXPECT_LT(Arc(book.Days[size_t(k + 2)][size_t(d)].HelioLongitudeZodiac, hel[d * 8 + k].toDouble()) * 3600, 1.0)
          << "point " << k + 2;
    for (int k = 0; k < 10; ++k)
      EXPECT_LT(std::fabs(book.Days[size_t(k)][size_t(d)].ChartDeclination - dec[d * 10 + k].toDouble()) * 3600, 1.0)
          << "point " << k;
    const double sun = sunApogee[d * 2].toDouble(), apogee = sunApogee[d * 2 + 1].toDouble();
    const double corrected = apogee + 12.5333333333333 * std::sin(2.0 * (sun - apogee) * M_PI / 180.0);
    EXPECT_LT(Arc(book.Days[14][size_t(d)].Longitude, corrected) * 3600, 1.0);
  }
}

// October 1582 lost ten days to the reform: 21 rows, the 4th followed by the 15th.
TEST_F(BookEphemTest, October1582HasTwentyOneDays) {
  TBookEphemMonth book(chart);
  book.Month = 10;
  book.Year = 1582;
  book.ComputeMonth();
  EXPECT_EQ(book.DayCount, 21);
}

// swetest -solecl / -lunecl from the 1st of the month, maxima within a minute; the
// phases against the Moon-Sun elongation of swetest (-d0) at the moment shown, on the
// clock of Paris: within a minute of motion (0.01 deg).
TEST_F(BookEphemTest, EclipsesAndPhasesOfTheMonth) {
  struct Case {
    int month, year;
    double parisOffsetHours;
  };
  // January 2003 and July 2008: months whose phases the lunations of the 1st and of the
  // last day alone all miss.
  const Case cases[] = {{4, 2024, 2}, {3, 2024, 1}, {2, 2018, 1}, {1, 2003, 1}, {7, 2008, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.month).arg(c.year).toStdString());
    const std::unique_ptr<TBookEphemMonth> computed = ComputedMonth(c.month, c.year);
    const TBookEphemMonth& book = *computed;
    const double start = swe_julday(c.year, c.month, 1, 0, SE_GREG_CAL);
    const double end = swe_julday(c.month == 12 ? c.year + 1 : c.year, c.month % 12 + 1, 1, 0, SE_GREG_CAL);
    // Every eclipse swetest finds in the month is listed, and only those.
    int expected = 0;
    for (const char* kind : {"-solecl", "-lunecl"}) {
      const QStringList lines = SwetestOutput({QLatin1String(kind), QStringLiteral("-b1.%1.%2").arg(c.month).arg(c.year),
                                               QStringLiteral("-n3")})
                                    .split('\n', Qt::SkipEmptyParts);
      for (const QString& line : lines) {
        // The first line of each eclipse ends with the Julian day of its maximum.
        if (!line.contains(QLatin1String("solar")) && !line.contains(QLatin1String("lunar"))) continue;
        const double jd = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).last().toDouble();
        if (jd < start || jd > end) continue;
        ++expected;
        bool found = false;
        for (const TBookEclipse& e : book.Eclipses)
          found = found || (e.Solar == (QLatin1String(kind) == QLatin1String("-solecl")) && std::fabs(e.JulDay - jd) * 1440 < 1);
        EXPECT_TRUE(found) << line.toStdString();
      }
    }
    EXPECT_EQ(int(book.Eclipses.size()), expected);
    EXPECT_EQ(book.EclipseLines.size(), expected);
    static constexpr double kElongation[4] = {0, 180, 90, 270};
    for (int i = 0; i < 4; ++i) {
      if (c.month == 2 && c.year == 2018 && i == 1) {
        // February 2018 has no full moon: its line stays empty, no time is made up.
        EXPECT_TRUE(book.PhaseTimes[size_t(i)].empty());
        EXPECT_TRUE(book.PhaseLines[i].isEmpty());
        continue;
      }
      ASSERT_EQ(book.PhaseTimes[size_t(i)].size(), 1u) << i;
      const double ut = book.PhaseTimes[size_t(i)][0] - c.parisOffsetHours / 24;
      const QList<double> d = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), QStringLiteral("-ut"),
                                              QStringLiteral("-p1"), QStringLiteral("-d0"), QStringLiteral("-fl")});
      ASSERT_EQ(d.size(), 1);
      EXPECT_LT(Arc(d[0], kElongation[i]), 0.01) << i;
      EXPECT_FALSE(book.PhaseLines[i].isEmpty()) << i;
    }
  }
}

// Months with two phases of one kind show both, in time order, each at the moment the
// Moon-Sun elongation of swetest (-d0) reaches the phase (within 0.01 deg): full Moons on
// 1 and 31 August 2023, 2 and 31 January 2018, 2 and 31 March 2018 (the second after the
// change to summer time) and 1 and 31 May 2026 (swetest -b1.5.2026 -n31 -p1 -d0: 171.9 deg
// on the 1st, 176.0 deg on the 31st at 0 h UT).
TEST_F(BookEphemTest, MonthsWithTwoPhasesOfOneKind) {
  struct Case {
    int month, year, phase;  // phase: 0 new, 1 full, 2 first quarter, 3 last quarter
    double parisOffsetHours[2];
    int days[2];  // days of the month on the clock of Paris
  };
  const Case cases[] = {{8, 2023, 1, {2, 2}, {1, 31}}, {1, 2018, 1, {1, 1}, {2, 31}}, {3, 2018, 1, {1, 2}, {2, 31}},
                        {5, 2026, 1, {2, 2}, {1, 31}}};
  static constexpr double kElongation[4] = {0, 180, 90, 270};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.month).arg(c.year).toStdString());
    const std::unique_ptr<TBookEphemMonth> book = ComputedMonth(c.month, c.year);
    const std::vector<double>& times = book->PhaseTimes[size_t(c.phase)];
    ASSERT_EQ(times.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
      int y = 0, m = 0, d = 0;
      double h = 0;
      swe_revjul(times[k], SE_GREG_CAL, &y, &m, &d, &h);
      EXPECT_EQ(d, c.days[k]) << k;
      const double ut = times[k] - c.parisOffsetHours[k] / 24;
      const QList<double> e = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), QStringLiteral("-ut"),
                                              QStringLiteral("-p1"), QStringLiteral("-d0"), QStringLiteral("-fl")});
      ASSERT_EQ(e.size(), 1);
      EXPECT_LT(Arc(e[0], kElongation[c.phase]), 0.01) << k;
    }
    // Both in the phase's field of the page, the earlier first.
    const QString line = book->PhaseLines[c.phase];
    const QString first = BookEphemDayText(times[0]), second = BookEphemDayText(times[1]);
    EXPECT_GE(line.indexOf(first), 0);
    EXPECT_GT(line.indexOf(second), line.indexOf(first));
    // The other phases once each.
    for (int i = 0; i < 4; ++i)
      if (i != c.phase) { EXPECT_EQ(book->PhaseTimes[size_t(i)].size(), 1u) << i; }
  }
}

// The heading reads the phases in the order of the lunation (new Moon, first quarter, full
// Moon, last quarter), each kind in its field, two of one kind in date order: August 2023
// (swetest -b1.8.2023 -n31 -p1 -d0) has its full Moons on the 1st and the 31st, its last
// quarter on the 8th, its new Moon on the 16th and its first quarter on the 24th.
TEST_F(BookEphemTest, HeadingReadsThePhasesInTheLunationsOrder) {
  const std::unique_ptr<TBookEphemMonth> book = ComputedMonth(8, 2023);
  const QString page = book->BuildMonthPage();
  const int cells[4] = {int(page.indexOf(QStringLiteral("id=\"ph1\""))), int(page.indexOf(QStringLiteral("id=\"ph3\""))),
                        int(page.indexOf(QStringLiteral("id=\"ph2\""))), int(page.indexOf(QStringLiteral("id=\"ph4\"")))};
  for (int i = 0; i < 4; ++i) ASSERT_GT(cells[i], 0) << i;
  EXPECT_TRUE(std::is_sorted(std::begin(cells), std::end(cells)));
  struct Phase {
    int kind;      // index of PhaseTimes: 0 new, 1 full, 2 first quarter, 3 last quarter
    int field;     // its field among the four, in page order
    std::vector<int> days;
  };
  const Phase phases[] = {{0, 0, {16}}, {2, 1, {24}}, {1, 2, {1, 31}}, {3, 3, {8}}};
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.kind);
    const std::vector<double>& times = book->PhaseTimes[size_t(p.kind)];
    ASSERT_EQ(times.size(), p.days.size());
    int at = cells[p.field];
    for (size_t k = 0; k < times.size(); ++k) {
      int y = 0, m = 0, d = 0;
      double h = 0;
      swe_revjul(times[k], SE_GREG_CAL, &y, &m, &d, &h);
      EXPECT_EQ(d, p.days[k]);
      // In its own field, after the dates before it.
      const int found = int(page.indexOf(BookEphemDayText(times[k]), at));
      EXPECT_GT(found, at);
      if (p.field < 3) { EXPECT_LT(found, cells[p.field + 1]); }
      at = found;
    }
  }
}

// The page: one row per day, the sign glyph only on the first day and at a change of
// sign, the three eclipse lines in two fields.
TEST_F(BookEphemTest, MonthPageRows) {
  TBookEphemMonth book(chart);
  book.Month = 4;
  book.Year = 2024;
  book.BodySet = 0;
  book.ComputeMonth();
  const QString page = book.BuildMonthPage();
  EXPECT_EQ(page.count(QStringLiteral("<tr class=\"sunday\">")) + page.count(QStringLiteral("<tr class=\"othersdays\">")), 30);
  EXPECT_EQ(page.count(QStringLiteral("<tr class=\"sunday\">")), 4);  // 7, 14, 21, 28 April 2024
  EXPECT_FALSE(page.contains(QStringLiteral("<!--p1-->")));
  EXPECT_FALSE(page.contains(QStringLiteral("mensuelles #")));
  EXPECT_TRUE(page.contains(QStringLiteral("avril 2024"), Qt::CaseInsensitive));
  // Each time column names its clock: the eclipses in UT, the phases at Paris.
  EXPECT_TRUE(page.contains(QStringLiteral("Éclipses (temps universel, TU)")));
  EXPECT_TRUE(page.contains(QStringLiteral("Phases de la Lune (heure légale de Paris)")));
  EXPECT_FALSE(page.contains(QStringLiteral("<!--phaseclock-->")));
}

TEST(BookEphemSteps, MonthStepsAndShownBodies) {
  TAstroEvent chart;
  TBookEphemMonth book(chart);
  book.Month = 12;
  book.Year = 2023;
  book.StepMonth(1);
  EXPECT_EQ(book.Month, 1);
  EXPECT_EQ(book.Year, 2024);
  book.StepMonth(-1);
  book.StepMonth(-1);
  EXPECT_EQ(book.Month, 11);
  EXPECT_EQ(book.Year, 2023);
  EXPECT_EQ(BookEphemShownBodies(2, true), (std::vector<int>{10, 11, 12, 13, 14, 18, 19, 21, 20, 22}));
  EXPECT_EQ(BookEphemShownBodies(1, false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 11}));
  EXPECT_EQ(BookEphemDisplay(4, true), 7);
  // The style sheet: narrow below 1200 pixels, as shipped at exactly 1200.
  const QString css = QStringLiteral("body { font-size: 3mm; } .bookpage { width: 27.0cm; }");
  EXPECT_EQ(BookEphemScreenStyle(css, 1200), css);
  EXPECT_EQ(BookEphemScreenStyle(css, 1024), QStringLiteral("body { font-size: 9px; } .bookpage { width: 26.0cm; }"));
  EXPECT_EQ(BookEphemScreenStyle(BookEphemScreenStyle(css, 1024), 1920),
            QStringLiteral("body { font-size: 9px; } .bookpage { width: 27.0cm; }"));
  EXPECT_EQ(BookEphemDisplay(2, false), 3);
}

}  // namespace
