#pragma once
// The colours of every drawing: a colour argument is either an index 0..37 into
// the fixed 38-colour palette or a colour value of the chart files (red in the
// low byte, then green, then blue; a top byte is an alpha channel or the
// palette-relative flag 0x02000000). Pages use the same palette for the point
// and sign colours of the settings.
#include "foundation/Variables.h"

#include <QColor>
#include <QRgb>
#include <array>

inline constexpr int DrawPaletteSize = 38;
// The palette, as colour values.
extern const std::array<TColor, DrawPaletteSize> DrawPalette;

// The palette entry of an index 0..37; any larger value unchanged.
TColor PaletteColor(TColor value);
// The grey of the colour's luminance (0.3 red + 0.59 green + 0.11 blue, truncated).
TColor GreyOfColor(TColor colour);
// The colour from its red, green and blue bytes (top byte cleared).
TColor PlainRGB(TColor colour);
// A colour value as a 32-bit ARGB pixel: below 0x01000000 opaque, otherwise the
// top byte is the alpha channel.
QRgb ColorToColor32(TColor colour);
// The QColor of a colour value (palette indexes resolved, alpha as ColorToColor32).
QColor ToQColor(TColor colour);
// While printing every channel is dimmed to two thirds (value div 3 x 2).
TColor DimForPrint(TColor colour);
// A colour value of red, green and blue bytes.
constexpr TColor RGBColor(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }
