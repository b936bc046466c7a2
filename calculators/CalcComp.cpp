/*
 * Scores how two charts agree in domains numbered 0 to 10 and stores one note for each in
 * ComparisonNotes. TCalcComp copies the longitudes and cusps of both charts; ScoreComparison then
 * sums the contacts of each domain, through ScorePair, the extra rules and the house bonuses, and
 * averages them. The members type, total and count carry the state between these calls, so a score
 * must be accumulated before the next pair is scored. AshtakavargaDomainScores fills the same
 * notes from the Ashtakavarga tables instead, and RunComparison uses it, leaving the chart
 * otherwise as it was.
 */
#include "calculators/CalcComp.h"
#include "calculators/KindSets.h"

#include "calculators/CalcHoraire.h"
#include "chart/AspectTypes.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// These numbers index the longitude tables, and the range tests below, such as 10 to 14 or 15 to
// 17, rely on their order. Renumbering a point changes scores without any error.
constexpr int kSun = 0, kMoon = 1, kMercury = 2, kVenus = 3, kMars = 4, kJupiter = 5, kSaturn = 6, kUranus = 7,
              kNeptune = 8, kPluto = 9, kNorthNode = 10, kSouthNode = 11, kFortune = 15, kAscendant = 16;

// The points whose contacts every domain looks at: the seven planets, the nodes and Fortune.
constexpr int kEligible[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 15};

bool Between(int x, int low, int high) { return x >= low && x <= high; }
// The nodes and the three Black Moons: points that spoil a contact.
bool Shadow(int p) { return Between(p, 10, 14); }
// Saturn and the shadow points bring most of the negative scores below.
bool Heavy(int p) { return p == kSaturn || Shadow(p); }
// Types 1 (conjunction) and 2 (opposition) are in both this set and SoftType, while 9 and 10 are
// in neither. Where both sets are tested in an if and else chain, the order of the tests decides
// what a conjunction earns.
bool HardType(int t) { return Between(t, 1, 4) || Between(t, 11, 14); }
bool SoftType(int t) { return t == 1 || t == 2 || Between(t, 5, 8); }

// The same point in both charts. In a return the body stands on its natal place by construction,
// so that contact says little: the Sun scores 0 instead of 10 for kind 156, and the Moon 10
// instead of 20 for its kinds.
int SameConjunction(int p, int kind) {
  switch (p) {
  case kSun: return In(kind, {75, 79, 156}) ? 0 : 10;
  case kMoon: return In(kind, {77, 155, 157}) ? 10 : 20;
  case kMercury: return 6;
  case kVenus: case kJupiter: return 9;
  case kMars: return 7;
  case kSaturn: return -2;
  case kUranus: case kNeptune: case kPluto: return 4;
  case kNorthNode: case kSouthNode: return -2;
  default: break;
  }
  if (Between(p, 12, 14)) return -1;
  if (Between(p, 15, 17)) return 5;
  return 3;
}

// Expects the lower point number in p, as ScorePair passes it, because a pair is often listed
// under its lower point alone. Mars with Jupiter as (4, 5) finds 12; as (5, 4) it would get the 3
// of the Jupiter row. Within a row the first match wins.
int Conjunction(int p, int q) {
  switch (p) {
  case kSun:
    if (q == kMars || q == kUranus) return 8;
    if (Heavy(q)) return -2;
    if (q == kNeptune || q == kPluto) return 3;
    return 10;
  case kMoon:
    if (q == kVenus || q == kJupiter || Between(q, 15, 17)) return 10;
    if (q == kSaturn || q == kNorthNode || q == kSouthNode) return 4;
    if (Between(q, 12, 14)) return -1;
    return 3;
  case kMercury:
    if (In(q, {kVenus, 16, 17})) return 6;
    if (q == kSaturn) return 3;
    if (q == kNorthNode || q == kSouthNode) return 1;
    return 5;
  case kVenus:
    if (q > 17) return 5;
    if (Heavy(q)) return -2;
    if (In(q, {kUranus, kPluto, 17})) return 8;
    if (q == kNeptune) return 6;
    return 12;
  case kMars:
    if (q == kJupiter) return 12;
    if (q == kUranus || q == kFortune) return 5;
    if (q == kSaturn || q == kNorthNode || q == kSouthNode) return -2;
    return 3;
  case kJupiter:
    if (q == kFortune) return 10;
    if (Heavy(q)) return 4;
    return 3;
  case kUranus:
    if (q == kSaturn || q == kNorthNode || q == kSouthNode) return -2;
    if (Between(q, 15, 17)) return 5;
    return 3;
  case kNeptune: return 3;
  case kPluto: return Shadow(q) ? -1 : 3;
  default: break;
  }
  // Reached by Saturn, the nodes and the Black Moons, which have no row above: Saturn with a node
  // gives -6, Saturn with the Ascendant -2.
  if (Heavy(p)) return Shadow(q) ? -6 : -2;
  if (Between(p, 15, 17)) return 5;
  return 4;
}

