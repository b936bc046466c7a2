// The three dials of the graphic ephemeris (360 degrees, the uranian 45-degree fold on
// 90 units, 30 degrees), their curves, the marks of the exact aspects and the hit-area
// file of the page. Every dial is 360 world units high from y 51; day d of a page that
// starts on day `first` stands at x = left + (d - first) x DayScale.
#include "ephemerides/gui/FormEphemGraph.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/ShownAngles.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr float kTop = 51;
constexpr TColor kGraphTextColor = 0x4F3A11;
constexpr TColor kHeaderColor = 0xF8BC89;
constexpr TColor kTickColor = 0;
constexpr TColor kCuspLineColor = 0xCCCCCC;
constexpr TColor kAngleLineColor = 29;  // palette
constexpr TColor kMarkerColor = 15;     // palette
constexpr QRgb kScreenBackground = 0xFFA3D7F2;
constexpr QRgb kPrintBackground = 0xFFFFFFFF;
// A picture wider than this is drawn at a smaller scale.
constexpr int kMaxPictureWidth = 6000;
int g_imageCounter = 0;

TColor GridColor(const TFormEphemGraph& w) { return w.ZoomStep < 8 ? 0xCCCCCC : 0xB5743E; }

// The period of the values a dial shows.
double DialPeriod(int mode) { return mode == DialUranian ? 45.0 : (mode == Dial30 ? 30.0 : 360.0); }

}  // namespace

float TFormEphemGraph::ValueY(int mode, double value) const {
  const float f = float(DialFactor(mode));
  return kTop + f * float(mode == DialUranian ? 2 * value : value);
}

bool TFormEphemGraph::IsOnPage(float x, int first) const {
  const float c = x - float(first) * DayScale;
  const float end = float(LeftMargin) + float(DaysOnPage) * DayScale;
  return float(LeftMargin) <= c && (Mode == Dial30 ? c <= end : c < end);
}

bool TFormEphemGraph::IsMarkDrawn(const QRect& r) const {
  return !r.isNull() && r.top() < kTop + 360 && IsOnPage(float(r.left()), 0);
}

bool TFormEphemGraph::IsMarked(const TEphemGraphHit& hit) const {
  if (Mode == DialUranian) return IsModeAspect(hit.AspectType, DialUranian);
  return hit.Body1 != 1 && hit.Body2 != 1;
}

QString TFormEphemGraph::HintText(const TEphemGraphHit& hit) const {
  // Rounded to the minute with the carries done: 29°59'40" of Aries reads 0° 0 Taurus.
  const TAngleParts place = SplitLongitude(hit.Position, TShownTo::Minute);
  QString aspect;
  AspectKey(hit.AspectType, aspect);
  QString radix;
  if (hit.Radix)
    radix = Mode == Dial30 ? QStringLiteral(" ") + GetResText(QStringLiteral("sMinRad"))
                           : (Mode == DialUranian ? QStringLiteral(" Radix ") : QStringLiteral(" radix "));
  return QStringLiteral("%1 %2 %3 %4° %5 %6%7")
      .arg(PlanetName(hit.Body1), aspect, PlanetName(hit.Body2))
      .arg(place.Degrees)
      .arg(place.Minutes)
      .arg(ZodiacSignName(place.Sign), radix);
}

QString HitAreaJson(int index, const QString& prefix, const QRect& area, const QString& hint,
                    const QString& separator, int body1, int aspectType, int body2) {
  return QStringLiteral(
             "          {\"id\" : \"%1_%2\", \"hint\" : %3, \"left\" : %4, \"top\" : %5, \"width\" : %6,  \"height\" : "
             "%7, \"p1\" : %8, \"p2\" : %9, \"asp\" : %10 }%11")
      .arg(prefix)
      .arg(index)
      .arg(JsStringLiteral(hint))
      .arg(area.left())
      .arg(area.top())
      .arg(area.width())
      .arg(area.height())
      .arg(body1)
      .arg(body2)
      .arg(aspectType)
      .arg(separator);
}

// ---- Set-up and end of every dial ----

