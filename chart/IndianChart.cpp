#include "chart/IndianChart.h"

#include "chart/Ashtakavarga.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/IndianTables.h"
#include "foundation/Variables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TVariantScope::TVariantScope(TAstroEvent& e, int variant) : ev(e), kept(e.Chart.VariantType) {
  ev.Chart.VariantType = variant;
}
TVariantScope::~TVariantScope() { ev.Chart.VariantType = kept; }

TVargaDignities VargaDignities(TAstroEvent& ev, bool second, int point) {
  TVargaDignities r;
  double birth;
  {
    TVariantScope zero(ev, 0);
    birth = ev.GetLongitude2(point);
  }
  TVariantScope scope(ev, 0);
  for (int i = 0; i <= 19; ++i) {
    ev.Chart.VariantType = i;
    const double lon = second ? ev.GetLongitude2(point) : ev.GetLongitude(point);
    const double asc = second ? ev.GetLongitude2(16) : ev.GetLongitude(16);
    if (point != 16 && SignNumberOf(lon) == SignNumberOf(asc)) r.ascendantSign.set(i);
    if (point == ActiveRulerOf(asc)) r.values[i] = i;
    if (IsExalted(point, lon) || IsInDomicile(point, lon) || IsInSecondDomicile(point, lon) ||
        SignNumberOf(lon) == SignNumberOf(birth))
      r.dignity.set(i);
    const int s = SignNumberOf(lon);
    if (IsInFall(point, lon) || s == SignNumberOf(asc + 150) || s == SignNumberOf(asc + 210) ||
        s == SignNumberOf(asc + 330))
      r.weakness.set(i);
  }
  return r;
}

int PlanetPairRelation(TAstroEvent& ev, int a, int b) {
  if (a < 0 || b < 0 || a > 6 || b > 6) return 2;
  return PlanetPairRelationOf(a, b, ev.GetLongitude(a), ev.GetLongitude(b));
}

void PlanetRelationTable(TAstroEvent& ev, std::array<std::array<uint8_t, 7>, 7>& table) {
  // Each planet's place read once for its 14 pairs.
  std::array<double, 7> lon{};
  for (int a = 0; a < 7; ++a) lon[a] = ev.GetLongitude(a);
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 7; ++b) table[a][b] = uint8_t(PlanetPairRelationOf(a, b, lon[a], lon[b]));
}

int VargaSignHouse(TAstroEvent& ev, int chartType, int point, bool second) {
  TVariantScope scope(ev, chartType);
  const int s = SignNumberOf(ev.GetLongitude(point));
  const int a = SignNumberOf(second ? ev.GetLongitude2(16) : ev.GetLongitude(16));
  const int h = s - a + 1;
  return h <= 0 ? h + 12 : h;
}

int VargaAscendantSign(TAstroEvent& ev, int chartType) {
  TVariantScope scope(ev, chartType);
  return SignNumberOf(ev.GetLongitude(16));
}

int IndianOrderPoint(int position) { return IndianOrderPoint(position, Vars.OrderToHindu); }
int IndianOrderPointShort(int position) { return IndianOrderPointShort(position, Vars.OrderToHindu); }
int IndianOrderPlanet(int position) { return IndianOrderPlanet(position, Vars.OrderToHindu); }

void ComputeAshtakavarga(TAstroEvent& ev) {
  TVariantScope variant(ev, 0);
  const TPointSet keptSet = ActivePointSet();
  UseStandardPointSet();
  TSiderealSwitch sidereal(true);
  std::array<int, 9> signs{};
  for (int j = 0; j < 9; ++j) signs[j] = ev.GetSign2(IndianPlanetPoint(j));
  const TAshtakavarga a = ComputeAshtakavargaFromSigns(signs);
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j)
      for (int s = 1; s <= 12; ++s) ev.Chart.IndianBlock[i][j][s - 1] = a.marks[i][j][s];
    for (int s = 1; s <= 12; ++s) ev.Chart.Ashtakavarga[i][s - 1] = a.totals[i][s];
  }
  std::array<std::array<int32_t, 12>, 8> extra{};
  for (int i = 0; i < 7; ++i) {
    extra[i] = TrikonaReduced(ev.Chart.Ashtakavarga[i]);
    for (int s = 0; s < 12; ++s) extra[7][s] += ev.Chart.Ashtakavarga[i][s];
  }
  static_assert(sizeof(extra) == sizeof(ev.Chart.AshtakavargaExtra));
  std::memcpy(ev.Chart.AshtakavargaExtra.data(), extra.data(), sizeof(extra));
  ActivePointSet() = keptSet;
}

int32_t AshtakavargaExtraCell(const TEphem& e, int row, int sign) {
  if (row < 0 || row > 7 || sign < 1 || sign > 12) return 0;
  int32_t v = 0;
  std::memcpy(&v, e.AshtakavargaExtra.data() + (row * 12 + sign - 1) * sizeof(int32_t), sizeof(v));
  return v;
}

