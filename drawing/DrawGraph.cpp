#include "drawing/DrawGraph.h"

#include "foundation/AppSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Variables.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cassert>

bool IsPrinting = false;
bool IsPrintImage = false;
bool IsPrintPageImage = false;
bool IsExportingImage = false;
QImage* ExportBitmap = nullptr;
bool IsBuildingDcPage = false;
TPrintJobState PrintJob;

bool GreyMode = false;
TColor TextBackColor = 15;
bool WideScreen = false;
int ScreenDrawingWidth = 800;
int MainMonitorIndex = 0;

// ---------------------------------------------------------------------------
// Screen reference widths

namespace {

struct MonitorMetrics {
  int Width = 1024, Height = 768;
  double Dpi = 96;
};

MonitorMetrics MetricsOf(const QScreen* screen) {
  MonitorMetrics m;
  if (!screen) return m;
  const QRect g = screen->geometry();
  m.Width = g.width();
  m.Height = g.height();
  m.Dpi = screen->logicalDotsPerInch();
  return m;
}

// The monitor holding the point 40 pixels inside the main window's saved corner (the
// last one that holds it), else the first.
MonitorMetrics ReferenceMonitor() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return {};
  const QPoint probe(Vars.MainWindowLeft + 40, Vars.MainWindowTop + 40);
  const QScreen* found = nullptr;
  for (const QScreen* s : screens)
    if (s->geometry().contains(probe)) found = s;
  return MetricsOf(found ? found : screens.first());
}

MonitorMetrics MainMonitor() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return {};
  const int i = MainMonitorIndex >= 0 && MainMonitorIndex < screens.size() ? MainMonitorIndex : 0;
  return MetricsOf(screens.at(i));
}

bool IsWide(int width, int height) { return height > 0 && double(width) / height > 1.45; }

}  // namespace

int ScreenDrawingWidthFor(int width, int height, double dpi) {
  int w = IsWide(width, height) ? RoundEven(height * 4.0 / 3.0) : RoundEven(width * 95.0 / 100.0);
  if (dpi > 130) w -= 20;
  return w;
}

int ReferenceScreenWidthFor(int width, int height, double dpi) {
  int w = IsWide(width, height) ? RoundEven(height * 4.0 / 3.0) : width;
  if (dpi > 130) w -= 20;
  return w;
}

void UpdateScreenDrawingWidth() {
  const MonitorMetrics m = ReferenceMonitor();
  WideScreen = IsWide(m.Width, m.Height);
  ScreenDrawingWidth = ScreenDrawingWidthFor(m.Width, m.Height, m.Dpi);
}

int ReferenceScreenWidth() {
  const MonitorMetrics m = ReferenceMonitor();
  return ReferenceScreenWidthFor(m.Width, m.Height, m.Dpi);
}

namespace {

int RoundOrTruncate(double v, bool truncate) {
  if (!std::isfinite(v)) return 0;
  return truncate ? int(std::trunc(v)) : RoundEven(v);
}

}  // namespace

int ScaleToScreen(double value, bool truncate) {
  const int width = ReferenceScreenWidth();
  if (IsPrinting || width <= 900) return RoundOrTruncate(value, truncate);
  return RoundOrTruncate(value * width / 800.0, truncate);
}

double ScaleToScreenF(double value) {
  const int width = ReferenceScreenWidth();
  if (IsPrinting || width <= 900) return value;
  const double v = value * width / 800.0;
  return std::isfinite(v) ? v : 0.0;
}

int UnscaleFromScreen(double value) {
  const int width = ReferenceScreenWidth();
  if (IsPrinting || width <= 900) return RoundEven(value);
  return RoundOrTruncate(value / width * 800.0, false);
}

int ScaleToMonitorWidth(double value, bool truncate) {
  const int width = MainMonitor().Width;
  if (IsPrinting || width <= 900) return RoundOrTruncate(value, truncate);
  return RoundOrTruncate(value * width / 800.0, truncate);
}

float UnscaleFromMonitorWidth(double value) {
  if (IsPrinting) return float(value);
  const int width = MainMonitor().Width;
  if (width <= 0) return float(value);
  return float(RoundEven(value / width * 800.0));
}

// ---------------------------------------------------------------------------
// Printer units

int PrinterPixelsToMM(int pixels) {
  return PrintJob.PixelsPerInchX > 0 ? int(pixels * 25.4 / PrintJob.PixelsPerInchX) : 0;
}
int PrinterPixelsToMMY(int pixels) {
  return PrintJob.PixelsPerInchY > 0 ? int(pixels * 25.4 / PrintJob.PixelsPerInchY) : 0;
}
int MMToPrinterPixelsX(double mm) { return int(mm * PrintJob.PixelsPerInchX / 25.4); }
int MMToPrinterPixelsY(double mm) { return int(mm * PrintJob.PixelsPerInchY / 25.4); }

int PrintContentBottom() {
  if (Vars.AlignHeaderToTop) return PrintJob.FooterBaseline - 2 * PrintJob.LineHeight;
  return PrintJob.PrintableBottom - PrintJob.LineHeight / 2;
}

// ---------------------------------------------------------------------------
// Polygons of the image path