// As in SameConjunction, the kinds listed give the Sun or the Moon 0, so that the opposition these
// charts are made for does not raise the note.
int SameOpposition(int p, int kind) {
  switch (p) {
  case kSun: return In(kind, {76, 158}) ? 0 : 8;
  case kMoon: return In(kind, {78, 159, 160}) ? 0 : 10;
  case kMercury: return 6;
  case kVenus: case kJupiter: return 8;
  case kMars: case kFortune: return 5;
  case kSaturn: return -2;
  default: break;
  }
  return Shadow(p) ? -1 : 3;
}

// Takes the lower point number in p, like Conjunction.
int Opposition(int p, int q) {
  if (p == kSun || p == 16) {
    if (q == kVenus || q == kJupiter) return 10;
    if (Heavy(q)) return -2;
    if (q == kNeptune || q == kPluto) return 3;
    return 6;
  }
  switch (p) {
  case kMoon:
    if (q == kVenus || q == kJupiter) return 10;
    if (q == kSaturn) return 4;
    if (Between(q, 12, 14)) return -2;
    return 6;
  case kMercury: return q == kSaturn ? 3 : 5;
  case kVenus:
    // The North Node (10) is listed here and scores 8 with Venus, whereas the South Node passes
    // both tests and gets 5.
    if (In(q, {kJupiter, 10, 16, 17})) return 8;
    if (q == kSaturn || Between(q, 12, 14)) return -2;
    return 5;
  case kMars: return q == kSaturn ? -3 : 3;
  case kJupiter: return q == kSaturn ? -1 : 8;
  case kSaturn: return -2;
  default: break;
  }
  if (Shadow(p)) return -1;
  if (p == kFortune || p == 17) return 5;
  return 3;
}

// For two different points the lower number alone decides, and q plays no part: Sun with Saturn
// gives 8 from the Sun, Saturn with Uranus gives 2 from Saturn.
int Harmonious(int p, int q) {
  if (p == q) {
    if (In(p, {kSun, kJupiter, 16, 17})) return 8;
    if (p == kMoon) return 12;
    if (Heavy(p)) return 2;
    if (p == kFortune) return 4;
    return 5;
  }
  if (In(p, {kMercury, kVenus, kMars}) || p > 17) return 5;
  if (Heavy(p)) return 2;
  if (In(p, {kNeptune, kPluto, kFortune})) return 4;
  return 8;
}

}  // namespace

// The base score of a contact before dignities and domain rules. No aspect gives 0, which
// Accumulate leaves out; a type outside 1 to 14 gives 4, the same value DomainScore uses for a
// domain with too few contacts.
int ComparisonPairScore(int p, int q, int type, int kind) {
  if (type == kNoAspect) return 0;
  if (type > 14 || type < 1) return 4;
  const bool heavy = Heavy(p) || Heavy(q);
  switch (type) {
  case 1: return p == q ? SameConjunction(p, kind) : Conjunction(p, q);
  case 2: return p == q ? SameOpposition(p, kind) : Opposition(p, q);
  case 3: case 4: return heavy ? -2 : (p == kFortune || q == kFortune) ? 5 : -1;
  case 9: case 10: return heavy ? -2 : 3;
  default: break;
  }
  if (type <= 8) return Harmonious(p, q);
  return heavy ? -1 : (p == kFortune || q == kFortune) ? 4 : 2;
}

// Takes the positions of both charts once. Scores made from these arrays do not follow a later
// change of the chart, so a new object is needed after one. The cusp arrays are used from 1 to 12,
// and slot 0 is not filled.
TCalcComp::TCalcComp(TAstroEvent& chart) : event(chart), kind(chart.Chart.Kind) {
  for (int n = 0; n < 44; ++n) {
    longitudeA[size_t(n)] = event.GetLongitude(n);
    longitudeB[size_t(n)] = event.GetLongitude2(n);
  }
  for (int i = 1; i <= 12; ++i) {
    cuspsB[size_t(i)] = event.GetCusp2(i);
    cuspsA[size_t(i)] = event.GetCusp(i);
  }
  event.BuildPointTable(table);
}

