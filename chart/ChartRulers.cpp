/*
 * Answers questions about rulers, dignities, sect, houses and dominance for an event that holds a
 * main chart and a second one. Most answers are read from the charts and from the rulership table
 * Vars.Maitrises, so positions, states and aspects have to be computed before they are asked for.
 * House queries share one boundary search, and rulers of cusps go through the sign on the cusp.
 * Dominance flows from OrderDominants, which gathers, sorts and stores the scores, to
 * RankDominants, which fills the chart's list that FindAscendantSignificators falls back on. The
 * night test and the day ruler are remembered per thread.
 */
#include "chart/ChartRulers.h"

#include "chart/ChartRoutines.h"
#include "chart/DegreeDignities.h"
#include "chart/Nakshatras.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {

// Turns radians into degrees; the charts keep the obliquity in radians while the house function
// wants degrees.
constexpr double kDeg = 180.0 / M_PI;

PointSet Active() { return ActivePointSet(); }

// Inputs and answer of the last night-chart test: the answer is reused only
// for the same Sun, house frame and place, so another chart at the same
// Julian day never gets a stale answer.
struct NightCache {
  // No chart has this Julian day, so the first test on a thread cannot match and is computed.
  double jd = -1e12, armc = 0, latitude = 0, sunLongitude = 0, sunLatitude = 0;
  bool night = false;
};
// Holds one answer only: testing two charts in turn recomputes each time.
thread_local NightCache g_night;
// Written by PlanetaryHourRuler and read by LastDayRuler.
thread_local int g_dayRuler = 0;

}  // namespace

// Sets the shared zodiac flag for the life of the object and puts the former value back at the
// end. Nested switches work because they unwind in reverse order.
TSiderealSwitch::TSiderealSwitch(bool on) : kept(Vars.Opts[0]) { Vars.Opts[0] = on; }
TSiderealSwitch::~TSiderealSwitch() { Vars.Opts[0] = kept; }

// The short forms below fill in the user's rulership table, and the active set where it matters,
// so their answers change with those settings.
int DomicileRulerOf(double x) { return DomicileRulerOf(x, Vars.Maitrises); }
int SecondDomicileRulerOf(double x) { return SecondDomicileRulerOf(x, Vars.Maitrises); }
int ExaltationRulerOf(double x) { return ExaltationRulerOf(x, Vars.Maitrises, Active()); }
int ExaltationRulerOfSign(double sign) { return ExaltationRulerOfSign(sign, Vars.Maitrises, Active()); }
int DetrimentRulerOf(double x) { return DetrimentRulerOf(x, Vars.Maitrises, Vars.NoUseExils); }
int FallRulerOf(double x) { return FallRulerOf(x, Vars.Maitrises); }
int ActiveRulerOf(double x) { return ActiveRulerOf(x, Vars.Maitrises, Active()); }
bool IsInDomicile(int p, double x) { return p == DomicileRulerOf(x); }
bool IsInSecondDomicile(int p, double x) { return p == SecondDomicileRulerOf(x); }
bool IsExalted(int p, double x) { return p == ExaltationRulerOf(x); }
bool IsInDetriment(int p, double x) { return p == DetrimentRulerOf(x); }
bool IsInFall(int p, double x) { return p == FallRulerOf(x); }
// The range is tested first, so NoPoint and other out-of-range numbers can be passed without
// reaching the set.
bool IsPointActive(int point) { return point >= 0 && point <= 47 && InPointSet(Active(), point); }

// ---- Day and night ----

double PlacidusHousePosition(const TAstroEvent& ev, const TEphem& chart, double longitude, double latitude) {
  double xpin[2] = {longitude, latitude};
  char serr[AS_MAXCH];
  // Sidereal time is in hours and 15 degrees pass per hour: 6 hours is an ARMC of 90 degrees.
  const double armc = chart.SiderealTime * 15.0;
  // A chart without an obliquity of its own borrows the main chart's. This serves a second chart
  // of which only part was filled.
  const double eps = (chart.Obliquity != 0 ? chart.Obliquity : ev.Chart.Obliquity) * kDeg;
  return swe_house_pos(armc, chart.Date.Place.Latitude, eps, 'P', xpin, serr);
}

namespace {
bool NightByHouses(const TAstroEvent& ev) {
  const TPointEntry& sun = ev.Chart.Points[0];
  const double armc = ev.Chart.SiderealTime * 15.0, lat = ev.Chart.Date.Place.Latitude;
  const double jd = ev.Chart.Date.Jjulien();
  // Exact comparison is intended: any change in an input, however small, must lead to a new
  // computation.
  if (g_night.jd == jd && g_night.armc == armc && g_night.latitude == lat && g_night.sunLongitude == sun.Longitude &&
      g_night.sunLatitude == sun.Latitude)
    return g_night.night;
  // House positions from 1 up to 7 lie below the horizon, so a Sun at 6.9 means night and at 7.0
  // day.
  const bool night = PlacidusHousePosition(ev, ev.Chart, sun.Longitude, sun.Latitude) < 7.0;
  g_night = {jd, armc, lat, sun.Longitude, sun.Latitude, night};
  return night;
}
}  // namespace

// With the option off each chart counts as a day chart here, even with the Sun below the horizon.
// IsNightChartForced gives the real state regardless of the option.
bool IsNightChart(const TAstroEvent& ev) { return Vars.CalcNightFortuna && NightByHouses(ev); }
bool IsNightChartForced(const TAstroEvent& ev) { return NightByHouses(ev); }

bool IsNightChart2(TAstroEvent& ev) {
  // A reference, so a Sun filled in from the main chart stays in ev.Second after the call.
  TPointEntry& sun2 = ev.Second.Points[0];
  if (sun2.Longitude == 0 && ev.Second.Points[16].Latitude == 0) {
    sun2.Longitude = ev.Chart.Points[0].Longitude;
    sun2.Latitude = ev.Chart.Points[0].Latitude;
  }
  return PlacidusHousePosition(ev, ev.Second, sun2.Longitude, sun2.Latitude) < 7.0;
}

