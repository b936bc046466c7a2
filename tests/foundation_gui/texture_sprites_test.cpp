// Texture sprites: loaded from the language folder, bound to the canvas being
// drawn, freed; the background sprite follows the option TypeBkgChart.
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "foundation/gui/TextureSprites.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

namespace {

class TextureSpritesTest : public ::testing::Test {
protected:
  void SetUp() override {
    previousBase = qgetenv("MYREL_BASE_DIR");
    qputenv("MYREL_BASE_DIR", QFile::encodeName(base.path()));
    ResetDataPaths();
    const QString images = LangResPath("images");
    ASSERT_TRUE(QDir().mkpath(images));
    // text_0001 is a 2 x 1 picture, red then blue; text_0003 is missing.
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 0, 255));
    ASSERT_TRUE(two.save(images + "/text_0001.jpg", "PNG"));
    for (const char* name : {"text_0002.jpg", "text_0004.jpg", "fond_user.png"})
      ASSERT_TRUE(two.save(images + "/" + name, "PNG"));
    savedType = Vars.TypeBkgChart;
    savedFile = Vars.FondImageChart;
  }
  void TearDown() override {
    FreeTextureSprites();
    Vars.TypeBkgChart = savedType;
    Vars.FondImageChart = savedFile;
    qputenv("MYREL_BASE_DIR", previousBase);
    ResetDataPaths();
  }
  QTemporaryDir base;
  QByteArray previousBase;
  uint8_t savedType = 0;
  QString savedFile;
};

TEST_F(TextureSpritesTest, BackgroundFollowsTheOptionAndBindingTouchesWhatExists) {
  struct Case {
    int type;
    bool background;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    Vars.TypeBkgChart = uint8_t(c.type);
    Vars.FondImageChart = "images/fond_user.png";
    LoadTextureSprites();
    ASSERT_TRUE(TextureSprite1 && TextureSprite2 && TextureSprite3 && TextureSprite4);
    EXPECT_TRUE(TextureSprite1->HasPicture());
    EXPECT_FALSE(TextureSprite3->HasPicture());  // missing picture: the sprite exists without one
    EXPECT_EQ(bool(BackgroundSprite), c.background) << c.type;
    if (BackgroundSprite) {
      EXPECT_TRUE(BackgroundSprite->HasPicture());
    }
    EXPECT_EQ(TextureSprite1->Canvas, nullptr);
    EXPECT_EQ(TextureSprite1->Scale, 1.0);

    QImage target(4, 4, QImage::Format_RGB32);
    QPainter painter(&target);
    BindTextureSprites(&painter, 2.5);
    for (const auto* s : {&TextureSprite1, &TextureSprite2, &TextureSprite3, &TextureSprite4, &BackgroundSprite})
      if (*s) {
        EXPECT_EQ((*s)->Canvas, &painter);
        EXPECT_EQ((*s)->Scale, 2.5);
      }
    painter.end();
    FreeTextureSprites();
    EXPECT_FALSE(TextureSprite1 || TextureSprite2 || TextureSprite3 || TextureSprite4 || BackgroundSprite);
    FreeTextureSprites();  // freeing absent sprites does nothing
  }
}

// The background picture setting holds a full path in a language folder's images:
// the picture is found there, in the running edition's folder when it has one.
TEST_F(TextureSpritesTest, BackgroundPictureIsFoundBelowTheLanguageFolder) {
  const QString fr = LangResPath("images/");
  const QString en = fr.chopped(QStringLiteral("FR/images/").size()) + "EN/images/";
  ASSERT_TRUE(QDir().mkpath(en));
  QImage one(1, 1, QImage::Format_RGB32);
  one.fill(Qt::white);
  ASSERT_TRUE(one.save(en + "only_en.png", "PNG"));
  const QString outside = base.filePath("ciel.png");
  ASSERT_TRUE(one.save(outside, "PNG"));
  struct Case {
    const char* what;
    QString stored;
    QString found;
  };
  const Case cases[] = {
      {"a picture of the folder's images", fr + "fond_user.png", fr + "fond_user.png"},
      {"the other edition's path, the picture here too", en + "fond_user.png", fr + "fond_user.png"},
      {"the other edition's picture only", en + "only_en.png", en + "only_en.png"},
      {"a name below the folder", "images\\fond_user.png", fr + "fond_user.png"},
      {"a picture kept outside", outside, outside},
      {"a lost picture: its bare name in the folder", fr + "perdu.png", LangResPath("perdu.png")},
  };
  for (const Case& c : cases) {
    Vars.FondImageChart = c.stored;
    EXPECT_EQ(BackgroundPictureFile(), c.found) << c.what;
  }
  Vars.TypeBkgChart = 1;
  Vars.FondImageChart = fr + "fond_user.png";
  LoadTextureSprites();
  ASSERT_TRUE(BackgroundSprite);
  EXPECT_TRUE(BackgroundSprite->HasPicture());
}

TEST_F(TextureSpritesTest, TileRectRepeatsThePicture) {
  LoadTextureSprites();
  QImage target(10, 3, QImage::Format_RGB32);
  target.fill(Qt::white);
  QPainter painter(&target);
  TextureSprite1->TileRect(painter, QRectF(1, 1, 8, 1), 2.0);
  painter.end();
  // Copies two pixels wide per colour from x = 1: red 1-2, blue 3-4, red 5-6 ...
  EXPECT_EQ(target.pixel(0, 1), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(3, 1), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(5, 1), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(8, 1), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(9, 1), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(4, 0), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(4, 2), qRgb(255, 255, 255));
}

