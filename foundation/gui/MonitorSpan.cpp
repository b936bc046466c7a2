#include "foundation/gui/MonitorSpan.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "foundation/GlobalSettings.h"

void DetectMultiMonitorSpan(int mainClientWidth) {
  std::vector<int> widths;
  // screens() lists the primary monitor first.
  for (const QScreen* screen : QGuiApplication::screens()) widths.push_back(screen->geometry().width());
  DetectMultiMonitorSpan(widths, mainClientWidth);
}

void DetectMultiMonitorSpan(const QWidget* mainWindow) {
  DetectMultiMonitorSpan(mainWindow ? mainWindow->width() : 0);
}