// True when the Sun is below the horizon, on the arc running forward from Ascendant a to
// Descendant d. With a = 100 and d = 280, a Sun at 200 raises a to 460, and 200 <= 280 <= 460
// holds. A Sun at 300 fails since 300 > 280. The second shift covers the crossing of 0 Aries: with
// a = 300, d = 120 and the Sun at 350, d becomes 480 and the test holds.
bool SunBetweenDescAndAsc(double d, double a, double s) {
  if (s > a) a += 360.0;
  if (std::abs(s - d) > 180.0) d += 360.0;
  return s <= d && d <= a;
}

bool IsDayChartByAngles(TAstroEvent& ev) {
  // False here says only that the option is off, not that it is night.
  if (!Vars.CalcNightFortuna) return false;
  double s = ev.Second.Points[0].Longitude, a = ev.Second.Points[16].Longitude;
  // Both at exactly 0 is taken as a second chart that was not filled, and the main chart's values
  // are used.
  if (s == 0 && a == 0) {
    s = ev.Chart.Points[0].Longitude;
    a = ev.Chart.Points[16].Longitude;
  }
  const double d = Mod360(a + 180.0);
  return !SunBetweenDescAndAsc(d, a, s);
}

// Returns 110 for a point below the horizon (houses 1 to 6) and 100 for one above. ComputeAlmutens
// depends on these two codes.
int PointSect(TAstroEvent& ev, int p) {
  const TPointEntry& e = ev.Chart.Points[p];
  const int h = int(PlacidusHousePosition(ev, ev.Chart, e.Longitude, e.Latitude));
  return h >= 1 && h <= 6 ? 110 : 100;
}

// ---- Dignities ----

int MutualReceptionPartner(TAstroEvent& ev, int n) {
  // Only points 0 to 14 can take part.
  if (n >= 15 || n < 0) return NoPoint;
  const double l = ev.GetLongitude(n);
  int r = DomicileRulerOf(l);
  if (r == NoPoint) r = SecondDomicileRulerOf(l);
  if (r == NoPoint || r == n) return NoPoint;
  const int s = SignNumberOf(ev.GetLongitude(r));
  // The ruler r of n's sign must itself stand in one of the two signs that n rules. The signs must
  // differ, otherwise two points together in one sign would count as receiving each other.
  if (s != SignNumberOf(l) && (s == Vars.Maitrises[n][1] || s == Vars.Maitrises[n][0])) return r;
  return NoPoint;
}

// Weighs essential dignities twice: by sign for nine points that hold their own dignities, and by
// house for the rulers of each cusp's degree. The houses table is cleared here, while signs is
// only added to, so its starting values count in the result.
void ComputeAlmutens(TAstroEvent& ev, TAlmutenHouses& houses, std::array<int32_t, 12>& signs) {
  for (auto& row : houses) row.fill(0);
  auto sectLetter = [&](int p) { return PointSect(ev, p) == 100 ? 'd' : 'n'; };
  auto termRuler = [](double l) { return TermRulerAt(l); };
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 11}) {
    const double l = ev.GetLongitude(p);
    const int s = SignNumberOf(l);
    const TSignDignities& d = SignDignities(s);
    int add = 0;
    if (termRuler(l) == p) add += 2;
    if (d.exaltation == p) add += 4;
    // A domicile is worth 5 when the sign's sect letter is 'b' or agrees with the point's own
    // sect, and 3 otherwise.
    if (d.domicile == p) add += (SignSectLetter(s) == 'b' || SignSectLetter(s) == sectLetter(p)) ? 5 : 3;
    if (d.dayTriplicity == p && PointSect(ev, p) == 100) add += 3;
    if (d.nightTriplicity == p && d.nightTriplicity != d.dayTriplicity && PointSect(ev, p) == 110) add += 3;
    for (int f : d.faceRulers)
      if (f == p) add += 1;
    if (d.detriment == p) add -= 2;
    if (d.fall == p) add -= 4;
    signs[s - 1] += add;
  }
  for (int h = 1; h <= 12; ++h) {
    const double c = ev.GetCusp(h);
    const int s = SignNumberOf(c);
    const TSignDignities& d = SignDignities(s);
    auto& row = houses[h - 1];
    // Point numbers outside 0 to 33, such as a dignity without a ruler, are gathered in slot 31
    // instead of writing outside the row.
    auto at = [&](int p) -> int32_t& { return row[p >= 0 && p < 34 ? p : 31]; };
    at(termRuler(c)) += 2;
    // A planet that holds both domicile and exaltation of the sign gets 2 for the exaltation, so
    // in agreeing sect it totals 7 and not 9.
    at(d.exaltation) += d.exaltation == d.domicile ? 2 : 4;
    at(d.domicile) += (SignSectLetter(s) == 'b' || SignSectLetter(s) == sectLetter(d.domicile)) ? 5 : 3;
    if (PointSect(ev, d.dayTriplicity) == 100) at(d.dayTriplicity) += 3;
    if (d.nightTriplicity != d.dayTriplicity && PointSect(ev, d.nightTriplicity) == 110) at(d.nightTriplicity) += 3;
    for (int f : d.faceRulers) at(f) += 1;
    // When one planet has both detriment and fall in the sign, only the fall's 4 points are taken
    // off.
    if (d.detriment != d.fall) at(d.detriment) -= 2;
    at(d.fall) -= 4;
  }
}

// Does not check the point number, unlike IsPointWeak, which makes the same test and answers false
// when out of range.
bool IsMaleficNature(TAstroEvent& ev, int point) {
  const TTypePlane n = ev.Chart.States[point].Nature;
  return n == Malefique || n == MMP;
}

bool IsPointWeak(TAstroEvent& ev, int p) {
  if (p < 0 || p >= PointCount) return false;
  const TTypePlane n = ev.Chart.States[p].Nature;
  return n == Malefique || n == MMP;
}

