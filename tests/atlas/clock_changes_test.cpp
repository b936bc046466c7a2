// Every change of clock of every zone of the installed tzdata from 1900 to 2037, as zdump -v
// lists them (the C library over the compiled IANA zone files), checked both ways: the
// zone rules' own answers, and the one routine from UT to a place's clock and back for the
// most populous place of each zone in the atlas the build makes. Around each change: the
// instant before and the instant of it, the clock times it skipped or repeated (the first,
// a middle one and the last), the clock time just before and the one where the new clock
// starts, and the midnight it skipped or repeated where there is one. A skipped clock time
// is taken with the offset before the change, a repeated one its first reading.
#include "../shared/test_atlas.h"
#include "../shared/zone_places.h"
#include "../shared/zdump_changes.h"

#include "atlas/DataModule.h"
#include "atlas/TZ.h"
#include "foundation/DatedPlace.h"
#include "foundation/Variables.h"
#include "system_tz.h"

#include <QHash>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

// zdump over every zone the rules file names, once for the test program.
const QHash<QString, std::vector<TZdumpChange>>& EveryChange() {
  static const QHash<QString, std::vector<TZdumpChange>> changes =
      ZdumpChangesOfZones(SystemTz().ZoneNames(), 1900, 2038);
  return changes;
}

// One probe of a clock time near a change: the clock time (unix seconds of the place's
// clock) and the offset (seconds east) it is to be read with.
struct TClockProbe {
  int64_t Clock;
  int Offset;
  bool Exists;  // the clock shows it (false: the change skipped it)
  bool Midnight;
  bool Middle = false;  // the middle of the clock times skipped or repeated
  double ClockJd() const { return 2440587.5 + double(Clock) / 86400.0; }
};

int64_t UnixSeconds(double jd) { return std::llround((jd - 2440587.5) * 86400.0); }

// The clock times probed around a change, from zdump's offsets alone.
std::vector<TClockProbe> ClockProbes(const TZdumpChange& c) {
  std::vector<TClockProbe> probes;
  const int64_t atChange = UnixSeconds(c.Ut) + c.Before;  // the old clock's reading at the change
  const int jump = c.After - c.Before;
  const int64_t gapEnd = atChange + jump;
  const auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b < 0); };
  // The clock time just before the change, read on the old clock.
  probes.push_back({atChange - 1, c.Before, true, false});
  if (jump > 0) {
    // Where the new clock starts; then the times it skipped, read with the offset before.
    probes.push_back({gapEnd, c.After, true, false});
    for (int64_t t : {atChange, atChange + jump / 2, gapEnd - 1})
      probes.push_back({t, c.Before, false, false, t == atChange + jump / 2});
    const int64_t midnight = floorDiv(atChange + 86399, 86400) * 86400;
    if (midnight < gapEnd) probes.push_back({midnight, c.Before, false, true});
  } else if (jump < 0) {
    // The first clock time of the new clock read again, then the times repeated: their first reading.
    probes.push_back({atChange, c.After, true, false});
    for (int64_t t : {gapEnd, atChange + jump / 2}) probes.push_back({t, c.Before, true, false, t != gapEnd});
    const int64_t midnight = floorDiv(gapEnd + 86399, 86400) * 86400;
    if (midnight < atChange) probes.push_back({midnight, c.Before, true, true});
  }
  return probes;
}

// Another change of the zone so near that the probes of this one would read it too.
bool Crowded(const std::vector<TZdumpChange>& changes, size_t k) {
  const double reach = (std::abs(changes[k].After - changes[k].Before) + 3600) * kSecond;
  return (k > 0 && changes[k].Ut - changes[k - 1].Ut < reach) ||
         (k + 1 < changes.size() && changes[k + 1].Ut - changes[k].Ut < reach);
}

}  // namespace

// The zone rules' reader against every change: exact to the second.
TEST(EveryChangeOfClock, ZoneRulesBothWays) {
  TTZ& tz = SystemTz();
  const auto& all = EveryChange();
  int zones = 0, changes = 0, skipped = 0, repeated = 0, midnights = 0, crowded = 0;
  for (const QString& zone : tz.ZoneNames()) {
    const std::vector<TZdumpChange>& list = all.value(zone);
    if (!list.empty()) ++zones;
    for (size_t k = 0; k < list.size(); ++k) {
      const TZdumpChange& c = list[k];
      const int64_t ut = UnixSeconds(c.Ut);
      const std::string where = zone.toStdString() + " unix " + std::to_string(ut);
      EXPECT_EQ(std::llround(*tz.ZoneOffsetAtUt(zone, TTZ::JdFromUnixSeconds(ut - 1)) * 3600), c.Before) << where;
      EXPECT_EQ(std::llround(*tz.ZoneOffsetAtUt(zone, TTZ::JdFromUnixSeconds(ut)) * 3600), c.After) << where;
      ++changes;
      if (Crowded(list, k)) {
        ++crowded;
        continue;
      }
      if (c.After > c.Before) ++skipped;
      if (c.After < c.Before) ++repeated;
      for (const TClockProbe& p : ClockProbes(c)) {
        midnights += p.Midnight;
        EXPECT_EQ(std::llround(*tz.ZoneOffsetAtLocal(zone, p.ClockJd()) * 3600), p.Offset)
            << where << " clock unix " << p.Clock << (p.Exists ? "" : " (skipped)");
      }
    }
  }
  std::printf("[ counts   ] zone rules: %d zones with changes of %d in the rules file, %d changes 1900-2037 "
              "(%d forward, %d back, %d too near another for the clock probes), %d skipped or repeated midnights\n",
              zones, int(tz.ZoneNames().size()), changes, skipped, repeated, crowded, midnights);
  EXPECT_GT(zones, 300);
  EXPECT_GT(changes, 20000);
}

