// Draws the pictures of the interpretation pages into the language folders given
// on the command line:
//   myrel_glyph_pictures <language folder> ...
// images/s_ch_1.png .. s_ch_12.png   the signs, in the colour of their element
// images/p_N.png (and P_0.png, P_1.png) the points that have a symbol
// images/1.png .. 6.png               the notes of the comparison pages
// css/img/tools2.png                  the note beside the analysis tables
// css/img/p_0.png .. p_9.png          the planets of the chains page
// The glyphs come from the program's glyph font stack, so the pictures match the pages.

#include "foundation/BodyGlyphs.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSize = 72;

QFont GlyphFont(int pixelSize) {
  QFont font;
  font.setFamilies(AstroFontFamilies());
  font.setPixelSize(pixelSize);
  return font;
}

// A symbol centred on a transparent square, in a disc of its colour's pale tint.
QImage GlyphPicture(const QString& glyph, const QColor& ink) {
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QColor tint = ink.lighter(185);
  tint.setAlpha(110);
  p.setPen(QPen(ink, 2));
  p.setBrush(tint);
  p.drawEllipse(QRectF(2, 2, kSize - 4, kSize - 4));
  p.setFont(GlyphFont(44));
  p.setPen(ink);
  p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, glyph);
  return image;
}

// Fire red, earth green, air ochre, water blue.
QColor ElementColour(int sign) {
  static const QColor colours[4] = {QColor(0xB0, 0x24, 0x18), QColor(0x3C, 0x6E, 0x2A), QColor(0xA8, 0x7A, 0x10),
                                    QColor(0x1E, 0x4E, 0x9A)};
  return colours[(sign - 1) % 4];
}

// A note 1..6 as six small discs, the first `note` filled.
QImage NotePicture(int note) {
  QImage image(96, 18, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x3B, 0x2A, 0x58);
  for (int i = 0; i < 6; ++i) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(i < note ? ink : Qt::transparent);
    p.drawEllipse(QRectF(2 + i * 16, 3, 12, 12));
  }
  return image;
}

// The note beside the analysis tables: a small gear.
QImage ToolsPicture() {
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x3B, 0x2A, 0x58);
  p.translate(12, 12);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  for (int i = 0; i < 8; ++i) {
    p.drawRect(QRectF(-2, -11, 4, 6));
    p.rotate(45);
  }
  p.drawEllipse(QRectF(-8, -8, 16, 16));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(-3.5, -3.5, 7, 7));
  return image;
}

bool Save(const QImage& image, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (image.save(path)) return true;
  std::fprintf(stderr, "myrel_glyph_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  bool ok = argc > 1;
  const QColor ink(0x22, 0x22, 0x44);
  for (int a = 1; a < argc; ++a) {
    const QString folder = QString::fromLocal8Bit(argv[a]) + u'/';
    for (int s = 1; s <= 12; ++s)
      ok &= Save(GlyphPicture(SignGlyph(s), ElementColour(s)), folder + QStringLiteral("images/s_ch_%1.png").arg(s));
    for (int point = 0; point < 30; ++point) {
      const char16_t c = BodyGlyphChar(point);
      if (!c) continue;
      const QImage picture = GlyphPicture(QString(QChar(c)), ink);
      ok &= Save(picture, folder + QStringLiteral("images/p_%1.png").arg(point));
      if (point <= 1) ok &= Save(picture, folder + QStringLiteral("images/P_%1.png").arg(point));
      // The planets of the chains page, a little smaller.
      if (point <= 9)
        ok &= Save(picture.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                   folder + QStringLiteral("css/img/p_%1.png").arg(point));
    }
    for (int n = 1; n <= 6; ++n) ok &= Save(NotePicture(n), folder + QStringLiteral("images/%1.png").arg(n));
    ok &= Save(ToolsPicture(), folder + QStringLiteral("css/img/tools2.png"));
  }
  return ok ? 0 : 1;
}
