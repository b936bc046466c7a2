/*
 * Draws an astrological chart's points along a scaled axis, and two companion rows of dominant
 * planets and related data, onto the caller's context or into a new image saved to a file. The
 * image writers set the scale, attach a blank bitmap to their own context, call the same drawing
 * routines and hand the result to WritePicture. Drawing a strip also records where its labels
 * landed, first in g_last and then, once complete, in g_byKind, both globals that later drawings
 * overwrite.
 */
#include "printing/RulerStrips.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/PlanetaryHours.h"
#include "drawing/DrawGraph.h"
#include "drawing/DrawPalette.h"
#include "foundation/AppSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TStripSpots g_last{};
// Filled when a strip has been drawn to its end, so a kind whose drawing is skipped keeps the
// spots of its previous strip, while g_last is blanked.
std::array<TStripSpots, 3> g_byKind{};
int g_lastHeight = 0;

// A local-space strip spreads 70 degrees of altitude over its 30-degree axis.
constexpr double kLocalSpaceFactor = 2.3333333333;

// The strip's extent across and along its axis, from the chart window layout.
int StripWidth() { return ChartWindowLayout.Dec.w > 0 ? ChartWindowLayout.Dec.w : 96; }
int StripLength() { return ChartWindowLayout.Dec.h > 0 ? ChartWindowLayout.Dec.h : 700; }

bool IsSymbolicStripKind(int kind) {
  static const int kinds[] = {102, 122, 131, 136, 137, 138, 139, 140, 141, 142, 145, 152, 161, 163, 169, 174};
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// For kind 2 the longitude is reduced to its place in the sign: 199.5 gives 19.5. Declinations and
// latitudes keep their sign, which later picks the side of the axis.
double PointValue(TAstroEvent& chart, bool second, int point, int kind) {
  TEphem& e = second ? chart.Second : chart.Chart;
  switch (kind) {
    case 0: return second ? chart.GetDeclination2(point) : chart.GetDeclination(point);
    case 1: return e.Points[size_t(point)].Latitude;
    default: return std::fmod(second ? chart.GetLongitude2(point) : chart.GetLongitude(point), 30.0);
  }
}

struct TLabel {
  int point = 0;
  double value = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // world units
  // The comparisons are strict, so two labels that merely share an edge do not overlap and the
  // pushing in DrawRulerStrip can stop there.
  bool Overlaps(const TLabel& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// Keeps the settings a drawing changes for its length.
class TStripSettings {
public:
  TStripSettings() : faster_(AppSettings().DrawFaster), phase_(Vars.PhaseLune) {
    AppSettings().DrawFaster = true;
    Vars.PhaseLune = false;
  }
  ~TStripSettings() {
    AppSettings().DrawFaster = faster_;
    Vars.PhaseLune = phase_;
  }
  TStripSettings(const TStripSettings&) = delete;
  TStripSettings& operator=(const TStripSettings&) = delete;

private:
  bool faster_;
  bool phase_;
};

// A QRect built from two points includes both corners, hence the - 1: device edges 10 and 24 give
// corners 10 and 23, a width of 14.
QRect DeviceRect(Tgraph& g, double x1, double y1, double x2, double y2) {
  return QRect(QPoint(g.ToDevice(float(x1)), g.ToDevice(float(y1))), QPoint(g.ToDevice(float(x2)) - 1, g.ToDevice(float(y2)) - 1));
}

// The colour of a planet's box in the strengths graph, by its nature.
TColor NatureColour(TTypePlane nature) {
  switch (nature) {
    case Benefique: return RGBColor(16, 64, 167);
    case MP: return RGBColor(141, 3, 216);
    case MMP: return RGBColor(0, 0, 0);
    case Neutre: return RGBColor(160, 160, 160);
    default: return RGBColor(254, 62, 0);
  }
}

// A new image and context for a strip or graph, the scale as WriteRulerStripImage says.
struct TPicture {
  // Members are destroyed in reverse order, the image before the graph, so the writers detach the
  // bitmap from the graph once the drawing is done.
  Tgraph graph;
  QImage image;
};

void ApplyScale(Tgraph& g, double scale, double negativeOffset) {
  if (scale >= 0) {
    g.SetScale(float(scale - 0.15));
  } else {
    // Resetting first makes the percentage count from the default scale: -50 with an offset of 3
    // gives 47 percent of it.
    g.ResetScale();
    g.SetScale(float(g.GetScale() * (std::fabs(scale) - negativeOffset) / 100.0));
  }
}

bool WritePicture(QImage image, const QString& file, bool trim) {
  // Taken from the corner before cropping, since afterwards the corner may hold part of the
  // drawing.
  const QRgb background = image.pixel(0, 0);
  if (trim) {
    // The bounds start inverted, so x1 is still -1 when no pixel differs from the background, and
    // the image then keeps its full size.
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (x1 >= 0) image = image.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  }
  // Set after trimming but before saving, so it changes even if the write fails.
  g_lastHeight = image.height();
  if (file.toLower().contains(QLatin1String(".png"))) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x)
        if ((line[x] & 0xFFFFFF) == (background & 0xFFFFFF)) line[x] = 0;
    }
    return out.save(file, "PNG");
  }
  QImageWriter writer(file, "JPEG");
  writer.setQuality(90);
  return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

// The ruler of the planetary hour of the chart's moment; 31, with the reason in `status`,
// where the Sun does not rise or set around it.
int HourRulerOf(TAstroEvent& chart, TSunDay& status) {
  const double ut = ChartMomentUt(chart);
  const TPlanetaryDay day = PlanetaryDayAt(chart.Chart.Date, ut);
  status = day.Status;
  return day.HourRuler(day.HourAt(ut));
}

}  // namespace

