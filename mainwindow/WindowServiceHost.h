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
