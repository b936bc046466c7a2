#pragma once
// Pictures of the chart drawings and printed pages: a sprite is a picture loaded from
// a PNG, JPEG, GIF or BMP file, drawn scaled or tiled over a rectangle; beside it the
// routines that load, save, trim, crop, stretch and blend pictures. The four textures
// of the language folder and the user's chart background are sprites loaded once at
// start, pointed at the canvas being drawn before each drawing, freed at the end.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

// A picture drawn onto a canvas at a scale, optionally with one colour left
// transparent. A picture that cannot be loaded leaves the sprite without one (it
// then draws nothing).
class TspriteImage {
public:
  TspriteImage(QPainter* canvas, double scale, const QColor& transparentColor, bool transparent,
               const QString& pictureFile);
  virtual ~TspriteImage() = default;

  // Loads a picture (the file name's "_pp" fallback applies); a failure leaves the
  // picture as it was.
  void LoadPicture(const QString& file);
  virtual void SetPosition(int x, int y) {
    PositionX = x;
    PositionY = y;
  }
  double ScaledWidth() const { return picture_.width() * Scale; }
  double ScaledHeight() const { return picture_.height() * Scale; }
  double ScaledValue(double x) const { return x * Scale; }

  // Fills `rect` (device units) of `canvas` with copies of the picture side by side,
  // each at `scale`, the last ones cut by the rectangle; nothing without a picture.
  void TileRect(QPainter& canvas, const QRectF& rect, double scale) const;
  // The tilings of the chart designs over the rectangle X, Y, W, H (world units at
  // `scale`): tiles of the scaled picture left to right, row by row; TileRect draws
  // the whole picture into every tile (a cut tile shows it compressed), TileRectDIB
  // draws on the sprite's own canvas, TileRectCopy copies the top-left part of the
  // picture into each tile. Each stores the scale in the sprite.
  void TileRect(QPainter& canvas, double scale, double x, double y, double w, double h);
  void TileRectDIB(double scale, double x, double y, double w, double h);
  void TileRectCopy(QPainter& canvas, double scale, double x, double y, double w, double h);

  const QImage& Picture() const { return picture_; }
  bool HasPicture() const { return !picture_.isNull(); }

  int PositionX = 0, PositionY = 0;
  QPainter* Canvas = nullptr;  // not owned
  QString FileName;            // lower-cased, after the fallback
  double Scale = 1.0;
  bool Loaded = false;
  double CreationScale = 1.0;

private:
  // The tile rectangles of X, Y, W, H at the scale (device units).
  std::vector<QRectF> Tiles(double scale, double x, double y, double w, double h);
  void ApplyTransparency(const QColor& colour);
  QImage picture_;
  QColor transparentColor_;
  bool transparent_ = false;
};

// Each absent or owned here.
extern std::unique_ptr<TspriteImage> TextureSprite1;  // "images/text_0001.jpg"
extern std::unique_ptr<TspriteImage> TextureSprite2;  // "images/text_0002.jpg"
extern std::unique_ptr<TspriteImage> TextureSprite3;  // "images/text_0003.jpg"
extern std::unique_ptr<TspriteImage> TextureSprite4;  // "images/text_0004.jpg"
extern std::unique_ptr<TspriteImage> BackgroundSprite;  // FondImageChart, when TypeBkgChart is 1

// The file of the chart background picture FondImageChart, taken in the language
// folder: the same path below the running edition's folder when that file exists,
// else the stored path when it names an existing file, else the bare name there.
QString BackgroundPictureFile();
// Creates the four textures and, when the option TypeBkgChart is 1, the
// background sprite from BackgroundPictureFile(); all without canvas, at scale 1, opaque.
void LoadTextureSprites();
// Sets the canvas and the scale of every sprite that exists.
void BindTextureSprites(QPainter* canvas, double scale);
void FreeTextureSprites();

// ---- Picture files ----
// The file a picture name stands for: the name itself, or, when that file is missing
// and the name holds "_pp" (in any case), the name without "_pp" (names built on
// "lmoy_" keep "lmoy_pp_").
QString PictureFileWithFallback(const QString& file);
// Reads a PNG, JPEG, GIF or BMP file (the format is read from the file's content, the
// name only hints at it); false, and the picture left alone, on a failure. A GIF's
// transparent colour comes with it as transparent pixels.
bool LoadPictureFile(QImage& picture, const QString& file);
bool LoadJpegIntoBitmap(QImage& picture, const QString& file);
// JPEG at quality 90.
bool SaveBitmapAsJpeg(const QImage& picture, const QString& file);
// PNG whose pixels of one colour become transparent: `colour` when `useColour`, else
// the colour of the pixel at 0, 0.
bool SaveBitmap32AsPng(const QImage& picture, const QString& file, QRgb colour, bool useColour);
// Crops a picture to the content that differs from `background` plus a margin of 6
// pixels (a square with `square`); a picture with less than 10 pixels of content, or
// with content reaching within 10 pixels of its size, stays. The removed left and top
// margins come back.
void TrimBitmap32(QImage& picture, QRgb background, bool square, int& left, int& top);
// The rectangle between two corners (in any order) of a picture.
QImage CropBitmap32(const QImage& source, int x1, int y1, int x2, int y2);
// The source stretched over the whole target.
void StretchBitmap32Onto(const QImage& source, QImage& target);
// The source (width by height pixels from its corner) blended with a constant
// opacity alpha / 255 into the rectangle at (left, top) of twice the given size.
void AlphaBlendRect(const QRect& rect, QPainter& target, int sourceWidth, int alpha, const QImage& source, int sourceHeight);