TEST(TspriteImage, TransparentColourIsLeftOut) {
  QTemporaryDir dir;
  QImage two(2, 1, QImage::Format_RGB32);
  two.setPixel(0, 0, qRgb(255, 0, 255));
  two.setPixel(1, 0, qRgb(0, 128, 0));
  ASSERT_TRUE(two.save(dir.filePath("s.png")));
  const TspriteImage sprite(nullptr, 1, QColor(255, 0, 255), true, dir.filePath("s.png"));
  EXPECT_EQ(qAlpha(sprite.Picture().pixel(0, 0)), 0);
  EXPECT_EQ(sprite.Picture().pixel(1, 0), qRgb(0, 128, 0));
  const TspriteImage opaque(nullptr, 1, QColor(255, 0, 255), false, dir.filePath("s.png"));
  EXPECT_EQ(opaque.Picture().pixel(0, 0), qRgb(255, 0, 255));
}


// Picture files: the "_pp" fallback, names by their lower-cased form, a GIF's own
// transparent colour, the tiles of a rectangle, the trimming of a picture.
TEST(TspriteImage, PictureFilesAndTheirEdgeCases) {
  QTemporaryDir dir;
  QImage one(4, 4, QImage::Format_RGB32);
  one.fill(qRgb(10, 200, 30));
  ASSERT_TRUE(one.save(dir.filePath("soleil.png")));
  ASSERT_TRUE(one.save(dir.filePath("Image.PNG"), "PNG"));
  // A missing soleil_pp.png next to soleil.png loads soleil.png.
  const TspriteImage fallback(nullptr, 1, QColor(), false, dir.filePath("soleil_pp.png"));
  EXPECT_TRUE(fallback.HasPicture());
  EXPECT_EQ(fallback.FileName, dir.filePath("soleil.png").toLower());
  const TspriteImage upper(nullptr, 1, QColor(), false, dir.filePath("Image.PNG"));
  EXPECT_TRUE(upper.HasPicture());
  // A GIF keeps its own transparent colour whatever colour is passed.
  QImage gif(2, 1, QImage::Format_ARGB32);
  gif.setPixel(0, 0, qRgba(0, 0, 0, 0));
  gif.setPixel(1, 0, qRgba(255, 0, 0, 255));
  if (gif.save(dir.filePath("g.gif"), "GIF")) {
    const TspriteImage sprite(nullptr, 1, QColor(255, 0, 0), true, dir.filePath("g.gif"));
    ASSERT_TRUE(sprite.HasPicture());
    EXPECT_EQ(qAlpha(sprite.Picture().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(sprite.Picture().pixel(1, 0)), 255);  // not the colour passed
  }
  // A 10 x 10 sprite tiled at scale 1 over 25 x 10: tiles at x 0, 10 and 20, the last 5 wide
  // and holding the whole picture compressed.
  QImage ten(10, 10, QImage::Format_RGB32);
  ten.fill(qRgb(0, 0, 255));  // the left half blue, the right half red
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) ten.setPixel(x, y, qRgb(255, 0, 0));
  ASSERT_TRUE(ten.save(dir.filePath("ten.png")));
  TspriteImage tiles(nullptr, 1, QColor(), false, dir.filePath("ten.png"));
  QImage target(30, 10, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    QPainter painter(&target);
    tiles.TileRect(painter, 1.0, 0, 0, 25, 10);
  }
  EXPECT_EQ(target.pixel(4, 5), qRgb(0, 0, 255));   // the first tile: blue, then red
  EXPECT_EQ(target.pixel(9, 5), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(19, 5), qRgb(255, 0, 0));  // the second's last column
  EXPECT_EQ(target.pixel(20, 5), qRgb(0, 0, 255));  // the cut tile holds the whole picture, compressed
  EXPECT_EQ(target.pixel(24, 5), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(26, 5), qRgb(255, 255, 255));
  // An 800 x 600 picture with content over columns 200..400 and rows 100..300.
  QImage page(800, 600, QImage::Format_ARGB32);
  page.fill(Qt::white);
  for (int y = 100; y <= 300; ++y)
    for (int x = 200; x <= 400; ++x) page.setPixel(x, y, qRgb(0, 0, 0));
  int left = -1, top = -1;
  TrimBitmap32(page, qRgb(255, 255, 255), false, left, top);
  EXPECT_EQ(left, 194);
  EXPECT_EQ(top, 94);
  EXPECT_EQ(page.size(), QSize(212, 212));
  // Content narrower than 10 pixels leaves the picture as it is.
  QImage narrow(800, 600, QImage::Format_ARGB32);
  narrow.fill(Qt::white);
  for (int y = 100; y <= 300; ++y) narrow.setPixel(300, y, qRgb(0, 0, 0));
  int l2 = -1, t2 = -1;
  TrimBitmap32(narrow, qRgb(255, 255, 255), false, l2, t2);
  EXPECT_EQ(narrow.size(), QSize(800, 600));
  EXPECT_EQ(l2, -1);
  // JPEG and transparent PNG saving.
  EXPECT_TRUE(SaveBitmapAsJpeg(ten, dir.filePath("out.jpg")));
  EXPECT_TRUE(SaveBitmap32AsPng(ten, dir.filePath("out.png"), 0, false));
  QImage back(dir.filePath("out.png"));
  EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);    // the colour of pixel 0, 0 is the transparent one
  EXPECT_EQ(qAlpha(back.pixel(9, 0)), 255);  // red stays
}

}  // namespace
