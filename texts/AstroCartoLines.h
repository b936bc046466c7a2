#pragma once
// The astro-cartography of a chart: for each point 0 to 22, the meridian where it
// culminated (MC line) and anti-culminated (IC line) at the chart's moment, and the
// places where it was rising and setting, latitude by latitude, as the data texts the
// map page draws (its functions setDatasMC, setDatasFC and setDatasAS).
//
// Map positions are degrees x = longitude east + 180, in [0, 360), as the map's
// equirectangular projection reads them. The "lon" of the MC and IC heads is the
// birthplace's longitude counted westwards, in [0, 360).
#include <QString>

class TAstroEvent;

struct TAstroCartoLines {
  QString MC, IC, Rising, Setting;
};

// The four data texts of the chart (its points' right ascensions and declinations as
// stored, the Midheaven's right ascension as the local sidereal time).
TAstroCartoLines ComputeAstroCartoLines(const TAstroEvent& chart);

// The first and last latitude of the rising and setting lines, and their step.
inline constexpr int kCartoFirstLatitude = -76;
inline constexpr int kCartoLastLatitude = 80;
inline constexpr int kCartoLatitudeStep = 2;
