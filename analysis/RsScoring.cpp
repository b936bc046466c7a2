#include "analysis/RsScoring.h"

#include "chart/AspectFinder.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int kNone = 31;

bool In(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (x == v) return true;
  return false;
}

bool IsChartPoint(int p) { return p >= 0 && p < kNone; }

// Both records switched to one divisional chart for a scope, put back at its end.
class TBothVariants {
public:
  TBothVariants(TAstroEvent& ev, int variant) : ev(ev), chart(ev.Chart.VariantType), second(ev.Second.VariantType) {
    Set(variant);
  }
  ~TBothVariants() {
    ev.Chart.VariantType = chart;
    ev.Second.VariantType = second;
  }
  void Set(int variant) {
    ev.Chart.VariantType = variant;
    ev.Second.VariantType = variant;
  }

private:
  TAstroEvent& ev;
  int32_t chart, second;
};

void RecomputeAspects(TAstroEvent& ev) {
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
}

bool IsMalefic(TAstroEvent& ev, int p) {
  if (!IsChartPoint(p)) return false;
  const TTypePlane n = ev.Second.States[p].Nature;
  return n == Malefique || n == MMP;
}

bool HasDignity(int p, double x) { return IsExalted(p, x) || IsInDomicile(p, x) || IsInSecondDomicile(p, x); }

int HouseOfLongitude(TAstroEvent& ev, double x) {
  int h = 12;
  ev.HouseOfLongitude(h, x);
  return h;
}

int HouseOfLongitude2(TAstroEvent& ev, double x) {
  int h = 12;
  ev.HouseOfLongitude2(h, x);
  return h;
}

// The rating of one return: the chart, the adverse planet and the lord of the moment.
struct TRating {
  TAstroEvent& ev;
  const TRsScoreOptions& options;
  int adverse = kNone;
  int triRashi = kNone;

  bool Examined(int domain) const { return domain == 9 || options.Domains[domain]; }

  // The sixth, eighth and twelfth signs from the sign of x: r in one of them costs a, b
  // or c, and 20000 more in the chart itself.
  void SignTest(int& q, double r, double x, int a, int b, int c) const {
    const int s = SignOfLongitude(r);
    const int extra = ev.Chart.VariantType == 0 ? 20000 : 0;
    if (s == SignOfLongitude(x + 150)) q -= a + extra;
    if (s == SignOfLongitude(x + 210)) q -= b + extra;
    if (s == SignOfLongitude(x + 330)) q -= c + extra;
  }

  void DignityTerms(int& q, int p, double x, int k) const {
    if (IsInFall(p, x)) q -= 200 / k;
    if (IsInDetriment(p, x)) q -= 50 / k;
    if (HasDignity(p, x)) q += 300 / k;
  }

  static void EvilHouseTerms(int& q, int house, int k) {
    if (house == 6) q -= 4400 / k;
    if (house == 8) q -= 5600 / k;
    if (house == 12) q -= 3000 / k;
  }

  // House rule (n, k) of the sidereal rating, read in the chart itself.
  void SiderealHouseRule(int& q, int n, int k) {
    TBothVariants whole(ev, 0);
    triRashi = TriRashiLord(ev);
    const int lords[3] = {HouseMaster(ev, n), HouseMaster2(ev, n), triRashi};
    for (int i = 0; i < 3; ++i) {
      const int l = lords[i];
      if (!IsChartPoint(l)) continue;
      DignityTerms(q, l, ev.GetLongitude(l), k);
      EvilHouseTerms(q, HouseOfPointByCusps(ev, i == 1, l), k);
      for (int j = 0; j <= 11; ++j) {
        if (!HasAspect(ev, j, l)) continue;
        if (!IsMalefic(ev, j) && !IsMalefic(ev, l)) continue;
        const bool mostlyMalefic = ev.Second.States[j].Nature == MMP || IsMalefic(ev, l);
        if (mostlyMalefic) q -= 3000;
        q -= AspectWeight(j) / k;
      }
    }
  }

