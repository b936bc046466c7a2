#pragma once
// Dignity points of the seven planets in the divisional charts (vargas) and
// the Vimsopaka strengths weighted over the classical groups of vargas.

#include "chart/AstroEvent.h"
#include "chart/Dignities.h"

#include <array>

// Difference of two sign indexes reduced into 0..11.
int SignDistance(int difference);
// 2 when b's sign is 1..3 or 9..11 signs from a's, else 0.
int TemporaryRelation(int signA, int signB);
// True where the sixty-division table (index 0..60) marks a good division.
bool IsGoodSixtiethDivision(int u);

// Points 0..20 of planet P at longitude L in a divisional chart, where the
// ruler of L's sign stands in sign index `rulerSignIndex` of that chart.
int VargaDignityPoints(int P, double L, int rulerSignIndex, const RulershipTable& t, PointSet active);

struct TVimsopaka {
  double shadvarga = 0, shodasavarga = 0, dasavarga = 0, saptavarga = 0;
  int count = 0;  // divisions of at least 10 points, plus one for a good sixtieth division
};
// Weighted strengths of one planet from its points t[0..19] in the twenty
// chart types; `birthLongitude` gives the sixtieth division.
TVimsopaka VimsopakaStrengths(int planet, const std::array<double, 20>& t, double birthLongitude);

// ---- The same on a computed chart ----
// The point's longitude in chart type 0..19 (the chart's divisional type is set
// for the reading and put back).
double VargaLongitude(TAstroEvent& chart, int point, int chartType);
// Points of planet P at longitude L in chart type T: the ruler of L's sign is
// looked up in the same chart type.
int VargaDignityPoints(TAstroEvent& chart, int P, int T, double L);
// Refreshes the chart's compound relations and fills its VargaPoints table.
void ComputeVargaDignityTable(TAstroEvent& chart);
// Vimsopaka strengths of a planet from the chart's VargaPoints (compute the table first).
TVimsopaka VimsopakaStrengths(TAstroEvent& chart, int planet);
