#pragma once
// Ready-made HTML fragments of the pages: glyphs of chart points coloured with
// the user's palette and titled with the point's name, font styles and colours.

#include "drawing/DrawPalette.h"
#include "foundation/Variables.h"

#include <QString>

// A colour setting is a palette index 0..37 or a plain colour $00BBGGRR: PaletteColor
// of drawing/DrawPalette.h resolves it.
// "#RRGGBB" of a plain colour.
QString TColorToHtml(TColor color);
// Pixels of a font size in points, at the 96 pixels an inch of the pages.
int PointsToPixels(int size);
QString FontSizeStyle8();
// "font-family :" + the chart text font + ";".
QString FontFamilyStyle();
// The text font style the pages use; the main window stores it, FontFamilyStyle() until then.
QString& TextFontFamilyStyle();
// Whether point glyphs show the pointer cursor (clickable pages).
bool& GlyphCursorPointer();

// The small glyph of a chart point (0..43; 31 a blank, 32..43 the house labels),
// in the point's colour with its name as title. The second argument is not used.
QString LittlePointGlyphHtml(int point, uint8_t unused = 0);
