// The design store and the renderer's walk over a design: designs written and read
// back, the packed sign colours of kind 49, the settings a drawing changes and puts
// back even when an element fails, and the kinds that draw nothing.
#include "drawing_fixture.h"

#include "drawing/DrawPalette.h"
#include "platform/SqlDatabase.h"

namespace {

class DesignStore : public TDrawingTest {
protected:
  void SetUp() override {
    TDrawingTest::SetUp();
    UseDatabaseCopy();
  }
};

TEST_F(DesignStore, SavedDesignsReadBackInTheirOrder) {
  TRecChart sectors;
  sectors.Figure = 49;
  sectors.X = 262;
  sectors.Y = 222;
  for (int s = 0; s < 12; ++s) sectors.SignColors[size_t(s)] = RGBColor(10 * s, 255 - 10 * s, 7 * s);
  sectors.SignColors[2] = 0x01ABCDEFu;  // a top byte: only the colour is kept, the next colours stay in place
  TRecChart picture = Element(51, 3, 4, 10, 20, 30, 40, 0, 2);
  picture.Texture = QStringLiteral("/some/folder/text_0001.jpg");
  const TArrayChart design = {Element(6, 1, 2, 0, 0, 0, 0, 268), sectors, picture};
  ASSERT_TRUE(Chartsdatas().SaveDesign(91, design));
  TArrayChart back;
  ASSERT_TRUE(Chartsdatas().LoadDesignFromTable(back, QStringLiteral("charts"), 91));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(Chartsdatas().ElementCount(), 3);
  EXPECT_EQ(back[0].Figure, 6);
  EXPECT_EQ(back[0].R, 268);
  EXPECT_EQ(back[1].Figure, 49);
  EXPECT_EQ(back[1].X, 262);
  EXPECT_EQ(back[1].Y, 222);
  for (int s = 0; s < 12; ++s)
    EXPECT_EQ(back[1].SignColors[size_t(s)], s == 2 ? 0xABCDEFu : sectors.SignColors[size_t(s)]) << "sign " << s + 1;
  EXPECT_EQ(back[2].Texture, QStringLiteral("text_0001.jpg"));
  EXPECT_EQ(back[2].Thick, 2);
  // The rows carry Index2 0, 1, 2, and a design is read in that order whatever the table order.
  SqlQuery query(DataModule().Connection());
  ASSERT_TRUE(query.Prepare(QStringLiteral("update charts set Index2 = 2 - Index2 where indx = 91")));
  ASSERT_TRUE(query.Exec());
  ASSERT_TRUE(Chartsdatas().LoadDesignFromTable(back, QStringLiteral("charts"), 91));
  EXPECT_EQ(back[0].Figure, 51);
  EXPECT_EQ(back[2].Figure, 6);
  // A design without rows is empty.
  ASSERT_TRUE(Chartsdatas().LoadDesignFromTable(back, QStringLiteral("charts"), 92));
  EXPECT_TRUE(back.empty());
}

TEST_F(DesignStore, PackedSignColours) {
  struct Case {
    const char* texture;
    bool ok;
    TColor sign9, sign3, sign4;
  };
  const Case cases[] = {
      {"", true, 0, 0, 0},                                                       // missing colours read black
      {"0000FF00FF00FF0000000000000000000000", true, 0xFFu, 0, 0},
      {"0000FF00FF00FF000000000000001234567A", true, 0xFFu, 0x000012u, 0x34567Au},
      {"ZZ00FF", false, 0, 0, 0},                                               // not hexadecimal: that colour is black
  };
  for (const Case& c : cases) {
    TRecChart e;
    EXPECT_EQ(UnpackSignColors(e, 1, 2, 5, 6, 7, 8, QString::fromLatin1(c.texture)), c.ok) << c.texture;
    EXPECT_EQ(e.SignColors[8], c.sign9) << c.texture;
    EXPECT_EQ(e.SignColors[2], c.sign3) << c.texture;
    EXPECT_EQ(e.SignColors[3], c.sign4) << c.texture;
    EXPECT_EQ(e.SignColors[0], 1u);
    EXPECT_EQ(e.SignColors[7], 8u);
  }
  std::array<TColor, 12> colours{};
  colours[8] = 0x1FF0000u;
  EXPECT_EQ(PackSignColors(colours).left(6), QStringLiteral("FF0000"));
  EXPECT_EQ(PackSignColors(colours).size(), 36);
}

// A context whose filled circles fail.
class TFailingGraph : public Tgraph {
public:
  void FilledCircle(float, float, float) override { throw std::runtime_error("circle"); }
  void DrawGlyph(int code, float x, float y) override {
    planeScales.push_back(Vars.PlaneScale);
    Tgraph::DrawGlyph(code, x, y);
  }
  void Circle(bool flag, float x, float y, float r) override {
    ++circles;
    Tgraph::Circle(flag, x, y, r);
  }
  std::vector<int> planeScales;
  int circles = 0;
};

TEST_F(DesignStore, AFailingElementChangesNoSettingAndTheWalkGoesOn) {
  // A filled centre circle fails; the helio ring (PlaneScale 10 for its call) and the
  // outline after it are still drawn.
  UseDesign({Element(6, 0, 15, 0, 0, 0, 0, 200), Element(22, 0, 0, 0, 0, 0, 0, 20), Element(17, 0, 0, 0, 0, 0, 0, 210)});
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  Vars.PlaneScale = 24;
  Vars.Charts_kind = 1;
  Vars.Opts[0] = false;
  Vars.PointInCenterOfChart = false;
  const TVariables before = Vars;
  QImage image(560, 560, QImage::Format_ARGB32);
  image.fill(Qt::white);
  TListPlanesPos spots;
  TDrawChart chart(&spots, nullptr, nullptr, ev.get());
  auto failing = std::make_unique<TFailingGraph>();
  TFailingGraph* graph = failing.get();
  chart.Graph = std::move(failing);
  chart.Graph->SetBitmap(&image);
  chart.Graph->SetScale(1.0f);
  chart.Draw(280, 280, -1);
  EXPECT_EQ(Vars.PlaneScale, before.PlaneScale);
  EXPECT_EQ(Vars.Charts_kind, before.Charts_kind);
  EXPECT_EQ(Vars.Opts, before.Opts);
  EXPECT_EQ(ev->GetChartKind(), 107);
  EXPECT_EQ(graph->circles, 11);  // the ten orbits and the outline after them
  ASSERT_FALSE(graph->planeScales.empty());
  EXPECT_EQ(graph->planeScales.front(), 10);
}

// The dot at the wheel's centre is the colour of its pen whatever the last element left as
// the fill: an outline whose background is black (colour 0) once left a black dot.
TEST_F(DesignStore, TheCentreDotIsNeverTheFillTheLastElementLeft) {
  UseDesign({Element(17, 0, 0, 0, 0, 0, 0, 210)});
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  Vars.PointInCenterOfChart = true;
  QImage image(560, 560, QImage::Format_ARGB32);
  image.fill(Qt::white);
  TListPlanesPos spots;
  TDrawChart chart(&spots, nullptr, nullptr, ev.get());
  chart.Graph->SetBitmap(&image);
  chart.Graph->SetScale(1.0f);
  chart.Draw(280, 280, -1);
  const QColor dot = image.pixelColor(280, 280);
  const QColor pen = ToQColor(0x82BCE0);
  EXPECT_LT(std::abs(dot.red() - pen.red()) + std::abs(dot.green() - pen.green()) + std::abs(dot.blue() - pen.blue()), 30)
      << dot.name().toStdString() << " where " << pen.name().toStdString() << " belongs";
}

TEST_F(DesignStore, ACrowdedChartDrawsWithSmallerGlyphs) {
  UseDesign({Element(15, 0, 0, 182, 210, 203, 197)});
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  Vars.PlaneScale = 24;
  ActivePointSet() = 0;
  for (int p = 0; p < 23; ++p) ActivePointSet() |= PointBit(p);
  QImage image(560, 560, QImage::Format_ARGB32);
  TListPlanesPos spots;
  TDrawChart chart(&spots, nullptr, nullptr, ev.get());
  auto recording = std::make_unique<TFailingGraph>();
  TFailingGraph* graph = recording.get();
  chart.Graph = std::move(recording);
  chart.Graph->SetBitmap(&image);
  chart.Draw(280, 280, -1);
  ASSERT_FALSE(graph->planeScales.empty());
  for (int s : graph->planeScales) EXPECT_EQ(s, 21);  // 23 active points: 3 smaller while drawing
  EXPECT_EQ(Vars.PlaneScale, 24);
}

TEST_F(DesignStore, KindsThatDrawNothing) {
  UseDesign({Element(1, 0, 0, 10, 10, 100, 100, 50), Element(4, 0, 0, 10, 10, 100, 100, 50), Element(33, 0, 0, 0, 0, 0, 0, 50),
             Element(34), Element(36, 0, 0, 0, 0, 0, 0, 50), Element(66, 0, 0, 0, 0, 0, 0, 50), Element(200)});
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  Vars.PointInCenterOfChart = false;
  QImage image(560, 560, QImage::Format_ARGB32);
  image.fill(Qt::white);
  TListPlanesPos spots;
  TDrawChart chart(&spots, nullptr, &image, ev.get());
  chart.Graph->SetScale(1.0f);
  chart.Draw(280, 280, -1);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_EQ(ink, 0);
  EXPECT_EQ(spots.Count, 0);
  // A design number beyond the names is loaded all the same.
  EXPECT_EQ(chart.ElementCount, 7);
}

}  // namespace
