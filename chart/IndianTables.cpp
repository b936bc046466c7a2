#include "chart/IndianTables.h"

#include "chart/AstroEvent.h"
#include "chart/Dignities.h"

#include "foundation/AngleArithmetic.h"

#include <cmath>

namespace {

// Rows and columns in the Indian order Su, Mo, Ma, Me, Ju, Ve, Sa, Ra, Ke.
const int kNaturalRelations[9][9] = {
    {2, 2, 2, 1, 2, 0, 0, 0, 0}, {2, 2, 1, 2, 1, 1, 1, 0, 0}, {2, 2, 2, 0, 2, 1, 1, 0, 2},
    {2, 0, 1, 2, 1, 2, 1, 1, 1}, {2, 2, 2, 0, 2, 0, 1, 2, 1}, {0, 0, 1, 2, 1, 2, 2, 2, 2},
    {0, 0, 0, 2, 1, 2, 2, 2, 2}, {0, 0, 0, 1, 2, 2, 2, 2, 2}, {0, 0, 2, 1, 1, 2, 2, 2, 2},
};

const int kOrderWithAsc[23] = {16, 0, 1, 4, 2, 5, 3, 6, 10, 11, 7, 8, 9, 17, 15, 12, 13, 14, 18, 19, 21, 20, 22};
const int kOrderPlanets[23] = {0, 1, 4, 2, 5, 3, 6, 10, 11, 7, 8, 9, 15, 16, 17, 12, 13, 14, 18, 19, 21, 20, 22};
const int kIndianSignRulers[12] = {4, 3, 2, 1, 0, 2, 3, 4, 5, 6, 6, 5};

}  // namespace

int IndianOrderOfPoint(int point) {
  switch (point) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 2;
    case 5: return 4;
    case 6: return 6;
    case 10: return 7;
    case 11: return 8;
    default: return -1;
  }
}

int IndianNaturalRelation(int a, int b) {
  const int i = IndianOrderOfPoint(a), j = IndianOrderOfPoint(b);
  if (i < 0 || j < 0) return 1;
  return kNaturalRelations[i][j];
}

int IndianTemporaryRelation(int signIndexA, int signIndexB) {
  const int d = CycleIndex(signIndexB - signIndexA, 12);  // 0 = same sign
  return (d >= 1 && d <= 3) || (d >= 9 && d <= 11) ? 2 : 0;
}

int CompoundRelation(int n, int t) {
  if (n == 2 && t == 2) return 0;
  if (n == 1 && t == 2) return 1;
  if ((n == 2 && t == 0) || (n == 0 && t == 2)) return 2;
  if (n == 1 && t == 0) return 3;
  if (n == 0 && t == 0) return 4;
  return 2;
}

int PlanetPairRelationOf(int a, int b, double longitudeA, double longitudeB) {
  if (a < 0 || b < 0 || a > 6 || b > 6) return 2;
  const int sa = SignIndex0(longitudeA), sb = SignIndex0(longitudeB);
  return CompoundRelation(IndianNaturalRelation(a, b), IndianTemporaryRelation(sa, sb));
}

int IndianOrderPoint(int position, bool orderToHindu) {
  return orderToHindu && position >= 0 && position < 23 ? kOrderWithAsc[position] : position;
}
int IndianOrderPointShort(int position, bool orderToHindu) {
  return orderToHindu && position >= 0 && position < 15 ? kOrderWithAsc[position] : position;
}
int IndianOrderPlanet(int position, bool orderToHindu) {
  return orderToHindu && position >= 0 && position < 23 ? kOrderPlanets[position] : position;
}

int CompactPointIndex(int point) { return point == 10 ? 7 : point == 16 ? 8 : point; }
int ExpandPointIndex(int index) { return index == 7 ? 10 : index == 8 ? 16 : index; }

int SignRulerPoint(int signIndex) { return signIndex >= 0 && signIndex < 12 ? kIndianSignRulers[signIndex] : 31; }

bool IsInMoolatrikona(int point, double L) {
  struct Range {
    int point;
    double from, to;
  };
  static const Range kRanges[] = {{0, 120, 140}, {1, 34, 60},   {2, 165, 170},  {3, 180, 195}, {4, 0, 12},
                                  {5, 240, 250}, {6, 300, 320}, {10, 60, 90}, {11, 240, 270}};
  for (const Range& r : kRanges)
    if (r.point == point) return L >= r.from && L <= r.to;
  return false;
}
