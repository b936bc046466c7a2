// Names of points, houses, signs, zodiacs and house systems in both editions,
// the glyph map, position texts and element identifiers, against the database
// and the language folders the build writes.
#include <gtest/gtest.h>

#include <QSet>

#include "foundation/BodyGlyphs.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"

// The body is in options_helpers.cpp, so a program with these tests must link that file too;
// without it a failed QString comparison has no text to show.
void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

bool IsNamedPoint(int p) { return (p >= 0 && p < 30) || (p >= 32 && p <= 43); }

// The names depend on global state: the settings record Vars, the current language and the
// second-chart flag. The tests change all three freely, and the fixture puts them back so that the
// order of the tests does not matter.
class NamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no name is looked up without an
    // open database.
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
    saved = Vars;
  }
  void TearDown() override {
    Vars = saved;
    // The flag and the language are not taken from the saved copy: each test ends with the flag
    // off and in French, whatever it started with.
    DescribingSecondChart() = false;
    SetLanguage(LangFrench);
  }
  TVariables saved;
};

// The glyph map of the chart points: three Black Moons share one glyph, as do
// three Priapus points; numbers outside the chart points map to themselves.
TEST(BodyGlyphMap, IndexesBothWays) {
  // `back` is the point the glyph leads back to, which is the first of a group sharing it: 13
  // gives glyph 12, and glyph 12 gives point 12.
  struct Case { int point, glyph, back; };
  // Each shared group takes two numbers out of the glyph sequence, so 15 becomes 13 (two less) and
  // 26 becomes 22 (four less), up to 43 and 39. The last case comes back as 255, the value of -1
  // in an unsigned byte.
  const Case cases[] = {{0, 0, 0},    {11, 11, 11}, {12, 12, 12}, {13, 12, 12}, {14, 12, 12}, {15, 13, 15},
                        {22, 20, 22}, {23, 21, 23}, {25, 21, 23}, {26, 22, 26}, {29, 25, 29}, {32, 28, 32},
                        {43, 39, 43}, {44, 44, 44}, {-1, -1, 255}};
  for (const Case& c : cases) {
    EXPECT_EQ(BodyGlyphIndex(c.point), c.glyph) << c.point;
    EXPECT_EQ(GlyphBodyIndex(c.glyph), c.back) << c.glyph;
  }
  // Points 12 to 14 and 23 to 25 are skipped, since a shared glyph cannot tell its points apart:
  // 14 would come back as 12 and 25 as 23.
  for (int p = 0; p <= 43; ++p)
    if (p < 12 || (p > 14 && p < 23) || p > 25) {
      EXPECT_EQ(GlyphBodyIndex(BodyGlyphIndex(p)), p) << p;
    }
}

TEST(BodyGlyphMap, UnicodeSymbols) {
  EXPECT_EQ(BodyGlyphChar(0), u'\u2609');
  EXPECT_EQ(BodyGlyphChar(1), u'\u263D');
  EXPECT_EQ(BodyGlyphChar(10), u'\u260A');
  EXPECT_EQ(BodyGlyphChar(12), u'\u26B8');
  EXPECT_EQ(BodyGlyphChar(14), u'\u26B8') << "the three Black Moons share the glyph";
  EXPECT_EQ(BodyGlyphChar(18), u'\u26B7');
  EXPECT_EQ(BodyGlyphChar(22), u'\u26B6');
  EXPECT_EQ(BodyGlyphChar(32), u'\u2160');
  EXPECT_EQ(BodyGlyphChar(43), u'\u216B');
  // A zero character means that no single symbol exists. For 16 and 25, for example, BodyGlyphText
  // then gives a label in letters.
  for (int p : {16, 17, 23, 24, 25, 26, 27, 30, 31, 44, -1}) EXPECT_EQ(BodyGlyphChar(p), 0) << p;
  // U+FE0E after the sign asks for the plain text form instead of a colour emoji, so a sign glyph
  // is a string of two characters. Signs count from 1 to 12, and the numbers on either side give
  // an empty text.
  EXPECT_EQ(SignGlyph(1), QString::fromUtf8("\u2648\uFE0E"));
  EXPECT_EQ(SignGlyph(12), QString::fromUtf8("\u2653\uFE0E"));
  EXPECT_EQ(SignGlyph(0), "");
  EXPECT_EQ(SignGlyph(13), "");
  EXPECT_EQ(AspectFamilyGlyph(1), QString::fromUtf8("\u260C"));
  EXPECT_EQ(AspectFamilyGlyph(3), QString::fromUtf8("\u25A1"));
  // Some families are written with letters or degrees instead of a symbol, so the result has no
  // fixed length. 26 is the last family and 27 already gives an empty text.
  EXPECT_EQ(AspectFamilyGlyph(11), "bQ");
  EXPECT_EQ(AspectFamilyGlyph(26), QString::fromUtf8("165\u00B0"));
  EXPECT_EQ(AspectFamilyGlyph(27), "");
  EXPECT_EQ(UranianGlyph(0), QString::fromUtf8("\u2BE0"));
  EXPECT_EQ(UranianGlyph(8), "");
  EXPECT_EQ(AstroFontName(), "DejaVu Sans, Noto Sans Symbols, Noto Sans Symbols2");
  EXPECT_EQ(AshtakavargaSelectedPlanet(), -1);
}

