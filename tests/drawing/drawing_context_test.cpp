// The drawing context: the palette and colour rules, the world-to-device scale, the
// antialiased lines on the image's pixels, the screen reference widths, the font
// table, the glyph letters and the degree texts.
#include "drawing_fixture.h"

#include "drawing/DrawGraphPositions.h"
#include "drawing/GlyphCodes.h"

#include "foundation/AppSettings.h"

namespace {

// A context that records its text and glyph commands instead of only painting them.
class TTextRecorder : public Tgraph {
public:
  struct Text {
    QString Codes;
    TColor Colour;
    float X, Y;
    int Font;
  };
  void OutTextAt(const QString& text, float x, float y) override {
    texts.push_back({text, GetPenColor(), x, y, FontNumber});
    Tgraph::OutTextAt(text, x, y);
  }
  std::vector<Text> texts;
};

class DrawingContext : public TDrawingTest {};

TEST_F(DrawingContext, PaletteIndexesAndColourValues) {
  struct Case {
    TColor value;
    TColor resolved;
  };
  const Case cases[] = {
      {37, RGBColor(31, 31, 31)},                // the last palette entry
      {38, 38},                                  // not an index: red 38
      {15, RGBColor(255, 255, 255)},
      {0x02000000u | 0xFF0000u, 0xFF0000u},      // pure blue with the palette-relative flag
      {RGBColor(12, 34, 56), RGBColor(12, 34, 56)},
  };
  for (const Case& c : cases) EXPECT_EQ(Tgraph::ResolveColor(c.value), c.resolved) << c.value;
  Tgraph g;
  g.SetPenColor(0x02000000u | 0xFF0000u);
  g.SetFillColor(0x02000000u | 0xFF0000u);
  EXPECT_EQ(g.GetPenColor(), 0xFF0000u);
  EXPECT_EQ(g.GetFillColor(), 0x02FF0000u);  // the fill colour stays as stored
  EXPECT_EQ(ColorToColor32(RGBColor(10, 20, 30)), qRgba(10, 20, 30, 255));
  EXPECT_EQ(ColorToColor32(0x77000000u | RGBColor(10, 20, 30)), qRgba(10, 20, 30, 0x77));
  EXPECT_EQ(GreyOfColor(RGBColor(100, 200, 50)), RGBColor(153, 153, 153));
}

TEST_F(DrawingContext, ScreenReferenceWidths) {
  struct Case {
    int width, height;
    double dpi;
    int drawing, reference;
  };
  const Case cases[] = {
      {1920, 1080, 96, 1440, 1440}, {1280, 1024, 96, 1216, 1280}, {1920, 1080, 144, 1420, 1420}, {1280, 1024, 144, 1196, 1260}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenDrawingWidthFor(c.width, c.height, c.dpi), c.drawing) << c.width << "x" << c.height << " " << c.dpi;
    EXPECT_EQ(ReferenceScreenWidthFor(c.width, c.height, c.dpi), c.reference);
  }
}

TEST_F(DrawingContext, ThinLinesAreOnePixelWideAndTheWidthStays) {
  QImage image(100, 100, QImage::Format_ARGB32);
  image.fill(Qt::white);
  Tgraph g;
  g.SetBitmap(&image);
  g.SetScale(1.0f);
  g.PenColor = 0;
  g.PenWidth = 0.1f;
  g.Line(10, 10, 90, 50);
  g.EndPainting();
  EXPECT_FLOAT_EQ(g.PenWidth, 0.1f);
  int dark = 0;
  for (int x = 20; x <= 80; ++x) {
    const int y = 10 + (x - 10) / 2;
    int column = 0;
    for (int dy = -3; dy <= 3; ++dy) column = std::max(column, Darkness(image.pixel(x, y + dy)));
    if (column > 100) ++dark;
  }
  EXPECT_EQ(dark, 61);  // every column of the line is inked
}

