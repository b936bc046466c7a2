#pragma once
// Small tests of the aspect finder (the finder itself is TOrbes::FindPairAspects).
class TAstroEvent;

bool AspectTypeSwitchedOn(int type);
// Chart kinds whose aspects use no latitude: no parallels of the orb table, no great-circle separation.
bool IsNoLatitudeKind(int kind);
// Positive when the aspect of type t between the two points separates; zero or
// negative when it applies or is exact.
double SeparatingMeasure(int t, double speed2, double speed1, double lon2, double lon1);
// 0 parallel, 1 contra-parallel, -1 neither; d the distance it was decided on.
int ParallelKindDist(double &d, double orb, double x, double y);
int ParallelKind(double orb, double x, double y);
double PointSeparation(bool flag, double latA, double latB, double lonA, double lonB);
bool IndianSignAspect(int planet, int point, int type, bool pointFromSecond, bool planetFromSecond,
                      TAstroEvent &chart);
bool IndianSignAspectAlt(int planet, int point, TAstroEvent &chart, bool pointFromSecond, bool planetFromSecond);
// Vedic strength of the aspect a planet casts on a point, both read in the sidereal zodiac.
int IndianAspectStrength(int planet, int point, TAstroEvent &chart);
