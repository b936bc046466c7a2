#pragma once
// The look of every menu of the program: a 20-pixel glyph gutter, a pale background (a
// second tint for the main window's highlighted items), a rounded selection frame, the
// caption in DejaVu Sans 9 and the shortcut at the right, mirrored in right-to-left menus.
// One style draws the items of all menus: InstallStyledMenus puts it over the
// application's style, so the menus of dialogs get it too.
#include <QColor>
#include <QProxyStyle>
#include <QSet>

class QAction;
class QApplication;
class QFont;
class QMenu;
class QStyleOptionMenuItem;

class TStyledMenuStyle : public QProxyStyle {
  Q_OBJECT
public:
  explicit TStyledMenuStyle(QStyle* base = nullptr);

  // The four colours kept by the main window (from app.ini: the separator lines, the items
  // of the menu bar, the selection and the gutter).
  QColor SeparatorColor, BarColor, SelectionColor, GutterColor;
  // Text colours and item backgrounds.
  static QColor TextColor() { return Qt::black; }
  static QColor DisabledTextColor() { return Qt::gray; }
  static QColor SelectedTextColor() { return QColor(0x30, 0x7A, 0xCE); }
  static QColor HighlightedBackground() { return QColor(0xE1, 0xF2, 0xF7); }
  static QColor ItemBackground() { return QColor(0xD5, 0xEA, 0xFF); }

  // The main window's highlighted items (25 of them).
  void SetHighlightedItems(const QList<QAction*>& items);
  bool IsHighlighted(const QAction* item) const { return highlighted_.contains(item); }
  // Takes the four colours from the app.ini settings.
  void ReadColors();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
  void DrawStyledMenuItem(const class QStyleOptionMenuItem& item, QPainter* painter, const QWidget* widget,
                          bool barItem) const;
  QSet<const QAction*> highlighted_;
};

// Puts TStyledMenuStyle over the application's style and returns it.
TStyledMenuStyle* InstallStyledMenus(QApplication& app);
// The style installed by InstallStyledMenus, or nullptr.
TStyledMenuStyle* StyledMenus();

// The two measures of a menu item. HeightMenuItem, for the items of ordinary submenus:
// 7 pixels for a separator, else the height of the menu font's tallest letters plus 10,
// and a width of caption plus shortcut plus 32 (and the glyph gutter). HeightMenuItemMain,
// for the menu bar's menus, the options menus and the items that stand out: 7 for a
// separator, the item font's letters plus 8, the caption plus 30 screen-scaled pixels
// (the shortcut not measured).
QSize HeightMenuItem(const QStyleOptionMenuItem& item, const QFont& menuFont);
QSize HeightMenuItemMain(const QStyleOptionMenuItem& item);
// The items of `menu` are measured by HeightMenuItemMain.
void MeasureAsMainMenu(QMenu* menu);
inline constexpr char kMainMeasured[] = "myrelMainMeasured";
