#pragma once
// Background pictures of chart pictures and printed pages: four textures of
// the language folder and the user's chart background, loaded once at start,
// pointed at the canvas being drawn before each drawing, freed at the end.

#include <QColor>
#include <QImage>
#include <QString>
#include <memory>

class QPainter;

// A picture drawn onto a canvas at a scale, optionally with one colour left
// transparent. A picture that cannot be loaded leaves the sprite without one.
class TspriteImage {
public:
  TspriteImage(QPainter* canvas, double scale, const QColor& transparentColor, bool transparent,
               const QString& pictureFile);

  // Fills `rect` of `canvas` with copies of the picture side by side, each at
  // `scale`; nothing without a picture.
  void TileRect(QPainter& canvas, const QRectF& rect, double scale) const;

  const QImage& Picture() const { return picture_; }
  bool HasPicture() const { return !picture_.isNull(); }

  QPainter* Canvas = nullptr;
  double Scale = 1.0;

private:
  QImage picture_;
};

// Each absent or owned here.
extern std::unique_ptr<TspriteImage> TextureSprite1;  // "images/text_0001.jpg"
extern std::unique_ptr<TspriteImage> TextureSprite2;  // "images/text_0002.jpg"
extern std::unique_ptr<TspriteImage> TextureSprite3;  // "images/text_0003.jpg"
extern std::unique_ptr<TspriteImage> TextureSprite4;  // "images/text_0004.jpg"
extern std::unique_ptr<TspriteImage> BackgroundSprite;  // FondImageChart, when TypeBkgChart is 1

// Creates the four textures and, when the option TypeBkgChart is 1, the
// background sprite from FondImageChart; all without canvas, at scale 1, opaque.
void LoadTextureSprites();
// Sets the canvas and the scale of every sprite that exists.
void BindTextureSprites(QPainter* canvas, double scale);
void FreeTextureSprites();