  // House rule (n, k) of the tropical rating.
  void TropicalHouseRule(int& t, int n, int k) {
    TBothVariants whole(ev, 0);
    const int l1 = HouseMaster(ev, n);
    const int lords[2] = {l1, HouseMaster2(ev, n)};
    for (int i = 0; i < 2; ++i) {
      const int l = lords[i];
      if (!IsChartPoint(l)) continue;
      DignityTerms(t, l, ev.GetLongitude(l), k);
      EvilHouseTerms(t, HouseOfPointByCusps(ev, i == 1, l), k);
      for (int j = 0; j <= 11; ++j) {
        if (!IsMalefic(ev, j) || !HasAspect(ev, j, l)) continue;
        if (j == 6 && l1 != 6) t -= 4000;
        if (j == 11) t -= 12000;
        if (j == 10) t -= 6000;
        t -= AspectWeight(j) / k;
      }
    }
  }

  template <class Rule>
  void DomainRules(int& q, int domain, Rule rule) {
    switch (domain) {
      case 0: rule(q, 10, 2); break;
      case 1: rule(q, 7, 3); rule(q, 5, 3); break;
      case 2: rule(q, 6, 3); rule(q, 12, 3); rule(q, 1, 3); break;
      case 3: rule(q, 2, 2); break;
      case 4: rule(q, 4, 2); break;
      case 5: rule(q, 4, 2); break;
      case 6: rule(q, 2, 2); break;
      case 8: rule(q, 8, 4); rule(q, 6, 4); rule(q, 12, 4); break;
      default: break;
    }
  }

