// The Sun-sign, Moon-sign and Moon-phase pages of the current chart, asked for by
// the pages' luminary links and shown in the information panel.
#include "texts/gui/InfoPanelCommands.h"

#include "foundation/gui/WindowService.h"
#include "texts/AngelsAndLuminaries.h"

bool ShowLuminaryPage(int which) {
  TWindowService* service = WindowService();
  TAstroEvent* chart = service ? service->CurrentChart() : nullptr;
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
  service->ShowInfoPanel(59, path);
  return true;
}
