#pragma once
// Scores of the twelve signs by the points standing in them: their states,
// strengths, angular houses and prominence.

#include "chart/AstroEvent.h"

#include <array>

// The points the sign scores count: 0..11 and 15..17, when active.
bool IsSignScorePoint(int n);
// scores[s] for the signs s = 1..12 (entry 0 unused), read in the tropical zodiac.
void DominantSignScores(TAstroEvent& ev, std::array<int, 13>& scores);
