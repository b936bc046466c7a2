#include "atlas/gui/WorldMap.h"
#include "mainwindow/MainWindow.h"
