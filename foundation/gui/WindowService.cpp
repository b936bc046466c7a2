/*
 * Holds the one pointer through which window code reaches the main window, without owning it, and
 * adds helpers that work on the service their caller passes in, not on that pointer.
 */
#include "foundation/gui/WindowService.h"

#include "foundation/ResTexts.h"

namespace {
TWindowService* g_service = nullptr;
}  // namespace

TWindowService* WindowService() { return g_service; }
void InstallWindowService(TWindowService* service) { g_service = service; }

bool ActivateOpenWindowOfKind(TWindowService& service, const QString& kindName,
                              const std::optional<QString>& description) {
  // The first match decides the result, even when its activation fails; without a description the
  // kind alone is compared.
  for (const TOpenWindow& w : service.OpenWindows())
    if (w.KindName == kindName && (!description || w.Description == *description))
      return service.ActivateWindow(w.Id);
  return false;
}

bool TwoChartsOpenOrSay(TWindowService& service, const std::function<void()>& beforeSaying) {
  // Tabs are counted, not distinct charts: one chart open in two tabs passes.
  int charts = 0;
  for (const TOpenWindow& w : service.OpenWindows())
    if (w.KindName == QLatin1String("FormChart")) ++charts;
  if (charts >= 2) return true;
  if (beforeSaying) beforeSaying();
  ShowWarningBox(GetResTextNum(6257));
  return false;
}

QString TitleOfMenuCaption(const QString& caption) {
  QString title = caption;
  // The removal works in place, hence the copy: "&Maps" gives "Maps".
  return title.remove(QLatin1Char('&'));
}
