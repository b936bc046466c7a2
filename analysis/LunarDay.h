#pragma once
// The lunar day of a birth (1..28, counted from the prenatal new moon through the
// full moon to the next new moon) and the lunar mansion of the Moon, each with its
// text; and whether a planet stands in a favourable sign from the natal Moon (gochar).
#include <QString>

class TAstroEvent;

// The lunar day 1..28 of the chart's Moon, and its mansion 1..28 (arcs of 360/28
// degrees from 0 Aries, in the tropical zodiac).
int LunarDayOfChart(TAstroEvent& chart);
int LunarMansionOfChart(TAstroEvent& chart);
// Writes "__TempFile___Txt_Lunaison.htm" in the language folder and returns its
// path (empty when it cannot be written).
QString LunarDayHousesPage(TAstroEvent& chart);
// The planet's sign counted from the natal Moon's sign is one of its favourable distances.
bool GocharFavourable(TAstroEvent& chart, int point);
