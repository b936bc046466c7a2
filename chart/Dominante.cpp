#include "chart/Dominante.h"

#include "chart/ChartRulers.h"
#include "chart/DominantsSort.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

// Value of a planet (column: Sun .. Pluto) in a house (row 1..12); no value repeats
// between two planets. Saturn, Uranus and Neptune keep in house 7 the values of house 1.
const int kHouseKeys[12][10] = {
    {12, 11, 14, 13, 16, 15, 17, 18, 19, 20},          {52, 51, 54, 53, 55, 56, 57, 58, 59, 60},
    {92, 91, 94, 93, 95, 96, 97, 98, 99, 100},         {32, 31, 34, 33, 35, 36, 37, 38, 39, 40},
    {72, 71, 74, 73, 75, 76, 77, 78, 79, 80},          {112, 111, 114, 113, 116, 115, 117, 118, 119, 120},
    {22, 21, 24, 23, 26, 25, 17, 18, 19, 30},          {62, 61, 64, 63, 66, 65, 67, 68, 69, 70},
    {102, 101, 104, 103, 106, 105, 107, 108, 109, 110}, {2, 1, 4, 3, 6, 5, 7, 8, 9, 10},
    {42, 41, 44, 43, 46, 45, 47, 48, 49, 50},          {82, 81, 84, 83, 86, 85, 87, 88, 89, 90},
};
// The order of the planets within one rank of angularity or of the chain:
// Moon, Sun, Venus, Mercury, Jupiter, Mars, Saturn, Uranus, Neptune, Pluto.
const int kBaseKeys[10] = {2, 1, 4, 3, 6, 5, 7, 8, 9, 10};

// Angle classes: the distance from the Ascendant or the Midheaven, folded into
// 0..180, lies strictly between the bounds (conjunction, opposition, trine,
// square, sextile, semi-square, sesquiquadrate).
const double kAngleClasses[7][2] = {{-12, 20}, {172, 190}, {117, 126}, {87, 96}, {58, 63}, {43, 47}, {135, 135}};

int AngleClass(double d) {
  if (d == 180.0) return 6;
  for (int c = 0; c < 7; ++c)
    if (kAngleClasses[c][0] < d && d < kAngleClasses[c][1]) return c;
  return 7;
}

double FoldedDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

int AspectCategory(int code) {
  if (code == 1 || code == 2) return 1;
  if (code >= 3 && code <= 6) return 2;
  if (code == 7 || code == 8 || (code >= 11 && code <= 14)) return 3;
  return 4;
}

// Sign 1..12 of a longitude, 0 when the position could not be read.
int SignOrNone(double x) { return std::isfinite(x) ? SignOfLongitude(x) : 0; }

int RulerOf(double longitude) {
  if (!std::isfinite(longitude)) return 31;
  const int r = DomicileRulerOf(longitude);
  return r != 31 ? r : SecondDomicileRulerOf(longitude);
}

}  // namespace

int TDominante::AspectBetween(int a, int b, double) {
  TOrbes& orbs = Orbes();
  orbs.FindPairAspects(a, b, reinterpret_cast<const double(*)[8]>(table.data()), 0);
  return orbs.FoundCount > 0 ? orbs.Found[0].Type : 51;
}

void TDominante::SortList(int list, bool byPlanet) {
  auto& l = Scores.Lists[list];
  if (byPlanet)
    DominantsShellSort(l.data(), 1, 10, 10,
                       [](const TDominanteRecord& a, const TDominanteRecord& b) { return a.Planet < b.Planet; });
  else
    DominantsShellSort(l.data(), 1, 10, 10,
                       [](const TDominanteRecord& a, const TDominanteRecord& b) { return a.Value < b.Value; });
}

void TDominante::RankKeys(int list, const std::array<int, 10>& keys) {
  for (int p = 0; p < 10; ++p) Scores.Work[p + 1] = keys[p];
  DominantsShellSort(Scores.Work.data(), 1, 10, 10, [](int32_t a, int32_t b) { return a < b; });
  for (int p = 0; p < 10; ++p) {
    const int rank = int(std::find(Scores.Work.begin() + 1, Scores.Work.end(), keys[p]) - Scores.Work.begin());
    Scores.Lists[list][rank] = {rank, uint8_t(p)};
  }
}

int TDominante::RecordValueOfPlanet(int list, int planet) const {
  for (int r = 1; r <= 10; ++r)
    if (Scores.Lists[list][r].Planet == planet) return Scores.Lists[list][r].Value;
  return 0;
}

