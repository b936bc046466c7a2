#pragma once
// The wheel order of a phase-chart set: the VAZ charts 91 to 94 and the natal chart 107.
#include <array>

class TAstroEvent;

// The usual order: 91 on the chart, 107 on the second chart, 92 to 94 on the wheels 3 to 5.
inline constexpr std::array<int, 5> kPhaseChartOrder = {91, 107, 92, 93, 94};

// Puts on wheel k + 1 the record of kind kinds[k] (the first of the second chart and the
// wheels 3 to 5 of that kind, the chart itself when none is). Absent wheels stay absent.
void ArrangePhaseCharts(TAstroEvent& event, const std::array<int, 5>& kinds);
