#pragma once
// The drawing context of every wheel, graph and table picture. Callers draw in
// world units (a wheel is designed for a drawing 800 units wide); the context
// multiplies them by one scale and paints on a 32-bit QImage, on a painter the
// owner gives (a widget, a printer) or, while a print job runs, on the printer.
// Its interface is that of a classic graphics library: a current pen colour,
// fill colour, pen width and style, font number and text alignment. Most
// operations fill one pending command record and call Execute, which performs it;
// lines that are neither horizontal nor vertical are antialiased by the context
// itself, pixel by pixel, on the image.
#include "drawing/DrawPalette.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// ---- What the printing and export code tells the drawing (it sets these around its jobs) ----
extern bool IsPrinting;        // a print job draws: every context paints on PrinterDC
extern bool IsPrintImage;      // a chart is rendered as a print image: no hot spots
extern bool IsPrintPageImage;  // the page image of a printed chart: body longitudes from the drawn-bodies list
extern bool IsExportingImage;  // an image is exported; tiled sprites go to ExportBitmap
extern QImage* ExportBitmap;
extern bool IsBuildingDcPage;  // a divisional-chart page is built
// The state of the running print job, set the same way by every print job (printing/)
// and read by the drawing: page size and margins in printer pixels, the line height,
// the page furniture's flags and the page number. Valid while Open is set.
struct TPrintJobState {
  QPainter* PrinterDC = nullptr;  // the printer's painter during a print job
  QPaintDevice* Printer = nullptr;  // the printer (a QPrinter) that starts new pages
  bool Open = false;                // a job runs: a second one is refused
  bool Landscape = false;
  int PageWidth = 4800, PageHeight = 6600;  // printer pixels
  int SideMargin = 300;                     // left and right margin
  int LineHeight = 10;                      // one printed line
  int FooterBaseline = 6580;                // baseline of the footer texts
  int PrintableBottom = 6530;               // lowest row for page content
  int PixelsPerInchX = 600, PixelsPerInchY = 600;
  bool FurnitureOn = false;   // the page header may be printed
  bool HeaderLineOn = false;  // the header draws its time-and-title line
  std::set<int> FootedPages;  // pages whose footer is drawn (any page number)
  QString LastHeaderTitle;
  int LastHeaderPage = -1000;  // -1000: none
  int Page = 1;                // the page being drawn, from 1
  // Set by Tgraph::FitScaleToPage: 9 mm and the printable bottom in world units.
  int TopWorld = 0, BottomWorld = 0;
};
extern TPrintJobState PrintJob;

// ---- Globals of the drawing (GUI thread only) ----
extern bool GreyMode;           // body glyphs in the grey of their colour
extern TColor TextBackColor;    // fill of character-cell text; the chart renderer saves and sets it
extern bool WideScreen;         // the reference monitor is wider than 1.45 its height
extern int ScreenDrawingWidth;  // pixels a full drawing spans on screen
extern int MainMonitorIndex;    // the monitor of the main window (the main window keeps it)

// Text-alignment flags.
inline constexpr int16_t TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;

// Round half to even, as every conversion of the drawing rounds.
inline int RoundEven(double v) { return int(std::nearbyint(v)); }

// ---- Screen reference widths ----
// The monitor holding the point 40 pixels right and down of the main window's saved
// corner gives: WideScreen := width/height > 1.45; ScreenDrawingWidth := 4/3 of its
// height when wide, else 95 % of its width; 20 less above 130 pixels per inch.
void UpdateScreenDrawingWidth();
// The same rule for given monitor metrics (width, height, pixels per inch).
int ScreenDrawingWidthFor(int width, int height, double dpi);
int ReferenceScreenWidthFor(int width, int height, double dpi);
// 4/3 of the reference monitor's height when wide, else its full width; 20 less above
// 130 pixels per inch; evaluated on each call.
int ReferenceScreenWidth();
// A size designed for an 800-pixel drawing on the reference screen: unchanged while
// printing or when the width is 900 or less; value x width / 800, truncated or rounded.
int ScaleToScreen(double value, bool truncate);
double ScaleToScreenF(double value);
int UnscaleFromScreen(double value);
int ScaleToMonitorWidth(double value, bool truncate);
float UnscaleFromMonitorWidth(double value);

// Printer pixels and millimetres at the job's pixels per inch.
int PrinterPixelsToMM(int pixels);
int PrinterPixelsToMMY(int pixels);
int MMToPrinterPixelsX(double mm);
int MMToPrinterPixelsY(double mm);
// The lowest printer row for printed content: the footer baseline minus two lines with
// the header at the top, else the printable bottom minus half a line.
int PrintContentBottom();