int TFormEphemGraph::BeginDial(int left, float heightExtra, int first, int last) {
  savedZoom = Zoom;
  if (Zoom == 0) Zoom = 1.0f;
  if (Printing) {
    DayScale = 6.0f;
    Zoom = 1.0f;
  }
  Graph.SetBitmap(nullptr);
  Graph.ResetScale();
  Graph.SetScale(Graph.GetScale() * Zoom * 4);
  LeftMargin = left;
  DaysOnPage = last - first;
  const float width = float(left) + float(DaysOnPage) * DayScale + 40;
  // Large zoom steps over long periods: the base scale, and smaller still if need be.
  if (Graph.ToDevice(width) > kMaxPictureWidth) Graph.ResetScale();
  if (Graph.ToDevice(width) > kMaxPictureWidth) Graph.SetScale(float(kMaxPictureWidth - 1) / width);
  const int f = DialFactor(Mode);
  const float h = 360.0f + heightExtra;
  Bitmap = QImage(Graph.ToDevice(width), Graph.ToDevice(h), QImage::Format_ARGB32);
  Bitmap.fill(Printing ? kPrintBackground : kScreenBackground);
  Graph.SetBitmap(&Bitmap);
  if (QPainter* dc = Graph.GetDC()) {
    const float top = Mode == DialUranian ? 51.5f : kTop;
    dc->fillRect(QRectF(QPointF(Graph.ToDeviceF(float(left) + DayScale), Graph.ToDeviceF(top)),
                        QPointF(Graph.ToDeviceF(float(left) + float(DaysOnPage) * DayScale),
                                Graph.ToDeviceF(top + 360.0f))),
                 Qt::white);
  }
  Graph.SetTextAlign(TA_LEFT);
  Graph.SetColor(GridColor(*this));
  return f;
}

void TFormEphemGraph::EndDial(int page) {
  Graph.EndPainting();
  const int n = g_imageCounter++;
  if (!Printing) {
    static const char* const kNames[] = {"__tempfile__img_fm360", "__tempfile__img_fmr90", "__tempfile__img_fm30"};
    const QString png = LangResPath(QLatin1String(kNames[Mode]) + QString::number(n) + QStringLiteral(".png"));
    // The page's background shows through the picture's margins.
    QImage picture = Bitmap;
    for (int y = 0; y < picture.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x)
        if (line[x] == kScreenBackground) line[x] = 0;
    }
    if (picture.save(png, "PNG")) {
      if (!ImageFiles[11].isEmpty()) QFile::remove(ImageFiles[11]);
      ImageFiles[11] = png;
      WriteHitAreas();
    }
    UpdatePage();
  } else if (page >= 0 && page < 11) {
    const QString jpg = LangResPath((Mode == DialUranian ? QStringLiteral("__tempfile__img_fm90")
                                                         : QStringLiteral("__tempfile__img_fm360")) +
                                    QString::number(n) + QStringLiteral(".jpg"));
    int w = 0, h = 0;
    if (Graph.SaveBitmapAsJpeg(jpg, w, h, true)) ImageFiles[size_t(page)] = jpg;
  }
  Graph.SetBitmap(nullptr);
  Zoom = savedZoom;
}

// ---- Parts every dial draws ----

void TFormEphemGraph::DrawHeader(int first, int last, int fontYear, float dayTextX) {
  const float left = float(LeftMargin), right = left + float(DaysOnPage) * DayScale;
  Graph.SetColor(kHeaderColor);
  Graph.SetLineStyle(0, 0, 0.3f);
  Graph.FrameOnDC(Graph.GetDC(), Graph.ToDeviceF(left + DayScale), Graph.ToDeviceF(10), Graph.ToDeviceF(right),
                  Graph.ToDeviceF(kTop));
  int lastYear = -100000, lastMonth = -1;
  for (int d = first + 1; d <= last - 1; ++d) {
    int32_t day = 0, month = 0, year = 0;
    JulDayToDMYInt(StartJD + d - 1, day, month, year);
    const float x = left + float(d - first) * DayScale;
    if (year != lastYear) {
      Graph.SetColor(kGraphTextColor);
      Graph.SetFont(fontYear);
      Graph.SetTextAlign(TA_LEFT);
      if (d == first + 1)
        Graph.TextOutF(QString::number(year), left - 30, 25);
      else if (Mode == Dial30)
        Graph.TextOutF(QString::number(year), x + 4 + DayScale, 28);
      else
        Graph.TextOutF(QString::number(year), x + (Mode == Dial360 ? 54 : 4), Mode == Dial360 ? 41 : 28);
      lastYear = year;
    }
    Graph.SetColor(kGraphTextColor);
    Graph.SetFont(37);
    Graph.SetTextAlign(TA_CENTER);
    Graph.TextOutF(QString::number(day), x + dayTextX, Mode == Dial30 ? 24 : 25);
    Graph.SetTextAlign(TA_LEFT);
    Graph.SetColor(kHeaderColor);
    if (day == 1) Graph.Line(x + 1, 10, x + 1, kTop);
    if (d % 7 == 0) Graph.Line(x + 1, 23, x + 1, kTop);
    if (month != lastMonth) {
      Graph.SetColor(kGraphTextColor);
      Graph.SetFont(10);
      const bool blank = Mode != Dial30 && d != 1;
      Graph.TextOutF((blank ? QStringLiteral(" ") : QString()) + MonthNameOf(month), x + 4, 12);
      lastMonth = month;
    }
  }
  Graph.SetColor(kHeaderColor);
  Graph.Line(left + DayScale, 23, right + 1, 23);
  Graph.Line(left + DayScale, 37, right + 1, 37);
  if (Mode != Dial360) {
    Graph.SetFont(4);
    Graph.SetColor(kGraphTextColor);
    Graph.TextOutF(GetResText(QStringLiteral("sRadix")), right + 4, 46);
  }
}

