#pragma once
// Two charts compared for compatibility: the synastry report (where the lights and
// benefics of each fall in the other's houses, the linked table of the aspects between
// the charts, the nakshatras of the two Moons, the Mars affliction of each, a final
// percentage) and the same judgement as a bare score, for ranking many charts against
// one. Both read the charts in the sidereal zodiac and put the zodiac switch back after,
// also when a step fails.
#include "foundation/ChartRecords.h"

#include <QString>
#include <cstdint>
#include <vector>

class TAstroEvent;

// One aspect found between the two charts: `First` belongs to the first chart in pass 1
// and to the second chart in pass 2 (the charts exchanged), `Second` to the other.
struct TCrossAspect {
  uint8_t First = 0;
  uint8_t Second = 0;
  int Type = 0;      // 1..50
  int Strength = 0;  // percent of exactness, truncated
  uint8_t Pass = 1;
};

// House 1..12 of a sign counted from the sign of an Ascendant (signs 1..12).
int WholeSignHouse(int pointSign, int ascendantSign);
// Mars in whole-sign house 1, 4, 7, 8 or 12 from the Ascendant, the Ascendant in none of
// Aries, Gemini, Cancer, Leo and Sagittarius.
bool KujaDosha(double marsLongitude, double ascendantLongitude);
// The weights of an unordered pair of points: in the synastry report and in the score.
int SynastryPairWeight(int a, int b);
int ComparisonPairWeight(int a, int b);
// q of the Moons' match: nakshatras (1..27) k1 of the first chart's Moon and k2 of the
// second's, taken as O and P in the order the first chart's sex gives (sex 0: O = k1);
// P gains 28 when P - O is below 1; q = (P - O) div 9. Even q agrees.
int MoonNakshatraQuotient(int k1, int k2, bool firstIsMale);

// Page links: to the interpretation of the aspect of points a and b, and to the page of
// a lunar mansion (`number`: the point the link carries).
QString AspectLink(int a, int b, const QString& text);
QString LunarMansionLink(const QString& name, int number);

// The aspects between the charts held in `pair` (the first chart as its chart, the second
// as its second record), read in the zodiac in force: pass 1, and with `bothPasses` pass 2
// with the charts exchanged. The list grows with whatever is found. `points` limits the
// search to aspects whose two points are both in the set.
std::vector<TCrossAspect> CollectCrossAspects(TAstroEvent& pair, bool bothPasses, uint64_t points = ~uint64_t(0));

// Writes the synastry report of the two charts under `title` into a new temporary page of
// the language folder and gives its path; empty when the file could not be written.
QString SynastryReportHtml(const TEphem& first, const TEphem& second, const QString& title);
// The compatibility score of the second chart against the first.
int ComparisonScore(const TEphem& first, const TEphem& second);
