#include "drawing/GlyphCodes.h"

#include "foundation/BodyGlyphs.h"

char16_t PointGlyphCode(int point) { return char16_t(BodyGlyphIndex(point) + 97); }
char16_t SignGlyphCode(int sign) { return char16_t(64 + sign); }
char16_t AspectGlyphCode(int family) { return char16_t(GlyphCode::AspectFirst + family); }

namespace {

TGlyphShape Text(const QString& text, const QString& family = QString()) {
  TGlyphShape s;
  s.Text = text;
  s.Family = family;
  return s;
}

TGlyphShape Path(TGlyphPath path, int phase = 0) {
  TGlyphShape s;
  s.Path = path;
  s.Phase = phase;
  return s;
}

// A sign without the text-presentation selector, which QPainter does not need.
QString PlainSign(int sign) { return SignGlyph(sign).left(1); }

const QString kSymbols2 = QStringLiteral("Noto Sans Symbols2");
const QString kSymbols = QStringLiteral("Noto Sans Symbols");

}  // namespace

TGlyphShape GlyphShapeOfCode(char16_t code) {
  using namespace GlyphCode;
  switch (code) {
    case SunDisc: return Path(TGlyphPath::SunDisc);
    case MoonFill: return Path(TGlyphPath::MoonFill);
    case MoonBack: return Path(TGlyphPath::MoonBack);
    case MoonRim: return Path(TGlyphPath::MoonRim);
    case StarBack: return Path(TGlyphPath::StarBack);
    case ConjunctionRing: return Path(TGlyphPath::AspectRing);
    case UranusVariant: return Text(QStringLiteral("\u26E2"));                // astronomical Uranus
    case VertexVariant: return Text(QStringLiteral("Vx"));
    case LilithVariant: return Text(QStringLiteral("\u2BDE"), kSymbols2);     // black diamond on cross
    case PlutoVariant: return Text(QStringLiteral("\u2BD3"), kSymbols2);      // Pluto, form two
    case NeptuneSymbol: return Text(QStringLiteral("\u2BC9"), kSymbols2);     // Neptune, form two
    case PlutoSymbol: return Text(QStringLiteral("\u2BD4"), kSymbols2);       // Pluto, form three
    case EastPointEnglish: return Text(BodyGlyphText(26));
    case FirstCusp: return Text(BodyGlyphText(32));
    case CapricornVariant: return Text(PlainSign(10), kSymbols);             // the other font's Capricorn
    case Star: return Text(QStringLiteral("\u2736"));
    case PlanetNode: return Text(QStringLiteral("\u260A"));
    case BlackPointFirst: return Text(QStringLiteral("\u26B8"));
    case BlackPointOther: return Text(QStringLiteral("\u2BDF"), kSymbols2);   // the true light Moon's form
    case Mark: return Text(QStringLiteral("\u25A0"));
    case RetrogradeMark: return Text(QStringLiteral("\u211E"));
    case StateNeutral: return Text(QStringLiteral("\u25CB"));        // white circle
    case StateMalefic: return Text(QStringLiteral("\u25BC"));        // black down-pointing triangle
    case StateBenefic: return Text(QStringLiteral("\u25B2"));        // black up-pointing triangle
    case StateMostlyBenefic: return Text(QStringLiteral("\u25B3"));  // white up-pointing triangle
    case StateMostlyMalefic: return Text(QStringLiteral("\u25BD"));  // white down-pointing triangle
    default: break;
  }
  if (code >= MoonPhase0 && code <= MoonPhase0 + 7) return Path(TGlyphPath::MoonShadow, code - MoonPhase0);
  if (code >= UranianFirst && code <= UranianFirst + 7) return Text(UranianGlyph(code - UranianFirst));
  if (code >= AspectFirst && code <= AspectFirst + 26) return Text(AspectFamilyGlyph(code - AspectFirst));
  if (code >= u'A' && code <= u'L') return Text(PlainSign(code - 64));
  if (code == u'a') return Path(TGlyphPath::SunOutline);
  if (code == u'b') return Path(TGlyphPath::MoonOutline);
  if (code >= 97 && code <= 97 + 39) return Text(BodyGlyphText(GlyphBodyIndex(code - 97)));
  return Text(QString(QChar(code)));
}

QString GlyphCodesToUnicode(const QString& codes) {
  QString out;
  for (const QChar c : codes) {
    const TGlyphShape s = GlyphShapeOfCode(c.unicode());
    switch (s.Path) {
      case TGlyphPath::None: out += s.Text; break;
      case TGlyphPath::SunOutline: out += BodyGlyphText(0); break;
      case TGlyphPath::MoonOutline: out += BodyGlyphText(1); break;
      default: break;
    }
  }
  return out;
}
