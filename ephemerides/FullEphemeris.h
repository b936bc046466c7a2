#pragma once
// The full ephemeris of a chart ("CompleteFM"): for each point from the Sun to Chiron,
// everything the chart computation knows of it (position, magnitude, declination,
// heliocentric longitude, house, speed, right ascension, modality, distance, latitude,
// rulership, element, decans, the two points enclosing it), the house cusps and the
// chart's counts, nutation and obliquity, filled into the template "BaseEphem.htm".
#include <QString>

#include <array>
#include <vector>

class TAstroEvent;

// Kilometres in an astronomical unit.
inline constexpr double KmPerAu = 149597870.7;

// The active points among 0-14, 16, 17 and 18, by increasing longitude.
std::vector<int> FullEphemSortedPoints(TAstroEvent& chart);
// The glyphs of the points before and after `point` in zodiacal order, around its own.
QString FullEphemEnclosure(TAstroEvent& chart, const std::vector<int>& sorted, int point);
// The planets (Mars, Sun, Venus, Mercury, Moon, Saturn, Jupiter) in one of their own decans.
std::vector<int> FullEphemOwnDecans(TAstroEvent& chart);

// The counts of the chart block over the active points: fire, earth, air, water,
// cardinal, fixed, mutable, angular, succedent, cadent.
struct TFullEphemCounts {
  std::array<int, 4> Elements{};
  std::array<int, 3> Modalities{};
  std::array<int, 3> Houses{};
};
TFullEphemCounts FullEphemCountsOf(TAstroEvent& chart);

// The page from the template's text; `forPrint` takes the white background.
QString BuildFullEphemerisPage(TAstroEvent& chart, QString page, bool forPrint);
