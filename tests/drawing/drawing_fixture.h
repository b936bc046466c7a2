#pragma once
// What the drawing tests share: the options of a plain chart with the built-in
// configuration's drawing settings, a chart drawn on an image, and the geometry of
// the wheel (a longitude's pixel, a colour's distance).
#include "drawing/ChartDesigns.h"
#include "drawing/DrawChart.h"

#include "../shared/test_charts.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

// A test over the default configuration's drawing options, Placidus houses and the
// standard orbs; the options are put back after it.
class TDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    keptVars = std::make_unique<TVariables>(Vars);
    keptSet = ActivePointSet();
    Vars = DefaultVariables(Language());
    SetUpPlacidusChartOptions();
    Vars.ChartType = 0;
    Chartsdatas().LoadDesignNames();
  }
  void TearDown() override {
    Vars = *keptVars;
    ActivePointSet() = keptSet;
    if (ownDatabase) InstallDataModule(nullptr);
  }
  // Works on a copy of the program's database, so that designs can be written.
  void UseDatabaseCopy() {
    const QString copy = dir.filePath(QStringLiteral("myrel.db"));
    ASSERT_TRUE(QFile::copy(DatabasePath(), copy)) << DatabasePath().toStdString();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase(copy));
    InstallDataModule(std::move(module));
    ownDatabase = true;
  }
  std::unique_ptr<TVariables> keptVars;
  TPointSet keptSet = 0;
  QTemporaryDir dir;
  bool ownDatabase = false;
};

// A chart drawn at centre (280, 280) on a white image of 560 x scale pixels.
struct TDrawnWheel {
  explicit TDrawnWheel(TAstroEvent& ev, double rotation, float scale = 1.5f, int selection = -1)
      : image(int(560 * scale), int(560 * scale), QImage::Format_ARGB32) {
    image.fill(Qt::white);
    chart = std::make_unique<TDrawChart>(&hotSpots, nullptr, &image, &ev);
    chart->Graph->SetScale(scale);
    chart->RotationAngle = rotation;
    chart->Draw(280, 280, selection);
    // MYREL_TEST_PICTURES=<folder> keeps every drawn wheel for looking at it.
    const QString keep = qEnvironmentVariable("MYREL_TEST_PICTURES");
    if (!keep.isEmpty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      static int serial = 0;
      image.save(QStringLiteral("%1/%2-%3.png").arg(keep, QString::fromUtf8(info ? info->name() : "wheel")).arg(++serial));
    }
  }
  // The pixel of a longitude at a radius (world units).
  QPoint PixelOf(double longitude, double radius) const {
    const double a = (longitude - chart->RotationAngle) * M_PI / 180.0;
    const float s = chart->Graph->GetScale();
    return QPoint(int(std::lround(s * (chart->CentreX + radius * std::cos(a)))),
                  int(std::lround(s * (chart->CentreY - radius * std::sin(a)))));
  }
  const TinfosPositions* HotSpotOf(int body, int kind) const {
    for (int i = 0; i < hotSpots.Count; ++i)
      if (hotSpots.Items[size_t(i)].Body == body && hotSpots.Items[size_t(i)].Kind == kind) return &hotSpots.Items[size_t(i)];
    return nullptr;
  }
  QImage image;
  TListPlanesPos hotSpots;
  std::unique_ptr<TDrawChart> chart;
};

// The darkest pixel within `reach` pixels of a point (a one-pixel line need not fall
// on the rounded pixel of its ideal position).
inline int DarknessNear(const QImage& image, QPoint p, int reach = 2);

// The largest channel difference of two colours.
inline int ColourDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}
// How dark a pixel is: 255 minus the mean of its three channels.
inline int Darkness(QRgb p) { return 255 - (qRed(p) + qGreen(p) + qBlue(p)) / 3; }

inline int DarknessNear(const QImage& image, QPoint p, int reach) {
  int darkest = 0;
  for (int y = p.y() - reach; y <= p.y() + reach; ++y)
    for (int x = p.x() - reach; x <= p.x() + reach; ++x)
      if (image.valid(x, y)) darkest = std::max(darkest, Darkness(image.pixel(x, y)));
  return darkest;
}

