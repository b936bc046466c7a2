/*
 * Draws a period's declination samples as a picture or as printed pages through one shared
 * routine, DrawBody, which takes the left origin, a vertical shift and whether this is the first
 * page. DrawScreen afterwards turns the found events into Hints, and WriteHintJson reads those
 * together with the event list, so it gives an empty list before a screen drawing. The print path
 * makes no hints. Both paths set the scale of the shared Tgraph first, because positions are
 * computed in world units and converted by it.
 */
#include "techniques/DeclinationGraph.h"

#include "drawing/DrawGraph.h"
#include "drawing/DrawPalette.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/FormatText.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor kGridScreen = 0xFF99BB;
constexpr TColor kGridPrinter = 0xE2A7BA;
constexpr TColor kTitleColour = 0xCE7A30;
constexpr TColor kZeroLine = 0xA3597C;

// The marker of each event kind: its hint size, symbol, colour and style. The symbols are
// those of the program's glyph font (DeclinationMarkGlyph); the radix kinds share the
// symbol of their kind and differ by colour.
struct TMarker {
  int Size;
  const char* Colour;
  const char* Style;
  bool WithPoint;
};
// Indexed directly by the event kind, so the rows must stay in the order of TDeclEventKind, and a
// new kind needs a row here and wider bounds in DeclinationMarkColour and AddMarkerHints.
constexpr TMarker kMarkers[6] = {
    {4, "#9933CC", " font-size: 3.6mm; ", false},   // radix parallel
    {6, "#3333CC", " font-size: 3.6mm; ", false},   // parallel
    {12, "#999999", "font-size:3mm; ", true},       // culmination
    {8, "#FF0385", " font-size: 2.5mm; ", true},    // equator crossing
    {6, "#0099FF", " font-size: 3.6mm; ", false},   // contra-parallel
    {4, "#3333CC", " font-size: 3.6mm; ", false},   // radix contra-parallel
};

// The curve colour of a point: its colour setting, orange where that is the background.
TColor CurveColour(int p) {
  // The comparison is made on the resolved colours, not on the setting's number, so another
  // palette entry of the same colour is replaced too.
  const TColor c = PaletteColor(Vars.PlanesColors[size_t(p)]);
  if (c == PaletteColor(14) || c == PaletteColor(15)) return RGBColor(255, 158, 0);
  return c;
}

// 0° lies at 221, +30° at 71 and -30° at 371, the ends of the step lines in DrawBody. The same 221
// and 5 are written out again there and in AddMarkerHints, so they must change together.
double YOf(double declination, double yoff) { return 221.0 - 5.0 * declination + yoff; }

// The sign is written from the Negative flag, since a value such as -0.5° has no whole degrees to
// carry it. Positive values get a space instead, which keeps the labels equally long.
QString DegreeLabel(double d) {
  const TAngleParts a = SplitAngle(d, TShownTo::Minute);
  return (a.Negative ? QStringLiteral("-") : QStringLiteral(" ")) +
         QStringLiteral("%1° %2").arg(a.Degrees, 2, 10, QLatin1Char('0')).arg(a.Minutes, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString DeclinationMarkGlyph(int eventKind) {
  switch (eventKind) {
    case DeclRadixParallel:
    case DeclParallel: return AspectFamilyGlyph(0);            // ∥
    case DeclContraParallel:
    case DeclRadixContraParallel: return QString(QChar(0x22D5));  // ⋕, equal and parallel
    case DeclCulmination: return QString(QChar(0x2227));          // ∧, the peak
    case DeclEquatorCrossing: return QString(QChar(0x2296));      // ⊖, the line crossed
    default: return QString();
  }
}

// A kind outside 0..5 gives a null string, as DeclinationMarkGlyph does, and never reaches the
// table.
QString DeclinationMarkColour(int eventKind) {
  return eventKind >= 0 && eventKind <= 5 ? QLatin1String(kMarkers[eventKind].Colour) : QString();
}

std::vector<TPointLabel> SortPointLabels(const TDeclinationSearch& search, const std::array<bool, kDeclPointCount>& shown) {
  std::vector<TPointLabel> labels;
  if (search.Declinations.empty()) return labels;
  for (int p = 0; p < kDeclPointCount; ++p)
    if (shown[size_t(p)]) labels.push_back({search.Declinations[0][size_t(p)], p, QRect()});
  // The points enter in ascending number, and the stable sort keeps that order among equal
  // declinations, so the layout of the labels is the same at each drawing.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const TPointLabel& a, const TPointLabel& b) { return a.Declination < b.Declination; });
  return labels;
}

int PointLabelIndex(const std::vector<TPointLabel>& labels, int point) {
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i].Point == point) return int(i);
  return -1;
}

