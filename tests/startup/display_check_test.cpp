// A start refuses a palette display and a screen narrower than 1024 pixels,
// with its messages in the edition's language.
#include "foundation/gui/DisplayCheck.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QString ColourFr = QString::fromUtf8("Problème de carte graphique !");
const QString ColourEn = QStringLiteral("Graphics card problem!");
const QString WidthFr = QString::fromUtf8("Résolution graphique insuffisante !");
const QString WidthEn = QStringLiteral("Insufficient resolution!");

TEST(DisplayCheck, WidthAndColourDepthDecide) {
  struct Case {
    int width;
    int depth;
    bool english;
    QStringList captions;
  };
  const Case cases[] = {
      {1024, 32, false, {}},                    // 1024 itself passes
      {1023, 32, false, {WidthFr}},             // one pixel less does not
      {1023, 24, true, {WidthEn}},
      {3840, 16, true, {}},                     // 65536 colours pass
      {1280, 8, false, {ColourFr}},             // 256 colours is a palette display
      {800, 8, true, {ColourEn, WidthEn}},      // both, the colour one first
      {800, 4, false, {ColourFr, WidthFr}},
  };
  for (const Case& c : cases) {
    QStringList captions;
    for (const auto& m : DisplayCheckMessages(c.width, c.depth, c.english))
      captions << m.caption;
    EXPECT_EQ(captions, c.captions) << c.width << " x depth " << c.depth;
  }
}

TEST(DisplayCheck, MessagesKeepTheirWording) {
  const auto fr = DisplayCheckMessages(800, 8, false);
  ASSERT_EQ(fr.size(), 2u);
  EXPECT_EQ(fr[0].text.split('\n').size(), 4);
  EXPECT_TRUE(fr[0].text.startsWith(QString::fromUtf8("La carte vidéo mal configurée sur 256 couleurs (ou moins).\n")));
  EXPECT_TRUE(fr[1].text.endsWith(QStringLiteral("d'informations. \nIl est impossible continuer.")));
  const auto en = DisplayCheckMessages(1000, 32, true);
  ASSERT_EQ(en.size(), 1u);
  EXPECT_TRUE(en[0].text.contains(QStringLiteral("The minimum resolution allowed is 1024 x 768 pixels. \n")));
}

// The application runs on an offscreen screen 800 pixels wide.
TEST(DisplayCheck, NarrowScreenShowsTheBoxAndStops) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->geometry().width(), 800);
  QStringList shown;
  const bool mayRun = CheckDisplay(screen, false, [&](const TStartupMessage& message) {
    // Close the modal box once it is up, as the user would.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown << box->windowTitle() + QLatin1Char('|') + QString::number(int(box->icon()));
        box->accept();
      }
    });
    ShowStartupMessage(message);
  });
  EXPECT_FALSE(mayRun);
  EXPECT_EQ(shown, QStringList{WidthFr + QLatin1Char('|') + QString::number(int(QMessageBox::Critical))});
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir folder;
  const QString config = folder.filePath(QStringLiteral("screens.json"));
  QFile file(config);
  file.open(QIODevice::WriteOnly);
  file.write(R"({"screens":[{"name":"narrow","x":0,"y":0,"width":800,"height":1200,"logicalDpi":96,"dpr":1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
