/*
 * Reads picture files into 32-bit images, reworks them and tiles them over rectangles of a
 * painter. A sprite's file name goes through PictureFileWithFallback and LoadPictureFile into
 * picture_; the chart tilings then take their rectangles from Tiles, which also stores the scale
 * in the sprite. The global sprites are made by LoadTextureSprites without a canvas, so
 * BindTextureSprites has to run before a drawing that relies on their own Canvas or Scale. The
 * painters are borrowed, the sprites owned here until FreeTextureSprites.
 */
#include "foundation/gui/TextureSprites.h"

#include "foundation/Folders.h"
#include "foundation/Variables.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <vector>

std::unique_ptr<TspriteImage> TextureSprite1;
std::unique_ptr<TspriteImage> TextureSprite2;
std::unique_ptr<TspriteImage> TextureSprite3;
std::unique_ptr<TspriteImage> TextureSprite4;
std::unique_ptr<TspriteImage> BackgroundSprite;

// ---------------------------------------------------------------------------
// Picture files

QString PictureFileWithFallback(const QString& file) {
  // A missing "sun_pp.png" becomes "sun.png". A missing "lmoy_pp_1.png" first loses its "_pp",
  // then "lmoy_" turns into the placeholder and that into "lmoy_pp_", which gives "lmoy_pp_1.png"
  // again. The resulting name is not tested for existence.
  if (QFile::exists(file) || !file.contains(QLatin1String("_pp"), Qt::CaseInsensitive)) return file;
  QString name = file;
  name.remove(QLatin1String("_pp"), Qt::CaseInsensitive);
  name.replace(QLatin1String("lmoy_"), QStringLiteral("\u00A7"), Qt::CaseInsensitive);
  name.replace(QStringLiteral("\u00A7"), QLatin1String("lmoy_pp_"), Qt::CaseInsensitive);
  return name;
}

bool LoadPictureFile(QImage& picture, const QString& file) {
  if (file.isEmpty() || !QFile::exists(file)) return false;
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  // Applies the orientation stored in the file, such as that of a camera's JPEG, so the size may
  // come out with width and height exchanged.
  reader.setAutoTransform(true);
  QImage loaded = reader.read();
  if (loaded.isNull()) return false;
  // A GIF's transparent index comes as transparent pixels; every picture is worked
  // on as 32-bit pixels.
  picture = loaded.convertToFormat(QImage::Format_ARGB32);
  return true;
}

bool LoadJpegIntoBitmap(QImage& picture, const QString& file) { return LoadPictureFile(picture, file); }

bool SaveBitmapAsJpeg(const QImage& picture, const QString& file) {
  QImageWriter writer(file, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(true);
  // JPEG holds no alpha channel, so the picture is reduced to plain colours first.
  return writer.write(picture.convertToFormat(QImage::Format_RGB32));
}

bool SaveBitmap32AsPng(const QImage& picture, const QString& file, QRgb colour, bool useColour) {
  if (picture.isNull()) return false;
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  // Alpha is masked off on both sides of the comparison: a key given as 0xFFFFFFFF becomes
  // 0x00FFFFFF and matches white of whatever opacity. The work is done on a copy, so the caller's
  // picture keeps its pixels.
  const QRgb key = (useColour ? colour : out.pixel(0, 0)) & 0x00FFFFFF;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == key) line[x] = key;  // alpha 0
  }
  QImageWriter writer(file, "png");
  return writer.write(out);
}

// The larger corner is exclusive: x from 10 to 30 gives 20 columns, 10 to 29.
QImage CropBitmap32(const QImage& source, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  return source.copy(x1, y1, x2 - x1, y2 - y1);
}

// Four scans, one from each side, stop at the first row or column holding a pixel that differs
// from the background, alpha included. Whenever the picture stays as it is, left and top are not
// written, so the caller has to set them beforehand.
void TrimBitmap32(QImage& picture, QRgb background, bool square, int& left, int& top) {
  const int w = picture.width(), h = picture.height();
  if (w == 0 || h == 0) return;
  auto differs = [&](int x, int y) { return picture.pixel(x, y) != background; };
  int t = -1, b = -1, l = -1, r = -1;
  for (int y = 0; y < h && t < 0; ++y)
    for (int x = 0; x < w; ++x)
      if (differs(x, y)) {
        t = y;
        break;
      }
  if (t < 0) return;  // background everywhere
  for (int x = w - 1; x >= 0 && r < 0; --x)
    for (int y = 0; y < h; ++y)
      if (differs(x, y)) {
        r = x;
        break;
      }
  for (int y = h - 1; y >= 0 && b < 0; --y)
    for (int x = 0; x < w; ++x)
      if (differs(x, y)) {
        b = y;
        break;
      }
  for (int x = 0; x < w && l < 0; ++x)
    for (int y = 0; y < h; ++y)
      if (differs(x, y)) {
        l = x;
        break;
      }
  if (std::abs((r - l) - (w - 1)) < 10 && std::abs((b - t) - (h - 1)) < 10) return;
  int cw = std::abs(r - l), ch = std::abs(b - t);
  if (square) cw = ch = std::max(cw, ch);
  if (cw < 10 || ch < 10) return;
  // In a 100 by 100 picture with content in columns 20 to 59 and rows 30 to 49, cw is 39 and ch
  // 19. The crop then runs from (14, 24) to (65, 55), 51 by 31 pixels; with square it is 51 by 51.
  // Near an edge the limits 0, w and h shorten the margins and can make the square uneven.
  l = std::max(l - 6, 0);
  t = std::max(t - 6, 0);
  r = std::min(cw + l + 12, w);
  b = std::min(ch + t + 12, h);
  picture = CropBitmap32(picture, l, t, r, b);
  left = l;
  top = t;
}

