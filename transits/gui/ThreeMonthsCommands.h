#pragma once
// The three-month transit reading of the current chart: the menu command asks for the
// first month, the main window gives the reading its document tab and hands it the
// commands of its page.
class TAstroEvent;
class TMyrel_Astro_2;
struct TMessage;

// Asks the month and year, then opens the reading; false when there is no chart or the
// user cancelled.
bool OpenThreeMonthsOfCurrentChart(TMyrel_Astro_2& window);
// The reading of `chart` for the three months from the first day of that month; its
// search is running when this returns. False when it could not open (the user was told).
bool OpenThreeMonthsTransits(TMyrel_Astro_2& window, TAstroEvent& chart, int month, int year);
// WM_CALCTRANSITS with lParam 167 (the reading of three months); false for anything else.
bool HandleThreeMonthsMessage(TMyrel_Astro_2& window, const TMessage& message);
