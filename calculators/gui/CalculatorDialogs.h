#pragma once
// The event-chart dialogs as the derived-chart drivers reach them: the program
// installs them at start, after the data module.

// Installs the dialogs of this library as the drivers' dialogs.
void InstallCalculatorDialogs();