int TCalcComp::RulerA(int cusp) const { return SecondDomicileRulerOf(cuspsA[size_t(cusp)]); }
int TCalcComp::RulerB(int cusp) const { return SecondDomicileRulerOf(cuspsB[size_t(cusp)]); }

// Scores point a of the first chart against point b of the second and leaves the aspect found in
// the member type. ExtraScore and Accumulate read that member, so they must run before another
// call replaces it.
int TCalcComp::ScorePair(int domain, int a, int b, bool rule) {
  type = kNoAspect;
  // The type is still kNoAspect here, so a point out of range, such as a missing ruler with a
  // negative number, is dropped by Accumulate.
  if (a < 0 || a >= 44 || b < 0 || b >= 44 || a == 31 || b == 31) return 0;
  type = Orbes().CrossChartAspectType(a, reinterpret_cast<const double(*)[8]>(table.data()), b);
  // The aspect is searched in the direction a to b, but the score tables need the lower number
  // first.
  int c = ComparisonPairScore(std::min(a, b), std::max(a, b), type, kind);
  if (type == kNoAspect) return c;
  const double xa = longitudeA[size_t(a)], xb = longitudeB[size_t(b)];
  // The loss is 2 even when both points are badly placed. It is independent of the gain below, so
  // one point in fall and the other exalted cancel out.
  if (IsInDetriment(a, xa) || IsInFall(a, xa) || IsInDetriment(b, xb) || IsInFall(b, xb)) c -= 2;
  if (IsInSecondDomicile(a, xa) || IsExalted(a, xa) || IsInSecondDomicile(b, xb) || IsExalted(b, xb)) c += 2;
  if (!rule) return c;

  const bool saturn = a == kSaturn || b == kSaturn;
  const bool hard = HardType(type);
  auto both = [&](std::initializer_list<int> set) { return In(a, set) && In(b, set); };
  auto either = [&](std::initializer_list<int> set) { return In(a, set) || In(b, set); };
  // True when either point rules this cusp in either of the two charts.
  auto ruler = [&](int cusp) { return either({RulerA(cusp), RulerB(cusp)}); };
  auto pairOf = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
  const std::initializer_list<int> benefics = {0, 1, 2, 3, 5, 15};
  switch (domain) {
  case 0:
    if (both({kSun, kMoon}) && SoftType(type)) c += 5;
    break;
  case 1:
    // Saturn is tested first, so Moon square Saturn loses 8 and not 8 + 6. Type 1 counts as hard
    // here.
    if (hard && saturn) c -= 8;
    else if (either({kMoon}) && (type == 3 || type == 4 || Between(type, 11, 14))) c -= 6;
    else if (a == kMoon && b == kMoon && (type == 1 || Between(type, 5, 8))) c += 8;
    // Comes on top of the chain above. A Moon and Jupiter conjunction has base score 10 and gains
    // 8, which makes 18 before dignities.
    if (pairOf(kMoon, kJupiter)) c += type == 1 ? 8 : Between(type, 5, 8) ? 6 : 0;
    if (pairOf(kSun, kMoon) && (type == 1 || Between(type, 5, 8))) c += 8;
    break;
  case 2:
    if (both({kSun, kMoon, kMercury, kJupiter}) && In(type, {1, 2, 5, 6, 8})) c += 5;
    break;
  case 4:
    if (ruler(2) && hard) {
      if (saturn) c -= 8;
    } else if (!either(benefics) && type != 1 && type != 2) {
      c -= 3;
    }
    break;
  case 6:
    if (ruler(8) && hard) {
      if (saturn && !either(benefics)) c -= 4;
      else if (!either(benefics) && type != 1 && type != 2) c -= 3;
    }
    // Independent of the test for cusp 8, so one pair can lose points in both blocks.
    if (ruler(5) && hard) {
      if (saturn && !either({0, 3, 4})) c -= 5;
      else if (!either(benefics) && type != 1 && type != 2) c -= 3;
    }
    // Any aspect type earns this bonus, even a hard one.
    if (pairOf(kMars, kVenus) || (a == kMars && b == kMars) || pairOf(kSun, kMars)) c += 8;
    break;
  case 9:
    if (ruler(12) && hard) {
      if (saturn) c -= 12;
      else if (!either(benefics)) c -= 3;
    }
    break;
  case 10:
    if (both({0, 1, 2, 3, 5}) && SoftType(type)) c += 7;
    break;
  // Domains 3, 5, 7 and 8 have no rule of their own and keep the score as it is.
  default: break;
  }
  return c;
}

