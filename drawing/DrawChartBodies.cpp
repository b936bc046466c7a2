// A chart body once its rectangle is known: its glyph, degree label and
// retrograde mark, the arrow of an Ascendant or MC off its cusp, the translucent
// discs of the outer wheels, the dignity disc behind it and its hot spot.
#include "drawing/DrawChart.h"

#include "chart/ChartLabels.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"

namespace {

bool IsVariantPoint(int body) { return (body >= 12 && body <= 14) || (body >= 23 && body <= 25); }
bool IsShortPoint(int body) {
  return body == 10 || body == 11 || body == 15 || body == 16 || body == 17 || body == 28 || body == 29;
}

const TEphem* RecordOfList(TAstroEvent& ev, int k) {
  switch (k) {
    case 4: return &ev.Chart;
    case 5: return &ev.Second;
    case 6: return ev.Wheel3;
    case 7: return ev.Wheel4;
    default: return nullptr;
  }
}

}  // namespace

void TDrawChart::DrawBodyGlyph(int k, int body, const TWRect& rectIn, int cx, int cy, int b, double x) {
  Tgraph& g = *Graph;
  TWRect rect = rectIn;
  const double s = Vars.PlaneScale / 20.0;
  g.GlyphScaling = true;
  const int kind = Event->GetChartKind();
  const bool natal = kind == 107;
  if (Vars.PhaseLune)
    SetMoonPhaseGlyph();
  else
    g.MoonPhase = 8;
  // 2. The longitude the label shows.
  double L;
  if ((SecondAsMain || natal) && !IsPrintPageImage && k == K_NatalPlanes)
    L = Event->GetListedLongitude(true, body, 5);
  else if (b >= 0 && b < DrawnBodyCount && b < DrawnBodies.Count() && kind != 109 &&
           DrawnBodies.Items()[size_t(b)].Body == body)
    L = DrawnBodies.Items()[size_t(b)].Longitude;
  else
    L = Event->GetListedLongitude(true, body, k);
  const bool labels = (IsPrinting || Vars.DegresDessines) && ShowPositionDegrees();
  // 4. The Ascendant or MC off its cusp: a line and an arrow at the house ring.
  if (ShowsAngleArrow(k, body)) {
    const double a = (L - RotationAngle) / 57.29577951308232;
    g.PenColor = TColor(HouseParam);
    g.PenWidth = 2.0f;
    g.Line(float(cx + (HouseRingY + 2) * std::cos(a)), float(cy - (HouseRingY + 2) * std::sin(a)),
           float(cx + HouseRingX * std::cos(a)), float(cy - HouseRingX * std::sin(a)));
    g.PenWidth = 1.0f;
    DrawAngleArrow(TColor(HouseParam), cx + (HouseRingX + 4) * std::cos(a), cy - (HouseRingX + 4) * std::sin(a), a, 18);
  }
  // 5, 6.
  const int m = natal || kind == 109 ? 1 : Vars.Charts_kind;
  const double centreX = (rect.Left + rect.Right) / 2.0, centreY = (rect.Top + rect.Bottom) / 2.0;
  std::array<QPointF, 3> anchors;
  if (x >= 0) anchors = PlaceLabel(rect, body, x).Anchors;
  const bool mainRing = k == K_Planes || SecondRingActive;
  const int design = Vars.ChartType;
  const bool outerNotDrawn = design == 2 || design == 4 || design == 5 || design == 6 || design == 7 || design == 8 ||
                             design == 10 || design > 200;
  auto drawOuterGlyph = [&](float gy) {
    if (k == K_Triple || k == K_Quadri) {
      const TColor disc = k == K_Triple ? RGBColor(106, 183, 200) : RGBColor(237, 125, 43);
      const TColor keptFill = g.FillColor, keptPen = g.PenColor;
      g.FillColor = 0x77000000u | disc;
      g.PenColor = 0x77000000u | disc;
      g.PenWidth = 0.2f;
      g.FilledCircle(float(centreX), float(centreY), rect.Width() / 2.0f + 2);
      g.FillColor = keptFill;
      g.PenColor = keptPen;
    }
    if (k == K_NatalPlanes && Vars.DrawGrayNatalPlanes) GreyMode = true;
    g.DrawGlyphShrunk(RoundEven(32.0 * Vars.PlaneScale / 20.0), body, float(centreX), gy);
    g.PenStyle = 0;
    g.PenWidth = 1.0f;
    GreyMode = false;
  };
  if (labels) {
    // 7. The glyph at the top of its rectangle.
    const bool keptCentred = g.CentredGlyph;
    g.CentredGlyph = true;
    g.TextAlign = TA_CENTER;
    if (mainRing) {
      const double off = IsShortPoint(body) ? 4.5 : IsVariantPoint(body) ? 3.5 : 0;
      const double gy = x < 0 ? rect.Top - off - Vars.PlaneScale / 10.0 : rect.Top - off;
      g.DrawGlyph(body, float(centreX), float(gy));
    } else if (!outerNotDrawn) {
      drawOuterGlyph(float(rect.Top - 1));
    }
    g.CentredGlyph = keptCentred;
    // 8. The degree label.
    const int keptFont = g.FontNumber;
    int font;
    if (x > 0)
      font = m == 3 || m == 4 ? 35 : 27;
    else
      font = m == 3 || m == 4 ? 35 : (mainRing && Vars.PlaneScale >= 13 ? 40 : 37);
    g.PenColor = 0;
    if (IsPrinting) rect.Bottom -= 1;
    QString text;
    // Degrees and minutes from one rounding: the minutes shown carry into the degree.
    const TShownTo shown = Vars.DegresAddMinutes ? TShownTo::Minute : TShownTo::Degree;
    const TAngleParts place = Event->Chart.LocalSpace ? SplitAngle(L, shown, 360) : SplitLongitude(L, shown);
    const QString minutesText = QString::asprintf(" %.2d\u2019", place.Minutes);
    if (ShowPositionDegrees()) {
      if (Event->Chart.LocalSpace) font = 10;
      text = QString::asprintf("%2d\u00B0", place.Degrees);
      if (x < 0 && Vars.DegresAddMinutes) text += minutesText;
    }
    g.FontNumber = font;
    const TEphem* own = RecordOfList(*Event, k);
    const bool retro = own && body >= 0 && body < PointCount && own->Points[size_t(body)].Speed < 0;
    if (x >= 0) {
      g.TextAlign = TA_CENTER;
      g.TextOutF(text, float(anchors[0].x()), float(anchors[0].y() - 5));
      if (Vars.DegresAddMinutes && !text.isEmpty()) {
        g.TextOutF(minutesText, float(anchors[1].x()), float(anchors[1].y() - 3));
        if (retro) g.DrawSmallMark(float(anchors[2].x()), float(anchors[2].y() - 5));
      } else if (retro) {
        g.DrawSmallMark(float(anchors[1].x()), float(anchors[1].y() - 5));
      }
      g.FontNumber = font;
    } else {
      g.TextAlign = TA_CENTER | TA_BOTTOM;
      const float y = float(rect.Bottom + RoundEven(s) - (font == 37 ? 1 : 0));
      const float tx = float(centreX - (retro ? 2 : 0));
      g.TextOutF(text, tx, y);
      if (retro) {
        const float half = g.ToWorldF(float(g.TextWidth(text))) / 2;
        g.DrawSmallMark(tx + half + 3, y + 0.5f);
      }
    }
    g.TextAlign = TA_LEFT;
    g.FontNumber = keptFont;
  } else {
    // 9. The glyph alone.
    if (mainRing) {
      g.DrawGlyph(body, float(centreX), float(centreY + 8 + 300.0 / std::max<int>(1, Vars.PlaneScale)));
    } else if (!outerNotDrawn) {
      drawOuterGlyph(float(rect.Top + RoundEven(220.0 / std::max<int>(1, Vars.PlaneScale))));
      if (HasOuterRings) {
        g.SetBodyColor(body);
        g.PenStyle = k == K_NatalPlanes ? 0 : k == K_Triple ? 2 : 1;
        g.Line(rect.Left, rect.Bottom, rect.Right, rect.Bottom);
        g.PenStyle = 0;
      }
    }
  }
  g.GlyphScaling = false;
  // 11. The hot spot with its hint.
  if (IsPrinting || IsPrintImage || !HotSpots) return;
  QRect device;
  device.setCoords(g.ToDevice(rect.Left), g.ToDevice(rect.Top), g.ToDevice(rect.Right), g.ToDevice(rect.Bottom));
  QString hint;
  QString id = PointElementId(body, k);
  if (k == K_Planes) {
    Event->PointHint(4, body, hint, 0);
  } else {
    if (IsInKindSet(kind) && k <= K_Quadri) {
      const TEphem* wheel = RecordOfList(*Event, k);
      const QString name = k == K_Quadri ? ChartKindLabel(wheel) : wheel ? wheel->Names[D_nom] : QString();
      QString motion;
      Event->DeclinationHint(k, body, motion);
      hint = PlanetName(body) + QStringLiteral(" ") + name + QStringLiteral("\r\n<hr />\r\n") + ZodiacPositionStr(L) + motion;
    } else {
      Event->PointHint(k, body, hint, 0);
    }
    id += QStringLiteral("_2");
  }
  AddHotSpot(body, k, hint, device, id);
}

