// Clock times printed by the pages in the hours around every change of clock of 2025, at
// places whose clock is not UT: New York (west of Greenwich), Auckland (east of it),
// Santiago (southern hemisphere, changes at midnight) and Paris. The moments come from
// swetest (-rise) or a published table, the offsets in force at each instant from zdump
// (the C library over the compiled IANA zone files); the page is read as a user reads it.
#include "calculators/CalcHoraire.h"
#include "calculators/MoonCalendar.h"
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
#include "../shared/zone_places.h"
#include "chart/PlanetaryHours.h"
#include "texts/HtmlFragments.h"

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
// 26 October 2025). Typed, 02:30 is taken with the offset before the change when skipped
// (01:30 UT, the instant the clock shows as 03:30, as calendars read it) and as its first
// instant when repeated (00:30 UT); where it exists it comes back as typed; the chart's
// identity shows the offset the chart took. 01:30 UT on 26 October, the second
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
  const Case cases[] = {{"02:30 skipped in March", 3, 1.5, false, "01h 00m"},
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

namespace {

// The ruler of a weekday as the planetary hours count it: Sunday the Sun, Monday the Moon,
// Tuesday Mars, Wednesday Mercury, Thursday Jupiter, Friday Venus, Saturday Saturn (chart
// points 0 Sun, 1 Moon, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn).
int RulerOfWeekday(const QDate& day) {
  static const int rulers[7] = {1, 4, 2, 5, 3, 6, 0};  // Monday (1) .. Sunday (7)
  return rulers[day.dayOfWeek() - 1];
}

struct THourCell {
  QString glyph;
  int minutes;
};

// The cells of the window's table in the page's order: day hour 1, night hour 1, day hour 2 ...
std::vector<THourCell> HourCells(const TPlanetaryHour& window) {
  QFile table(window.TableFile);
  std::vector<THourCell> cells;
  if (!table.open(QIODevice::ReadOnly)) return cells;
  const QString page = QString::fromUtf8(table.readAll());
  static const QRegularExpression cell(
      QStringLiteral("width: 5mm; float: left\">(.*?)</div><div[^>]*>.*?&nbsp;(\\d\\d):(\\d\\d)"),
      QRegularExpression::DotMatchesEverythingOption);
  for (auto m = cell.globalMatch(page); m.hasNext();) {
    const auto x = m.next();
    cells.push_back({x.captured(1), x.captured(2).toInt() * 60 + x.captured(3).toInt()});
  }
  return cells;
}

int MinutesApart(int a, int b) {
  const int d = std::abs(a - b) % 1440;
  return std::min(d, 1440 - d);
}

}  // namespace

// Days whose local midnight a change of clock skipped, generated from zdump over every zone
// of the installed tzdata in 2024-2026, a handful of them spread over that list (at places
// of the atlas where the Sun rises every day): the planetary hours window shows that day,
// its first cell the ruler of its weekday at the Sun's rising that day (swetest -rise from
// the day's first instant, on the clock zdump gives after the change; a minute either way).
// Santiago on 7 September 2025 among them by name: the Sun at 07:52, never Saturn at 06:53,
// the hour of the day before.
TEST_F(ClocksNearChanges, PlanetaryHoursOfDaysWhoseMidnightWasSkipped) {
  struct TSkippedDay {
    QString zone;
    double midnight;  // clock Julian day of the skipped midnight
    int before, after;
  };
  std::vector<TSkippedDay> days;
  QStringList zones;
  for (const QString& line : QString::fromUtf8([] {
         QFile f(QStringLiteral("/usr/share/zoneinfo/tzdata.zi"));
         return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
       }()).split('\n'))
    if (line.startsWith(QLatin1String("Z "))) zones << line.section(' ', 1, 1);
  ASSERT_GT(zones.size(), 300);
  const auto all = ZdumpChangesOfZones(zones, 2024, 2027);
  for (auto it = all.cbegin(); it != all.cend(); ++it)
    for (const TZdumpChange& c : *it) {
      const double atChange = c.Ut + c.Before / 86400.0;
      const double midnight = std::ceil(atChange - 0.5 - 0.5 / 86400.0) + 0.5;
      if (c.After > c.Before && midnight < atChange + (c.After - c.Before) / 86400.0 - 0.5 / 86400.0)
        days.push_back({it.key(), midnight, c.Before, c.After});
    }
  std::sort(days.begin(), days.end(), [](const TSkippedDay& a, const TSkippedDay& b) {
    return a.midnight != b.midnight ? a.midnight < b.midnight : a.zone < b.zone;
  });
  const auto places = PlaceOfEachZone();
  std::vector<TSkippedDay> chosen;
  for (const TSkippedDay& d : days)
    if (d.zone == QLatin1String("America/Santiago") && ClockOf(d.midnight, 0).date() == QDate(2025, 9, 7)) chosen.push_back(d);
  ASSERT_EQ(chosen.size(), 1u);
  const size_t step = std::max<size_t>(1, days.size() / 5);
  for (size_t k = step / 2; k < days.size() && chosen.size() < 6; k += step) {
    // The nearest day from there on whose zone has a place where the Sun rises every day.
    for (size_t j = k; j < days.size(); ++j) {
      const auto at = places.find(days[j].zone);
      if (at == places.end() ||
          std::any_of(chosen.begin(), chosen.end(), [&](const TSkippedDay& c) { return c.zone == days[j].zone; }))
        continue;
      ASSERT_TRUE(DataModule2().LocateCityInCountry(at->second.first, QString(), at->second.second));
      if (std::fabs(DataModule2().GetCurrentCity().Latitude) > 60) continue;
      chosen.push_back(days[j]);
      break;
    }
  }
  std::printf("[ counts   ] %zu days with a skipped midnight in 2024-2026 over %d zones; the window opened on %zu\n",
              days.size(), int(zones.size()), chosen.size());
  EXPECT_GE(chosen.size(), 5u);
  for (const TSkippedDay& d : chosen) {
    const QDate civil = ClockOf(d.midnight, 0).date();
    SCOPED_TRACE(d.zone.toStdString() + " " + civil.toString(Qt::ISODate).toStdString());
    const auto at = places.find(d.zone);
    ASSERT_NE(at, places.end());
    ASSERT_TRUE(DataModule2().LocateCityInCountry(at->second.first, QString(), at->second.second));
    const tcity place = DataModule2().GetCurrentCity();
    TAstroEvent chart;
    ChartAtClock(chart, place, d.midnight + 0.5);
    const std::unique_ptr<TPlanetaryHour> window = TPlanetaryHour::Create(chart, QStringLiteral("hours"));
    ASSERT_NE(window, nullptr);
    // The heading names the day asked.
    EXPECT_TRUE(window->TitleText.contains(civil.toString(QStringLiteral("dd/MM/yyyy")))) << window->TitleText.toStdString();
    const std::vector<THourCell> cells = HourCells(*window);
    ASSERT_EQ(cells.size(), 24u);
    const QList<double> sun = SwetestSunEvents(d.midnight - d.before / 86400.0, place.Longitude, place.Latitude, 2, place.Elevation);
    ASSERT_GE(sun.size(), 1u);
    const QTime rise = ClockOf(sun[0], d.after).time();
    EXPECT_EQ(ClockOf(sun[0], d.after).date(), civil);
    EXPECT_LE(MinutesApart(cells[0].minutes, rise.hour() * 60 + rise.minute()), 1)
        << "first cell " << cells[0].minutes / 60 << ":" << cells[0].minutes % 60 << ", the Sun rose at "
        << rise.toString().toStdString();
    EXPECT_EQ(cells[0].glyph, LittlePointGlyphHtml(RulerOfWeekday(civil))) << cells[0].glyph.toStdString();
    if (d.zone == QLatin1String("America/Santiago")) {
      EXPECT_EQ(cells[0].minutes, 7 * 60 + 52);
      EXPECT_EQ(cells[0].glyph, LittlePointGlyphHtml(0));
    }
  }
}

// Samoa went from Thursday 29 December 2011 to Saturday 31 (zdump: -10 until 10:00 UT on
// 30 December, +14 from then on). Thursday's table runs from its sunrise (swetest -rise:
// 17:01 UT, 07:01 on the clock) to its sunset (19:57) and on through the night to the next
// sunrise, Saturday's; the page steps from Thursday to Saturday and back; every moment of
// those days has a planetary hour, in Thursday's day until Saturday's sunrise.
TEST_F(ClocksNearChanges, ApiaFromThursdayToSaturday) {
  const tcity apia = Place({685, "Apia", "Pacific/Apia"});
  const std::vector<TZdumpChange> changes = ZdumpChanges(QStringLiteral("Pacific/Apia"), 2011, 2012);
  const auto change = std::find_if(changes.begin(), changes.end(), [](const TZdumpChange& c) { return c.After - c.Before == 86400; });
  ASSERT_NE(change, changes.end());
  const double thursday = swe_julday(2011, 12, 29, 0, SE_GREG_CAL);
  TAstroEvent chart;
  ChartAtClock(chart, apia, thursday + 0.5);
  const std::unique_ptr<TPlanetaryHour> window = TPlanetaryHour::Create(chart, QStringLiteral("hours"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->TitleText.contains(QStringLiteral("jeudi 29/12/2011"))) << window->TitleText.toStdString();
  std::vector<THourCell> cells = HourCells(*window);
  ASSERT_EQ(cells.size(), 24u);
  const QList<double> sun = SwetestSunEvents(thursday - change->Before / 86400.0, apia.Longitude, apia.Latitude, 2, apia.Elevation);
  ASSERT_GE(sun.size(), 3u);
  const auto clock = [&](double ut) {
    const QTime t = ClockOf(ut, ZdumpOffsetAt(changes, ut)).time();
    return t.hour() * 60 + t.minute();
  };
  EXPECT_LE(MinutesApart(cells[0].minutes, clock(sun[0])), 1);  // day hour 1: the sunrise
  EXPECT_LE(MinutesApart(cells[1].minutes, clock(sun[1])), 1);  // night hour 1: the sunset
  EXPECT_LE(MinutesApart(cells[0].minutes, 7 * 60 + 1), 1);
  EXPECT_LE(MinutesApart(cells[1].minutes, 19 * 60 + 57), 1);
  EXPECT_EQ(cells[0].glyph, LittlePointGlyphHtml(5));  // Thursday: Jupiter
  // The next day shown is Saturday 31, and back from it Thursday 29.
  window->HandleCommand(QStringLiteral("__suiv__"));
  EXPECT_TRUE(window->TitleText.contains(QStringLiteral("samedi 31/12/2011"))) << window->TitleText.toStdString();
  cells = HourCells(*window);
  ASSERT_EQ(cells.size(), 24u);
  EXPECT_EQ(cells[0].glyph, LittlePointGlyphHtml(6));  // Saturday: Saturn
  EXPECT_LE(MinutesApart(cells[0].minutes, clock(sun[2])), 1);
  window->HandleCommand(QStringLiteral("__prec__"));
  EXPECT_TRUE(window->TitleText.contains(QStringLiteral("jeudi 29/12/2011"))) << window->TitleText.toStdString();
  // Every ten minutes from Thursday's first instant to Saturday's last.
  const TTrueDate& date = chart.Chart.Date;
  const QList<double> later = SwetestSunEvents(sun[2] - 0.01, apia.Longitude, apia.Latitude, 2, apia.Elevation);  // Saturday's rising, setting, Sunday's rising
  ASSERT_GE(later.size(), 3u);
  for (double ut = thursday - change->Before / 86400.0; ut < later[2]; ut += 10.0 / 1440) {
    SCOPED_TRACE(ClockOf(ut, ZdumpOffsetAt(changes, ut)).toString(Qt::ISODate).toStdString());
    const int expected = ut < sun[0] ? 2 : ut < sun[2] ? 5 : 6;  // Wednesday, Thursday, Saturday
    EXPECT_EQ(DayRulerAtSunrise(date, ut), expected);
    EXPECT_NE(PlanetaryHourRulerAt(date, ut), 31);
  }
}

// A birth typed at 00:20 on 22 March 2021 in Tehran, a clock time the change to summer time
// skipped (zdump: +03:30 until 20:30 UT on 21 March, +04:30 after): taken at 20:50 UT, the
// instant the clock showed as 01:20 on 22 March; its birthdays stay on 22 March (in 2023,
// +03:30 all year, the age turns after 22 March 00:20, 20:50 UT, not on 21 March at 23:20).
TEST_F(ClocksNearChanges, BirthAtASkippedTimeKeepsItsDate) {
  const tcity tehran = Place({98, "Tehran", "Asia/Tehran"});
  TAstroEvent ev;
  ChartAtClock(ev, tehran, swe_julday(2021, 3, 22, 20.0 / 60, SE_GREG_CAL));
  EXPECT_NEAR(ev.Chart.Date.Jjulien(), swe_julday(2021, 3, 21, 20 + 50.0 / 60, SE_GREG_CAL), 1e-8);
  EXPECT_NEAR(ClockJulDayOfUt(ev.Chart.Date, ev.Chart.Date.Jjulien()), swe_julday(2021, 3, 22, 1 + 20.0 / 60, SE_GREG_CAL), 1e-8);
  ev.Second = ev.Chart;
  EXPECT_EQ(NatalYear(ev), 2021);
  ev.Chart.Date.SetJjulien(swe_julday(2023, 3, 21, 19 + 51.0 / 60, SE_GREG_CAL));  // 21 March, 23:21
  EXPECT_EQ(ChartAge(ev), 1);
  ev.Chart.Date.SetJjulien(swe_julday(2023, 3, 21, 22.0, SE_GREG_CAL));  // 22 March, 01:30
  EXPECT_EQ(ChartAge(ev), 2);
}

// Days that begin after a skipped midnight start on their own date in the computations that
// lay out a day or a month from its local midnight. Asunción skipped 1 October 2023 00:00
// (zdump: -04 until 04:00 UT, -03 after): the Moon calendar of October starts at 04:00 UT,
// 01:00 on the clock of 1 October, not at 23:00 on 30 September. Santiago skipped
// 7 September 2025 00:00 (zdump: 04:00 UT): the daily solar chart of that day, for a natal
// Sun whose house position comes back at about 03:30 UT (a birth on 7 September 2000 at
// 23:30, UT-4), is searched from 04:00 UT on, never found at 23:30 on 6 September.
TEST_F(ClocksNearChanges, DaysAfterASkippedMidnightStartOnTheirDate) {
  const auto places = PlaceOfEachZone();
  const auto paraguayPlace = places.find(QStringLiteral("America/Asuncion"));
  ASSERT_NE(paraguayPlace, places.end());
  ASSERT_TRUE(DataModule2().LocateCityInCountry(paraguayPlace->second.first, QString(), paraguayPlace->second.second));
  const tcity asuncion = DataModule2().GetCurrentCity();
  const std::vector<TZdumpChange> paraguay = ZdumpChanges(QStringLiteral("America/Asuncion"), 2023, 2024);
  ASSERT_EQ(paraguay.size(), 2u);
  const TZdumpChange& october = paraguay[1];
  ASSERT_NEAR(october.Ut, swe_julday(2023, 10, 1, 4.0, SE_GREG_CAL), 1e-8);
  TTrueDate there;
  there.SetCity(asuncion);
  const std::vector<TMoonSignEntry> moon = MoonSignChanges(there, 10, 2023);
  ASSERT_FALSE(moon.empty());
  EXPECT_NEAR(moon.front().UtJulDay, october.Ut, 1e-8);
  EXPECT_EQ(moon.front().Day, 1);
  EXPECT_EQ(ClockOf(moon.front().UtJulDay, october.After).date(), QDate(2023, 10, 1));

  const tcity santiago = Place(kPlaces[2]);
  const std::vector<TZdumpChange> chile = ZdumpChanges(QStringLiteral("America/Santiago"), 2025, 2026);
  ASSERT_EQ(chile.size(), 2u);
  const TZdumpChange& september = chile[1];
  TAstroEvent ev;
  ChartAtClock(ev, santiago, swe_julday(2000, 9, 7, 23.5, SE_GREG_CAL));
  ev.CopyMainToSecond();
  ChartAtClock(ev, santiago, swe_julday(2025, 9, 7, 12.0, SE_GREG_CAL));
  TCalcHoraire calc(ev, 0, 0, 167);
  calc.Calculate();
  const double found = ev.Chart.Date.Jjulien();
  EXPECT_GE(found, september.Ut);
  EXPECT_GE(ClockOf(found, ZdumpOffsetAt(chile, found)).date(), QDate(2025, 9, 7));
  EXPECT_LT(found, september.Ut + 1.0);
}
