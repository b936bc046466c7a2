#include "calculators/VargaDignity.h"

#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "chart/IndianTables.h"
#include "foundation/Variables.h"

#include "foundation/AngleArithmetic.h"

#include <cmath>

namespace {
const unsigned char kSixty[61] = {0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1,
                                  1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0,
                                  0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 0};
}

int SignDistance(int difference) { return CycleIndex(difference, 12); }

int TemporaryRelation(int signA, int signB) {
  const int d = SignDistance(signB - signA);
  return (d >= 1 && d <= 3) || (d >= 9 && d <= 11) ? 2 : 0;
}

bool IsGoodSixtiethDivision(int u) { return u >= 0 && u <= 60 && kSixty[u] == 1; }

int VargaDignityPoints(int P, double L, int rulerSignIndex, const RulershipTable& t, PointSet active) {
  if (P < 0 || P > 6) return 0;
  const int S = SignIndex0(L);
  const int R = SignRulerPoint(S);
  const int N = IndianNaturalRelation(P, R);
  const int M = TemporaryRelation(S, rulerSignIndex);
  if (IsExalted(P, L, t, active)) return 20;
  if (IsInFall(P, L, t)) return 0;
  if (IsInMoolatrikona(P, L) || P == R) return 20;
  if (N == 2 && M == 2) return 18;
  if (N == 1 && M == 2) return 15;
  if ((N == 2 && M == 0) || (N == 0 && M == 2)) return 10;
  if (N == 1 && M == 0) return 7;
  if (N == 0 && M == 0) return 5;
  return 0;
}

TVimsopaka VimsopakaStrengths(int planet, const std::array<double, 20>& t, double birthLongitude) {
  TVimsopaka v;
  v.shadvarga = (6 * t[0] + 2 * t[1] + 4 * t[2] + 5 * t[8] + 2 * t[11] + t[16]) / 20.0;
  v.saptavarga = (5 * t[0] + 2 * t[1] + 3 * t[2] + 2.5 * t[8] + 4.5 * t[11] + 2 * t[16] + t[6]) / 20.0;
  v.dasavarga =
      (3 * t[0] + 1.5 * (t[1] + t[2] + t[8] + t[11] + t[16] + t[6] + t[9] + t[12]) + 5 * t[19]) / 20.0;
  v.shodasavarga = (3.5 * t[0] + t[1] + t[2] + 3 * t[8] + 0.5 * t[11] + t[16] + 0.5 * t[6] + 0.5 * t[9] +
                    2 * t[12] + 4 * t[19] + 0.5 * (t[13] + t[14] + t[15] + t[3] + t[17] + t[18])) /
                   20.0;
  for (int k : {0, 1, 2, 8, 11, 16, 6, 9, 12})
    if (t[k] >= 10) ++v.count;
  if (planet >= 0 && planet <= 6) {
    int u = int(DegreeInSign(birthLongitude) * 2);
    if (SignNumberOf(birthLongitude) % 2 == 0) u = 60 - u;  // even signs count the divisions backwards
    if (IsGoodSixtiethDivision(u)) ++v.count;
  }
  return v;
}

double VargaLongitude(TAstroEvent& chart, int point, int chartType) {
  TVariantScope scope(chart, chartType);
  return chart.GetLongitude(point);
}

int VargaDignityPoints(TAstroEvent& chart, int P, int T, double L) {
  if (P < 0 || P > 6) return 0;
  const int ruler = SignRulerPoint(SignIndex0(L));
  const int rulerSignIndex = SignIndex0(VargaLongitude(chart, ruler, T));
  return VargaDignityPoints(P, L, rulerSignIndex, Vars.Maitrises, ActivePointSet());
}

void ComputeVargaDignityTable(TAstroEvent& chart) {
  PlanetRelationTable(chart, chart.Chart.PlanetRelations);
  for (int planet = 0; planet <= 6; ++planet)
    for (int type = 0; type <= 19; ++type)
      chart.VargaPoints[planet][type] = VargaDignityPoints(chart, planet, type, VargaLongitude(chart, planet, type));
}

TVimsopaka VimsopakaStrengths(TAstroEvent& chart, int planet) {
  if (planet < 0 || planet > 6) return {};
  return VimsopakaStrengths(planet, chart.VargaPoints[planet], VargaLongitude(chart, planet, 0));
}