int TCalcComp::ExtraScore(int extra, int score, int p, int q) const {
  const int t = type;
  if (extra == 2 || extra == 4) {
    const int saturnHard = extra == 2 ? -6 : -8, jupiterSoft = extra == 2 ? 8 : 6, jupiterHard = extra == 2 ? -3 : -5;
    // Saturn and Jupiter are judged separately, and each tests a different set first. For a
    // Jupiter and Saturn conjunction with extra 2, Saturn takes the hard value -6 and Jupiter the
    // soft value 8, together +2.
    if (p == kSaturn || q == kSaturn) {
      if (HardType(t)) score += saturnHard;
      else if (Between(t, 5, 8)) score += 1;
    }
    if (p == kJupiter || q == kJupiter) {
      if (SoftType(t)) score += jupiterSoft;
      else if (HardType(t)) score += jupiterHard;
    }
  } else if (extra == 6) {
    const bool node = q == kNorthNode || q == kSouthNode;
    // Types 1 and 2 stop here as soft, so the hard branch below sees types 3, 4 and 11 to 14.
    if (SoftType(t)) {
      if (node) score -= 4;
      else if (In(q, {kSun, 15, 16, 17, kUranus})) score += t == 1 ? 10 : 5;
      else if (In(q, {kVenus, kMars, kPluto})) score += t == 1 ? 15 : 7;
      else if (q == kSaturn && !Between(t, 5, 8)) score -= 4;
    } else if (HardType(t)) {
      const bool pNode = p == kNorthNode || p == kSouthNode;
      if ((p == kSaturn && node) || (q == kSaturn && pNode)) score -= 5;
      else if (In(q, {kVenus, kMars, kUranus, 16, 17}) || node) score -= 3;
      else if (q == kSaturn) score -= 5;
      else if (q == 23 || q == 25) score -= 4;
    }
  }
  return score;
}

void TCalcComp::Accumulate(int score) {
  // A score of 0 is not counted, so it does not pull the average down: 8 and 0 average 8, not 4.
  if (score == 0 || type == kNoAspect) return;
  total += score;
  ++count;
}

// The points p and q are what the extra rule judges, and they may differ from the pair that was
// scored; a negative one falls back to a or b.
void TCalcComp::Pair(int domain, int a, int b, int extra, int p, int q) {
  int score = ScorePair(domain, a, b);
  if (extra) score = ExtraScore(extra, score, p < 0 ? a : p, q < 0 ? b : q);
  Accumulate(score);
}

// Scores point a of the first chart against the ten eligible points of the second, then the
// reverse. When a is itself eligible, its contact with its own counterpart enters twice.
void TCalcComp::EveryEligible(int domain, int a, int extra) {
  for (int q : kEligible) Pair(domain, a, q, extra);
  for (int q : kEligible) Pair(domain, q, a, extra);
}

// Returns the house from 1 to 12, or 0 when x or a cusp it meets is not finite. Distances are
// measured from the house's own cusp, so the passage through 0 degrees needs no special case: with
// cusps at 350 and 20, x = 5 gives 15 < 30 and lies inside. A point exactly on a cusp belongs to
// the house that begins there.
int TCalcComp::HouseAmong(const std::array<double, 13>& cusps, double x) {
  if (!std::isfinite(x)) return 0;
  for (int i = 1; i <= 12; ++i) {
    const double start = cusps[size_t(i)], end = cusps[size_t(i == 12 ? 1 : i + 1)];
    if (!std::isfinite(start) || !std::isfinite(end)) return 0;
    if (Mod360(x - start) < Mod360(end - start)) return i;
  }
  return 0;
}

