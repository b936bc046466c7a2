#include "foundation/gui/WindowService.h"

namespace {
TWindowService* g_service = nullptr;
}  // namespace

TWindowService* WindowService() { return g_service; }
void InstallWindowService(TWindowService* service) { g_service = service; }

QString TitleOfMenuCaption(const QString& caption) {
  QString title = caption;
  return title.remove(QLatin1Char('&'));
}