// The shared description of the next font (a logical font record): each request
// of the font table overwrites the fields it names.
struct TLogFont {
  int Height = -11;  // negative: character height; positive: cell height (device pixels)
  int Width = 0;     // average character width, 0 the face's own
  int Escapement = 0;
  int Orientation = 0;
  int Weight = 400;
  bool Italic = false;
  bool Underline = false;
  int OutPrecision = 0;
  int ClipPrecision = 0;
  int Quality = 2;
  int PitchAndFamily = 34;
  QString Face = QStringLiteral("Arial");
};
extern TLogFont FontDescription;
// The face name of the program's symbol font in the font table.
inline const QString kAstroFontFace = QStringLiteral("Myrel4AstroFont");
// Whether a face of the font table writes glyph-font codes (the symbol font and its kin).
bool IsGlyphFace(const QString& face);
// The QFont of a font description: the installed DejaVu faces for the Windows
// faces, the glyph font stack for the symbol fonts.
QFont QFontOfLogFont(const TLogFont& font);

// Fixed-point points of the polygon filler (value x 65536, rounded).
struct TFixedPoint {
  int32_t X = 0, Y = 0;
};
// n points of an ellipse, the last equal to the first; fewer than two is an error.
void EllipsePoints(int n, std::vector<TFixedPoint>& points, double cx, double cy, double rx, double ry);
void RotatedEllipsePoints(int n, bool append, std::vector<TFixedPoint>& points, double cx, double cy, double rx,
                          double ry, double rotation);
// The edges of a circle outline on an image: 90 from world radius 20, else 20,
// doubled above scale 2.5.
int CircleEdgeCount(double worldRadius, double scale);

// The pending command of a context.
struct TGraphCommand {
  std::array<float, 8> P{};  // device units: x1, y1, x2, y2, x3, y3, x4, y4
  int Code = 0;
  QString Text;
  TColor Color = 0;     // text, pixel or fill colour, by command
  TColor PenColor = 0;
  float PenWidth = 0;   // device units
  int16_t PenStyle = 0;
};

class Tgraph {
public:
  Tgraph();
  virtual ~Tgraph();
  Tgraph(const Tgraph&) = delete;
  Tgraph& operator=(const Tgraph&) = delete;

  // ---- Virtual operations (world units unless said) ----
  virtual void Execute();
  virtual void PutPixel(int x, int y, TColor colour);
  virtual TColor GetPixel(int x, int y);  // device pixel
  virtual void Line(float x1, float y1, float x2, float y2);
  virtual void DrawArrowHead(int size, TColor colour, double x, double y, double angle);
  virtual void Rectangle(float x1, float y1, float x2, float y2);
  virtual void EraseRect(float x1, float y1, float x2, float y2);
  virtual void FrameOnDC(QPainter* dc, float x1, float y1, float x2, float y2);  // device units
  virtual void SetFillStyle(int16_t pattern, TColor colour);
  virtual void Arc(float x, float y, float rx, float ry, float start, float end);
  virtual void ArcTransparent(float x, float y, float rx, float ry, float start, float end);
  virtual void FilledCircle(float x, float y, float r);
  virtual void Circle(bool flag, float x, float y, float r);
  virtual void SetCircleBounds(float& x, float& y, float& r);
  virtual void EllipseArc(uint16_t start, uint16_t end, float x, float y, float rx, float ry);
  virtual void FillPolygon(const QPoint* points, int count);  // device units
  virtual void Sector(uint16_t start, uint16_t end, float x, float y, float rx, float ry);
  virtual void Ellipse(uint16_t a, uint16_t b, float x, float y);
  virtual void SetColor(TColor value);
  virtual TColor GetColor();
  virtual void OutTextXY(int x, int y, const QString& text);
  virtual void OutTextAt(const QString& text, float x, float y);
  virtual void SetTextAlign(int16_t flags);
  virtual int TextHeight(const QString& text);
  virtual int TextWidth(const QString& text);
  virtual void SetFont(int number);
  // While printing: scale := page width (height in landscape) / 640, the page 640 world
  // units across, and PrintJob.TopWorld, BottomWorld set; else the screen's 640 scale.
  virtual void FitScaleToPage();
  // scale := page width / 640 while printing, else the reference screen width / 640.
  void ScaleToPageWidth();
  // Four world coordinates as a device rectangle.
  QRect WorldRectToDevice(float x1, float y1, float x2, float y2) { return RectFToDevice(x1, y1, x2, y2); }
  virtual void FitScaleToWidth();
  virtual int ToDevice(float length);
  virtual float ToDeviceF(float length);
  virtual float ToWorldF(float length);
  virtual int ToWorld(float length);
  virtual void PrepareArc(int code, TGraphCommand& record, float x, float y, float rx, float ry, float start,
                          float end);
  virtual void OutTextAtCell(int column, int row, const QString& text);
  virtual void DrawGlyph(int code, float x, float y);
  virtual void DrawGlyphScaled(int percent, int code, float x, float y);

