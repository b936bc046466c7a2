#pragma once
// The readings the chart page asks for (WM_CALLINTERP): a point of a natal chart, or one
// of the chart's dominants, written and shown in the information panel.

// The reading of a point (kind 0) or of a dominant (kinds 2 to 6) of the current chart in
// the information panel; false when nothing was shown (no chart, a horary chart, a
// reading already being written).
bool ShowChartPointReading(int point, int kind);
// True while a reading is being written: a second request meanwhile is refused.
bool& PointReadingRunning();
