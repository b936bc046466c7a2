#pragma once
// The small text helpers of the interpretation and transit page writers, under the
// names those writers use; the ones that exist elsewhere are that routine.
#include <QString>

#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

// The notes between braces are taken out (from a "{" to the next "}", while the next
// "}" comes after the next "{").
inline QString RemoveBraceGroups(const QString& text) { return RemoveBraces(text); }
// "&nbsp;dd/mm" of a day, "&nbsp;mm/dd" with the American calendar format.
inline QString ShortDayMonthHtml(double jd) { return DayMonthHtml(jd); }
// The long title of a division (text 12151 + code).
inline QString DivChartLongTitle(int code) { return DivChartTitle(code); }
// à â ä è é ê ï û ü become a a a e e e i u u (the star-name keys); other letters stay.
QString UnaccentLowerLetters(const QString& text);
// The French preposition before a point's name: " au " before the masculine names of
// points 0, 10, 11, 17, 26 and 27, " à l'" before the Ascendant (16), " à " otherwise.
QString FrenchPointPreposition(int point);