// Adds the weight to total but not to count, so a house bonus shifts the sum without widening the
// divisor. Equal first cusps are taken as one set of houses, and the point is then tested once
// instead of twice.
void TCalcComp::HouseOverlay(int p, std::initializer_list<int> houses, int w) {
  if (p < 0 || p >= 44 || p == 31) return;
  if (In(HouseAmong(cuspsB, longitudeB[size_t(p)]), houses)) total += w;
  if (cuspsA[1] != cuspsB[1] && In(HouseAmong(cuspsA, longitudeA[size_t(p)]), houses)) total += w;
}

// Too few contacts give 4, whatever the house bonuses added. Contacts of 8 and 4 with a bonus of 5
// make 17 / 2 = 8.5, rounded to the even 8. Domain 7 rounds the doubled average and then halves it
// as an integer: 11 over 3 contacts gives 7 / 2 = 3, where the other domains give 4.
int16_t TCalcComp::DomainScore(int domain, int minimumCount) const {
  if (count < minimumCount) return 4;
  const double divisor = count < 2 ? 1.0 : double(count);
  // Halves go to the even neighbour, as the stored notes always did.
  if (domain == 7) return int16_t(int(std::nearbyint(2.0 * total / divisor)) / 2);
  return int16_t(std::nearbyint(total / divisor));
}

