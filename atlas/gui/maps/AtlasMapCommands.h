#pragma once
// The commands that open the world maps and astro-cartography in tabs of the main window.
#include <QString>

// "Atlas géographique": the world-map tab on the place of the chart shown (else the
// default place), or the open one brought to the front; one world map at most.
void OpenWorldMapTab();
// "Astro-cartographie" (mode 0) and "Géographie astrale" (mode 1) of the chart shown, each
// in a tab of its own (an open astro-cartography of the same chart comes to the front);
// `caption` is the menu item's. False without a chart.
bool OpenAstroCarto(int mode, const QString& caption);