void TFormEphemGraph::DrawCurves(int first, int last, int mode) {
  const float left = float(LeftMargin);
  for (int b = 0; b < kEphemGraphBodies; ++b) {
    if (!IsEphemGraphCurve(b) || !IsPointActive(b) || (mode == Dial30 && b == 1)) continue;
    Graph.SetBodyColor(b);
    Graph.SetLineStyle(0, 0, 0.7f);
    // A curve starts on the page's first drawn day.
    for (int d = first + 2; d <= last && d <= Days; ++d) {
      const float x0 = left + float(d - 1 - first) * DayScale, x1 = left + float(d - first) * DayScale;
      const double v0 = FloatMod(Samples.Longitude[size_t(d - 1)][size_t(b)], DialPeriod(mode));
      const double v1 = FloatMod(Samples.Longitude[size_t(d)][size_t(b)], DialPeriod(mode));
      const bool suppress = d - first <= 2;
      switch (mode) {
        case Dial360: DrawSegment360(b, x0, v0, x1, v1, suppress); break;
        case DialUranian: DrawSegmentUranian(b, x0, v0, x1, v1, suppress); break;
        default: DrawSegment30(b, x0, v0, x1, v1, suppress); break;
      }
      Graph.SetBodyColor(b);
      Graph.SetLineStyle(0, 0, 0.7f);
    }
  }
  if (first + 1 > Days) return;
  if (mode != DialUranian) {
    // Each curve's body at its start.
    for (int b = 0; b < kEphemGraphBodies; ++b) {
      if (!IsEphemGraphCurve(b) || !IsPointActive(b) || (mode == Dial30 && b == 1)) continue;
      const float y1 = ValueY(mode, FloatMod(Samples.Longitude[size_t(first + 1)][size_t(b)], DialPeriod(mode)));
      Graph.SetColor(kMarkerColor);
      Graph.SetFillColor(kMarkerColor);
      Graph.FilledCircle(left - 1, y1 + 0.2f, 6);
      Graph.SetBodyColor(b);
      Graph.DrawGlyphShrunk(50, b, left - 4, y1 - 3);
    }
    return;
  }
  // On the uranian dial each run between two passes of the fold is named in its middle.
  for (int b = 0; b < kEphemGraphBodies; ++b) {
    if (!IsEphemGraphCurve(b) || !IsPointActive(b) || b == 1) continue;
    int runStart = first + 1;
    for (int d = first + 2; d <= last && d <= Days; ++d) {
      const double a = Samples.Fold45(b, d - 1), c = Samples.Fold45(b, d);
      if (std::fabs(a - c) <= 28 && d != std::min(last, Days)) continue;
      const int m = (d + runStart) / 2;
      Graph.SetBodyColor(b);
      Graph.DrawGlyphShrunk(50, b, left + float(m - first) * DayScale - 3, ValueY(mode, Samples.Fold45(b, m)) - 3);
      runStart = d;
    }
  }
}

