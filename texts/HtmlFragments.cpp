/*
 * Turns point, sign and aspect numbers, Moon phases and angles into HTML strings ready to insert
 * in a page. The glyph builders first turn away numbers that have no symbol, then look up colour,
 * name and character and set them in a span; the angle forms split a value once and print its
 * parts. File-level strings and two point-glyph arrays keep finished HTML, so they hold the font,
 * palette and cursor that were current when they were built. RefreshPageFragments has to run after
 * such a setting changes, whereas the uncached builders read the palette at each call.
 */
#include "texts/HtmlFragments.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// An empty string here means "not built yet": TextFontFamilyStyle and BodyTextSpan test for it and
// build the value on first use.
QString g_textFontFamilyStyle;
QString g_bodyTextSpan;
QString g_backLinkHtml;
// Read while a glyph is being built. Glyphs already in the two caches keep the cursor they were
// built with until FillPointGlyphCaches runs again.
bool g_glyphCursorPointer = false;
std::array<QString, PointCount> g_pointGlyphCache;
std::array<QString, PointCount> g_radixPointGlyphCache;

// Guards the indexing of Vars.PlanesColors and of both caches, so it has to be tested before
// PointColour or a cache entry is used.
bool IsPoint(int p) { return p >= 0 && p < PointCount; }
bool IsCusp(int p) { return p >= 32 && p <= 43; }
bool IsSign(int s) { return s >= 1 && s <= 12; }

QString Cursor() { return g_glyphCursorPointer ? QStringLiteral("pointer") : QStringLiteral("default"); }
// Does not check p; callers have already passed it through IsPoint. The setting may be a palette
// index, hence PaletteColor before TColorToHtml, which only unpacks a plain colour.
QString PointColour(int p) { return TColorToHtml(PaletteColor(Vars.PlanesColors[p])); }
QString SignColour(int s) { return TColorToHtml(PaletteColor(Vars.signeColor[s])); }
// Carries its own range check, unlike the point and sign colours, and gives black for a kind
// outside 0..50.
QString AspectColour(int k) { return k >= 0 && k < 51 ? TColorToHtml(PaletteColor(Vars.aspectsColor[k])) : QStringLiteral("#000000"); }
QString Font() { return AstroFontName(); }
// Cusp points start at 32, so subtracting 31 gives the house number: 32 is house 1 and 43 is house
// 12.
QString CuspLabel(int p) { return HouseName(p - 31); }

// The variant mark of the three Black Moons and the three Priapus points: mean,
// true ("V" for "vraie" in French), corrected.
QString VariantMark(int p) {
  // Both groups of three are brought to 0..2: point 13 gives 13 - 12 = 1 and point 24 gives 24 -
  // 23 = 1, the "true" mark in each case. Other points have no meaningful result, so
  // HasVariantMark is tested first.
  const int i = (p >= 12 && p <= 14) ? p - 12 : p - 23;
  if (i == 0) return QStringLiteral("M");
  if (i == 1) return Language() == LangEnglish ? QStringLiteral("T") : QStringLiteral("V");
  return QStringLiteral("C");
}
bool HasVariantMark(int p) { return (p >= 12 && p <= 14) || (p >= 23 && p <= 25); }
// A separate span placed after the glyph's own span, so the mark has neither the glyph's title nor
// its underline.
QString VariantMarkSpan(int p) {
  return QStringLiteral("<span style=\"color: ") + PointColour(p) +
         QStringLiteral("; font-size: 1.8mm; font-family: Arial; line-height: normal;\">") + VariantMark(p) +
         QStringLiteral("</span>");
}

QString BlankPointSpan() {
  return QStringLiteral("<span style=\"") + TextFontSizeStyle() + QStringLiteral("; ") + TextFontFamilyStyle() +
         QStringLiteral("\">&nbsp;</span>");
}
// The visible label is the house name itself; the title is resource text 2151 with that label
// filled in. The font comes from the stored style, so a cached cusp keeps the font of its last
// build.
QString CuspSpan(int p) {
  const QString label = CuspLabel(p);
  return QStringLiteral("<span style=\"") + TextFontFamilyStyle() + QStringLiteral(" color:#000; \" title=\"") +
         AccentsToHtml(FormatResTextNum(2151, label)) + QStringLiteral("\">") + label + QStringLiteral("</span>");
}