  // ---- Colours ----
  TColor GetPenColor() const;
  void SetPenColor(TColor value) { PenColor = value; }
  // Any colour value to a plain colour: palette index resolved, flag 0x02000000 removed.
  static TColor ResolveColor(TColor value);
  TColor GetFillColor() const { return FillColor; }
  void SetFillColor(TColor value) { FillColor = value; }
  void SetBodyColor(int code);

  // ---- Attributes ----
  void SetLineStyle(uint8_t style, uint16_t pattern, float width);
  void SetDrawAttribute(uint8_t kind, TColor value);

  // ---- Scale ----
  float GetScale() const { return Scale; }
  void SetScale(float scale) { Scale = scale; }
  void ResetScale();
  void ResetScale640();
  void ShrinkScale(float percent, float& x, float& y);
  void RestoreScale() { Scale = SavedScale; }

  // ---- Coordinate conversion ----
  void RectToDevice(QRect& rect);
  QRect RectFToDevice(float x1, float y1, float x2, float y2);
  QRect IntRectToDevice(int x1, int y1, int x2, int y2);
  void PointToDevice(QPoint& point);
  void ToDeviceF4(float& a, float& b, float& c, float& d);

  // ---- Device ----
  // The painter commands go to: the printer's while printing, the image's when an
  // image is set, the given canvas, else the stored one; nullptr when none.
  QPainter* GetDC();
  void ReleaseDC() {}
  // Sets the image target (nullptr none); ends painting on the previous one.
  void SetBitmap(QImage* bitmap);
  QImage* GetBitmap() const { return Bitmap; }
  // Ends the context's own painter on its image, so that the image is complete.
  void EndPainting();
  // The image whose pixels antialiased lines and dots read and write; none while printing.
  QImage* PixelTarget() const { return IsPrinting ? nullptr : Bitmap; }

  // ---- Lines ----
  void MoveTo(float x, float y);
  void LineTo(float x, float y);
  void LineScaled(float x1, float y1, float x2, float y2);
  void LineDevice(float x1, float y1, float x2, float y2);
  void Polyline(const std::vector<QPointF>& points, TColor colour);  // device units
  // Straight segments between device points in a colour with the pen width (scaled
  // lines while printing).
  void DrawPolyline(const std::vector<QPointF>& points, TColor colour) { Polyline(points, colour); }
  void PatternLine(int style, TColor colour, float x1, float y1, float x2, float y2);
  void EmbossedLine(float x1, float y1, float x2, float y2);
  void EmbossedLineAA(TColor pen, TColor fill, float x1, float y1, float x2, float y2);
  // The context's own antialiased line and dot, in device units, on the image's
  // pixels (with the painter's own antialiasing where there is no image).
  virtual void AALine(TColor colour, float x1, float y1, float x2, float y2, float width, int dash);
  virtual void AADot(TColor colour, float x, float y, float width);
  // A one-pixel antialiased line on the image (device units), as the image library
  // blends it; the painter's pen where there is no image.
  virtual void BlendedLine(float x1, float y1, float x2, float y2, TColor colour);

  // ---- Rectangles ----
  void FrameRect(float x1, float y1, float x2, float y2);
  void FrameRectI(int x1, int y1, int x2, int y2);
  void BevelRect(const QRectF& rect, TColor outer, TColor inner);

  // ---- Circles on the image ----
  void FilledCircleOnBitmap(float x, float y, float r);
  void DrawEllipseOnBitmap(TColor colour, float cx, float cy, float rx, float ry, float rotation, int edges,
                           float penWidth, bool smooth, bool filled);
  // A filled antialiased polygon on the image in a colour (device units).
  virtual void FillPolygonAA(const std::vector<QPointF>& points, TColor colour);

