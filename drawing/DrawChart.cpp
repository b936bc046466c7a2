// The renderer: construction, the design, Draw and the element kinds.
#include "drawing/DrawChart.h"

#include "drawing/DrawingHost.h"

#include "chart/ChartKindNames.h"
#include "chart/ChartLabels.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/gui/TextureSprites.h"

#include <QFile>
#include <cmath>

// An index outside the built-in list gives an empty string, not an error. GetModelName falls back
// on index 0, so an empty name there means that even the first built-in name could not be had.
QString BuiltInDesignName(int n) {
  const QStringList names = BuiltInDesignNames();
  return n >= 0 && n < names.size() ? names.at(n) : QString();
}

// The order matters: Graph gets its canvas and bitmap before LoadModel, because LoadSprites builds
// each picture with Canvas and Graph's scale. ElementCount starts at -1 and stays so if LoadModel
// returns early on an empty name; the element loop in Draw then runs zero times.
TDrawChart::TDrawChart(TListPlanesPos* hotSpots, QPainter* canvas, QImage* bitmap, TAstroEvent* chart)
    : Event(chart), Canvas(canvas), Graph(std::make_unique<Tgraph>()), HotSpots(hotSpots) {
  DrawFasterCopy = true;
  SecondRingActive = false;
  Graph->Canvas = canvas;
  Graph->SetBitmap(bitmap);
  ElementCount = -1;
  QString name;
  GetModelName(name);
  LoadModel(name);
  Graph->ResetScale();
  Reduced = false;
  BlankPicture.load(LangResPath(QStringLiteral("css/img/blanc-trans-max.png")));
}

// The bitmap was handed in by the caller, so Graph is detached from it here, before the members
// are destroyed.
TDrawChart::~TDrawChart() {
  FreeSprites();
  Graph->SetBitmap(nullptr);
}

// Takes the name at position ChartType of the stored list. A ChartType past the end of the list,
// or an empty entry, gives the name of built-in design 0 instead. With 15 names, ChartType 14 is
// the last one looked up and 15 already falls back.
void TDrawChart::GetModelName(QString& name) {
  const TstringListA& names = Chartsdatas().Names;
  name = Vars.ChartType < names.size() ? names.at(Vars.ChartType) : BuiltInDesignName(0);
  if (name.isEmpty()) name = BuiltInDesignName(0);
}

// The name only decides whether to load at all: an empty one leaves the present elements as they
// are. Which design is read does not depend on it, since LoadDesign goes by the ChartType setting.
// The pictures are released before the array is refilled and loaded again afterwards, because they
// belong to the elements.
void TDrawChart::LoadModel(const QString& name) {
  if (name.isEmpty()) return;
  FreeSprites();
  Chartsdatas().LoadDesign(Elements);
  ElementCount = Chartsdatas().ElementCount();
  LoadSprites();
}

// Drops only the elements' references to their pictures; the elements and their Texture names
// stay, so LoadSprites can load the pictures again.
void TDrawChart::FreeSprites() {
  for (TRecChart& e : Elements) e.Sprite.reset();
}

// Gives each element with a picture name its picture. If neither place holds the file, Sprite
// stays null, so code that uses Sprite has to expect null, as kind 2 does in DrawElement.
void TDrawChart::LoadSprites() {
  for (TRecChart& e : Elements) {
    e.Sprite.reset();
    // Kind 49 keeps packed sign colours in Texture, not a file name, so it must not be looked up
    // on disk.
    if (e.Texture.isEmpty() || e.Figure == 49) continue;
    QString file = e.Texture;
    // Texture is tried as a path as it stands first, and only then as a name in the images folder
    // of the language resources.
    if (!QFile::exists(file)) file = LangResPath(QStringLiteral("images/") + e.Texture);
    if (QFile::exists(file)) e.Sprite = std::make_shared<TspriteImage>(Canvas, Graph->Scale, QColor(), false, file);
  }
}

void TDrawChart::RefreshDC() {
  // The context finds its painter itself (the printer's while printing, the image's,
  // or the canvas); a painter that cannot be had leaves it without one.
  Graph->Canvas = Canvas;
}