  void AfflictionPenalty(int& q) {
    const double natalAsc = ev.GetLongitude2(16);
    std::array<bool, 32> inM{};
    for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 11})
      if (In(SignHouseOf2(ev, i), {2, 7})) inM[i] = true;
    for (int house : {2, 7}) {
      const int r = SecondDomicileRulerOf(natalAsc + 30.0 * (house - 1));
      if (r >= 0 && r < 32) inM[r] = true;
    }
    for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 11})
      if (inM[i] && (HasStrongAspect(ev, i, 16) || HasStrongAspect(ev, i, 10) || HasStrongAspect(ev, i, 11)))
        q -= 40000;
    for (int j : {10, 11})
      for (bool nodeNatal : {false, true})
        for (bool angleNatal : {false, true})
          for (int m : {16, 17})
            if (FloatMod(std::fabs(ev.GetLongitude(m) - ev.GetLongitude(j)), 30.0) < 6.0 &&
                SignAspectOf(ev, j, m, nodeNatal, angleNatal))
              q -= 31400;
    if (AngleAfflicted(ev, 16) || AngleAfflicted(ev, 17)) q -= 50000;
  }

  int Sidereal() {
    TBothVariants scope(ev, 0);
    // The aspects of the chart itself, which the house rules read whatever divisional
    // chart the domain before left computed.
    RecomputeAspects(ev);
    const std::vector<TAsp> wholeAspects = ev.Aspects;
    const int32_t wholeCount = ev.Work.AspectCount;
    triRashi = TriRashiLord(ev);
    const int a = HouseMaster(ev, 1);
    adverse = AdversePlanet(ev);
    int q = adverse == triRashi ? -20000 : 0;
    if (StrongestAspect(ev, triRashi, 10, false) < 9) q += 50000;
    if (StrongestAspect(ev, triRashi, 11, false) < 9) q += 80000;
    const double natalAsc = ev.GetLongitude2(16), returnAsc = ev.GetLongitude(16);
    SignTest(q, natalAsc, returnAsc, 22900, 24500, 22300);
    SignTest(q, returnAsc, natalAsc, 22900, 24500, 22300);
    if (IsChartPoint(a)) {
      SignTest(q, ev.GetLongitude2(a), returnAsc, 22900, 24500, 22300);
      SignTest(q, ev.GetLongitude(a), natalAsc, 22900, 24500, 22300);
      SignTest(q, ev.GetLongitude(a), returnAsc, 22900, 24500, 22300);
    }
    int score = 3 * q;

    for (int d = 0; d <= 9; ++d) {
      if (!Examined(d)) continue;
      q = 0;
      ev.Aspects = wholeAspects;
      ev.Work.AspectCount = wholeCount;
      DomainRules(q, d, [this](int& v, int n, int k) { SiderealHouseRule(v, n, k); });
      const int division = DomainDivisions[d];
      scope.Set(division);
      const int b = HouseMaster(ev, 1), c = HouseMaster2(ev, 1);
      if (division == 0) {
        // The chart itself: its aspects are those read first, put back above.
        AfflictionPenalty(q);
      } else {
        // In a divisional chart only the aspects between these points are read below:
        // the others are not looked for (a tenth of the pairs).
        TPointSet read = 0;
        for (int p : {0, 1, 15, 16, 17, b, c, triRashi, 6, 10, 11, adverse})
          if (IsChartPoint(p)) read |= PointBit(p);
        const TKeptValue<TPointSet> active(ActivePointSet());
        ActivePointSet() &= read;
        RecomputeAspects(ev);
      }
      for (int p = 0; p <= 17; ++p) {
        if (!In(p, {0, 1, 15, 16, 17, b, c, triRashi})) continue;
        if (division == 0 && (p == triRashi || p == b) && adverse == p) q -= 8000;
        if (division == 0 && p == b) {
          const int h = HouseOfPointByCusps(ev, true, p);
          if (h == 6) q -= 2400;
          if (h == 8) q -= 4400;
          if (h == 12) q -= 2100;
        }
        for (int h = 0; h <= 11; ++h) {
          if (!In(h, {6, 10, 11, adverse}) || !HasAspect(ev, p, h)) continue;
          if ((In(p, {16, 17, triRashi}) && In(h, {6, 10, 11})) || (In(h, {16, 17, triRashi}) && In(p, {6, 10, 11})))
            q -= 18000;
          if (h == adverse && division == 0) q -= 4000;
          const int k = division == 0 || (In(h, {b, c, triRashi}) && In(p, {b, c, triRashi})) ? 1 : 2;
          const int w = AspectWeight(h) / k;
          q -= division == 0 ? w : w / 3;
        }
        for (double r : {ev.GetLongitude(p), ev.GetLongitude2(p)}) {
          if (IsInFall(p, r)) q -= 400;
          if (IsInDetriment(p, r)) q -= 250;
          if (HasDignity(p, r) && In(HouseOfLongitude(ev, r), {1, 4, 5, 9, 10})) {
            q += 4000;
            if (p == triRashi && !In(p, {6, 10, 11, adverse})) q += 4000;
          }
          SignTest(q, r, ev.GetLongitude2(16), 3900, 6000, 3300);
          SignTest(q, r, ev.GetLongitude(16), 3900, 6000, 3300);
        }
      }
      score += division == 0 ? 2 * q : q;
    }
    return score;
  }

  int Tropical() {
    TBothVariants scope(ev, 0);
    adverse = AdversePlanet(ev);
    int t = 0;
    for (int d = 0; d <= 9; ++d)
      if (Examined(d)) DomainRules(t, d, [this](int& v, int n, int k) { TropicalHouseRule(v, n, k); });
    t /= 2;
    const int a = HouseMaster(ev, 1), c = HouseMaster2(ev, 1);
    for (int p : {0, 1, 15, 16, 17})
      for (int j = 0; j <= 11; ++j) {
        if (!HasAspect(ev, p, j)) continue;
        if (In(p, {16, 17}) && In(j, {6, 10, 11})) t -= 8000;
        if (p == a && j == 6 && a != 6) t -= 6000;
        if (p == a && j == 11) t -= 22000;
        if (p == a && j == 10) t -= 2000;
        if (In(j, {0, 1, 3, 5}))
          t += 10;
        else if (j == 4)
          t -= 500;
        else if (In(j, {6, 11}))
          t -= 2000;
        else if (j == 10)
          t -= 1000;
        else
          t -= 100;
      }
    for (int p = 0; p <= 17; ++p) {
      if (!In(p, {0, 1, 15, 16, 17, a, c})) continue;
      const int houses[3] = {HouseOfLongitude(ev, ev.GetLongitude(p)), HouseOfLongitude(ev, ev.GetLongitude2(p)),
                             HouseOfLongitude2(ev, ev.GetLongitude(p))};
      for (int h : houses) {
        if (h == 6) t -= 2400;
        if (h == 8) t -= 4400;
        if (h == 12) t -= 2100;
        // Kept as the rule reads: the ruler of the first house pays in every house.
        if (p == a || (p == c && In(h, {6, 8, 12}))) t -= 26000;
      }
    }
    auto marked = [&](int p) { return ev.Chart.PointValuations[p].Mark != 0; };
    const std::pair<int, int> marks[] = {{6, -500}, {4, -200}, {11, -1300}, {10, -1200}, {5, 200},
                                         {0, 200},  {1, 200},  {2, 30},     {3, 80}};
    for (auto [p, v] : marks)
      if (marked(p)) t += v;
    if (a == 6) t -= 200;
    if (a == 0 || a == 5) t += 400;
    for (int p : {a, c}) {
      if (!IsChartPoint(p)) continue;
      const double x = ev.GetLongitude(p);
      if (IsInFall(p, x)) t -= 460;
      if (IsInDetriment(p, x)) t -= 360;
      if (IsInSecondDomicile(p, x)) t += 400;
      if (IsExalted(p, x)) t += 460;
    }
    if (AngleAfflicted(ev, 16) || AngleAfflicted(ev, 17)) t -= 20000;
    return t;
  }
};

}  // namespace