// Common builder for the natal and the ordinary full-size glyph. The name is expected as plain
// text, because AccentsToHtml is applied here. Blank points and cusps return early and so ignore
// both the name and the underline.
QString PointGlyph(int p, bool underlined, const QString& name) {
  // Point 30 is shown blank just like 31. This test comes first because the colour lookup below
  // needs a valid index.
  if (!IsPoint(p) || p == 31 || p == 30) return BlankPointSpan();
  if (IsCusp(p)) return CuspSpan(p);
  const QString title = AccentsToHtml(name);
  const QString decoration = underlined ? QStringLiteral(" text-decoration: underline;") : QString();
  if (HasVariantMark(p)) {
    // The arguments fill the placeholders strictly by position, and this format has colour,
    // decoration, cursor while the one below has cursor, colour, decoration. Changing either
    // string means reordering its arguments too.
    return Format(QStringLiteral("<span title=\"%s\" class=\"glyphPlane\" style=\"color: %s;%s cursor: %s; "
                                 "font-family: %s;\">%s</span>"),
                  title, PointColour(p), decoration, Cursor(), Font(), BodyGlyphText(p)) +
           VariantMarkSpan(p);
  }
  // The Sun and the Moon are one symbol each, coloured like every other point.
  return Format(QStringLiteral("<span title=\"%s\" class=\"glyphPlane\" style=\"cursor: %s; color: %s;%s "
                               "font-family: %s\" >%s</span>"),
                title, Cursor(), PointColour(p), decoration, Font(), StyledBodyGlyphText(p));
}

// The four pairs without a glyph are written as their angle.
QString AspectPairLabel(int kind) {
  // An empty result means that the kind has a glyph or is out of range; the three aspect builders
  // use that as their test. Kinds 43 to 50 are the ones with a label, two kinds to each angle.
  if (kind == 43 || kind == 44) return QStringLiteral("15");
  if (kind == 45 || kind == 46) return QStringLiteral("75");
  if (kind == 47 || kind == 48) return QStringLiteral("105");
  if (kind == 49 || kind == 50) return QStringLiteral("165");
  return QString();
}
// AspectKey delivers the text through its second parameter; what it returns is not used here.
QString AspectName(int kind) {
  QString name;
  AspectKey(kind, name);
  return name;
}
// The character is chosen by family, so kinds of the same family share one glyph and differ only
// in title and colour.
QString AspectChar(int kind) { return AspectFamilyGlyph(AspectFamily(kind)); }
// The glyph of "no aspect".
const QString kNoAspectGlyph = QStringLiteral("\u2205");

}  // namespace

// ---- Colours ----

QString TColorToHtml(TColor color) {
  // Red is in the lowest byte, the reverse of HTML order: 0x00336699 gives r = 99, g = 66, b = 33
  // and so "#996633". A palette index must be resolved before the call.
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return Format(QStringLiteral("#%.2X%.2X%.2X"), r, g, b);
}

// Unlike TColorToHtml this accepts a raw colour setting, since it resolves a palette index itself.
QString PaletteColorToHtml(TColor value) {
  const TColor c = PaletteColor(value);
  return Format(QStringLiteral("#%.2x%.2x%.2x"), int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)).toLower();
}

QString PaletteColorToQuotedHtml(TColor value) { return u'"' + PaletteColorToHtml(value) + u'"'; }

// ---- Styles and state ----

QString FontFamilyStyle() { return QStringLiteral("font-family :") + Vars.fontchart + u';'; }

// Returns the stored string itself, so a caller that assigns to the result changes the style for
// later fragments. A new Vars.fontchart is not noticed while the string is filled.
QString& TextFontFamilyStyle() {
  if (g_textFontFamilyStyle.isEmpty()) g_textFontFamilyStyle = FontFamilyStyle();
  return g_textFontFamilyStyle;
}

QString& BodyTextSpan() {
  if (g_bodyTextSpan.isEmpty()) g_bodyTextSpan = TextSpanOpenTag();
  return g_bodyTextSpan;
}

bool& GlyphCursorPointer() { return g_glyphCursorPointer; }

// The font style is renewed before the caches are filled, because blank and cusp glyphs copy it
// into their HTML; in the other order they would be cached with the former font.
void RefreshPageFragments() {
  g_bodyTextSpan = TextSpanOpenTag();
  g_textFontFamilyStyle = FontFamilyStyle();
  FillPointGlyphCaches();
  // BuildBackLinkHtml appends, so without this clearing each refresh would add another back
  // button.
  g_backLinkHtml.clear();
  BuildBackLinkHtml();
}

