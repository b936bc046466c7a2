// The product picture with the example model (the mug): each square filled with the colour
// of the sign its point stands in, the JFIF density stamp, the sign texts, the failures, and
// a writer killed at any moment leaving the previous picture or the new one, whole.
#include "../shared/file_bytes.h"
#include "../shared/kill_moments.h"
#include "ordertool/Artwork.h"
#include "ordertool_fixture.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace ordertool_test;

namespace {

TCommande MugOrder() {
  TCommande o;
  o.ChartName = "Jean";
  o.OrderNo = "A12";
  o.FirstName = "Jean";
  o.LastName = "Dupont";
  o.Model = 28;
  o.PrintFlags = "11111";
  return o;
}

// Every point of the chart at the same longitude, the Sun at its own.
TArtworkChart ChartWithSunAt(double sun, double others) {
  TArtworkChart c;
  for (int p : {kArtMoon, kArtMercury, kArtVenus, kArtMars, kArtJupiter, kArtSaturn, kArtAsc}) c.longitudes[p] = others;
  c.longitudes[kArtSun] = sun;
  c.name = "Jean";
  c.city = "Paris";
  c.day = 15;
  c.month = 5;
  c.year = 1985;
  return c;
}

// The mug's fills in order: Mars, Jupiter, Venus, Mercury, Saturn, Sun, Sun, Moon, Moon,
// Mercury x4, Venus, Venus, Mars, Mars, Jupiter, Jupiter, Saturn.
const int kMugPoints[20] = {4, 5, 3, 2, 6, 0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6};

QByteArray Head(const QString& file, int n) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

}  // namespace

TEST(Artwork, EachSquareTakesTheColourOfItsPointsSignAndTheJpegIsStamped300Dpi) {
  TToolFolder folder;
  const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
  const TSignColours colours = ReadSignColours(s.folder + "colors.txt");
  ASSERT_TRUE(colours.complete);
  // The last instant of Pisces and the first of Aries, the other points in Leo (135°).
  for (const auto& [sun, sunSign] : {std::pair{359.9999, 12}, std::pair{0.0, 1}, std::pair{45.5, 2}}) {
    TCommande order = MugOrder();
    const TArtworkChart chart = ChartWithSunAt(sun, 135.0);
    QImage bitmap;
    const TArtworkOutcome out = ComposeArtwork(s, colours, order, chart, folder.Output(), bitmap);
    ASSERT_TRUE(out.complete) << out.error.toStdString();
    EXPECT_EQ(out.jpegPath, folder.Output() + "a12_jean_dupont.jpg");
    const QImage picture(out.jpegPath);
    ASSERT_EQ(picture.size(), QSize(2400, 1200));
    for (int fill = 0; fill < 20; ++fill) {
      const QColor want = ExampleSignColour(kMugPoints[fill] == kArtSun ? sunSign : 5);
      const QColor got = picture.pixelColor(SquareCentre(fill));
      EXPECT_TRUE(NearColour(got, want)) << "sun " << sun << " fill " << fill << " got " << got.name().toStdString();
    }
    // Outside the squares the mug stays white; the frames of the line drawing are black.
    EXPECT_TRUE(NearColour(picture.pixelColor(1200, 1150), Qt::white));
    EXPECT_TRUE(NearColour(picture.pixelColor(SquareCentre(0) - QPoint(70 + 12, 0)), Qt::black, 40));
    // JFIF APP0: "JFIF\0", version, units 1 (dots per inch), 300 x 300.
    const QByteArray head = Head(out.jpegPath, 50);
    const qsizetype at = head.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_GE(at, 0);
    EXPECT_EQ(head.mid(at + 7, 5), QByteArray("\x01\x01\x2c\x01\x2c", 5));
  }
}

TEST(Artwork, SignTextsAreWrittenBesideTheMug) {
  TToolFolder folder;
  const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
  const TSignColours colours = ReadSignColours(s.folder + "colors.txt");
  TCommande order = MugOrder();
  QImage bitmap;
  const TArtworkOutcome out = ComposeArtwork(s, colours, order, ChartWithSunAt(45, 135), folder.Output(), bitmap);
  ASSERT_TRUE(out.complete) << out.error.toStdString();
  const QImage picture(out.jpegPath);
  // The Sun's row (top 71, from x 1280) and Saturn's (top 1052) hold dark text pixels; the
  // margin right of the rows stays white.
  auto darkIn = [&picture](QRect r) {
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) dark += qGray(picture.pixel(x, y)) < 100;
    return dark;
  };
  EXPECT_GT(darkIn(QRect(1280, 71, 700, 50)), 50);
  EXPECT_GT(darkIn(QRect(1280, 1052, 700, 50)), 50);
  EXPECT_EQ(darkIn(QRect(2340, 200, 30, 800)), 0);
}