void TCalcComp::ScoreComparison() {
  TSiderealSwitch tropical(false);
  TOrbes& orbs = Orbes();
  // The orb object is shared with the rest of the program. It points to this chart while pairs are
  // scored and is put back at the end, so a return in between would leave it on the wrong chart.
  TAstroEvent* keptEvent = orbs.Event;
  orbs.Event = &event;
  std::array<int16_t, kDomainCount>& notes = event.Chart.ComparisonNotes;
  const int a1 = RulerA(1), b1 = RulerB(1);
  // Stores the note and clears the sums. Each domain must close with it before the next begins, or
  // its contacts would run into the following note.
  auto finish = [&](int domain, int minimum) {
    notes[size_t(domain)] = DomainScore(domain, minimum);
    total = 0;
    count = 0;
  };
  total = count = 0;

  EveryEligible(0, kSun);
  Pair(0, kAscendant, b1);
  Pair(0, a1, kAscendant);
  Pair(0, a1, kSun);
  Pair(0, kSun, b1);
  HouseOverlay(kSun, {1, 4, 5, 7, 10}, 5);
  finish(0, 2);

  EveryEligible(1, kMoon);
  Pair(1, kMoon, b1);
  Pair(1, a1, kMoon);
  Pair(1, kMoon, kAscendant);
  Pair(1, kAscendant, kMoon);
  HouseOverlay(kMoon, {1, 2, 4, 5}, 5);
  finish(1, 2);

  EveryEligible(2, kMercury, 2);
  Pair(2, kMercury, b1);
  Pair(2, a1, kMercury);
  Pair(2, RulerA(3), RulerB(3));
  Pair(2, a1, RulerB(3));
  HouseOverlay(kMercury, {1, 3, 9, 10}, 5);
  finish(2, 2);

  {
    const int a5 = RulerA(5), b5 = RulerB(5);
    // The ruler from the first chart meets the points of the second, and in the next loop the
    // points of the first meet the ruler from the second.
    for (int q : kEligible) Pair(3, a5, q);
    for (int q : kEligible) Pair(3, q, b5);
    Pair(3, a5, b1);
    Pair(3, a5, b5);
    Pair(3, a1, b5);
    Accumulate(ScorePair(3, kNeptune, a5, false));
    HouseOverlay(kVenus, {1, 4, 5, 7}, 3);
    HouseOverlay(kSun, {1, 5, 7}, 3);
    finish(3, 2);
  }

  {
    const int a2 = RulerA(2), b2 = RulerB(2);
    for (int q : kEligible) Pair(4, a2, q, 4);
    for (int q : kEligible) Pair(4, q, b2, 4);
    Pair(4, a2, b1, 4);
    Pair(4, a2, b2, 4);
    Pair(4, a1, b2, 4);
    Pair(4, a2, kSun, 4);
    Pair(4, kSun, b2, 4);
    const std::initializer_list<int> wealth = {1, 2, 4, 9};
    HouseOverlay(kJupiter, wealth, 4);
    HouseOverlay(kSun, wealth, 4);
    // The nodes lower the wealth domain where the other points raise it.
    HouseOverlay(kSouthNode, wealth, -5);
    HouseOverlay(kNorthNode, wealth, -3);
    HouseOverlay(b2, wealth, 3);
    HouseOverlay(a2, wealth, 3);
    finish(4, 2);
  }

  for (int q : kEligible) {
    Pair(5, kVenus, q);
    int score = ScorePair(5, q, kVenus);
    // Lifts a weak contact of the first chart's Sun or Moon with the second chart's Venus. Without
    // an aspect the 0 becomes 2 but is still dropped, because Accumulate also checks type; a score
    // of -2 becomes 0 and is no longer counted.
    if ((q == kSun || q == kMoon) && score < 4) score += 2;
    Accumulate(score);
  }
  Pair(5, a1, kVenus);
  Pair(5, kVenus, b1);
  HouseOverlay(kVenus, {1, 2, 5, 7}, 4);
  finish(5, 1);

  {
    const int a8 = RulerA(8), b8 = RulerB(8);
    // The eligible point is passed as both p and q, so the extra rule judges it and not the ruler
    // or Mars, whichever side of the pair it stands on.
    for (int q : kEligible) Pair(6, a8, q, 6, q, q);
    for (int q : kEligible) Pair(6, q, b8, 6, q, q);
    for (int q : kEligible) Pair(6, kMars, q, 6, q, q);
    for (int q : kEligible) Pair(6, q, kMars, 6, q, q);
    Pair(6, a8, b1);
    Pair(6, a8, b8);
    Pair(6, a1, b8);
    Pair(6, kSun, kMars);
    Pair(6, kMars, kSun);
    const int couples[][2] = {{kMars, kMars},   {kVenus, kVenus}, {kVenus, kMars},     {kMars, kVenus},
                              {kVenus, kPluto}, {kPluto, kVenus}, {kMars, kAscendant}};
    // Mars with Mars and Mars with Venus were already scored in the loops above, so these entries
    // give them more weight in the average.
    for (const auto& c : couples) Pair(6, c[0], c[1], 6);
    HouseOverlay(kMars, {1, 5, 8}, 4);
    HouseOverlay(kVenus, {1, 5, 7, 8}, 4);
    HouseOverlay(kJupiter, {1, 5, 8}, 4);
    HouseOverlay(kPluto, {1, 5, 8}, 4);
    HouseOverlay(kNorthNode, {2, 8}, 6);
    HouseOverlay(kSouthNode, {2, 8}, 6);
    finish(6, 2);
  }

  // Daily life (the sixth house), career (the tenth).
  for (const auto& [domain, cusp] : {std::pair{7, 6}, std::pair{8, 10}}) {
    const int ah = RulerA(cusp), bh = RulerB(cusp);
    for (int q : kEligible) Pair(domain, ah, q);
    for (int q : kEligible) Pair(domain, q, bh);
    Pair(domain, ah, b1);
    Pair(domain, ah, bh);
    Pair(domain, a1, bh);
    // The two domains share their contacts and differ in the house bonuses alone.
    if (domain == 7) {
      HouseOverlay(kSun, {6}, 5);
      HouseOverlay(kMercury, {6}, 5);
    } else {
      HouseOverlay(kSun, {1, 10}, 5);
      HouseOverlay(kAscendant, {1, 10}, 4);
    }
    finish(domain, 1);
  }

  EveryEligible(9, kSaturn);
  Pair(9, kSaturn, b1);
  Pair(9, a1, kSaturn);
  Pair(9, kJupiter, b1);
  Pair(9, a1, kJupiter);
  Pair(9, RulerA(12), RulerB(12));
  Pair(9, a1, RulerB(12));
  HouseOverlay(kSaturn, {7, 10, 11}, 4);
  HouseOverlay(kSun, {1, 5, 7, 10}, 4);
  HouseOverlay(kJupiter, {1, 4, 5, 7}, 4);
  finish(9, 1);

  EveryEligible(10, kJupiter);
  Pair(10, kJupiter, b1);
  Pair(10, a1, kJupiter);
  HouseOverlay(kJupiter, {1, 2, 4, 5, 7}, 6);
  HouseOverlay(kSun, {1, 2, 4, 5, 7, 10}, 4);
  finish(10, 1);

  // The sum of the finished notes, so it must come after the last finish.
  pairScore = 0;
  for (int16_t v : notes) pairScore += v;
  orbs.Event = keptEvent;
}

