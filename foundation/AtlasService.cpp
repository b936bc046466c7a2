#include "foundation/AtlasService.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>

namespace {
TAtlasService* g_atlas = nullptr;
// The atlas's data module keeps one cursor and its database handle for the thread that
// installed it; the scoring workers of the relocation searches, which compute on places
// given whole, get no atlas at all rather than a cursor moved under the window's feet.
std::thread::id g_atlasThread;
}  // namespace

TAtlasService* AtlasService() { return std::this_thread::get_id() == g_atlasThread ? g_atlas : nullptr; }
void InstallAtlasService(TAtlasService* service) {
  g_atlas = service;
  g_atlasThread = std::this_thread::get_id();
}

double OffsetAtUtFromClock(double ut, const std::function<double(double clockJd)>& atClock) {
  // A second: the equation of time moves a place's apparent time by less over the hours
  // between UT and its clock, and no change of clock is that small.
  constexpr double kSameHours = 1.0 / 3600.0;
  // Three hours either side of the clock time first found reach the offset on the other
  // side of any change of clock near it (changes move the clock by one or two hours).
  constexpr double kReach = 3.0 / 24.0;
  const double guess = atClock(ut);
  const double clock = ut - guess / 24.0;
  const double candidates[4] = {guess, atClock(clock), atClock(clock - kReach), atClock(clock + kReach)};
  // An offset is in force at the instant when the clock time it gives reads it back. Two
  // do in the hour after a change that skips clock times (the old offset reads itself back
  // from a skipped time, which is read on the clock before the change): the new one, which
  // is the smaller west-positive offset, holds.
  bool found = false;
  double best = 0;
  for (double o : candidates) {
    const double read = atClock(ut - o / 24.0);
    if (std::fabs(read - o) < kSameHours && (!found || read < best)) {
      best = read;
      found = true;
    }
  }
  if (found) return best;
  // None does within the hour a change repeats: the later offset, the larger one, holds.
  return *std::max_element(std::begin(candidates), std::end(candidates));
}

double TAtlasService::ZoneOffsetOfCityAtUt(const tcity& city, TEquationOfTimeFn equationOfTime, double specialZone,
                                           double ut) {
  return OffsetAtUtFromClock(ut, [&](double clock) { return ZoneOffsetOfCity(city, equationOfTime, specialZone, clock); });
}
