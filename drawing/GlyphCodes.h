#pragma once
// The one table of the glyph font: drawing code writes chart points, signs,
// aspects and marks as character codes of the program's symbol font (a point is
// BodyGlyphIndex + 97, sign n is 64 + n, an aspect family f is 200 + f, marks
// and variants have codes of their own), and this table turns each code into
// what is painted: a Unicode symbol of the glyph font stack of foundation/
// BodyGlyphs, or, for the two-part Sun and the Moon with its phases, a drawn path.
#include <QString>
#include <cstdint>

enum class TGlyphPath : uint8_t {
  None,
  SunDisc,      // "M": the disc behind the Sun, in the Sun's colour
  SunOutline,   // "a": the Sun's circle with its centre dot
  MoonFill,     // "N": the Moon's crescent filled in the Moon's colour
  MoonOutline,  // "b": the crescent's outline
  MoonBack,     // 180: the Moon's disc behind a phase
  MoonShadow,   // 181..188: the dark part of the Moon at phase 0..7 (phase 0, new Moon, the whole disc)
  MoonRim,      // 231: the Moon's rim over a phase
  StarBack,     // "S": the disc behind a fixed star
  AspectRing,   // 235: the ring behind the conjunction
};

struct TGlyphShape {
  QString Text;                  // the Unicode text, when Path is None
  TGlyphPath Path = TGlyphPath::None;
  int Phase = 0;                 // MoonShadow: 0..7
  QString Family;                // a family of the stack to try first (variant forms), or empty
};

// Codes of the glyph font (as written by the drawing code).
namespace GlyphCode {
inline constexpr char16_t SunDisc = u'M';
inline constexpr char16_t MoonFill = u'N';
inline constexpr char16_t MoonBack = 180;      // "´"
inline constexpr char16_t MoonPhase0 = 181;    // "µ" .. 188 "¼"
inline constexpr char16_t MoonRim = 231;       // "ç"
inline constexpr char16_t UranusVariant = u'Q';
inline constexpr char16_t VertexVariant = u'T';
inline constexpr char16_t LilithVariant = u'U';
inline constexpr char16_t PlutoVariant = u'P';
inline constexpr char16_t NeptuneSymbol = 232;  // "è"
inline constexpr char16_t PlutoSymbol = 233;    // "é"
inline constexpr char16_t EastPointEnglish = u'~';
inline constexpr char16_t FirstCusp = 140;
inline constexpr char16_t CapricornVariant = u'O';
inline constexpr char16_t StarBack = u'S';
inline constexpr char16_t Star = u'R';
inline constexpr char16_t UranianFirst = 191;  // + index 0..7
inline constexpr char16_t PlanetNode = 167;
inline constexpr char16_t BlackPointFirst = 234;
inline constexpr char16_t BlackPointOther = 242;
inline constexpr char16_t Mark = 223;
inline constexpr char16_t RetrogradeMark = u'&';
inline constexpr char16_t ConjunctionRing = 235;  // "ë"
inline constexpr char16_t AspectFirst = 200;      // + aspect family
// The state marks of the printed position tables, by state code 0..4.
inline constexpr char16_t StateNeutral = 0xA2;        // "¢"
inline constexpr char16_t StateMalefic = 0xA6;        // "¦"
inline constexpr char16_t StateBenefic = 0xA3;        // "£"
inline constexpr char16_t StateMostlyBenefic = 0xA4;  // "¤"
inline constexpr char16_t StateMostlyMalefic = 0xA1;  // "¡"
}  // namespace GlyphCode

// The glyph-font character of a chart point (BodyGlyphIndex + 97), of a sign
// 1..12 ('A'..'L') and of an aspect family.
char16_t PointGlyphCode(int point);
char16_t SignGlyphCode(int sign);
char16_t AspectGlyphCode(int family);

// What a glyph-font character paints.
TGlyphShape GlyphShapeOfCode(char16_t code);
// The Unicode text of a run of glyph-font characters, for places that cannot draw
// paths (hints, pages): the Sun and Moon parts become ☉ and ☽, phases nothing.
QString GlyphCodesToUnicode(const QString& codes);