// After a pair has been moved the search starts again from the first pair, because the shifted
// label may now cover one that was already clear. Pairs are parted only while the first rectangle
// has a positive left and top, so the caller must place the labels right of zero.
void SeparatePointLabels(std::vector<TPointLabel>& labels) {
  // A bound on the moves: a crowd of labels at one declination still ends.
  int budget = 20000;
  for (int pass = 0; pass < 3 && budget > 0; ++pass) {
    bool again = true;
    while (again && budget > 0) {
      again = false;
      for (size_t i = 0; i < labels.size() && !again; ++i) {
        // DrawBody draws no label for point 15, so it pushes no other label away.
        if (labels[i].Point == 15) continue;
        for (size_t j = i + 1; j < labels.size() && !again; ++j) {
          bool moved = false;
          while (labels[i].Rect.left() > 0 && labels[i].Rect.top() > 0 && labels[i].Rect.intersects(labels[j].Rect) &&
                 budget-- > 0) {
            // Two equal declinations count as not higher, so the later label goes down, 2 units a
            // move.
            labels[j].Rect.translate(0, labels[j].Declination > labels[i].Declination ? -2 : 2);
            if (labels[j].Rect.top() < 10)
              for (TPointLabel& l : labels) l.Rect.translate(0, 10);
            moved = true;
          }
          again = moved;
        }
      }
    }
  }
}

// The graph and the search are held by reference and must outlive this object; the period and the
// shown points are copies, so later changes to the caller's own do not reach it.
TDeclinationGraph::TDeclinationGraph(Tgraph& graph, const TDeclinationSearch& search, const TDeclinationPeriod& period,
                                     const std::array<bool, kDeclPointCount>& shown, double birthJD)
    : m_graph(graph), m_search(search), m_period(period), m_shown(shown), m_birthJD(birthJD) {}

QString TDeclinationGraph::PeriodTitle() const {
  if (m_period.Kind == 0) return GetResText(QStringLiteral("T1tabdec"));
  if (m_period.Kind == 1) return GetResText(QStringLiteral("T2tabdec"));
  const double start = JulDayOf(m_period.StartDay, m_period.StartMonth, m_period.StartYear);
  return FormatResText(QStringLiteral("T3Tabdec"), MonthNameOf(JulDayMonth(start)), JulDayYear(start));
}

double TDeclinationGraph::BirthdayOffset() const {
  if (m_period.Kind == 2) return 0;
  // A year is one column of 20 units: a birth 182.625 days after 1 January gives 182.625 / 365.25
  // * 20 = 10, half a column. DrawBody and AddMarkerHints both add this shift, which keeps the
  // markers on the curves.
  return (m_birthJD - JulDayOf(1, 1, JulDayYear(m_birthJD))) / 365.25 * 20.0;
}

double TDeclinationGraph::OriginX(int page) const {
  if (!IsPrinting) return LeftMargin;
  return LeftMargin - m_graph.ToWorldF(float(PrintJob.PageWidth) * float(page - 1));
}

