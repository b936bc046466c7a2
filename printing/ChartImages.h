#pragma once
// A chart wheel as a picture rather than on screen: drawn off-screen into a 32-bit
// image, its empty margins trimmed, written as PNG, JPEG or BMP (or put on the
// clipboard); the rotation of the wheel from the orientation setting; a chart
// printed as a picture on the page of a print job.
#include <QString>
#include <array>

class QPainter;
class QWidget;
class TAstroEvent;
class TListPlanesPos;

// The margins removed by the last trim of a chart image (pixels).
extern int LastImageTrimLeft, LastImageTrimTop;
// The size of the last image written to a file or the clipboard.
extern int LastImageWidth, LastImageHeight;
// The last rotation ChartRotationAngle gave.
extern double LastRotation;
// The highlighted point of the last RenderChartImageFile (-2 asks for it again).
extern int LastHighlightPoint;
// Folder and extension last chosen in the save dialog (the folder starts as the documents folder).
extern QString LastImageFolder, LastImageExt;
// Counter of the temporary picture names of printing.
extern int PrintTempCounter;

// The rotation of a wheel in degrees [0, 360): the longitude of the orientation point
// plus 180, which puts that point at the left.
double ChartRotationAngle(TAstroEvent& chart, int wheel, bool otherWheel);

// Draws the chart and writes it to `fileName` (PNG when the name contains "png",
// JPEG for ".jpg", the clipboard for exactly "Clipboard", else BMP). An empty name
// asks for one with a save dialog. With `pngOrClipboardOnly` other names write
// nothing. `positions` receives the hot spots, moved by the trimmed margins.
bool SaveChartImage(QWidget* owner, TAstroEvent& chart, double rotation, int scalePercent, const QString& fileName,
                    bool pngOrClipboardOnly, TListPlanesPos* positions = nullptr);

// The picture of a chart tab: drawn at (280, 280) with the selection, trimmed against
// the key colour, written as PNG (key colour transparent) or BMP; the hot spots and
// the eight legend texts of the drawing come back. `aspectLines`: -1 every aspect,
// 0 the aspects of the selected point, 1 its aspects to the natal chart.
bool RenderChartImageFile(std::array<QString, 8>& texts, TListPlanesPos* positions, double rotation, TAstroEvent& chart,
                          int scalePercent, const QString& fileName, int highlightedPoint, int selection,
                          int drawingFlag, int aspectLines = -1);

// Prints the chart as a picture at (x, y) on the page a print job paints with
// `printer`: `widthMM` wide (a picture taller than wide fits a square of that side);
// with `inMillimetres` x and y are millimetres, else printer pixels; a left margin
// of 10 mm at least.
void PrintBitmap(QPainter& printer, int x, int y, TAstroEvent& chart, int scalePercent, int widthMM,
                 const QString& fileName, bool inMillimetres);
