#pragma once
// The program's run once its application object exists: one running program per user,
// a display it can work on, the data module, the main window and the event loop, then
// the settings written at exit. The program's main calls it; the start-up probe of
// bench/ calls it too, so that it measures the very start a user meets.
#include <functional>

class QApplication;
class TMyrel_Astro_2;

// `onWindow`, when given, is called with the main window as soon as it is made (before
// the event loop runs). Returns the program's exit status.
int RunProgram(QApplication& app, const std::function<void(TMyrel_Astro_2&)>& onWindow = {});
