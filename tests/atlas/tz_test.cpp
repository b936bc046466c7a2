// The zone-rule reader against the system's compiled zones and against zic's rule forms.
#include "atlas/TZ.h"
#include "system_tz.h"
#include "../shared/zdump_changes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

int64_t Seconds(double hours) { return std::llround(hours * 3600.0); }

struct ZdumpChange {
  QString zone;
  int64_t first;  // the first second of the new offset, Unix seconds
  int64_t before, after;  // seconds east
};

// The zones checked: every kind of history (LMT starts, double summer time, half-hour and
// 45-minute offsets, negative DST, a date-line jump, lunar-calendar DST, the Antarctic two-hour shift).
const char* const kZones[] = {
    "Europe/Paris",        "Asia/Seoul",        "Asia/Pyongyang",   "Europe/London",    "America/New_York",
    "Australia/Lord_Howe", "Africa/Casablanca", "Europe/Amsterdam", "Europe/Dublin",    "Europe/Moscow",
    "Asia/Kolkata",        "Asia/Kathmandu",    "America/St_Johns", "America/Sao_Paulo", "Pacific/Apia",
    "Pacific/Chatham",     "Antarctica/Troll",  "Asia/Tehran",      "America/Santiago", "Europe/Oslo",
    "America/Los_Angeles", "Africa/Cairo",      "Asia/Shanghai",    "Australia/Sydney", "America/Chicago"};

// The changes of the zones checked, by zdump on the system's compiled zones, which come from
// the same tzdata package as the tzdata.zi our reader parses, so the two always describe the
// same rules whatever version is installed.
const std::vector<ZdumpChange>& ZoneChanges() {
  static const std::vector<ZdumpChange> changes = [] {
    QStringList zones;
    for (const char* zone : kZones) zones << QString::fromLatin1(zone);
    const auto byZone = ZdumpChangesOfZones(zones, 1800, 2101);
    std::vector<ZdumpChange> out;
    for (const QString& zone : zones)
      for (const TZdumpChange& c : byZone.value(zone)) {
        // The first second of the new offset, in Unix seconds.
        const int64_t first = std::llround((c.Ut - 2440587.5) * 86400.0);
        out.push_back({zone, first, c.Before, c.After});
      }
    return out;
  }();
  return changes;
}

}  // namespace

// Reference: zdump -v -c 1800,2101 over the system's compiled zones (glibc's zdump, Debian tzdata).
// Tolerance: exact to the second.
TEST(TzAgainstZdump, OffsetAtEveryTransitionInUt) {
  const auto& changes = ZoneChanges();
  ASSERT_GT(changes.size(), 4000u);
  TTZ& tz = SystemTz();
  for (const ZdumpChange& c : changes) {
    const std::string where = c.zone.toStdString() + " at unix " + std::to_string(c.first);
    const auto before = tz.ZoneOffsetAtUt(c.zone, TTZ::JdFromUnixSeconds(c.first - 1));
    const auto after = tz.ZoneOffsetAtUt(c.zone, TTZ::JdFromUnixSeconds(c.first));
    ASSERT_TRUE(before.has_value() && after.has_value()) << where;
    EXPECT_EQ(Seconds(*before), c.before) << where << " (last second before)";
    EXPECT_EQ(Seconds(*after), c.after) << where;
  }
}

// The same transitions asked in local clock time: the second before each change reads the old
// offset, the first local second of the new clock the new one; a clock time repeated by a
// backward change takes its first (earlier) offset.
TEST(TzAgainstZdump, OffsetAtEveryTransitionInLocalTime) {
  const auto& changes = ZoneChanges();
  TTZ& tz = SystemTz();
  for (const ZdumpChange& c : changes) {
    const std::string where = c.zone.toStdString() + " at unix " + std::to_string(c.first);
    auto local = [&](int64_t s) { return Seconds(*tz.ZoneOffsetAtLocal(c.zone, TTZ::JdFromUnixSeconds(s))); };
    const int64_t last = c.first - 1;
    EXPECT_EQ(local(last + c.before), c.before) << where;
    if (c.after >= c.before) {
      EXPECT_EQ(local(c.first + c.after), c.after) << where;
    } else {
      EXPECT_EQ(local(c.first + c.after), c.before) << where << " (repeated hour: first offset)";
      EXPECT_EQ(local(c.first + c.before), c.after) << where;
    }
    // West-positive answer of the atlas convention.
    EXPECT_EQ(Seconds(tz.OffsetAt(c.zone, TTZ::JdFromUnixSeconds(last + c.before))), -c.before) << where;
  }
}

