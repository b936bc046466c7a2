#pragma once
// Pieces of the hints shown over the points of a drawn wheel.
#include <QString>

// s + " " + the zodiac in use ("Zodiac: sidereal, Lahiri ayanamsa" or the tropical note).
void AppendZodiacName(QString& s);
// The picture of the Moon's phase (one of eight, by 45-degree steps of the Moon
// ahead of the Sun) for point 1; empty for any other point.
QString MoonPhaseImage(int point, double moon, double sun);
// Kinds shown with a partner chart, whose hints name the partner; the fourth
// wheel uses the shorter list of comparisons.
bool IsHintPairKind(int kind, bool fourthWheel);
