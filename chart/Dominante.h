#pragma once
// Scored dominant planets (the method of J.-P. Nicola): the ten planets ranked
// by their angularity, their house and their place in the chain of rulers, the
// three rankings combined into a final one (1 strongest), the aspects between
// the planets weighted by their final ranks (smaller is stronger) and the signs
// scored by the points standing in them. The constructor does all the work on
// the chart as it is (its longitudes in its own zodiac, the orb set in use); the
// caller copies `Scores` and drops the object.

#include "chart/AstroEvent.h"
#include "foundation/ChartRecords.h"

class TDominante {
 public:
  explicit TDominante(TAstroEvent& event);
  virtual ~TDominante() = default;
  // Type of the strongest aspect that the orb set in use finds between points a
  // and b of the chart, 51 when none. The distance is not used.
  virtual int AspectBetween(int a, int b, double distance);

  TDominanteScores Scores;

 private:
  TAstroEvent& ev;
  TPointTable table;
  void RankKeys(int list, const std::array<int, 10>& keys);
  void SortList(int list, bool byPlanet);
  int RecordValueOfPlanet(int list, int planet) const;
};
