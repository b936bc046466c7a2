#pragma once
// The planets' conditions in the twenty charts of the Indian scheme (D1 and the
// divisional charts D2 to D60): house from the chart's Ascendant, vargottama,
// dignity, combustion, fall, brightness, retrograde motion, directional strength,
// planetary war, friendly or enemy sign, eclipses at birth, planets hemming the
// Ascendant, significators of persons and mutual houses; and the page of one
// chart type.

#include "chart/DivisionalConditions.h"

// Division index: 0 D1, 1 D2, 2 D3, 3 D4, 4 D5, 5 D6, 6 D7, 7 D8, 8 D9, 9 D10,
// 10 D11, 11 D12, 12 D16, 13 D20, 14 D24, 15 D27, 16 D30, 17 D40, 18 D45, 19 D60.
void ComputeDcPlanetStates(TAstroEvent& ev, int division, TDcPlanetStates& record,
                           const std::array<double, 23>& strengths, bool noRulers, bool second);
// Writes "__TempFile___InfosDc.htm" in the language folder from the template
// "base_InfosDc.htm" for chart type `division`, with the rasi record (index 0) for
// comparison; returns its path, or an empty text when the template is missing or
// the page cannot be written.
QString BuildDcPlanetPage(int division, const TDcPlanetStatesAll& records);

// Installs the two above as the chart's divisional page service.
void InstallDivisionalPages();