// Reads the Ashtakavarga tables already stored in event.Chart, which must be filled beforehand.
// Signs come from the first chart's points and rulers from the second chart's cusps. The set of
// active points is narrowed to the seven planets for the work and put back at the end.
void TCalcComp::AshtakavargaDomainScores() {
  const TPointSet keptSet = ActivePointSet();
  TSiderealSwitch sidereal(true);
  ActivePointSet() = PointBit(0) | PointBit(1) | PointBit(2) | PointBit(3) | PointBit(4) | PointBit(5) | PointBit(6);
  const TEphem& e = event.Chart;
  auto sign = [&](int p) { return SignNumberOf(event.GetLongitude(p)); };
  auto av = [&](int p) {
    // The tables exist for points 0 to 6, so any other ruler contributes 0. Signs count from 1 and
    // table columns from 0.
    if (p < 0 || p > 6) return 0;
    return int(e.Ashtakavarga[size_t(p)][size_t(sign(p) - 1)]);
  };
  auto reduced = [&](int p) { return p < 0 || p > 6 ? 0 : int(AshtakavargaExtraCell(e, p, sign(p))); };
  auto ruler = [&](int cusp) { return ActiveRulerOf(event.GetCusp2(cusp)); };
  // The twelve-sign tables read below: the places that Venus, Jupiter and Saturn give
  // to a sign over the seven planets' tables.
  auto givenBy = [&](int contributor, int p) { return AshtakavargaGivenBy(e, contributor, sign(p)); };
  std::array<int16_t, kDomainCount>& notes = event.Chart.ComparisonNotes;
  notes[0] = int16_t(av(kSun));
  notes[1] = int16_t(av(kMoon));
  notes[2] = int16_t(av(kMercury));
  notes[5] = int16_t(av(kVenus));
  // The divisions in these notes are integer ones and drop the remainder: places of 5, 4 and 6
  // make 15 / 2 = 7.
  notes[3] = int16_t((av(ruler(5)) + av(kVenus) + av(kMoon)) / 2);
  notes[4] = int16_t(reduced(ruler(2)));
  notes[8] = int16_t(reduced(ruler(10)));
  notes[6] = int16_t((av(ruler(8)) + givenBy(kVenus, kMars) + givenBy(kVenus, kVenus)) / 3);
  notes[7] = int16_t((av(ruler(6)) + av(ruler(10))) / 2);
  notes[9] = int16_t((av(ruler(6)) + givenBy(kSaturn, kSaturn) + av(ruler(12))) / 3);
  notes[10] = int16_t((av(ruler(9)) + givenBy(kJupiter, kJupiter)) / 2);
  ActivePointSet() = keptSet;
}

// Uses the chart as a workspace. Both records are copied first and put back at the end, so the
// notes are what the caller finds changed in them. With now set, the chart is first recomputed for
// the current moment.
void RunComparison(TAstroEvent& chart, bool now) {
  const TEphem chartCopy = chart.Chart;
  const TEphem secondCopy = chart.Second;
  const int kind = chart.Chart.Kind;
  if (now) {
    // Done before the date changes, so that the tables are built from the chart as it was passed
    // in.
    ComputeAshtakavarga(chart);
    TTrueDate& date = chart.Chart.Date;
    const double t = CurrentJulDay();
    date.LastLocalJulDay = 0;
    // The date must hold the current moment before GetLocalJulDay reads it to give the final
    // Julian day.
    date.SetTrueJulDay(t);
    date.SetJjulien(t);
    date.SetJjulien(GetLocalJulDay(date));
    chart.Chart.Kind = 107;
    TCalcHoraire sky(chart, 0, 0, 107);
    sky.Calculate();
    chart.SetChartKind(180);
    // The houses come before the Part of Fortune, which is reckoned from the Ascendant.
    chart.ComputeDomification(false);
    chart.ComputePartOfFortune();
    chart.StarComputation.Clear();
  } else {
    chart.Chart = chartCopy;
    chart.Second = secondCopy;
  }
  std::array<int16_t, TCalcComp::kDomainCount> notes{};
  {
    TCalcComp comp(chart);
    comp.AshtakavargaDomainScores();
    // Copied out because restoring the chart below overwrites the notes inside it.
    notes = chart.Chart.ComparisonNotes;
  }
  chart.Chart = chartCopy;
  chart.Second = secondCopy;
  chart.Chart.ComparisonNotes = notes;
  chart.Chart.Kind = uint8_t(kind);
  // The orb set lives outside the chart records, so restoring the copies does not bring it back;
  // it is selected again for the original kind.
  Orbes().SelectForKind(kind, false);
}
