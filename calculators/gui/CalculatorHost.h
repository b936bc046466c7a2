#pragma once
// What the derived charts ask of the window that shows the chart: the sign of an ingress,
// the calculation of a further wheel (the program's dialogs over the main window) and the
// wheel selected in the current chart tab, read through the window service. Installed
// while the main window lives.

void InstallCalculatorHost();
// Removed when it is the one installed.
void RemoveCalculatorHost();
