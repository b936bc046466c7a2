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

}  // namespace