// False only for Charts_kind 2 to 4 with a chart kind other than 107 and 109. Charts_kind 3 with
// kind 68 gives false; Charts_kind 1, or kind 107 with any Charts_kind, gives true. Draw changes
// Charts_kind while it runs, so the answer depends on when this is asked.
bool TDrawChart::SkipsOuterRings() const {
  const int kind = Event ? Event->GetChartKind() : 0;
  return !(Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4 && kind != 107 && kind != 109);
}

// Draw uses this to force Charts_kind to 3. Charts_kind 0 and 1 are left alone, as are chart kinds
// 68 and 69 even if they are in the kind set.
bool TDrawChart::NeedsTriWheel() const {
  const int kind = Event ? Event->GetChartKind() : 0;
  return IsInKindSet(kind) && Vars.Charts_kind != 0 && Vars.Charts_kind != 1 && kind != 68 && kind != 69;
}

// Decides whether element kinds 3, 19 and 61 are drawn. A reduced drawing or a missing chart
// answers false before the chart's kind is read.
bool TDrawChart::IsDerivedDrawing() const {
  if (Reduced || !Event) return false;
  const int kind = Event->GetChartKind();
  return IsInKindSet(kind) || kind == 172 || kind == 212 || Event->IsDerivedNotHorary();
}

// The longitude equal to RotationAngle lies to the right of the centre, and longitudes grow
// anticlockwise; y is subtracted because it grows downwards on screen. With RotationAngle 10,
// longitude 100 and r 50, the angle is 90 degrees and the point is (cx, cy - 50).
QPointF TDrawChart::PointOf(double cx, double cy, double longitude, double r) const {
  const double a = (longitude - RotationAngle) / 57.29577951308232;
  return {cx + r * std::cos(a), cy - r * std::sin(a)};
}

// Counts over the 31 points 0 to 30; Draw compares the result with 15 and 22 to choose the glyph
// size.
int TDrawChart::CountActivePoints() const {
  int n = 0;
  for (int p = 0; p <= 30; ++p)
    if (IsActivePoint(p)) ++n;
  return n;
}

// On paper or in a printed image nothing is recorded, and HintRect keeps its former value too.
// QRect's right and bottom are inclusive: a rectangle at left 10 with width 20 is passed on as 10
// and 29.
void TDrawChart::AddHotSpot(int body, int kind, const QString& hint, const QRect& r, const QString& id) {
  if (!HotSpots || IsPrinting || IsPrintImage) return;
  HintRect = r;
  int l, t, rr, b;
  r.getCoords(&l, &t, &rr, &b);
  HotSpots->Add(body, kind, hint, l, t, rr, b, id);
}

// ---------------------------------------------------------------------------
// Draw

