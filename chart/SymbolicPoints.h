#pragma once
// The four symbolic points of the VAZ phase charts: each moves from the natal positions
// by an arc that grows at its own rate per year since birth. The variants are coded by
// the characters whose values are their chart kinds: "[" 91 TSV, "\" 92 TSCVrai, "]" 93
// TSU, "^" 94 TSG. Any other code (the transit engine passes its chart kind) moves at the
// TSV rate over years of 365.2422 days.

class TAstroEvent;

// The chart kind of the technique of the last transit engine set up (106 transits, 153
// secondary progressions, 151 primary directions, 152 solar arc, 131 Naibod); the
// exact-time search of symbolic points reads it as its code.
extern int TransitChartKind;

inline constexpr int VazTSV = 91, VazTSCVrai = 92, VazTSU = 93, VazTSG = 94;
bool IsVazCode(int code);
// The rate of a variant in degrees per year (the settings of section [VAZ] of
// transits.ini); the TSV rate for any other code.
double VazRate(int code);

// The arc in degrees of the symbolic point `code` at a Julian day: the days since the
// birth (the second record's Julian day) times the rate over the year length of the
// options (`YearLength`) for a variant, over 365.2422 days for any other code.
double SymbolicPointArc(const TAstroEvent& chart, int code, double julianDay);
// The same arc's motion in degrees per day.
double SymbolicPointDailyRate(const TAstroEvent& chart, int code, double julianDay);
