#pragma once
// What the main menu offers for the window and chart shown: the enabled state of
// the items of a submenu when it opens, and the menus shown for the current window.
// Plain rules of the window kind and chart kind, so that they are read and tested
// without a window; the main window applies them to its items by name.
#include <QString>
#include <utility>
#include <vector>

class TAstroEvent;

struct TMenuContext {
  bool anyWindow = false;    // at least one window is open
  bool chartWindow = false;  // the current window is a chart tab ("FormChart")
  bool chartShown = false;   // a chart is attached to the current window, which is no document window
  int kind = 0;              // the chart kind of the current window's chart
  bool solarReturn = false, lunarReturn = false;
  bool fixedStars = false;      // the chart shows fixed stars
  bool basicKind = false;       // natal, horary or transit chart of one chart
  bool derivedNotHorary = false;
  bool divisionShown = false;   // the active wheel shows a division, projection or harmonic
  int chartWindowCount = 0;
  int dominantesUsed = 0;
  bool domainesChecked = false;  // "Domainesdelexistence1" bears its check mark
  bool english = false;
};

// The context of a chart (the fields of the chart and settings; the window fields are the caller's).
void FillChartContext(TMenuContext& context, TAstroEvent& chart);

// The 25 window kinds that are documents, not charts (whole, case-sensitive names).
bool IsDocWindowKind(const QString& kindName);

// (item, enabled) in the order they are applied: a later entry for an item wins.
using TItemStates = std::vector<std::pair<QString, bool>>;
// The submenus "Infos1", "Calculs2", "Interprter1", "Informationsdiverses1", "Imprimer1".
TItemStates SubmenuItemStates(const QString& submenu, const TMenuContext& context);
// (menu or item, visible) for the current window, as the menu refresh shows them.
TItemStates MenuVisibility(const TMenuContext& context, bool exportVisible);

// The item checked for an information-panel kind; empty when none is.
QString InfoPanelMenuItem(int kind);
// The information-panel items, all unchecked before one is checked.
const std::vector<const char*>& InfoPanelMenuItems();
