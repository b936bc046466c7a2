// Printing with the page setup: margins applied, header and footer drawn by our code.
#include "foundation/gui/PagePrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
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

// A footer wider than the band between the margins (a chart's long French date on the right,
// a title on the left): a smaller font, down to two thirds, then a part still too wide cut at
// its end, so that a right-aligned date keeps its first letters ("Dimanche ...", never
// "manche ..." cut by the band's left edge).
TEST(PagePrint, AFooterTooWideKeepsTheStartOfEachPart) {
  QImage device(600, 800, QImage::Format_RGB32);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(9);
  const double width = 480;
  const QString date = QString::fromUtf8("Dimanche 15 juillet 1990 à 14 h 35 min 12 s, heure locale, "
                                         "Saint-Rémy-de-Provence (Bouches-du-Rhône, Provence-Alpes-Côte d'Azur), France, "
                                         "latitude 43° 47' 21\" nord, longitude 4° 49' 54\" est, temps universel 13 h 35");
  const QString title = QString::fromUtf8("Thème natal d'Anne-Marie Exemple");
  struct Case {
    std::array<QString, 3> parts;
    bool cut;  // the right part cannot fit even in the smaller font
  };
  const Case cases[] = {{{QString(), QString(), date}, true},
                        {{title, QString(), QStringLiteral("Dimanche 15/07/1990 14:35:00 (heure locale)")}, false},
                        {{QStringLiteral("Mars"), QString(), QStringLiteral("3/7")}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts[2].toStdString());
    const QFontMetricsF before(font, &device);
    double total = 0;
    for (const QString& p : c.parts) total += before.horizontalAdvance(p);
    const TFittedPageLine fitted = FitPageSetupLine(c.parts, font, width, &device);
    const QFontMetricsF after(fitted.font, &device);
    // The font shrinks only when the parts do not fit, and never below two thirds.
    if (total <= width) { EXPECT_EQ(fitted.font.pixelSize(), 9); }
    EXPECT_GE(fitted.font.pixelSize(), 6);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(after.horizontalAdvance(fitted.parts[i]), width) << i;
      // Each part keeps its beginning.
      if (!c.parts[i].isEmpty()) { EXPECT_TRUE(fitted.parts[i].startsWith(c.parts[i].left(8))) << i; }
    }
    EXPECT_EQ(fitted.parts[2] != c.parts[2], c.cut);
    if (c.cut) { EXPECT_TRUE(fitted.parts[2].endsWith(QChar(0x2026))); }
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
