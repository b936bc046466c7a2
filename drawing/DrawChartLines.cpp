// Styled lines: aspect lines, sign limits, dial and house lines in five styles,
// dot by dot with the context's smooth dot, or with one pen when "DrawFaster" is on.
#include "drawing/DrawChart.h"

#include "foundation/AppSettings.h"

void TDrawChart::StyledLine(int style, TColor colour, float x1, float y1, float x2, float y2, int last) {
  Tgraph& g = *Graph;
  DrawFasterCopy = AppSettings().DrawFaster;
  if (DrawFasterCopy) {
    PenLine(style, colour, x1, y1, x2, y2, last);
    return;
  }
  double px = g.ToDeviceF(x1), py = g.ToDeviceF(y1);
  const double ex = g.ToDeviceF(x2), ey = g.ToDeviceF(y2);
  g.PenStyle = 0;
  const double dx = ex - px, dy = ey - py;
  const double larger = std::max(std::fabs(dx), std::fabs(dy));
  const int n = RoundEven(larger);
  const double sx = n == 0 ? 0 : dx / n, sy = n == 0 ? 0 : dy / n;
  const float w = g.ToDeviceF(1.9f * float(AppSettings().WidthLineAspect));
  const TColor c = Tgraph::ResolveColor(colour);
  const int period10 = std::max(1, g.ToDevice(10.0f)), period6 = std::max(1, g.ToDevice(6.0f)),
            period4 = std::max(1, g.ToDevice(4.0f));
  for (int i = 0; i <= n; ++i) {
    px += sx;
    py += sy;
    switch (style) {
      case 0: g.AADot(c, RoundEven(px), RoundEven(py), w); break;
      case 1: {
        const int p = i % period10;
        if ((p >= 0 && p <= g.ToDevice(5.0f)) || p == g.ToDevice(7.0f)) g.AADot(c, float(px), float(py), w);
        break;
      }
      case 2: {
        const int p = i % period6;
        if (p >= 0 && p <= g.ToDevice(3.0f)) g.AADot(c, float(px), float(py), w);
        break;
      }
      case 3:
        g.AADot(c, float(px), float(py), w);
        g.AADot(PaletteColor(15), float(px) + 1, float(py) + 1, w);
        break;
      case 4: {
        const int p = g.ToDevice(float(i % period4));
        if (p >= 0 && p <= g.ToDevice(2.0f)) g.AADot(c, float(px), float(py), w);
        break;
      }
      default: break;
    }
  }
}

void TDrawChart::PenLine(int style, TColor colour, float x1, float y1, float x2, float y2, int) {
  Tgraph& g = *Graph;
  QPainter* dc = g.GetDC();
  if (!dc) return;
  double width = g.ToDeviceF(1.2f * float(AppSettings().WidthLineAspect));
  if (g.Scale > 3) width *= 2;
  if (width < 1) width = 1;
  QPen pen(ToQColor(Tgraph::ResolveColor(colour)));
  pen.setWidth(RoundEven(width));
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (style) {
    case 1: pen.setStyle(Qt::DashDotLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  dc->setRenderHint(QPainter::Antialiasing, false);
  dc->setPen(pen);
  dc->drawLine(QPointF(RoundEven(g.Scale * x1), RoundEven(g.Scale * y1)), QPointF(RoundEven(g.Scale * x2), RoundEven(g.Scale * y2)));
}