int CircleEdgeCount(double worldRadius, double scale) {
  int edges = worldRadius >= 20 ? 90 : 20;
  if (scale > 2.5) edges *= 2;
  return edges;
}

namespace {
TFixedPoint Fixed(double x, double y) { return {int32_t(std::lround(x * 65536.0)), int32_t(std::lround(y * 65536.0))}; }
QPointF FromFixed(const TFixedPoint& p) { return {p.X / 65536.0, p.Y / 65536.0}; }
}  // namespace

void EllipsePoints(int n, std::vector<TFixedPoint>& points, double cx, double cy, double rx, double ry) {
  assert(n >= 2 && "edges must be >= 2");
  if (n < 2) return;
  points.resize(n);
  for (int i = 0; i < n; ++i) {
    const double t = i * 2 * M_PI / (n - 1);
    points[i] = Fixed(cx + rx * std::cos(t), cy + ry * std::sin(t));
  }
  points[n - 1] = points[0];
}

void RotatedEllipsePoints(int n, bool append, std::vector<TFixedPoint>& points, double cx, double cy, double rx,
                          double ry, double rotation) {
  assert(n >= 2 && "edges must be >= 2");
  if (n < 2) return;
  const double r = rotation * M_PI / 180.0;
  const double cr = std::cos(r), sr = std::sin(r);
  std::vector<TFixedPoint> made(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = i * 2 * M_PI / n;
    made[i] = Fixed(cx - rx * std::cos(t) * cr + ry * std::sin(t) * sr, cy + rx * std::cos(t) * sr + ry * std::sin(t) * cr);
  }
  if (!append) {
    points = std::move(made);
    return;
  }
  points.insert(points.end(), made.rbegin(), made.rend());
}

// ---------------------------------------------------------------------------
// Tgraph

Tgraph::Tgraph() { UpdateScreenDrawingWidth(); }

Tgraph::~Tgraph() { EndPainting(); }

void Tgraph::SetBitmap(QImage* bitmap) {
  if (bitmap == Bitmap) return;
  EndPainting();
  Bitmap = bitmap;
}

void Tgraph::EndPainting() {
  if (bitmapPainter_) {
    if (bitmapPainter_->isActive()) bitmapPainter_->end();
    bitmapPainter_.reset();
  }
}

