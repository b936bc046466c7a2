#pragma once
// The drawing's commands as the main window builds them into its frame: the chart
// designer ("Concepteur de modèles de cartes du ciel").
class TWindowRegistry;

void RegisterDrawingWindows(TWindowRegistry& registry);

// The designer beside the current chart tab (brought forward when it is open; an error
// when the current window is no chart tab); the chart style and sober setting it changes
// for its time come back when it goes, and every chart tab is drawn again with the
// designs as they stand.
void ShowChartDesigner();
