/*
 * Draws an astrological chart off screen and delivers it as a PNG, JPEG or BMP file, on the
 * clipboard or on a printer. Both drawing routes set the drawing type and scale, draw in the
 * middle of a square image, trim the margins and move the recorded rectangles by the same amount.
 * Printing goes through the saving route: the picture is written to a file, read back and painted
 * at a size in millimetres. Global settings changed for a drawing are mostly put back by small
 * scope objects, so their declaration order and scope matter. The rotation for a second wheel may
 * depend on the call made just before it for the first.
 */
#include "printing/ChartImages.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "drawing/DrawChart.h"
#include "drawing/DrawGraph.h"
#include "drawing/PlanesPos.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>

// Margins cut from the last picture, in its pixels: adding them to a point of the trimmed picture
// gives the point in the untrimmed square.
int LastImageTrimLeft = 0, LastImageTrimTop = 0;
int LastImageWidth = 0, LastImageHeight = 0;
// Written on each return of ChartRotationAngle and read back there when a second wheel keeps the
// rotation of the first.
double LastRotation = 0;
int LastHighlightPoint = -1;
QString LastImageFolder, LastImageExt;
int PrintTempCounter = 0;

namespace {

// The background of a chart picture, made transparent in PNG files: blue 255,
// green 254, red 254, a colour no design draws with.
const QRgb kKeyColour = qRgb(254, 254, 255);

// The drawing type of a picture: the heliocentric and local-space designs for those
// charts, the horary design for a horary chart; put back when the picture is done.
class TPictureDrawingType {
public:
  // The tests are ordered: a heliocentric chart takes type 2 even if it is also marked
  // local-space, and the horary design counts only for kind 109 with a design number that is not
  // negative.
  explicit TPictureDrawingType(TAstroEvent& chart) : saved_(Vars.ChartType) {
    if (chart.Chart.HelioView)
      Vars.ChartType = 2;
    else if (chart.Chart.LocalSpace)
      Vars.ChartType = 8;
    else if (chart.Chart.Kind == 109 && Vars.HoraryChartDesign >= 0)
      Vars.ChartType = uint8_t(Vars.HoraryChartDesign);
    if (chart.Chart.HelioView || chart.Chart.HouseMode15) chart.Chart.VariantType = 0;
  }
  ~TPictureDrawingType() { Vars.ChartType = saved_; }
  TPictureDrawingType(const TPictureDrawingType&) = delete;
  TPictureDrawingType& operator=(const TPictureDrawingType&) = delete;

private:
  uint8_t saved_;
};

// Keeps a flag of the drawing and puts it back.
class TKeepFlag {
public:
  // The old value is saved in the initializer list, before the body overwrites the flag. The flag
  // is held by reference, so it must outlive this object.
  TKeepFlag(bool& flag, bool value) : flag_(flag), saved_(flag) { flag = value; }
  ~TKeepFlag() { flag_ = saved_; }
  TKeepFlag(const TKeepFlag&) = delete;
  TKeepFlag& operator=(const TKeepFlag&) = delete;

private:
  bool& flag_;
  bool saved_;
};

// Gives 0 when there is no primary screen.
int PrimaryMonitorWidth() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

// Cuts the image to the box of the pixels that differ from `background`; the
// removed left and top margins come back.
QImage TrimImage(const QImage& image, QRgb background, int& left, int& top) {
  // The box starts inside out, so the first differing pixel sets all four sides. Rows are read as
  // QRgb, so the image must have 32 bits a pixel; the masks leave alpha out of the comparison.
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0x00FFFFFF) == (background & 0x00FFFFFF)) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // No pixel differed: the picture stays whole with zero margins, since the inside-out box would
  // give a negative size.
  if (x1 < 0) {
    left = top = 0;
    return image;
  }
  left = x0;
  top = y0;
  // The right and bottom bounds are inclusive, hence the + 1: columns 100 to 547 give a width of
  // 448.
  return image.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Copies the rectangles recorded while drawing into the caller's list, in the coordinates of the
