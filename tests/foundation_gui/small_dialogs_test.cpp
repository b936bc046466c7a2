/*
 * Runs the input dialog, the clock and the coloured tab sheet as real widgets and checks what a
 * caller gets back. The input dialog blocks its caller, so each test action is queued before the
 * call and runs inside the dialog's own event loop. The sheet test counts paint events to tell a
 * real colour change from a repeated one.
 */
#include "foundation/Folders.h"
#include "foundation/gui/SmallDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Acts on the input dialog once it runs modally.
void WhenShown(std::function<void(TDlgInputQuery*)> act) {
  // A zero timer fires once the event loop runs, here that of the modal dialog, so this must be
  // called before InputQueryDlg.
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<TDlgInputQuery*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

TEST(SmallDialogs, InputQuery) {
  QString text = "Paris";
  WhenShown([](TDlgInputQuery* d) {
    d->Edit1->setText("Lyon");
    d->PDJButton4->click();
  });
  // PDJButton4 cancels: the typed Lyon is dropped and text keeps Paris.
  EXPECT_FALSE(InputQueryDlg("Ville", "Nom de la ville", text));
  EXPECT_EQ(text, "Paris");

  WhenShown([](TDlgInputQuery* d) {
    EXPECT_EQ(d->windowTitle(), "Ville");
    EXPECT_EQ(d->Label1->text(), "Nom de la ville");
    EXPECT_EQ(d->Edit1->text(), "Paris");
    d->Edit1->clear();
    d->PDJButton3->click();
  });
  // PDJButton3 accepts, and a cleared field is a valid result that replaces Paris.
  EXPECT_TRUE(InputQueryDlg("Ville", "Nom de la ville", text));
  EXPECT_EQ(text, "");
}

TEST(SmallDialogs, ClockTakesThePictureSize) {
  const QString path = LangResPath("images/clock.jpg");
  QDir().mkpath(QFileInfo(path).absolutePath());
  const bool existed = QFile::exists(path);
  if (!existed) {
    QImage picture(77, 33, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(path));
  }
  // Read back from the file, as a picture already there may not be 77 x 33.
  const QSize expected = QImage(path).size();
  TGifClock clock;
  EXPECT_EQ(clock.size(), expected);
  if (!existed) QFile::remove(path);
}

TEST(SmallDialogs, ColouredTabSheetRepaintsOnlyOnAChange) {
  struct Sheet : TTabSheetColor {
    int paints = 0;
    void paintEvent(QPaintEvent* e) override {
      ++paints;
      TTabSheetColor::paintEvent(e);
    }
  };
  Sheet sheet;
  sheet.resize(50, 40);
  sheet.show();
  QApplication::processEvents();
  EXPECT_EQ(sheet.grab().toImage().pixelColor(10, 10), sheet.Color());
  sheet.SetColor(Qt::red);
  QApplication::processEvents();
  const int after = sheet.paints;
  EXPECT_EQ(sheet.grab().toImage().pixelColor(10, 10), QColor(Qt::red));
  // Taken after the grab, which itself paints the sheet.
  const int grabbed = sheet.paints;
  sheet.SetColor(Qt::red);
  QApplication::processEvents();
  EXPECT_EQ(sheet.paints, grabbed);
  EXPECT_GE(after, 1);
}

}  // namespace