bool IsPointNegative(TAstroEvent& ev, int mode, int p) {
  // The quick mode trusts the stored state: the score must be 0 or less and at least one malefic
  // aspect must be recorded.
  if (mode != 0) return ev.Chart.States[p].StateScore <= 0 && ev.Chart.States[p].MalefAspects.any();
  // Mode 0 rebuilds the event's aspect list, so anything a caller held from the former list is out
  // of date afterwards.
  ev.ComputeAspects();
  // A fixed weight for each point, added for both ends of every aspect that is counted.
  auto identity = [](int q) {
    switch (q) {
      case 0: return 30;
      case 1: return 30;
      case 2: return 10;
      case 3: return 35;
      case 4: return -10;
      case 5: return 50;
      case 6: return -40;
      case 10: return -20;
      case 11: return -40;
      default: return 0;
    }
  };
  int a = 0;
  for (int i = 0; i < ev.Work.AspectCount && i < int(ev.Aspects.size()); ++i) {
    const TAsp& asp = ev.Aspects[i];
    // Only aspects that list p as their second point are weighed.
    if (asp.Point2 != p) continue;
    const int q = asp.Point1;
    // Example: a Malefique point 6 in an aspect of type 3 to point 2 gives -60 for its nature, -20
    // for the type, then -40 and +10 for the two points: -110, so point 2 is negative.
    switch (q >= 0 && q < PointCount ? ev.Chart.States[q].Nature : Neutre) {
      case Malefique: a -= 60; break;
      case Benefique: a += 40; break;
      case MP: a += 50; break;
      case MMP: a -= 100; break;
      default: break;
    }
    // Types 5 and 6 normally add 20, but cost 50 as soon as point 10 or 11 is at either end.
    const int t = asp.AspectType;
    if (t == 3 || t == 4 || t == 12 || t == 13 || t == 14)
      a -= 20;
    else if (t == 5 || t == 6)
      a += (q == 10 || q == 11 || p == 10 || p == 11) ? -50 : 20;
    a += identity(q) + identity(p);
  }
  // Without any counted aspect the sum is 0 and the point is not negative.
  return a < 0;
}

// The aspect may list the pair in either order. 1.0 is the floor, so it is also the answer for a
// pair without an aspect; the aspects must have been computed before.
double MaxAspectStrength(TAstroEvent& ev, int a, int b) {
  double best = 1.0;
  for (int i = 0; i < ev.Work.AspectCount && i < int(ev.Aspects.size()); ++i) {
    const TAsp& asp = ev.Aspects[i];
    if ((asp.Point1 == a && asp.Point2 == b) || (asp.Point1 == b && asp.Point2 == a)) best = std::max(best, asp.Strength);
  }
  return best;
}

// 2.0 is both the ceiling and the answer when there is no conjunction, so a wider conjunction
// cannot be told from none.
double MinConjunctionOrb(TAstroEvent& ev, int a, int b) {
  double best = 2.0;
  for (int i = 0; i < ev.Work.AspectCount && i < int(ev.Aspects.size()); ++i) {
    const TAsp& asp = ev.Aspects[i];
    if (asp.AspectType == 1 && ((asp.Point1 == a && asp.Point2 == b) || (asp.Point1 == b && asp.Point2 == a)))
      best = std::min(best, asp.Orb);
  }
  return best;
}

int NakshatraRuler(TAstroEvent&, int& ruler, double x) {
  ruler = NakshatraRulerOfLongitude(x);
  return ruler;
}

// Also stores the ruler of the day as a side effect, which is the value LastDayRuler hands out.
int PlanetaryHourRuler(TAstroEvent& ev) {
  const double ut = ChartMomentUt(ev);
  const TPlanetaryDay day = PlanetaryDayAt(ev.Chart.Date, ut);
  g_dayRuler = day.DayRuler;
  return day.HourRuler(day.HourAt(ut));
}

// Belongs to whichever chart last went through PlanetaryHourRuler on this thread, so call that one
// first for the chart in question.
int LastDayRuler() { return g_dayRuler; }

// Looks for a strong contact to the Ascendant (point 16), then one to the ruler of cusp 1, and
// fills up from the dominants if fewer than two places are taken. The result goes to ev.Work and,
// for the first two places, to DominanceExtremes 3 and 4. Aspects and the ranked dominants must be
// ready beforehand.
void FindAscendantSignificators(TAstroEvent& ev) {
  auto& w = ev.Work;
  for (int i = 0; i < 3; ++i) {
    w.Significators[i] = NoPoint;
    w.SignificatorStrengths[i] = 0;
  }
  w.SignificatorCount = 0;
  int r;
  {
    // The block limits the sidereal zodiac to finding the ruler; the flag is back to the user's
    // choice before the aspects are read.
    TSiderealSwitch sidereal(true);
    r = CuspRuler(ev, 1);
  }
  // Writes at the current count but does not raise it; each caller does so afterwards. Forgetting
  // this would let the next entry overwrite the last.
  auto append = [&](int point, int strength) {
    if (w.SignificatorCount >= 3) return;
    w.Significators[w.SignificatorCount] = point;
    w.SignificatorStrengths[w.SignificatorCount] = strength;
  };
  // Only aspects stronger than 75 count, and the strongest wins; equal strengths keep the lower
  // point number.
  double best = 75.0;
  int found = -1;
  for (int i = 0; i <= 14; ++i) {
    if (!IsPointActive(i)) continue;
    const double s = MaxAspectStrength(ev, i, 16);
    if (s > best) best = s, found = i;
  }
  if (found >= 0) {
    append(found, int(std::nearbyint(best)));
    w.SignificatorCount += 1;
  }
  if (r != NoPoint) {
    best = 75.0;
    found = -1;
    for (int i = 0; i <= 15; ++i) {
      if (!IsPointActive(i) || i == r) continue;
      const double s = MaxAspectStrength(ev, r, i);
      if (s > best) best = s, found = i;
    }
    if (found >= 0) {
      // If the ruler's strongest contact is with point 15, the ruler itself is taken as the
      // significator.
      const int point = found == 15 ? r : found;
      const bool other = w.SignificatorCount > 0 && point != w.Significators[w.SignificatorCount - 1];
      append(point, int(std::nearbyint(best)));
      // Two different finds bring the count to 3 although only two places are filled; the third
      // keeps NoPoint. The same point found twice gives 2. The ordering at the end runs only for a
      // count of 3.
      w.SignificatorCount += other ? 2 : 1;
      w.SignificatorCount = std::min(w.SignificatorCount, 3);
    }
  }
  // Takes the first active point below 15 from the ranked dominants, with a strength of -1 to show
  // that it came from no aspect.
  if (w.SignificatorCount < 2) {
    int d = -1;
    for (int i = 0; i < 31 && i < int(ev.Chart.Dominants.size()); ++i) {
      const int p = ev.Chart.Dominants[i].Point;
      if (p < 15 && IsPointActive(p)) {
        d = p;
        break;
      }
    }
    // Leaves DominanceExtremes as it was when no dominant qualifies.
    if (d < 0) return;
    append(d, -1);
    w.SignificatorCount += 1;
  }
  if (w.SignificatorCount < 3) {
    ev.Chart.DominanceExtremes[3] = w.Significators[0];
    ev.Chart.DominanceExtremes[4] = w.Significators[1];
    return;
  }
  // Points numbered above 7 give up the first place, along with their strength, before the
  // strengths are compared.
  if (w.Significators[0] > 7) {
    std::swap(w.Significators[0], w.Significators[1]);
    std::swap(w.SignificatorStrengths[0], w.SignificatorStrengths[1]);
  }
  if (w.SignificatorStrengths[0] < w.SignificatorStrengths[1]) std::swap(w.Significators[0], w.Significators[1]);
  ev.Chart.DominanceExtremes[3] = w.Significators[0];
  ev.Chart.DominanceExtremes[4] = w.Significators[1];
}

