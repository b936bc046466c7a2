// The ruler of the planetary hour beside the wheel (the 30-degree strip and the dominants'
// row), read back from a drawing context that records what it is asked to draw, for
// charts whose clock is not UT and for a place where the Sun does not set.
#include "chart/PlanetaryHours.h"
#include "drawing/DrawGraph.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "printing/RulerStrips.h"

#include "../shared/test_charts.h"

#include <QImage>
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

class TStripRecorder : public Tgraph {
public:
  void OutTextAt(const QString& text, float x, float y) override {
    texts << text;
    Tgraph::OutTextAt(text, x, y);
  }
  void DrawGlyphScaled(int percent, int code, float x, float y) override {
    glyphs.push_back(code);
    Tgraph::DrawGlyphScaled(percent, code, x, y);
  }
  QStringList texts;
  std::vector<int> glyphs;
};

class RulerStrips : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    image.fill(Qt::white);
    g.SetBitmap(&image);
    g.SetScale(1.0f);
    Vars.OptionChartDrawDecl = true;
    Vars.RegletteDeclLatDegUsed = 2;  // the degree within the sign, with the hour's ruler
  }
  QImage image{900, 400, QImage::Format_ARGB32};
  TStripRecorder g;
};

}  // namespace

// New York (UT - 5 h), Sunday 14 January 2024 at 21:00, Monday 02:00 in UT. swetest 2.10.03
// -rise -p0 -at1000,14: sunset 14 January 21:51:41 UT, sunrise 15 January 12:18:09:
// Sunday's night, 248.3 minutes into hours of 72.2 minutes, its 16th hour: Venus (3). At
// Tromsø at noon on 21 June the Sun does not set: the label says so, no glyph.
TEST_F(RulerStrips, HourRulerOfTheStripAndOfTheDominantsRow) {
  auto ny = NewChartAt(TestPlace(QStringLiteral("New York"), 40.7128, -74.006), swe_julday(2024, 1, 15, 2.0, SE_GREG_CAL),
                       107, 5.0);
  DrawRulerStrip(false, g, *ny, false, 0, 700, 0, 0);
  EXPECT_EQ(LastStripSpots()[31].Point, 3);
  EXPECT_TRUE(g.texts.contains(GetResText(QStringLiteral("upch14"))));
  g.texts.clear();
  g.glyphs.clear();
  DrawDominantsGraph(false, g, *ny, false, 0, 0, 0, 0);
  ASSERT_FALSE(g.glyphs.empty());
  EXPECT_EQ(g.glyphs.back(), 3);
  EXPECT_TRUE(g.texts.contains(GetResText(QStringLiteral("upch14"))));

  auto tromso = NewChartAt(TestPlace(QString::fromUtf8("Tromsø"), 69.6492, 18.9553), swe_julday(2024, 6, 21, 10.0, SE_GREG_CAL),
                           107, -2.0);
  const QString none = FormatResText(QStringLiteral("upch14none"), SunDayText(TSunDay::NoSunset, true));
  g.texts.clear();
  DrawRulerStrip(false, g, *tromso, false, 0, 700, 0, 0);
  EXPECT_EQ(LastStripSpots()[31].Point, 31);
  EXPECT_TRUE(g.texts.contains(none)) << g.texts.join(u'|').toStdString();
  g.texts.clear();
  g.glyphs.clear();
  DrawDominantsGraph(false, g, *tromso, false, 0, 0, 0, 0);
  EXPECT_TRUE(g.texts.contains(none)) << g.texts.join(u'|').toStdString();
}