void TDrawChart::Draw(int cx, int cy, int selection) {
  if (!Event) return;
  // 1. What Draw changes for its duration.
  const float keptScale = Graph->Scale;
  const bool keptOpts = Vars.Opts[0];
  const int16_t keptPlaneScale = Vars.PlaneScale;
  const int32_t keptChartsKind = Vars.Charts_kind;
  const int keptKind = Event->GetChartKind();
  // Draw changes program-wide settings in Vars, so each way out after this point must go through
  // here: the early return for chart kind 0, the rethrow and the normal end. The pen colour is set
  // to 0, not to its former value. A new temporary change to Vars in Draw needs a kept copy and a
  // line here.
  auto restore = [&]() {
    Vars.PlaneScale = keptPlaneScale;
    Graph->PenColor = 0;
    Graph->Scale = keptScale;
    Event->SetChartKind(keptKind);
    Vars.Opts[0] = keptOpts;
    Vars.Charts_kind = keptChartsKind;
    Graph->EndPainting();
  };
  try {
    // Read from the user's Charts_kind, before steps 8 and 12 replace it.
    HouseHotSpotGroup = Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4 ? -1 : selection;
    SingleCompareKind = keptKind == 143 || keptKind == 166;
    // 2. Crowded charts take smaller glyphs.
    const int active = CountActivePoints();
    // The two steps add up: 16 to 22 active points take 2 off the glyph size, 23 or more take 3
    // off. PlaneScale is put back by restore, so the reductions do not pile up from one drawing to
    // the next.
    if (active > 15) Vars.PlaneScale -= 2;
    if (active > 22) Vars.PlaneScale -= 1;
    // 3.
    if (HotSpots) HotSpots->Reset(0);
    // 4. Design-dependent nudges of the centre.
    if (Vars.ChartType == 1 || Vars.ChartType == 3) cx += 4;
    if (!Reduced && Vars.ChartType != 10) {
      if ((Vars.ChartType == 0 || Vars.ChartType == 11 || Vars.ChartType == 12) && Vars.ZoomPosition > 100 &&
          !IsExportingImage)
        cx -= 12;
      if (WideScreen && !IsExportingImage) cy -= 8;
    }
    // 5.
    if (keptKind == 109 && Vars.HoraryTropical) Vars.Opts[0] = false;
    // 6.
    RefreshDC();
    // Stored after the nudges but before the shift by 200 for full-page designs, so CentreX and
    // CentreY remain the real centre while the local cx and cy may become a corner.
    CentreX = cx;
    CentreY = cy;
    DrawnChartCentreX = cx;
    DrawnChartCentreY = cy;
    // 7.
    if (keptKind == 0) {
      restore();
      return;
    }
    // 8.
    if (keptKind == 122 || (!Event->Chart.LocalSpace && NeedsTriWheel())) Vars.Charts_kind = 3;
    // Comes after the line above so that it wins: kinds 143 and 166 end with Charts_kind 1 even if
    // 3 was just set.
    if (SingleCompareKind) Vars.Charts_kind = 1;
    // 9.
    ScanDesign();
    if (HasFullPageGraph) {
      // Full-page designs are laid out from a corner 200 units left of and above the centre, so
      // the elements get that corner as their cx and cy. A centre of (300, 300) becomes (100,
      // 100).
      cx -= 200;
      cy -= 200;
      if (Vars.PlaneScale > 15) Vars.PlaneScale = 15;
      // The square's layout depends on the glyph size: prepared once it is final.
      if (Square.North)
        PrepareNorthIndianChart();
      else
        PrepareSouthIndianChart();
    }
    // 10.
    if (Vars.Charts_kind == 3 || Vars.Charts_kind == 4) Event->GetWheelLongitude(0, 3);
    // Tests the value as step 8 left it: a 4 that was turned into 3 there does not ask for wheel
    // 4.
    if (Vars.Charts_kind == 4) Event->GetWheelLongitude(0, 4);
    Event->ComputeAspects();
    // Runs after step 5 and overrides it: a variant type from 1 to 19 turns Opts[0] on even where
    // the horary setting had just turned it off.
    if (Event->Chart.VariantType >= 1 && Event->Chart.VariantType <= 19) Vars.Opts[0] = true;
    // 11.
    GlyphRingRadius = 0;
    AspectCircleRadius = 0;
    PointerLineColour = 0;
    // One reading of the clock fills both entries, so the two cannot differ by the time between
    // two calls.
    Event->Work.DrawNowJulDay[0] = Event->Work.DrawNowJulDay[1] = CurrentJulDay();
    for (int i = 0; i < 5; ++i) Event->Work.WheelYears[i] = Vars.EventsYear;
    // 12.
    if ((Vars.ChartType == 2 || Vars.ChartType == 4 || Vars.ChartType == 6 || Vars.ChartType == 7 ||
         Vars.ChartType == 8) &&
        Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4)
      Vars.Charts_kind = 1;
    // 13.
    if (HasOuterRings)
      BuildDrawnBodiesMulti();
    else
      BuildDrawnBodies();
    // 14. The drawing angle of the start of the rotation's sign, where the degree scale
    // and the sign marks begin their steps; from the exact rotation, so that the scale
    // stands on the zodiac to the hundredth of a degree.
    const int s = SignOfLongitude(RotationAngle);
    // Signs count from 1, so 30 * s - 30 is the longitude where sign s begins. With RotationAngle
    // 45 in sign 2, that is 30, and 30 - 45 gives -15: the sign begins 15 degrees before the
    // drawing's zero direction. SignStart100 keeps the angle in hundredths of a degree,
    // SignStartRad in radians.
    const double a = FloatMod(30.0 * s - 30 - RotationAngle, 360);
    SignStart100 = RoundEven(100 * a);
    SignStartRad = float(a / 57.29577951308232);
    // 15.
    SetMoonPhaseGlyph();
    const double keptDial = Dial90Position(*Event, Event->Work.Dial90PointerLongitude);
    // Needed before the element loop, where kinds 8 and 18 draw the lunar houses for system 14.
    if (GetHouseSystem(*Event) == 14) ComputeLunarHouses();
    RefreshDC();
    // Clears the list a second time, so it holds only the spots added from here on.
    if (HotSpots) HotSpots->Reset(0);
    // 16.
    BuildTitles();
    // 17.
    Graph->TextAlign = 0;
    Graph->PenStyle = 0;
    Event->Work.Dial90PointerPosition = keptDial;
    CurrentPanel = -1;
    DialCounter = 0;
    // 18. The elements in design order; one that fails is left out.
    for (int i = 0; i < ElementCount && i < int(Elements.size()); ++i) {
      // Reset for each element, so that one which sets it, or fails halfway, does not pass it on
      // to the next.
      SecondAsMain = false;
      RefreshDC();
      try {
        DrawElement(Elements[size_t(i)], cx, cy);
      } catch (...) {
        // A failing element may have left another context in Graph; the saved one is put back
        // before the next element draws.
        if (SavedDC) Graph->StoredDC = SavedDC;
      }
    }
    // 19.
    Graph->PenColor = 0x82BCE0;
    // The dot is the pen's colour through: the fill left by the last element (black after
    // some) would make a black dot of it.
    Graph->FillColor = Graph->PenColor;
    // Uses CentreX and CentreY, not cx and cy, which a full-page design has shifted to its corner.
    if (Vars.PointInCenterOfChart && !Event->Chart.HelioView) Graph->FilledCircle(CentreX, CentreY, 2.0f);
    // 20. The chart designer's highlight.
    const QRect highlight = DrawingHost().DesignerHighlightRect();
    if (!highlight.isEmpty() && !HasFullPageGraph) {
      Graph->PenColor = 255;
      Graph->PenWidth = 0.5f;
      if (QPainter* dc = Graph->GetDC()) {
        QPen pen(QColor(235, 115, 5));
        pen.setStyle(Qt::DashDotLine);
        pen.setWidth(1);
        dc->setPen(pen);
        dc->setBrush(Qt::NoBrush);
        dc->setRenderHint(QPainter::Antialiasing, true);
        // The ellipse stands 5 units outside the rectangle on each side: left 100 and width 40
        // give 95 to 145. Left plus width is used because QRect's right() is one less.
        dc->drawEllipse(QRectF(QPointF(Graph->ToDevice(highlight.left() - 5), Graph->ToDevice(highlight.top() - 5)),
                               QPointF(Graph->ToDevice(highlight.left() + highlight.width() + 5),
                                       Graph->ToDevice(highlight.top() + highlight.height() + 5))));
      }
    }
  } catch (...) {
    // The settings must be put back before the exception leaves, or the rest of the program would
    // go on with this drawing's Vars.
    restore();
    throw;
  }
  // 21.
  restore();
}