// Draws the full width of the graph whatever the page, with no clipping of its own. The order
// matters where things overlap: grid first, then curves, then labels with their leaders. The text
// alignment is left centred, so callers set their own before writing a title.
void TDeclinationGraph::DrawBody(double x0, double yoff, bool firstPage) {
  Tgraph& g = m_graph;
  const TColor grid = IsPrinting ? kGridPrinter : kGridScreen;
  const int n = m_period.DayCount;
  const float thin = IsPrinting ? 1.0f : 0.2f;
  // The date cells under the columns.
  g.SetTextAlign(TA_CENTER);
  const double start = JulDayOf(m_period.StartDay, m_period.StartMonth, m_period.StartYear);
  const int birthYear = JulDayYear(m_birthJD);
  // Picks the ages drawn in colour 12, one in nine. For a birth on 15.6.1980 the sum is 2001 and s
  // is 3; age 7 gives 7 + 3 - 1 = 9, remainder 0, and so do 16 and 25.
  const int s = (DayOfJulDay(m_birthJD) + JulDayMonth(m_birthJD) + birthYear) % 9;
  for (int d = 0; d < n; ++d) {
    const float left = float(x0 + 20.0 * d);
    g.SetFont(22);
    g.SetLineStyle(0, 0, thin);
    g.SetPenColor(grid);
    g.FrameRect(left, float(yoff + 372), left + 20, float(yoff + 409));
    if (m_period.Kind == 2) {
      g.SetColor(0);
      // The day number is taken from the Julian day of each column, so it runs on correctly over
      // the end of a month.
      g.OutTextAt(QStringLiteral("%1").arg(DayOfJulDay(start + d), 2, 10, QLatin1Char('0')), left + 10, float(yoff + 376));
    } else {
      const int age = m_period.YearOffset + d;
      g.SetColor((((age + s - 1) % 9) + 9) % 9 == 0 ? 12 : 0);
      g.OutTextAt(QStringLiteral("%1").arg(age, 2, 10, QLatin1Char('0')), left + 10, float(yoff + 376));
      g.SetFont(16);
      g.TextRotation = 900;
      g.OutTextAt(QString::number(birthYear + age), left + 6, float(yoff + 397));
      // The rotation stays set on the graph, so it is reset before the next column's upright age.
      g.TextRotation = 0;
    }
  }
  // The scale lines, the 0° line in its own colour.
  for (int k = 30; k >= -30; --k) {
    g.SetLineStyle(0, 0, 0.2f);
    g.SetPenColor(k == 0 ? kZeroLine : grid);
    // Here k counts downward from the zero line, the opposite sense to a declination, which is why
    // the scale below writes -k.
    const float y = float(5 * k + yoff + 221);
    g.Line(float(x0), y, float(x0 + 20.0 * n), y);
  }
  if (firstPage) {
    g.SetFont(10);
    for (int k = 30; k >= -30; --k) {
      const int a = std::abs(k);
      const float y = float(5 * k + yoff + 221);
      g.SetLineStyle(0, 0, thin);
      g.SetPenColor(grid);
      const bool longTick = a == 0 || a == 5 || a == 10 || a == 15 || a == 20 || a == 30;
      g.Line(float(x0 - (longTick ? 10 : 5)), y, float(x0), y);
      if (a % 10 == 0) {
        g.SetColor(0);
        g.OutTextAt(QString::number(-k) + QChar(0x00B0), float(x0 - 10), float(5 * k + yoff + 225));
      }
    }
  }
  // The birthday line, then the step lines.
  const double birthday = BirthdayOffset();
  g.SetColor(12);
  g.SetLineStyle(1, 0, 1.0f);
  g.Line(float(x0 + birthday), float(yoff + 41), float(x0 + birthday), float(yoff + 371));
  g.SetLineStyle(0, 0, thin);
  for (int d = 0; d <= n; ++d) {
    g.SetPenColor(grid);
    g.Line(float(x0 + 20.0 * d), float(yoff + 71), float(x0 + 20.0 * d), float(yoff + 371));
  }
  // One curve a shown point.
  g.SetLineStyle(0, 0, IsPrinting ? 2.0f : 1.0f);
  for (int p = 0; p < kDeclPointCount; ++p) {
    if (!m_shown[size_t(p)]) continue;
    std::vector<QPointF> points;
    points.reserve(size_t(n) + 1);
    // A period of n steps has n + 1 samples; the second bound ends the curve early when the search
    // holds fewer. Each y is rounded to a whole world unit, a fifth of a degree, before scaling:
    // 10.07° gives 170.65 and is drawn at 171, like 10°.
    for (int d = 0; d <= n && d < int(m_search.Declinations.size()); ++d)
      points.emplace_back(g.ToDeviceF(float(x0 + 20.0 * d + birthday)),
                          g.ToDeviceF(float(std::round(YOf(m_search.Declinations[size_t(d)][size_t(p)], yoff)))));
    g.DrawPolyline(points, CurveColour(p));
  }
  if (!firstPage) return;
  // The labels at the left, moved apart, each with a leader to its curve's start.
  std::vector<TPointLabel> labels = SortPointLabels(m_search, m_shown);
  for (TPointLabel& l : labels) {
    // With the margin of 70 this is 15. It must stay above zero, or SeparatePointLabels moves
    // nothing.
    const int left = int(x0) / 2 - 20;
    // Seven units above the curve's start, so that the 12-unit box lies about centred on it: 10°
    // gives a top of 164, with the curve at 171.
    const int top = int(std::round(-5.0 * l.Declination)) + 214 + int(yoff);
    l.Rect = QRect(left, top, 12, 12);
  }
  SeparatePointLabels(labels);
  g.SetLineStyle(0, 0, 0.2f);
  for (const TPointLabel& l : labels) {
    if (l.Point == 15) continue;
    const QRect& r = l.Rect;
    g.DrawGlyphShrunk(30, l.Point, float(r.left() - 10), float(r.top()));
    g.SetFont(10);
    g.SetTextAlign(TA_CENTER);
    g.SetPenColor(IsPrinting ? PaletteColor(0) : kTitleColour);
    g.OutTextAt(DegreeLabel(l.Declination), float(r.left() + (IsPrinting ? 12 : 15)), float(r.top() + 4));
    g.SetPenColor(PaletteColor(Vars.PlanesColors[size_t(l.Point)]));
    const float right = float(r.left() + r.width()), bottom = float(r.top() + r.height());
    // The leader ends at the true height of the first sample, even when the label itself was
    // pushed away.
    const float ty = float(std::round(-5.0 * l.Declination) + 221 + yoff);
    if (IsPrinting)
      g.LineScaled(right + 12, bottom, float(x0), ty);
    else
      g.Line(right + 12, bottom, float(x0), ty);
  }
}

