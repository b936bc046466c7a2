// Printing with the page setup: margins applied, header and footer drawn by our code.
#include "foundation/gui/PagePrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// Whether any pixel of `r` differs from white.
bool Inked(const QImage& image, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255))
        return true;
  return false;
}

TEST(PagePrint, HeaderAndFooterAtTheirAlignmentPositionsInTheMargins) {
  QImage image(600, 800, QImage::Format_RGB32);
  struct Case {
    const char* header;
    const char* footer;
    bool topLeft, topCentre, topRight, bottomLeft, bottomCentre, bottomRight;
  };
  const Case cases[] = {
      {"&w &b-&p-", "", true, true, false, false, false, false},
      {"", "Myrel-Astro&b&b&d", false, false, false, true, false, true},
      {"&b&b&P", "&b&u", false, false, true, false, true, false},
  };
  const QRectF paper(0, 0, 600, 800), content(60, 80, 480, 640);
  const TPageContext page{"Mars", "file:///a.htm", "14/12/2026", 3, 7};
  for (const Case& c : cases) {
    image.fill(Qt::white);
    QPainter painter(&image);
    TPageSetupValues values;
    values.header = c.header;
    values.footer = c.footer;
    values.font = "font-family: DejaVu Sans; font-size: 3.2mm; padding: 2px; color: rgb(4,81,103);";
    PaintHeaderFooter(painter, paper, content, values, page, 600 / 210.0);
    painter.end();
    const bool seen[6] = {Inked(image, QRect(60, 0, 160, 80)),   Inked(image, QRect(220, 0, 160, 80)),
                          Inked(image, QRect(380, 0, 160, 80)),  Inked(image, QRect(60, 720, 160, 80)),
                          Inked(image, QRect(220, 720, 160, 80)), Inked(image, QRect(380, 720, 160, 80))};
    const bool expected[6] = {c.topLeft, c.topCentre, c.topRight, c.bottomLeft, c.bottomCentre, c.bottomRight};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(seen[i], expected[i]) << c.header << " / " << c.footer << " zone " << i;
    EXPECT_FALSE(Inked(image, content.toRect().adjusted(2, 2, -2, -2))) << c.header;
  }
}

TEST(PagePrint, MarginsAndFontOfTheSettings) {
  TPageSetupValues values;
  values.marginLeft = "0.47244094488189";
  values.marginRight = "0.5";
  values.marginTop = "0.590551181102362";
  values.marginBottom = "";  // not given: 0.75 inch
  const QPageLayout layout = PageLayoutOf(values, QPageSize(QPageSize::A4));
  EXPECT_EQ(layout.units(), QPageLayout::Inch);
  EXPECT_NEAR(layout.margins().left() * 25.4, 12.0, 1e-9);
  EXPECT_NEAR(layout.margins().top() * 25.4, 15.0, 1e-9);
  EXPECT_DOUBLE_EQ(layout.margins().right(), 0.5);
  EXPECT_DOUBLE_EQ(layout.margins().bottom(), 0.75);

  const TPageFont font = PageFontOf("font-family: Verdana; font-size: 3.2mm; padding: 2px; color: rgb(4,81,103);");
  EXPECT_EQ(font.family, "Verdana");
  EXPECT_DOUBLE_EQ(font.sizeMm, 3.2);
  EXPECT_EQ(font.color, QColor(4, 81, 103));
}

TEST(PagePrint, EveryPageIsPrinted) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.pdf");
  int painted = 0;
  {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    TPageSetupValues values;
    values.header = "&w &b-&p-";
    values.marginLeft = values.marginRight = "0.47244094488189";
    values.marginTop = "0.590551181102362";
    values.marginBottom = "0.622047244094488";
    ASSERT_TRUE(PrintPagesWithSetup(pdf, values, {"Mars", "", "14/12/2026"}, 3,
                                    [&](QPainter& p, const QRectF& content, int n) {
                                      ++painted;
                                      p.drawText(content, Qt::AlignCenter, QString::number(n));
                                    }));
    EXPECT_NEAR(pdf.pageLayout().margins(QPageLayout::Millimeter).left(), 12.0, 1e-6);
  }
  EXPECT_EQ(painted, 3);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count("/Type /Page\n"), 3);
}

}  // namespace
