#pragma once
// Putting a derived chart back to its natal chart, and placing a chart record on
// a city of the atlas.

#include "chart/AstroEvent.h"

// Gives the record's date the place; true when the atlas knows the place (false
// too when no atlas is running).
bool EphemSetCity(TEphem& record, const tcity& place);

// For a derived chart: the chart becomes its natal chart again (mode 3 instead
// recomputes the chart at its own local moment), the partner longitudes of points
// 0..29 take the chart's longitudes and the kind becomes 107. A chart that is not
// derived is left as it is.
void ResetToNatal(TAstroEvent& ev, int mode);