// ---- Paragraphs and spans ----

QString WrapTextSpan(const QString& text) { return BodyTextSpan() + text + QStringLiteral("</span>"); }
QString TextSpanLine(const QString& text) { return WrapTextSpan(text) + QStringLiteral("<br />"); }

// Both arguments go in unchanged: text may hold markup, and attributes must already be written as
// name="value" pairs. The separating blank is added only when there are attributes.
QString HtmlParagraph(const QString& text, const QString& attributes) {
  return QStringLiteral("<p") + (attributes.isEmpty() ? QString() : u' ' + attributes) + u'>' + text +
         QStringLiteral("</p>");
}

QString LineNormalParagraphTag() { return QStringLiteral("<p class=\"linenormal\">"); }

// ---- Point glyphs ----

QString BuildPointGlyphHtml(int p) { return PointGlyph(p, false, IsPoint(p) ? PlanetName(p) : QString()); }

// Points from 30 up, which include the cusps, fall back to the ordinary glyph, so they are neither
// underlined nor given the natal wording in their title.
QString BuildRadixPointGlyphHtml(int p) {
  if (!IsPoint(p) || p >= 30) return BuildPointGlyphHtml(p);
  return PointGlyph(p, true, PlanetName(p) + u' ' + GetResText(QStringLiteral("sminrad")));
}

// Overwrites each entry of both arrays, so it serves for the first fill as well as for a refresh
// after the settings change.
void FillPointGlyphCaches() {
  for (int p = 0; p < PointCount; ++p) {
    g_pointGlyphCache[p] = BuildPointGlyphHtml(p);
    g_radixPointGlyphCache[p] = BuildRadixPointGlyphHtml(p);
  }
}

QString CachedPointGlyphHtml(int p) {
  // A number outside the array cannot be cached; the builder answers it with the blank span.
  if (!IsPoint(p)) return BuildPointGlyphHtml(p);
  // An empty entry can only mean an unfilled cache, because the builder returns at least a span
  // for each point. One miss fills both arrays.
  if (g_pointGlyphCache[p].isEmpty()) FillPointGlyphCaches();
  return g_pointGlyphCache[p];
}

QString CachedRadixPointGlyphHtml(int p) {
  if (!IsPoint(p)) return BuildRadixPointGlyphHtml(p);
  if (g_radixPointGlyphCache[p].isEmpty()) FillPointGlyphCaches();
  return g_radixPointGlyphCache[p];
}

// The extra parameter is ignored; the result is the cached natal glyph.
QString RadixPointGlyphHtml(int p, uint8_t) { return CachedRadixPointGlyphHtml(p); }

// Built afresh at each call, so a palette or cursor change shows at once. The variant letter of
// points 12..14 and 23..25 is not added at this size.
QString LittlePointGlyphHtml(int p, uint8_t) {
  if (!IsPoint(p) || p == 31 || p == 30)
    return QStringLiteral("<span style=\"") + FontSizeStyle8() + QStringLiteral("\">&nbsp;</span>");
  if (IsCusp(p))
    return QStringLiteral("<span style=\"color: #000; ") + FontSizeStyle8() + QStringLiteral("; ") +
           TextFontFamilyStyle() + QStringLiteral(" \">") + CuspLabel(p) + QStringLiteral("</span>");
  return Format(QStringLiteral("<span title=\"%s\" class=\"littleGlyphPlane\" style=\"cursor: %s; color: %s; "
                               "font-family: %s\" >%s</span>"),
                PlanetName(p), Cursor(), PointColour(p), Font(), StyledBodyGlyphText(p));
}