// trimmed picture: with 100 pixels cut at the left, a Left of 130 becomes 30. A null list means
// the caller wants none.
void ShiftPositions(TListPlanesPos* positions, const TListPlanesPos& drawn, int dx, int dy) {
  if (!positions) return;
  positions->Reset(0);
  for (int i = 0; i < drawn.Count && i < int(drawn.Items.size()); ++i) {
    const TinfosPositions& p = drawn.Items[size_t(i)];
    positions->Add(p.Body, p.Kind, p.Hint, p.Left - dx, p.Top - dy, p.Right - dx, p.Bottom - dy, p.Id);
  }
}

// PNG with the key colour transparent.
bool WritePng(QImage image, const QString& file, QRgb transparent) {
  // The conversion ensures four bytes a pixel with an alpha channel, which the cast below and the
  // zero written for transparency both need. Zero clears the alpha along with the colour.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == (transparent & 0x00FFFFFF)) line[x] = 0;
  }
  return image.save(file, "PNG");
}

// The format a picture's name asks for, by its extension (a folder named "png" asks
// for nothing).
enum class TPictureFormat { Png, Jpeg, Clipboard, Bmp };
// The word Clipboard must match exactly, while extensions match in any case. Everything else, an
// empty name or an unknown extension included, counts as BMP.
TPictureFormat PictureFormatOf(const QString& file) {
  if (file == QLatin1String("Clipboard")) return TPictureFormat::Clipboard;
  const QString ext = QFileInfo(file).suffix().toLower();
  if (ext == QLatin1String("png")) return TPictureFormat::Png;
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return TPictureFormat::Jpeg;
  return TPictureFormat::Bmp;
}

QString WithExtension(const QString& file, const QString& ext) {
  // Only the last extension is replaced: /a/wheel.v2.gif becomes /a/wheel.v2.bmp.
  const QFileInfo info(file);
  return info.path() + u'/' + info.completeBaseName() + ext;
}

}  // namespace

// Finds the angle that brings the chosen reference point to its place: the point's longitude plus
// 180, modulo 360, so a longitude of 200 gives 20. Call it for wheel 0 before any further wheel,
// because the later call may return the stored angle.
double ChartRotationAngle(TAstroEvent& chart, int wheel, bool otherWheel) {
  if (chart.Chart.LocalSpace) return LastRotation = 0;
  const bool sidereal = Vars.Opts[0];
  // Puts the sidereal option back on every return below, and also if a longitude calculation
  // throws.
  struct TPutBack {
    bool sidereal;
    ~TPutBack() { Vars.Opts[0] = sidereal; }
  } back{sidereal};
  if (chart.Chart.Kind == 109 && Vars.HoraryTropical && Vars.Opts[0]) Vars.Opts[0] = false;
  // The rotation of a heliocentric or sector chart is that of its own wheel; the chart
  // shows its divisional chart again afterwards.
  const int32_t shownVariant = chart.Chart.VariantType;
  struct TVariantBack {
    TAstroEvent& chart;
    int32_t kept;
    ~TVariantBack() { chart.Chart.VariantType = kept; }
  } variantBack{chart, shownVariant};
  if (chart.Chart.HelioView || chart.Chart.HouseMode15) chart.Chart.VariantType = 0;
  int o = Vars.Orientersur;
  const int side = Vars.OrientSidebySideChartOnLeftChart;
  // For the other wheel the side setting overrides orientations 12 and 13: 0 forces 12, 2 forces
  // 13, and any other value leaves the choice as it was.
  if (otherWheel && (o == 12 || o == 13)) {
    if (side == 0) o = 12;
    if (side == 2) o = 13;
  }
  double result;
  // Orientation 13 takes its longitude from GetLongitude2, whichever wheel is asked for. For the
  // other wheel the variant is 0 during that one call.
  if (o == 13) {
    const int variant = chart.Chart.VariantType;
    if (otherWheel) chart.Chart.VariantType = 0;
    result = FloatMod(chart.GetLongitude2(32) + 180.0, 360.0);
    chart.Chart.VariantType = variant;
    return LastRotation = result;
  }
  // Turns the orientation setting into the number of the point to look up: 3 gives 35, 12 gives 32
  // and 20 gives 4. A setting that no branch names leaves point 0.
  int p = 0;
  if (o <= 11)
    p = 32 + o;
  else if (o == 12)
    p = 32;
  else if (o == 14 || o == 15)
    p = 31;
  else if (o >= 16 && o <= 27)
    p = o - 16;
  else if (o == 28)
    p = Vars.LilithAnalysed;
  else if (o == 29)
    p = 15;
  // These two orientations are fixed angles and need no longitude from the chart.
  if (o == 14) return LastRotation = 180.0;
  if (o == 15) return LastRotation = 0.0;
  // The order decides: side 2 for the other wheel reads GetLongitude2, then wheel 0 computes its
  // own angle. A further wheel computes one only as the other wheel, when OrientedDC is off or
  // when side is 1 and the point is not 32; with point 32 and OrientedDC on it reuses
  // LastRotation.
  if (side == 2 && otherWheel)
    result = FloatMod(chart.GetLongitude2(p) + 180.0, 360.0);
  else if (wheel == 0)
    result = FloatMod(chart.GetLongitude(p) + 180.0, 360.0);
  else if (otherWheel && ((p != 32 && side == 1) || !Vars.OrientedDC))
    result = FloatMod(chart.GetLongitude(p) + 180.0, 360.0);
  else
    result = LastRotation;  // the second wheel keeps the rotation of the first
  return LastRotation = result;
}

