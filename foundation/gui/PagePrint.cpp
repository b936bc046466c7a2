#include "foundation/gui/PagePrint.h"

#include <QPagedPaintDevice>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

TPageFont PageFontOf(const QString& rule) {
  TPageFont font;
  const auto family = QRegularExpression(QStringLiteral("font-family\\s*:\\s*\"?([^\";,]+)")).match(rule);
  if (family.hasMatch())
    font.family = family.captured(1).trimmed();
  const auto size = QRegularExpression(QStringLiteral("font-size\\s*:\\s*([0-9.]+)\\s*mm")).match(rule);
  if (size.hasMatch())
    font.sizeMm = size.captured(1).toDouble();
  const auto rgb =
      QRegularExpression(QStringLiteral("(?:^|[^-])color\\s*:\\s*rgb\\((\\d+),\\s*(\\d+),\\s*(\\d+)\\)")).match(rule);
  if (rgb.hasMatch())
    font.color = QColor(rgb.captured(1).toInt(), rgb.captured(2).toInt(), rgb.captured(3).toInt());
  return font;
}

QPageLayout PageLayoutOf(const TPageSetupValues& values, const QPageSize& pageSize) {
  auto inches = [](const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v >= 0 && v < 10 ? v : 0.75;
  };
  const QMarginsF margins(inches(values.marginLeft), inches(values.marginTop), inches(values.marginRight),
                          inches(values.marginBottom));
  return QPageLayout(pageSize, QPageLayout::Portrait, margins, QPageLayout::Inch);
}

TFittedPageLine FitPageSetupLine(std::array<QString, 3> parts, const QFont& font, double width, QPaintDevice* device) {
  TFittedPageLine fitted{font, std::move(parts)};
  const QFontMetricsF full(font, device);
  const double gap = full.horizontalAdvance(QStringLiteral("  "));
  double total = 0;
  for (const QString& part : fitted.parts)
    if (!part.isEmpty()) total += full.horizontalAdvance(part) + gap;
  if (total > width && font.pixelSize() > 1)
    fitted.font.setPixelSize(std::max(1, int(font.pixelSize() * std::max(2.0 / 3.0, width / total))));
  const QFontMetricsF metrics(fitted.font, device);
  for (QString& part : fitted.parts)
    if (!part.isEmpty() && metrics.horizontalAdvance(part) > width) part = metrics.elidedText(part, Qt::ElideRight, width);
  return fitted;
}

void PaintHeaderFooter(QPainter& painter, const QRectF& paper, const QRectF& content, const TPageSetupValues& values,
                       const TPageContext& page, double dotsPerMm) {
  const TPageFont pf = PageFontOf(values.font);
  QFont font(pf.family);
  font.setPixelSize(std::max(1, int(pf.sizeMm * dotsPerMm + 0.5)));
  painter.save();
  painter.setFont(font);
  painter.setPen(pf.color);
  auto draw = [&](const QString& line, const QRectF& band) {
    if (line.isEmpty() || band.height() <= 0)
      return;
    const TFittedPageLine fitted = FitPageSetupLine(ExpandPageSetupCodes(line, page), font, band.width(), painter.device());
    painter.setFont(fitted.font);
    const Qt::Alignment align[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i)
      if (!fitted.parts[i].isEmpty())
        painter.drawText(band, align[i] | Qt::AlignVCenter | Qt::TextSingleLine, fitted.parts[i]);
    painter.setFont(font);
  };
  const QRectF top(content.left(), paper.top(), content.width(), content.top() - paper.top());
  const QRectF bottom(content.left(), content.bottom(), content.width(), paper.bottom() - content.bottom());
  draw(values.header, top);
  draw(values.footer, bottom);
  painter.restore();
}

bool PrintPagesWithSetup(QPagedPaintDevice& device, const TPageSetupValues& values, TPageContext page, int pages,
                         const std::function<void(QPainter&, const QRectF& content, int page)>& paintContent) {
  device.setPageLayout(PageLayoutOf(values, device.pageLayout().pageSize()));
  QPainter painter;
  if (!painter.begin(&device))
    return false;
  const QPageLayout layout = device.pageLayout();
  const int dpi = device.logicalDpiX() > 0 ? device.logicalDpiX() : 72;
  // The painter's origin is the top left corner of the printable rectangle.
  const QRectF content(QPointF(0, 0), QSizeF(layout.paintRectPixels(dpi).size()));
  const QRectF fullInContent = QRectF(layout.fullRectPixels(dpi)).translated(-layout.paintRectPixels(dpi).topLeft());
  page.pages = pages;
  for (int n = 1; n <= pages; ++n) {
    if (n > 1)
      device.newPage();
    page.page = n;
    painter.save();
    painter.setClipRect(content);
    paintContent(painter, content, n);
    painter.restore();
    painter.setClipping(false);
    PaintHeaderFooter(painter, fullInContent, content, values, page, dpi / 25.4);
  }
  painter.end();
  return true;
}
