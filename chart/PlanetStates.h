#pragma once
// Planetary states of a chart: how well each point is placed, the nature it
// takes for the rising sign, the points that aspect it, a signed score with a
// short text; with the full method also the dominance scores of the points.

#include "chart/AstroEvent.h"

#include <array>

// Computes the states of the chart's points (and, with the full method, its
// dominants) into its records; the sidereal switch and the active point set
// are put back whatever happens.
void UpdatePlanetStates(TAstroEvent& ev);
// The next full computation runs whatever the chart.
void InvalidatePlanetStateCache();

// Functional nature class of a score: −100000..−401 MMP, −400..−15 malefic,
// −14..30 neutral, 31..20000 benefic, anything else MP.
TTypePlane NatureClassOfScore(int score);
// Natural score of the Moon by its elongation from the Sun.
int MoonNaturalScore(double elongation);
// The adjective of a nature, lower-case.
QString PlanetTypeAdjective(TTypePlane nature);

class TDominantesState_plane {
public:
  explicit TDominantesState_plane(TAstroEvent& ev);

  int Weakest = 31;
  int Strongest = 31;

private:
  void ComputeStatesOnly();
  void ComputeStatesAndDominants();
  void ComputeAscNatures();
  void PointState(int point, TStatePlane& state, bool full);
  void StatePass();
  void ScoreDominance();
  void ConjunctionAdjust(int point);
  void AngleConjunctionBonus(int point);
  void ClearResults();
  void CopyFromSecond();
  uint8_t DignityCode(int point, double longitude);
  uint8_t& NatureOnAsc(int risingSign, int point);

  TAstroEvent& ev;
  std::array<float, 44> D{};
  std::array<int32_t, 44> natureScores{};
  int risingSign = 1;
  bool derived = false;
};
