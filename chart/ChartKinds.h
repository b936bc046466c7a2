#pragma once
// The chart kinds by name (the byte code a chart record carries) and the rules that group
// them: which kinds are derived from another chart, symbolic, or built from two charts.
// Every part of the program that asks what a chart is asks here, so that a window, a file
// and a calculator never disagree on it.

#include <initializer_list>

namespace ChartKind {
constexpr int TwoChartComparison = 68;
constexpr int ReversedComparison = 69;
constexpr int SolarReturnOverNatal = 75;
constexpr int SolarReturnOverNatalVariant = 76;
constexpr int LunarReturnOverNatal = 77;
constexpr int LunarReturnOverNatalVariant = 78;
constexpr int SolarReturnAndNatal = 79;
constexpr int LunarReturnAndNatal = 80;
constexpr int FixedPositions = 102;
constexpr int Transits = 105;
constexpr int TransitsInNatalHouses = 106;
constexpr int Natal = 107;
constexpr int Horary = 109;
constexpr int SolarReturnVariant7 = 110;
constexpr int Juctin = 122;  // the solar return directed by the progressed Sun's mean motion
constexpr int NaibodDirections = 131;
constexpr int MoonOnNatalAscendant = 132;
constexpr int SunOnNatalAscendant = 133;
constexpr int PrenatalProgression = 135;
constexpr int Composite = 136;
constexpr int MidpointsMirror = 137;
constexpr int MidpointsMirrorVariant = 138;
constexpr int LastCompositeVariant = 142;  // 139 to 142: further composite charts
constexpr int PlanetsInHouses = 143;
constexpr int MidTimeMidSpace = 144;
constexpr int Profections = 145;
constexpr int SoliLunarReturn = 146;
constexpr int SunOnNatalMoon = 147;
constexpr int SunOppositeNatalMoon = 148;
constexpr int PrimaryDirections = 151;
constexpr int SymbolicDirections = 152;
constexpr int SecondaryProgressions = 153;
constexpr int ConverseProgressions = 154;
constexpr int TertiaryProgressions = 155;
constexpr int SolarReturn = 156;
constexpr int LunarReturn = 157;
constexpr int SolarHalfReturn = 158;
constexpr int LunarHalfReturn = 159;
constexpr int TertiaryProgressions2 = 160;
constexpr int ChosenRateProgression = 161;
constexpr int Lunation = 162;
constexpr int SymbolicProgression = 163;
constexpr int PlanetaryReturn = 164;
constexpr int NewMoon = 165;
constexpr int PlanetsInHousesSwapped = 166;
constexpr int DailySolarChart = 167;
constexpr int DailyLunarChart = 168;
constexpr int ConverseSymbolicProgression = 169;
constexpr int EclipseChart = 170;
constexpr int CelestialEventChart = 171;
constexpr int SteppedSolarReturn = 172;
constexpr int ProgressedChart = 173;
constexpr int ExactTimeChart = 174;
constexpr int FaganReturn = 178;
constexpr int TransitsOfTheDay = 180;
constexpr int FifteenMonths = 186;
constexpr int FifteenYears = 187;
constexpr int SunIngress = 195;
constexpr int MoonIngress = 196;
constexpr int AnlunarOfSolarReturn = 205;  // the anlunar cast from the solar return shown
constexpr int ProgressedSolarReturn = 206;
constexpr int Anlunar = 207;
constexpr int SolarReturnFirstQuarter = 208;
constexpr int SolarReturnLastQuarter = 209;
constexpr int LunarReturnLastQuarter = 210;
constexpr int LunarReturnFirstQuarter = 211;
constexpr int SteppedSolarReturnVariant = 212;
constexpr int SolarProgressions = 214;

constexpr bool In(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}
constexpr bool Between(int kind, int first, int last) { return kind >= first && kind <= last; }
}  // namespace ChartKind

// A chart computed from another one (a return, a progression, a direction, transits...):
// it keeps the other chart's name, and its kind and moment tell it apart.
constexpr bool IsDerivedKind(int k) {
  using namespace ChartKind;
  return Between(k, 70, 80) || Between(k, 91, 95) || In(k, {102, 105, 106, 110, 122}) || Between(k, 131, 133) ||
         k == 135 || Between(k, 139, 142) || Between(k, 144, 148) || Between(k, 151, 165) || Between(k, 167, 172) ||
         In(k, {178, 180, 186, 187, 190, 195, 196}) || Between(k, 206, 212) || k == 214;
}

// Directions and progressions that move points by a symbolic measure.
constexpr bool IsSymbolicKind(int k) {
  return ChartKind::In(k, {122, 131, 145, 152, 161, 163, 169}) || ChartKind::Between(k, 136, 142);
}

// Comparison and return-over-natal kinds, whose second chart holds another person or moment.
constexpr bool IsInKindSet(int k) {
  return ChartKind::In(k, {68, 69, 134, 166, 203}) || ChartKind::Between(k, 75, 80) || ChartKind::Between(k, 136, 144);
}

// A chart a chart file holds: a birth chart or an horary chart.
constexpr bool IsChartFileKind(int k) { return k == ChartKind::Natal || k == ChartKind::Horary; }

// The charts directed from a start by a measure of their own (Juctin's, the stepped solar
// returns, the solar progressions): a date moves their points from the start's, it does not
// cast them again.
constexpr bool IsDirectedFromStartKind(int k) {
  using namespace ChartKind;
  return In(k, {Juctin, SteppedSolarReturn, SteppedSolarReturnVariant, SolarProgressions});
}

// The secondary and converse progressions: dated by a year of the native's life.
constexpr bool IsDayForAYearKind(int k) {
  return k == ChartKind::SecondaryProgressions || k == ChartKind::ConverseProgressions;
}