// One segment of a curve on a dial of `period` degrees.
namespace {
void DrawWrappedSegment(Tgraph& g, int body, float x0, double v0, float x1, double v1, double period,
                        const std::function<float(double)>& y, float bottom, bool suppress) {
  double a = v0, b = v1;
  UnwrapPair(a, b, period);
  if (a == v0 && b == v1) {
    g.Line(x0, y(v0), x1, y(v1));
    return;
  }
  // The step passes the end of the dial at `period` (unwrapped): up to one edge, then on
  // from the other.
  const double t = (period - a) / (b - a);
  const float xc = x0 + float(t) * (x1 - x0);
  const bool up = a < period;  // rising values leave at the bottom and come back at the top
  g.Line(x0, y(v0), xc, up ? y(period) : y(0));
  g.Line(xc, up ? y(0) : y(period), x1, y(v1));
  if (suppress) return;
  const float width = g.PenWidth;
  g.DrawGlyphShrunk(40, body, xc - 5, 40);
  g.DrawGlyphShrunk(40, body, xc - 5, bottom + 2);
  g.PenWidth = width;
}
}  // namespace

void TFormEphemGraph::DrawSegment360(int body, float x0, double v0, float x1, double v1, bool suppress) {
  DrawWrappedSegment(Graph, body, x0, v0, x1, v1, 360.0, [this](double v) { return ValueY(Dial360, v); },
                     kTop + 360, suppress);
}

void TFormEphemGraph::DrawSegmentUranian(int body, float x0, double v0, float x1, double v1, bool suppress) {
  DrawWrappedSegment(Graph, body, x0, v0, x1, v1, 45.0, [this](double v) { return ValueY(DialUranian, v); },
                     kTop + 360, suppress);
}

void TFormEphemGraph::DrawSegment30(int body, float x0, double v0, float x1, double v1, bool suppress) {
  DrawWrappedSegment(Graph, body, x0, v0, x1, v1, 30.0, [this](double v) { return ValueY(Dial30, v); },
                     kTop + 360, suppress);
}

void TFormEphemGraph::DrawMarks(int mode) {
  MarkRects.assign(Hits.size(), QRect());
  const float left = float(LeftMargin);
  for (size_t i = 0; i < Hits.size(); ++i) {
    const TEphemGraphHit& h = Hits[i];
    if (!IsMarked(h)) continue;
    // Sampled day d (at StartJD + d - 1) stands at left + d x DayScale on every dial.
    const float x = left + float(h.JD - StartJD + 1) * DayScale;
    const float y = ValueY(mode, FloatMod(h.Position, DialPeriod(mode))) - 8;
    const int dy = mode == DialUranian ? 1 : 3;
    MarkRects[i].setCoords(RoundEven(x - 2), RoundEven(y + dy), RoundEven(x + 3), RoundEven(y + dy + 6));
  }
  if (mode != Dial30) {
    // Marks that would cover each other are pushed down until they do not: in the order
    // of their places, each goes below any mark placed before it that it covers.
    std::vector<size_t> order;
    for (size_t i = 0; i < MarkRects.size(); ++i)
      if (!MarkRects[i].isNull()) order.push_back(i);
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
      const QRect &ra = MarkRects[a], &rb = MarkRects[b];
      return std::pair(ra.left(), ra.top()) < std::pair(rb.left(), rb.top());
    });
    for (size_t k = 0; k < order.size(); ++k) {
      QRect& r = MarkRects[order[k]];
      for (bool moved = true; moved;) {
        moved = false;
        for (size_t j = k; j-- > 0;) {
          const QRect& placed = MarkRects[order[j]];
          if (placed.left() < r.left() - r.width()) break;
          if (RectsOverlap(placed, r)) {
            r.moveTop(placed.bottom() + 1);
            moved = true;
          }
        }
      }
    }
  }
  if (Printing) return;
  for (size_t i = 0; i < Hits.size(); ++i) {
    const QRect& r = MarkRects[i];
    if (!IsMarkDrawn(r)) continue;
    const TEphemGraphHit& h = Hits[i];
    const TColor colour = Vars.aspectsColor[size_t(h.AspectType)];
    Graph.SetColor(colour);
    Graph.SetFillColor(colour);
    Graph.FilledCircle(float(r.left()) + 2.5f, float(r.top()) + 3.0f, 1.6f);
    // The aspect's glyph small enough to stay within the mark's rectangle.
    Graph.DrawBodyGlyphShrunk(70, h.AspectType, float(r.left()), float(r.top()) + 0.5f);
  }
}

