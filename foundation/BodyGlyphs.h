#pragma once
// The glyphs of the chart: each chart point (0..43), sign, aspect family and
// Uranian body is a Unicode astrological symbol of the program's glyph font
// stack (DejaVu Sans, Noto Sans Symbols, Noto Sans Symbols2). The three Black
// Moons share one glyph, as do the three Priapus points, so a point first maps
// to its glyph index and the index to the character. A point for which Unicode
// has no symbol (Ascendant, Midheaven, Priapus, East point, Vertex) is written
// with a short label in the edition's language; an aspect without a symbol with
// a short conventional label ("bQ" for the biquintile, "15°" …).
#include <QString>
#include <QStringList>
#include <cstdint>

// Glyph index of a chart point: 0..11 unchanged, 12..14 give 12, 15..22 give
// 13..20, 23..25 give 21, 26..43 give 22..39; any other value is its own index.
int BodyGlyphIndex(int point);
// The chart point of a glyph index (13..21 give 15..23, 22..39 give 26..43, any
// other value itself), cut to a byte: glyph -1 gives 255.
uint8_t GlyphBodyIndex(int glyph);

// The symbol of a point as one UTF-16 unit, or 0 when the point has no symbol
// (it is then written with BodyGlyphText) or no glyph at all (30, 31, 44 and above).
char16_t BodyGlyphChar(int point);
// What to write for a point: its symbol, else its short label; empty for a
// number without a glyph.
QString BodyGlyphText(int point);
// Whether the point is written with a Unicode symbol rather than a label.
bool HasBodySymbol(int point);
// What the wheel and the pages write for a point with the user's glyph choices:
// the astronomical Uranus (UranusStyle 1), the second Neptune (SymboleNeptune),
// the circle-over-crescent Pluto (PlutonStyle 2 with SymbolePluton); otherwise
// BodyGlyphText. The Vertex and the Black Moon have one form only in Unicode, so
// their style settings change nothing.
QString StyledBodyGlyphText(int point);

// The retrograde mark ℞ and the direct mark "D" of the pages.
QString RetrogradeGlyph();
QString DirectGlyph();

// ♈ .. ♓ for signs 1..12; empty otherwise. The text-presentation selector
// (U+FE0E) follows, so that a browser with a colour emoji font installed still
// draws the plain symbol of the glyph font.
QString SignGlyph(int sign);
// The symbol or label of an aspect family 0..26 (AspectFamily of an aspect type:
// 0 parallel, 1 conjunction, 2 opposition, 3 square …); empty for any other number.
QString AspectFamilyGlyph(int family);
// The symbols of the eight Uranian bodies (Cupido .. Poseidon), index 0..7.
QString UranianGlyph(int index);

// Every character the glyph map uses (for checks against the installed fonts).
QString AllGlyphCharacters();

// The glyph font stack as a CSS font-family value ("DejaVu Sans, Noto Sans
// Symbols, Noto Sans Symbols2"): pages put it after "font-family:" unquoted.
QString AstroFontName();
// The same families one by one, for QFont::setFamilies.
QStringList AstroFontFamilies();

// The planet whose table the Ashtakavarga page shows; -1 (the start) shows the
// combined table.
int32_t& AshtakavargaSelectedPlanet();
