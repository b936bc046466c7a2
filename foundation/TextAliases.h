#pragma once
// The names under which the windows call some text routines of this library: each one is
// the routine beside it, kept in one place so the two can never drift apart.
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"

// Plain-character coordinates of the place lists: "51N28'38\"" and "000W00'05\"".
inline QString LatitudeDmsText(double x) { return LatitudeTextAscii(x); }
inline QString LongitudeDmsText(double x) { return LongitudeTextAscii(x); }
// The city details' longitude as time, in the interface language's words.
inline QString LongitudeToTimeStr(double x) { return LongitudeHoursStr(x); }
// The time of day of window titles, 12- or 24-hour by the setting FormatHour.
inline QString FormatTimeOfDay(int hour, int minutes, int seconds) { return TimeTextHms(hour, minutes, seconds); }
// Reading an import configuration line.
inline QString DecodeConfigLine(const QString& text) { return UnscrambleConfigLine(text); }
