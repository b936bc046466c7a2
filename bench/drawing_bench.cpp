// Cost of drawing a natal chart in design 0 on an 800-pixel image with the renderer
// against the same lines, dots, circles, polygons and glyphs drawn straight with
// QPainter: the renderer's one Draw is recorded once, and the baseline paints the
// recorded primitives without the design walk, the layouts and the drawing context.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "chart/ChartSetup.h"
#include "drawing/ChartDesigns.h"
#include "drawing/DrawChart.h"
#include "drawing/GlyphCodes.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"

#include <QGuiApplication>
#include <QPainterPath>

namespace {

constexpr int kSize = 800;

void ComputeNatal(TAstroEvent& ev) {
  tcity place;
  place.CityName = QStringLiteral("Paris");
  place.Latitude = 48.8566;
  place.Longitude = 2.3522;
  const double jd = swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL);
  ev.SetDateAndPlace(place, jd, 0.0);
  ev.Chart.Date.SetJjulien(jd);
  ev.SetChartKind(107);
  ev.Compute();
}

void SetOptions() {
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  SetLanguage(LangFrench);
  Vars = DefaultVariables(LangFrench);
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  Vars.UsedDomification = HouseCodeOfSweLetter('P');
  Vars.ChartType = 0;
  Chartsdatas().LoadDesignNames();
}

// The primitives of one Draw, in device pixels.
struct Primitive {
  enum Kind { Line, Dot, Polygon, Text } kind;
  QPointF a, b;
  double width = 1;
  QColor colour;
  QPolygonF polygon;
  QString text;
  QFont font;
};

class TRecordingGraph : public Tgraph {
public:
  std::vector<Primitive>* out = nullptr;
  void AALine(TColor colour, float x1, float y1, float x2, float y2, float width, int dash) override {
    out->push_back({Primitive::Line, {x1, y1}, {x2, y2}, width, ToQColor(colour), {}, {}, {}});
    Tgraph::AALine(colour, x1, y1, x2, y2, width, dash);
  }
  void AADot(TColor colour, float x, float y, float width) override {
    out->push_back({Primitive::Dot, {x, y}, {}, width, ToQColor(colour), {}, {}, {}});
    Tgraph::AADot(colour, x, y, width);
  }
  void FilledCircle(float x, float y, float r) override {
    QPolygonF circle;
    for (int i = 0; i < 90; ++i)
      circle << QPointF(ToDeviceF(x) + ToDeviceF(r) * std::cos(i * M_PI / 45), ToDeviceF(y) + ToDeviceF(r) * std::sin(i * M_PI / 45));
    out->push_back({Primitive::Polygon, {}, {}, 1, ToQColor(FillColor), circle, {}, {}});
    Tgraph::FilledCircle(x, y, r);
  }
  void Circle(bool flag, float x, float y, float r) override {
    out->push_back({Primitive::Dot, {ToDeviceF(x), ToDeviceF(y)}, {}, -2 * ToDeviceF(r), ToQColor(GetPenColor()), {}, {}, {}});
    Tgraph::Circle(flag, x, y, r);
  }
  void OutTextAt(const QString& text, float x, float y) override {
    auto font = CreateFontHandle(FontNumber);
    QString shown = text;
    if (font && IsGlyphFace(FontDescription.Face)) shown = GlyphCodesToUnicode(text);
    out->push_back({Primitive::Text, {ToDeviceF(x), ToDeviceF(y)}, {}, 1, ToQColor(GetPenColor()), {}, shown,
                    font ? *font : QFont()});
    Tgraph::OutTextAt(text, x, y);
  }
};

struct Recorded {
  std::vector<Primitive> primitives;
  int hotSpots = 0;
};

const Recorded& RecordedDraw() {
  static Recorded recorded = [] {
    Recorded r;
    SetOptions();
    TAstroEvent ev;
    ComputeNatal(ev);
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TListPlanesPos spots;
    TDrawChart chart(&spots, nullptr, nullptr, &ev);
    auto graph = std::make_unique<TRecordingGraph>();
    graph->out = &r.primitives;
    chart.Graph = std::move(graph);
    chart.Graph->SetBitmap(&image);
    chart.Graph->SetScale(kSize / 560.0f);
    chart.RotationAngle = ev.GetLongitude(16) + 180;
    chart.Draw(280, 280, -1);
    r.hotSpots = spots.Count;
    return r;
  }();
  return recorded;
}

void BM_DrawChart(benchmark::State& state) {
  SetOptions();
  TAstroEvent ev;
  ComputeNatal(ev);
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  TListPlanesPos spots;
  TDrawChart chart(&spots, nullptr, &image, &ev);
  chart.Graph->SetScale(kSize / 560.0f);
  chart.RotationAngle = ev.GetLongitude(16) + 180;
  for (auto _ : state) {
    image.fill(Qt::white);
    chart.Draw(280, 280, -1);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["hot_spots"] = spots.Count;
}

void BM_QPainterBaseline(benchmark::State& state) {
  const Recorded& recorded = RecordedDraw();
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Primitive& prim : recorded.primitives) {
      switch (prim.kind) {
        case Primitive::Line: {
          QPen pen(prim.colour);
          pen.setWidthF(std::max(1.0, prim.width));
          p.setPen(pen);
          p.drawLine(prim.a, prim.b);
          break;
        }
        case Primitive::Dot:
          if (prim.width < 0) {
            p.setPen(prim.colour);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(prim.a, -prim.width / 2, -prim.width / 2);
          } else {
            p.setPen(Qt::NoPen);
            p.setBrush(prim.colour);
            p.drawEllipse(prim.a, prim.width / 2, prim.width / 2);
          }
          break;
        case Primitive::Polygon:
          p.setPen(Qt::NoPen);
          p.setBrush(prim.colour);
          p.drawPolygon(prim.polygon);
          break;
        case Primitive::Text:
          p.setFont(prim.font);
          p.setPen(prim.colour);
          p.drawText(prim.a, prim.text);
          break;
      }
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["primitives"] = double(recorded.primitives.size());
}

BENCHMARK(BM_DrawChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
