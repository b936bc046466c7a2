#pragma once
// Texts of a chart date (TTrueDate): a Julian day read through the date's
// calendar in one of the program's modes, and the date's civil, local or
// computed moment in that form.
#include <QString>

#include "foundation/TrueDate.h"

// Mode 0 date, 3 week day + date, 1 date + hh:mm, 4 week day + mode 1, 2 date +
// hh:mm:ss, 5 week day + mode 2, 6 hh:mm, 8 hh:mm:ss, 7 date and time in the
// words of the edition (text 2351); any other mode nothing. The date's Jjulien
// is left as it was.
QString FormatTrueDateJulDay(TTrueDate& date, int mode, double jd);
// The civil date and time at the place (which 0), the local moment of the zone
// history (which 1) or the computed moment Jjulien (any other) in a mode as above.
QString FormatIn(TTrueDate& date, int which, int mode);