void TFormEphemGraph::WriteHitAreas() {
  HitAreas.clear();
  for (size_t i = 0; i < Hits.size(); ++i) {
    const QRect& r = MarkRects[i];
    if (!IsMarkDrawn(r)) continue;
    TEphemGraphHitArea a;
    a.Index = int(i);
    const int l = Graph.ToDevice(float(r.left())), t = Graph.ToDevice(float(r.top()));
    a.Area = QRect(l, t, Graph.ToDevice(float(r.right() + 1)) - l, Graph.ToDevice(float(r.bottom() + 1)) - t);
    a.Hint = HintText(Hits[i]);
    HitAreas.push_back(a);
  }
  QStringList lines{QStringLiteral("{\"position\" : [")};
  for (size_t k = 0; k < HitAreas.size(); ++k) {
    const TEphemGraphHitArea& a = HitAreas[k];
    const TEphemGraphHit& h = Hits[size_t(a.Index)];
    lines << HitAreaJson(a.Index, QStringLiteral("rectid"), a.Area, a.Hint,
                         k + 1 < HitAreas.size() ? QStringLiteral(",") : QStringLiteral(" "), h.Body1, h.AspectType,
                         h.Body2);
  }
  lines << QStringLiteral("]}");
  const QString file = QFileInfo(ImageFiles[11]).path() + u'/' + QFileInfo(ImageFiles[11]).completeBaseName() +
                       QStringLiteral(".json");
  TSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return;
  out.write(lines.join(QStringLiteral("\r\n")).toUtf8());
  if (!out.commit()) return;
  if (!HitAreaFile.isEmpty() && HitAreaFile != file) QFile::remove(HitAreaFile);
  HitAreaFile = file;
}

// ---- Titles ----

namespace {
void DrawTitles(Tgraph& g, TAstroEvent& chart, float left, float y1, float y2, int font1, int font2,
                const QString& key, const QString& suffix) {
  g.SetLineStyle(0, 0, 1.0f);
  g.SetColor(kGraphTextColor);
  g.SetTextAlign(TA_LEFT);
  g.SetFont(font1);
  g.TextOutF(GetResText(key), left, y1);
  g.SetFont(font2);
  QString title;
  chart.GetTitle(title);
  g.TextOutF(chart.Second.Date.TrueDateTimeText() + QStringLiteral(" \u2014 ") + title + suffix, left, y2);
}
}  // namespace

// ---- Parts the dials share ----

namespace {
// A vertical line at every day, thicker every tenth.
void DrawDayLines(TFormEphemGraph& w, int first, int last) {
  for (int d = first; d <= last; ++d) {
    const float x = float(w.LeftMargin) + float(d - first) * w.DayScale;
    w.Graph.SetColor(GridColor(w));
    w.Graph.SetLineStyle(0, 0, d == 0 || d % 10 == 0 ? 0.5f : 0.3f);
    w.Graph.Line(x, kTop, x, kTop + 360);
  }
}

// The natal angles and cusps `points` as lines with their names at the right, on a dial
// of `period` degrees and `f` units a degree.
void DrawRadixAngles(TFormEphemGraph& w, std::initializer_list<int> points, double period, int f, float labelDy) {
  const float left = float(w.LeftMargin), right = left + float(w.DaysOnPage) * w.DayScale;
  for (int p : points) {
    const double lon = FloatMod(w.Event->GetLongitude2(p), period);
    if (p == 41 && lon == FloatMod(w.Event->GetLongitude2(17), period)) continue;
    const float y = float(RoundEven(kTop + f * lon));
    w.Graph.SetColor(p <= 17 ? kAngleLineColor : kCuspLineColor);
    w.Graph.Line(left, y, right, y);
    w.Graph.SetColor(kGraphTextColor);
    w.Graph.TextOutF(p == 16 ? GetResText(QStringLiteral("NASC"))
                             : (p == 17 ? GetResText(QStringLiteral("NMC")) : HouseName(p - 31)),
                     right + 5, y + labelDy);
  }
}

// The natal places of the bodies with curves as thin lines, their glyphs at the right;
// `unitsPerDegree` of the folded value.
void DrawRadixBodies(TFormEphemGraph& w, double period, float unitsPerDegree) {
  const float left = float(w.LeftMargin), right = left + float(w.DaysOnPage) * w.DayScale;
  for (int b = 0; b <= 28; ++b) {
    if (!IsEphemGraphCurve(b) || !IsPointActive(b)) continue;
    const float y = float(RoundEven(kTop + unitsPerDegree * FloatMod(w.RadixPos[size_t(b)], period)));
    w.Graph.SetBodyColor(b);
    w.Graph.SetLineStyle(0, 0, 0.2f);
    w.Graph.Line(left + w.DayScale, y, right, y);
    w.Graph.DrawGlyphShrunk(50, b, right + 5, y - 3);
  }
}

// The degrees within the sign along the left edge, every `step` up to `top` degrees.
void DrawScaleLabels(TFormEphemGraph& w, int step, int top, int f) {
  w.Graph.SetColor(kGraphTextColor);
  w.Graph.SetFont(37);
  w.Graph.SetTextAlign(TA_RIGHT);
  for (int g = 0; g <= top; g += step)
    w.Graph.TextOutF(QString::number(g % 30) + u'°', float(w.LeftMargin) - 8, kTop + float(f * g));
  w.Graph.SetTextAlign(TA_LEFT);
}
}  // namespace