TDrawChart::LabelPlaces TDrawChart::PlaceLabel(const TWRect& rect, int body, double direction) {
  Tgraph& g = *Graph;
  const int kind = Event->GetChartKind();
  const int m = kind == 107 || kind == 109 ? 1 : Vars.Charts_kind;
  static const double wheels[3] = {15, 25, 34}, local[3] = {18, 34, 44}, plain[3] = {15, 27, 37};
  const double* d = m == 3 || m == 4 ? wheels : Event->Chart.LocalSpace ? local : plain;
  // Measuring text makes a font: the sizes are measured once for a scale and font.
  const int font = m == 3 || m == 4 ? 35 : 27;
  const bool localSpace = Event->Chart.LocalSpace;
  LabelMetrics& sizes = LabelSizes;
  if (sizes.Scale != g.GetScale() || sizes.Font != font || sizes.Local != localSpace || sizes.Height == 0) {
    const int keptFont = g.FontNumber;
    g.FontNumber = font;
    const QString degrees = localSpace ? QStringLiteral("359\u00B0") : QStringLiteral("29\u00B0");
    sizes = {g.GetScale(), font, localSpace, int(std::ceil(g.ToWorldF(float(g.TextWidth(degrees))))),
             int(std::ceil(g.ToWorldF(float(g.TextWidth(QStringLiteral(" 59\u2019")))))),
             int(std::ceil(g.ToWorldF(float(g.TextHeight(degrees)))))};
    g.FontNumber = keptFont;
  }
  const int w = sizes.DegreeWidth, wm = sizes.MinutesWidth, h = sizes.Height;
  LabelPlaces places;
  // The glyph stands g above its rectangle's top (DrawBodyGlyph).
  const int lift = IsShortPoint(body) ? 5 : IsVariantPoint(body) ? 4 : 0;
  places.Boxes.push_back({rect.Left, rect.Top - lift, rect.Right, rect.Bottom});
  const double cx = (rect.Left + rect.Right) / 2.0, cy = (rect.Top + rect.Bottom) / 2.0;
  const double ux = std::cos(direction + M_PI), uy = -std::sin(direction + M_PI);
  // The parts in their order from the glyph: the degree (written from 5 above its
  // anchor), the minutes (3 above), the retrograde mark. Each starts at its distance
  // s + d and moves out while it would touch the glyph or the part before it (glyphs
  // above the reference size, points drawn higher in their rectangle, a label running
  // sideways).
  struct Part {
    int HalfWidth, Above, Height;
  };
  std::vector<Part> parts{{w / 2 + 1, 5, h}};
  if (Vars.DegresAddMinutes) parts.push_back({wm / 2 + 1, 3, h});
  parts.push_back({3, 5, 7});
  const double s = Vars.PlaneScale / 20.0;
  double shift = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    auto boxAt = [&](double t) {
      const int ax = RoundEven(cx + t * ux), ay = RoundEven(cy + t * uy);
      return TWRect{ax - part.HalfWidth, ay - part.Above, ax + part.HalfWidth, ay - part.Above + part.Height};
    };
    auto clear = [&](const TWRect& box) {
      const TWRect wide{box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1};
      for (const TWRect& before : places.Boxes)
        if (RectsIntersect(wide, before)) return false;
      return true;
    };
    double t = s + d[i] + shift;
    const double start = t;
    while (!clear(boxAt(t)) && t < start + 40) t += 1;
    shift += t - start;
    places.Anchors[i] = QPointF(cx + t * ux, cy + t * uy);
    places.Boxes.push_back(boxAt(t));
  }
  return places;
}

