#pragma once
// Printing with the page setup: the margins of the settings applied to the
// printer, and the header and footer lines drawn by our own code in the top
// and bottom margins of every page, in the font of the page setup.

#include "foundation/PageSetup.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <array>
#include <functional>

class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

struct TPageFont {
  QString family = QStringLiteral("DejaVu Sans");
  double sizeMm = 3.2;
  QColor color = Qt::black;
};
// The font of a rule "font-family: F; font-size: 3.2mm; color: rgb(r,g,b);";
// what the rule does not give keeps its default.
TPageFont PageFontOf(const QString& rule);

// The page layout of `values` on `pageSize`: margins in inches, 0.75 inch for a
// margin the settings do not give.
QPageLayout PageLayoutOf(const TPageSetupValues& values, const QPageSize& pageSize);

// The three parts (left, centre, right) of a header or footer line as they are drawn in a
// band `width` wide: in a smaller font, down to two thirds of `font`, when they do not fit
// side by side; a part still wider than the band cut at its end with an ellipsis. Drawn
// whole, such a part would lose its first letters at the band's edge ("manche" for
// "Dimanche").
struct TFittedPageLine {
  QFont font;
  std::array<QString, 3> parts;
};
TFittedPageLine FitPageSetupLine(std::array<QString, 3> parts, const QFont& font, double width, QPaintDevice* device);

// Draws the header in the top margin and the footer in the bottom margin of
// the page whose full rectangle (device pixels) is `paper` and whose printable
// rectangle is `content`.
void PaintHeaderFooter(QPainter& painter, const QRectF& paper, const QRectF& content, const TPageSetupValues& values,
                       const TPageContext& page, double dotsPerMm);

// Prints `pages` pages on `device` with the current page setup values:
// `paintContent` draws page n (1-based) into the printable rectangle, the
// header and footer are drawn around it. False when the device cannot be painted.
bool PrintPagesWithSetup(QPagedPaintDevice& device, const TPageSetupValues& values, TPageContext page, int pages,
                         const std::function<void(QPainter&, const QRectF& content, int page)>& paintContent);