// Reads Charts_kind as Draw has adjusted it, so it has to run after steps 8 and 12. The style
// stored beside each title selects the colour of its mark at the end.
void TDrawChart::BuildTitles() {
  // The titles are HTML (a coloured mark goes before each): names and labels go in escaped.
  TitleCount = 0;
  for (QString& t : Titles) t.clear();
  if (Reduced) return;
  auto add = [&](const QString& text, int style) {
    // Titles has a fixed size; once it is full, further titles are dropped silently.
    if (TitleCount >= int(Titles.size())) return;
    Titles[size_t(TitleCount)] = text;
    TitleStyles[size_t(TitleCount)] = style;
    ++TitleCount;
  };
  const int kind = Event->GetChartKind();
  if (kind == 135 || kind == 153 || kind == 154 || kind == 155 || kind == 160) {
    add(GetResText(QStringLiteral("date_vraie")) +
            FormatTrueDateJulDay(Event->Chart.Date, 2, Event->Chart.Date.GetTrueJulDay()),
        5);
  }
  const bool superimposed = Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4;
  const bool threeOrFour = Vars.Charts_kind == 3 || Vars.Charts_kind == 4;
  if (IsInKindSet(kind) && SingleCompareKind && threeOrFour) {
    add(FormatResText(QStringLiteral("name_natal"), HtmlEscape(Event->Second.Names[D_nom])), 5);
    if (Event->Wheel3) add(FormatResText(QStringLiteral("name_natal"), HtmlEscape(Event->Wheel3->Names[D_nom])), 2);
  } else if (superimposed && IsDerivedKind(kind)) {
    if (threeOrFour && !SingleCompareKind && Event->Wheel3) {
      QString text = HtmlEscape(ChartKindLabel(Event->Wheel3));
      if (IsInKindSet(kind)) text += QStringLiteral(" ") + HtmlEscape(Event->Wheel3->Names[D_nom]);
      add(text, 2);
    }
    if (threeOrFour && SingleCompareKind && Event->Wheel3)
      add(FormatResText(QStringLiteral("name_natal"), HtmlEscape(Event->Second.Names[D_nom])), 5);
    // The fourth wheel gets a title only when its kind differs from the main chart's.
    if (Vars.Charts_kind == 4 && !SingleCompareKind && Event->Wheel4 && Event->Wheel4->Kind != kind) {
      QString text = HtmlEscape(ChartKindLabel(Event->Wheel4));
      if (IsInKindSet(kind)) text += HtmlEscape(Event->Wheel4->Names[D_nom]);
      add(text, 0);
    }
  }
  // Kinds 68 and 69 show no titles at all, so whatever was gathered above is thrown away.
  if (kind == 68 || kind == 69) {
    for (QString& t : Titles) t.clear();
    TitleCount = 0;
  }
  if (!IsPrinting && HasOuterRings) {
    for (int i = 0; i < TitleCount; ++i) {
      const int style = TitleStyles[size_t(i)];
      // Style 0 gives an orange mark, style 2 a blue one. Other styles get a transparent mark,
      // which still takes its room, so all titles begin at the same indent.
      const QString colour = style == 0 ? QStringLiteral("#ED7D2B") : style == 2 ? QStringLiteral("#6AB7C8") : QStringLiteral("transparent");
      Titles[size_t(i)] = QStringLiteral("<span style=\"font-size: 6mm; color: %1\">\u25CF</span>&nbsp;").arg(colour) +
                          Titles[size_t(i)];
    }
  }
}