int DominantSign(TAstroEvent& ev) {
  // Outside kind 109 the answer is the second chart's sign of the master of house 1, read in the
  // sidereal zodiac, or 1 when there is no master.
  if (ev.Chart.Kind != 109) {
    TSiderealSwitch sidereal(true);
    const int r = HouseMaster2(ev, 1);
    if (r == NoPoint) return 1;
    return ev.GetSign2(r);
  }
  // One entry per sign 1 to 12, with entry 0 unused; the searches therefore begin at begin() + 1.
  std::array<int, 13> score{};
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 11, 15, 16, 17}) {
    const double l = ev.GetLongitude(p);
    TDignities d;
    DignitiesOfPoint(ev, p, d);
    const int codes[5] = {d.Domicile, d.Exaltation, d.Triplicity, d.Term, d.Face};
    const int s = SignNumberOf(l);
    // A dignity held by the point itself counts by its rank: domicile 5 .. face 1.
    for (int k = 0; k < 5; ++k)
      if (codes[k] == p) score[s] += 5 - k;
  }
  // The top may be 0, when no point holds a dignity of its own; all signs without one then tie and
  // the extra weights below decide.
  const int top = *std::max_element(score.begin() + 1, score.end());
  if (std::count(score.begin() + 1, score.end(), top) == 1)
    return int(std::max_element(score.begin() + 1, score.end()) - score.begin());
  // Only tied signs get the extra weight. With two signs at 5, one holding point 1 and the other
  // point 0, they end at 15 and 17 and the second wins. Any tie left goes to the lower sign
  // number.
  for (int s = 1; s <= 12; ++s) {
    if (score[s] != top) continue;
    if (s == SignNumberOf(ev.GetLongitude(1))) score[s] += 10;
    if (s == SignNumberOf(ev.GetLongitude(0))) score[s] += 12;
    for (int p : {16, 17, 15})
      if (s == SignNumberOf(ev.GetLongitude(p))) score[s] += 8;
  }
  return int(std::max_element(score.begin() + 1, score.end()) - score.begin());
}

int SignHouseFromAscendant(TAstroEvent& ev, int sign) {
  // Whole signs counted from the Ascendant's sign as 1. Sign 2 with the Ascendant in sign 11 gives
  // -8, and adding 12 makes it house 4.
  int h = sign - SignNumberOf(ev.GetLongitude(16)) + 1;
  return h <= 0 ? h + 12 : h;
}

int HouseFromAscendantSign(TAstroEvent& ev, int n) { return SignHouseFromAscendant(ev, SignNumberOf(ev.GetLongitude(n))); }

// ---- Sign, house and ruler queries ----

double CuspLeadOrb(const TEphem& chart) {
  const int system = EphemHouseSystem(chart);
  // Lets a point up to 3 degrees before a cusp count in the next house, if the setting allows it.
  // House systems 5 and 11 get no lead.
  return Vars.AcceptDiffHouse && system != 5 && system != 11 ? 3.0 : 0.0;
}

namespace {
// The common search: houses by boundaries, a point within `lead` before a
// boundary counting in the next house.
template <typename Boundary>
int HouseSearch(double x, double lead, bool lastMatch, Boundary boundary, double* width, double exactTolerance,
                bool stopOnExact) {
  // 0 means nothing matched so far, and is turned into 12 on return.
  int house = 0;
  for (int i = 1; i <= 12; ++i) {
    const double cur = boundary(i);
    double next = boundary(i == 12 ? 1 : i + 1);
    double y = x;
    // A house that crosses 0 Aries is unrolled: from 350 to 20 becomes 350 to 380, and a longitude
    // of 5 is tested as 365.
    if (std::abs(next - cur) > 180.0) {
      next += 360.0;
      if (y < 90.0) y += 360.0;
    }
    if (stopOnExact && std::abs(y - cur) < exactTolerance) {
      if (width) *width = std::fmod(std::abs(next - cur), 360.0);
      return i;
    }
    // With lead 3 and cusps 2 and 3 at 30 and 60, a point at 58 matches house 2, then also house 3
    // since 58 >= 57. With lastMatch the search goes on and ends at 3; without it, it stops at 2.
    if ((y < next && y >= cur - lead) || (!stopOnExact && exactTolerance > 0 && std::abs(y - cur) < exactTolerance)) {
      house = i;
      if (width) *width = std::fmod(std::abs(next - cur), 360.0);
      if (!lastMatch) break;
    }
  }
  return house == 0 ? 12 : house;
}
}  // namespace