// ---- The dials ----

void TFormEphemGraph::Draw360(int page, int first, int last) {
  const int f = BeginDial(40, 111, first, last);
  const float left = float(LeftMargin), right = left + float(DaysOnPage) * DayScale, bottom = kTop + 360;
  const TColor grid = GridColor(*this);
  DrawDayLines(*this, first, last);
  int sign = 1;
  for (int g = 0; g <= 360; ++g) {
    const float y = kTop + float(f * g);
    if (g % 5 == 0) {
      Graph.SetLineStyle(0, 0, 0.3f);
      Graph.SetColor(kTickColor);
      Graph.Line(left + DayScale, y, left + DayScale + 2, y);
    }
    const bool ten = g % 10 == 0;
    Graph.SetLineStyle(0, 0, ten ? 0.5f : 0.3f);
    Graph.SetColor(g % 30 == 0 ? kHeaderColor : grid);
    if (ZoomStep > 6 || ten) Graph.Line(g % 30 == 0 ? left - 37 : left, y, right, y);
    if (g % 30 == 0 && sign < 13) {
      float sx = left - 37, sy = y + 15;
      Graph.ShrinkScale(30, sx, sy);
      Graph.DrawSignCentered(sign, sx, sy);
      Graph.RestoreScale();
      ++sign;
    }
    if (ten) {
      Graph.SetLineStyle(0, 0, 0.5f);
      Graph.SetColor(kTickColor);
      Graph.Line(left + DayScale, y, left + DayScale + (g % 30 == 0 ? 5 : 3), y);
    }
  }
  Graph.SetColor(kTickColor);
  Graph.SetLineStyle(0, 0, 0.5f);
  Graph.Line(left + DayScale, kTop, left + DayScale, bottom);
  Graph.SetLineStyle(0, 0, 0.3f);
  DrawHeader(first, last, 4, 4);
  Graph.SetFont(37);
  DrawRadixAngles(*this, {16, 17, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43}, 360.0, f, 0);
  DrawCurves(first, last, Dial360);
  DrawScaleLabels(*this, 5, 360, f);
  DrawMarks(Dial360);
  DrawTitles(Graph, *Event, left, bottom + 20, bottom + 35, 11, 16, QStringLiteral("grE_title"), QString());
  EndDial(page);
}

void TFormEphemGraph::Draw30(int page, int first, int last) {
  const int f = BeginDial(40, 111, first, last);
  const float left = float(LeftMargin), right = left + float(DaysOnPage) * DayScale, bottom = kTop + 360;
  const TColor grid = GridColor(*this);
  DrawDayLines(*this, first, last);
  for (int g = 0; g <= 30; ++g) {
    const float y = kTop + float(f * g);
    Graph.SetLineStyle(0, 0, 0.3f);
    Graph.SetColor(kTickColor);
    Graph.Line(left + DayScale, y, left + DayScale + 2, y);
    if (g % 5 == 0) Graph.Line(left + DayScale, y, left + DayScale + 3, y);
    const bool ten = g % 10 == 0;
    Graph.SetLineStyle(0, 0, ten ? 0.5f : 0.3f);
    Graph.SetColor(g % 30 == 0 ? kHeaderColor : grid);
    Graph.Line(g % 30 == 0 ? left - 37 : left, y, right, y);
    if (ten) {
      Graph.SetLineStyle(0, 0, 0.5f);
      Graph.SetColor(kTickColor);
      Graph.Line(left + DayScale, y, left + DayScale + 4, y);
    }
  }
  Graph.SetColor(kTickColor);
  Graph.SetLineStyle(0, 0, 0.5f);
  Graph.Line(left + DayScale, kTop, left + DayScale, bottom);
  Graph.SetLineStyle(0, 0, 0.3f);
  DrawHeader(first, last, 4, 4);
  Graph.SetFont(35);
  DrawRadixAngles(*this, {16, 17, 33, 34, 36, 37}, 30.0, f, -4);
  DrawRadixBodies(*this, 30.0, float(f));
  DrawCurves(first, last, Dial30);
  DrawScaleLabels(*this, 1, 30, f);
  DrawMarks(Dial30);
  DrawTitles(Graph, *Event, left, bottom + 20, bottom + 35, 11, 16, QStringLiteral("grE_title_30"), QString());
  EndDial(page);
}

