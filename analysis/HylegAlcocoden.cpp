#include "analysis/HylegAlcocoden.h"

#include "chart/AstroEvent.h"
#include "chart/ChartStrengths.h"
#include "chart/DegreeDignities.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace {

std::bitset<256> TypeSet(int first, int last) {
  std::bitset<256> set;
  for (int t = first; t <= last; ++t) set.set(size_t(t));
  return set;
}

const std::bitset<256>& MajorTypes() {
  static const std::bitset<256> set = TypeSet(1, 8);
  return set;
}

const std::bitset<256>& ConjunctionOnly() {
  static const std::bitset<256> set = TypeSet(1, 1);
  return set;
}

int HouseOf(TAstroEvent& chart, int point) {
  int house = 0;
  chart.HouseOfLongitude(house, chart.GetLongitude(point));
  return house;
}

// The first of the domicile, exaltation, triplicity and term rulers of `point` that
// aspects it with a type of `types`; 31 when none does.
int RulerInAspect(TAstroEvent& chart, int point, const std::bitset<256>& types) {
  TDignities d;
  DignitiesOfPoint(chart, point, d);
  for (int ruler : {d.Domicile, d.Exaltation, d.Triplicity, d.Term})
    if (ruler != 31 && HasAspectOfTypes(chart, point, ruler, types)) return ruler;
  return 31;
}

int DignityScore(const TDignities& d, int point) {
  const int rulers[5] = {d.Domicile, d.Exaltation, d.Triplicity, d.Term, d.Face};
  int score = 0;
  for (int i = 0; i < 5; ++i)
    if (rulers[i] == point) score += DignityWeights[size_t(i)];
  return score;
}

int FindHyleg(TAstroEvent& chart) {
  const int lunation = chart.LunarPhaseOctant() < 4 ? 28 : 29;
  {
    const int h = HouseOf(chart, 0), s = chart.GetSign(0);
    if (h == 1 || h == 10 || h == 11 || ((h == 7 || h == 8 || h == 9) && s % 2 == 1)) return 0;
  }
  {
    const int h = HouseOf(chart, 1), s = chart.GetSign(1);
    TDignities d;
    DignitiesOfPoint(chart, 1, d);
    if (h != 3 && h != 6 && h != 9 && h != 12 && s % 2 == 0 && d.Domicile == 1) return 1;
    for (int ruler : {d.Domicile, d.Exaltation, d.Triplicity, d.Term})
      if (ruler != 31 && HasAspectOfTypes(chart, 1, ruler, MajorTypes())) return 1;
    if ((s == 2 || s == 4 || s == 8 || s == 12) && h != 3 && h != 6 && h != 8 && h != 9 && h != 12) return 1;
  }
  int hyleg = 31;
  if (lunation == 28) hyleg = RulerInAspect(chart, 16, MajorTypes());
  if (hyleg == 31 && lunation == 29) hyleg = RulerInAspect(chart, 15, MajorTypes());
  if (hyleg == 31 && lunation == 28) hyleg = RulerInAspect(chart, 28, ConjunctionOnly());
  return hyleg;
}

}  // namespace

void FindHylegAndAlcocoden(TAstroEvent& chart, int& hyleg, int& alcocoden) {
  hyleg = FindHyleg(chart);
  alcocoden = 31;
  if (hyleg == 31) return;
  // The hyleg's major aspects, all of them: the list grows as the chart's list does.
  std::vector<const TAsp*> aspects;
  for (const TAsp& a : chart.AspectList()) {
    if ((a.Point1 == hyleg || a.Point2 == hyleg) && a.AspectType >= 1 && a.AspectType <= 8) aspects.push_back(&a);
  }
  TDignities place;
  DignitiesOfPoint(chart, hyleg, place);
  int best = 0;
  for (const TAsp* a : aspects) {
    const int other = a->Point1 == hyleg ? a->Point2 : a->Point1;
    const int score = DignityScore(place, other);
    if (score > best) {
      best = score;
      alcocoden = other;
    }
  }
  if (best > 0) return;
  const TAsp* weakest = nullptr;
  for (const TAsp* a : aspects)
    if (!weakest || a->Strength < weakest->Strength) weakest = a;
  if (weakest) alcocoden = weakest->Point1 == hyleg ? weakest->Point2 : weakest->Point1;
}

TEphem* GetEphemOfWheel(TAstroEvent& chart, int wheel) {
  switch (wheel) {
    case 1: return &chart.Second;
    case 2: return chart.Wheel3;
    case 3: return chart.Wheel4;
    default: return &chart.Chart;
  }
}
