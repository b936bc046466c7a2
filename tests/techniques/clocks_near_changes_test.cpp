// Clock times printed by the pages in the hours around every change of clock of 2025, at
// places whose clock is not UT: New York (west of Greenwich), Auckland (east of it),
// Santiago (southern hemisphere, changes at midnight) and Paris. The moments come from
// swetest (-rise) or a published table, the offsets in force at each instant from zdump
// (the C library over the compiled IANA zone files); the page is read as a user reads it.
#include "calculators/SkyEvents.h"
#include "chart/AstroEvent.h"
#include "chart/ChartDataText.h"
#include "chart/TimeLords.h"
#include "ephemerides/BookEphem.h"
#include "foundation/DatedPlace.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "techniques/gui/PlanetaryHour.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "../shared/test_atlas.h"
#include "../shared/test_charts.h"
#include "../shared/zdump_changes.h"

#include <QDateTime>
#include <QTimeZone>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TZonePlace {
  int country;
  const char* city;
  const char* zone;
};
const TZonePlace kPlaces[] = {{2033, "New York City", "America/New_York"},
                              {64, "Auckland", "Pacific/Auckland"},
                              {56, "Santiago", "America/Santiago"},
                              {33, "Paris", "Europe/Paris"}};

// The clock of a UT Julian day at an offset, in the program's date and time form.
QDateTime ClockOf(double ut, int offsetSeconds) {
  const qint64 ms = qint64(std::llround((ut - 2440587.5) * 86400000.0)) + qint64(offsetSeconds) * 1000;
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

class ClocksNearChanges : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    BuildTreeAtlas();
    keptAtlas = AtlasService();
    InstallAtlasService(&DataModule2());
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    Vars.UseEqTimeInCity = false;
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes));
    InstallAtlasService(keptAtlas);
    TPlacidusDatabaseTest::TearDown();
  }
  tcity Place(const TZonePlace& p) {
    EXPECT_TRUE(DataModule2().LocateCityInCountry(p.country, QString::fromLatin1(p.city), -1)) << p.city;
    const tcity city = DataModule2().GetCurrentCity();
    EXPECT_EQ(city.TimeZone, QString::fromLatin1(p.zone));
    return city;
  }
  // A natal chart at the place for a clock time there (its offset taken from the atlas).
  void ChartAtClock(TAstroEvent& chart, const tcity& place, double clock) {
    chart.SetDateAndPlace(place, clock, -24.0);
    chart.Chart.Date.SetJjulien(GetLocalJulDay(chart.Chart.Date));
    chart.SetChartKind(107);
    chart.Compute();
  }
  TAtlasService* keptAtlas = nullptr;
  std::unique_ptr<TMessageBoxService> keptBoxes;
};

}  // namespace

// The planetary hours of the day whose night holds each change: the start of each of the
// 24 hours on the page (hh:mm, day hour beside night hour) is the place's clock at that
// instant. The instants: the Sun's rising, setting and next rising of swetest -rise cut in
// twelve; a minute of tolerance for the two searches' refraction settings.
TEST_F(ClocksNearChanges, PlanetaryHoursAroundEveryChange) {
  for (const TZonePlace& p : kPlaces) {
    SCOPED_TRACE(p.zone);
    const tcity place = Place(p);
    const std::vector<TZdumpChange> changes = ZdumpChanges(QString::fromLatin1(p.zone), 2025, 2026);
    ASSERT_EQ(changes.size(), 2u);
    for (const TZdumpChange& change : changes) {
      // The clock date before the one the change happens on (in the small hours, or at
      // midnight in Santiago): its night holds the change.
      const double day = std::floor(change.Ut + change.Before / 86400.0 + 0.5) - 0.5 - 1.0;
      SCOPED_TRACE(ClockOf(day, 0).toString(QStringLiteral("dd/MM/yyyy")).toStdString());
      TAstroEvent chart;
      ChartAtClock(chart, place, day + 0.5);
      const std::unique_ptr<TPlanetaryHour> window = TPlanetaryHour::Create(chart, QStringLiteral("hours"));
      ASSERT_NE(window, nullptr);
      QFile table(window->TableFile);
      ASSERT_TRUE(table.open(QIODevice::ReadOnly));
      const QString page = QString::fromUtf8(table.readAll());
      // The page's cells in their order: day hour 1, night hour 1, day hour 2, ...
      std::vector<int> shown;
      static const QRegularExpression cell(QStringLiteral("&nbsp;(\\d\\d):(\\d\\d)"));
      for (auto m = cell.globalMatch(page); m.hasNext();) {
        const auto x = m.next();
        shown.push_back(x.captured(1).toInt() * 60 + x.captured(2).toInt());
      }
      ASSERT_EQ(shown.size(), 24u);
      const QList<double> sun =
          SwetestSunEvents(day - change.Before / 86400.0, place.Longitude, place.Latitude, 2, place.Elevation);
      ASSERT_GE(sun.size(), 3);
      const double rise = sun[0], set = sun[1], nextRise = sun[2];
      int crossing = 0;  // hours that start after the change
      for (int h = 0; h < 24; ++h) {
        const double start = h < 12 ? rise + h * (set - rise) / 12 : set + (h - 12) * (nextRise - set) / 12;
        const QTime expected = ClockOf(start, ZdumpOffsetAt(changes, start)).time();
        const int minutes = expected.hour() * 60 + expected.minute();
        const int cellIndex = h < 12 ? 2 * h : 2 * (h - 12) + 1;
        const int apart = std::abs(shown[size_t(cellIndex)] - minutes);
        EXPECT_LE(std::min(apart, 1440 - apart), 1) << "hour " << h + 1 << ": " << expected.toString().toStdString();
        if (start >= change.Ut) ++crossing;
      }
      // Some hours of the night start before the change and some after it.
      EXPECT_GT(crossing, 0);
      EXPECT_LT(crossing, 12);
    }
  }
}