QPainter* Tgraph::GetDC() {
  if (IsPrinting) return PrintJob.PrinterDC;
  if (Bitmap && !Bitmap->isNull()) {
    if (!bitmapPainter_) {
      bitmapPainter_ = std::make_unique<QPainter>();
      if (!bitmapPainter_->begin(Bitmap)) {
        bitmapPainter_.reset();
        return nullptr;
      }
      bitmapPainter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return bitmapPainter_.get();
  }
  if (Canvas) return Canvas;
  return StoredDC;
}

TColor Tgraph::ResolveColor(TColor value) {
  TColor c = PaletteColor(value);
  if (c > 0x02000000) c -= 0x02000000;
  return c;
}

TColor Tgraph::GetPenColor() const { return ResolveColor(PenColor); }

void Tgraph::SetColor(TColor value) { PenColor = PaletteColor(value); }
TColor Tgraph::GetColor() { return GetPenColor(); }

void Tgraph::SetBodyColor(int code) {
  const TColor entry = code >= 0 && code < PointCount ? Vars.PlanesColors[code] : 0;
  const TColor plain = PaletteColor(entry);
  if (plain == DrawPalette[14] || plain == DrawPalette[15])
    PenColor = RGBColor(255, 220, 0);
  else if (entry == 0 || (code >= 12 && code <= 14) || (code >= 23 && code <= 25))
    PenColor = RGBColor(132, 132, 132);
  else
    PenColor = entry;
}

void Tgraph::SetLineStyle(uint8_t style, uint16_t, float width) {
  PenStyle = style;
  PenWidth = style != 0 ? 1.0f : width;
}

void Tgraph::SetDrawAttribute(uint8_t kind, TColor value) {
  switch (kind) {
    case 0:
    case 5: SetColor(value); break;
    case 3: SetFillColor(value); break;
    case 6: SetLineStyle(uint8_t(value), 0, PenWidth); break;
    default: break;
  }
}

void Tgraph::SetFillStyle(int16_t pattern, TColor colour) {
  FillPattern = pattern;
  FillColor = colour;
}

void Tgraph::SetTextAlign(int16_t flags) { TextAlign = flags; }
void Tgraph::SetFont(int number) { FontNumber = number; }

// ---- Scale ----

void Tgraph::ResetScale() {
  Scale = IsPrinting ? PrintJob.PageWidth / 800.0f : ScreenDrawingWidth / 800.0f;
  TextAlign = TA_LEFT;
}

void Tgraph::ResetScale640() {
  Scale = IsPrinting ? PrintJob.PageWidth / 640.0f : ScreenDrawingWidth / 640.0f;
  TextAlign = TA_LEFT;
}

void Tgraph::FitScaleToWidth() {
  if (IsPrinting)
    Scale = PrintJob.PageWidth / 640.0f;
  else
    ResetScale640();
  TextAlign = TA_LEFT;
}

void Tgraph::FitScaleToPage() {
  if (IsPrinting)
    Scale = (PrintJob.Landscape ? PrintJob.PageHeight : PrintJob.PageWidth) / 640.0f;
  else
    ResetScale640();
  if (Scale == 0) Scale = 1.0f;
  if (PrintJob.Open) {
    PrintJob.TopWorld = RoundEven(MMToPrinterPixelsX(9) / Scale);
    PrintJob.BottomWorld = RoundEven(PrintJob.PrintableBottom / Scale);
  }
  TextAlign = TA_LEFT;
}

void Tgraph::ScaleToPageWidth() {
  Scale = IsPrinting ? PrintJob.PageWidth / 640.0f : ReferenceScreenWidth() / 640.0f;
  if (Scale == 0) Scale = 1.0f;
  TextAlign = TA_LEFT;
}

void Tgraph::ShrinkScale(float percent, float& x, float& y) {
  if (Scale == 0) Scale = 1.0f;
  SavedScale = Scale;
  const float old = Scale;
  Scale = Scale - Scale * percent / 100.0f;
  if (Scale != 0) {
    x = x / Scale * old;
    y = y / Scale * old;
  }
}

int Tgraph::ToDevice(float length) { return RoundEven(double(Scale) * length); }
float Tgraph::ToDeviceF(float length) { return Scale * length; }
float Tgraph::ToWorldF(float length) {
  if (Scale == 0) {
    Scale = 1.0f;
    return 0;
  }
  return length / Scale;
}
int Tgraph::ToWorld(float length) { return RoundEven(ToWorldF(length)); }

void Tgraph::RectToDevice(QRect& rect) {
  int l, t, r, b;
  rect.getCoords(&l, &t, &r, &b);
  rect.setCoords(ToDevice(l), ToDevice(t), ToDevice(r), ToDevice(b));
}

QRect Tgraph::RectFToDevice(float x1, float y1, float x2, float y2) {
  QRect r;
  r.setCoords(ToDevice(x1), ToDevice(y1), ToDevice(x2), ToDevice(y2));
  return r;
}

QRect Tgraph::IntRectToDevice(int x1, int y1, int x2, int y2) { return RectFToDevice(x1, y1, x2, y2); }

void Tgraph::PointToDevice(QPoint& point) { point = QPoint(ToDevice(point.x()), ToDevice(point.y())); }

void Tgraph::ToDeviceF4(float& a, float& b, float& c, float& d) {
  a = ToDeviceF(a);
  b = ToDeviceF(b);
  c = ToDeviceF(c);
  d = ToDeviceF(d);
}

// ---- Pens ----

QPen Tgraph::ContextPen() const {
  QPen pen(ToQColor(GetPenColor()));
  pen.setWidthF(RoundEven(std::max(double(Scale) * PenWidth, 1.0)));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (PenStyle) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    case 5: pen.setStyle(Qt::NoPen); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  return pen;
}

QBrush Tgraph::FillBrush() const {
  if (NoFill) return Qt::NoBrush;
  return QBrush(ToQColor(FillColor));
}

// ---- Commands ----

void Tgraph::PutPixel(int x, int y, TColor colour) {
  Cmd.Code = 13;
  Cmd.P[0] = ToDeviceF(x);
  Cmd.P[1] = ToDeviceF(y);
  Cmd.Color = colour;
  Execute();
}

TColor Tgraph::GetPixel(int x, int y) {
  if (Bitmap && x >= 0 && y >= 0 && x < Bitmap->width() && y < Bitmap->height()) {
    const QRgb p = Bitmap->pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
  }
  return 0;
}

void Tgraph::Line(float x1, float y1, float x2, float y2) {
  if (QCoreApplication::closingDown()) return;
  Cmd.Code = 14;
  Cmd.P[0] = ToDeviceF(x1);
  Cmd.P[1] = ToDeviceF(y1);
  Cmd.P[2] = ToDeviceF(x2);
  Cmd.P[3] = ToDeviceF(y2);
  Cmd.PenColor = PenColor;
  Cmd.PenWidth = ToDeviceF(PenWidth);
  Cmd.PenStyle = PenStyle;
  Execute();
}

void Tgraph::MoveTo(float x, float y) {
  Cmd.Code = 0;
  Cmd.P[0] = ToDeviceF(x);
  Cmd.P[1] = ToDeviceF(y);
  Execute();
}

void Tgraph::LineTo(float x, float y) {
  Cmd.Code = 1;
  Cmd.P[0] = ToDeviceF(x);
  Cmd.P[1] = ToDeviceF(y);
  Cmd.PenColor = PenColor;
  Execute();
}

void Tgraph::Rectangle(float x1, float y1, float x2, float y2) {
  Cmd.Code = 6;
  Cmd.P[0] = ToDeviceF(x1);
  Cmd.P[1] = ToDeviceF(y1);
  Cmd.P[2] = ToDeviceF(x2);
  Cmd.P[3] = ToDeviceF(y2);
  Cmd.Color = FillColor;
  Cmd.PenColor = PenColor;
  Execute();
}

void Tgraph::EraseRect(float x1, float y1, float x2, float y2) {
  const TColor c = IsPrinting ? 17 : 7;
  PenColor = c;
  FillColor = c;
  Rectangle(x1, y1, x2, y2);
}

void Tgraph::FrameOnDC(QPainter* dc, float x1, float y1, float x2, float y2) {
  if (!dc) return;
  dc->setRenderHint(QPainter::Antialiasing, false);
  dc->setPen(ContextPen());
  dc->setBrush(Qt::NoBrush);
  const QPointF a(RoundEven(x1), RoundEven(y1)), b(RoundEven(x2), RoundEven(y1)), c(RoundEven(x2), RoundEven(y2)),
      d(RoundEven(x1), RoundEven(y2));
  const QPointF outline[5] = {a, b, c, d, a};
  dc->drawPolyline(outline, 5);
}

void Tgraph::FrameRect(float x1, float y1, float x2, float y2) {
  Cmd.Code = 9;
  Cmd.P[0] = ToDeviceF(x1);
  Cmd.P[1] = ToDeviceF(y1);
  Cmd.P[2] = ToDeviceF(x2);
  Cmd.P[3] = ToDeviceF(y2);
  Cmd.PenColor = PenColor;
  Execute();
}

void Tgraph::FrameRectI(int x1, int y1, int x2, int y2) { FrameRect(x1, y1, x2, y2); }

void Tgraph::BevelRect(const QRectF& rect, TColor outer, TColor inner) {
  const float l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
  PenColor = outer;
  Line(l, t, r, t);
  Line(r, t, r, b);
  Line(r, b, l, b);
  Line(l, b, l, t);
  PenColor = inner;
  Line(l + 0.5f, t + 0.5f, r - 0.5f, t + 0.5f);
  Line(r - 0.5f, t + 0.5f, r - 0.5f, b - 0.5f);
  Line(r - 0.5f, b - 0.5f, l + 0.5f, b - 0.5f);
  Line(l + 0.5f, b - 0.5f, l + 0.5f, t + 0.5f);
}

void Tgraph::PrepareArc(int code, TGraphCommand& record, float x, float y, float rx, float ry, float start,
                        float end) {
  const double s = start * M_PI / 180.0, e = end * M_PI / 180.0;
  record.Code = code;
  record.P[0] = ToDeviceF(x - rx);
  record.P[1] = ToDeviceF(y - ry);
  record.P[2] = ToDeviceF(x + rx);
  record.P[3] = ToDeviceF(y + ry);
  record.P[4] = ToDeviceF(float(x + rx * std::cos(s)));
  record.P[5] = ToDeviceF(float(y - rx * std::sin(s)));
  record.P[6] = ToDeviceF(float(x + ry * std::cos(e)));
  record.P[7] = ToDeviceF(float(y - ry * std::sin(e)));
  record.Color = FillColor;
  record.PenColor = PenColor;
  record.PenWidth = ToDeviceF(PenWidth);
  record.PenStyle = PenStyle;
}

void Tgraph::Arc(float x, float y, float rx, float ry, float start, float end) {
  PrepareArc(5, Cmd, x, y, rx, ry, start, end);
  Execute();
}

void Tgraph::ArcTransparent(float x, float y, float rx, float ry, float start, float end) {
  PrepareArc(4, Cmd, x, y, rx, ry, start, end);
  Execute();
}

void Tgraph::EllipseArc(uint16_t start, uint16_t end, float x, float y, float rx, float ry) {
  PrepareArc(10, Cmd, x, y, rx, ry, start, end);
  Execute();
}

void Tgraph::Sector(uint16_t start, uint16_t end, float x, float y, float rx, float ry) {
  PrepareArc(11, Cmd, x, y, rx, ry, start, end);
  Execute();
}

// The slot only has to exist: it draws the outline of an ellipse of radii a and b.
void Tgraph::Ellipse(uint16_t a, uint16_t b, float x, float y) { EllipseArc(0, 360, x, y, a, b); }

void Tgraph::SetCircleBounds(float& x, float& y, float& r) {
  x = ToDeviceF(x);
  y = ToDeviceF(y);
  r = ToDeviceF(r);
  Cmd.Code = 7;
  Cmd.P[0] = x - r;
  Cmd.P[1] = y - r;
  Cmd.P[2] = x + r;
  Cmd.P[3] = y + r;
  Cmd.Color = FillColor;
  if (Bitmap) {
    Cmd.PenColor = FillColor;
    Cmd.PenWidth = 0;
  } else {
    Cmd.PenColor = PenColor;
    Cmd.PenWidth = ToDeviceF(PenWidth);
  }
}

void Tgraph::FilledCircle(float x, float y, float r) {
  if (PixelTarget()) {
    FilledCircleOnBitmap(x, y, r);
    return;
  }
  SetCircleBounds(x, y, r);
  Cmd.Code = 27;
  Execute();
}

void Tgraph::Circle(bool flag, float x, float y, float r) {
  if (PixelTarget()) {
    const int edges = CircleEdgeCount(r, Scale);
    DrawEllipseOnBitmap(PenColor, ToDeviceF(x), ToDeviceF(y), ToDeviceF(r), ToDeviceF(r), 3, edges, PenWidth, true,
                        false);
    return;
  }
  SetCircleBounds(x, y, r);
  Cmd.Code = flag ? 15 : 25;
  Execute();
}

void Tgraph::FilledCircleOnBitmap(float x, float y, float r) {
  const int edges = Scale > 2.5f ? 180 : 90;
  const float cx = ToDeviceF(x), cy = ToDeviceF(y), rd = ToDeviceF(r);
  if (!NoFill) DrawEllipseOnBitmap(FillColor, cx, cy, rd, rd, 0, edges, PenWidth, true, true);
  DrawEllipseOnBitmap(PenColor, cx, cy, rd, rd, 0, edges, PenWidth, true, false);
}

void Tgraph::DrawEllipseOnBitmap(TColor colour, float cx, float cy, float rx, float ry, float rotation, int edges,
                                 float penWidth, bool smooth, bool filled) {
  QPainter* dc = GetDC();
  if (!dc || edges < 2) return;
  const QColor c = ToQColor(ResolveColor(colour));
  dc->setRenderHint(QPainter::Antialiasing, smooth);
  const int n = std::max(ToDevice(penWidth - 0.36f), 1);
  const int rings = filled ? 1 : n;
  std::vector<TFixedPoint> fixed;
  for (int i = 0; i < rings; ++i) {
    const double rxi = filled ? rx : rx - i, ryi = filled ? ry : ry - i;
    if (rotation == 0)
      EllipsePoints(edges, fixed, cx, cy, rxi, ryi);
    else
      RotatedEllipsePoints(edges, false, fixed, cx, cy, rxi, ryi, rotation);
    QPolygonF polygon;
    polygon.reserve(int(fixed.size()));
    for (const TFixedPoint& p : fixed) polygon << FromFixed(p);
    if (filled) {
      dc->setPen(Qt::NoPen);
      dc->setBrush(c);
      dc->drawPolygon(polygon, Qt::WindingFill);
    } else {
      QPen pen(c);
      pen.setWidthF(1.0);
      dc->setPen(pen);
      dc->setBrush(Qt::NoBrush);
      dc->drawPolyline(polygon);
    }
  }
}

void Tgraph::FillPolygonAA(const std::vector<QPointF>& points, TColor colour) {
  QPainter* dc = GetDC();
  if (!dc || points.size() < 3) return;
  dc->setRenderHint(QPainter::Antialiasing, true);
  dc->setPen(Qt::NoPen);
  dc->setBrush(ToQColor(ResolveColor(colour)));
  dc->drawPolygon(points.data(), int(points.size()), Qt::WindingFill);
}

void Tgraph::FillPolygon(const QPoint* points, int count) {
  QPainter* dc = GetDC();
  if (!dc || count < 2) return;
  dc->setRenderHint(QPainter::Antialiasing, false);
  dc->setPen(ContextPen());
  dc->setBrush(FillBrush());
  dc->drawPolygon(points, count, Qt::WindingFill);
}

void Tgraph::DrawArrowHead(int size, TColor colour, double x, double y, double angle) {
  const double px = RoundEven(x), py = RoundEven(y);
  auto polar = [&](double a) { return QPoint(ToDevice(RoundEven(px + size * std::cos(a))), ToDevice(RoundEven(py - size * std::sin(a)))); };
  const QPoint pts[4] = {polar(angle), polar(angle + 150 * M_PI / 180), QPoint(ToDevice(px), ToDevice(py)),
                         polar(angle + 210 * M_PI / 180)};
  FillColor = colour;
  if (PixelTarget()) {
    FillPolygonAA({pts[0], pts[1], pts[2], pts[3]}, colour);
    return;
  }
  const TColor kept = PenColor;
  PenColor = colour;
  FillPolygon(pts, 4);
  PenColor = kept;
}

void Tgraph::OutTextXY(int x, int y, const QString& text) {
  Cmd.Code = 3;
  Cmd.P[0] = ToDeviceF(x);
  Cmd.P[1] = ToDeviceF(y);
  Cmd.Text = text.left(150);
  Cmd.Color = PenColor;
  Execute();
}

void Tgraph::OutTextAt(const QString& text, float x, float y) {
  Cmd.Code = 2;
  Cmd.P[0] = ToDeviceF(x);
  Cmd.P[1] = ToDeviceF(y);
  Cmd.Text = text.left(150);
  Cmd.Color = PenColor;
  Execute();
}

void Tgraph::EmbossedLine(float x1, float y1, float x2, float y2) {
  Cmd.Code = 23;
  Cmd.P[0] = ToDeviceF(x1);
  Cmd.P[1] = ToDeviceF(y1);
  Cmd.P[2] = ToDeviceF(x2);
  Cmd.P[3] = ToDeviceF(y2);
  Cmd.PenColor = PenColor;
  Cmd.PenWidth = std::max(1.0f, ToDeviceF(PenWidth));
  Execute();
}

void Tgraph::EmbossedLineAA(TColor pen, TColor fill, float x1, float y1, float x2, float y2) {
  PenColor = pen;
  FillColor = fill;
  Cmd.Code = 26;
  Cmd.P[0] = ToDeviceF(x1);
  Cmd.P[1] = ToDeviceF(y1);
  Cmd.P[2] = ToDeviceF(x2);
  Cmd.P[3] = ToDeviceF(y2);
  Cmd.PenColor = pen;
  Cmd.Color = fill;
  Execute();
}

void Tgraph::LineScaled(float x1, float y1, float x2, float y2) {
  QPainter* dc = GetDC();
  if (!dc) return;
  QPen pen = ContextPen();
  pen.setStyle(Qt::SolidLine);
  dc->setRenderHint(QPainter::Antialiasing, false);
  dc->setPen(pen);
  dc->drawLine(QPointF(RoundEven(x1 * Scale), RoundEven(y1 * Scale)), QPointF(RoundEven(x2 * Scale), RoundEven(y2 * Scale)));
}

void Tgraph::LineDevice(float x1, float y1, float x2, float y2) {
  QPainter* dc = GetDC();
  if (!dc) return;
  dc->setRenderHint(QPainter::Antialiasing, false);
  dc->setPen(ContextPen());
  dc->drawLine(QPointF(RoundEven(x1), RoundEven(y1)), QPointF(RoundEven(x2), RoundEven(y2)));
}

void Tgraph::Polyline(const std::vector<QPointF>& points, TColor colour) {
  PenColor = colour;
  for (size_t i = 1; i < points.size(); ++i) {
    const QPointF& a = points[i - 1];
    const QPointF& b = points[i];
    if (IsPrinting)
      LineScaled(ToWorld(a.x()), ToWorld(a.y()), ToWorld(b.x()), ToWorld(b.y()));
    else
      AALine(GetPenColor(), RoundEven(a.x()), RoundEven(a.y()), RoundEven(b.x()), RoundEven(b.y()), ToDeviceF(PenWidth), 0);
  }
}

void Tgraph::BlendedLine(float x1, float y1, float x2, float y2, TColor colour) {
  QPainter* dc = GetDC();
  if (!dc) return;
  QPen pen(ToQColor(ResolveColor(colour)));
  pen.setWidthF(1.0);
  pen.setCapStyle(Qt::FlatCap);
  dc->setRenderHint(QPainter::Antialiasing, true);
  dc->setPen(pen);
  dc->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Tgraph::PatternLine(int style, TColor colour, float x1, float y1, float x2, float y2) {
  if (style == 0) {
    PenColor = colour;
    const float dx1 = ToDeviceF(x1), dy1 = ToDeviceF(y1), dx2 = ToDeviceF(x2), dy2 = ToDeviceF(y2);
    const bool samePoint = RoundEven(dx1) == RoundEven(dx2) && RoundEven(dy1) == RoundEven(dy2);
    if (AppSettings().DrawFaster || (!Antialias && samePoint))
      LineDevice(dx1, dy1, dx2, dy2);
    else
      AALine(GetPenColor(), dx1, dy1, dx2, dy2, ToDeviceF(PenWidth), 0);
    return;
  }
  float ax = ToDeviceF(x1), ay = ToDeviceF(y1);
  const float bx = ToDeviceF(x2), by = ToDeviceF(y2);
  PenStyle = 0;
  const double n = std::max(std::fabs(bx - ax), std::fabs(by - ay));
  const int steps = RoundEven(n);
  const double ix = n == 0 ? 0 : (bx - ax) / n, iy = n == 0 ? 0 : (by - ay) / n;
  const float w = ToDeviceF(PenWidth);
  PenWidth = 1.0f;
  const TColor c = PaletteColor(colour);
  double px = ax, py = ay;
  for (int k = 0; k <= steps; ++k) {
    px += ix;
    py += iy;
    bool dot = false;
    switch (style) {
      case 1: dot = k % 20 < 7 || k % 20 == 13; break;
      case 2: dot = k % 9 < 5; break;
      case 4: dot = k % 5 < 2; break;
      case 3:
        AADot(c, RoundEven(px), RoundEven(py), w);
        AADot(PaletteColor(15), RoundEven(px) + 1, RoundEven(py) + 1, w);
        break;
      default: break;
    }
    if (dot) AADot(c, float(px), float(py), w);
  }
}

// ---- Antialiasing on the image's pixels ----

void Tgraph::BlendPixel(QImage& image, int x, int y, QRgb target, double c) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
  const QRgb old = line[x];
  const auto mix = [c](int o, int t) { return o + RoundEven((t - o) * c); };
  line[x] = qRgba(mix(qRed(old), qRed(target)), mix(qGreen(old), qGreen(target)), mix(qBlue(old), qBlue(target)), 255);
}

void Tgraph::AADot(TColor colour, float x, float y, float width) {
  QImage* image = PixelTarget();
  if (!image) {
    QPainter* dc = GetDC();
    if (!dc) return;
    dc->setRenderHint(QPainter::Antialiasing, true);
    dc->setPen(Qt::NoPen);
    dc->setBrush(ToQColor(colour));
    const double r = std::max(width / 2.0, 0.5);
    dc->drawEllipse(QPointF(x, y), r, r);
    return;
  }
  const QRgb target = ColorToColor32(colour) | 0xFF000000u;
  const double r = std::max(width / 2.0, 1.0);
  const int w = image->width(), h = image->height();
  const int i0 = std::max(RoundEven(x - r / 2), 0), i1 = std::min(RoundEven(x + r / 2), w);
  const int j0 = std::max(RoundEven(y - r / 2), 0), j1 = std::min(RoundEven(y + r / 2), h);
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      const double d = std::hypot(i - x, j - y);
      const double c = std::clamp(1.0 - (d - 0.5 * r + 0.8) / 1.5, 0.0, 1.0);
      if (c > 0 && j - 1 >= 0) BlendPixel(*image, i, j - 1, target, c);
    }
}

