#include "texts/HtmlFragments.h"

#include "foundation/BodyGlyphs.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"

namespace {

// The 38 colours of the drawing palette, as red, green, blue.
const uint8_t kPalette[38][3] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {128, 128, 0},   {136, 0, 0},     {128, 0, 128},
    {64, 128, 128},  {192, 192, 192}, {112, 112, 128}, {0, 0, 255},     {0, 255, 0},     {255, 0, 255},
    {255, 0, 0},     {0, 255, 255},   {255, 255, 0},   {255, 255, 255}, {127, 127, 127}, {240, 240, 240},
    {0, 128, 128},   {255, 255, 223}, {156, 239, 255}, {255, 222, 222}, {51, 204, 204},  {0, 0, 64},
    {173, 16, 0},    {160, 255, 255}, {64, 64, 64},    {128, 192, 192}, {255, 236, 255}, {255, 128, 0},
    {239, 135, 89},  {170, 146, 146}, {255, 255, 255}, {255, 236, 206}, {0, 128, 192},   {198, 0, 8},
    {156, 66, 255},  {31, 31, 31}};

QString g_textFontFamilyStyle;
bool g_glyphCursorPointer = false;

}  // namespace

TColor PaletteColor(TColor value) {
  if (value > 37) return value;
  const uint8_t* c = kPalette[value];
  return TColor(c[0]) | (TColor(c[1]) << 8) | (TColor(c[2]) << 16);
}

QString TColorToHtml(TColor color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return QStringLiteral("#%1%2%3")
      .arg(r, 2, 16, QChar('0'))
      .arg(g, 2, 16, QChar('0'))
      .arg(b, 2, 16, QChar('0'))
      .toUpper();
}

int PointsToPixels(int size) { return size * 96 / 72; }

QString FontSizeStyle8() { return QStringLiteral("font-size: %1px;").arg(PointsToPixels(8)); }

QString FontFamilyStyle() { return QStringLiteral("font-family :") + Vars.fontchart + u';'; }

QString& TextFontFamilyStyle() {
  if (g_textFontFamilyStyle.isEmpty()) g_textFontFamilyStyle = FontFamilyStyle();
  return g_textFontFamilyStyle;
}

bool& GlyphCursorPointer() { return g_glyphCursorPointer; }

QString LittlePointGlyphHtml(int point, uint8_t) {
  if (point == 31 || point < 0 || point > 43)
    return QStringLiteral("<span style=\"") + FontSizeStyle8() + QStringLiteral("\">&nbsp;</span>");
  if (point >= 32)
    return QStringLiteral("<span style=\"color: #000; ") + FontSizeStyle8() + QStringLiteral("; ") +
           TextFontFamilyStyle() + QStringLiteral(" \">") + HtmlEscape(HouseName(point - 31)) +
           QStringLiteral("</span>");
  const QString cursor = GlyphCursorPointer() ? QStringLiteral("pointer") : QStringLiteral("default");
  const QString colour = TColorToHtml(PaletteColor(Vars.PlanesColors[point]));
  return QStringLiteral("<span title=\"%1\" class=\"littleGlyphPlane\" style=\"cursor: %2; color: %3; font-family: %4\" >%5</span>")
      .arg(HtmlEscape(PlanetName(point)), cursor, colour, AstroFontName(), HtmlEscape(BodyGlyphText(point)));
}
