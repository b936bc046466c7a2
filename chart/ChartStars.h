#pragma once
// The fixed stars of one chart: its star table for its own moment, place and
// settings, the stars that touch its points, its sixteen special stars and the
// stars rising, setting or culminating at the birth time.

#include "chart/AstroEvent.h"
#include "chart/FixedStars.h"

bool StarsAllowed(const TAstroEvent& ev);
bool ShowsFixedStars(const TAstroEvent& ev);
// The name lists of "specialStarsnames.txt" (or of its abbreviation file) of
// the language folder, loaded on first use.
const QStringList& SpecialStarNames(bool abbreviations = false);
// Name list `list` (0 Uranian bodies, 1 special stars, 2, 3) entry `index`.
QString SpecialStarListName(int list, int index, bool abbreviations = false);
// Forgets the loaded name lists (tests, language change).
void ResetSpecialStarNames();

// The chart's star table at `julianDayUt` (its own table: recomputed only when
// the moment, the flags or the selection change), the marks against its
// points, then the special and rising stars.
void FixedStarPositions(TAstroEvent& ev, TStarComputation& stars, double julianDayUt);
void FindRisingStars(TAstroEvent& ev, TStarComputation& stars, double julianDayUt);
void StoreSpecialAndRisingStars(TAstroEvent& ev, TStarComputation& stars, double julianDayUt);
// Marks the stars touching the chart's active points 0..29 (conjunction,
// opposition, square, parallel; rising or culminating with the angles).
void MarkStarsOfChart(TAstroEvent& ev, TStarComputation& stars);