void StretchBitmap32Onto(const QImage& source, QImage& target) {
  if (source.isNull() || target.isNull()) return;
  QPainter painter(&target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target.rect(), source);
}

void AlphaBlendRect(const QRect& rect, QPainter& target, int sourceWidth, int alpha, const QImage& source, int sourceHeight) {
  if (rect.width() == 0 && rect.height() == 0) return;
  target.save();
  // setOpacity replaces the painter's opacity instead of multiplying it; the save and restore
  // around it give the caller's value back.
  target.setOpacity(std::clamp(alpha, 0, 255) / 255.0);
  target.drawImage(QRect(rect.left(), rect.top(), 2 * rect.width(), 2 * rect.height()), source,
                   QRect(0, 0, sourceWidth, sourceHeight));
  target.restore();
}

// ---------------------------------------------------------------------------
// TspriteImage

TspriteImage::TspriteImage(QPainter* canvas, double scale, const QColor& transparentColor, bool transparent,
                           const QString& pictureFile)
    : Canvas(canvas), Scale(scale), CreationScale(scale), transparentColor_(transparentColor), transparent_(transparent) {
  LoadPicture(pictureFile);
  // Set even when no picture could be read; HasPicture() tells whether there is one.
  Loaded = true;
}

void TspriteImage::LoadPicture(const QString& file) {
  if (file.isEmpty()) return;
  const QString name = PictureFileWithFallback(file);
  // Set before reading, so after a failure FileName names the file last asked for while picture_
  // may still hold an earlier one.
  FileName = name.toLower();  // the tests on a picture's kind are made on the lower-cased name
  QImage loaded;
  if (!LoadPictureFile(loaded, name)) return;
  picture_ = loaded;
  // A GIF keeps the transparent colour found in the file; any other picture leaves
  // out the colour it was given.
  if (transparent_ && !FileName.contains(QLatin1String(".gif"))) ApplyTransparency(transparentColor_);
}

// Relies on the 32-bit format that LoadPictureFile produces, since each scan line is accessed as
// QRgb values.
void TspriteImage::ApplyTransparency(const QColor& colour) {
  const QRgb key = colour.rgb() & 0x00FFFFFF;
  for (int y = 0; y < picture_.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
    for (int x = 0; x < picture_.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == key) line[x] = 0;
  }
}

void TspriteImage::TileRect(QPainter& canvas, const QRectF& rect, double scale) const {
  // The test on scale also stops a zero step, with which the loops below would not end.
  if (picture_.isNull() || rect.isEmpty() || !(scale > 0)) return;
  const double w = picture_.width() * scale, h = picture_.height() * scale;
  canvas.save();
  // The clip cuts the last tiles instead of squeezing them: with tiles 50 wide, a rectangle 120
  // wide gets three, the third showing 20.
  canvas.setClipRect(rect, Qt::IntersectClip);
  for (double y = rect.top(); y < rect.bottom(); y += h)
    for (double x = rect.left(); x < rect.right(); x += w) canvas.drawImage(QRectF(x, y, w, h), picture_);
  canvas.restore();
}

std::vector<QRectF> TspriteImage::Tiles(double scale, double x, double y, double w, double h) {
  // Stored first because ScaledWidth and ScaledHeight use it. For a picture 100 wide at scale 0.5,
  // x 10 and w 120 give tiles from 5 to 55 and from 55 to 65.
  Scale = scale;
  std::vector<QRectF> tiles;
  const double tw = ScaledWidth(), th = ScaledHeight();
  if (!(tw > 0) || !(th > 0)) return tiles;
  const double left = x * scale, top = y * scale, right = left + w * scale, bottom = top + h * scale;
  for (double ty = top; ty < bottom; ty += th)
    for (double tx = left; tx < right; tx += tw)
      tiles.emplace_back(QPointF(tx, ty), QPointF(std::min(tx + tw, right), std::min(ty + th, bottom)));
  return tiles;
}