TEST(TzRules, DayForms) {
  using DK = TTZ::DayKind;
  struct Case {
    const char* text;
    int year, month;
    int expectDay;
  };
  // Calendar of 2013: 10 March is the second Sunday, 27 October the last, 20 October the
  // Sunday on or before the 25th; zic lets DDD>=n run past the month's end.
  const Case cases[] = {
      {"Sun>=8", 2013, 3, 10}, {"lastSun", 2013, 10, 27}, {"Sun<=25", 2013, 10, 20},
      {"Su>=1", 2013, 4, 7},   {"lastSu", 2024, 2, 25},   {"lastThu", 2013, 10, 31},
      {"Sat>=30", 2013, 3, 30}, {"Fri<=1", 2013, 4, 29 /* 29 March, day 29 of March */}, {"15", 2013, 6, 15},
  };
  for (const Case& c : cases) {
    const auto spec = TTZ::ParseDaySpec(QString::fromLatin1(c.text));
    ASSERT_TRUE(spec.has_value()) << c.text;
    const int64_t days = TTZ::ResolveDay(*spec, c.year, c.month);
    int y, m, d;
    TTZ::CivilFromDays(days, y, m, d);
    if (std::string(c.text) == "Fri<=1") {
      EXPECT_EQ(m, 3) << c.text;
    }
    EXPECT_EQ(d, c.expectDay) << c.text;
  }
  EXPECT_EQ(TTZ::ParseDaySpec("Sun>=8")->kind, DK::WeekdayOnOrAfter);
  EXPECT_FALSE(TTZ::ParseDaySpec("Xyz>=8").has_value());
  EXPECT_FALSE(TTZ::ParseDaySpec("lastFoo").has_value());
}

TEST(TzRules, NamesAndTimes) {
  EXPECT_EQ(TTZ::TzMonthNumber("Jan"), 1);
  EXPECT_EQ(TTZ::TzMonthNumber("Au"), 8);
  EXPECT_EQ(TTZ::TzMonthNumber("S"), 9);
  EXPECT_EQ(TTZ::TzMonthNumber("Ma"), 0);  // March or May: ambiguous
  EXPECT_EQ(TTZ::TzWeekdayNumber("Th"), 4);
  EXPECT_EQ(TTZ::TzWeekdayNumber("T"), -1);
  TTZ tz;
  EXPECT_NEAR(tz.ParseTzTime("-0:25:21"), -0.4225, 1e-12);
  EXPECT_FALSE(tz.TimeIsUt);
  EXPECT_NEAR(tz.ParseTzTime("1u"), 1.0, 1e-12);
  EXPECT_TRUE(tz.TimeIsUt);
  EXPECT_NEAR(tz.ParseTzTime("2:45s"), 2.75, 1e-12);
  // 21 May 1916 at 0 h is JD 2421004.5.
  EXPECT_NEAR(tz.ParseTzDate("1916 May 21 2:00"), 2421004.5 + 2.0 / 24 + 1e-7, 1e-9);
  EXPECT_NEAR(tz.ParseTzDate("2013 Mar Sun>=8"), 2456361.5 + 1e-7, 1e-9);
}

// A small source written here to reach forms the system file may not use.
TEST(TzRules, SmallSourceFixedSavesLinksAndOpenEndedRules) {
  TTZ tz;
  ASSERT_EQ(tz.LoadTzText("Rule\tX\t2000\tmax\t-\tMar\tlastSun\t1:00u\t1:00\tS\n"
                          "Rule\tX\t2000\tmax\t-\tOct\tlastSun\t1:00u\t0\t-\n"
                          "Zone\tTest/Fixed\t1:00\t1:00\tXST\t1990\n"
                          "\t\t1:00\tX\tCE%sT\n"
                          "Link\tTest/Fixed\tTest/Alias\n"),
            1);
  // A line with a fixed amount of saving: its standard offset plus the amount.
  EXPECT_DOUBLE_EQ(*tz.ZoneOffsetAtUt("Test/Fixed", 2440587.5 - 365), 2.0);
  // "max" rules go on in any year asked, however far.
  for (int year : {2001, 2049, 2070, 2300, 2999}) {
    const double july = TTZ::JdFromUnixSeconds(TTZ::DaysFromCivil(year, 7, 1) * 86400);
    const double january = TTZ::JdFromUnixSeconds(TTZ::DaysFromCivil(year, 1, 15) * 86400);
    EXPECT_DOUBLE_EQ(tz.OffsetAt("Test/Alias", july), -2.0) << year;
    EXPECT_DOUBLE_EQ(tz.OffsetAt("Test/Fixed", january), -1.0) << year;
  }
  EXPECT_EQ(tz.ResolveZoneName("test/alias"), "Test/Fixed");
}

