#include "texts/HtmlFragments.h"

#include "foundation/BodyGlyphs.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"

namespace {

QString g_textFontFamilyStyle;
bool g_glyphCursorPointer = false;

}  // namespace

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