// Answers 0 for NoPoint, which is in no house list. With second set the point and the lead come
// from the second chart, but the boundaries are still the main chart's; HouseOfPoint2 uses the
// second chart's own.
int HouseOfPointLead(TAstroEvent& ev, bool second, int point, double* width) {
  if (point == NoPoint) return 0;
  // The tiny addition keeps a point that sits exactly on a cusp from falling into the house before
  // through rounding.
  const double x = (second ? ev.GetLongitude2(point) : ev.GetLongitude(point)) + 0.0000001;
  const double lead = CuspLeadOrb(second ? ev.Second : ev.Chart);
  return HouseSearch(x, lead, true, [&](int i) { return ev.GetHouseBoundary(i); }, width, 0.000005, true);
}

int HouseOfPoint2(TAstroEvent& ev, int point) {
  if (point == NoPoint) return 0;
  const double x = ev.GetLongitude2(point);
  return HouseSearch(x, CuspLeadOrb(ev.Second), true, [&](int i) { return ev.GetHouseBoundary2(i); }, nullptr, 0,
                     false);
}

int HouseOfLongitudeEx(TAstroEvent& ev, bool second, double longitude, double* width) {
  const double lead = CuspLeadOrb(second ? ev.Second : ev.Chart);
  if (second)
    return HouseSearch(longitude, lead, true, [&](int i) { return ev.GetHouseBoundary2(i); }, width, 0, false);
  // Takes a bare longitude, and unlike HouseOfPointLead it switches the boundaries together with
  // the chart.
  return HouseSearch(longitude, lead, true, [&](int i) { return ev.GetHouseBoundary(i); }, width, 0, false);
}

int HouseOfLongitudeFirstMatch(TAstroEvent& ev, double longitude) {
  return HouseSearch(longitude, CuspLeadOrb(ev.Chart), false, [&](int i) { return ev.GetHouseBoundary(i); }, nullptr,
                     0, false);
}

int HouseOfLongitudeIn2(TAstroEvent& ev, double longitude) {
  // A point on a cusp (within 0.00001°, the cusps carry a hair more than the angles) is
  // in the house that cusp begins: the Midheaven on the cusp of X in house X, not IX.
  for (int i = 1; i <= 12; ++i)
    if (std::abs(std::remainder(longitude - ev.GetHouseBoundary2(i), 360.0)) < 0.00001) return i;
  return HouseSearch(longitude, CuspLeadOrb(ev.Second), false, [&](int i) { return ev.GetHouseBoundary2(i); },
                     nullptr, 0.00001, false);
}

namespace {
// True when x lies on the arc going forward from a to b.
bool OnArc(double a, double b, double x) {
  // Both lengths are measured forward from a, so 0 Aries needs no special case: from 350 to 20 the
  // span is 30, and x = 5 lies 15 along it. The start belongs to the arc, the end does not.
  const double span = Mod360(b - a), off = Mod360(x - a);
  return off < span;
}
}  // namespace

// Strict cusps with no lead: a point just before a cusp stays in the earlier house. The main
// chart's boundaries are used for points of either chart.
int HouseOfPointByCusps(TAstroEvent& ev, bool second, int point) {
  const double x = second ? ev.GetLongitude2(point) : ev.GetLongitude(point);
  for (int i = 1; i <= 12; ++i)
    if (OnArc(ev.GetHouseBoundary(i), ev.GetHouseBoundary(i == 12 ? 1 : i + 1), x)) return i;
  return 12;
}

int HousePosition(TAstroEvent& ev, double longitude) {
  // A chart variant has its houses counted by sign from the Ascendant instead of by cusps.
  if (ev.Chart.VariantType != 0) return SignCount(ev.GetLongitude(16), longitude);
  for (int i = 1; i <= 12; ++i)
    if (OnArc(ev.GetHouseBoundary(i), ev.GetHouseBoundary(i == 12 ? 1 : i + 1), longitude)) return i;
  return 12;
}

double HouseWidth(TAstroEvent& ev, int n) {
  const double cur = ev.GetHouseBoundary(n);
  double next = ev.GetHouseBoundary(n == 12 ? 1 : n + 1);
  // The house crossing 0 Aries: from 350 to 20 becomes 380 - 350 = 30.
  if (next < cur) next += 360.0;
  return std::abs(next - cur);
}

int SignHouseOf(TAstroEvent& ev, int n) {
  const int h = ev.GetSign(n) - ev.GetSign(16) + 1;
  return h <= 0 ? h + 12 : h;
}

int SignHouseOf2(TAstroEvent& ev, int n) {
  const int h = ev.GetSign2(n) - ev.GetSign2(16) + 1;
  return h <= 0 ? h + 12 : h;
}

bool IsInOwnSign(TAstroEvent& ev, int point) {
  // Keeps the index within the rows of the rulership table that are meant to be read here.
  if (point < 0 || point > 32) return false;
  const int s = ev.GetSign(point);
  return s == Vars.Maitrises[point][0] || s == Vars.Maitrises[point][1];
}

// Looks only at the first sign of each table row, and the lowest active point number wins.
// CuspAnyRuler accepts either sign, and HouseMaster uses it only when this one finds nobody.
int CuspActiveRuler(TAstroEvent& ev, int n) {
  const int s = SignNumberOf(ev.GetCusp(n));
  for (int p = 0; p <= 29; ++p)
    if (IsPointActive(p) && Vars.Maitrises[p][0] == s) return p;
  return NoPoint;
}

int CuspAnyRuler(TAstroEvent& ev, int n) {
  const int s = SignNumberOf(ev.GetCusp(n));
  for (int p = 0; p <= 29; ++p)
    if (IsPointActive(p) && (Vars.Maitrises[p][1] == s || Vars.Maitrises[p][0] == s)) return p;
  return NoPoint;
}

int HouseMaster(TAstroEvent& ev, int n) {
  const int r = CuspActiveRuler(ev, n);
  return r != NoPoint ? r : CuspAnyRuler(ev, n);
}

// Follows the second chart's cusps, and goes by the domicile lookups rather than by a scan of the
// active points.
int HouseMaster2(TAstroEvent& ev, int n) {
  const int r = CuspRuler2(ev, n);
  return r != NoPoint ? r : CuspSecondRuler2(ev, n);
}

