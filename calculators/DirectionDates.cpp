/*
 * Turns the significators through steps of right ascension and dates the planets' aspects to them
 * at one degree for 365.25 days. ComputeDirectionDates() gathers the hits in search order, with
 * DirectionAspectArc() measuring each arc, and CompactDirectionDates() then sorts them and drops
 * repeats. Positions come from event.Second but the obliquity from event.Chart, so both must be
 * computed beforehand.
 */
#include "calculators/DirectionDates.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRadToDeg = 180.0 / M_PI;
constexpr double kTropicalYear = 365.2422;
constexpr double kSameDate = 0.0001;
}  // namespace

void DirectionAspectArc(double& arc, int& aspect, double longitude, double raDegrees) {
  NearestMajorAspect(arc, aspect, longitude, raDegrees);
}

void CompactDirectionDates(std::vector<TDirectionDate>& dates) {
  std::erase_if(dates, [](const TDirectionDate& d) { return d.JulDay == 0; });
  // A stable sort, so of entries with equal dates the one found first is kept.
  std::stable_sort(dates.begin(), dates.end(),
                   [](const TDirectionDate& a, const TDirectionDate& b) { return a.JulDay < b.JulDay; });
  std::vector<TDirectionDate> kept;
  kept.reserve(dates.size());
  // Each date is measured against the last one kept, not its neighbour: of 0, 0.00006 and 0.00012
  // the second goes and the third stays.
  for (const TDirectionDate& d : dates)
    if (kept.empty() || std::fabs(d.JulDay - kept.back().JulDay) >= kSameDate) kept.push_back(d);
  dates.swap(kept);
}

std::vector<TDirectionDate> ComputeDirectionDates(TAstroEvent& event) {
  std::vector<TDirectionDate> dates;
  dates.reserve(4000);
  const TEphem& e = event.Second;
  const double jd = e.Date.GetTrueJulDay();
  constexpr int kSignificators[] = {16, 17, 0, 1};
  for (const int sense : {1, -1})
    for (const int s : kSignificators)
      for (int m = 0; m <= 105; m += 15) {
        // Adding 720 keeps the converse sense positive: 10 degrees less 30 gives 700, hence 340.
        const double o = std::fmod(sense * m + e.Points[size_t(s)].RightAscension + 720.0, 360.0);
        // The right ascension of o in closed form: the chart's stepped search is only good
        // to some twenty seconds of arc, two days of direction.
        const double lambda = o / kRadToDeg;
        const double r = std::fmod(
            std::atan2(std::sin(lambda) * std::cos(event.Chart.Obliquity), std::cos(lambda)) * kRadToDeg + 360.0, 360.0);
        for (int k = 0; k <= 11; ++k) {
          if (k == s) continue;
          double a = -1;
          int t = kNoAspect;
          DirectionAspectArc(a, t, e.Points[size_t(k)].Longitude, r);
          if (a < 0 || t >= kNoAspect || a * kTropicalYear >= kDirectionYears * kTropicalYear) continue;
          // An arc of 2.5 at the step of 30 makes 32.5 degrees, or 11870.6 days after the chart.
          const double date = (std::fabs(a) + m) * 365.25 + jd;
          // The same moment found twice in a row is kept once.
          if (!dates.empty() && std::fabs(dates.back().JulDay - date) < kSameDate) continue;
          dates.push_back({k, t, s, date});
        }
      }
  CompactDirectionDates(dates);
  return dates;
}