TDominante::TDominante(TAstroEvent& event) : ev(event) {
  ev.BuildPointTable(table);
  for (int h = 1; h <= 12; ++h)
    for (int p = 0; p < 10; ++p) Scores.HouseKeys[h][p] = kHouseKeys[h - 1][p];
  for (int c = 0; c <= 6; ++c)
    for (int p = 0; p < 10; ++p) Scores.AngleKeys[c][p] = 10 * c + kBaseKeys[p];
  for (int pos = 0; pos <= 8; ++pos)
    for (int p = 0; p < 10; ++p) Scores.ChainKeys[pos][p] = pos == 8 ? 40 + kBaseKeys[p] : 10 * (pos / 2) + kBaseKeys[p];
  Scores.ChainKeys[8][9] = 5;  // Pluto's last chain value, as the method has it

  // The aspect searches read this chart's coordinates with the orb set in use.
  TOrbes& orbs = Orbes();
  TAstroEvent* const keptEvent = orbs.Event;
  orbs.Event = &ev;
  struct Restore {
    TOrbes& orbs;
    TAstroEvent* event;
    ~Restore() { orbs.Event = event; }
  } restore{orbs, keptEvent};

  std::array<int, 10> keys{};
  std::array<double, 10> lon{};
  for (int p = 0; p < 10; ++p) lon[p] = ev.GetLongitude(p);

  // Houses.
  for (int p = 0; p < 10; ++p) {
    const int h = HouseOfPointLead(ev, false, p);
    keys[p] = Scores.HouseKeys[h >= 1 && h <= 12 ? h : 12][p];
  }
  RankKeys(1, keys);
  SortList(1, true);

  // Angles: the closer of the two angle classes; no angle aspect at all ranks last.
  const double asc = ev.GetCusp(1), mc = ev.GetCusp(10);
  for (int p = 0; p < 10; ++p) {
    const int c1 = AngleClass(FoldedDistance(lon[p], asc));
    const int c10 = AngleClass(FoldedDistance(lon[p], mc));
    keys[p] = Scores.AngleKeys[c1 > 5 && c10 > 5 ? 6 : std::min(c1, c10)][p];
  }
  RankKeys(0, keys);
  SortList(0, true);

  // Chain of rulers.
  SortList(0, false);
  SortList(1, false);
  std::vector<int> chain = {RulerOf(lon[Scores.Lists[1][1].Planet]),
                            RulerOf(lon[Scores.Lists[0][1].Planet]),
                            RulerOf(ev.GetLongitude(16)),
                            RulerOf(ev.GetLongitude(17)),
                            RulerOf(lon[0]),
                            RulerOf(lon[1]),
                            RulerOf(lon[3]),
                            RulerOf(lon[2])};
  for (int p = 0; p < 10; ++p) chain.push_back(p);
  chain.push_back(31);
  std::vector<int> firsts;
  for (int x : chain)
    if (std::find(firsts.begin(), firsts.end(), x) == firsts.end()) firsts.push_back(x);
  for (int pos = 1; pos <= 10; ++pos) {
    const int x = firsts[pos - 1];
    const int value = x > 9 ? 31 : Scores.ChainKeys[pos <= 8 ? pos : 8][x];
    Scores.Lists[2][pos] = {value, uint8_t(x)};
  }
  SortList(2, true);

  // Angles and houses.
  SortList(0, true);
  SortList(1, true);
  for (int i = 1; i <= 10; ++i)
    Scores.Lists[3][i] = {Scores.Lists[0][i].Value + Scores.Lists[1][i].Value, Scores.Lists[1][i].Planet};
  SortList(3, false);
  for (int i = 1; i <= 10; ++i) Scores.Lists[3][i].Value = i;

  // Final ranking.
  SortList(2, true);
  SortList(3, true);
  for (int i = 1; i <= 10; ++i)
    Scores.Lists[4][i] = {10 * Scores.Lists[3][i].Value + Scores.Lists[2][i].Value, Scores.Lists[3][i].Planet};

  // Aspects between the planets, numbered among the pairs of points 0..18.
  SortList(4, true);
  int pair = 0;
  for (int j = 0; j <= 18; ++j)
    for (int k = j + 1; k <= 18; ++k, ++pair) {
      if (j > 9 || k > 9) continue;
      const int code = AspectBetween(j, k, FoldedDistance(lon[j], lon[k]));
      if (code == 51) continue;
      const int weight =
          AspectCategory(code) * (Scores.Lists[4][j + 1].Value + Scores.Lists[4][k + 1].Value);
      Scores.Aspects.push_back({uint8_t(j), uint8_t(k), code, weight, pair});
    }
  Scores.LastAspect = int32_t(Scores.Aspects.size()) - 1;
  DominantsShellSort(Scores.Aspects.data(), 0, Scores.LastAspect, Scores.LastAspect,
                     [](const TDominanteAspect& a, const TDominanteAspect& b) { return a.Weight < b.Weight; });

  // Signs: the points standing in them, the Descendant in the place of the Part
  // of Fortune; the five strongest planets count one more.
  SortList(4, false);
  const int threshold = Scores.Lists[4][5].Value;
  for (int s = 1; s <= 12; ++s) Scores.Signs[s] = {0, int16_t(s)};
  static const int kWeights[12] = {4, 4, 3, 3, 2, 2, 2, 1, 1, 1, 1, 1};
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15}) {
    int weight = k == 15 ? 3 : kWeights[k];
    if (k <= 9 && RecordValueOfPlanet(4, k) <= threshold) weight += 1;
    const int sign = SignOrNone(k == 15 ? ev.GetCusp(7) : ev.GetLongitude(k));
    if (sign >= 1 && sign <= 12) Scores.Signs[sign].Score = int16_t(Scores.Signs[sign].Score + weight);
  }
  DominantsShellSort(Scores.Signs.data(), 1, 12, 12,
                     [](const TSignScore& a, const TSignScore& b) { return a.Score < b.Score; });

  SortList(4, false);
  SortList(1, false);
  SortList(2, false);
  SortList(0, false);
  SortList(3, false);
}