const TStripSpots& LastStripSpots() { return g_last; }
// Returns a copy, unlike LastStripSpots, whose referenced array changes with the next strip drawn.
// A kind out of range is clamped, so 7 reads entry 2.
TStripSpots StripSpotsOf(int kind) { return g_byKind[size_t(std::clamp(kind, 0, 2))]; }
int LastStripImageHeight() { return g_lastHeight; }
TStrengthGraphLayout StrengthGraphLayout() { return {}; }

// Collects the points, sorts them by value, gives each a label box, pushes overlapping boxes
// apart, then draws the axis, the labels and the texts at the end. The axis runs backwards: value
// 30 sits at `start` and value 0 at the far end. With a length of 700, k is (700 - 70) / 30 = 21
// units per degree, so a value of 10 lies 20 * 21 = 420 units past `start`.
void DrawRulerStrip(bool secondRecord, Tgraph& g, TAstroEvent& chart, bool tiled, uint32_t axisColour, int length,
                    int origin, int offset) {
  g_last = TStripSpots{};
  const int kind = std::clamp(int(Vars.RegletteDeclLatDegUsed), 0, 2);
  if (!Vars.OptionChartDrawDecl) return;
  if (kind < 2 && IsSymbolicStripKind(chart.Chart.Kind)) return;
  TStripSettings settings;
  const int L = length < 0 ? StripLength() : length;
  if (kind == 2) origin -= 19;
  if (IsPrinting && Vars.Charts_kind == 0) origin += 120;
  const double k = (L - 70) / 30.0;
  const double start = origin + 26;
  const double a = StripWidth() / 2.0 + offset;
  const bool localSpace = chart.Chart.LocalSpace;
  // With a strip of 700 by 96, s is 12.5 / 7.29 = 1.71, which shrinks the degree strip's label
  // boxes from 14 by 20 to about 8.2 by 11.7.
  const double s = kind == 2 ? 12.5 / (double(L) / StripWidth()) : 1.0;
  (void)tiled;

  // The points and their values.
  std::vector<TLabel> labels;
  for (int p = 0; p <= 43; ++p) {
    // Entry 31 stays free here because the planetary-hour ruler takes it at the end of the
    // drawing.
    if (p == 30 || p == 31) continue;
    if (p <= 29 && !IsActivePoint(p)) continue;
    if (p >= 32) {
      // Numbers from 32 are house cusps, 32 for house 1 up to 43 for house 12, and 32 itself is
      // left out. The latitude filter further down drops them as well, so cusps appear on the
      // declination strip alone.
      const bool cusps = Vars.DrawHouseWithDecl && Vars.ChartType != 8 && kind != 2 && Vars.UsedDomification != 14 &&
                         Vars.UsedDomification != 15;
      if (!cusps || p == 32) continue;
      if (p == 41 && std::fabs(chart.GetLongitude(41) - chart.GetLongitude(17)) < 1e-9) continue;
    }
    if (kind == 2) {
      if (p == 11 && IsActivePoint(10)) continue;
      // Points 23 to 25 give way to 12 to 14: with 12 active, 23 is left out.
      if (p >= 23 && p <= 25 && IsActivePoint(p - 11)) continue;
    }
    if (kind == 1 && !((p >= 1 && p <= 9) || (p >= 18 && p <= 22))) continue;
    double v = PointValue(chart, secondRecord, p, kind);
    // Brings 70 degrees to 30 and 35 to 15, so the placing below needs one scale only; the spot
    // keeps this reduced value too.
    if (localSpace) v /= kLocalSpaceFactor;
    TLabel l;
    l.point = p;
    l.value = v;
    labels.push_back(l);
  }
  std::stable_sort(labels.begin(), labels.end(), [](const TLabel& x, const TLabel& y) { return x.value < y.value; });
  const double along = 14 / s, across = 20 / s;
  for (TLabel& l : labels) {
    const double x = start + (30 - std::fabs(l.value)) * k;
    l.x1 = x - along / 2;
    l.x2 = x + along / 2;
    if (l.value >= 0) {
      l.y1 = a + 8;
      l.y2 = a + 8 + across;
    } else {
      l.y1 = a - 8 - across;
      l.y2 = a - 8;
    }
  }
  // Labels that touch are pushed apart along the axis, towards the end where the
  // value is nearer 0 when the first label's value is the larger.
  for (int pass = 0; pass < 5; ++pass)
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = 0; j < labels.size(); ++j) {
        if (i == j) continue;
        // At most 400 steps of 2 units are made for a pair, so the loop is sure to end. Moving one
        // label can make it meet another, hence the repeated passes.
        int guard = 0;
        while (labels[i].Overlaps(labels[j]) && guard++ < 400) {
          // For values 5 and 6 in that order, 5 >= 6 fails and the label of 6 moves by -2, towards
          // the end where larger values lie.
          const double step = std::fabs(labels[i].value) >= labels[j].value ? 2 : -2;
          labels[j].x1 += step;
          labels[j].x2 += step;
        }
      }

  // The axis and its ticks.
  const double axisY = kind == 2 ? a - 20 : a;
  g.SetColor(axisColour);
  g.SetLineStyle(0, 0, 0.3f);
  g.Line(float(start), float(axisY), float(start + 30 * k), float(axisY));
  const int ticks = localSpace ? 70 : 30;
  for (int n = 0; n <= ticks; ++n) {
    int half = 3;
    if (localSpace) {
      if (n == 0 || n == 30 || n == 60 || n == 70) half = 10;
      else if (n % 10 == 0) half = 7;
      else if (n % 5 == 0) half = 5;
    } else {
      if (n == 0 || n == 30) half = 10;
      else if (n == 10 || n == 20) half = 7;
      else if (n % 5 == 0) half = 5;
    }
    const double x = start + n * k / (localSpace ? kLocalSpaceFactor : 1.0);
    g.Line(float(x), float(axisY - half), float(x), float(axisY + half));
  }

  // Each label: a line to its place on the axis, the glyph or the house name.
  for (const TLabel& l : labels) {
    // Worked out again from the value, so a label that was pushed aside still has its line end at
    // its true place.
    const double place = start + (30 - std::fabs(l.value)) * k;
    const double nearY = l.value >= 0 ? l.y1 : l.y2;
    g.SetColor(8);
    g.SetLineStyle(0, 0, 0.3f);
    g.Line(float((l.x1 + l.x2) / 2), float(nearY), float(place), float(axisY));
    if (l.point < 32) {
      g.DrawGlyphScaled(int(std::lround(25 * s * 2)), l.point, float(l.x1), float(l.y1));
    } else {
      g.SetFont(16);
      g.SetColor(RGBColor(57, 57, 57));
      g.SetTextAlign(l.value >= 0 ? TA_LEFT : TA_RIGHT);
      g.OutTextAt(HouseName(l.point - 31), float(l.value >= 0 ? l.x1 : l.x2), float(l.y1));
      g.SetTextAlign(TA_LEFT);
    }
    TStripSpot& spot = g_last[size_t(l.point)];
    spot.Value = l.value;
    spot.Point = uint8_t(l.point);
    spot.Rect = DeviceRect(g, l.x1, l.y1, l.x2, l.y2);
  }

  // The ends: north and south, the horary warnings, the hour ruler.
  g.SetFont(15);
  g.SetColor(0);
  const double end = start + 30 * k;
  if (kind < 2) {
    g.SetTextAlign(TA_LEFT);
    g.OutTextAt(GetResTextKey(QStringLiteral("sud")), float(end + 6), float(a - 18 - 10));
    g.OutTextAt(GetResTextKey(QStringLiteral("nord")), float(end + 6), float(a + 18 - 4));
  } else {
    if (chart.Chart.Kind == 109) {
      const double moon = chart.GetLongitude(1), asc = std::fmod(chart.GetLongitude(16), 30.0);
      // The Moon's range is inclusive and in full longitude, while the other test uses degrees
      // within the sign: point 16 at 122 counts as 2 and brings up the frame.
      if ((moon >= 199 && moon <= 214) || asc < 3 || asc > 27) {
        g.SetColor(RGBColor(200, 40, 30));
        g.SetLineStyle(0, 0, 1.0f);
        g.Rectangle(float(end - 4), float(axisY - 14), float(end + 24), float(axisY + 14));
      }
    }
    TSunDay status = TSunDay::Hours;
    const int ruler = HourRulerOf(chart, status);
    if (ruler == 31) {
      g.SetFont(15);
      g.SetColor(0);
      g.OutTextAt(FormatResText(QStringLiteral("upch14none"), SunDayText(status, true)),
                  float(end + 30), float(a - 2));
    } else {
      const double x = end + 30, y = a - 4;
      g.DrawGlyphScaled(40, ruler, float(x), float(y));
      g.SetFont(15);
      g.SetColor(0);
      const QString label = GetResText(QStringLiteral("upch14"));
      g.OutTextAt(label, float(x + 16), float(y + 2));
      // The spot spans the glyph and its label: the page map moves it a few pixels to
      // the left, and it must still lie over the glyph.
      TStripSpot& spot = g_last[31];
      spot.Point = uint8_t(ruler);
      // The label's width is converted to world units, as DeviceRect expects, and counts for at
      // least 14.
      spot.Rect = DeviceRect(g, x, y, x + 16 + std::max(14.0f, g.ToWorldF(float(g.TextWidth(label)))), y + 14);
    }
  }
  g_byKind[size_t(kind)] = g_last;
}