TEST(TzSystem, KnownAnswersAndUnknownNames) {
  TTZ& tz = SystemTz();
  // 1 July and 1 January 2010 at noon, Paris: CEST and CET.
  EXPECT_DOUBLE_EQ(tz.OffsetAt("Europe/Paris", 2455379.0), -2.0);
  EXPECT_DOUBLE_EQ(tz.OffsetAt("Europe/Paris", 2455198.0), -1.0);
  // Links resolve to their zone.
  EXPECT_EQ(tz.ResolveZoneName("America/Montreal"), "America/Toronto");
  EXPECT_DOUBLE_EQ(tz.OffsetAt("America/Montreal", 2455379.0), 4.0);
  // Unknown and empty names are told apart from UT.
  EXPECT_FALSE(tz.ZoneOffsetAtLocal("Mars/Olympus", 2455379.0).has_value());
  EXPECT_FALSE(tz.ZoneOffsetAtLocal("", 2455379.0).has_value());
  EXPECT_TRUE(tz.ZoneOffsetAtLocal("Etc/UTC", 2455379.0).has_value());
  EXPECT_GT(tz.ZoneNames().size(), 400);
  // The periods of a zone as the history lists show them: LMT first, then every change.
  tz.OffsetAt("Europe/Paris", 2455379.0);
  ASSERT_TRUE(tz.BuildZonePeriods());
  ASSERT_GT(tz.Periods.size(), 100u);
  EXPECT_NEAR(tz.Periods[0].Offset, 561.0 / 3600, 1e-12);
  // LMT to Paris mean time on 16 March 1891 keeps the offset under a name of its own: a period
  // all the same; the first change of offset is 11 March 1911, 0:00 PMT.
  EXPECT_NEAR(tz.Periods[1].StartJd, 2411807.5, 1e-9);
  EXPECT_NEAR(tz.Periods[1].Offset, 561.0 / 3600, 1e-12);
  EXPECT_NEAR(tz.Periods[2].StartJd, 2419106.5, 1e-9);
  EXPECT_DOUBLE_EQ(tz.Periods[2].Offset, 0.0);
  // A renamed line under rules (Amsterdam mean time from 1835, "0:19:32 N %s") is a period too;
  // the offsets on either side of such a start are those of the line before.
  const auto amsterdam = tz.ZonePeriods("Europe/Amsterdam");
  ASSERT_GT(amsterdam.size(), 2u);
  EXPECT_NEAR(amsterdam[1].StartJd, 2391279.5, 1e-9);  // 1 January 1835, 0:00
  EXPECT_NEAR(amsterdam[1].Offset, 1172.0 / 3600, 1e-12);
  for (const double jd : {2391279.5 - 0.5, 2391279.5 + 0.5, 2411807.5 - 0.5, 2411807.5 + 0.5}) {
    EXPECT_NEAR(*tz.ZoneOffsetAtLocal("Europe/Amsterdam", jd), 1172.0 / 3600, 1e-12) << jd;
    EXPECT_NEAR(tz.OffsetAt("Europe/Paris", jd), -561.0 / 3600, 1e-12) << jd;
  }
  EXPECT_NEAR(*tz.ZoneOffsetAtUt("Europe/Paris", 2411807.5), 561.0 / 3600, 1e-12);
}

namespace {
const char* kSmallSource =
    "R F 1976 o - Mar 28 1 1 S\n"
    "R F 1976 o - S 26 1 0 -\n"
    "Z Europe/Paris 0:9:21 - LMT 1891 Mar 16\n"
    "0:9:21 - PMT 1911 Mar 11\n"
    "0 F WE%sT 1940 Jun 14 23\n"
    "1 F CE%sT\n";
}  // namespace

