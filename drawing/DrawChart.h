#pragma once
// The wheel renderer. A wheel is not drawn by fixed code: the current chart design
// (drawing/ChartDesigns.h) is a list of typed elements, and Draw walks it in order
// and hands each element to the routine of its kind (0..65), drawing the chart
// through its drawing context on a QImage, a widget's or a printer's painter.
//
// Callers (chart tabs, chart images, printing, the month calendar) make one renderer
// per view with a hot-spot list, a painter or an image, and the chart; before each
// Draw they set RotationAngle (the longitude put at the left is RotationAngle - 180),
// AspectLinesMode, SavedDC and, for small pictures, Reduced; afterwards they read the
// hot spots and Titles. A Draw at centre (cx, cy) with the context's scale s paints
// world point (x, y) at pixel (s x, s y): a wheel drawn at (280, 280) fills a square
// of 560 s pixels.
#include "drawing/ChartDesigns.h"
#include "drawing/DrawGraph.h"
#include "drawing/DrawingHost.h"
#include "drawing/PlanesPos.h"

#include "chart/AstroEvent.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class TspriteImage;

class TDrawChart {
public:
  // The renderer of `chart` drawing on `bitmap` (an ARGB32 image; nullptr for none) or
  // on `canvas` (a painter the caller keeps active), recording hot spots in `hotSpots`
  // (nullptr: none are kept). The current design (ChartType) is loaded at once.
  TDrawChart(TListPlanesPos* hotSpots, QPainter* canvas, QImage* bitmap, TAstroEvent* chart);
  ~TDrawChart();
  TDrawChart(const TDrawChart&) = delete;
  TDrawChart& operator=(const TDrawChart&) = delete;

  // ---- Design ----
  // The current design's name: the name of number ChartType, else design 0's.
  void GetModelName(QString& name);
  // Loads the design of ChartType (the name only guards against an empty call).
  void LoadModel(const QString& name);
  void FreeSprites();
  void LoadSprites();

  // ---- Drawing ----
  // Draws the chart with its wheel centre at (cx, cy) world units. The selection
  // (1, 2, 3: the house labels belong to wheel 2, 3 or 4) goes to the house hot spots.
  void Draw(int cx, int cy, int selection);
  bool SkipsOuterRings() const;
  bool NeedsTriWheel() const;
  void RefreshDC();
  // Whether the drawing shows a derived chart or a comparison (never when reduced).
  bool IsDerivedDrawing() const;

  // ---- Styled lines ----
  void StyledLine(int style, TColor colour, float x1, float y1, float x2, float y2, int last);
  void PenLine(int style, TColor colour, float x1, float y1, float x2, float y2, int last);

  // ---- Rings, discs, pictures and degree scales ----
  void DrawTexturedDisc(int x, int y, TspriteImage* sprite, int r);
  void DrawPicture(int x, int y, int w, int h, TspriteImage* sprite);
  void DrawDegreeScale(int mode, int cx, int cy, int X, int Y, int W, int H, int R);
  void DrawScallopedBorder(int cx, int cy, int H, int R, TspriteImage* sprite);
  void DrawGauquelinSectors(int cx, int cy, int X, int Y, int W, int colour, int R);
  void DrawDayRings(int cx, int cy, int X);

  // ---- Sign rings ----
  void DrawSignSectors(int cx, int cy, const std::array<TColor, 12>& colours, int Y, int X);
  void DrawSignGlyphs(int cx, int cy, int R);
  void DrawSmallSignGlyphs(int cx, int cy, int R);
  void DrawCuspSignGlyphs(int cx, int cy, int R);
  void DrawSignDots(int cx, int cy, int R, int X);
  void DrawSignLimitMarks(int R, int cy, int cx);
  void DrawSignLimitLines(int cx, int cy, int Y, int X);

  // ---- Aspect element and chart-page markers ----
  void DrawAspectElement(const TRecChart& e, int cx, int cy);
  void DrawAspectLines(int cx, int cy, int radius);
  void DrawPairAspectLines(int cx, int cy, int p1, int p2, int radius);
  void DrawAspectLine(int cx, int cy, int type, int radius, double l1, double l2);
  void DrawHighlightedAspect(int a, int b, uint8_t origin, int type);
  void DrawMidpointAxis(int a, int b);
  void DrawMidpointTree(int cx, int cy, int excluded, int radius, double m);
  void DrawPartNeedle(double longitude);

