#include "atlas/gui/WorldMap.h"
#include "foundation/gui/WindowService.h"
// A comment naming mainwindow/MainWindow.h includes nothing.
