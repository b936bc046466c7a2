#pragma once
// How a chart is named wherever it is shown: the name of its kind, its title
// (with the precession note of returns), the one-line descriptions of window
// titles, lists, captions and print headers; beside them the text of an eclipse
// type, the hard aspect of a point to a midpoint and the enclosures of the chart
// points (the two points that frame each point on the zodiac).
// The year lengths and the precession switch are in chart/YearLengths.h.
#include <QString>
#include <array>
#include <cstdint>

#include "chart/YearLengths.h"
#include "foundation/ChartRecords.h"

class TAstroEvent;

// A chart kind this program knows: every code its calculators set, its windows and pages
// test, or its lists name. A chart file of any other kind is not a chart it can read.
bool IsKnownChartKind(int kind);
// The number of the text naming a chart kind; 8647 (a chart) for a kind without one.
int ChartKindTextNumber(int kind);
// The display name of a chart kind in the edition's language.
QString ChartKindName(int kind);
// Kinds whose title carries the precession note when the correction applies.
bool IsPrecessionNoteKind(int kind);
// The kinds of returns (solar, lunar, planetary and their variants).
bool IsReturnChartKind(int kind);
// Kinds 170 and 200 take their stored title (Label), the others the kind's name;
// then " " and the precession note when it applies.
QString ChartTitle(const TEphem& ephem);
// "Name — weekday date time — title" and its variants by kind; empty for nullptr.
QString ChartDescription(TEphem* ephem);
// "Name; date" (natal kinds) or "Name; title; date".
QString ChartCaptionLine(TEphem& ephem);
// "Name; title; date city, country".
QString ChartSummaryText(TEphem& ephem);
// A line of the chart choosers: name¦title¦date¦city¦country (two names for the comparisons).
QString ChartListEntryText(TAstroEvent& event);
// As ChartListEntryText with "; " between the fields and the date in words.
QString ChartEventSummaryText(TAstroEvent& event);
// "date time city, country".
QString ChartDatePlaceText(TEphem& ephem);

// Set by the horary calculator from its flag: derived charts then name their
// house system with the natal-houses note.
void SetHoraryNoteSwitch(bool on);
bool HoraryNoteSwitch();
// The kind is neither natal nor horary and the switch is on.
bool ShowHouseSystemNote(const TEphem& ephem);

// TropicalYearLength for the transit code, which passes an object it does not use.
double TropicalYearLengthFor(const void* ignored, double julianDay);

// The text of an eclipse type (sum of the Swiss Ephemeris eclipse flags); the text
// is left as it was for a code without one.
void EclipseTypeText(int type, QString& text);

// Whether p makes a hard aspect (conjunction, opposition, square, semi-square,
// sesquiquadrate) to the midpoint of a and b within OrbeConfigurations; when p
// equals a, p is tested against b alone. The aspect type (51 for none) comes back in code.
bool MidpointAspect(int& code, double p, double a, double b);

// The points around a chart point on the zodiac: any active point, the nearest
// "framing" points (every point except 12..25, 27, 28, 29) and the nearest
// traditional points (Sun to Saturn and the nodes); 31 where there is none.
struct TEnclosure {
  uint8_t Tag = 6;
  uint8_t Point = 31;
  uint8_t Before = 31, After = 31;
  uint8_t PlanetPoint = 31, PlanetBefore = 31, PlanetAfter = 31;
  uint8_t TraditionalPoint = 31, TraditionalBefore = 31, TraditionalAfter = 31;
};
using TEnclosures = std::array<TEnclosure, 30>;
// Fills the records of the active points 0..29; the records of other points stay as they were.
void ComputeEnclosures(TAstroEvent& event, TEnclosures& enclosures);

// x reduced to [0, 2 pi).
double NormalizeRadians(double x);
// The angle of (x, y) in [0, 2 pi), plus 2 pi when y is negative.
double PolarAngle(double y, double x);
