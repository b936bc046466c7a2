// The Sun-sign, Moon-sign and Moon-phase pages of the current chart, asked for by
// the pages' luminary links and shown in the information panel.
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "texts/AngelsAndLuminaries.h"

bool TMyrel_Astro_2::ShowLuminaryPage(int which) {
  TAstroEvent* chart = Windows().GetChartEvent(Windows().GetCurrentIndex());
  if (!chart) return false;
  QString path;
  bool built = false;
  switch (which) {
    case 0: built = BuildMoonSignPage(*chart, path); break;
    case 1: built = BuildSunSignPage(*chart, path); break;
    case 2: built = BuildMoonPhasePage(*chart, path); break;
    default: return false;
  }
  if (!built || path.isEmpty()) return false;
  ShowInfoPanel(59, path);
  return true;
}