// A drawing context that records what it is asked to draw (world units unless said),
// and paints it as well.
class TRecordingGraph : public Tgraph {
public:
  struct Shape {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, R = 0;
    TColor Colour = 0;
    QString Text;
    int Code = 0;
    int Font = 0;
    int Rotation = 0;  // of texts: tenths of a degree, counter-clockwise
  };
  void Line(float x1, float y1, float x2, float y2) override {
    lines.push_back({x1, y1, x2, y2, 0, GetPenColor(), {}, 0, 0});
    Tgraph::Line(x1, y1, x2, y2);
  }
  void OutTextAt(const QString& text, float x, float y) override {
    texts.push_back({x, y, 0, 0, 0, GetPenColor(), text, 0, FontNumber, TextRotation});
    Tgraph::OutTextAt(text, x, y);
  }
  void DrawGlyph(int code, float x, float y) override {
    glyphs.push_back({x, y, 0, 0, 0, 0, {}, code, 0});
    Tgraph::DrawGlyph(code, x, y);
  }
  void FilledCircle(float x, float y, float r) override {
    discs.push_back({x, y, 0, 0, r, Tgraph::ResolveColor(FillColor), {}, 0, 0});
    Tgraph::FilledCircle(x, y, r);
  }
  void Circle(bool flag, float x, float y, float r) override {
    circles.push_back({x, y, 0, 0, r, GetPenColor(), {}, 0, 0});
    Tgraph::Circle(flag, x, y, r);
  }
  void AADot(TColor colour, float x, float y, float width) override {
    dots.push_back({x, y, 0, 0, width, colour, {}, 0, 0});
    Tgraph::AADot(colour, x, y, width);
  }
  std::vector<Shape> lines, texts, glyphs, discs, circles, dots;
};

// A chart drawn through a recording context.
struct TRecordedWheel {
  explicit TRecordedWheel(TAstroEvent& ev, double rotation, float scale = 1.5f)
      : image(int(560 * scale), int(560 * scale), QImage::Format_ARGB32) {
    image.fill(Qt::white);
    chart = std::make_unique<TDrawChart>(&hotSpots, nullptr, nullptr, &ev);
    auto recording = std::make_unique<TRecordingGraph>();
    graph = recording.get();
    chart->Graph = std::move(recording);
    chart->Graph->SetBitmap(&image);
    chart->Graph->SetScale(scale);
    chart->RotationAngle = rotation;
  }
  void Draw(int selection = -1) { chart->Draw(280, 280, selection); }
  // The longitude of a world point seen from the wheel centre (cx, cy + dy).
  double LongitudeAt(double x, double y, double dy = 0) const {
    const double a = std::atan2(-(y - (chart->CentreY + dy)), x - chart->CentreX) * 180 / M_PI;
    return std::fmod(a + chart->RotationAngle + 720, 360);
  }
  double RadiusAt(double x, double y, double dy = 0) const { return std::hypot(x - chart->CentreX, y - (chart->CentreY + dy)); }
  QImage image;
  TListPlanesPos hotSpots;
  std::unique_ptr<TDrawChart> chart;
  TRecordingGraph* graph = nullptr;
};

// A design of the given elements, written into the database copy as design 90 and made current.
inline void UseDesign(const TArrayChart& elements) {
  ASSERT_TRUE(Chartsdatas().SaveDesign(90, elements));
  Vars.ChartType = 90;
}

inline TRecChart Element(int figure, int color = 0, int bkColor = 0, int x = 0, int y = 0, int w = 0, int h = 0, int r = 0,
                         int thick = 1) {
  TRecChart e;
  e.Figure = figure;
  e.Color = color;
  e.BkColor = bkColor;
  e.X = x;
  e.Y = y;
  e.W = w;
  e.H = h;
  e.R = r;
  e.Thick = thick;
  return e;
}

// The shorter arc between two longitudes.
inline double Arc(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}