// Every glyph differs from every other one except where points share a glyph;
// a point without a symbol gets its label in the edition's language.
TEST_F(NamesTest, GlyphTextsInBothEditions) {
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    // The set starts empty for each language, because a symbol common to both editions would
    // otherwise count as a duplicate.
    QSet<QString> seen;
    // The walk goes over glyph numbers, not points, so a shared glyph is met once: 21 yields point
    // 23, and 24 and 25 never come up. Glyph 39 reaches the last house, point 43.
    for (int glyph = 0; glyph <= 39; ++glyph) {
      const int p = GlyphBodyIndex(glyph);
      const QString text = BodyGlyphText(p);
      // These two numbers have a place in the glyph map but no text, so they must leave the loop
      // before the checks for empty and repeated texts.
      if (p == 30 || p == 31) {
        EXPECT_EQ(text, "") << p;
        continue;
      }
      EXPECT_FALSE(text.isEmpty()) << "point " << p << " edition " << lang;
      EXPECT_FALSE(seen.contains(text)) << text.toStdString();
      seen.insert(text);
    }
    for (int f = 0; f <= 26; ++f) EXPECT_FALSE(AspectFamilyGlyph(f).isEmpty()) << f;
  }
  SetLanguage(LangFrench);
  EXPECT_EQ(BodyGlyphText(16), "AS");
  EXPECT_EQ(BodyGlyphText(25), "Pr");
  SetLanguage(LangEnglish);
  EXPECT_EQ(BodyGlyphText(16), "AC");
  EXPECT_EQ(BodyGlyphText(26), "EP");
}

TEST_F(NamesTest, PointNamesInBothEditions) {
  struct Case { int point; const char* fr; const char* en; };
  const Case cases[] = {{0, "Soleil", "Sun"},
                        {10, "Nœud Nord", "North Node"},
                        {12, "Lune Noire moyenne", "Mean Black Moon"},
                        {13, "Lune Noire vraie", "True Black Moon"},
                        {14, "Lune Noire corrigée", "Corrected Black Moon"},
                        {15, "Part de Fortune", "Part of Fortune"},
                        {17, "Milieu du Ciel", "Midheaven"},
                        {21, "Junon", "Juno"},
                        {23, "Priape moyen", "Mean Priapus"},
                        {25, "Priape corrigé", "Corrected Priapus"},
                        {29, "Pleine Lune prénatale", "Prenatal Full Moon"},
                        {32, "I", "I"},
                        {43, "XII", "XII"}};
  // The name follows the language current at the time of the call, so the language is set again
  // before each lookup.
  for (const Case& c : cases) {
    SetLanguage(LangFrench);
    EXPECT_EQ(PlanetName(c.point), QString::fromUtf8(c.fr));
    SetLanguage(LangEnglish);
    EXPECT_EQ(PlanetName(c.point), QString::fromUtf8(c.en));
  }
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    EXPECT_EQ(PlanetName(30), "");
    EXPECT_EQ(PlanetName(31), "");
    EXPECT_EQ(PlanetName(44), "");
    // Every name leads back to its own point: no two points share a name.
    for (int p = 0; p <= 43; ++p)
      if (IsNamedPoint(p)) {
        EXPECT_EQ(PointIndexOfName(PointNameRaw(p)), p) << p << " edition " << lang;
      }
    // House n is point 31 + n, so house 4 leads to 35.
    EXPECT_EQ(PointIndexOfName(HouseName(4)), 35);
    // 31 is the answer for a text that names no point. It has no name of its own, so it cannot be
    // confused with a named point.
    EXPECT_EQ(PointIndexOfName("Vulcain"), 31);
    EXPECT_EQ(PointIndexOfName(""), 31);
  }
}