// New York, 1 November 2025: the ninth night hour starts at 06:55:56 UT (swetest -rise:
// sunset 21:51:54.9 UT, next sunrise 11:27:56.9 UT), 01:55 on the clock of the second
// 1 a.m. of 2 November (EST, UT-5), not 02:55.
TEST_F(ClocksNearChanges, NinthNightHourOfNewYorkAfterTheClockWentBack) {
  const tcity place = Place(kPlaces[0]);
  TAstroEvent chart;
  ChartAtClock(chart, place, swe_julday(2025, 11, 1, 12.0, SE_GREG_CAL));
  const std::unique_ptr<TPlanetaryHour> window = TPlanetaryHour::Create(chart, QStringLiteral("hours"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->LocalTimeText(swe_julday(2025, 11, 2, 6 + 55 / 60.0 + 56 / 3600.0, SE_GREG_CAL)), "01:55");
  QFile table(window->TableFile);
  ASSERT_TRUE(table.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(table.readAll());
  EXPECT_TRUE(page.contains(QStringLiteral("&nbsp;01:55"))) << qPrintable(page);
  EXPECT_FALSE(page.contains(QStringLiteral("&nbsp;02:55")));
}

// The risings, settings and culminations of the chart's bodies in the day around each
// change (a chart of the clock time just after it lists them from twelve hours before),
// each row's date and time the place's clock at the event's instant; and Auckland's
// moonrise of 6 April 2025 at 02:52:48 UT (swetest -rise -p1; 10 s), 14:52 NZST, not 15:52.
TEST_F(ClocksNearChanges, RisingsOnTheClockOfTheInstant) {
  for (const TZonePlace& p : kPlaces) {
    SCOPED_TRACE(p.zone);
    const tcity place = Place(p);
    const std::vector<TZdumpChange> changes = ZdumpChanges(QString::fromLatin1(p.zone), 2025, 2026);
    ASSERT_EQ(changes.size(), 2u);
    for (const TZdumpChange& change : changes) {
      TAstroEvent chart;
      ChartAtClock(chart, place, change.Ut + change.After / 86400.0);
      std::vector<TRiseSetRow> rows;
      ASSERT_GE(PlanetRiseSetTimes(chart, rows), 0);
      bool before = false, after = false;
      for (const TRiseSetRow& row : rows) {
        const QString expected = ClockOf(row.EventJulDay, ZdumpOffsetAt(changes, row.EventJulDay))
                                     .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        // A second either way: the page cuts the seconds, the instant here is rounded.
        const QString later = ClockOf(row.EventJulDay + 1 / 86400.0, ZdumpOffsetAt(changes, row.EventJulDay))
                                  .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        const QString earlier = ClockOf(row.EventJulDay - 1 / 86400.0, ZdumpOffsetAt(changes, row.EventJulDay))
                                    .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        EXPECT_TRUE(row.DateTimeText == expected || row.DateTimeText == later || row.DateTimeText == earlier)
            << row.Name.toStdString() << " " << row.EventText.toStdString() << ": " << row.DateTimeText.toStdString()
            << " for " << expected.toStdString();
        (row.EventJulDay < change.Ut ? before : after) = true;
      }
      EXPECT_TRUE(before && after);
    }
  }
  // The moonrise of the issue.
  const tcity auckland = Place(kPlaces[1]);
  TAstroEvent chart;
  ChartAtClock(chart, auckland, swe_julday(2025, 4, 6, 12.0, SE_GREG_CAL));
  std::vector<TRiseSetRow> rows;
  PlanetRiseSetTimes(chart, rows);
  const double swetestRise = swe_julday(2025, 4, 6, 2 + 52 / 60.0 + 48.0 / 3600.0, SE_GREG_CAL);
  bool found = false;
  for (const TRiseSetRow& row : rows)
    if (row.Point == 1 && row.Rising != 0) {
      found = true;
      EXPECT_NEAR(row.EventJulDay, swetestRise, 10 / 86400.0);
      EXPECT_TRUE(row.DateTimeText.startsWith(QStringLiteral("06/04/2025 14:52:"))) << row.DateTimeText.toStdString();
    }
  EXPECT_TRUE(found);
}

// The ephemeris book's phases on the clock of the predefined city: the new moon of
// 25 March 2001 at 01:21 UT (F. Espenak, NASA, Phases of the Moon 2001-2100; a minute)
// came twenty-one minutes after Paris went to summer time (zdump: 01:00 UT): 03:21 on its
// clock, never 02:21, an hour the clock skipped.
TEST_F(ClocksNearChanges, NewMoonOfTheBookOnTheClockOfParis) {
  const tcity paris = Place(kPlaces[3]);
  Vars.VillePredefine = FromCity(paris);
  TAstroEvent chart;
  ChartAtClock(chart, paris, swe_julday(2001, 3, 1, 12.0, SE_GREG_CAL));
  TBookEphemMonth book(chart);
  book.Month = 3;
  book.Year = 2001;
  book.ComputeMonth();
  ASSERT_EQ(book.PhaseTimes[0].size(), 1u);
  const double expected = swe_julday(2001, 3, 25, 3 + 21 / 60.0, SE_GREG_CAL);
  EXPECT_NEAR(book.PhaseTimes[0][0], expected, 1.0 / 1440);
  EXPECT_TRUE(book.PhaseLines[0].contains(QStringLiteral("le 25 &agrave; 03:2"))) << qPrintable(book.PhaseLines[0]);
}

// Clock times the change skipped or repeated in Paris (zdump: 01:00 UT on 30 March and on
// 26 October 2025). Typed, 02:30 is taken with the offset after the change when skipped and
// as its first instant when repeated (00:30 UT both); where it exists it comes back as typed;
// the chart's identity shows the offset the chart took. 01:30 UT on 26 October, the second
// 02:30, reads 02:30 with one hour.
TEST_F(ClocksNearChanges, ClockTimesTheChangeSkippedOrRepeated) {
  const tcity paris = Place(kPlaces[3]);
  struct Case {
    const char* what;
    int month;
    double ut;                // hours of the chart's UT, that day
    bool comesBack;           // the clock time typed exists
    const char* offsetShown;  // east positive
  };
  const Case cases[] = {{"02:30 skipped in March", 3, 0.5, false, "02h 00m"},
                        {"02:30 repeated in October", 10, 0.5, true, "02h 00m"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int day = c.month == 3 ? 30 : 26;
    const double typed = swe_julday(2025, c.month, day, 2.5, SE_GREG_CAL);
    TAstroEvent chart;
    ChartAtClock(chart, paris, typed);
    EXPECT_NEAR(chart.Chart.Date.Jjulien(), swe_julday(2025, c.month, day, c.ut, SE_GREG_CAL), 1e-8);
    EXPECT_EQ(std::fabs(ClockJulDayOfUt(chart.Chart.Date, chart.Chart.Date.Jjulien()) - typed) < 1e-8, c.comesBack);
    QString identity;
    EphemIdentityHtml(chart.Chart, identity);
    EXPECT_TRUE(identity.contains(QLatin1String(c.offsetShown))) << qPrintable(identity);
  }
  // The second 02:30 of 26 October, a chart made from its UT moment (as the derived charts are).
  TAstroEvent second;
  ChartAtClock(second, paris, swe_julday(2025, 10, 26, 2.5, SE_GREG_CAL));
  TTrueDate& date = second.Chart.Date;
  date.SetJjulien(swe_julday(2025, 10, 26, 1.5, SE_GREG_CAL));
  date.SetTrueJulDay(ClockJulDayOfUt(date, date.Jjulien()));
  EXPECT_NEAR(date.TrueJulDay, swe_julday(2025, 10, 26, 2.5, SE_GREG_CAL), 1e-8);
  QString identity;
  EphemIdentityHtml(second.Chart, identity);
  EXPECT_TRUE(identity.contains(QLatin1String("01h 00m"))) << qPrintable(identity);
}

// A birth in New York at 01:30 on 9 March 2025, in the hour before the clock went forward
// (06:30 UT; zdump: 07:00 UT): the first birthday comes at 01:30 on the clock of 9 March
// 2026 (EDT since 8 March: 05:30 UT), not an hour later.
TEST_F(ClocksNearChanges, BirthdayOfABirthInTheHourBeforeTheClockWentForward) {
  const tcity newYork = Place(kPlaces[0]);
  TAstroEvent ev;
  ChartAtClock(ev, newYork, swe_julday(2025, 3, 9, 1.5, SE_GREG_CAL));
  ASSERT_NEAR(ev.Chart.Date.Jjulien(), swe_julday(2025, 3, 9, 6.5, SE_GREG_CAL), 1e-8);
  ev.Second = ev.Chart;
  EXPECT_EQ(NatalYear(ev), 2025);
  ev.Chart.Date.SetJjulien(swe_julday(2026, 3, 9, 5.5 - 1 / 60.0, SE_GREG_CAL));
  EXPECT_EQ(ChartAge(ev), 0);
  ev.Chart.Date.SetJjulien(swe_julday(2026, 3, 9, 5.5 + 1 / 60.0, SE_GREG_CAL));
  EXPECT_EQ(ChartAge(ev), 1);
}
