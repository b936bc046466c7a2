#pragma once
// The rules that rate a solar return recomputed at a candidate city: a sidereal rating
// (tri-rashi lord, rulers of the first house, favoured domains read in divisional charts)
// and a tropical rating (house rulers, angles, malefics). Both read a chart whose chart
// record is the return at the city and whose second record is the natal chart; they keep
// no state and read no window, so that scoring threads can each run them on a chart copy.
#include <array>

class TAstroEvent;

// The choices a score depends on, copied from the options dialog.
struct TRsScoreOptions {
  int Mode = 1;                     // 1 sidereal only, 2 both, 3 tropical only
  std::array<bool, 9> Domains{};    // the favoured domains, in the dialog's order
  // The natal chart itself moved to the city (same moment, the houses of the place) takes
  // the place of the return: where the natal chart expresses itself best.
  bool Natal = false;
};

// Divisional chart examined for each domain 0..9 (domain 9, the chart itself, always).
inline constexpr std::array<int, 10> DomainDivisions = {9, 8, 5, 1, 3, 12, 6, 4, 16, 0};

// Weight of an aspect to a point: Mars 500, Saturn and the South Node 2000, the North Node
// 1000, any other point 200.
int AspectWeight(int point);
// The planet adverse to the natal Ascendant's sign (read in the sidereal zodiac, chart itself).
int AdversePlanet(TAstroEvent& chart);
// A conjunction, opposition, square or trine of a and b stronger than 30 %.
bool HasStrongAspect(TAstroEvent& chart, int a, int b);
// An angle (16, 17) within 3 degrees of Saturn, a node or the adverse planet, return or
// natal positions in the four combinations.
bool AngleAfflicted(TAstroEvent& chart, int angle);
// The sign-aspect test of two points, each read in the return or in the natal chart.
bool SignAspectOf(TAstroEvent& chart, int a, int b, bool aFromNatal, bool bFromNatal);

// The sidereal rating (the sidereal switch on, whole-sign houses); `triRashiLord` gets the
// lord it was computed with.
int ScoreSidereal(TAstroEvent& chart, const TRsScoreOptions& options, int* triRashiLord = nullptr);
// The tropical rating (the sidereal switch off, Placidus houses, key aspects collected).
int ScoreTropical(TAstroEvent& chart, const TRsScoreOptions& options);