TEST_F(NamesTest, HousesSignsZodiacsAndSystems) {
  SetLanguage(LangFrench);
  // The setting changes HouseName only: HouseNameText stays Roman. HouseName takes a point number
  // or a house number, so 35 and 4 mean the same house.
  Vars.NoRomansNb = true;
  EXPECT_EQ(HouseName(35), "4");
  EXPECT_EQ(HouseNameText(4), "IV");
  Vars.NoRomansNb = false;
  EXPECT_EQ(HouseName(35), "IV");
  EXPECT_EQ(HouseName(12), "XII");
  EXPECT_EQ(ZodiacSignName(1), QString::fromUtf8("Bélier"));
  EXPECT_EQ(ZodiacSignName(0), "");
  EXPECT_EQ(ZodiacSignName(13), "");
  EXPECT_EQ(SignTextByNum(12), "Poissons");
  // The sign preposition ends in its own blank or apostrophe, so the name is joined to it
  // directly.
  EXPECT_EQ(SignPreposition(6) + ZodiacSignName(6), "de la Vierge");
  EXPECT_EQ(HouseSystemName(4503, false), "Campanus");
  // The flag adds the mention of the natal houses to the name; numbers without a system, such as
  // 16, give an empty text.
  EXPECT_EQ(HouseSystemName(6, true), "Placidus (maisons natales)");
  EXPECT_EQ(HouseSystemName(15, false), "Secteurs de Gauquelin");
  EXPECT_EQ(HouseSystemName(16, false), "");
  // Opts[0] chooses between the tropical and the sidereal zodiac. While it is false the ayanamsa
  // number has no effect: 1 here and 27 further down both give the tropical wording.
  Vars.Opts[0] = false;
  EXPECT_EQ(ZodiacNameText(1), "Zodiaque tropical");
  Vars.Opts[0] = true;
  EXPECT_EQ(ZodiacNameText(1), QString::fromUtf8("Zodiaque sidéral, ayanamsa Lahiri"));
  SetLanguage(LangEnglish);
  EXPECT_EQ(ZodiacNameText(0), "Zodiac: sidereal, Fagan-Bradley ayanamsa");
  // Past the named ayanamsas the ephemeris library names them (27: True Citra).
  EXPECT_TRUE(ZodiacName(27).contains("Citra")) << ZodiacName(27).toStdString();
  Vars.Opts[0] = false;
  EXPECT_EQ(ZodiacName(27), "tropical");
  EXPECT_EQ(SignPreposition(1) + ZodiacSignName(1), "of Aries");
  EXPECT_EQ(HouseSystemName(11, false), "Whole signs (classical Indian)");
  // These names count from 0 to 26, a set of 27, whereas LunarMansionLine below has 28 entries.
  EXPECT_EQ(LunarMansionName(0), "Ashwini");
  EXPECT_EQ(LunarMansionName(26), "Revati");

  // Every number these names are built from has both wordings.
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    // Needed for the loop over ayanamsas: with the tropical zodiac each number would give the same
    // wording and a missing one would go unnoticed.
    Vars.Opts[0] = true;
    for (int n = 0; n < 18; ++n) EXPECT_FALSE(ZodiacName(n).isEmpty()) << n;
    for (int s = 1; s <= 12; ++s) {
      EXPECT_FALSE(ZodiacSignName(s).isEmpty());
      EXPECT_FALSE(SignTextByNum(s).isEmpty());
      EXPECT_FALSE(SignPreposition(s).isEmpty());
      EXPECT_FALSE(HouseNameText(s).isEmpty());
    }
    for (int h = 1; h <= 15; ++h) EXPECT_FALSE(HouseSystemName(h, false).isEmpty()) << h;
    for (int n = 0; n < 27; ++n) EXPECT_FALSE(LunarMansionName(n).isEmpty()) << n;
    for (int p = 0; p <= 43; ++p)
      if (IsNamedPoint(p)) {
        EXPECT_FALSE(PlanetPreposition(p).isEmpty()) << p;
      }
  }
}

