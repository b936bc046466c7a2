#pragma once
// Queries on a chart's aspect list, the strength scores of natal and horary
// charts with the Mercury and Moon tests behind them, and small chart accessors.

#include "chart/AstroEvent.h"
#include "chart/YearLengths.h"

#include <bitset>
#include <vector>

// Index of the record found by the last presence query.
int LastAspectIndex();

bool HasPairAspect(TAstroEvent& ev, int a, int b, bool conjunctionOnly);
bool HasAspectOfTypes(TAstroEvent& ev, int a, int b, const std::bitset<256>& types);
bool HasAspect(TAstroEvent& ev, int a, int b);
// Type of the aspect joining a and b (either order) by the two-step search, 51 when none.
int PairAspectType(TAstroEvent& ev, int a, int b, int* strength = nullptr);
int PairAspectIndexOf(TAstroEvent& ev, int a, int b);
int StrongestAspect(TAstroEvent& ev, int a, int b, bool sameChart);
int PairAspectInRange(TAstroEvent& ev, int a, int b, double minimum, double maximum);
std::bitset<48> PairAspectSet(TAstroEvent& ev, int a, int b, double minimum, double maximum);
std::vector<TAsp> CopyPairAspects(TAstroEvent& ev, int a, int b);
std::vector<TAsp> PointAspects(TAstroEvent& ev, int a);

// Strengths of the chart (shad bala of the planets, simpler strengths of the others).
void ComputeStrengths(TAstroEvent& ev);
bool IsMercuryAfflicted(TAstroEvent& ev);
bool IsMoonWeak(TAstroEvent& ev);
bool IsRetrograde(TAstroEvent& ev, int point);
QString RetrogradeMarkText(TAstroEvent& ev, int point);
void GetEphemPointCoords(TAstroEvent& ev, const TEphem& record, int point, double& declination, double& longitude);
void FillPartnerLongitudes(TAstroEvent& ev, TEphem& target, const TEphem& source);
double EffectiveJulianDay(TAstroEvent& ev);
double GetJulianDay2(TAstroEvent& ev);
double DirectedLongitude(TAstroEvent& ev, int point, double julianDay, double yearsPerDegree);
int TriRashiLord(TAstroEvent& ev);
double SecondPlaceAngle(TAstroEvent& ev, double x, double y, double z);
double ChartPlaceAngle(TAstroEvent& ev, double x, double y);

// Moon − Sun, plus 360 when the Sun is not below the Moon (0 .. 360].
float SunMoonElongation(TAstroEvent& ev);
double MoonAgeDays(TAstroEvent& ev);
void StoreSunMoonElongation(TAstroEvent& ev, TEphem& target);