  // ---- Text and glyphs (DrawGraphText.cpp) ----
  std::optional<QFont> CreateFontHandle(int number);
  QFont CreateRotatedGlyphFont(int size, int rotation);
  void TextOutF(const QString& text, float x, float y) { OutTextAt(text, x, y); }
  void OutCellText(float x, float y, const QString& text);
  void OutCellChar(float x, float y, QChar c);
  void DrawPointGlyph(int code, float x, float y);
  void DrawGlyphShrunk(int percent, int code, float x, float y);
  void DrawGlyphShrunk20(int code, float x, float y) { DrawGlyphShrunk(20, code, x, y); }
  void DrawBoldGlyphShrunk(int percent, int code, float x, float y);
  void DrawSignGlyph(int sign, float x, float y);
  void DrawSignCentered(int sign, float x, float y);
  void DrawSignGlyphShrunk(int percent, int sign, float x, float y);
  void DrawSignShrunk25(int sign, float x, float y) { DrawSignGlyphShrunk(25, sign, x, y); }
  void DrawBodyGlyph(int aspectType, float x, float y);
  void DrawBodyGlyphShrunk(int percent, int aspectType, float x, float y);
  void DrawAspectGlyphShrunk20(int aspectType, float x, float y) { DrawBodyGlyphShrunk(20, aspectType, x, y); }
  void DrawAspectGlyphSmall(int aspectType, float x, float y);
  void DrawAspectGlyphChar(int index, float x, float y);
  void DrawAspectGlyphCharSmall(int index, float x, float y);
  void DrawGlyphChar(QChar c, TColor colour, float x, float y, bool bold);
  void DrawZulText(const QString& text, TColor colour, float x, float y);
  void DrawSmallMark(float x, float y);
  void DrawSmallGlyphText(const QString& text, float x, float y);
  void DrawMarkGlyph(float x, float y);
  void DrawMarkGlyphShrunk(int percent, float x, float y);
  void DrawMarkGlyphSmall(float x, float y);
  void DrawRotatedGlyphText(int rotation, int size, QPainter* dc, float x, float y, TColor colour,
                            const QString& text);
  // A longitude's place in its sign to the minute ("%3d° %2d'").
  void OutDegreeCell(float x, float y, double longitude);
  void DrawLongitudeLabel(float x, float y, double longitude, bool retrograde);
  void DrawLongitudeLabelShort(float x, float y, double longitude, TColor colour);
  void DrawDegreeText(float x, float y, double value);
  QRect RectToDeviceShrunk(int percent, const QRect& world);
  // Writes the context's image as a JPEG file (quality 90), first trimmed to its
  // content against the colour of its pixel 0, 0 when `trim`; the written size comes
  // back. False when there is no image or it cannot be written.
  bool SaveBitmapAsJpeg(const QString& file, int& width, int& height, bool trim);
  // The text DrawDegreeText writes for a value.
  static QString DegreeText(double value);

  // ---- Fields ----
  TColor FillColor = 0;
  TColor PenColor = 1;
  float Scale = 1.0f;
  QPainter* Canvas = nullptr;  // not owned
  int TextRotation = 0;        // tenths of a degree
  TGraphCommand Cmd;
  uint8_t PenStyle = 0;        // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
  int16_t FillPattern = 0;
  int FontNumber = 1;
  float PenWidth = 1.0f;
  int16_t TextAlign = TA_LEFT;
  QPainter* StoredDC = nullptr;  // not owned
  float SavedScale = 1.0f;
  bool GlyphScaling = false;
  int NoFill = 0;
  int GlyphSize = 18;
  int MoonPhase = 8;
  bool SmallGlyph = false;
  bool CentredGlyph = false;
  bool FixedSizeGlyph = true;
  bool BoldGlyph = false;
  bool Antialias = true;
  int OwnerValue1 = 0, OwnerValue2 = 0, OwnerValue3 = -1, OwnerValue4 = 0;

protected:
  // The pen and brush of the GDI-style commands.
  QPen ContextPen() const;
  QBrush FillBrush() const;
  // Draws the text of a text command at device (x, y) in the current font and alignment.
  void PaintText(QPainter& dc, const QString& text, float x, float y, TColor colour, bool opaque);
  QImage* Bitmap = nullptr;  // not owned

private:
  void ExecuteLine(QPainter* dc);
  void ExecuteArc(QPainter* dc, bool transparent, bool pie);
  void BlendPixel(QImage& image, int x, int y, QRgb target, double c);
  std::unique_ptr<QPainter> bitmapPainter_;
  QPointF currentPosition_;
};

// The drawing context's current font as a QFont, or the painter's own font when the
// font number gives none (text then keeps the font already in use).
std::optional<QFont> FontOfNumber(Tgraph& graph, int number);