int AspectWeight(int point) {
  switch (point) {
    case 4: return 500;
    case 6: return 2000;
    case 11: return 2000;
    case 10: return 1000;
    default: return 200;
  }
}

int AdversePlanet(TAstroEvent& chart) {
  static constexpr int bySign[13] = {0, 2, 5, 6, 6, 1, 4, 2, 3, 1, 0, 2, 3};
  TBothVariants whole(chart, 0);
  TSiderealSwitch sidereal(true);
  const int sign = chart.GetSign2(16);
  return sign >= 1 && sign <= 12 ? bySign[sign] : kNone;
}

bool HasStrongAspect(TAstroEvent& chart, int a, int b) {
  for (int i = 0; i < chart.Work.AspectCount && i < int(chart.Aspects.size()); ++i) {
    const TAsp& r = chart.Aspects[i];
    if (((r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a)) && r.AspectType < 7 && r.Strength > 30)
      return true;
  }
  return false;
}

bool AngleAfflicted(TAstroEvent& chart, int angle) {
  const int adverse = AdversePlanet(chart);
  for (int p : {6, 10, 11, adverse}) {
    if (!IsChartPoint(p)) continue;
    const double angleReturn = chart.GetLongitude(angle), angleNatal = chart.GetLongitude2(angle);
    const double pReturn = chart.GetLongitude(p), pNatal = chart.GetLongitude2(p);
    const std::pair<double, double> pairs[4] = {
        {angleReturn, pReturn}, {angleNatal, pNatal}, {angleNatal, pReturn}, {angleReturn, pNatal}};
    for (auto [x, y] : pairs) {
      // The separation goes the short way round, also across 0 Aries.
      double sep = std::fabs(Mod360(x) - Mod360(y));
      if (sep > 180) sep = 360 - sep;
      if (sep < 3) return true;
    }
  }
  return false;
}

bool SignAspectOf(TAstroEvent& chart, int a, int b, bool aFromNatal, bool bFromNatal) {
  return IndianSignAspectAlt(a, b, chart, bFromNatal, aFromNatal);
}

int ScoreSidereal(TAstroEvent& chart, const TRsScoreOptions& options, int* triRashiLord) {
  TRating rating{chart, options};
  const int s = rating.Sidereal();
  if (triRashiLord) *triRashiLord = rating.triRashi;
  return s;
}

int ScoreTropical(TAstroEvent& chart, const TRsScoreOptions& options) {
  TRating rating{chart, options};
  return rating.Tropical();
}