TEST(Artwork, MissingFilesFailTheArtworkWithTheirNames) {
  TToolFolder folder;
  const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
  const TSignColours colours = ReadSignColours(s.folder + "colors.txt");
  QImage bitmap;
  // A layer missing: nothing is saved.
  QFile::remove(folder.Tool() + "mug-3.png");
  TCommande order = MugOrder();
  TArtworkOutcome out = ComposeArtwork(s, colours, order, ChartWithSunAt(10, 20), folder.Output(), bitmap);
  EXPECT_FALSE(out.made);
  EXPECT_TRUE(out.error.contains("mug-3.png")) << out.error.toStdString();
  // The sign texts missing: the picture is saved, unstamped, and the order named as failed.
  QFile::copy(QStringLiteral(ORDERTOOL_EXAMPLE_DIR) + "/mug-3.png", folder.Tool() + "mug-3.png");
  QFile::remove(folder.Tool() + "brundelle-m.txt");
  order.Female = 0;
  out = ComposeArtwork(s, colours, order, ChartWithSunAt(10, 20), folder.Output(), bitmap);
  EXPECT_TRUE(out.made);
  EXPECT_FALSE(out.complete);
  EXPECT_TRUE(out.error.contains("brundelle-m.txt")) << out.error.toStdString();
  // A model without templates in the folder, and a model code out of range.
  order.Model = 6;
  out = ComposeArtwork(s, colours, order, ChartWithSunAt(10, 20), folder.Output(), bitmap);
  EXPECT_FALSE(out.complete);
  EXPECT_TRUE(out.error.contains("FENDRAL")) << out.error.toStdString();
  order.Model = 37;
  out = ComposeArtwork(s, colours, order, ChartWithSunAt(10, 20), folder.Output(), bitmap);
  EXPECT_FALSE(out.made);
}

TEST(Artwork, FloodFillStopsAtTheRegionAndIgnoresFilledOrTransparentSeeds) {
  QImage layer(20, 10, QImage::Format_ARGB32);
  layer.fill(Qt::transparent);
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 8; ++x) layer.setPixelColor(x, y, Qt::black);
  layer.setPixelColor(12, 5, Qt::black);  // another region
  FillBlackRegion(layer, QPoint(0, 0), Qt::red);  // transparent: nothing
  EXPECT_EQ(layer.pixelColor(0, 0).alpha(), 0);
  FillBlackRegion(layer, QPoint(4, 4), Qt::red);
  EXPECT_EQ(layer.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(layer.pixelColor(7, 7), QColor(Qt::red));
  EXPECT_EQ(layer.pixelColor(12, 5), QColor(Qt::black));
  FillBlackRegion(layer, QPoint(4, 4), Qt::blue);  // already filled
  EXPECT_EQ(layer.pixelColor(4, 4), QColor(Qt::red));
  FillBlackRegion(layer, QPoint(40, 4), Qt::blue);  // outside
}

TEST(Artwork, DensityStampLeavesAFileWithoutJfifUnchanged) {
  QTemporaryDir dir;
  const QString file = dir.filePath("x.jpg");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(60, 'a'));
  f.close();
  EXPECT_FALSE(SetJpegDensity(file, 300, 300));
  EXPECT_EQ(Head(file, 60), QByteArray(60, 'a'));
}

TEST(Artwork, OrdersNamedWithPathsOrAccentsWriteOnlyInsideTheOutputFolder) {
  TToolFolder folder;
  const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
  const TSignColours colours = ReadSignColours(s.folder + "colors.txt");
  QImage bitmap;
  const QStringList before = QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  struct Case {
    const char* orderNo;
    const char* last;
    const char* file;
  } cases[] = {{"../x", "", "x_jean.jpg"}, {"a/b", "", "ab_jean.jpg"}, {"Zoé", "Lefèvre", "zoe_jean_lefevre.jpg"},
                 {"", "", ""}};
  // A reference of 240 characters: the picture is made under a name cut to what the file
  // system takes.
  const QByteArray longReference(240, 'R');
  cases[3].orderNo = longReference.constData();
  for (const Case& c : cases) {
    TCommande order = MugOrder();
    order.OrderNo = QString::fromUtf8(c.orderNo);
    order.LastName = QString::fromUtf8(c.last);
    const TArtworkOutcome out = ComposeArtwork(s, colours, order, ChartWithSunAt(10, 20), folder.Output(), bitmap);
    ASSERT_TRUE(out.complete) << out.error.toStdString();
    if (*c.file) { EXPECT_EQ(out.jpegPath, folder.Output() + QString::fromUtf8(c.file)); }
    EXPECT_EQ(QFileInfo(out.jpegPath).absolutePath() + u'/', folder.Output());
    EXPECT_TRUE(QImage(out.jpegPath).width() > 0) << out.jpegPath.toStdString();
  }
  EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  EXPECT_EQ(QDir(folder.Output()).entryList(QDir::Files).size(), 4);
}