// Draws nothing when the first six strengths are all equal, for instance all zero.
void DrawStrengthGraph(bool, Tgraph& g, TAstroEvent& chart, bool, uint32_t textColour, int, int origin, int offset) {
  const auto& d = chart.Chart.Dominants;
  bool equal = true;
  for (int i = 1; i < 6; ++i)
    if (d[size_t(i)].Strength != d[0].Strength) equal = false;
  if (equal) return;
  if (IsPrinting && Vars.Charts_kind == 0) origin += 120;
  const TStrengthGraphLayout layout = StrengthGraphLayout();
  const int planets = (Vars.DominantesUsed != 0 && Vars.DominantesUsed != 3) ? 10 : ActivePlanetsHigh() + 1;
  const double y = offset;
  for (int q = 0; q < planets && q < int(d.size()); ++q) {
    const int p = d[size_t(q)].Point;
    // With origin 0 the third box (q = 2) starts at 26 + 24 * 2 = 74 and ends at 94, leaving a gap
    // of 4 before the next.
    const double x = origin + layout.start + layout.step * q;
    g.DrawGlyphScaled(45, p, float(x + 2), float(y + 2));
    const TColor box = NatureColour(chart.Chart.States[size_t(std::clamp(p, 0, 43))].Nature);
    g.SetColor(box);
    g.SetFillStyle(1, box);
    g.Rectangle(float(x), float(y + layout.top), float(x + layout.box), float(y + layout.bottom));
    g.SetFont(15);
    // A colour of 0 gives white, not black; WriteStrengthGraphImage passes 0, so its figures are
    // white on the coloured boxes.
    g.SetColor(textColour == 0 ? RGBColor(255, 255, 255) : textColour);
    g.SetTextAlign(TA_CENTER);
    g.OutTextAt(QString::number(std::lround(d[size_t(q)].Strength)), float(x + layout.box / 2.0), float(y + layout.top + 4));
    g.SetTextAlign(TA_LEFT);
  }
}