TEST_F(NamesTest, PrepositionsAndResolvedHouseSystem) {
  SetLanguage(LangFrench);
  // Unlike the sign preposition, this one has no blank at its end. PointPreposition brings blanks
  // on both sides, except after an elision, where the name must follow the apostrophe directly.
  EXPECT_EQ(PlanetPreposition(0), "du");
  EXPECT_EQ(PlanetPreposition(29), "de la") << "text 2629 is the ephemeris warning, not an article";
  EXPECT_EQ(PlanetPreposition(33), "de la maison");
  EXPECT_EQ(PointPreposition(0), " au ");
  EXPECT_EQ(PointPreposition(16), QString::fromUtf8(" à l'"));
  EXPECT_EQ(PointPreposition(2), QString::fromUtf8(" à "));
  // 14 gives way to DefaultDomif, hence 8. A system such as 3 is kept although the default is
  // still 8. The result is worked out by ResolveHouseSystem, so it is called again after the
  // setting changes.
  Vars.DefaultDomif = 8;
  Vars.UsedDomification = 14;
  ResolveHouseSystem();
  EXPECT_EQ(ResolvedHouseSystem(), 8);
  Vars.UsedDomification = 3;
  ResolveHouseSystem();
  EXPECT_EQ(ResolvedHouseSystem(), 3);
}

// Positions: degree in the sign, sign name, minutes, seconds, rounded once with the carries.
TEST_F(NamesTest, PositionTexts) {
  SetLanguage(LangEnglish);
  // 123.456789 is 4 whole signs of 30° and 3.456789°, so 3° in the fifth sign. 0.456789° is
  // 27.407', and 0.407' is 24.4", rounded to 24.
  EXPECT_EQ(ZodiacPositionStr(123.456789), QString::fromUtf8("03° Leo 27’ 24”"));
  EXPECT_EQ(ZodiacPositionStr(0.0), QString::fromUtf8("00° Aries 00’ 00”"));
  // 10.999999° is 10°59'59.9964": the second rounds up into the next degree.
  EXPECT_EQ(ZodiacPositionStr(10.999999), QString::fromUtf8("11° Aries 00’ 00”"));
  EXPECT_EQ(DegreesMinSecStr(12.5), QString::fromUtf8("12° 30’ 00”"));
  SetLanguage(LangFrench);
  EXPECT_EQ(ZodiacPositionStr(345.5), QString::fromUtf8("15° Poissons 30’ 00”"));
  // With AspectsUsed[0] off, both declination texts are empty whatever the value.
  Vars.AspectsUsed[0] = false;
  EXPECT_EQ(DeclinationNsStr(-23.4392911), "");
  EXPECT_EQ(DeclinationValueStr(-5.5), "");
  Vars.AspectsUsed[0] = true;
  // 23.4392911° = 23° 26' 21.4"
  EXPECT_EQ(DeclinationNsStr(-23.4392911), QString::fromUtf8("23°  Sud  26’ 21”"));
  EXPECT_EQ(DeclinationNsStr(5.25), QString::fromUtf8("05°  Nord  15’ 00”"));
  EXPECT_EQ(DeclinationValueStr(-5.5), QString::fromUtf8("-05° 30’ 00”"));
}