void Tgraph::AALine(TColor colour, float x1, float y1, float x2, float y2, float width, int dash) {
  QImage* image = PixelTarget();
  if (!image) {
    QPainter* dc = GetDC();
    if (!dc) return;
    QPen pen(ToQColor(colour));
    pen.setWidthF(std::max(width, 1.0f));
    pen.setCapStyle(Qt::FlatCap);
    if (dash == 1) pen.setStyle(Qt::DashLine);
    if (dash == 2) pen.setStyle(Qt::DotLine);
    if (dash >= 3) pen.setStyle(Qt::DashDotLine);
    dc->setRenderHint(QPainter::Antialiasing, true);
    dc->setPen(pen);
    dc->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    return;
  }
  const QRgb target = ColorToColor32(colour) | 0xFF000000u;
  double X1 = x1 + 1.0, Y1 = y1 + 1.0, X2 = x2 + 1.0, Y2 = y2 + 1.0;
  const double denom = X1 == X2 ? X1 - (X2 + 0.000001) : X1 - X2;
  const double m = (Y1 - Y2) / denom;
  const double q = Y1 - X1 * m;
  int a = 1, b = 1;
  auto advance = [&]() {
    if (++a > 20) a = 1;
    if (++b > 5) b = 1;
  };
  auto skip = [&]() {
    switch (dash) {
      case 1: return a > 10;
      case 2: return b > 3;
      case 3: return a > 10 && b > 3;
      case 4: return a > 5 && b > 3;
      default: return false;
    }
  };
  AADot(colour, float(X1), float(Y1), width);
  const int W = image->width(), H = image->height();
  if (std::fabs(m) >= 1) {
    const double s = std::fabs(std::sin(std::atan(m)));
    const double band = 5.25 * width / s;
    double h = std::max(Y1, Y2) + 1;
    if (h > H - 1) h = H - 1;
    const int yEnd = int(std::trunc(h - 1));
    for (int y = RoundEven(std::min(Y1, Y2) - 1); y <= yEnd; ++y) {
      advance();
      if (skip()) continue;
      const double xc = (y - q) / m;
      const int xa = RoundEven(xc - band / 2) - 1, xb = RoundEven(xc + band / 2) + 1;
      for (int x = xa; x <= xb; ++x) {
        const double d = std::fabs(xc - x) * s - 0.5 * width + 0.8;
        const double c = std::clamp(1.0 - d / 1.2, 0.0, 1.0);
        if (c > 0 && x >= 0 && x < W && y - 1 >= 0 && y - 1 < H) BlendPixel(*image, x, y - 1, target, c);
      }
    }
    return;
  }
  const double s = std::fabs(std::cos(std::atan(m)));
  const double band = 6.25 * width / s;
  const int xStart = RoundEven(std::min(X1, X2)), xEnd = RoundEven(std::max(X1, X2) - 1);
  for (int pass = 0; pass < 2; ++pass) {
    for (int x = xStart; x <= xEnd; ++x) {
      if (dash != 0) {
        advance();
        if (skip()) continue;
      }
      if (x < 0 || x >= W) continue;
      const double yc = x * m + q;
      const int ya = std::min(RoundEven(yc - band / 2), H), yb = std::min(RoundEven(yc + band / 2), H);
      for (int y = ya; y <= yb; ++y) {
        if (y - 1 < 0 || y - 1 >= H) continue;
        const double d = std::fabs(yc - y) * s - 0.5 * width + 0.8;
        const double c = std::clamp(1.0 - d / 1.5, 0.0, 1.0);
        if (c <= 0) continue;
        if (pass == 0) {
          auto* line = reinterpret_cast<QRgb*>(image->scanLine(y - 1));
          const QRgb old = line[x];
          const auto add = [c](int o, int t) { return std::min(255, o + RoundEven(t * c)); };
          line[x] = qRgba(add(qRed(old), qRed(target)), add(qGreen(old), qGreen(target)), add(qBlue(old), qBlue(target)), 255);
        } else {
          BlendPixel(*image, x, y - 1, target, c);
        }
      }
    }
  }
}

