#include "chart/DomVolguine.h"

#include "chart/ChartRulers.h"
#include "chart/DominantsSort.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"

#include <cmath>

namespace {

// Points a planet (column: Sun .. Pluto) gets for a sign (row: Aries .. Pisces).
const int kSignPoints[12][10] = {
    {8, 0, 2, -2, 11, 5, -2, 3, 0, -1},  {0, 9, 3, 10, -3, 2, 6, -2, 3, 2},   {1, 0, 8, 2, 3, 1, 5, 5, 5, -1},
    {0, 9, 3, 6, 1, 8, -3, 6, 5, 1},     {8, 0, 2, 2, 3, 6, 0, -5, 10, 5},    {1, 3, 13, 2, 2, -3, 5, 8, -5, 1},
    {-4, 1, 5, 8, -3, 6, 10, 6, 3, 8},   {1, -1, 2, 1, 10, 2, 2, 9, 6, 1},    {3, 1, -1, 2, 5, 10, 3, 3, 6, 8},
    {1, -2, 2, 5, 7, 1, 10, 6, 3, 1},    {-5, 1, 6, 3, 2, 5, 10, 9, -2, 3},   {0, 3, -3, 9, 6, 9, 2, 6, 8, 1},
};

// Points for the fifth (column, 0 = the first after the cusp) of the house (row 1..12).
const int kHouseFifths[12][5] = {
    {11, 10, 9, 9, 8}, {7, 6, 4, 2, 2}, {2, 2, 4, 6, 8},  {10, 9, 9, 8, 8}, {7, 6, 4, 3, 2}, {2, 2, 2, 4, 7},
    {10, 10, 9, 8, 8}, {7, 6, 4, 2, 4}, {5, 6, 6, 7, 8},  {10, 9, 9, 8, 8}, {8, 7, 7, 6, 5}, {4, 3, 2, 6, 8},
};

// Points for the planet (row) in the house (column 1..12).
const int kPlanetHouse[10][12] = {
    {4, 0, 0, 0, 4, 0, -3, 0, 0, 0, -2, 0},  {0, 4, 0, 4, 0, 0, 0, -1, 0, -3, 0, 0},
    {0, 0, 2, 0, 0, 3, 0, 0, -1, 0, 0, -2},  {-1, 3, 0, 0, 0, -1, 2, -1, 0, 0, 0, 2},
    {4, -1, 0, -1, 1, 0, -1, 2, 0, 3, 0, 0}, {0, 0, -1, 2, 0, -1, 0, 0, 2, 0, 0, 2},
    {-1, 0, 0, -2, -1, 0, 1, 0, 0, 3, 2, 0}, {0, -1, 0, 0, -2, 1, 0, 2, 0, 0, 2, 0},
    {0, 0, 0, 0, 2, -1, 0, 0, 0, 0, -1, 2},  {-1, 1, -1, 0, 0, 0, 2, 0, 2, 0, 0, 0},
};

// Daily speeds in longitude that mark slow, average and fast motion, in
// degrees per day; kept in single precision as the method's tables give them.
const float kSpeeds[10][3] = {
    {0.0f, 0.9666666f, 1.0f},           {0.0f, 12.5f, 14.0f},           {0.0666667f, 0.8333333f, 1.6666666f},
    {0.0666667f, 0.6f, 1.0f},           {0.05f, 0.3333333f, 0.6166667f}, {0.0333333f, 0.0833333f, 0.1533333f},
    {0.025f, 0.05f, 0.0916667f},        {0.0066667f, 0.025f, 0.05f},     {0.005f, 0.0166667f, 0.0333333f},
    {0.005f, 0.0083333f, 0.025f},
};

// Sector of each planet in every quarter of the zodiac (seven sectors of 90/7
// degrees in the order Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn).
const int kSectorOf[7] = {0, 1, 3, 5, 2, 4, 6};

bool IsOddSignNumber(int s) { return s % 2 == 1; }

}  // namespace

TDomVolguine::TDomVolguine(TAstroEvent& ev) {
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  TPointTable table;
  ev.BuildPointTable(table);
  {
    // Every longitude of the scoring is tropical.
    TSiderealSwitch tropical(false);
    ScorePlanets(ev);
  }
  RankPlanets();
  ListAspects(ev, table);
  RankSigns(ev);
}

