#include "mainwindow/OwnerDrawnMenus.h"

#include "foundation/AppSettings.h"
#include "drawing/DrawGraph.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

constexpr int kGutter = 20;
QPointer<TStyledMenuStyle> g_installed;

// A stored blue-green-red colour.
QColor FromTColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QFont MenuFont(bool bold) {
  QFont f(QStringLiteral("DejaVu Sans"), 9);
  f.setBold(bold);
  return f;
}

// The shared check mark: a tick drawn in the gutter.
void DrawCheckMark(QPainter* p, const QPoint& at, const QColor& color) {
  QPainterPath tick;
  tick.moveTo(at + QPointF(1, 7));
  tick.lineTo(at + QPointF(5, 11));
  tick.lineTo(at + QPointF(12, 2));
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(QPen(color, 2));
  p->setBrush(Qt::NoBrush);
  p->drawPath(tick);
  p->restore();
}

}  // namespace

TStyledMenuStyle::TStyledMenuStyle(QStyle* base) : QProxyStyle(base) { ReadColors(); }

void TStyledMenuStyle::ReadColors() {
  const TAppSettings& a = AppSettings();
  SeparatorColor = FromTColor(a.BkForm);
  BarColor = FromTColor(a.BackColorMenu);
  SelectionColor = FromTColor(a.SelBkColorMenu);
  GutterColor = FromTColor(a.IcoBkColorMenu);
}

void TStyledMenuStyle::SetHighlightedItems(const QList<QAction*>& items) {
  highlighted_.clear();
  for (const QAction* a : items) highlighted_.insert(a);
}

int TStyledMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_MenuHMargin || metric == PM_MenuVMargin) return 1;
  if (metric == PM_MenuPanelWidth) return 1;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

namespace {

// The tallest letters and the deepest descenders, as the item height is measured on them.
const QString kHeightSample = QStringLiteral("HJjyhlfkFL");

// Caption and shortcut of an item ("caption\tshortcut").
std::pair<QString, QString> CaptionAndShortcut(const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  if (tab < 0) return {text, QString()};
  return {text.left(tab), text.mid(tab + 1)};
}

}  // namespace

QSize HeightMenuItem(const QStyleOptionMenuItem& item, const QFont& menuFont) {
  if (item.menuItemType == QStyleOptionMenuItem::Separator) return QSize(0, 7);
  // The height follows the menus' own font, the width the item font it is drawn in.
  const int height = QFontMetrics(menuFont).boundingRect(kHeightSample).height() + 10;
  const QFontMetrics fm(MenuFont(item.menuItemType == QStyleOptionMenuItem::DefaultItem));
  const auto [caption, shortcut] = CaptionAndShortcut(item.text);
  return QSize(fm.horizontalAdvance(caption) + fm.horizontalAdvance(shortcut) + 32, height);
}

QSize HeightMenuItemMain(const QStyleOptionMenuItem& item) {
  if (item.menuItemType == QStyleOptionMenuItem::Separator) return QSize(0, 7);
  const QFontMetrics fm(MenuFont(item.menuItemType == QStyleOptionMenuItem::DefaultItem));
  const int height = fm.boundingRect(kHeightSample).height() + 8;
  // The shortcut is not measured: these items have none, or show it elsewhere.
  return QSize(fm.horizontalAdvance(CaptionAndShortcut(item.text).first) + ScaleToScreen(30, false), height);
}

void MeasureAsMainMenu(QMenu* menu) {
  if (menu) menu->setProperty(kMainMeasured, true);
}

QSize TStyledMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                         const QWidget* widget) const {
  if (type != CT_MenuItem && type != CT_MenuBarItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!item) return QProxyStyle::sizeFromContents(type, option, size, widget);
  // The bar's own menus and the menus marked by MeasureAsMainMenu take the main rule.
  const bool main = type == CT_MenuBarItem || (widget && widget->property(kMainMeasured).toBool());
  const QSize measured = main ? HeightMenuItemMain(*item) : HeightMenuItem(*item, widget ? widget->font() : QFont());
  if (item->menuItemType == QStyleOptionMenuItem::Separator) return QSize(size.width(), measured.height());
  if (type == CT_MenuBarItem) return measured;
  // The glyph gutter is added as the system adds its check-mark column to a measured item.
  return QSize(std::max(kGutter + measured.width(), size.width()), measured.height());
}

void TStyledMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (element == CE_MenuItem || element == CE_MenuBarItem) {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      DrawStyledMenuItem(*item, painter, widget, element == CE_MenuBarItem);
      return;
    }
  }
  if (element == CE_MenuBarEmptyArea) {
    painter->fillRect(option->rect, BarColor);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TStyledMenuStyle::DrawStyledMenuItem(const QStyleOptionMenuItem& item, QPainter* p, const QWidget* widget,
                                          bool barItem) const {
  const QRect r = item.rect;
  const bool rtl = item.direction == Qt::RightToLeft;
  const bool selected = item.state & State_Selected;
  const bool enabled = item.state & State_Enabled;
  // The action drawn, for the highlight table.
  const QAction* action = nullptr;
  if (const auto* menu = qobject_cast<const QMenu*>(widget)) action = menu->actionAt(r.center());
  else if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) action = bar->actionAt(r.center());
  const bool highlighted = action && IsHighlighted(action);

  p->save();
  // A separator is a single line, whatever its caption.
  if (item.menuItemType == QStyleOptionMenuItem::Separator) {
    p->fillRect(r, ItemBackground());
    const int m = r.top() + (r.height() + 1) / 2;
    p->setPen(QPen(SeparatorColor, 1));
    p->drawLine(r.left() + 2, m, r.right() - 2, m);
    p->restore();
    return;
  }

  QRect glyph = rtl ? QRect(r.right() - kGutter + 1, r.top(), kGutter, r.height())
                    : QRect(r.left(), r.top(), kGutter, r.height());
  QRect text = rtl ? QRect(r.left(), r.top(), r.width() - kGutter, r.height())
                   : QRect(r.left() + kGutter, r.top(), r.width() - kGutter, r.height());
  const bool hasGlyph = !item.icon.isNull() || item.checked;
  // A top-level item of the menu bar without a picture takes the whole item, no gutter.
  const bool wholeBarItem = barItem && item.icon.isNull();
  if (wholeBarItem) text = r;

  QColor fill = highlighted ? HighlightedBackground() : ItemBackground();
  if (barItem) fill = BarColor;
  p->fillRect(r, fill);
  if (!wholeBarItem) p->fillRect(glyph, GutterColor);

  QColor pen = enabled ? TextColor() : DisabledTextColor();
  if (selected) {
    const QRect frame = wholeBarItem ? r.adjusted(0, 0, -1, -1) : r.adjusted(0, 0, -1, -1);
    p->fillRect(r, SelectionColor);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(SelectionColor.darker(115), 1));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p->setRenderHint(QPainter::Antialiasing, false);
    if (enabled) pen = SelectedTextColor();
  }

  // The picture, or the check mark of a checked item in its place.
  if (hasGlyph && !wholeBarItem) {
    if (item.checked) {
      DrawCheckMark(p, glyph.topLeft() + QPoint(4, (glyph.height() - 13) / 2), pen);
    } else {
      const QPixmap pix = item.icon.pixmap(16, 16, enabled ? QIcon::Normal : QIcon::Disabled);
      p->drawPixmap(glyph.left() + 2, glyph.top() + (glyph.height() - pix.height()) / 2, pix);
    }
  }

  // Caption, then the shortcut at the far end.
  const bool isDefault = item.menuItemType == QStyleOptionMenuItem::DefaultItem;
  p->setFont(MenuFont(isDefault));
  if (isDefault && !selected) pen = enabled ? TextColor() : pen;
  p->setPen(pen);
  QString caption = item.text;
  QString shortcut;
  if (const qsizetype tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
    shortcut = caption.mid(tab + 1);
    caption.truncate(tab);
  }
  const int flags = Qt::TextShowMnemonic | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
  p->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  p->drawText(text, flags, QLatin1Char(' ') + caption);
  if (!shortcut.isEmpty())
    p->drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight), shortcut + QLatin1Char(' '));
  // A sub-menu arrow, at the far end.
  if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
    QStyleOptionMenuItem arrow = item;
    arrow.rect = rtl ? QRect(r.left() + 2, r.top(), 10, r.height()) : QRect(r.right() - 12, r.top(), 10, r.height());
    arrow.palette.setColor(QPalette::ButtonText, pen);
    QProxyStyle::drawPrimitive(rtl ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, p, widget);
  }
  p->restore();
}

TStyledMenuStyle* InstallStyledMenus(QApplication& app) {
  auto* style = new TStyledMenuStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setStyle(style);  // the application owns it
  g_installed = style;
  return style;
}

TStyledMenuStyle* StyledMenus() { return g_installed.data(); }