// ---------------------------------------------------------------------------
// The element kinds

void TDrawChart::DrawElement(TRecChart& e, int cx, int cy) {
  Tgraph& g = *Graph;
  // Cases that don't call this keep the pen and fill of the element before, unless they set them
  // on their own or the drawing method does.
  auto penSetUp = [&]() {
    g.PenColor = TColor(e.Color);
    g.FillColor = TColor(e.BkColor);
    g.PenWidth = float(e.Thick);
  };
  const int kind = e.Figure;
  switch (kind) {
    case 0:
      penSetUp();
      // This circle stands at its own X and Y, not around cx and cy; (0, 0) counts as not placed
      // and draws nothing.
      if (e.X != 0 || e.Y != 0) {
        // Below scale 0.8 a thick pen is cut to 1, so that it does not swamp the small circle.
        if (g.Scale < 0.8f && e.Thick > 1) g.PenWidth = 1.0f;
        g.FilledCircle(e.X, e.Y, e.R);
      }
      break;
    case 2:
      penSetUp();
      if (e.Sprite) {
        const float kept = g.Scale;
        // ResetScale is called only to read the unzoomed scale; the current one is put back at
        // once. The tiled square thus ignores the zoom: with base 2, cx 300 and R 100 it runs from
        // 400 to 800 across.
        g.ResetScale();
        const float base = g.Scale;
        g.Scale = kept;
        QImage* target = IsExportingImage && ExportBitmap ? ExportBitmap : nullptr;
        QPainter exportPainter;
        // While exporting, the tiles go straight onto the export image; if a painter cannot be
        // started on it, the usual context is used. The painter must live until TileRect has
        // returned.
        QPainter* dc = target && exportPainter.begin(target) ? &exportPainter : g.GetDC();
        if (dc)
          e.Sprite->TileRect(*dc, QRectF((cx - e.R) * base, (cy - e.R) * base, 2 * e.R * base, 2 * e.R * base), base);
      }
      break;
    case 3:
    case 7:
    case 13:
      // Kinds 3, 7 and 13 share the degree scale, but kind 3 appears only in derived drawings.
      if (kind == 3 && !IsDerivedDrawing()) break;
      penSetUp();
      if (kind == 3 && Event->Chart.LocalSpace) e.Color = 0;
      g.PenColor = DimForPrint(PaletteColor(TColor(e.Color)));
      // The line is half a unit thinner than the design says: Thick 2 draws at 1.5.
      g.PenWidth = e.Thick - 0.5f;
      DrawDegreeScale(kind == 7 ? 0 : 1, cx, cy, e.X, e.Y, e.W, e.H, e.R);
      break;
    case 5:
      penSetUp();
      DrawTexturedDisc(cx, cy, e.Sprite.get(), e.R);
      break;
    case 6:
      penSetUp();
      if (Vars.Cartesobre) g.FillColor = 15;
      g.FilledCircle(cx, cy, e.R);
      break;
    case 8: {
      const int system = GetHouseSystem(*Event);
      // System 15 draws its sectors even when houses are switched off. The house names of kind 18
      // do the reverse and are left out for system 15.
      if (system != 15 && !Vars.OptionChartDrawHouses) break;
      penSetUp();
      // Set before the drawing calls. Here it comes from H, whereas kinds 14 and 64 take it from
      // BkColor.
      HouseParam = e.H;
      if (system == 15) {
        DrawGauquelinSectors(cx, cy, e.X, e.Y, e.W, 12, e.R);
      } else if (system == 14) {
        DrawLunarHouseLines(cx, cy, e.X, e.Y, e.W, TColor(e.Color), e.R);
      } else {
        HouseRingX = e.X;
        HouseRingY = e.Y;
        DrawHouseRing(cx, cy, e.X, e.Y, e.W, TColor(e.Color), e.R);
      }
      break;
    }
    case 9:
      if (Reduced) break;
      penSetUp();
      // PlaneScale is the size after the reductions for crowded charts, so the ring follows the
      // glyphs: X 200 and size 18 give 182.
      GlyphRingRadius = e.X - Vars.PlaneScale;
      {
        const TKeptValue scaling(g.GlyphScaling, true);
        LayoutTickRing(e.R, cx, cy, e.X, e.Y, e.W, e.H, TColor(e.Color), RotationAngle);
      }
      g.TextAlign = TA_LEFT;
      break;
    case 10:
      if (!Vars.OptionChartDrawSigns) break;
      penSetUp();
      DrawSignGlyphs(cx, cy, e.R);
      break;
    case 11:
      if (!Vars.DrawSignLimits) break;
      penSetUp();
      DrawSignLimitMarks(e.R, cy, cx);
      break;
    case 12:
      if (!Vars.DrawSignLimits) break;
      penSetUp();
      DrawSignLimitLines(cx, cy, e.Y, e.X);
      break;
    case 14:
      if (!Vars.OptionChartDrawHouses) break;
      penSetUp();
      HouseRingX = e.X;
      HouseRingY = e.Y;
      // Without a second or outer ring the labels move 28 units further out: Y 150 gives 178.
      HouseLabelRadius = HasSecondRing || HasOuterOnly ? e.Y : e.Y + 28;
      HouseParam = e.BkColor;
      DrawHouseLines(cx, cy, e.X, e.Y, e.W, TColor(e.Color), TColor(e.BkColor), e.R, false);
      break;
    case 15:
    case 35:
      if (Reduced) break;
      penSetUp();
      GlyphRingRadius = e.X - Vars.PlaneScale;
      LayoutGlyphRing(cx, cy, e.X, e.Y, e.W, e.H, TColor(e.Color));
      break;
    case 16: DrawAspectElement(e, cx, cy); break;
    case 17:
      penSetUp();
      g.Circle(true, cx, cy, e.R);
      break;
    case 18: {
      const int system = GetHouseSystem(*Event);
      if (!Vars.OptionChartDrawHouses || system == 15) break;
      penSetUp();
      if (Vars.Cartesobre) g.FillColor = 15;
      if (system == 14)
        DrawLunarHouseNames(cx, cy, e.R, e.H, TColor(e.Color));
      else
        DrawHouseNames(cx, cy, e.R, e.H, TColor(e.Color));
      break;
    }
    case 19:
      if (!IsDerivedDrawing()) break;
      penSetUp();
      g.Circle(true, cx, cy, e.R);
      break;
    case 20:
      penSetUp();
      for (int n = 1; n <= 12; ++n) {
        // The twelve entries read are 32 to 43, one textured disc of size H for each, set at
        // radius R. The angle is measured from RotationAngle, as in PointOf.
        const double l = Event->GetListedLongitude(true, 31 + n, 4);
        const double a = FloatMod((l - RotationAngle) / 57.29577951308232, 2 * M_PI);
        int x, y;
        PolarToIntXY(x, y, cx, cy, a, e.R);
        DrawTexturedDisc(x, y, e.Sprite.get(), e.H);
      }
      break;
    case 21:
      if (!Vars.OptionChartDrawSigns) break;
      penSetUp();
      DrawCuspSignGlyphs(cx, cy, e.R);
      break;
    case 22:
      if (Reduced) break;
      penSetUp();
      DrawHeliocentricOrbits(cx, cy, e.R, TColor(e.Color));
      break;
    case 23:
      penSetUp();
      DrawScallopedBorder(cx, cy, e.H, e.R, e.Sprite.get());
      break;
    case 24:
      penSetUp();
      DrawDialPointers(cx, cy, TColor(e.Color), e.R, float(e.Thick));
      break;
    case 25:
      penSetUp();
      DrawDialQualityLines(cx, cy, e.R);
      break;
    case 26:
      penSetUp();
      DrawDialOctileMarks(cx, cy, e.X, e.Y, e.W, e.H);
      break;
    case 27:
      penSetUp();
      DrawDialAspectMarks(cx, cy, e.X, e.Y, e.W);
      break;
    case 28: DrawDialScale(cx, cy, e.X, e.Y, e.R, e.W, e.H, TColor(e.BkColor)); break;
    case 29:
      penSetUp();
      DrawDialBodies(cx, cy, e.R);
      break;
    case 30:
      penSetUp();
      DrawDialBodyTicks(cx, cy, e.X, e.Y);
      break;
    case 31:
      penSetUp();
      DrawDialMidpoints(cx, cy, e.X, e.Y);
      break;
    case 32:
      if (!Vars.OptionChartDrawSigns) break;
      penSetUp();
      DrawDialSigns(cx, cy, e.R);
      break;
    case 37:
    case 38:
    case 39:
      if (!Vars.UseSupCircle || IsBuildingDcPage) break;
      penSetUp();
      DrawSupCircles(cx, cy, e.X, e.Y, Vars.SupCircles);
      break;
    case 40: DrawDayRings(cx, cy, e.X); break;
    case 41:
    case 42:
    case 43:
    case 46:
    case 47:
    case 48: DrawOuterRing(e, cx, cy); break;
    case 44:
    case 63:
      if (Reduced) break;
      // Kind 63 is drawn like kind 44, except that chart kinds 107 and 109 leave it out.
      if (kind == 63 && (Event->GetChartKind() == 107 || Event->GetChartKind() == 109)) break;
      penSetUp();
      GlyphRingRadius = e.X - Vars.PlaneScale;
      {
        const TKeptValue scaling(g.GlyphScaling, true);
        LayoutGlyphsRadial(1, cx, cy, e.X, e.Y, e.R, TColor(e.Color));
      }
      g.TextAlign = TA_LEFT;
      break;
    case 45:
      if (!Vars.OptionChartDrawSigns) break;
      penSetUp();
      DrawSmallSignGlyphs(cx, cy, e.R);
      break;
    case 49: DrawSignSectors(cx, cy, e.SignColors, e.Y, e.X); break;
    case 50:
      penSetUp();
      // Values up to 40 are used as they are; 41 and above become 20.
      if (e.X > 40) e.X = 20;
      DrawSignDots(cx, cy, e.R, e.X);
      break;
    case 51:
      penSetUp();
      DrawPicture(e.X, e.Y, e.W, e.H, e.Sprite.get());
      break;
    case 52:
      // The fill colour is not set here, so the one from the element before stays in force. Kind
      // 57 draws the same frame with Y in place of W.
      g.PenColor = TColor(e.Color);
      g.PenWidth = float(e.Thick);
      DrawIndianFrame(cx, cy, e.W, e.H);
      break;
    case 53:
      penSetUp();
      DrawSouthIndianBodies(cx, cy, e.W, e.H);
      break;
    case 54:
      penSetUp();
      DrawSouthIndianHousesSigns(cx, cy, e.X, e.Y, e.W, e.H);
      break;
    case 55:
      penSetUp();
      DrawSouthIndianBackground(cx, cy, e.W, e.H, TColor(e.Color), e.Sprite.get());
      break;
    case 56:
      penSetUp();
      DrawNorthIndianBackground(cx, cy, e.W, e.H, e.Sprite.get());
      break;
    case 57:
      g.PenColor = TColor(e.Color);
      g.PenWidth = float(e.Thick);
      DrawIndianFrame(cx, cy, e.Y, e.H);
      break;
    // Draws nothing; it only sets the pen, fill and width.
    case 58: penSetUp(); break;
    case 59:
      penSetUp();
      DrawNorthIndianHousesSigns(cx, cy);
      break;
    case 60:
    case 61: {
      if (Reduced) break;
      if (kind == 61 && !IsDerivedDrawing()) break;
      penSetUp();
      // The ring radius comes from X, while the layout below works from R: with R 200 and glyph
      // size 18 it is given 195, 211 and 195.
      GlyphRingRadius = e.X - Vars.PlaneScale;
      {
        const TKeptValue labelRadius(HouseLabelRadius);
        const TKeptValue scaling(g.GlyphScaling, true);
        // The bodies stand just inside radius R; their ticks reach from R - 5 to the ring.
        LayoutGlyphsRadial(1, cx, cy, e.R - 5, e.R + Vars.PlaneScale - 7, e.R - 5, TColor(e.Color));
      }
      g.TextAlign = TA_LEFT;
      break;
    }
    case 62: DrawSecondChartElement(e); break;
    case 64:
      // The same lines as kind 14 but with the last argument true. HouseRingX, HouseRingY and
      // HouseLabelRadius are left as the main houses set them.
      if (!Vars.OptionChartDrawHouses) break;
      penSetUp();
      HouseParam = e.BkColor;
      DrawHouseLines(cx, cy, e.X, e.Y, e.W, TColor(e.Color), TColor(e.BkColor), e.R, true);
      break;
    case 65: DrawSecondHouseNames(cx, cy, e.R, e.H, TColor(e.Color)); break;
    default: break;  // 1, 4, 33, 34, 36 and unknown kinds draw nothing here
  }
}