int AshtakavargaGivenBy(const TEphem& e, int contributor, int sign) {
  if (contributor < 0 || contributor > 8 || sign < 1 || sign > 12) return 0;
  int n = 0;
  for (int row = 0; row < 7; ++row) n += e.IndianBlock[row][contributor][sign - 1];
  return n;
}

TPointSet AshtakavargaContributors() {
  TPointSet set = 0;
  for (int p = 0; p <= 6; ++p) set |= PointBit(p);
  if (Vars.UseRahuInAshta) set |= PointBit(10);
  if (Vars.UseAscInAshta) set |= PointBit(16);
  return set;
}

std::vector<int> SarvashtakavargaRows() {
  std::vector<int> rows = {0, 1, 2, 3, 4, 5, 6};
  if (Vars.UseRahuInAshta) rows.push_back(7);
  if (Vars.UseAscInAshta) rows.push_back(8);
  return rows;
}

int SarvashtakavargaTotal(const TEphem& e, int sign) {
  if (sign < 1 || sign > 12) return 0;
  int total = 0;
  for (int row : SarvashtakavargaRows()) total += e.Ashtakavarga[size_t(row)][size_t(sign - 1)];
  return total;
}

int AshtakavargaClass(int total, int contributors) {
  // Highest total of classes 0..7; anything above the last bound is class 8.
  static const int kBounds[3][8] = {{17, 20, 23, 26, 31, 34, 36, 39},
                                    {19, 23, 27, 30, 33, 36, 38, 41},
                                    {21, 24, 30, 34, 37, 40, 43, 47}};
  const int* bounds = kBounds[std::clamp(contributors, 7, 9) - 7];
  for (int c = 0; c < 8; ++c)
    if (total <= bounds[c]) return c;
  return 8;
}

TNakshatra NakshatraOf(double x) { return NakshatraOfLongitude(x, Vars.RoundNakshatras); }

std::array<TRuledHouse, 13> HouseDignities(TAstroEvent& ev, int planet, bool second) {
  struct Rule {
    int first, second, fall;
  };
  static const Rule kRules[10] = {{5, 0, 7}, {4, 0, 8}, {6, 3, 12}, {7, 2, 6}, {1, 8, 4},
                                  {9, 12, 10}, {11, 10, 1}, {11, 0, 0}, {12, 0, 0}, {8, 0, 0}};
  std::array<TRuledHouse, 13> t{};
  if (planet < 0 || planet > 9) return t;
  const Rule& r = kRules[planet];
  for (int i = 1; i <= 12; ++i) {
    const int s = SignNumberOf(second ? ev.GetLongitude2(i + 31) : ev.GetLongitude(i + 31));
    if (s == r.first) t[i] = {i, 3};
    else if (r.second != 0 && s == r.second) t[i] = {i, 4};
    if (r.fall != 0 && s == r.fall) t[i].Code = 1;
  }
  return t;
}

int SaturnMaleficPoint(TAstroEvent& ev) {
  for (int h : {8, 6, 12})
    if (HouseMaster(ev, h) == 6 || HouseMaster2(ev, h) == 6) return 6;
  for (int h : {1, 4, 6, 8, 12})
    if (SignHouseOf2(ev, 6) == h || SignHouseOf(ev, 6) == h) return 6;
  const int s2 = ev.GetSign2(6), s = ev.GetSign(6);
  if (ev.Chart.Ashtakavarga[6][s2 - 1] > 2 && ev.Chart.Ashtakavarga[6][s - 1] > 2) return 31;
  return 6;
}

double Dial90Position(TAstroEvent&, double longitude) { return Dial90Of(longitude); }
void Dial90PositionOut(TAstroEvent& ev, double& position, double longitude) { position = Dial90Position(ev, longitude); }

void Dial90Pair(TAstroEvent& ev, int a, int b, double& positionB, double& positionA) {
  positionA = Dial90Of(ev.GetLongitude(a));
  positionB = b == 31 ? 0 : Dial90Of(ev.GetLongitude(b));
}

void Dial90BothRecords(TAstroEvent& ev, int point, double& own, double& second) {
  own = Dial90Of(ev.GetLongitude(point));
  second = Dial90Of(ev.GetLongitude2(point));
}

void Dial90MidpointMatrix(TAstroEvent& ev, int mode, std::vector<std::array<double, 44>>& matrix) {
  matrix.assign(44, std::array<double, 44>{});
  auto pos = [&](int p) { return Dial90Of(mode == 3 ? ev.GetLongitude2(p) : ev.GetLongitude(p)); };
  for (int q = 0; q <= 29; ++q)
    for (int r = 1; r <= 29; ++r) {
      if (q == r) continue;
      // Midpoint on the shorter arc of the dial.
      const double a = pos(r), b = pos(q);
      double m = (a + b) / 2.0;
      if (std::abs(a - b) > 180.0) m = Mod360(m + 180.0);
      matrix[q][r] = m;
    }
}

double Dial45Position(TAstroEvent& ev, int point) { return Dial45Of(ev.GetLongitude(point)); }
