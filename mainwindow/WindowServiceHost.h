#pragma once
// The main window installed as the window service of the subsystems' windows, from its
// construction to its destruction.
#include "foundation/gui/WindowService.h"

class TMyrel_Astro_2;

void InstallWindowServiceHost(TMyrel_Astro_2& window);
// Removed only when it is `window` that is installed.
void RemoveWindowServiceHost(TMyrel_Astro_2& window);