// The houses tested are 6, 8 and 12, each represented by its first active ruler of either kind.
bool IsRulerOfEvilHouse(TAstroEvent& ev, int point) {
  for (int c : {6, 8, 12})
    if (CuspAnyRuler(ev, c) == point) return true;
  return false;
}

namespace {
bool SignIn(TAstroEvent& ev, int n, std::initializer_list<int> signs) {
  const int s = ev.GetSign(n);
  return std::find(signs.begin(), signs.end(), s) != signs.end();
}
bool HouseIn(TAstroEvent& ev, int n, bool second, std::initializer_list<int> houses) {
  // Includes the cusp lead, so a point shortly before cusp 10 can already count as angular.
  const int h = HouseOfPointLead(ev, second, n);
  return std::find(houses.begin(), houses.end(), h) != houses.end();
}
// Runs a test over the active points 0 to 29; the angles among them are counted too when they are
// active.
int CountActive(TAstroEvent& ev, bool (*test)(TAstroEvent&, int)) {
  int c = 0;
  for (int p = 0; p <= 29; ++p)
    if (IsPointActive(p) && test(ev, p)) ++c;
  return c;
}
}  // namespace

// Signs four apart share an element, and below, signs three apart share a quality.
bool IsInFireSign(TAstroEvent& ev, int n) { return SignIn(ev, n, {1, 5, 9}); }
bool IsInEarthSign(TAstroEvent& ev, int n) { return SignIn(ev, n, {2, 6, 10}); }
bool IsInAirSign(TAstroEvent& ev, int n) { return SignIn(ev, n, {3, 7, 11}); }
bool IsInWaterSign(TAstroEvent& ev, int n) { return SignIn(ev, n, {4, 8, 12}); }
bool IsInCardinalSign(TAstroEvent& ev, int n) { return SignIn(ev, n, {1, 4, 7, 10}); }
bool IsInFixedSign(TAstroEvent& ev, int n) { return SignIn(ev, n, {2, 5, 8, 11}); }
bool IsInMutableSign(TAstroEvent& ev, int n) { return SignIn(ev, n, {3, 6, 9, 12}); }
bool IsAngular(TAstroEvent& ev, int n, bool second) { return HouseIn(ev, n, second, {1, 4, 7, 10}); }
bool IsSuccedent(TAstroEvent& ev, int n, bool second) { return HouseIn(ev, n, second, {2, 5, 8, 11}); }
bool IsCadent(TAstroEvent& ev, int n, bool second) { return HouseIn(ev, n, second, {3, 6, 9, 12}); }
int CountAngular(TAstroEvent& ev) { return CountActive(ev, [](TAstroEvent& e, int p) { return IsAngular(e, p); }); }
int CountSuccedent(TAstroEvent& ev) { return CountActive(ev, [](TAstroEvent& e, int p) { return IsSuccedent(e, p); }); }
int CountCadent(TAstroEvent& ev) { return CountActive(ev, [](TAstroEvent& e, int p) { return IsCadent(e, p); }); }
int CountCardinal(TAstroEvent& ev) { return CountActive(ev, IsInCardinalSign); }
int CountFixed(TAstroEvent& ev) { return CountActive(ev, IsInFixedSign); }
int CountMutable(TAstroEvent& ev) { return CountActive(ev, IsInMutableSign); }

// Only the first 30 entries are searched, so 30 can never be a real rank and means not found.
int PointRankInSortedTable(const std::vector<int>& sortedPoints, int point) {
  for (int i = 0; i < int(sortedPoints.size()) && i < 30; ++i)
    if (sortedPoints[i] == point) return i;
  return 30;
}

// ---- Dignity codes, kinds, dominance ----

bool IsComparisonOrOverNatalKind(int k) {
  return k == 68 || k == 69 || (k >= 75 && k <= 80) || k == 134 || (k >= 136 && k <= 144) || k == 166 || k == 203;
}

namespace {
int Sign2WithVariant(TAstroEvent& ev, int a, bool secondVariantZero, bool chartVariantZero) {
  // GetLongitude2 reads the charts as they stand, so the variants are set to 0 only around that
  // one call and both are put back.
  const int32_t keptChart = ev.Chart.VariantType, keptSecond = ev.Second.VariantType;
  if (chartVariantZero) ev.Chart.VariantType = 0;
  if (secondVariantZero) ev.Second.VariantType = 0;
  const int s = SignNumberOf(ev.GetLongitude2(a));
  ev.Chart.VariantType = keptChart;
  ev.Second.VariantType = keptSecond;
  return s;
}

uint8_t DignityCodeWith(TAstroEvent& ev, int a, bool secondOwnVariantZero) {
  const int s2 = Sign2WithVariant(ev, a, false, true);
  // The first match wins, so the order is the ranking: mutual reception hides a domicile, and a
  // domicile hides an exaltation held in the same sign.
  if (MutualReceptionPartner(ev, a) != NoPoint) return dcMutualReception;
  const double l = ev.GetLongitude(a);
  if (IsInDomicile(a, l)) return dcDomicile;
  if (IsExalted(a, l)) return dcExaltation;
  if (IsInFall(a, l)) return dcFall;
  if (IsInDetriment(a, l)) return dcDetriment;
  if (IsInSecondDomicile(a, l)) return dcSecondDomicile;
  const int v = ev.Chart.VariantType;
  // For variants 1 to 19 the second chart's sign is compared before the kind is looked at, so a
  // comparison kind can still give dcSameSign here.
  if (v >= 1 && v <= 19 && s2 == SignNumberOf(l)) return dcSameSign;
  const int kind = ev.Chart.Kind;
  if (IsComparisonOrOverNatalKind(kind)) return dcNone;
  if (kind != 107 && kind != 109) {
    // The only difference between DignityCode and DignityCode2: the latter reads the second chart
    // with its own variant switched off.
    const int other = secondOwnVariantZero ? Sign2WithVariant(ev, a, true, false) : SignNumberOf(ev.GetLongitude2(a));
    if (SignNumberOf(l) == other) return dcSameSign;
  }
  return dcNone;
}
}  // namespace

uint8_t DignityCode(TAstroEvent& ev, int point) { return DignityCodeWith(ev, point, false); }
uint8_t DignityCode2(TAstroEvent& ev, int point) { return DignityCodeWith(ev, point, true); }