void DrawDominantsGraph(bool, Tgraph& g, TAstroEvent& chart, bool, uint32_t textColour, int, int origin, int offset) {
  if (QCoreApplication::closingDown()) return;
  if (IsPrinting && Vars.Charts_kind == 0) origin += 120;
  const TStrengthGraphLayout layout = StrengthGraphLayout();
  // Copied before the first computation that writes into the record. The glyphs below show the
  // computed dominants, so the copy must not go back until they are drawn.
  const TEphem kept = chart.Chart;
  const int house = ComputeDominantHouse(chart);
  const int sign = DominantSign(chart);
  QString element;
  chart.DominantElementText(element);
  const double y = offset;
  auto cell = [&](int index) { return double(origin + layout.start + layout.step * index); };
  g.SetColor(textColour);
  g.DrawGlyphScaled(45, chart.Chart.Dominants[0].Point, float(cell(0) + 2), float(y + 6));
  g.DrawGlyphScaled(45, chart.Chart.Dominants[1].Point, float(cell(1) + 2), float(y + 6));
  if (sign >= 1 && sign <= 12) g.DrawSignGlyph(sign, float(cell(2) + 2), float(y + 6));
  g.SetFont(15);
  g.SetColor(textColour);
  g.OutTextAt(HouseName(std::clamp(house, 1, 12)), float(cell(3) + 2), float(y + 10));
  g.OutTextAt(element.left(1).toUpper(), float(cell(4) + 6), float(y + 10));
  g.DrawGlyphScaled(45, 0, float(cell(5) + 2), float(y + 2));
  g.DrawSignGlyph(SignOfLongitude(chart.GetLongitude(0)), float(cell(5) + 2), float(y + 22));
  g.DrawGlyphScaled(45, 1, float(cell(6) + 2), float(y + 2));
  g.DrawSignGlyph(SignOfLongitude(chart.GetLongitude(1)), float(cell(6) + 2), float(y + 22));
  const int scale = Vars.PlaneScale;
  // These two globals change for a single glyph and are put back at once, so that later drawing
  // does not pick them up.
  Vars.PlaneScale = 18;
  const bool phase = Vars.PhaseLune;
  Vars.PhaseLune = true;
  g.DrawGlyphScaled(45, 1, float(cell(7) + 2), float(y + 2));
  Vars.PhaseLune = phase;
  Vars.PlaneScale = scale;
  g.SetFont(15);
  g.OutTextAt(QString::number(chart.LunarPhaseOctant()), float(cell(7) + 6), float(y + 24));
  TSunDay status = TSunDay::Hours;
  const int ruler = HourRulerOf(chart, status);
  if (ruler == 31) {
    g.OutTextAt(FormatResText(QStringLiteral("upch14none"), SunDayText(status, true)),
                float(cell(8) + 50), float(y + 10));
  } else {
    g.DrawGlyphScaled(45, ruler, float(cell(8) + 50), float(y + 6));
    g.OutTextAt(GetResText(QStringLiteral("upch14")), float(cell(8) + 68), float(y + 10));
  }
  // What the dominants computations wrote into the record goes back.
  chart.Chart.Dominants = kept.Dominants;
  chart.Chart.DominantElement = kept.DominantElement;
}