// A style-1 pattern line 40 device pixels long: dots at steps 0..6, 13, 20..26, 33 and
// 40, each one step from the previous point (so step k stands at pixel k + 1).
TEST_F(DrawingContext, PatternLineDashDotSteps) {
  QImage image(80, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  Tgraph g;
  g.SetBitmap(&image);
  g.SetScale(1.0f);
  g.PenWidth = 1.0f;
  g.PatternLine(1, 0, 10, 10, 50, 10);
  g.EndPainting();
  std::vector<int> expected;
  for (int k = 0; k <= 40; ++k)
    if (k % 20 < 7 || k % 20 == 13) expected.push_back(k);
  for (int k = 0; k <= 40; ++k) {
    const bool on = std::find(expected.begin(), expected.end(), k) != expected.end();
    const int x = 10 + k + 1;
    const int ink = std::max(Darkness(image.pixel(x, 9)), Darkness(image.pixel(x, 10)));
    if (on)
      EXPECT_GT(ink, 80) << "step " << k;
    else if (std::find(expected.begin(), expected.end(), k - 1) == expected.end() &&
             std::find(expected.begin(), expected.end(), k + 1) == expected.end())
      { EXPECT_LT(ink, 20) << "step " << k; }
  }
}

TEST_F(DrawingContext, CircleEdgesByRadiusAndScale) {
  struct Case {
    double radius, scale;
    int edges;
  };
  const Case cases[] = {{19.9, 1, 20}, {19.9, 3, 40}, {20, 1, 90}, {20, 3, 180}};
  for (const Case& c : cases) EXPECT_EQ(CircleEdgeCount(c.radius, c.scale), c.edges) << c.radius << " " << c.scale;
}

TEST_F(DrawingContext, EraseRectColoursByTarget) {
  Tgraph g;
  g.EraseRect(0, 0, 1, 1);
  EXPECT_EQ(g.PenColor, 7u);
  IsPrinting = true;
  g.EraseRect(0, 0, 1, 1);
  IsPrinting = false;
  EXPECT_EQ(g.PenColor, 17u);
  EXPECT_EQ(g.FillColor, 17u);
}

TEST_F(DrawingContext, FontTable) {
  Tgraph g;
  struct Case {
    int font;
    float scale;
    bool printing;
    int height, weight, quality;
  };
  g.GlyphSize = -26;
  const Case cases[] = {
      {0, 1.0f, true, -7, 400, 5},  {0, 1.0f, false, -10, 400, 5}, {0, 1.5f, false, -15, 300, 5},
      {0, 1.4f, false, -14, 400, 5}, {25, 1.0f, false, -26, 650, 4}, {26, 1.0f, false, -26, 700, 4}};
  for (const Case& c : cases) {
    g.SetScale(c.scale);
    IsPrinting = c.printing;
    ASSERT_TRUE(g.CreateFontHandle(c.font).has_value());
    IsPrinting = false;
    EXPECT_EQ(FontDescription.Height, c.height) << c.font << " " << c.scale;
    EXPECT_EQ(FontDescription.Weight, c.weight) << c.font << " " << c.scale;
    EXPECT_EQ(FontDescription.Quality, c.quality) << c.font << " " << c.scale;
  }
  g.SetScale(1.0f);
  g.GlyphSize = -14;
  g.CreateFontHandle(25);
  EXPECT_EQ(FontDescription.Quality, 2);
  g.CreateFontHandle(26);
  EXPECT_EQ(FontDescription.Quality, 6);
  // The pitch and family written by font 13 stays for a font that does not write it.
  g.CreateFontHandle(13);
  g.CreateFontHandle(3);
  EXPECT_EQ(FontDescription.PitchAndFamily, 0x31);
  EXPECT_FALSE(g.CreateFontHandle(21).has_value());
  EXPECT_FALSE(g.CreateFontHandle(41).has_value());
}

TEST_F(DrawingContext, PointGlyphLettersAndVariants) {
  TTextRecorder g;
  auto letters = [&](int code) {
    g.texts.clear();
    g.DrawPointGlyph(code, 0, 0);
    QString all;
    for (const auto& t : g.texts) all += t.Codes;
    return all;
  };
  Vars.PhaseLune = false;
  Vars.UseTopocentricsPositions = false;
  // The Sun is two characters: its disc in the Sun's colour, then its letter in black.
  EXPECT_EQ(letters(0), QStringLiteral("Ma"));
  EXPECT_EQ(g.texts[0].Colour, PaletteColor(Vars.PlanesColors[0]));
  EXPECT_EQ(g.texts[1].Colour, 0u);
  // The Moon with its phase: the disc in silver, the phase in the Moon's colour, the rim in black.
  Vars.PhaseLune = true;
  g.MoonPhase = 3;
  EXPECT_EQ(letters(1), QString(QChar(180)) + QChar(184) + QChar(231));
  EXPECT_EQ(g.texts[0].Colour, DrawPalette[7]);
  Vars.PhaseLune = false;
  Vars.PlutonStyle = 2;
  AppSettings().SymbolePluton = false;
  EXPECT_EQ(letters(9), QStringLiteral("j"));
  Vars.PlutonStyle = 1;
  AppSettings().SymbolePluton = true;
  EXPECT_EQ(letters(9), QStringLiteral("P"));
  AppSettings().SymbolePluton = false;
  SetLanguage(LangEnglish);
  EXPECT_EQ(letters(26), QStringLiteral("~"));
  SetLanguage(LangFrench);
  EXPECT_EQ(letters(26), QString(QChar(PointGlyphCode(26))));
  // The glyph table paints the letters with the symbols of the font stack.
  EXPECT_EQ(GlyphShapeOfCode(u'c').Text, BodyGlyphText(2));
  EXPECT_EQ(GlyphShapeOfCode(u'A').Text, SignGlyph(1).left(1));
  EXPECT_EQ(GlyphShapeOfCode(char16_t(200 + 4)).Text, AspectFamilyGlyph(4));
  EXPECT_EQ(GlyphShapeOfCode(u'a').Path, TGlyphPath::SunOutline);
  EXPECT_EQ(GlyphShapeOfCode(char16_t(181 + 5)).Path, TGlyphPath::MoonShadow);
  EXPECT_EQ(GlyphShapeOfCode(char16_t(181 + 5)).Phase, 5);
}

TEST_F(DrawingContext, BlackMoonSuffixByLanguage) {
  TTextRecorder g;
  g.GlyphScaling = false;
  for (int language : {int(LangFrench), int(LangEnglish)}) {
    SetLanguage(language);
    g.texts.clear();
    g.DrawGlyph(13, 100, 100);
    ASSERT_FALSE(g.texts.empty());
    EXPECT_EQ(g.texts.back().Codes, language == LangEnglish ? QStringLiteral("T") : QStringLiteral("V"));
    EXPECT_EQ(g.texts.back().Font, 35);
  }
  SetLanguage(LangFrench);
}

TEST_F(DrawingContext, AspectGlyphsOfTheFifteenDegreeFamilyAndTheConjunction) {
  TTextRecorder g;
  g.DrawAspectGlyphChar(43, 0, 0);
  ASSERT_EQ(g.texts.size(), 1u);
  EXPECT_EQ(g.texts[0].Codes, QStringLiteral("15"));
  EXPECT_EQ(g.texts[0].Font, 33);
  g.texts.clear();
  g.PenColor = 5;
  g.DrawAspectGlyphChar(1, 0, 0);
  ASSERT_EQ(g.texts.size(), 2u);
  EXPECT_EQ(g.texts[0].Codes, QString(QChar(235)));
  EXPECT_EQ(g.texts[0].Colour, DrawPalette[12]);
  EXPECT_EQ(g.texts[1].Codes, QString(QChar(201)));
  EXPECT_EQ(g.PenColor, 5u);
}

TEST_F(DrawingContext, DegreeTextsAndCells) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{123.5, "123\u00B0 30"}, {23.5, "23\u00B0 30"}, {370, "010\u00B0 00"}, {0, "00\u00B0 00"}};
  for (const Case& c : cases) EXPECT_EQ(Tgraph::DegreeText(c.value), QString::fromUtf8(c.text)) << c.value;
  TTextRecorder g;
  g.OutTextAtCell(2, 3, QStringLiteral("ab"));
  ASSERT_EQ(g.texts.size(), 2u);
  EXPECT_EQ(g.texts[0].X, 23);
  EXPECT_EQ(g.texts[0].Y, 48);
  EXPECT_EQ(g.texts[1].X, 30);
}

