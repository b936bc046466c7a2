// A coloured tab page as the help window and the options dialogs use it: the page
// shows its colour, is painted again when the colour changes and only then, and
// with the button face it paints as the style does.
#include "foundation/gui/TabSheet.h"

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QObject {
public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

QRgb PixelOf(QWidget* w) { return w->grab().toImage().pixel(w->width() / 2, w->height() / 2); }

TEST(TabSheet, PaintsItsColourAndRepaintsOnlyWhenItChanges) {
  QTabWidget tabs;
  auto* sheet = new TTabsheet;
  tabs.addTab(sheet, QStringLiteral("Table des matières"));
  tabs.resize(300, 200);
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  EXPECT_EQ(sheet->Color(), QApplication::palette().color(QPalette::Button));
  const QRgb styled = PixelOf(sheet);

  sheet->SetColor(QColor(0xCC, 0xE4, 0xEE));
  EXPECT_EQ(PixelOf(sheet), qRgb(0xCC, 0xE4, 0xEE));

  PaintCounter counter;
  sheet->installEventFilter(&counter);
  // The paint the first colour asked for.
  QCoreApplication::processEvents();
  counter.paints = 0;
  // The same colour again: nothing to paint.
  sheet->SetColor(QColor(0xCC, 0xE4, 0xEE));
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  // Another colour: the page is painted again by itself, in the new colour.
  sheet->SetColor(QColor(0xB4, 0xAF, 0x8D));
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 60000));
  EXPECT_EQ(PixelOf(sheet), qRgb(0xB4, 0xAF, 0x8D));
  sheet->removeEventFilter(&counter);

  // The button face: the style's page again.
  sheet->SetColor(QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(PixelOf(sheet), styled);
}

}  // namespace