// Points 0 and 1 get an outer "little2base" span, a title and a fixed pointer cursor whatever
// GlyphCursorPointer says. The remaining planets get colour and font only.
QString TinyPointGlyphHtml(int p, uint8_t) {
  if (!IsPoint(p) || p == 31 || p == 30) return QStringLiteral("<span style=\"font-size:2mm\">&nbsp;</span>");
  if (IsCusp(p))
    return QStringLiteral("<span style=\"color: #000; font-size: 2.4mm; ") + TextFontFamilyStyle() +
           QStringLiteral(" \">") + CuspLabel(p) + QStringLiteral("</span>");
  if (p <= 1)
    return Format(QStringLiteral("<span class=\"little2base\"><span title=\"%s\" class=\"little2GlyphPlane\" "
                                 "style=\"cursor: pointer; color: %s; font-family: %s\" >%s</span></span>"),
                  AccentsToHtml(PlanetName(p)), PointColour(p), Font(), BodyGlyphText(p));
  return QStringLiteral("<span class=\"little2GlyphPlane\" style=\"color: ") + PointColour(p) +
         QStringLiteral("; font-family: ") + Font() + QStringLiteral("\">") + BodyGlyphText(p) +
         QStringLiteral("</span>");
}

// Leaves font and size to the style sheet classes instead of writing them into the span. Points 0
// and 1 again have the extra outer span.
QString Little2PointGlyphHtml(int p, uint8_t) {
  if (!IsPoint(p) || p == 31 || p == 30) return QStringLiteral("<span class=\"strMaison\">&nbsp;</span>");
  if (IsCusp(p)) return QStringLiteral("<span class=\"strMaison\">") + CuspLabel(p) + QStringLiteral("</span>");
  if (p <= 1)
    return QStringLiteral("<span class=\"little2base\"><span class=\"plane\" style=\"text-align: inherit; color: ") +
           PointColour(p) + QStringLiteral("; \">") + BodyGlyphText(p) + QStringLiteral("</span></span>");
  QString html = QStringLiteral("<span class=\"plane\" style='color: ") + PointColour(p) + QStringLiteral("; '>") +
                 StyledBodyGlyphText(p) + QStringLiteral("</span>");
  // Always " T" for the true Black Moon here, whatever the edition.
  static const char* const kMarks[3] = {" M", " T", " C"};
  // Subtracting 12 indexes the three marks, so point 14 takes kMarks[2], " C". Points 23..25 get
  // no mark in this form.
  if (p >= 12 && p <= 14)
    html += QStringLiteral("<span style=\"font-size: 1.8mm\">") + QString::fromLatin1(kMarks[p - 12]) +
            QStringLiteral("</span>");
  return html;
}

// ---- Signs ----

QString SignGlyphHtml(int s) {
  // The check also protects Vars.signeColor, which SignColour indexes without a test of its own.
  if (!IsSign(s)) return QStringLiteral("&nbsp;");
  return Format(QStringLiteral("<span title=\"%s\" class=\"glyphPlane\" style=\"color: %s; font-family: %s\" >%s</span>"),
                ZodiacSignName(s), SignColour(s), Font(), SignGlyph(s));
}

QString LittleSignGlyphHtml(int s) {
  if (!IsSign(s)) return QStringLiteral("&nbsp;");
  return Format(QStringLiteral("<span class=\"littleGlyphPlane\" style=\"color: %s; font-family: %s\" >%s</span>"),
                SignColour(s), Font(), SignGlyph(s));
}

QString SmallSignGlyphHtml(int s) {
  if (!IsSign(s)) return QStringLiteral("&nbsp;");
  return QStringLiteral("<span style=\"color: ") + SignColour(s) + QStringLiteral("; font-size: 2.4mm; font-family:") +
         Font() + QStringLiteral(";\">") + SignGlyph(s) + QStringLiteral("</span>");
}

// ---- Aspects ----

namespace {
// Writes the angle as digits in Arial rather than in the glyph font, and keeps the aspect's name
// as title and its colour.
QString AspectLabelSpan(int kind, const QString& size) {
  return QStringLiteral("<span title=\"") + AccentsToHtml(AspectName(kind)) + QStringLiteral("\" style=\"color: ") +
         AspectColour(kind) + QStringLiteral("; font-size: ") + size + QStringLiteral("; font-family: arial ;\">") +
         AspectPairLabel(kind) + QStringLiteral("</span>");
}
// Used for kinds outside 0..50. The caller passes a complete CSS size declaration without its
// closing semicolon.
QString NoAspectSpan(const QString& sizeStyle) {
  return QStringLiteral("<span title=\"") + AccentsToHtml(GetResTextNum(2153)) +
         QStringLiteral("\" style=\"color: #000000; font-family:") + AstroFontName() + QStringLiteral("; ") +
         sizeStyle + QStringLiteral("\">") + kNoAspectGlyph + QStringLiteral("</span>");
}
}  // namespace

