#pragma once
// What the chart tab asks of the wheel renderer, in one place: making its drawing,
// reloading the design of the current type, the hot-spot list, the dial pointer.
#include <memory>

class T_chartWin_;
class TListPlanesPos;

std::unique_ptr<TListPlanesPos> NewHotSpotList();
void ResetHotSpots(T_chartWin_& w);
// The renderer bound to the tab's hot spots, the shared bitmap and the chart.
void CreateChartDrawing(T_chartWin_& w);
void ReloadChartDesign(T_chartWin_& w);
// A drawing scale of 0 becomes 1.
void EnsureDrawingScale(T_chartWin_& w);
// Moves the 90-degree dial pointer back or forward by the tab's step and rebuilds the page.
void StepDial(T_chartWin_& w, bool forward);