// ---- Execute ----

void Tgraph::ExecuteLine(QPainter* dc) {
  const float keptWidth = PenWidth;
  if (ToDeviceF(PenWidth) < 1.0f) PenWidth = ToWorldF(1.0f);
  const TColor colour = ResolveColor(Cmd.PenColor);
  const float x1 = Cmd.P[0], y1 = Cmd.P[1], x2 = Cmd.P[2], y2 = Cmd.P[3];
  auto gdiLine = [&]() {
    if (!dc) return;
    QPen pen = ContextPen();
    pen.setColor(ToQColor(colour));
    dc->setRenderHint(QPainter::Antialiasing, PixelTarget() == nullptr);
    dc->setPen(pen);
    dc->drawLine(QPointF(RoundEven(x1), RoundEven(y1)), QPointF(RoundEven(x2), RoundEven(y2)));
  };
  if (AppSettings().DrawFaster) {
    gdiLine();
  } else if (!IsPrinting && Antialias && PenStyle == 0) {
    AALine(colour, std::trunc(x1), std::trunc(y1), std::trunc(x2), std::trunc(y2), ToDeviceF(PenWidth), 0);
  } else if (RoundEven(x1) == RoundEven(x2) || RoundEven(y1) == RoundEven(y2) || PenStyle != 0) {
    gdiLine();
  } else {
    AALine(colour, std::trunc(x1), std::trunc(y1), std::trunc(x2), std::trunc(y2), ToDeviceF(PenWidth), 0);
  }
  PenWidth = keptWidth;
}