void TDomVolguine::ScorePlanets(TAstroEvent& ev) {
  // 28 bounds, each 90/7 above the previous one; the last sector ends at 360.
  std::array<double, 29> bounds{};
  for (int n = 1; n <= 27; ++n) bounds[n] = bounds[n - 1] + 90.0 / 7.0;
  bounds[28] = 360.0;
  const double asc = ev.GetLongitude(16);
  for (int p = 0; p <= 9; ++p) {
    const double x = ev.GetLongitude(p);
    // A planet whose position could not be read scores nothing.
    if (!std::isfinite(x)) continue;
    const int sign = SignOfLongitude(x);
    int score = kSignPoints[sign - 1][p];
    if (std::isfinite(asc)) score += kSignPoints[SignOfLongitude(asc) - 1][p];

    if (p <= 6) {
      for (int q = 0; q < 4; ++q) {
        const int n = 7 * q + kSectorOf[p];
        if (bounds[n] <= x && x <= bounds[n + 1]) {
          score += 5;
          break;
        }
      }
    }

    const int h1 = HouseOfPointByCusps(ev, false, p);
    const double width = HouseWidth(ev, h1);
    const double d = Mod360(x - ev.GetHouseBoundary(h1));
    int fifth = 0;
    double bound = width / 5.0;
    while (bound < d && fifth < 5) {
      ++fifth;
      bound += width / 5.0;
    }
    // With the cusp lead, a planet close before the next cusp reads the next house.
    const int h = HouseOfPointLead(ev, false, p);
    if (h >= 1 && h <= 12 && fifth <= 4) score += kHouseFifths[h - 1][fifth];
    if (h >= 1 && h <= 12) score += kPlanetHouse[p][h - 1];

    switch (p) {
      case 0: case 4: case 5: case 7: case 9: score += IsOddSignNumber(sign) ? 3 : -3; break;
      case 1: case 3: case 8: score += IsOddSignNumber(sign) ? -3 : 3; break;
      case 2: if (sign == 3 || sign == 6) score += 2; break;
      case 6: if (sign == 10 || sign == 11) score += 2; break;
    }

    const double v = ev.Chart.Points[p].Speed;
    const double s1 = kSpeeds[p][0], s2 = kSpeeds[p][1], s3 = kSpeeds[p][2];
    if (v > s1) {
      score += v < s2 ? 1 : v < s3 ? 3 : 5;
    } else if (v < -s1 / 2.0) {
      const double a = std::fabs(v);
      score += a > std::fabs(s3) / 2.0 ? -5 : a > std::fabs(s2) / 2.0 ? -3 : -1;
    }
    Detail.Score[p] = score;
  }
}

void TDomVolguine::RankPlanets() {
  for (int i = 0; i < 10; ++i) Ranking[i] = {uint8_t(i), Detail.Score[i]};
  DominantsShellSort(Ranking.data(), 0, 9, 9,
                     [](const TVolguineEntry& a, const TVolguineEntry& b) { return a.Score > b.Score; });
}

void TDomVolguine::ListAspects(TAstroEvent& ev, const TPointTable& table) {
  TOrbes& orbs = Orbes();
  const auto* raw = reinterpret_cast<const double(*)[8]>(table.data());
  int pair = 0;
  for (int a = 0; a <= 9; ++a)
    for (int b = a + 1; b <= 9; ++b, ++pair) {
      orbs.FindPairAspects(a, b, raw, 0);
      // Every aspect found makes an entry carrying its own type (an aspect and
      // a parallel of one pair are two entries).
      for (int i = 0; i < orbs.FoundCount; ++i)
        Detail.Aspects.push_back({uint8_t(a), uint8_t(b), Detail.Score[a] + Detail.Score[b], orbs.Found[i].Type,
                                  int16_t(pair)});
    }
  Detail.LastAspect = int32_t(Detail.Aspects.size()) - 1;
  DominantsShellSort(Detail.Aspects.data(), 0, Detail.LastAspect, Detail.LastAspect,
                     [](const TVolguineAspect& a, const TVolguineAspect& b) { return a.Weight > b.Weight; });
}

void TDomVolguine::RankSigns(TAstroEvent& ev) {
  for (int s = 1; s <= 12; ++s) Detail.Signs[s] = {-50, int16_t(s)};
  TSiderealSwitch tropical(false);
  for (int p = 0; p <= 9; ++p) {
    const double x = ev.GetLongitude(p);
    if (!std::isfinite(x)) continue;
    TSignScore& e = Detail.Signs[SignOfLongitude(x)];
    if (e.Score == -50) e.Score = 0;
    e.Score = int16_t(e.Score + Detail.Score[p]);
  }
  DominantsShellSort(Detail.Signs.data(), 1, 12, 12,
                     [](const TSignScore& a, const TSignScore& b) { return a.Score > b.Score; });
}