void TFormEphemGraph::DrawUranian(int page, int first, int last) {
  const int f = BeginDial(50, 216, first, last);
  const float left = float(LeftMargin), right = left + float(DaysOnPage) * DayScale, bottom = kTop + 360;
  const TColor grid = GridColor(*this);
  Graph.SetFont(11);
  for (int k = 0; k <= 45; ++k) {
    const float y = kTop + float(2 * f * k);
    if (k == 0 || k == 45) {
      Graph.SetLineStyle(0, 0, 0.5f);
      Graph.PatternLine(0, grid, left, y, right, y);
      continue;
    }
    Graph.SetColor(grid);
    Graph.SetLineStyle(0, 0, k % 15 == 0 ? 0.5f : 0.3f);
    Graph.Line(left + DayScale, y, right, y);
  }
  Graph.SetLineStyle(0, 0, 0.5f);
  Graph.SetColor(grid);
  Graph.SetFillColor(0xFFFFFF);
  Graph.Rectangle(left - 37, kTop, left + DayScale, bottom);
  Graph.SetLineStyle(0, 0, 0.3f);
  Graph.SetColor(grid);
  for (int k = 5; k <= 40; k += 5) Graph.Line(left - 37, kTop + float(2 * f * k), left + DayScale, kTop + float(2 * f * k));
  Graph.Line(left - 16, kTop, left - 16, bottom);
  for (int d = first + 1; d <= last; ++d) {
    const float x = left + float(d - first) * DayScale;
    Graph.Line(x, kTop, x, bottom);
  }
  // Row k holds the longitudes whose value modulo 45 is k: beside the two numbers of the
  // row, the signs whose degree that is on the rows that name one.
  struct TSignRow {
    int k, first, second;
  };
  static const TSignRow kSignRows[] = {{3, 1, 2},   {7, 4, 5},   {10, 7, 8},  {13, 10, 11}, {18, 3, 1},  {22, 6, 4},
                                       {25, 9, 7},  {28, 12, 10}, {33, 2, 3}, {37, 5, 6},   {40, 8, 9},  {43, 11, 12}};
  Graph.SetColor(kGraphTextColor);
  Graph.SetFont(10);
  Graph.SetTextAlign(TA_LEFT);
  for (int k = 0; k <= 44; ++k) {
    const float y = float(RoundEven(kTop + 2 * f * k));
    Graph.SetColor(kGraphTextColor);
    Graph.SetFont(10);
    Graph.TextOutF(QString::number(k % 15), left - 34, y);
    Graph.TextOutF(QString::number(k % 15 + 15), left - 12, y);
    for (const TSignRow& r : kSignRows) {
      if (r.k != k) continue;
      for (const auto& [sign, at] : {std::pair{r.first, left - 24.5f}, std::pair{r.second, left - 3.0f}}) {
        float sx = at, sy = y + 1;
        Graph.ShrinkScale(55, sx, sy);
        Graph.DrawSignCentered(sign, sx, sy);
        Graph.RestoreScale();
      }
    }
  }
  DrawHeader(first, last, 19, 5);
  DrawRadixBodies(*this, 45.0, float(2 * f));
  DrawCurves(first, last, DialUranian);
  DrawMarks(DialUranian);
  DrawTitles(Graph, *Event, left, bottom + 33 - DayScale, bottom + 40, 12, 0, QStringLiteral("grE_title_u"),
             QStringLiteral(" ") + GetResText(QStringLiteral("grE_title_u_mode")));
  EndDial(page);
}