  // ---- Midpoint pictures ----
  void DrawMidpointPictures(int cx, int cy, int radius);
  void DrawMidpointPicture(int cx, int cy, int f, int i, int j, int radius);

  // ---- Second-chart glyph rings ----
  void DrawListGlyphRing(int cx, int cy, int X, int R, bool grey, int list);
  void DrawSecondChartRing(int cx, int cy, int X, int R, bool grey, int list);
  void SwapRingEntries(int a, int b);

  // ---- Ninety-degree dial ----
  void DrawDialPointers(int cx, int cy, TColor colour, int R, float width);
  void DrawDialQualityLines(int cx, int cy, int R);
  void DrawDialOctileMarks(int cx, int cy, int X, int Y, int W, int H);
  void DrawDialAspectMarks(int cx, int cy, int X, int Y, int W);
  void DrawDialScale(int cx, int cy, int X, int Y, int R, int W, int H, TColor textColour);
  void DrawDialBodies(int cx, int cy, int R);
  void DrawDialBodyTicks(int cx, int cy, int X, int Y);
  void DrawDialMidpoints(int cx, int cy, int X, int Y);
  void DrawDialSigns(int cx, int cy, int R);
  double DialBodyAngle(int point);
  // Index (in the sorted drawn-bodies list) of the body after or before the dial
  // pointer's body; sets SelectedBodyLongitude.
  int StepSelectedBody(bool forward);

  // ---- Nakshatra, mansion and decan rings ----
  void DrawSupCircles(int cx, int cy, int R1, int R2, int division);

  // ---- Square Indian charts ----
  // South: the signs in fixed cells of a 4 x 4 grid (Pisces top left, clockwise).
  void PrepareSouthIndianChart();
  void DrawIndianFrame(int x, int y, int m, int c);
  void DrawSouthIndianBackground(int x, int y, int W, int H, TColor colour, TspriteImage* sprite);
  void DrawSouthIndianHousesSigns(int x, int y, int X, int Y, int W, int H);
  void DrawSouthIndianBodies(int x, int y, int W, int H);
  // Ashtakavarga picture: a mark per house in the cell of its cusp's sidereal sign,
  // coloured by the strength class of the sign's Sarvashtakavarga total.
  void DrawSouthIndianAshtakavarga(int x, int y);
  void DrawAshtakavargaMark(int house, int x, int y);
  // North: the houses in fixed places (house 1 the top diamond), the signs moving.
  void PrepareNorthIndianChart();
  void LayoutNorthIndianChart();
  void DrawNorthIndianBackground(int x, int y, int W, int H, TspriteImage* sprite);
  void DrawNorthIndianHousesSigns(int x, int y);
  // The cell (column, row) of sign 1..12 in the South Indian grid.
  static QPoint SouthIndianCell(int sign);

  // ---- Glyph placement ----
  void ScanDesign();
  void BuildDrawnBodies();
  void BuildDrawnBodiesMulti();
  void GlyphRect(const TRecUsed& item, int x, int y, TWRect& rect, bool bare, bool compact);
  void LayoutGlyphRing(int cx, int cy, int X, int Y, int W, int H, TColor colour);
  void LayoutGlyphsRadial(int step, int cx, int cy, int ringRadius, int tickFrom, int tickTo, TColor tickColour);
  // The drawn-bodies order: the chart's own and extra points before the outer wheels,
  // each group by angle from the rotation.
  bool DrawnBodyBefore(const TRecUsed& a, const TRecUsed& b) const;

  // ---- Tick-ring and outer-wheel layouts ----
  void LayoutTickRing(int R, int cx, int cy, int X, int Y, int W, int H, TColor colour, double rotation);
  void LayoutWheelRing(int wheel, int R, int cx, int cy, int X, int Y, int W, int H, TColor colour, double rotation);
  void LayoutWheelRingFine(int wheel, int R, int cx, int cy, int X, int Y, int W, int H, TColor colour,
                           double rotation, bool flag);
  void OuterWheelGlyphRect(int x, int y, TWRect& rect);

