#pragma once
// Set while a menu command (or its key) opens a derived chart: the same chart already open
// is brought forward instead. Other callers (the dating commands, which go on with the chart
// they open and make it another) always get a window of their own.
inline bool& SameDerivedChartComesForward() {
  static bool on = false;
  return on;
}