// An empty file name asks the user for one. False comes back for a cancelled dialog, a declined
// overwrite, a format not allowed or a failure; only the failure shows the error box.
bool SaveChartImage(QWidget* owner, TAstroEvent& chart, double rotation, int scalePercent, const QString& fileName,
                    bool pngOrClipboardOnly, TListPlanesPos* positions) {
  TKeepFlag printing(IsPrinting, false);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  struct TCursorBack {
    ~TCursorBack() { QGuiApplication::restoreOverrideCursor(); }
  } cursor;
  QString file = fileName;
  if (file.isEmpty()) {
    if (LastImageFolder.isEmpty()) LastImageFolder = GetMyDocumentsFolder();
    const QString ext = LastImageExt.isEmpty() ? QStringLiteral("bmp") : LastImageExt;
    QString filter = ext == QLatin1String("bmp") ? QStringLiteral("BMP (*.bmp)")
                     : ext == QLatin1String("jpg") ? QStringLiteral("JPEG (*.jpg)")
                                                   : QStringLiteral("PNG (*.png)");
    // The dialog's own overwrite question is turned off because the program asks it below with its
    // own texts.
    file = AskSaveFileName(owner, GetResTextNum(2260), LastImageFolder,
                                        QStringLiteral("BMP (*.bmp);;JPEG (*.jpg);;PNG (*.png)"), &filter,
                                        QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return false;
    // Folder and extension are remembered before the overwrite question, so they stay as the next
    // proposal even when the user declines.
    const QFileInfo info(file);
    LastImageFolder = info.path();
    LastImageExt = info.suffix().left(10).toLower();
    if (info.exists() &&
        AskYesNo(GetResTextNum(2261) + u'\n' + GetResTextNum(2262)) != mrYes)
      return false;
  }
  const TPictureFormat format = PictureFormatOf(file);
  const bool png = format == TPictureFormat::Png;
  // Returns before anything is drawn, so a BMP or JPEG name refused here brings up no error box.
  if (pngOrClipboardOnly && !png && format != TPictureFormat::Clipboard) return false;
  bool ok = false;
  try {
    TPictureDrawingType type(chart);
    chart.Work.AspectRefresh = -1;
    chart.ComputeAspects();
    LoadChartWindowLayout(ChartWindowLayout, PrimaryMonitorWidth());
    TListPlanesPos drawn;
    // The drawing is built on a one-pixel image because the real side is known only once its graph
    // has been scaled.
    QImage image(1, 1, QImage::Format_ARGB32);
    TDrawChart drawing(&drawn, nullptr, &image, &chart);
    Tgraph& graph = *drawing.Graph;
    if (graph.GetScale() == 0) graph.SetScale(1.0f);
    graph.ResetScale();
    // The percentage multiplies the scale left by ResetScale: 150 percent of 1.0 gives 1.5.
    graph.SetScale(graph.GetScale() * float(scalePercent) / 100.0f);
    // 648 is twice the 324 passed to Draw as the centre. The lower bound of 1 keeps a tiny scale
    // from producing a null image.
    const int side = std::max(1, graph.ToDevice(648));
    // The graph lets go of the image before it is replaced and takes it again once the full-size
    // one is filled.
    graph.SetBitmap(nullptr);
    image = QImage(side, side, QImage::Format_ARGB32);
    image.fill(png ? QColor::fromRgb(kKeyColour) : QColor(Qt::white));
    graph.SetBitmap(&image);
    TKeepFlag exporting(IsExportingImage, !png && !positions);
    drawing.RotationAngle = rotation;
    // The wheel is drawn in the middle of its square and the margins trimmed afterwards:
    // a centre nearer the corner cut the outer rings of the larger designs.
    drawing.Draw(324, 324, -1);
    graph.EndPainting();
    graph.SetBitmap(nullptr);
    QImage out = image;
    // Types 6 and 7 keep the whole square, so their margins must read zero rather than what the
    // previous picture left. For the others the corner pixel serves as background, which works for
    // both the white and the key-colour fill.
    LastImageTrimLeft = LastImageTrimTop = 0;
    if (Vars.ChartType != 6 && Vars.ChartType != 7)
      out = TrimImage(image, image.pixel(0, 0), LastImageTrimLeft, LastImageTrimTop);
    ShiftPositions(positions, drawn, LastImageTrimLeft, LastImageTrimTop);
    // The size is noted before the PNG branch moves the image away.
    LastImageWidth = out.width();
    LastImageHeight = out.height();
    if (png)
      ok = WritePng(std::move(out), file, kKeyColour);
    else if (format == TPictureFormat::Jpeg) {
      QImageWriter writer(file, "JPEG");
      writer.setQuality(90);
      writer.setProgressiveScanWrite(true);
      ok = writer.write(out.convertToFormat(QImage::Format_RGB32));
    } else if (format == TPictureFormat::Clipboard) {
      QApplication::clipboard()->setImage(out);
      ok = true;
    } else {
      ok = out.convertToFormat(QImage::Format_RGB32).save(WithExtension(file, QStringLiteral(".bmp")), "BMP");
    }
  } catch (...) {
    // No exception from drawing or writing leaves the function. The objects declared inside the
    // try have already put the drawing type and the exporting flag back when the error box
    // appears.
    ok = false;
  }
  // A picture that could not be drawn or written is said, not passed over.
  if (!ok) ShowErrorBox(FormatResTextKey(QStringLiteral("imagewriteerr"), file));
  return ok;
}

// Unlike SaveChartImage it shows no dialog, wait cursor or error box and reports failure only by
// false. The texts are emptied first and filled after the drawing, so they stay empty if drawing
// throws, but are filled when only the writing fails.
bool RenderChartImageFile(std::array<QString, 8>& texts, TListPlanesPos* positions, double rotation, TAstroEvent& chart,
                          int scalePercent, const QString& fileName, int highlightedPoint, int selection,
                          int drawingFlag, int aspectLines) {
  TKeepFlag printing(IsPrinting, false);
  for (QString& t : texts) t.clear();
  const bool png = PictureFormatOf(fileName) == TPictureFormat::Png;
  try {
    TPictureDrawingType type(chart);
    LoadChartWindowLayout(ChartWindowLayout, PrimaryMonitorWidth());
    TListPlanesPos drawn;
    QImage image(1, 1, QImage::Format_ARGB32);
    TDrawChart drawing(&drawn, nullptr, &image, &chart);
    drawing.Reduced = drawingFlag != 0;
    drawing.AspectLinesMode = aspectLines;
    Tgraph& graph = *drawing.Graph;
    graph.ResetScale();
    graph.SetScale(graph.GetScale() * float(scalePercent) / 100.0f);
    // Twice the centre of 280 passed to Draw, so the wheel stands in the middle of the square.
    const int side = std::max(1, graph.ToDevice(560));
    graph.SetBitmap(nullptr);
    image = QImage(side, side, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(kKeyColour));
    graph.SetBitmap(&image);
    TKeepFlag exporting(IsExportingImage, !png && !positions);
    // -2 keeps the point highlighted last time; any other value, -1 included, replaces it.
    LastHighlightPoint = highlightedPoint == -2 ? LastHighlightPoint : highlightedPoint;
    drawing.RotationAngle = rotation;
    drawing.Draw(280, 280, selection);
    graph.EndPainting();
    graph.SetBitmap(nullptr);
    QImage out = TrimImage(image, kKeyColour, LastImageTrimLeft, LastImageTrimTop);
    ShiftPositions(positions, drawn, LastImageTrimLeft, LastImageTrimTop);
    bool ok = true;
    // With an empty name nothing is written and the last size stays, but the margins, positions
    // and texts are still delivered.
    if (!fileName.isEmpty()) {
      LastImageWidth = out.width();
      LastImageHeight = out.height();
      // The picture is handed over, not shared: the key colour is cleared in place rather
      // than in a copy of the whole picture.
      if (png) {
        // Read before the move, which leaves no pixels to read in the old image.
        const QRgb key = out.pixel(0, 0);
        ok = WritePng(std::move(out), fileName, key);
      } else {
        ok = out.convertToFormat(QImage::Format_RGB32).save(WithExtension(fileName, QStringLiteral(".bmp")), "BMP");
      }
    }
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = drawing.Titles[i];
    return ok;
  } catch (...) {
    return false;
  }
}

// The width is in millimetres whatever the flag says; the flag covers only x and y, which are
// otherwise device units.
void PrintBitmap(QPainter& printer, int x, int y, TAstroEvent& chart, int scalePercent, int widthMM,
                 const QString& fileName, bool inMillimetres) {
  QString file = fileName;
  // A picture of our own is named by the process as well: two copies of the program
  // printing at once share the language folder and would draw each other's wheels.
  // It is removed once read.
  const bool own = file.isEmpty();
  if (own)
    file = LangResPath(QStringLiteral("__tempfile__bmp_chart%1_%2.bmp")
                           .arg(QCoreApplication::applicationPid())
                           .arg(PrintTempCounter++));
  // The result is not tested here: if our own file could not be written, the picture read from it
  // is null and the function stops below.
  SaveChartImage(nullptr, chart, ChartRotationAngle(chart, 0, false), scalePercent, file, false);
  const QImage picture(file);
  // Removed ahead of the null test, so that an unreadable picture leaves no file behind either.
  if (own) QFile::remove(file);
  IsExportingImage = false;
  if (picture.isNull() || !printer.device()) return;
  const double dpiX = printer.device()->logicalDpiX(), dpiY = printer.device()->logicalDpiY();
  // 25.4 millimetres make an inch: 10 mm at 300 dpi is 118 dots. The two directions are converted
  // apart because their resolutions may differ.
  auto mmToX = [dpiX](double mm) { return int(std::lround(mm * dpiX / 25.4)); };
  auto mmToY = [dpiY](double mm) { return int(std::lround(mm * dpiY / 25.4)); };
  if (inMillimetres) {
    x = mmToX(x);
    y = mmToY(y);
  }
  // Comes after the conversion because both sides must be in dots; the picture never starts less
  // than 10 mm from the left.
  x = std::max(x, mmToX(10));
  int w = widthMM;
  int h = int(std::lround(double(picture.height()) * w / std::max(1, picture.width())));
  // The requested width limits the longer side. A 600 by 800 picture asked for at 120 mm first
  // gets a height of 160; dividing both by 160/120 gives 90 by 120 mm.
  if (h > w) {
    const double k = double(h) / w;
    h = int(std::lround(h / k));
    w = int(std::lround(w / k));
  }
  printer.drawImage(QRect(x, y, mmToX(w), mmToY(h)), picture.convertToFormat(QImage::Format_RGB888));
}
