#pragma once
// The small reading pages shown in the information panel beside a natal wheel:
// one point in its sign and its house, or one dominant of the chart (the sign of
// the Ascendant's ruler, the dominant house, the dominant element, the first or
// second planet that signs the Ascendant).
#include <QString>

class TAstroEvent;

// Writes the page of one point (its sign, then its house) and gives its path; the
// chart's title heads it with `ownHeading`, the point's name with `pointHeading`.
// A point without sign and house texts gets its heading and a short notice.
// Empty when the page cannot be written.
QString BuildPointInterpPage(TAstroEvent& chart, int point, bool ownHeading, bool pointHeading);

// The dominants a page can be asked for.
enum class TDominantPage { Sign = 2, House = 3, Element = 4, FirstKeyPlanet = 5, SecondKeyPlanet = 6 };

// Writes the page of one dominant as "__TempFile__Interp_diverses<n>.htm" of the
// language folder (n counts the pages of the run) and gives its path. Any other
// kind gives a page with an empty paragraph. Empty when it cannot be written.
QString BuildDominantInterpPage(TAstroEvent& chart, int kind);

// What it means for the chart that `point` signs its Ascendant, in the variant of
// the point's state (the weakened text when its nature is malefic).
QString DominantPlanetText(TAstroEvent& chart, int point);
