#include "drawing/DrawPalette.h"

#include "drawing/DrawGraph.h"

const std::array<TColor, DrawPaletteSize> DrawPalette = {
    RGBColor(0, 0, 0),       RGBColor(0, 0, 128),     RGBColor(0, 128, 0),     RGBColor(128, 128, 0),
    RGBColor(136, 0, 0),     RGBColor(128, 0, 128),   RGBColor(64, 128, 128),  RGBColor(192, 192, 192),
    RGBColor(112, 112, 128), RGBColor(0, 0, 255),     RGBColor(0, 255, 0),     RGBColor(255, 0, 255),
    RGBColor(255, 0, 0),     RGBColor(0, 255, 255),   RGBColor(255, 255, 0),   RGBColor(255, 255, 255),
    RGBColor(127, 127, 127), RGBColor(240, 240, 240), RGBColor(0, 128, 128),   RGBColor(255, 255, 223),
    RGBColor(156, 239, 255), RGBColor(255, 222, 222), RGBColor(51, 204, 204),  RGBColor(0, 0, 64),
    RGBColor(173, 16, 0),    RGBColor(160, 255, 255), RGBColor(64, 64, 64),    RGBColor(128, 192, 192),
    RGBColor(255, 236, 255), RGBColor(255, 128, 0),   RGBColor(239, 135, 89),  RGBColor(170, 146, 146),
    RGBColor(255, 255, 255), RGBColor(255, 236, 206), RGBColor(0, 128, 192),   RGBColor(198, 0, 8),
    RGBColor(156, 66, 255),  RGBColor(31, 31, 31)};

TColor PaletteColor(TColor value) { return value < TColor(DrawPaletteSize) ? DrawPalette[value] : value; }

TColor GreyOfColor(TColor colour) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const int level = int(0.3 * r + 0.59 * g + 0.11 * b);
  return RGBColor(level, level, level);
}

TColor PlainRGB(TColor colour) { return colour & 0x00FFFFFF; }

QRgb ColorToColor32(TColor colour) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const int a = colour < 0x01000000 ? 255 : int(colour >> 24);
  return qRgba(r, g, b, a);
}

QColor ToQColor(TColor colour) { return QColor::fromRgba(ColorToColor32(PaletteColor(colour))); }

TColor DimForPrint(TColor colour) {
  if (!IsPrinting) return colour;
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return (colour & 0xFF000000) | RGBColor(r / 3 * 2, g / 3 * 2, b / 3 * 2);
}
