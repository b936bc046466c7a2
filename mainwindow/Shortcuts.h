#pragma once
// The keyboard shortcuts of the main window: the one table of key and modifier to
// command. The key filter turns a key press into WM_SHORTCUTKEY (key code and
// modifier code); its handler runs the command of the table's row, and the menu
// captions show the same keys.
#include <QString>
#include <vector>

class QKeyEvent;

// Modifier codes of WM_SHORTCUTKEY.
enum TShortcutModifier { ModCtrl = 0, ModAlt = 1, ModShift = 2, ModNone = 3, ModAny = -1 };

// Commands of the table that are no menu item.
enum class TShortcutSpecial { None, DivisionZero, Help, PeriodsOnDate, ReturnPlace };

struct TShortcut {
  int key;       // Windows virtual-key code (letters and digits are their capital ASCII)
  int modifier;  // TShortcutModifier
  const char* item;  // the menu item run, nullptr for a special command
  TShortcutSpecial special = TShortcutSpecial::None;
};

const std::vector<TShortcut>& ShortcutTable();
// The row of the key and modifier (rows of one key in order, first match); nullptr when none.
const TShortcut* FindShortcut(int key, int modifier);
// The caption suffix of a row ("Ctrl+N", "F9"), as the menus show it.
QString ShortcutText(const TShortcut& row);

// The virtual-key code and modifier code of a key press; false when the key is no
// shortcut key (the filter then lets it go on).
bool ShortcutOfKeyEvent(const QKeyEvent& event, int& key, int& modifier);
