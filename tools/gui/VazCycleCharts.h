#pragma once
// The charts cast again at a date from the natal chart of the current chart tab: the VAZ
// cycle charts, and the dates the other technique dialogs list.

// "Thèmes cycliques VAZ": the cycle dates of the natal chart shown, then the chart of the
// date chosen (kind 187 for the 15-year cycle, 186 for the 15-month one) in a new tab.
void Thmescyciques1Click();
bool OpenVazCycleChart(int kind, double julianDay);
// The natal chart shown cast again at a julian day (universal time) and opened as a
// derived chart in a tab of its own: computed as `computeKind`, then shown as `kind`.
bool OpenChartAtDate(int kind, int computeKind, double julianDay);