// The one routine (UtOfClockJulDay and ClockJulDayOfUt) at a place of each zone, through
// whichever way the atlas answers for the year: the zone rules, or the zone-change tables
// built from them (offsets there in 4-second units: where an offset is no multiple of 4 s
// the instants probed stand 3 s from the change, within 2.5 s). A zone's first change, from
// local mean time or from the "-00" of a place not yet settled, is left to the rules' test
// above: before it the place keeps its own mean time.
TEST(EveryChangeOfClock, OneRoutineAtAPlaceOfEachZone) {
  TDataModule2& atlas = BuildTreeAtlas();
  TAtlasService* kept = AtlasService();
  InstallAtlasService(&atlas);
  const bool keptEq = Vars.UseEqTimeInCity;
  Vars.UseEqTimeInCity = false;
  const auto& all = EveryChange();
  const auto places = PlaceOfEachZone();
  int zones = 0, changes = 0, probes = 0, midnights = 0, withoutPlace = 0, fromMeanTime = 0;
  for (const QString& zone : SystemTz().ZoneNames()) {
    const std::vector<TZdumpChange>& list = all.value(zone);
    if (list.empty()) continue;
    const auto at = places.find(zone);
    if (at == places.end()) {
      ++withoutPlace;
      continue;
    }
    ASSERT_TRUE(atlas.LocateCityInCountry(at->second.first, QString(), at->second.second)) << zone.toStdString();
    TTrueDate date;
    date.SetCity(atlas.GetCurrentCity());
    ASSERT_EQ(date.Place.TimeZone, zone);
    ++zones;
    for (size_t k = 0; k < list.size(); ++k) {
      const TZdumpChange& c = list[k];
      ++changes;
      const bool rounded = c.Before % 4 != 0 || c.After % 4 != 0;
      const double margin = (rounded ? 3 : 1) * kSecond, tolerance = (rounded ? 2.5 : 0.01) * kSecond;
      // Before its zone's first time the place keeps its own mean time, which is neither the
      // zone's reference city's mean time nor the "-00" of a place not yet settled.
      if (c.NameBefore == QLatin1String("LMT") || c.NameBefore == QLatin1String("-00")) {
        ++fromMeanTime;
        continue;
      }
      const std::string where = zone.toStdString() + " " + date.Place.CityName.toStdString() + " change at JD " +
                                std::to_string(c.Ut);
      EXPECT_NEAR(ClockJulDayOfUt(date, c.Ut - margin), c.Ut - margin + c.Before * kSecond, tolerance) << where;
      EXPECT_NEAR(ClockJulDayOfUt(date, c.Ut + margin), c.Ut + margin + c.After * kSecond, tolerance) << where;
      if (Crowded(list, k)) continue;
      for (const TClockProbe& p : ClockProbes(c)) {
        // Within the rounding of the tables, a clock time at the very edge of a gap is not probed.
        const int64_t ut0 = UnixSeconds(c.Ut);
        if (rounded && (std::abs(p.Clock - (ut0 + c.Before)) < 3 || std::abs(p.Clock - (ut0 + c.After)) < 3)) continue;
        ++probes;
        midnights += p.Midnight;
        const double clock = p.ClockJd();
        const double ut = UtOfClockJulDay(date, clock);
        EXPECT_NEAR(ut, clock - p.Offset * kSecond, tolerance)
            << where << " clock unix " << p.Clock << (p.Exists ? "" : " (skipped)");
        // A clock time that exists comes back as typed; a skipped one as far after the change.
        // (Read back for the middle one and a midnight: the way back costs the tables of
        // zone changes nine questions, which the offsets at each instant above already ask.)
        if (!p.Middle && !p.Midnight) continue;
        EXPECT_NEAR(ClockJulDayOfUt(date, ut), clock + (p.Exists ? 0 : (c.After - c.Before) * kSecond), 2 * tolerance)
            << where << " clock unix " << p.Clock;
      }
    }
  }
  std::printf("[ counts   ] one routine: %d zones at a place of the atlas (%d zones with changes have none), "
              "%d changes (%d first changes from mean time or -00, not probed), %d clock times, %d skipped or repeated midnights\n",
              zones, withoutPlace, changes, fromMeanTime, probes, midnights);
  EXPECT_GT(zones, 300);
  Vars.UseEqTimeInCity = keptEq;
  InstallAtlasService(kept);
}
