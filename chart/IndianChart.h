#pragma once
// Indian tables of a computed chart: the place of a point in the twenty chart
// types (birth chart and divisional charts), compound relations of the seven
// planets, whole-sign houses in divisional charts, Ashtakavarga, nakshatras,
// house dignities of a planet and the malefic test of Saturn.

#include "chart/AstroEvent.h"
#include "chart/Nakshatras.h"

#include <array>
#include <bitset>
#include <vector>

// The chart's divisional type set for the length of a scope and put back.
class TVariantScope {
public:
  TVariantScope(TAstroEvent& ev, int variant);
  ~TVariantScope();
  TVariantScope(const TVariantScope&) = delete;
  TVariantScope& operator=(const TVariantScope&) = delete;

private:
  TAstroEvent& ev;
  int32_t kept;
};

struct TVargaDignities {
  std::array<int32_t, 20> values{};
  std::bitset<48> dignity, weakness, ascendantSign;
};
TVargaDignities VargaDignities(TAstroEvent& ev, bool second, int point);
// Compound relation of planet a towards b in the chart's current divisional type.
int PlanetPairRelation(TAstroEvent& ev, int a, int b);
void PlanetRelationTable(TAstroEvent& ev, std::array<std::array<uint8_t, 7>, 7>& table);
int VargaSignHouse(TAstroEvent& ev, int chartType, int point, bool second);
int VargaAscendantSign(TAstroEvent& ev, int chartType);
// Indian display orders with the setting `OrderToHindu`.
int IndianOrderPoint(int position);
int IndianOrderPointShort(int position);
int IndianOrderPlanet(int position);
inline int PointAtPosition(int position) { return IndianOrderPoint(position); }

// Ashtakavarga of the chart from the sidereal signs of its second record: the marks, the
// bindus of the nine rows and, in AshtakavargaExtra (8 x 12 32-bit cells), the reduced
// bindus of the seven planets (rows 0..6) and their sum per sign (row 7).
void ComputeAshtakavarga(TAstroEvent& ev);
// A cell of AshtakavargaExtra: row 0..7, sign 1..12 (0 outside).
int32_t AshtakavargaExtraCell(const TEphem& e, int row, int sign);
// The benefic places that contributor 0..8 gives to a sign 1..12 over the seven planets'
// tables (0..7), from the marks of the last computation.
int AshtakavargaGivenBy(const TEphem& e, int contributor, int sign);
// The contributors of the Ashtakavarga: the seven planets, Rahu with UseRahuInAshta and
// the Ascendant with UseAscInAshta.
TPointSet AshtakavargaContributors();
// The rows of the Ashtakavarga that the Sarvashtakavarga adds up: the seven planets' tables
// (0..6), the node's (7) with UseRahuInAshta and the Ascendant's (8) with UseAscInAshta.
std::vector<int> SarvashtakavargaRows();
// Sarvashtakavarga of sign 1..12: the bindus of those rows in the sign (each row counts
// the places all its contributors give, the Ascendant's among them), from the last
// computation. The one figure of a sign on every page and picture.
int SarvashtakavargaTotal(const TEphem& e, int sign);
// Strength class 0..8 of a Sarvashtakavarga total; the class bounds rise with the number
// of tables added up (7, 8 or 9), since each added table adds places to every sign.
int AshtakavargaClass(int total, int contributors);
// Nakshatra of a longitude with the setting `RoundNakshatras`.
TNakshatra NakshatraOf(double x);
// House dignities of planet 0..9: entry i (1..12) = (house, 3 first domicile,
// 4 second domicile) or kind 1 for the sign of its fall.
std::array<TRuledHouse, 13> HouseDignities(TAstroEvent& ev, int planet, bool second);
int SaturnMaleficPoint(TAstroEvent& ev);
double Dial90Position(TAstroEvent& ev, double longitude);
void Dial90PositionOut(TAstroEvent& ev, double& position, double longitude);
void Dial90Pair(TAstroEvent& ev, int a, int b, double& positionB, double& positionA);
void Dial90BothRecords(TAstroEvent& ev, int point, double& own, double& second);
void Dial90MidpointMatrix(TAstroEvent& ev, int mode, std::vector<std::array<double, 44>>& matrix);
double Dial45Position(TAstroEvent& ev, int point);