bool WriteRulerStripImage(const QString& file, TAstroEvent& chart, int length, bool trim, bool tiled, double scale) {
  TPicture pic;
  ApplyScale(pic.graph, scale, 0);
  const bool png = file.toLower().contains(QLatin1String(".png"));
  // At least one pixel each way, because WritePicture reads the pixel at 0, 0 and an empty image
  // has none.
  pic.image = QImage(std::max(1, pic.graph.ToDevice(float(length)) + 10), std::max(1, pic.graph.ToDevice(float(StripWidth()))),
                     QImage::Format_ARGB32);
  pic.image.fill(png ? QColor(239, 239, 255) : QColor(Qt::white));
  pic.graph.SetBitmap(&pic.image);
  DrawRulerStrip(false, pic.graph, chart, tiled, 0, length, 0, 0);
  pic.graph.EndPainting();
  pic.graph.SetBitmap(nullptr);
  return WritePicture(pic.image, file, trim);
}

bool WriteStrengthGraphImage(int kind, const QString& file, TAstroEvent& chart, bool trim, bool tiled, int origin,
                             int offset, int length, double scale) {
  if (!Vars.OptionChartDrawDecl) return false;
  TPicture pic;
  ApplyScale(pic.graph, scale, 3);
  // During a print job the graph is drawn with no bitmap attached, and the result is false because
  // no file is written.
  if (IsPrinting) {
    if (kind == 0)
      DrawStrengthGraph(false, pic.graph, chart, tiled, 0, length, origin, offset);
    else
      DrawDominantsGraph(false, pic.graph, chart, tiled, 0, length, origin, offset);
    return false;
  }
  const bool png = file.toLower().contains(QLatin1String(".png"));
  pic.image = QImage(std::max(1, pic.graph.ToDevice(float(length))), std::max(1, pic.graph.ToDevice(52.0f)),
                     QImage::Format_ARGB32);
  pic.image.fill(png ? QColor(239, 239, 255) : QColor(Qt::white));
  pic.graph.SetBitmap(&pic.image);
  if (kind == 0)
    DrawStrengthGraph(false, pic.graph, chart, tiled, 0, length, origin, offset);
  else
    DrawDominantsGraph(false, pic.graph, chart, tiled, 0, length, origin, offset);
  pic.graph.EndPainting();
  pic.graph.SetBitmap(nullptr);
  return WritePicture(pic.image, file, trim);
}
