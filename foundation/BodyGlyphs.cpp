#include "foundation/BodyGlyphs.h"

#include "foundation/AppSettings.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {

constexpr int kGlyphCount = 40;

// By glyph index; 0 where the glyph is a label (or none, for points 30 and 31).
constexpr char16_t kPointSymbols[kGlyphCount] = {
    u'\u2609', u'\u263D', u'\u263F', u'\u2640', u'\u2642',  // Sun, Moon, Mercury, Venus, Mars
    u'\u2643', u'\u2644', u'\u2645', u'\u2646', u'\u2647',  // Jupiter .. Pluto
    u'\u260A', u'\u260B',                                   // north and south node
    u'\u26B8',                                              // Black Moon (its three variants)
    u'\u2297',                                              // Part of Fortune: the circled cross
    0, 0,                                                   // Ascendant, Midheaven: labels
    u'\u26B7', u'\u26B3', u'\u26B4', u'\u26B5', u'\u26B6',  // Chiron, Ceres, Pallas, Juno, Vesta
    0, 0, 0,                                                // Priapus, East point, Vertex: labels
    u'\u25CF', u'\u25CB',                                   // prenatal new and full moon
    0, 0,                                                   // points 30 and 31
    u'\u2160', u'\u2161', u'\u2162', u'\u2163', u'\u2164', u'\u2165',  // cusps I .. XII
    u'\u2166', u'\u2167', u'\u2168', u'\u2169', u'\u216A', u'\u216B'};

bool IsLabelGlyph(int glyph) { return glyph == 14 || glyph == 15 || (glyph >= 21 && glyph <= 23); }

struct AspectMark {
  char16_t symbol;
  const char* label;  // when Unicode has no symbol for the family
};
// By aspect family (AspectFamily of the type): 0 parallel, 1 conjunction, 2 opposition,
// 3 square, 4 trine, 5 sextile, 6 quincunx, 7 semi-square, 8 sesquiquadrate, 9 septile,
// 10 quintile, 11 biquintile, 12 novile (40°), 13 decile (36°), 14 semi-octile (22.5°),
// 15 tredecile (108°), 16 undecile, 17 semi-sextile, 18 vigintile (18°), 19 binovile (80°),
// 20 biseptile, 21 triseptile, 22 quadrinovile (160°), 23..26 the 15° family.
const AspectMark kAspects[27] = {
    {u'\u2225', nullptr}, {u'\u260C', nullptr}, {u'\u260D', nullptr}, {u'\u25A1', nullptr},
    {u'\u25B3', nullptr}, {u'\u26B9', nullptr}, {u'\u26BB', nullptr}, {u'\u2220', nullptr},
    {u'\u26BC', nullptr}, {0, "S7"},          {u'\u2BF5', nullptr}, {0, "bQ"},
    {u'\u2BF4', nullptr}, {0, "D"},           {0, "sO"},            {u'\u2BF8', nullptr},
    {0, "U"},             {u'\u26BA', nullptr}, {u'\u2BF3', nullptr}, {u'\u2BF6', nullptr},
    {0, "bS7"},           {0, "tS7"},         {0, "qN"},            {0, "15\u00B0"},
    {0, "75\u00B0"},      {0, "105\u00B0"},   {0, "165\u00B0"}};

// The alternative forms the glyph settings choose.
constexpr char16_t kUranusAstronomical = u'\u26E2';
constexpr char16_t kNeptuneFormTwo = u'\u2BC9';
constexpr char16_t kPlutoFormTwo = u'\u2BD3';

// Cupido, Hades, Zeus, Kronos, Apollon, Admetos, Vulcanus, Poseidon.
constexpr char16_t kUranians[8] = {u'\u2BE0', u'\u2BE1', u'\u2BE2', u'\u2BE3',
                                   u'\u2BE4', u'\u2BE5', u'\u2BE6', u'\u2BE7'};

const QStringList kFontFamilies = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Symbols"),
                                   QStringLiteral("Noto Sans Symbols2")};

}  // namespace

int BodyGlyphIndex(int point) {
  if (point < 0 || point > 43) return point;
  if (point <= 11) return point;
  if (point <= 14) return 12;
  if (point <= 22) return point - 2;
  if (point <= 25) return 21;
  return point - 4;
}

uint8_t GlyphBodyIndex(int glyph) {
  int point = glyph;
  if (glyph >= 13 && glyph <= 21)
    point = glyph + 2;
  else if (glyph >= 22 && glyph <= 39)
    point = glyph + 4;
  return uint8_t(point & 0xFF);
}

char16_t BodyGlyphChar(int point) {
  const int glyph = BodyGlyphIndex(point);
  if (point < 0 || point > 43) return 0;
  return kPointSymbols[glyph];
}

bool HasBodySymbol(int point) { return BodyGlyphChar(point) != 0; }

QString BodyGlyphText(int point) {
  if (const char16_t c = BodyGlyphChar(point)) return QString(QChar(c));
  if (point < 0 || point > 43) return {};
  const int glyph = BodyGlyphIndex(point);
  if (!IsLabelGlyph(glyph)) return {};
  // One label for the three Priapus points: the key of the first.
  return GetResText(QStringLiteral("glyph%1").arg(GlyphBodyIndex(glyph)));
}

QString StyledBodyGlyphText(int point) {
  if (point == 7 && Vars.UranusStyle == 1) return QString(QChar(kUranusAstronomical));
  if (point == 8 && AppSettings().SymboleNeptune) return QString(QChar(kNeptuneFormTwo));
  if (point == 9 && Vars.PlutonStyle == 2 && AppSettings().SymbolePluton) return QString(QChar(kPlutoFormTwo));
  return BodyGlyphText(point);
}

QString RetrogradeGlyph() { return QString(QChar(u'\u211E')); }
QString DirectGlyph() { return QStringLiteral("D"); }

QString SignGlyph(int sign) {
  if (sign < 1 || sign > 12) return {};
  return QString(QChar(char16_t(0x2647 + sign))) + QChar(0xFE0E);
}

QString AspectFamilyGlyph(int family) {
  if (family < 0 || family > 26) return {};
  const AspectMark& m = kAspects[family];
  return m.symbol ? QString(QChar(m.symbol)) : QString::fromUtf8(m.label);
}

QString UranianGlyph(int index) {
  if (index < 0 || index > 7) return {};
  return QString(QChar(kUranians[index]));
}

QString AllGlyphCharacters() {
  QString all;
  for (char16_t c : kPointSymbols)
    if (c) all += QChar(c);
  for (int s = 1; s <= 12; ++s) all += QChar(char16_t(0x2647 + s));
  for (const AspectMark& m : kAspects)
    if (m.symbol) all += QChar(m.symbol);
  for (char16_t c : kUranians) all += QChar(c);
  for (char16_t c : {kUranusAstronomical, kNeptuneFormTwo, kPlutoFormTwo, u'\u211E'}) all += QChar(c);
  return all;
}

QString AstroFontName() { return kFontFamilies.join(QStringLiteral(", ")); }

QStringList AstroFontFamilies() { return kFontFamilies; }

int32_t& AshtakavargaSelectedPlanet() {
  static int32_t planet = -1;
  return planet;
}
