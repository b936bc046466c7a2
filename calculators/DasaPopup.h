#pragma once
// The popup of the finest Indian sub-periods: for a period of the third level
// (main lord, sub-lord, sub-sub-lord), the table of its fourth-level periods with
// their start dates, written to "__tempFile__infosDasa4.txt" of the language
// folder, and the page call that shows it.
#include <QString>

#include "chart/AstroEvent.h"

// The glyph span of a chart point (0..43) or of a sign (1..12) in a page. The page
// helpers install their own; until then a plain span of the glyph font serves.
using TGlyphHtmlFn = QString (*)(int);
void SetPeriodGlyphProviders(TGlyphHtmlFn pointGlyph, TGlyphHtmlFn signGlyph);
QString PeriodPointGlyphHtml(int point);
QString PeriodSignGlyphHtml(int sign);

// l0, l1, l2: the lords of levels 0 to 2 (Indian order, or signs under Kalachakra);
// x, y: where the page shows the popup. False, with the script empty, when the
// chart has no periods or the table file cannot be written.
bool DasaSubPeriodsPopup(TAstroEvent& event, int l0, int l1, int l2, int x, int y, QString& script);
