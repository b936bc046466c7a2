#pragma once
// The identity block of a chart record outside a chart object, and the
// shortening of long place names at a word.
#include <QString>

#include "foundation/ChartRecords.h"

// The text cut before the word that reaches `limit` characters, with "..."; whole
// when it is not longer than the limit; at least 11 characters are kept.
QString ShortenAtWord(const QString& text, int limit);
// Name, date, place, coordinates with the zone offset, zodiac: plain lines.
void EphemIdentityLines(TEphem& record, TstringListA& lines);
// The same as one HTML text, the name in bold.
void EphemIdentityHtml(TEphem& record, QString& text);
