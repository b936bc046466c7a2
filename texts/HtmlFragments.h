#pragma once
// Ready-made HTML fragments that every page inserts: the glyphs of chart points,
// signs, aspects and Moon phases coloured with the user's palette and titled
// with the object's name, angles in degrees, minutes and seconds, colours, CSS
// sizes, paragraphs, text spans, page links, the note picture and the back
// button. Glyphs are the Unicode symbols of the glyph font stack
// (foundation/BodyGlyphs.h); a Moon phase is a small inline SVG of its lit part.
//
// Point numbers are 0..43 (31 no point, 32..43 the cusps of houses 1..12), signs
// 1..12, aspect kinds 0..51; colours are palette values.

#include "drawing/DrawPalette.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/JulianDate.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"

#include <QString>
#include <cstdint>

class TAstroEvent;

// ---- Colours ----
// A colour setting is a palette index 0..37 or a plain colour $00BBGGRR, which
// PaletteColor (drawing/DrawPalette.h) resolves.
// "#RRGGBB" (upper-case digits) of a plain colour $00BBGGRR.
QString TColorToHtml(TColor color);
// "#rrggbb" (lower-case digits) of a palette value, and the same between double quotes.
QString PaletteColorToHtml(TColor value);
QString PaletteColorToQuotedHtml(TColor value);

// ---- Styles and unit-wide page state ----
// "font-family :" + the chart text font + ";".
QString FontFamilyStyle();
// The chart-font style and the body-text span opening the pages use: the main
// window stores them at its creation and after a change of settings
// (RefreshPageFragments); until then the current values.
QString& TextFontFamilyStyle();
QString& BodyTextSpan();
// Whether point glyphs show the pointer cursor (pages whose glyphs are clickable).
bool& GlyphCursorPointer();
// Stores the two strings above, refills both point-glyph caches and builds the
// back-button paragraph: what the main window does at its creation and after a
// change of colours or glyph settings.
void RefreshPageFragments();

// ---- Paragraphs and spans ----
QString WrapTextSpan(const QString& text);
QString TextSpanLine(const QString& text);
QString HtmlParagraph(const QString& text, const QString& attributes = QString());
QString LineNormalParagraphTag();

// ---- Point glyphs ----
QString BuildPointGlyphHtml(int point);
// The underlined glyph of a natal point on a page of two charts.
QString BuildRadixPointGlyphHtml(int point);
// The two caches of the above for points 0..43 (filled on first use).
QString CachedPointGlyphHtml(int point);
QString CachedRadixPointGlyphHtml(int point);
void FillPointGlyphCaches();
QString RadixPointGlyphHtml(int point, uint8_t unused = 0);
// Smaller glyphs; the second argument is not used.
QString LittlePointGlyphHtml(int point, uint8_t unused = 0);
QString TinyPointGlyphHtml(int point, uint8_t unused = 0);
QString Little2PointGlyphHtml(int point, uint8_t unused = 0);

// ---- Sign, aspect and Moon-phase glyphs ("&nbsp;" for a sign outside 1..12) ----
QString SignGlyphHtml(int sign);
QString LittleSignGlyphHtml(int sign);
QString SmallSignGlyphHtml(int sign);
QString AspectGlyphHtml(int kind);
QString SmallAspectGlyphHtml(int kind);
QString TinyAspectGlyphHtml(int kind);
// Phase 0..8 (0 and 8 new moon, 4 full moon, one step per 45 degrees); any other
// value draws the new moon.
QString MoonPhaseGlyphHtml(int phase);
// Entry n 0..7 of the lunar-phase glyph table of the documents: 0 full moon, 2 last
// quarter, 4 new moon, 6 first quarter, the odd entries the phases between.
QString LunarPhaseGlyphHtml(int n);
// The inline picture of the lit part of the Moon at that phase, `size` pixels wide.
QString MoonPhaseSvg(int phase, int size);

// ---- Single glyph characters and motion marks ----
QString ColoredGlyphCharHtml(const QString& glyph, const QString& colour, const QString& extraStyle);
// The same glyph character at the size of the small glyphs of tables (pair rows of the
// midpoint trees).
QString SmallColoredGlyphCharHtml(const QString& glyph, const QString& colour);
QString RetrogradeMarkHtml();
QString RetrogradeCarRetHtml();
QString DirectCarRetHtml();

// ---- Angles ----
// Every form takes its numbers from SplitAngle or SplitLongitude (foundation/ShownAngles.h).
// "12&deg;&nbsp;05&#8217;&nbsp;09&#8221;" of the parts given.
QString DmsHtml(const TAngleParts& parts);
// |x| to the minute.
QString FormatDegMin(double x);
// x to the second behind a blank or a minus; `turn` as in SplitAngle (360 for a longitude).
QString FormatSignedDms(double x, int turn = 0);
QString FormatLatitudeDms(bool signedForm, double x);
QString LongitudeInSignText(double x);
QString LongitudeWithSignGlyph(double x, double speed);
QString LongitudeGlyphSpan(double x);
// Degrees, small sign glyph and minutes at the size of small table text.
QString ShortLongitudeLittleSpan(double x);

// ---- Links and blocks ----
// The note picture of a rating 1..6 (values outside are brought inside).
QString NoteImageHtml(int note);
// A page link to divisional chart n around `text`.
QString DivChartTextLink(const QString& text, int n);
// The back-button paragraph: BuildBackLinkHtml appends it to BackLinkHtml.
QString& BackLinkHtml();
void BuildBackLinkHtml();