void TDeclinationGraph::AddMarkerHint(int size, int eventIndex, const QString& colour, const QString& style,
                                      const QString& glyph,
                                      int point, int y, int x) {
  TDeclHint h;
  // Both corners are converted, so the box grows with the zoom. QRect counts both corners as
  // inside, which makes the width one pixel more than their distance.
  h.Rect = QRect(QPoint(m_graph.ToDevice(float(x - 1)), m_graph.ToDevice(float(y - 2))),
                 QPoint(m_graph.ToDevice(float(x - 1 + size)), m_graph.ToDevice(float(y - 2 + size))));
  // This is the place in the search's event list, not in Hints. The list must therefore not be
  // sorted or cleaned between the drawing and the JSON.
  h.EventIndex = eventIndex;
  h.Html = ColoredGlyphCharHtml(glyph, colour, style);
  if (point >= 0) h.Html += QStringLiteral("<br />") + LittlePointGlyphHtml(point, 1);
  Hints.push_back(h);
}

void TDeclinationGraph::AddMarkerHints(double x0) {
  Hints.clear();
  const double birthday = BirthdayOffset();
  for (size_t i = 0; i < m_search.Events.size(); ++i) {
    const TDeclEvent& e = m_search.Events[i];
    // Only the first point decides whether an event is shown. The range tests guard the two array
    // lookups, so the one on Point1 must come before m_shown is read.
    if (e.Point1 >= kDeclPointCount || !m_shown[e.Point1] || e.EventKind > 5) continue;
    const double x = x0 + birthday + 20.0 * e.DayOffset - 1;
    int X = int(std::nearbyint(x));
    const double dec = e.Declination;
    double y = 0;
    // The contra kinds mirror the value: 10° is marked at 271, the line of -10°. A culmination is
    // set outside its peak: 20° gives 220 - 100 - 8 = 112 against 121 for the curve, and -20°
    // gives 328 against 321.
    switch (e.EventKind) {
      case DeclRadixParallel: y = -5 * dec + 221; break;
      case DeclRadixContraParallel: y = 5 * dec + 221; break;
      case DeclParallel: y = -5 * dec + 221; break;
      case DeclContraParallel: y = 5 * dec + 221; break;
      case DeclCulmination: y = 220 - 5 * dec - 8 * FloatSign(dec); break;
      default: y = 221; X -= 3; break;
    }
    const TMarker& m = kMarkers[e.EventKind];
    AddMarkerHint(m.Size, int(i), QLatin1String(m.Colour), QLatin1String(m.Style), DeclinationMarkGlyph(e.EventKind),
                  m.WithPoint ? e.Point1 : -1, int(std::nearbyint(y)), X);
  }
  // Markers that would cover one another are moved up, a pixel pair at a time.
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i < Hints.size(); ++i)
      for (size_t j = i + 1; j < Hints.size(); ++j) {
        // Bounds one pair to 1000 moves. Only the later marker moves and it may land on another
        // one, hence the repeated passes.
        int guard = 1000;
        while (Hints[i].Rect.intersects(Hints[j].Rect) && guard-- > 0) Hints[j].Rect.translate(0, -2);
      }
}