// Judges the point as if it stood at x, but mutual reception and the same-sign test still use its
// real places. Exaltation is tested before domicile, the reverse of DignityCode, so a point with
// both gets dcExaltation here.
uint8_t DignityCodeAt(TAstroEvent& ev, int a, double x) {
  if (MutualReceptionPartner(ev, a) != NoPoint) return dcMutualReception;
  if (IsExalted(a, x)) return dcExaltation;
  if (IsInDomicile(a, x)) return dcDomicile;
  if (IsInFall(a, x)) return dcFall;
  if (IsInDetriment(a, x)) return dcDetriment;
  if (IsInSecondDomicile(a, x)) return dcSecondDomicile;
  const int kind = ev.Chart.Kind;
  if (a > 17 || IsComparisonOrOverNatalKind(kind)) return dcNone;
  if (kind != 107 && kind != 109 && ev.GetSign(a) == ev.GetSign2(a)) return dcSameSign;
  return dcNone;
}

bool IsSolarReturnKind(int k) {
  for (int s : {75, 76, 79, 110, 133, 147, 148, 156, 158, 178, 206, 208, 209})
    if (k == s) return true;
  return false;
}
bool IsTransitKind(int kind) {
  for (int k : {105, 106, 109, 167, 168, 180})
    if (kind == k) return true;
  return false;
}
bool IsSolarReturn(const TAstroEvent& ev) { return IsSolarReturnKind(ev.Chart.Kind); }
bool IsLunarReturn(const TAstroEvent& ev) {
  for (int s : {77, 78, 80, 132, 146, 155, 157, 159, 207, 210, 211})
    if (ev.Chart.Kind == s) return true;
  return false;
}
bool IsReturnOverNatal(const TAstroEvent& ev) { return ev.Chart.Kind >= 75 && ev.Chart.Kind <= 80; }
bool IsTwoChartComparison(const TAstroEvent& ev) {
  const int k = ev.Chart.Kind;
  // The kinds of IsComparisonOrOverNatalKind without 75 to 80 and 134.
  return k == 68 || k == 69 || (k >= 136 && k <= 144) || k == 166 || k == 203;
}

int AspectDominance(TAstroEvent& ev, int x, int y, int& dominant, double strength) {
  auto nature = [&](int p) { return p >= 0 && p < PointCount ? ev.Chart.States[p].Nature : Neutre; };
  auto score = [&](int p) { return p >= 0 && p < PointCount ? ev.Chart.States[p].StateScore : 0; };
  auto benign = [&](int p) {
    const TTypePlane n = nature(p);
    return n == Neutre || n == Benefique || n == MP;
  };
  // Returns before dominant is written, so the caller's value stands.
  if (x < 0 || y < 0 || x >= PointCount || y >= PointCount) return 3;
  // Used when the other end is numbered above 31. A benign planet gives 0; otherwise it must have
  // a lower state than its ruler to give 1. Without a ruler, a strength under 20 gives 2 and
  // anything else 3.
  auto byRuler = [&](int planet) {
    if (benign(planet)) return 0;
    const int r = DomicileRulerOf(ev.GetLongitude(planet));
    if (r != NoPoint) return score(planet) < score(r) ? 1 : 3;
    return strength < 20 ? 2 : 3;
  };
  if (x > 31) {
    dominant = y;
    return byRuler(y);
  }
  if (y > 31) {
    dominant = y;
    return byRuler(x);
  }
  // With the option off, the nodes have no say: only the other point's score matters, and it must
  // exceed 2 to give 0.
  if (!Vars.NotifiervaleurNodes && (x == 10 || x == 11 || y == 10 || y == 11)) {
    dominant = y;
    if (x == 10 || x == 11) return score(y) > 2 ? 0 : 3;
    return score(x) > 2 ? 0 : 3;
  }
  if (benign(x) && benign(y)) {
    dominant = y;
    return 0;
  }
  // Turns a lead in score into a grade: 0 to 100 gives 0, -1 gives 1, -2 and -3 give 2, and
  // anything else 3.
  auto grade = [](int d) { return (d == -3 || d == -2) ? 2 : d == -1 ? 1 : (d >= 0 && d <= 100) ? 0 : 3; };
  if (benign(x) && nature(y) == MMP) {
    dominant = x;
    // The benign point needs a lead of at least 3 for grade 0. With scores 5 and 4 the result is 5
    // - 3 - 4 = -2, which is grade 2.
    return grade(score(x) - 3 - score(y));
  }
  if (benign(y) && nature(x) == MMP) {
    dominant = y;
    return grade(score(y) - 3 - score(x));
  }
  dominant = y;
  const int d = score(y) - score(x);
  // Neither end settles the matter by its nature here, so 0 is not possible; y level with or ahead
  // of x gives 1 at best.
  return (d == -2 || d == -1) ? 2 : (d >= 0 && d <= 100) ? 1 : 3;
}

float WeightedPairHarmony(TAstroEvent& ev, int a, int b) {
  double sa = ev.Chart.States[a].StateScore, sb = ev.Chart.States[b].StateScore;
  // Equal states would give equal weights, so the strengths take their place.
  if (sa == sb) {
    sa = ev.Chart.PointStrength[a];
    sb = ev.Chart.PointStrength[b];
  }
  const double low = std::min(sa, sb);
  // Shifts both weights so that the lower is 0. With the 1 added below, the divisor is then at
  // least 2.
  if (low < 0) {
    sa += -low;
    sb += -low;
  }
  // An average weighted by state: states -3 and 1 shift to 0 and 4, giving weights 1 and 5. Scores
  // of 100 and 400 then yield (100 + 2000) / 6 = 350.
  return float(((sa + 1) * ev.Chart.DominanceScore[a] + (sb + 1) * ev.Chart.DominanceScore[b]) / (sa + sb + 2));
}

