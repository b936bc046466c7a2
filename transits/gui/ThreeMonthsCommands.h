#pragma once
// The three-month transit reading of the current chart: the menu command asks for the
// first month and opens the reading in a document tab, whose page's commands go to it.
class TAstroEvent;
struct TMessage;

// Asks the month and year, then opens the reading; false when there is no chart or the
// user cancelled.
bool OpenThreeMonthsOfCurrentChart();
// The reading of `chart` for the three months from the first day of that month; its
// search is running when this returns. False when it could not open (the user was told).
bool OpenThreeMonthsTransits(TAstroEvent& chart, int month, int year);
// WM_CALCTRANSITS with lParam 167 (the reading of three months); false for anything else.
bool HandleThreeMonthsMessage(const TMessage& message);
