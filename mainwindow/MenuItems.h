#pragma once
// Menu items and submenus are created under their object name; the caption table of the
// edition gives their text later, by that name.
class QAction;
class QMenu;
class QWidget;

QAction* NamedMenuItem(QMenu* menu, const char* name, bool checkable = false);
QMenu* NamedSubmenu(QWidget* parent, const char* name);