  // ---- Body glyphs ----
  void DrawBodyGlyph(int k, int body, const TWRect& rect, int cx, int cy, int b, double x);
  void DrawDignityDisc(int body, int size, int x, int y, double longitude, bool natal);
  void SetMoonPhaseGlyph();
  bool ShowsAngleArrow(int k, int body);

  // ---- Extra-point glyphs ----
  void DrawFixedStarGlyph(int index, const TWRect& rect, bool special, double x, int chartFlag);
  void DrawUranianGlyph(int index, const TWRect& rect, int chartFlag);
  void DrawNodeGlyph(int index, const TWRect& rect);
  void DrawBlackPointGlyph(int index, const TWRect& rect);

  // ---- House cusps, angle marks and lunar houses ----
  void ComputeLunarHouses();
  void DrawLunarHouseLines(int cx, int cy, int X, int Y, int W, TColor colour, int R);
  void DrawHouseRing(int cx, int cy, int X, int Y, int W, TColor colour, int R);
  void DrawHouseLines(int cx, int cy, int X, int Y, int W, TColor colour, TColor bkColour, int R, bool second);
  void DrawAngleArrow(TColor colour, double x, double y, double angle, double size);
  void DrawAngleMark(TColor colour, float x, float y);

  // ---- House labels ----
  void DrawHouseNames(int cx, int cy, int R, int H, TColor colour);
  void DrawSecondHouseNames(int cx, int cy, int R, int H, TColor colour);
  void DrawLunarHouseNames(int cx, int cy, int R, int H, TColor colour);

  // ---- Heliocentric orbit ring ----
  void DrawHeliocentricOrbits(int cx, int cy, int R, TColor colour);

  // ---- Panels of printed chart pages (world units, top-left corner given) ----
  // The staircase of the aspects between the chart's main points (Ceres to Vesta left out).
  void DrawAspectGrid(int Left, int Top);
  // The rulers of each cusp and main point, the almutens, the rulers of the day, month,
  // year and hour, the hyleg and the alcocoden.
  void DrawAlmutenPanel(int Left, int Top);
  // The chart's separating aspects, then its applying ones; the aspect list is left as found.
  void DrawPastFutureAspects(double X, double Y);
  // One column of points 0..29 with longitude, declination, state, score and nakshatra.
  void DrawPositionTable(int X, int Y);
  // The points in plain or Indian order, in further columns when the page is full.
  void DrawPositionColumns(int X, int Y);
  // The bindus of each contributor in each whole-sign house, with totals, signs and names.
  void DrawAshtakavargaTable(int X, int Y);
  // The periods of the chosen Indian system with their ages, lords and start dates.
  void DrawDasaTable(int X, int Y);
  // The sign of each whole-sign house from the Ascendant (DrawAshtakavargaTable fills it).
  std::array<int, 13> AshtakavargaHouseSigns{};

