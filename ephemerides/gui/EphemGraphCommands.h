#pragma once
// The graphic ephemeris of the current chart: the menu command that asks for the period
// and opens the window in a tab, its dial menu and its print message.
#include <QString>

class QWidget;

// "Transits graphiques": the period asked (TDlgEphemGr), then the window; false when
// nothing opened (no chart, the dialog or the sampling cancelled).
bool OpenEphemGraph(const QString& caption);
// The dial menu "PopupMenuFMGraph" of the main window `window` that the page's right-click opens.
void BuildEphemGraphMenu(QWidget& window);
// WM_PRINTEPHEMGRAPH: prints the current window when it is a graphic ephemeris.
bool PrintCurrentEphemGraph();