// The label test runs first and catches 43..50, the range test then catches invalid kinds, so only
// 0..42 reach the glyph lookup at the end. The two smaller versions follow the same order.
QString AspectGlyphHtml(int k) {
  if (!AspectPairLabel(k).isEmpty()) return AspectLabelSpan(k, QStringLiteral("2.25mm"));
  if (k < 0 || k >= 51) return NoAspectSpan(FontSizeStyle15());
  return Format(QStringLiteral("<span title=\"%s\"  class=\"glyphPlane\" style=\"color: %s; font-family: %s\" >%s</span>"),
                AccentsToHtml(AspectName(k)), AspectColour(k), Font(), AspectChar(k));
}

QString SmallAspectGlyphHtml(int k) {
  if (!AspectPairLabel(k).isEmpty()) return AspectLabelSpan(k, QStringLiteral("2mm"));
  if (k < 0 || k >= 51) return NoAspectSpan(TextFontSizeStyle());
  return QStringLiteral("<span title=\"") + AccentsToHtml(AspectName(k)) + QStringLiteral("\" style=\"color: ") +
         AspectColour(k) + QStringLiteral("; ") + TextFontSizeStyle() + QStringLiteral("; font-family:") + Font() +
         QStringLiteral(";\">") + AspectChar(k) + QStringLiteral("</span>");
}

QString TinyAspectGlyphHtml(int k) {
  if (!AspectPairLabel(k).isEmpty()) return AspectLabelSpan(k, QStringLiteral("2.4mm"));
  if (k < 0 || k >= 51) return NoAspectSpan(TextFontSizeStyle());
  return QStringLiteral("<span class=\"little2GlyphPlane\" style=\"color: ") + AspectColour(k) +
         QStringLiteral("; font-family: ") + Font() + QStringLiteral(";\">") + AspectChar(k) + QStringLiteral("</span>");
}

// ---- Moon phases ----

QString MoonPhaseSvg(int phase, int size) {
  // Phase 8 is accepted and becomes elongation 0 through the remainder below, the same picture as
  // phase 0.
  if (phase < 0 || phase > 8) phase = 0;
  const int elongation = (phase % 8) * 45;
  // The dark disc, then the lit part bounded by the outer limb and the terminator
  // (a half-ellipse whose width is the cosine of the elongation); the lit limb is
  // on the right while the Moon waxes.
  QString lit;
  // Full moon is one lit circle; at elongation 0 the lit part stays empty and only the dark disc
  // is drawn.
  if (elongation == 180) {
    lit = QStringLiteral("<circle r=\"9\" fill=\"#f0eb96\"/>");
  } else if (elongation != 0) {
    const bool waxing = elongation < 180;
    // Half-width of the terminator ellipse: 6.364 for phase 1 (45 degrees) and 0.000 at both
    // quarters, where SVG draws an arc of zero radius as a straight line.
    const double rx = 9.0 * std::fabs(std::cos(elongation * M_PI / 180.0));
    const bool crescent = elongation < 90 || elongation > 270;
    // The first arc runs from the top to the bottom of the disc. Sweep 1 is clockwise on screen
    // and passes through the right limb, sweep 0 through the left.
    const int limbSweep = waxing ? 1 : 0;
    // The second arc returns from bottom to top, where sweep 1 bulges left and 0 bulges right.
    // Phase 3 (135 degrees, waxing, not a crescent) gets 1 and adds a bulge beyond the lit right
    // half; phase 1 gets 0 and cuts that half down to a crescent.
    const int terminatorSweep = waxing ? (crescent ? 0 : 1) : (crescent ? 1 : 0);
    lit = Format(QStringLiteral("<path d=\"M0,-9 A9,9 0 0,%d 0,9 A%.3f,9 0 0,%d 0,-9 Z\" fill=\"#f0eb96\"/>"),
                 limbSweep, rx, terminatorSweep);
  }
  // The viewBox is fixed at 20 units centred on the origin, so the radii above hold for any pixel
  // size. The dark disc is half a unit larger than the lit part and stays visible as a rim.
  return Format(QStringLiteral("<svg class=\"moonPhase\" width=\"%d\" height=\"%d\" viewBox=\"-10 -10 20 20\" "
                               "style=\"vertical-align: middle\"><circle r=\"9.5\" fill=\"#303030\" "
                               "stroke=\"#000\" stroke-width=\"0.5\"/>%s</svg>"),
                size, size, lit);
}