// The degree labels of the pictures on the table of values worked by hand in the
// foundation's test (3.99437° = 3°59'39.732", 29.99999° = 29°59'59.964", 359.99999° =
// 359°59'59.964", -3.99437° = 356°00'20.268" as a longitude): one rounding, the
// carries into the degree and the sign, never a 60.
TEST_F(DrawingContext, DegreeLabelsOnTheTableOfValues) {
  using Draw = std::function<void(Tgraph&)>;
  auto texts = [](const Draw& draw) {
    TTextRecorder g;
    draw(g);
    QStringList out;
    for (const auto& t : g.texts) out << t.Codes;
    return out;
  };
  // What the context draws for a sign's glyph, to tell the sign a label carries.
  auto sign = [&](int s) { return texts([s](Tgraph& g) { g.DrawSignGlyphShrunk(40, s, 0, 0); }); };
  auto shortSign = [&](int s) { return texts([s](Tgraph& g) { g.DrawSignGlyphShrunk(38, s, 0, 0); }); };
  auto plainSign = [&](int s) { return texts([s](Tgraph& g) { g.DrawSignGlyph(s, 0, 0); }); };
  ASSERT_FALSE(sign(2).isEmpty());
  ASSERT_NE(sign(1), sign(2));
  struct Case {
    const char* what;
    Draw draw;
    QStringList expected;
  };
  const Case cases[] = {
      // The past and future aspects panel: the place in the sign, "%3d° %2d'" a character at a time.
      {"OutDegreeCell 3.99437", [](Tgraph& g) { g.OutDegreeCell(0, 0, 3.99437); },
       QString::fromUtf8("  4°  0'").split(QString(), Qt::SkipEmptyParts)},
      {"OutDegreeCell 29.99999", [](Tgraph& g) { g.OutDegreeCell(0, 0, 29.99999); },
       QString::fromUtf8("  0°  0'").split(QString(), Qt::SkipEmptyParts)},
      {"OutDegreeCell -3.99437", [](Tgraph& g) { g.OutDegreeCell(0, 0, -3.99437); },
       QString::fromUtf8(" 26°  0'").split(QString(), Qt::SkipEmptyParts)},
      // The printed position table: sign glyph, degrees, minutes, seconds.
      {"DrawLongitudeLabel 3.99437", [](Tgraph& g) { g.DrawLongitudeLabel(0, 0, 3.99437, false); },
       sign(1) + QStringList{QString::fromUtf8("03°"), QStringLiteral("59"), QStringLiteral("40")}},
      {"DrawLongitudeLabel 29.99999", [](Tgraph& g) { g.DrawLongitudeLabel(0, 0, 29.99999, false); },
       sign(2) + QStringList{QString::fromUtf8("00°"), QStringLiteral("00"), QStringLiteral("00")}},
      {"DrawLongitudeLabel 359.99999", [](Tgraph& g) { g.DrawLongitudeLabel(0, 0, 359.99999, false); },
       sign(1) + QStringList{QString::fromUtf8("00°"), QStringLiteral("00"), QStringLiteral("00")}},
      // The printed grids and position tables to the minute.
      {"DrawLongitudeLabelShort 3.99437", [](Tgraph& g) { g.DrawLongitudeLabelShort(0, 0, 3.99437, 0); },
       shortSign(1) + QStringList{QString::fromUtf8("04°"), QStringLiteral("00")}},
      {"DrawLongitudeLabelShort 29.99999", [](Tgraph& g) { g.DrawLongitudeLabelShort(0, 0, 29.99999, 0); },
       shortSign(2) + QStringList{QString::fromUtf8("00°"), QStringLiteral("00")}},
      {"DrawSignPosition 29.99999", [](Tgraph& g) { DrawSignPosition(g, 0, 0, 29.99999); },
       QStringList{QString::fromUtf8("00°")} + plainSign(2) + QStringList{QStringLiteral("00")}},
      {"DrawSignPosition -3.99437", [](Tgraph& g) { DrawSignPosition(g, 0, 0, -3.99437); },
       QStringList{QString::fromUtf8("26°")} + plainSign(12) + QStringList{QStringLiteral("00")}},
      // Distances of the printed grid: 29.99999 is 30° 00; 359.99999 goes round to 000° 00.
      {"DrawDegreesText 29.99999", [](Tgraph& g) { DrawDegreesText(g, 0, 0, 29.99999, false); },
       {QString::fromUtf8("30° 00")}},
      {"DrawDegreesText 359.99999", [](Tgraph& g) { DrawDegreesText(g, 0, 0, 359.99999, false); },
       {QString::fromUtf8("000° 00")}},
      {"DrawDegreesText 3.99437", [](Tgraph& g) { DrawDegreesText(g, 0, 0, 3.99437, false); },
       {QString::fromUtf8("04° 00")}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(c.draw), c.expected) << c.what;
}

}  // namespace