QImage TDeclinationGraph::DrawScreen(double zoom, int minWidth) {
  Tgraph& g = m_graph;
  if (zoom == 0) zoom = 1.0;
  ScreenOriginX = LeftMargin;
  g.SetScale(float(zoom));
  const double x0 = LeftMargin;
  const int n = m_period.DayCount;
  QImage image(std::max(g.ToDevice(float(x0 + 20.0 * n + 110)), minWidth), g.ToDevice(420),
               QImage::Format_ARGB32);
  // Transparent, but with the page's own colour: the drawing's smoothed pixels blend with it.
  image.fill(qRgba(0xF2, 0xD7, 0xA3, 0));
  {
    // The painter lives in its own block because an image can have only one active painter, and
    // the graph is about to draw on the same image.
    QPainter band(&image);
    band.fillRect(QRectF(QPointF(g.ToDeviceF(float(x0)), g.ToDeviceF(40)),
                         QPointF(g.ToDeviceF(float(x0 + 20.0 * n)), g.ToDeviceF(441))),
                  QColor(255, 255, 255, 0x20));
  }
  g.SetBitmap(&image);
  g.SetTextAlign(TA_LEFT | TA_TOP);
  g.SetFont(12);
  g.SetPenColor(kTitleColour);
  g.OutTextAt(PeriodTitle(), float(x0), 10);
  g.SetFont(8);
  DrawBody(x0, 0, true);
  g.EndPainting();
  // The image is local to this call, so the graph must not keep a pointer to it.
  g.SetBitmap(nullptr);
  // Must run while the scale of this drawing is still set, since the hint boxes are converted with
  // it.
  AddMarkerHints(x0);
  return image;
}

QJsonObject TDeclinationGraph::HintJsonEntry(size_t i) const {
  const TDeclHint& h = Hints[i];
  const TDeclEvent& e = m_search.Events[size_t(h.EventIndex)];
  QString text = GetResText(QLatin1String(DeclEventKindKey(e.EventKind))).trimmed();
  // The test protects the access to the first character when the text is empty.
  if (!text.isEmpty()) text[0] = UpCaseNoAccent2(text[0]);
  QJsonObject o;
  o[QStringLiteral("id")] = QStringLiteral("rectid_%1").arg(i);
  o[QStringLiteral("hint")] = text;
  o[QStringLiteral("text")] = h.Html;
  o[QStringLiteral("left")] = h.Rect.left();
  o[QStringLiteral("top")] = h.Rect.top();
  o[QStringLiteral("width")] = h.Rect.width();
  o[QStringLiteral("height")] = h.Rect.height();
  o[QStringLiteral("p1")] = int(e.Point1);
  o[QStringLiteral("p2")] = int(e.Point2);
  o[QStringLiteral("asp")] = 0;
  o[QStringLiteral("event")] = h.EventIndex;
  return o;
}

QByteArray TDeclinationGraph::WriteHintJson() const {
  QJsonArray list;
  for (size_t i = 0; i < Hints.size(); ++i) list.append(HintJsonEntry(i));
  QJsonObject root;
  root[QStringLiteral("position")] = list;
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void TDeclinationGraph::DrawPrinted(const TPrintHooks& hooks) {
  Tgraph& g = m_graph;
  const bool landscape = PrintJob.Landscape;
  // In landscape the longer side is taken as the width, whichever of the two fields holds it.
  const int pageWidth = landscape ? std::max(PrintJob.PageWidth, PrintJob.PageHeight) : PrintJob.PageWidth;
  g.SetScale(float(pageWidth) / 900.0f);
  g.SetBitmap(nullptr);
  const double yoff = 90;
  int page = 1;
  double x0 = LeftMargin;
  g.SetTextAlign(TA_LEFT | TA_TOP);
  g.SetFont(12);
  g.SetColor(0);
  g.OutTextAt(PeriodTitle(), float(x0), float(yoff + 10));
  g.SetFont(8);
  for (;;) {
    DrawBody(x0, yoff, page == 1);
    if (g.ToWorldF(float(pageWidth)) + std::fabs(x0) >= 20.0 * m_period.DayCount - 20) break;
    if (page > 1) {
      if (hooks.Header) hooks.Header(PeriodTitle());
      if (hooks.Footer) hooks.Footer();
    }
    if (hooks.NewPage) hooks.NewPage();
    ++page;
    // Each page draws the same graph moved left by one more page width, 900 world units at this
    // scale: 70, then -830, then -1730. Computing it from the page number avoids adding up
    // rounding errors.
    x0 = LeftMargin - g.ToWorldF(float(pageWidth) * float(page - 1));
  }
  if (hooks.Header) hooks.Header(PeriodTitle());
}