QString MoonPhaseGlyphHtml(int phase) {
  // Phase 8 is folded into 0 here together with invalid values; both draw the new moon.
  if (phase < 1 || phase > 7) phase = 0;
  return QStringLiteral("<span title=\"") + AccentsToHtml(GetResTextNum(2152)) +
         QStringLiteral("\" style=\"cursor: pointer;\">") + MoonPhaseSvg(phase, PointsToPixels(15)) +
         QStringLiteral("</span>");
}

// The table starts at full moon, hence the shift by 4: entry 2 becomes phase 6, at 270 degrees.
// The inner remainder brings negative n into 0..7 first, so -1 counts as 7 and gives (7 + 4) % 8 =
// 3.
QString LunarPhaseGlyphHtml(int n) { return MoonPhaseGlyphHtml((((n % 8) + 8) % 8 + 4) % 8); }

// ---- Single characters and marks ----

QString SmallColoredGlyphCharHtml(const QString& glyph, const QString& colour) {
  return ColoredGlyphCharHtml(glyph, colour, FontSizeStyle8());
}

// A non-empty extraStyle replaces the default size rather than adding to it, so it should state a
// size if one is wanted. In that form the glyph also passes through AccentsToHtml; in the default
// form it is inserted unchanged.
QString ColoredGlyphCharHtml(const QString& glyph, const QString& colour, const QString& extraStyle) {
  if (extraStyle.isEmpty())
    return QStringLiteral("<span style=\"color: ") + colour + QStringLiteral("; ") + FontSizeStyle15() +
           QStringLiteral("; font-family:") + AstroFontName() + QStringLiteral(";\">") + glyph + QStringLiteral("</span>");
  return QStringLiteral("<span style=\"color: ") + colour + QStringLiteral("; ") + extraStyle +
         QStringLiteral("; font-family:") + AstroFontName() + QStringLiteral(";\">") + AccentsToHtml(glyph) +
         QStringLiteral("</span>");
}

QString RetrogradeMarkHtml() {
  return QStringLiteral("<span title=\"") + AccentsToHtml(GetResText(QStringLiteral("Retrg"))) +
         QStringLiteral("\" style=\"color: black; font-family:") + AstroFontName() + QStringLiteral(";\">") +
         RetrogradeGlyph() + QStringLiteral("</span>");
}

// Same title and character as RetrogradeMarkHtml, but the look is left to the "carRet" class,
// which the direct mark shares.
QString RetrogradeCarRetHtml() {
  return QStringLiteral("<span title=\"") + AccentsToHtml(GetResText(QStringLiteral("Retrg"))) +
         QStringLiteral("\" class=\"carRet\">") + RetrogradeGlyph() + QStringLiteral("</span>");
}

QString DirectCarRetHtml() {
  return QStringLiteral("<span title=\"") + AccentsToHtml(GetResText(QStringLiteral("Dir"))) +
         QStringLiteral("\" class=\"carRet\">") + DirectGlyph() + QStringLiteral("</span>");
}

// ---- Angles ----

// Every angle is rounded once to what it shows, with its carries (12°29'59.7" reads
// 12°30'00", 29°59'59.7" of Aries reads 00°00'00" of Taurus), so a sign glyph beside a
// place in the sign comes from the same parts.

QString DmsHtml(const TAngleParts& a) {
  // Prints no sign: a.Negative is ignored here and left to the caller. Numbers are padded to at
  // least two digits, so 5 reads 05 and 123 stays 123.
  return Format(QStringLiteral("%.2d&deg;&nbsp;%.2d&#8217;&nbsp;%.2d&#8221;"), a.Degrees, a.Minutes, a.Seconds);
}

// The sign is dropped: -5.5 and 5.5 both read 05° 30’.
QString FormatDegMin(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Minute);
  return Format(QStringLiteral("%.2d&deg;&nbsp;%.2d&#8217;"), a.Degrees, a.Minutes);
}

QString FormatSignedDms(double x, int turn) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second, turn);
  // The minus is a non-breaking hyphen, so no line break can follow it, and a positive value gets
  // a blank in its place. For example, -12.5 gives the minus and then 12° 30’ 00”.
  return (a.Negative ? QStringLiteral("&#8209; ") : QStringLiteral("&nbsp; ")) + DmsHtml(a);
}

