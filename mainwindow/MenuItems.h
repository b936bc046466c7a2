#pragma once
// Menu items and submenus are created under their object name; the caption table of the
// edition gives their text later, by that name.
class QAction;
class QMenu;
class QObject;
class QString;
class QWidget;

QAction* NamedMenuItem(QMenu* menu, const char* name, bool checkable = false);
QMenu* NamedSubmenu(QWidget* parent, const char* name);
// Moves `action` above the menu's "Quitter" item, which stays the last of its menu; a menu
// without it is left as it is.
void KeepQuitLast(QMenu* menu, QAction* action);
// The property of a menu item that names its help topic (F1 while it is highlighted).
inline constexpr char kHelpContextProperty[] = "helpContext";

// Every item and submenu of that name under `root` enabled or shown; a name that no item
// bears (yet) changes nothing.
void SetItemState(QObject& root, const QString& name, bool enabled);
void SetItemVisible(QObject& root, const QString& name, bool visible);
