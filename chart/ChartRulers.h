#pragma once
// Rulerships, dignities and sect of a computed chart: rulers of signs and
// cusps under the rulership table of the settings, house and sign queries,
// day and night, dignity codes, almutens, aspect dominance and the order of
// the chart's dominant points.

#include "chart/AstroEvent.h"
#include "chart/Dignities.h"

#include <array>

// ---- Look-ups over the settings' rulership table and the active point set ----
int DomicileRulerOf(double x);
int SecondDomicileRulerOf(double x);
int ExaltationRulerOf(double x);
int ExaltationRulerOfSign(double sign);
int DetrimentRulerOf(double x);
int FallRulerOf(double x);
int ActiveRulerOf(double x);
bool IsInDomicile(int p, double x);
bool IsInSecondDomicile(int p, double x);
bool IsExalted(int p, double x);
bool IsInDetriment(int p, double x);
bool IsInFall(int p, double x);
// Member of the global active point set (false above 47).
bool IsPointActive(int point);

// ---- Day and night ----
// House position (1.0 .. 13.0) of an ecliptic position under Placidus with the
// chart's sidereal time, place and the true obliquity of its moment.
double PlacidusHousePosition(const TAstroEvent& ev, const TEphem& chart, double longitude, double latitude);
// The Sun below the horizon (houses 1 to 6); false when `CalcNightFortuna` is off.
bool IsNightChart(const TAstroEvent& ev);
bool IsNightChartForced(const TAstroEvent& ev);
bool IsNightChart2(TAstroEvent& ev);
bool IsDayChartByAngles(TAstroEvent& ev);
bool SunBetweenDescAndAsc(double d, double a, double s);
// 100 above the horizon ("d"), 110 below ("n").
int PointSect(TAstroEvent& ev, int point);

// ---- Dignities ----
int MutualReceptionPartner(TAstroEvent& ev, int n);
// Almuten scores: houses[h][point] (12 rows of 34 counters, cleared here),
// signs[s] (added to).
using TAlmutenHouses = std::array<std::array<int32_t, 34>, 12>;
void ComputeAlmutens(TAstroEvent& ev, TAlmutenHouses& houses, std::array<int32_t, 12>& signs);
bool IsMaleficNature(TAstroEvent& ev, int point);
bool IsPointNegative(TAstroEvent& ev, int mode, int point);
// A point whose planet state is malefic or mostly malefic.
bool IsPointWeak(TAstroEvent& ev, int point);
double MaxAspectStrength(TAstroEvent& ev, int a, int b);
double MinConjunctionOrb(TAstroEvent& ev, int a, int b);
int NakshatraRuler(TAstroEvent& ev, int& ruler, double x);
// The ruler of the planetary hour holding the chart's moment at its place (the one rule of
// PlanetaryHourRulerAt); 31 where the Sun does not rise or set around it.
int PlanetaryHourRuler(TAstroEvent& ev);
// The day ruler found by the last hour look-up.
int LastDayRuler();
void FindAscendantSignificators(TAstroEvent& ev);
int DominantSign(TAstroEvent& ev);
int SignHouseFromAscendant(TAstroEvent& ev, int sign);
int HouseFromAscendantSign(TAstroEvent& ev, int n);

