#include "analysis/Domvaskor.h"

#include "chart/AspectFinder.h"
#include "chart/AstroEvent.h"
#include "chart/DominantsSort.h"
#include "chart/OrbSets.h"
#include "chart/SignScores.h"
#include "foundation/Variables.h"

namespace {

// The points an aspect may start from: the ten planets, the node pair, the Black Moon
// the interpretations use. The second point may also be the Part of Fortune, the
// Ascendant or the Midheaven.
bool InFirstSet(int p) { return p <= 11 || p == Vars.LilithAnalysed; }
bool InSecondSet(int p) { return InFirstSet(p) || (p >= 15 && p <= 17); }

}  // namespace

TDomvaskor::TDomvaskor(TAstroEvent& ev) {
  TPointTable table;
  ev.BuildPointTable(table);
  for (int p = 0; p <= 30; ++p)
    if (IsActivePoint(p)) ++LastActive;

  for (int k = 0; k <= 29; ++k) {
    if (!IsActivePoint(k)) continue;
    Score[size_t(k)] = ev.Chart.States[size_t(k)].StateScore;
    Ranking.push_back({uint8_t(k), Score[size_t(k)]});
  }
  DominantsShellSort(Ranking.data(), 0, int(Ranking.size()) - 1, int(Ranking.size()) - 1,
                     [](const TVolguineEntry& a, const TVolguineEntry& b) { return a.Score > b.Score; });

  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  TOrbes& orbs = Orbes();
  const auto* raw = reinterpret_cast<const double(*)[8]>(table.data());
  int pair = 0;
  for (int j = 0; j <= 29; ++j)
    for (int k = 0; k <= 29; ++k) {
      if (j == k || !IsActivePoint(j) || !IsActivePoint(k) || !InFirstSet(j) || !InSecondSet(k)) continue;
      const int pairIndex = pair++;
      orbs.FindPairAspects(j, k, raw, 0);
      if (orbs.FoundCount <= 0) continue;
      const int code = orbs.Found[0].Type;
      for (int i = 0; i < orbs.FoundCount; ++i) {
        const int type = orbs.Found[size_t(i)].Type;
        if (type != 0 && !IndianSignAspect(j, k, type, false, false, ev)) continue;
        bool known = false;
        for (const TVolguineAspect& a : Aspects)
          if (a.AspectCode == code && ((a.PlanetA == j && a.PlanetB == k) || (a.PlanetA == k && a.PlanetB == j)))
            known = true;
        if (known || int(Aspects.size()) >= kMaxAspects) continue;
        Aspects.push_back({uint8_t(j), uint8_t(k), RankedScore(j) + RankedScore(k), code, int16_t(pairIndex)});
      }
    }
  LastAspect = int32_t(Aspects.size()) - 1;
  DominantsShellSort(Aspects.data(), 0, LastAspect, LastAspect,
                     [](const TVolguineAspect& a, const TVolguineAspect& b) { return a.Weight > b.Weight; });

  // The sign emphasis is read in the tropical zodiac (the scores switch it off themselves).
  std::array<int, 13> emphasis{};
  DominantSignScores(ev, emphasis);
  for (int s = 1; s <= 12; ++s) Signs[size_t(s)] = {int16_t(emphasis[size_t(s)]), int16_t(s)};
  DominantsShellSort(Signs.data(), 1, 12, 12, [](const TSignScore& a, const TSignScore& b) { return a.Score > b.Score; });
}

int TDomvaskor::RankedScore(int point) const {
  for (const TVolguineEntry& e : Ranking)
    if (e.Point == point) return e.Score;
  return 0;
}
