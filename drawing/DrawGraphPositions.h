#pragma once
// Positions written with a drawing context (Tgraph): degrees and minutes, a place in
// its sign with the sign's glyph, a point's glyph at a spot. They draw through the
// context's own text and glyph calls, so they print and paint alike.
class Tgraph;

// "DD° MM" of a value; right-aligned on x when `rightAligned`, else from x (world units).
void DrawDegreesText(Tgraph& g, float x, float y, double value, bool rightAligned);
// Degrees in sign, the sign's glyph and minutes side by side, from x (world units).
void DrawSignPosition(Tgraph& g, float x, float y, double longitude);
// The glyph of a chart point in its colour, its top left at x, y (world units).
void DrawPointGlyphAt(Tgraph& g, int point, float x, float y);