TEST(Artwork, EnglishOrdersUseTheirOwnFilesAndTheMonthFlagSwitchesTheDayOn) {
  TToolFolder folder;
  const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
  const TSignColours colours = ReadSignColours(s.folder + "colors.txt");
  QImage bitmap;
  TCommande order = MugOrder();
  order.Language = 1;
  order.PrintFlags = "10100";  // the name and the month
  TArtworkOutcome out = ComposeArtwork(s, colours, order, ChartWithSunAt(10, 20), folder.Output(), bitmap);
  ASSERT_TRUE(out.complete) << out.error.toStdString();
  EXPECT_EQ(order.PrintFlags, QStringLiteral("11100"));
  // Without its English line drawing the English mug fails by that name (no fallback).
  QFile::remove(folder.Tool() + "en-mug-black.png");
  out = ComposeArtwork(s, colours, order, ChartWithSunAt(10, 20), folder.Output(), bitmap);
  EXPECT_FALSE(out.made);
  EXPECT_TRUE(out.error.contains("en-mug-black.png")) << out.error.toStdString();
}

// The picture of an order rewritten over and over by a process killed at moments of its own
// run: each time the file is the previous picture or the new one, byte for byte, with its
// texts and its density stamp, never a part of one.
TEST(Artwork, APictureWriterKilledAtAnyMomentLeavesTheOldPictureOrTheNewWhole) {
  TToolFolder folder;
  const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
  const TSignColours colours = ReadSignColours(s.folder + "colors.txt");
  const TArtworkChart charts[2] = {ChartWithSunAt(45, 135), ChartWithSunAt(200, 300)};
  // The writer: the test program started again, writing in this test's folder the two
  // pictures in turn, the other one first.
  const QString output = kill_moments::WriterArgument(folder.Output());
  kill_moments::TKilledWriter writer(
      [&](int n) {
        TCommande order = MugOrder();
        QImage bitmap;
        ComposeArtwork(s, colours, order, charts[(n + 1) % 2], output, bitmap);
      },
      kill_moments::TStart::Program, output);
  // The two pictures as whole files, written once each; the first is the picture in place.
  QByteArray whole[2];
  QString path;
  for (int n : {1, 0}) {
    TCommande order = MugOrder();
    QImage bitmap;
    const TArtworkOutcome out = ComposeArtwork(s, colours, order, charts[n], folder.Output(), bitmap);
    ASSERT_TRUE(out.complete) << out.error.toStdString();
    path = out.jpegPath;
    whole[n] = Head(path, 1 << 26);
  }
  ASSERT_NE(whole[0], whole[1]);
  ASSERT_EQ(Head(path, 1 << 26), whole[0]);

  // Each writer starts from the first picture.
  writer.SetPrepare([&] { WriteFileBytes(path, whole[0]); });
  // Most of a write is the drawing; the kills fall from the first change of the folder on.
  writer.SetWatchedFolder(folder.Output());
  // 60 kills by default, so that the suite stays quick: a writer that leaves a part of a
  // picture one time in ten is caught with near certainty. MYREL_KILL_ATTEMPTS asks for more.
  const kill_moments::TKillTally tally = kill_moments::KillAndCheck(
      writer, kill_moments::KillAttempts(60), [](int n) { return n < 0 ? 0 : (n + 1) % 2; },
      [&] {
        // What a killed write leaves beside the picture is at most its own temporary, which the
        // next save of the picture removes.
        for (const QString& name : QDir(folder.Output()).entryList(QDir::Files))
          if (folder.Output() + name != path)
            { EXPECT_TRUE(IsReplaceTempName(name, QFileInfo(path).fileName())) << name.toStdString(); }
        const QByteArray now = Head(path, 1 << 26);
        return now == whole[0] ? 0 : now == whole[1] ? 1 : -1;
      });
  RecordProperty("replaced", tally.replaced);
  RecordProperty("write_us", int(writer.FirstWriteUs()));
  TCommande order = MugOrder();
  QImage bitmap;
  ASSERT_TRUE(ComposeArtwork(s, colours, order, charts[0], folder.Output(), bitmap).complete);
  EXPECT_EQ(QDir(folder.Output()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}
