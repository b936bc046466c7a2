#pragma once
// The graphic ephemeris of the current chart: the menu command that asks for the period
// and opens the window in a tab, its dial menu and its print message.
#include <QString>

class TMyrel_Astro_2;

// "Transits graphiques": the period asked (TDlgEphemGr), then the window; false when
// nothing opened (no chart, the dialog or the sampling cancelled).
bool OpenEphemGraph(TMyrel_Astro_2& window, const QString& caption);
// The dial menu "PopupMenuFMGraph" that the page's right-click opens.
void BuildEphemGraphMenu(TMyrel_Astro_2& window);
// WM_PRINTEPHEMGRAPH: prints the current window when it is a graphic ephemeris.
bool PrintCurrentEphemGraph(TMyrel_Astro_2& window);