  // ---- Fields ----
  QImage BlankPicture;                   // "css/img/blanc-trans-max.png" of the language folder
  TArrayChart Elements;                  // the current design, with its sprites
  int32_t HouseRingX = 0, HouseRingY = 0, HouseLabelRadius = 0;
  int32_t HouseHotSpotGroup = -1;
  int32_t AspectRingRadius = 0;
  int32_t HouseParam = 0;
  QRect HintRect;
  TListUsed DrawnBodies;
  bool SecondRingActive = false;
  bool SingleCompareKind = false;
  bool SecondAsMain = false;
  TAstroEvent* Event = nullptr;          // not owned
  int32_t ElementCount = -1;
  QPainter* Canvas = nullptr;            // not owned
  bool DrawFasterCopy = true;
  double DayRingStep = 0;
  double SelectedBodyLongitude = 0;
  double RotationAngle = 0;
  int32_t AspectLinesMode = -1;
  int32_t DrawnBodyCount = 0;
  int32_t CentreX = 0, CentreY = 0;
  int32_t SignStart100 = 0;
  float SignStartRad = 0;
  QPainter* SavedDC = nullptr;           // not owned
  int32_t GlyphRingRadius = 0;
  int32_t AspectCircleRadius = 0;
  std::array<QString, 8> Titles;
  std::array<int32_t, 8> TitleStyles{};
  int32_t TitleCount = 0;
  std::unique_ptr<Tgraph> Graph;         // owned
  TListPlanesPos* HotSpots = nullptr;    // not owned
  bool Reduced = false;
  int32_t DayCount = 0;
  bool HasSecondRing = false;
  bool HasOuterRings = false;
  bool HasFullPageGraph = false;
  bool OuterWheelMode = false;
  bool HasOuterOnly = false;
  // Cusps 1..28 of the lunar houses (entry 0 unused), as the chart stores longitudes.
  std::array<double, 29> LunarCusps{};
  // The colour of the pointer lines of the house and second-chart rings (Draw zeroes it).
  TColor PointerLineColour = 0;
  // Working indices of the element routines: the current panel (reset to -1 by Draw).
  int32_t CurrentPanel = -1;
  int32_t DialCounter = 0;
  // The square Indian charts' working state (index 0 unused where numbered 1..12).
  struct TSquareChart {
    bool North = false;  // which square the design draws (set by the design scan)
    int Division = 0;
    std::array<int, 13> HouseSign{};
    std::array<int, 13> SignBodyCount{};
    std::array<QPoint, 13> SignLabelPos{};
    std::array<bool, 13> SignLabelSet{};
    std::array<QPoint, 13> SignSlotOffset{};
    int CurrentSign = 1;
    std::array<int, 13> AshtakavargaTotal{};
    std::array<QRect, 13> AshtakavargaMarkRect{};  // device units, houses 1..12
    int AshtakavargaTableCount = 7;  // tables the totals add up
    QPointF FirstHouseMark;
    TColor FirstHouseColour = 0;
    // North: (longitude, point) entries, the entries of each house and its glyph slots.
    std::vector<std::pair<double, int>> Points;
    std::array<std::vector<int>, 13> HouseMembers;
    std::array<int, 13> HouseBodyCount{};
    std::array<std::vector<QPoint>, 13> HouseSlots;
    std::array<std::vector<int>, 13> HouseSlotOrder;
    std::array<int, 13> HouseLabelCapacity{};
  } Square;

private:
  void DrawElement(TRecChart& e, int cx, int cy);
  void DrawOuterRing(const TRecChart& e, int cx, int cy);
  void DrawSecondChartElement(const TRecChart& e);
  void BuildTitles();
  void AddHotSpot(int body, int kind, const QString& hint, const QRect& deviceRect, const QString& id);
  bool GlyphRingRadiusOnDemand();
  // The point of a longitude at radius r around (cx, cy): the angle is L - RotationAngle.
  QPointF PointOf(double cx, double cy, double longitude, double r) const;
  int CountActivePoints() const;
  // Index of the drawn bodies list's item for a point list entry, or -1.
  int DrawnBodyIndex(int body, int listKind) const;
  // Where the degree label of a ring glyph (body `body` standing in `rect`) goes when it
  // runs in `direction` (radians, towards the wheel centre): the anchors of the degree,
  // the minutes and the retrograde mark, and the boxes the glyph and the label cover
  // (the glyph's first). The anchors keep the label clear of its own glyph; the ring
  // layout keeps the boxes clear of the other glyphs and labels.
  struct LabelPlaces {
    std::array<QPointF, 3> Anchors;
    std::vector<TWRect> Boxes;
  };
  LabelPlaces PlaceLabel(const TWRect& rect, int body, double direction);
  // The label sizes PlaceLabel measured last (world units) and what they hold for.
  struct LabelMetrics {
    float Scale = 0;
    int Font = 0;
    bool Local = false;
    int DegreeWidth = 0, MinutesWidth = 0, Height = 0;
  } LabelSizes;
  // What the drawn-bodies builders share; multi marks the several-wheels variant.
  void BuildBodies(bool multi);
  bool WheelTest(int point, int wheel);
};

// The design names of the built-in designs 0..14 in the edition's language.
QString BuiltInDesignName(int n);
