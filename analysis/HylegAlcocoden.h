#pragma once
// The hyleg (giver of life) and the alcocoden (giver of years) of a birth chart,
// chosen by the traditional rules on houses, signs, dignities and aspects.

class TAstroEvent;
struct TEphem;

// Both results are chart point numbers, 31 when none is found. The alcocoden is the
// aspecting point with the most dignities in the place of the hyleg; with none, the
// point of the hyleg's weakest aspect.
void FindHylegAndAlcocoden(TAstroEvent& chart, int& hyleg, int& alcocoden);

// The record of one wheel of a chart: 1 the second chart, 2 the third wheel, 3 the
// fourth (null when the chart has none), any other value the chart itself.
TEphem* GetEphemOfWheel(TAstroEvent& chart, int wheel);
