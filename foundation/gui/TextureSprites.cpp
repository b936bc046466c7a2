#include "foundation/gui/TextureSprites.h"

#include "foundation/Folders.h"
#include "foundation/Variables.h"

#include <QPainter>
#include <cmath>

std::unique_ptr<TspriteImage> TextureSprite1;
std::unique_ptr<TspriteImage> TextureSprite2;
std::unique_ptr<TspriteImage> TextureSprite3;
std::unique_ptr<TspriteImage> TextureSprite4;
std::unique_ptr<TspriteImage> BackgroundSprite;

TspriteImage::TspriteImage(QPainter* canvas, double scale, const QColor& transparentColor, bool transparent,
                           const QString& pictureFile)
    : Canvas(canvas), Scale(scale) {
  QImage loaded;
  if (!pictureFile.isEmpty() && loaded.load(pictureFile)) {
    picture_ = loaded.convertToFormat(QImage::Format_ARGB32);
    if (transparent) {
      const QRgb key = transparentColor.rgb() & 0x00FFFFFF;
      for (int y = 0; y < picture_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        for (int x = 0; x < picture_.width(); ++x)
          if ((line[x] & 0x00FFFFFF) == key)
            line[x] = 0;
      }
    }
  }
}

void TspriteImage::TileRect(QPainter& canvas, const QRectF& rect, double scale) const {
  if (picture_.isNull() || rect.isEmpty() || !(scale > 0))
    return;
  const double w = picture_.width() * scale, h = picture_.height() * scale;
  canvas.save();
  canvas.setClipRect(rect, Qt::IntersectClip);
  for (double y = rect.top(); y < rect.bottom(); y += h)
    for (double x = rect.left(); x < rect.right(); x += w)
      canvas.drawImage(QRectF(x, y, w, h), picture_);
  canvas.restore();
}

namespace {
std::unique_ptr<TspriteImage> Opaque(const QString& file) {
  return std::make_unique<TspriteImage>(nullptr, 1.0, QColor(Qt::black), false, file);
}
}  // namespace

void LoadTextureSprites() {
  TextureSprite2 = Opaque(LangResPath(QStringLiteral("images/text_0002.jpg")));
  TextureSprite1 = Opaque(LangResPath(QStringLiteral("images/text_0001.jpg")));
  TextureSprite3 = Opaque(LangResPath(QStringLiteral("images/text_0003.jpg")));
  TextureSprite4 = Opaque(LangResPath(QStringLiteral("images/text_0004.jpg")));
  BackgroundSprite.reset();
  if (Vars.TypeBkgChart == 1)
    BackgroundSprite = Opaque(LangResPath5(Vars.FondImageChart));
}

void BindTextureSprites(QPainter* canvas, double scale) {
  for (auto* sprite : {&TextureSprite1, &TextureSprite2, &TextureSprite3, &TextureSprite4, &BackgroundSprite})
    if (*sprite) {
      (*sprite)->Canvas = canvas;
      (*sprite)->Scale = scale;
    }
}

void FreeTextureSprites() {
  for (auto* sprite : {&TextureSprite1, &TextureSprite2, &TextureSprite3, &TextureSprite4, &BackgroundSprite})
    sprite->reset();
}