int AspectHarmonyClass(TAstroEvent& ev, int a, int b, int t) {
  if (a > b) std::swap(a, b);
  int mode = Vars.LinesAspFromPlanes;
  // Kind 109 with both horary options on always judges by aspect type, whatever the line setting
  // says.
  if (ev.Chart.Kind == 109 && Vars.HoraryTropical && Vars.HoraryInfos) mode = 1;
  if (mode == 1) {
    if (t == 2 || t == 3 || t == 4 || (t >= 11 && t <= 14)) return 1;
    if ((t >= 5 && t <= 8) || t == 31 || t == 32) return 2;
    return 0;
  }
  if (a < 0 || b < 0 || a >= PointCount || b >= PointCount) return 0;
  float e = WeightedPairHarmony(ev, a, b);
  // The type only shifts the planets' harmony before it is classed: 130 would be class 2, but with
  // type 3 it drops to 90 and class 0.
  if (t == 3 || t == 4) e -= 40;
  if (t >= 11 && t <= 14) e -= 20;
  if (e > 800) return 3;
  if (e > 100) return 2;
  if (e >= -200) return 0;
  if (e >= -1500) return 1;
  return 4;
}

// Leaves the more dominant point in p. It relies on scores stored by OrderDominants, and on the
// strength when these are equal. Both numbers must be valid indexes.
void OrderByDominance(TAstroEvent& ev, int& p, int& q) {
  const auto& d = ev.Chart.DominantScores;
  if (d[p] < d[q] || (d[p] == d[q] && ev.Chart.PointStrength[p] < ev.Chart.PointStrength[q])) std::swap(p, q);
}

// Gathers points by the chosen method, separates equal scores, sorts, and stores rounded scores in
// the chart. Returns the last index, so an empty list gives -1. Points not gathered keep their
// former DominantScores.
int OrderDominants(TAstroEvent& ev, std::vector<TDominantWork>& list) {
  UpdateActivePointSet();
  std::vector<TDominantWork> work;
  const int method = Vars.DominantesUsed;
  if (method == 0 || method == 3) {
    for (int p = 0; p < 18; ++p)
      if (IsPointActive(p)) work.push_back({p, float(ev.Chart.States[p].StateScore)});
  } else if (method == 1) {
    // Rebuilds the scored lists before reading them. Their ten places start at index 1.
    ev.StoreScoredDominants();
    for (int n = 1; n <= 10; ++n) {
      const TDominanteRecord& r = ev.Chart.ScoredDominants.Lists[4][n];
      work.push_back({r.Planet, float(r.Value)});
    }
  } else if (method == 2) {
    for (int i = 0; i < 10; ++i)
      work.push_back({ev.Chart.VolguineDominants[i].Point, float(ev.Chart.VolguineDominants[i].Score)});
  }
  auto strength = [&](int p) { return p >= 0 && p < PointCount ? ev.Chart.PointStrength[p] : 0; };
  // Ties among the gathered points are broken by the rounded strength.
  for (int pass = 0; pass < 3; ++pass)
    for (size_t u = 0; u < work.size(); ++u)
      for (size_t v = 0; v < work.size(); ++v) {
        if (u == v || !IsPointActive(work[u].point) || !IsPointActive(work[v].point)) continue;
        // Two active points at 7 with strengths 50 and 30: the weaker drops to 6.8. Equal
        // strengths lift the later one by 0.2. Three passes are made because a nudge can create a
        // new tie.
        if (work[u].score == work[v].score)
          work[v].score += strength(work[v].point) < strength(work[u].point) ? -0.2f : 0.2f;
      }
  // Method 1 puts the lowest value first, and the others the highest, so the strength comparison
  // has to turn round as well.
  const bool rising = method == 1;
  std::stable_sort(work.begin(), work.end(), [&](const TDominantWork& x, const TDominantWork& y) {
    if (x.score != y.score) return rising ? x.score < y.score : x.score > y.score;
    return rising ? strength(x.point) < strength(y.point) : strength(x.point) > strength(y.point);
  });
  list = work;
  // Rounding removes a single 0.2 nudge: 6.8 is stored as 7. The tie then returns in
  // DominantScores, which is why OrderByDominance looks at the strength again.
  for (const TDominantWork& w : work)
    if (w.point >= 0 && w.point < PointCount) ev.Chart.DominantScores[w.point] = int32_t(std::nearbyint(w.score));
  return int(work.size()) - 1;
}

int RankDominants(TAstroEvent& ev) {
  std::vector<TDominantWork> list;
  const int last = OrderDominants(ev, list);
  auto& d = ev.Chart.Dominants;
  // Clearing first keeps entries of an earlier, longer ranking from remaining behind the new ones.
  for (auto& e : d) e = TDominantEntry{};
  for (size_t i = 0; i < list.size() && i < d.size(); ++i) d[i] = {uint8_t(list[i].point), list[i].score};
  ev.Chart.DominantsCount = int16_t(std::min(list.size(), d.size()));
  // This is the last index of the full list and may lie beyond the entries kept in the chart;
  // DominantsCount tells how many were stored.
  return last;
}

// Cusp n is stored as point n + 31, so cusp 1 is point 32 and cusp 12 is point 43.
int CuspRuler(TAstroEvent& ev, int n) { return DomicileRulerOf(ev.GetLongitude(n + 31)); }
int CuspSecondRuler(TAstroEvent& ev, int n) { return SecondDomicileRulerOf(ev.GetLongitude(n + 31)); }
int CuspRuler2(TAstroEvent& ev, int n) { return DomicileRulerOf(ev.GetLongitude2(n + 31)); }
int CuspSecondRuler2(TAstroEvent& ev, int n) { return SecondDomicileRulerOf(ev.GetLongitude2(n + 31)); }
int WholeSignSecondRuler2(TAstroEvent& ev, int n) {
  // Steps whole signs from the Ascendant instead of reading a cusp: with it at 350, house 2 is
  // judged at 380, that is 20.
  return SecondDomicileRulerOf(Mod360(ev.GetLongitude2(16) + 30.0 * (n - 1)));
}

int RetrogradeCount(TAstroEvent& ev) {
  int c = 0;
  // Starts at 2 because the Sun and Moon are never retrograde. A speed of exactly 0 is not
  // counted.
  for (int p = 2; p <= 9; ++p)
    if (IsPointActive(p) && ev.Chart.Points[p].Speed < 0) ++c;
  return c;
}
