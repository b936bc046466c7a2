#pragma once
// Dominant planets by the planetary states: the active points 0..29 ranked by the
// total score of their state records (computed with the chart), the aspects between
// the principal points weighted by the scores of their two points (kept only when
// they also hold sign to sign), and the twelve signs ranked by their emphasis.
// The constructor does all the work; the caller copies the results and drops it.

#include "foundation/ChartRecords.h"

#include <array>
#include <vector>

class TAstroEvent;

class TDomvaskor {
 public:
  // Recomputes nothing of the chart but its aspect search; reads its state records.
  explicit TDomvaskor(TAstroEvent& event);

  // The entry layouts are those of the Volguine dominants.
  int32_t LastAspect = -1;
  std::array<int32_t, 30> Score{};
  std::vector<TVolguineAspect> Aspects;  // at most 100, heaviest first
  std::array<TSignScore, 13> Signs{};    // entries 1..12, highest score first
  std::vector<TVolguineEntry> Ranking;   // the active points 0..29, highest score first
  int32_t LastActive = -1;               // active points among 0..30, minus one

  static constexpr int kMaxAspects = 100;

 private:
  int RankedScore(int point) const;
};