void TspriteImage::TileRect(QPainter& canvas, double scale, double x, double y, double w, double h) {
  for (const QRectF& tile : Tiles(scale, x, y, w, h)) {
    // Neighbouring tiles round their shared edge alike, so no column is left open; the -1 is there
    // because QRect's corner is inclusive. The extra 0.5 can add a row below: a tile from 0 to 20
    // fills rows 0 to 20, and the next row of tiles paints over row 20.
    const QRect target(QPoint(int(std::lround(tile.left())), int(std::lround(tile.top()))),
                       QPoint(int(std::lround(tile.right())) - 1, int(std::lround(tile.bottom() + 0.5)) - 1));
    canvas.drawImage(target, picture_);
  }
}

void TspriteImage::TileRectDIB(double scale, double x, double y, double w, double h) {
  if (!Canvas) return;
  // RGB888 has no alpha, so pixels zeroed by ApplyTransparency are drawn black.
  const QImage bits = picture_.convertToFormat(QImage::Format_RGB888);
  for (const QRectF& tile : Tiles(scale, x, y, w, h)) {
    // For a picture 100 wide, a tile of 50 takes its left 50 pixels unscaled, while a tile of 200
    // takes all 100 and stretches them.
    const QRect source(0, 0, std::min<int>(bits.width(), int(tile.width())), std::min<int>(bits.height(), int(tile.height())));
    Canvas->drawImage(tile, bits, source);
  }
}

void TspriteImage::TileRectCopy(QPainter& canvas, double scale, double x, double y, double w, double h) {
  const QImage bits = picture_.convertToFormat(QImage::Format_RGB888);
  for (const QRectF& tile : Tiles(scale, x, y, w, h)) {
    const int cw = std::min<int>(bits.width(), int(std::lround(tile.width())));
    const int ch = std::min<int>(bits.height(), int(std::lround(tile.height())));
    // Drawn at a point, not into the tile's rectangle, so the pixels keep their own size.
    canvas.drawImage(QPointF(tile.left(), tile.top()), bits, QRect(0, 0, cw, ch));
  }
}

// ---------------------------------------------------------------------------
// The textures of the language folder

namespace {
std::unique_ptr<TspriteImage> Opaque(const QString& file) {
  // The black is ignored, as transparency is off.
  return std::make_unique<TspriteImage>(nullptr, 1.0, QColor(Qt::black), false, file);
}
}  // namespace

QString BackgroundPictureFile() {
  const QString& chosen = Vars.FondImageChart;
  // The setting holds the full path of a picture in the images of a language folder;
  // reduced to its bare name it would be looked for beside the pages, where it is
  // not. The path below the language folder is kept so that the running edition's
  // copy is found first.
  const QString below = LanguageFolderRelativePath(chosen);
  if (!below.isEmpty()) {
    const QString here = LangResPath5(below);
    if (QFileInfo::exists(here)) return here;
  }
  // A relative name is not tried as it stands, since it would be looked up in the current working
  // directory.
  if (QFileInfo(chosen).isAbsolute() && QFileInfo::exists(chosen)) return chosen;
  return LangResPath5(chosen);
}

void LoadTextureSprites() {
  TextureSprite2 = Opaque(LangResPath(QStringLiteral("images/text_0002.jpg")));
  TextureSprite1 = Opaque(LangResPath(QStringLiteral("images/text_0001.jpg")));
  TextureSprite3 = Opaque(LangResPath(QStringLiteral("images/text_0003.jpg")));
  TextureSprite4 = Opaque(LangResPath(QStringLiteral("images/text_0004.jpg")));
  // Dropped first, so a repeated load with the option turned off leaves no earlier background
  // behind.
  BackgroundSprite.reset();
  if (Vars.TypeBkgChart == 1) BackgroundSprite = Opaque(BackgroundPictureFile());
}

// Only the pointer is stored, so the painter must outlive the drawing, and a new painter needs a
// new call. The scale is set again as well, because the chart tilings overwrite it.
void BindTextureSprites(QPainter* canvas, double scale) {
  for (auto* sprite : {&TextureSprite1, &TextureSprite2, &TextureSprite3, &TextureSprite4, &BackgroundSprite})
    if (*sprite) {
      (*sprite)->Canvas = canvas;
      (*sprite)->Scale = scale;
    }
}

// Leaves the pointers null, which BindTextureSprites skips; LoadTextureSprites can fill them
// again.
void FreeTextureSprites() {
  for (auto* sprite : {&TextureSprite1, &TextureSprite2, &TextureSprite3, &TextureSprite4, &BackgroundSprite})
    sprite->reset();
}