// A file cut inside a zone, or whose numbers leave the ranges the reader takes,
// is refused with the line that shows it, and nothing of it is kept.
TEST(TzSources, CutOrOverflowingFilesAreRefusedWithTheirLine) {
  using K = TTZ::TFault;
  const QString good = QString::fromLatin1(kSmallSource);
  const QString cut = good.left(good.lastIndexOf("1 F CE%sT"));
  struct Case {
    QString text;
    K::Kind kind;
    int line;
    QString what;
  };
  const Case cases[] = {
      {cut, K::Cut, 5, "Europe/Paris"},
      {cut + "Z Europe/Rome 1 - CET\n", K::Cut, 5, "Europe/Paris"},
      {cut + "R F 1977 o - Mar 28 1 1 S\n", K::Cut, 5, "Europe/Paris"},
      {"Z A 99999999999 - X\n", K::Range, 1, "99999999999"},
      {"Z A 27 - X\n", K::Range, 1, "27"},
      {"Z A 1:99 - X\n", K::Range, 1, "1:99"},
      {"Z A 1 - X 2147483648\n1 - Y\n", K::Range, 1, "2147483648"},
      {"Z A 1 - X 99999999999999999999\n1 - Y\n", K::Range, 1, "99999999999999999999"},
      {"Z A 1 - X 1990 Mar 1 9999999:00\n1 - Y\n", K::Range, 1, "9999999:00"},
      {"Z A 1 99:00 X\n", K::Range, 1, "99:00"},
      {"R F 99999999999 o - Mar 28 1 1 S\nZ A 1 F X\n", K::Range, 1, "99999999999"},
      {"R F 1976 2147483647 - Mar 28 1 1 S\nZ A 1 F X\n", K::Range, 1, "2147483647"},
      {"R F 1976 o - Mar 28 1 30 S\nZ A 1 F X\n", K::Range, 1, "30"},
      {"R F 1976 o - Mar 28 999:00 1 S\nZ A 1 F X\n", K::Range, 1, "999:00"},
      {"R F 1976 o - Mar 28 1 -99:00 S\nZ A 1 F X\n", K::Range, 1, "-99:00"},
      // Each within a day and two hours, their sum not: the offset in force is the sum.
      {"Z A 17 16 X\n", K::Range, 1, "16"},
      {"Z A -26 -0:00:01 X\n", K::Range, 1, "-0:00:01"},
      {"Z A 1 - X 1990\n25 2 Y\n", K::Range, 2, "2"},
      {"R F 1976 o - Mar 28 1 12 S\nZ A 20 F X\n", K::Range, 2, "20"},
      // A rule set read after the zone that uses it, one rule of it too far.
      {"Z A 1 - X 1990\n-20 F Y\nR F 1976 o - Mar 28 1 0 -\nR F 1977 o - Mar 28 1 -7 S\n", K::Range, 2, "-20"},
  };
  for (const Case& c : cases) {
    TTZ tz;
    TTZ::TFault fault;
    EXPECT_EQ(tz.LoadTzText(c.text, &fault), 0) << c.text.toStdString();
    EXPECT_EQ(fault.kind, c.kind) << c.text.toStdString();
    EXPECT_EQ(fault.line, c.line) << c.text.toStdString();
    EXPECT_EQ(fault.text, c.what) << c.text.toStdString();
    EXPECT_TRUE(tz.ZoneNames().isEmpty());
    EXPECT_FALSE(tz.ZoneOffsetAtUt("Europe/Paris", 2451545.0).has_value());
  }
  TTZ tz;
  EXPECT_EQ(tz.LoadTzText(good), 1);
  EXPECT_EQ(tz.LastFault().kind, K::None);
  // Sums at the bound are taken, and give that offset.
  EXPECT_EQ(tz.LoadTzText("Z A 13 13 X\n"), 1);
  EXPECT_DOUBLE_EQ(*tz.ZoneOffsetAtUt("A", 2451545.0), 26.0);
  EXPECT_EQ(tz.LoadTzText("R F 1976 o - Mar 28 1 -2 S\nZ A -24 F X\n"), 1);
  EXPECT_DOUBLE_EQ(*tz.ZoneOffsetAtUt("A", 2451545.0), -26.0);
  EXPECT_EQ(tz.LoadTzText(good), 1);

  // From the data folder, in the edition's words, with the file and the line.
  QTemporaryDir dir;
  QFile file(dir.filePath("tzdata.zi"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(cut.toUtf8());
  file.close();
  TTZ fromFolder;
  fromFolder.DataFolder = dir.path() + "/";
  QString error;
  EXPECT_FALSE(fromFolder.LoadTzSources(&error));
  EXPECT_TRUE(error.contains(file.fileName())) << error.toStdString();
  EXPECT_TRUE(error.contains("Europe/Paris")) << error.toStdString();
  EXPECT_TRUE(error.contains(" 5")) << error.toStdString();
}

// Any julian day, however far or absurd, gives an offset without leaving the integers' range.
TEST(TzSources, AnyDayGivesAnOffset) {
  TTZ& tz = SystemTz();
  for (double jd : {0.0, -1e300, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL, 2451545.0, 1e9, -1e9}) {
    EXPECT_TRUE(tz.ZoneOffsetAtUt("Europe/Paris", jd).has_value()) << jd;
    EXPECT_TRUE(tz.ZoneOffsetAtLocal("America/New_York", jd).has_value()) << jd;
  }
  EXPECT_EQ(tz.ParseTzDate("99999999999 Mar 1"), 0.0);
}
