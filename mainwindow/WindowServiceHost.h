#pragma once
// The main window installed as the window service of the subsystems' windows, from its
// construction to its destruction.
#include "foundation/gui/WindowService.h"
#include "mainwindow/ThemesList.h"

#include <memory>

class TMyrel_Astro_2;
class TWindowObject;

void InstallWindowServiceHost(TMyrel_Astro_2& window);
// Removed only when it is `window` that is installed.
void RemoveWindowServiceHost(TMyrel_Astro_2& window);

// Registers `object` as a window of `kindName` in its slot, gives it the chart's
// description and data, shows its page in a new tab and runs
// "createTabs(); setNumWindow(n); " followed by `script` there. Returns the window's
// index, -1 when its tab could not be made.
int ShowTechniqueWindow(TMyrel_Astro_2& window, std::unique_ptr<TWindowObject> object, TWindowObjectSlot slot,
                        const QString& kindName, const QString& title, const QString& pageFile,
                        const QString& description, const QString& chartData, const QString& script = QString());
