#pragma once
// The rules of the chart page's pop-up menus, apart from the window so that they
// can be read (and checked) as tables.

// What the point menu offers for the point the user right-clicked.
struct TPointMenuState {
  bool Interpretation = false;  // the reading of the planet: natal charts only
  bool BaseChart = false;       // back to the chart itself: only while a division is shown
  bool Aspects = false;         // the aspects of the point, and redraw them all
  bool NatalAspects = false;    // the aspects of the point to the natal chart
};
// `chartKind` of the current chart, `division` shown by its active wheel (0 none),
// `point` the selected point (32–43 the house cusps, which have no aspects here).
TPointMenuState PointMenuState(int chartKind, int division, int point);

// Which items of the point menu a right-click on the wheel shows: the aspect items
// are hidden on designs that draw no aspect lines (dial, square Indian charts,
// local space); the natal aspects only on a derived chart other than horary.
struct TPointMenuVisibility {
  bool SymbolicDegree = false;  // enabled: not on a divisional chart
  bool Aspects = false;
  bool NatalAspects = false;
};
TPointMenuVisibility PointMenuVisibility(int chartType, int firstWheelDivision, bool derivedNotHorary);

// The help page that tells what a point stands for (Sun to Pluto, nodes, angles…).
int HelpContextOfPoint(int point);