void Tgraph::ExecuteArc(QPainter* dc, bool transparent, bool pie) {
  const QRectF box(QPointF(Cmd.P[0], Cmd.P[1]), QPointF(Cmd.P[2], Cmd.P[3]));
  const QPointF c = box.center();
  auto angleOf = [&](float x, float y) { return std::atan2(-(y - c.y()), x - c.x()) * 180.0 / M_PI; };
  const double start = angleOf(Cmd.P[4], Cmd.P[5]);
  double span = angleOf(Cmd.P[6], Cmd.P[7]) - start;
  while (span <= 0) span += 360;
  dc->setRenderHint(QPainter::Antialiasing, true);
  QPen pen = ContextPen();
  pen.setColor(ToQColor(ResolveColor(Cmd.PenColor)));
  dc->setPen(pen);
  if (pie) {
    dc->setBrush(FillBrush());
    dc->drawPie(box, RoundEven(start * 16), RoundEven(span * 16));
  } else {
    Q_UNUSED(transparent);
    dc->setBrush(Qt::NoBrush);
    dc->drawArc(box, RoundEven(start * 16), RoundEven(span * 16));
  }
}

void Tgraph::Execute() {
  QPainter* dc = GetDC();
  const auto& P = Cmd.P;
  switch (Cmd.Code) {
    case 0: currentPosition_ = QPointF(RoundEven(P[0]), RoundEven(P[1])); break;
    case 1:
      if (dc) {
        dc->setRenderHint(QPainter::Antialiasing, false);
        dc->setPen(ContextPen());
        const QPointF to(RoundEven(P[0]), RoundEven(P[1]));
        dc->drawLine(currentPosition_, to);
        currentPosition_ = to;
      }
      break;
    case 2:
    case 3:
      if (dc) PaintText(*dc, Cmd.Text, P[0], P[1], Cmd.Color, Cmd.Code == 3);
      break;
    case 4:
    case 5:
    case 10:
      if (dc) ExecuteArc(dc, Cmd.Code == 4, false);
      break;
    case 11:
      if (dc) ExecuteArc(dc, false, true);
      break;
    case 6:
      if (dc) {
        dc->setRenderHint(QPainter::Antialiasing, false);
        dc->setPen(ContextPen());
        dc->setBrush(FillBrush());
        dc->drawRect(QRectF(QPointF(RoundEven(P[0]), RoundEven(P[1])), QPointF(RoundEven(P[2]), RoundEven(P[3]))));
      }
      break;
    case 7:
    case 15:
    case 25:
    case 27:
      if (dc) {
        dc->setRenderHint(QPainter::Antialiasing, true);
        if (Cmd.Code == 7 && Bitmap)
          dc->setPen(Qt::NoPen);
        else
          dc->setPen(ContextPen());
        dc->setBrush(Cmd.Code == 15 || Cmd.Code == 25 ? QBrush(Qt::NoBrush) : FillBrush());
        dc->drawEllipse(QRectF(QPointF(P[0], P[1]), QPointF(P[2], P[3])));
      }
      break;
    case 9: FrameOnDC(dc, P[0], P[1], P[2], P[3]); break;
    case 13:
      if (dc) {
        dc->setRenderHint(QPainter::Antialiasing, false);
        dc->setPen(ToQColor(PaletteColor(Cmd.Color)));
        dc->drawPoint(QPointF(RoundEven(P[0]), RoundEven(P[1])));
      }
      break;
    case 14: ExecuteLine(dc); break;
    case 23:
      if (dc) {
        dc->setRenderHint(QPainter::Antialiasing, false);
        QPen pen(ToQColor(PaletteColor(15)));
        pen.setWidthF(RoundEven(Cmd.PenWidth));
        dc->setPen(pen);
        dc->drawLine(QPointF(RoundEven(P[0]) + 1, RoundEven(P[1]) + 1), QPointF(RoundEven(P[2]) + 1, RoundEven(P[3]) + 1));
        pen.setColor(ToQColor(ResolveColor(Cmd.PenColor)));
        dc->setPen(pen);
        dc->drawLine(QPointF(RoundEven(P[0]), RoundEven(P[1])), QPointF(RoundEven(P[2]), RoundEven(P[3])));
      }
      break;
    case 26:
      if (PixelTarget()) {
        BlendedLine(P[0] + 1, P[1] + 1, P[2] + 1, P[3] + 1, Cmd.Color);
        BlendedLine(P[0], P[1], P[2], P[3], Cmd.PenColor);
      }
      break;
    default: break;
  }
  ReleaseDC();
}
