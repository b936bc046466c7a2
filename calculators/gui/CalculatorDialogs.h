#pragma once
// The event-chart dialogs as the derived-chart drivers reach them: the program
// installs them at start, after the data module. Each dialog is captioned with the name of
// the command it is asked for, when the question carries one.

// Installs the dialogs of this library as the drivers' dialogs.
void InstallCalculatorDialogs();
