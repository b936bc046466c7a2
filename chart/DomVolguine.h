#pragma once
// Dominant planets after A. Volguine: each of the ten planets scores by the sign
// rising, its own sign, its quadrant sector, the fifth of its house, its house,
// the polarity of its sign and its speed. The planets are ranked, the aspects
// between them weighted by the scores of their two planets, and the signs ranked
// by the scores of the planets standing in them. The constructor does all the
// work; the caller copies the results and drops the object.

#include "chart/AstroEvent.h"
#include "foundation/ChartRecords.h"

#include <array>

class TDomVolguine {
 public:
  // Recomputes the chart's aspects (which makes the orb set of its kind current)
  // and scores its planets; every longitude is read in the tropical zodiac.
  explicit TDomVolguine(TAstroEvent& event);

  // Scores, weighted aspects and signs.
  TVolguineDetail Detail;
  // The ten planets, strongest first.
  std::array<TVolguineEntry, 10> Ranking{};

 private:
  void ScorePlanets(TAstroEvent& ev);
  void RankPlanets();
  void ListAspects(TAstroEvent& ev, const TPointTable& table);
  void RankSigns(TAstroEvent& ev);
};
