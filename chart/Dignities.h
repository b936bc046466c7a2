#pragma once
// Classical rulerships and essential dignities: the fixed tables of the
// tradition (domiciles, exaltations, triplicities, terms, faces, detriments,
// falls) and the look-ups over the rulership table of the settings.
//
// Point numbers are those of the chart records: 0 Sun .. 6 Saturn, 7 Uranus,
// 8 Neptune, 9 Pluto, 10 and 11 the nodes, 16 Ascendant, 17 Midheaven;
// 31 answers "no point". Signs are 1 (Aries) .. 12 (Pisces).

#include "foundation/AngleArithmetic.h"

#include <array>
#include <cstdint>

struct TDignities;

inline constexpr int NoPoint = 31;

// The setting `Maitrises`: per point 0..32 the sign of its first domicile, of
// its second domicile and of its exaltation (a value outside 1..12: none).
using RulershipTable = std::array<std::array<uint8_t, 3>, 33>;
// A set of points 0..47, bit p for point p (the active point set, aspecting sets).
using PointSet = uint64_t;

inline constexpr bool InPointSet(PointSet set, int p) { return p >= 0 && p < 48 && (set >> p) & 1u; }
inline constexpr PointSet PointSetOf(std::initializer_list<int> points) {
  PointSet s = 0;
  for (int p : points) s |= PointSet(1) << p;
  return s;
}
inline constexpr PointSet AllPoints = (PointSet(1) << 48) - 1;

// Sign 1..12 of an ecliptic longitude (any real; reduced modulo 360 first).
int SignNumberOf(double longitude);
// Degrees within the sign, [0, 30).
double DegreeInSign(double longitude);

// The usual table: seven traditional rulers as first domiciles (Mars Aries,
// Venus Libra, Mercury Virgo, Jupiter Sagittarius, Saturn Aquarius, second
// domiciles Scorpio, Taurus, Gemini, Pisces, Capricorn), the three modern
// planets on Aquarius, Pisces and Scorpio, exaltations with the nodes on
// Gemini and Sagittarius.
RulershipTable DefaultRulershipTable();

// One sign's row of the traditional table of essential dignities.
struct TSignDignities {
  int domicile;
  int exaltation;  // 31 when the sign exalts no point
  int dayTriplicity;
  int nightTriplicity;
  std::array<int, 5> termRulers;
  std::array<int, 3> faceRulers;
  int detriment;
  int fall;  // 31 when no point falls there
};
const TSignDignities& SignDignities(int sign);  // sign 1..12
// Upper end of term k (1..5) of a sign, in absolute longitude; k 0 gives the sign's start.
double TermBoundary(int sign, int k);
// Ruler of the term / face holding a longitude.
int TermRulerAt(double longitude);
int FaceRulerAt(double longitude);
// 'd' diurnal, 'n' nocturnal, 'b' both.
char SignSectLetter(int sign);
// Fixed traditional ruler of the sign of a longitude (Saturn for Aquarius, Jupiter for Pisces).
int TraditionalRulerOf(double longitude);
int TraditionalRulerOfSign(int sign);  // 0 or 13 gives 0

// Look-ups over the rulership table: the first matching point 0..29, else 31.
int DomicileRulerOf(double x, const RulershipTable& t);
int SecondDomicileRulerOf(double x, const RulershipTable& t);
int ExaltationRulerOf(double x, const RulershipTable& t, PointSet active);
int ExaltationRulerOfSign(double sign, const RulershipTable& t, PointSet active);
int DetrimentRulerOf(double x, const RulershipTable& t, bool noUseExils);
int FallRulerOf(double x, const RulershipTable& t);
// First active point with the sign of x as second or first domicile.
int ActiveRulerOf(double x, const RulershipTable& t, PointSet active);
bool IsInDomicile(int p, double x, const RulershipTable& t);
bool IsInSecondDomicile(int p, double x, const RulershipTable& t);
bool IsExalted(int p, double x, const RulershipTable& t, PointSet active);
bool IsInDetriment(int p, double x, const RulershipTable& t, bool noUseExils);
bool IsInFall(int p, double x, const RulershipTable& t);

// Signs counted from a to b, 1..12 (SignCount(Leo, Aries) = 9).
int SignCount(double a, double b);

// Dignity codes as the states and the wheel show them.
enum TDignityCode : uint8_t {
  dcExaltation = 0,
  dcFall = 1,
  dcNone = 2,
  dcDomicile = 3,
  dcSecondDomicile = 4,
  dcSameSign = 5,
  dcDetriment = 7,
  dcMutualReception = 8
};
// Dignity of point p at longitude x in the order domicile, exaltation, fall,
// detriment, second domicile (the order of the chart's dignity code); dcNone
// when none applies. Mutual reception and sign comparisons are chart matters.
TDignityCode EssentialDignityCode(int p, double x, const RulershipTable& t, PointSet active, bool noUseExils);

// Almuten score of planet j (0..6) at longitude x from the rulers of its degree
// (DignitiesOfDegree, of the sect given): 5 domicile, 4 exaltation,
// 3 triplicity, 2 term, 1 face. With `allTriplicities` every planet of the
// sign's element counts as triplicity ruler (fire Sun, Jupiter, Saturn; earth
// and water Moon, Venus, Mars; air Mercury, Jupiter, Saturn).
int AlmutenScore(int j, double x, bool allTriplicities, bool night = false);
// The same from the rulers already found for a degree of sign `sign` (1..12).
int AlmutenScoreOfRulers(int j, const TDignities& rulers, int sign, bool allTriplicities);
// Almuten score of a planet's house (house 1 → 12 … house 12 → 2).
int AlmutenHouseScore(int house);

// Dial positions: 90-degree dial (cardinal +90, fixed +210, mutable +330) and 45-degree dial.
double Dial90Of(double longitude);
double Dial45Of(double longitude);