TEST_F(NamesTest, ElementIdentifiers) {
  SetLanguage(LangFrench);
  Vars.NoRomansNb = false;
  // Blanks become underscores, capitals and accents go, and œ is spelled out. The second argument
  // picks the _K_ ending: 4 adds none, 2 adds _K_Nodes.
  EXPECT_EQ(PointElementId(10, 4), "noeud_nord");
  EXPECT_EQ(PointElementId(10, 2), "noeud_nord_K_Nodes");
  EXPECT_EQ(PointElementId(12, 3), "lune_noire_moyenne_K_Black");
  EXPECT_EQ(PointElementId(32, 4), "maison_i");
  // While the flag is on, _C2 is put at the very end, after any _K_ part. It is turned off again
  // before the next checks, which expect bare identifiers.
  DescribingSecondChart() = true;
  EXPECT_EQ(PointElementId(3, 5), "venus_K_NatalPlanes_C2");
  EXPECT_EQ(HouseElementId(4), "iv_C2");
  EXPECT_EQ(SignElementId(1), "belier_C2");
  DescribingSecondChart() = false;
  Vars.NoRomansNb = true;
  EXPECT_EQ(HouseElementId(4), "h4");
  EXPECT_EQ(ElementIdBase("Noeud_Nord_C2"), "noeud nord");
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    // The letter h with a house number leads to 31 + n: h12 gives 43. h13 is no house and gives
    // 31, like any unknown name.
    EXPECT_EQ(PointIdOfElementName("h12"), 43);
    EXPECT_EQ(PointIdOfElementName("h1"), 32);
    EXPECT_EQ(PointIdOfElementName("h13"), 31);
    EXPECT_EQ(PointIdOfElementName("nothing"), 31);
    // Group 4 adds no ending, so this checks that the bare identifiers of the points before the
    // houses stay distinct in each language.
    for (int p = 0; p <= 29; ++p) EXPECT_EQ(PointIdOfElementName(PointElementId(p, 4)), p) << p;
  }
  SetLanguage(LangEnglish);
  EXPECT_EQ(PointElementId(16, 0), "ascendant_K_Fixed");
  EXPECT_EQ(CutTo11Chars("Sagittarius rising"), "Sagittarius");
  // Capitals keep their accents, and so does ç: only accented lower-case vowels are replaced.
  EXPECT_EQ(ReplaceLowerAccents(QString::fromUtf8("àâäèéêïûü ÀÉ ç")), QString::fromUtf8("aaaeeeiuu ÀÉ ç"));
}

TEST_F(NamesTest, LunarMansionLinesAndSmallValues) {
  SetLanguage(LangFrench);
  // The number printed in the line is the index plus one, so the valid indexes are 0 to 27.
  EXPECT_TRUE(LunarMansionLine(0).startsWith("1. Al Sharatain")) << LunarMansionLine(0).toStdString();
  EXPECT_TRUE(LunarMansionLine(27).startsWith("28. Batn al Hut"));
  EXPECT_EQ(LunarMansionLine(28), "");
  EXPECT_EQ(LunarMansionLine(-1), "");
  SetLanguage(LangEnglish);
  EXPECT_TRUE(LunarMansionLine(13).contains("healing of the sick")) << LunarMansionLine(13).toStdString();

  EXPECT_EQ(DignityColor(0), 0x00FFFFu);  // yellow: red and green bytes
  // Red is the lowest byte, green the next and blue the third, the reverse of the usual RRGGBB
  // notation.
  EXPECT_EQ(DignityColor(8), (230u | 220u << 8 | 233u << 16));
  EXPECT_EQ(DignityColor(2), 0xFFFFFFu);
  // The stored adjective has blanks around it and a capital, to show that both are removed on
  // reading.
  Vars.AdjectifsPlanetes[2] = "  Bénéfique ";
  EXPECT_EQ(PlanetTypeAdjective(2), QString::fromUtf8("bénéfique"));
  EXPECT_EQ(PlanetTypeAdjective(7), "");
  TEphem e;
  e.Kind = 109;
  Vars.HoraryInfos = true;
  Vars.RegletteDeclLatDegUsed = 1;
  // The two settings stay as they are, so the kind alone decides: 109 gives 2, and 107 gives 1,
  // the value held in RegletteDeclLatDegUsed.
  EXPECT_EQ(RegletteModeOfChart(e), 2);
  e.Kind = 107;
  EXPECT_EQ(RegletteModeOfChart(e), 1);
}

}  // namespace
