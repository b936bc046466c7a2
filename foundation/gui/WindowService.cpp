#include "foundation/gui/WindowService.h"

namespace {
TWindowService* g_service = nullptr;
}  // namespace

TWindowService* WindowService() { return g_service; }
void InstallWindowService(TWindowService* service) { g_service = service; }

bool ActivateOpenWindowOfKind(TWindowService& service, const QString& kindName,
                              const std::optional<QString>& description) {
  for (const TOpenWindow& w : service.OpenWindows())
    if (w.KindName == kindName && (!description || w.Description == *description))
      return service.ActivateWindow(w.Id);
  return false;
}

QString TitleOfMenuCaption(const QString& caption) {
  QString title = caption;
  return title.remove(QLatin1Char('&'));
}