// ---- Sign, house and ruler queries ----
double CuspLeadOrb(const TEphem& chart);
// House 1..12 of a point with the cusp lead (last match wins; 12 when none;
// 0 for point 31); `second` reads the point in the second chart.
int HouseOfPointLead(TAstroEvent& ev, bool second, int point, double* width = nullptr);
int HouseOfPoint2(TAstroEvent& ev, int point);
int HouseOfLongitudeEx(TAstroEvent& ev, bool second, double longitude, double* width = nullptr);
int HouseOfLongitudeFirstMatch(TAstroEvent& ev, double longitude);
int HouseOfLongitudeIn2(TAstroEvent& ev, double longitude);
int HouseOfPointByCusps(TAstroEvent& ev, bool second, int point);
int HousePosition(TAstroEvent& ev, double longitude);
double HouseWidth(TAstroEvent& ev, int n);
int SignHouseOf(TAstroEvent& ev, int n);
int SignHouseOf2(TAstroEvent& ev, int n);
bool IsInOwnSign(TAstroEvent& ev, int point);
int CuspActiveRuler(TAstroEvent& ev, int n);
int CuspAnyRuler(TAstroEvent& ev, int n);
int HouseMaster(TAstroEvent& ev, int n);
int HouseMaster2(TAstroEvent& ev, int n);
bool IsRulerOfEvilHouse(TAstroEvent& ev, int point);
bool IsInFireSign(TAstroEvent& ev, int n);
bool IsInEarthSign(TAstroEvent& ev, int n);
bool IsInAirSign(TAstroEvent& ev, int n);
bool IsInWaterSign(TAstroEvent& ev, int n);
bool IsInCardinalSign(TAstroEvent& ev, int n);
bool IsInFixedSign(TAstroEvent& ev, int n);
bool IsInMutableSign(TAstroEvent& ev, int n);
bool IsAngular(TAstroEvent& ev, int n, bool second = false);
bool IsSuccedent(TAstroEvent& ev, int n, bool second = false);
bool IsCadent(TAstroEvent& ev, int n, bool second = false);
// The same for a point of the second record.
inline bool IsAngular2(TAstroEvent& ev, int n) { return IsAngular(ev, n, true); }
inline bool IsSuccedent2(TAstroEvent& ev, int n) { return IsSuccedent(ev, n, true); }
inline bool IsCadent2(TAstroEvent& ev, int n) { return IsCadent(ev, n, true); }
int CountAngular(TAstroEvent& ev);
int CountSuccedent(TAstroEvent& ev);
int CountCadent(TAstroEvent& ev);
int CountCardinal(TAstroEvent& ev);
int CountFixed(TAstroEvent& ev);
int CountMutable(TAstroEvent& ev);
inline int PointCharCode(int n) { return n + 1; }
int PointRankInSortedTable(const std::vector<int>& sortedPoints, int point);

// ---- Dignity codes, kinds, aspect dominance, dominant order ----
uint8_t DignityCode(TAstroEvent& ev, int point);
uint8_t DignityCode2(TAstroEvent& ev, int point);
uint8_t DignityCodeAt(TAstroEvent& ev, int point, double x);
bool IsSolarReturnKind(int kind);
// The kinds read as transits over the birth chart (105, 106, 109, 167, 168, 180).
bool IsTransitKind(int kind);
bool IsSolarReturn(const TAstroEvent& ev);
bool IsLunarReturn(const TAstroEvent& ev);
bool IsReturnOverNatal(const TAstroEvent& ev);
bool IsTwoChartComparison(const TAstroEvent& ev);
// Comparison and return-over-natal kinds (68, 69, 75..80, 134, 136..144, 166, 203).
bool IsComparisonOrOverNatalKind(int kind);
int AspectDominance(TAstroEvent& ev, int x, int y, int& dominant, double strength);
int AspectHarmonyClass(TAstroEvent& ev, int a, int b, int type);
// The harmony of two points weighted by their state scores (their second scores
// when the two are equal, both lifted to 0 when one is negative), before the cost
// of the aspect: ((c + 1) x weight of a + (d + 1) x weight of b) / (c + d + 2).
float WeightedPairHarmony(TAstroEvent& ev, int a, int b);
void OrderByDominance(TAstroEvent& ev, int& p, int& q);
struct TDominantWork {
  int point;
  float score;
};
// The chart's dominant points in order; only the points gathered by the method
// are sorted. Returns count − 1.
int OrderDominants(TAstroEvent& ev, std::vector<TDominantWork>& list);
int RankDominants(TAstroEvent& ev);
int CuspRuler(TAstroEvent& ev, int n);
int CuspSecondRuler(TAstroEvent& ev, int n);
int CuspRuler2(TAstroEvent& ev, int n);
int CuspSecondRuler2(TAstroEvent& ev, int n);
int WholeSignSecondRuler2(TAstroEvent& ev, int n);
int RetrogradeCount(TAstroEvent& ev);

// The sidereal switch forced to a value for the length of a scope.
class TSiderealSwitch {
public:
  explicit TSiderealSwitch(bool on);
  ~TSiderealSwitch();
  TSiderealSwitch(const TSiderealSwitch&) = delete;
  TSiderealSwitch& operator=(const TSiderealSwitch&) = delete;

private:
  bool kept;
};