void TDrawChart::DrawDignityDisc(int body, int size, int x, int y, double longitude, bool natal) {
  if (!Vars.DrawRulesOnChart || body < 0 || body > 15 || Event->Chart.LocalSpace) return;
  const TColor colour = DignityColor(DignityCodeAt(*Event, body, longitude));
  if (colour == RGBColor(255, 255, 255)) return;
  if (natal && colour == RGBColor(206, 255, 255)) return;
  Tgraph& g = *Graph;
  const TColor keptFill = g.FillColor, keptPen = g.PenColor;
  const int keptNoFill = g.NoFill;
  g.FillColor = colour;
  g.PenColor = colour;
  g.NoFill = 0;
  g.FilledCircle(x, y + 2, size - 5);
  g.FillColor = keptFill;
  g.PenColor = keptPen;
  g.NoFill = keptNoFill;
}

void TDrawChart::SetMoonPhaseGlyph() {
  if (!Vars.PhaseLune) return;
  int p = RoundEven(SunMoonElongation(*Event) / 45.0);
  const double f = Mod360(Event->GetLongitude(0) - (RotationAngle - 180));
  // The rows apply one after the other, each to the result of the one before.
  static const int sunLeft[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  static const int sunTop[8] = {0, 7, 6, 5, 4, 5, 6, 7};
  static const int sunRight[8] = {0, 7, 6, 5, 4, 3, 2, 1};
  if (p == 8) p = 0;
  if (f < 45 || f >= 335) p = sunLeft[p];
  if (f >= 135 && f < 225) p = sunTop[p];
  if (f >= 225 && f <= 335) p = sunRight[p];
  Graph->MoonPhase = p;
}

bool TDrawChart::ShowsAngleArrow(int k, int body) {
  if (Vars.ChartType == 4 || Vars.ChartType == 13) return false;
  if (SecondAsMain && Event->GetChartKind() != 107) return false;
  if (!(k == K_Planes || (k == K_NatalPlanes && SecondRingActive))) return false;
  const int L = RoundEven(Event->GetListedLongitude(true, body, k));
  if (body == 16) return RoundEven(Event->GetLongitude(32)) != L;
  if (body == 17 && !Event->Chart.LocalSpace) {
    const double mc = Event->Chart.VariantType != 0 ? Event->GetLongitude2(17) : Event->GetLongitude(41);
    return RoundEven(mc) != L;
  }
  return false;
}