// The signed form puts a minus or a blank in front; the other puts N or S between degrees and
// minutes, so -12.5 reads 12° S 30’ 00”.
QString FormatLatitudeDms(bool signedForm, double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  if (signedForm)
    return Format(QStringLiteral("%s%.2d&deg;&nbsp;%.2d&#8217;&nbsp;%.2d&#8221;"),
                  a.Negative ? QStringLiteral("-") : QStringLiteral("&nbsp;"), a.Degrees, a.Minutes, a.Seconds);
  return Format(QStringLiteral("%.2d&deg;&nbsp;%s&nbsp;%.2d&#8217;&nbsp;%.2d&#8221;"), a.Degrees,
                a.Negative ? QStringLiteral("S") : QStringLiteral("N"), a.Minutes, a.Seconds);
}

// The degrees are counted within the sign: 31.5 gives 1 degree 30 minutes of sign 2, with the
// sign's name between degrees and minutes.
QString LongitudeInSignText(double x) {
  const TAngleParts a = SplitLongitude(x, TShownTo::Second);
  return Format(QStringLiteral("%.2d&deg; %s %.2d&#8217; %.2d&#8221;"), a.Degrees, ZodiacSignName(a.Sign), a.Minutes,
                a.Seconds);
}

// The speed matters only by its sign; zero counts as not retrograde and leaves the end of the text
// empty.
QString LongitudeWithSignGlyph(double x, double speed) {
  const TAngleParts a = SplitLongitude(x, TShownTo::Second);
  return Format(QStringLiteral("%.2d&deg; %s %.2d&#8217; %.2d&#8221; %s"), a.Degrees, SignGlyphHtml(a.Sign), a.Minutes,
                a.Seconds, speed < 0 ? RetrogradeMarkHtml() : QString());
}

QString LongitudeGlyphSpan(double x) {
  const TAngleParts a = SplitLongitude(x, TShownTo::Second);
  return BodyTextSpan() +
         Format(QStringLiteral("%.2d&deg;&nbsp;") + SignGlyphHtml(a.Sign) + QStringLiteral("&nbsp;%.2d&#8217;&nbsp;%.2d&#8221;"),
                a.Degrees, a.Minutes, a.Seconds) +
         QStringLiteral("</span>");
}

QString ShortLongitudeLittleSpan(double x) {
  // Rounding to the minute has to happen in the split, so that a place just below a sign's end
  // moves to 00°00’ of the next sign together with its glyph.
  const TAngleParts a = SplitLongitude(x, TShownTo::Minute);
  return Format(QStringLiteral("<span style=\"%s; %s\">%.2d&deg;%s&nbsp;%.2d&#8217;</span>"), FontSizeStyle9(),
                TextFontFamilyStyle(), a.Degrees, LittleSignGlyphHtml(a.Sign), a.Minutes);
}

// ---- Links and blocks ----

QString NoteImageHtml(int note) {
  // The rating chooses the file name, so it is kept to 1..6: 0 shows picture 1 and 9 shows picture
  // 6.
  const int n = std::clamp(note, 1, 6);
  return Format(QStringLiteral("<img src=\"images/%d.png\" alt=\"note %d\" align=\"left\" />"), n, n);
}

QString DivChartTextLink(const QString& text, int n) {
  // The number is filled in before the text is joined on, so a "%1" inside the text is left alone.
  return QStringLiteral("<a href=\"MSG CHANGEDC %1\">").arg(n) + text + QStringLiteral("</a>");
}

// Unlike the two style strings this one is not built on demand; it is empty until
// RefreshPageFragments or BuildBackLinkHtml has run.
QString& BackLinkHtml() { return g_backLinkHtml; }

// Adds to the stored string, so two calls without clearing it give two buttons.
void BuildBackLinkHtml() {
  g_backLinkHtml += QStringLiteral("<p style=\"padding-top: 3mm;\"><a href=\"historyback\"><img src=\"css/img/btn-ret.png\" "
                                   "width=\"18\" height=\"18\" style=\"padding-top: 2mm; margin-top: 1mm;\" alt=\"") +
                    (Language() == LangEnglish ? QStringLiteral("Back") : QStringLiteral("Retour")) +
                    QStringLiteral("\"/>") + AccentsToHtml(GetResTextNum(2666)) + QStringLiteral("</a></p>");
}
