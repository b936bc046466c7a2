#pragma once
// The chart that a transit search moves, cast from the natal chart for one moment of its
// list: the transits themselves, the secondary progressions, the primary, solar-arc and
// Naibod directions, and the symbolic points. The transit windows open it for an event,
// so the chart shows the degrees that made the event, by the same position models.

#include "chart/AstroEvent.h"

// The techniques of the transit search, as its options number them.
enum TTransitTechnique {
  TechniqueTransits = 0,
  TechniqueProgressions = 1,
  TechniquePrimaryDirections = 2,
  TechniqueSolarArc = 3,
  TechniqueNaibod = 4,
  TechniqueSymbolic = 5,
};

// The date of life of a day of the progressed ephemeris: a year of life for each day
// after birth (natalJulDay, UT). 0 stays 0 (an event without a moment).
double ProgressedToLifeDate(double natalJulDay, double progressedJulDay);

// Casts into `chart.Chart` the chart of `technique` at `julianDay`, from the natal chart
// that `chart.Second` holds and at its place. `julianDay` is the event's moment in UT,
// except for the progressions, where it is the day of the progressed ephemeris.
// `symbolicKind` is the symbolic chart kind (91..94) of the symbolic technique;
// `transitKind` the kind a plain transit chart takes (106 with the natal houses, 180
// for the calendars). Points 0..30 move; the chart date shown is the clock time at the
// place of the moment (of the date of life for the progressions). Unknown techniques
// cast a transit chart.
void CastTechniqueChart(TAstroEvent& chart, int technique, double julianDay, int symbolicKind, int transitKind);
