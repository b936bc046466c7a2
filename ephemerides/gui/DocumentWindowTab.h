#pragma once
// How a document window of the ephemerides (ephemerides/DocumentWindow.h) opens in a tab
// of the main window (TWindowService::OpenWindowTab): in its slot under its kind, on its
// first page, its record's id handed to it before the tab opens, the tab scripts run only
// where the page has them, its first drawing once that page has loaded.
#include "foundation/gui/WindowService.h"

#include <QString>
#include <functional>

class TDocumentWindow;

// The tab of `window` under `title`, its chart named by `description` and `chartData`.
TNewTab DocumentWindowTab(TDocumentWindow& window, int slot, const QString& kindName, const QString& title,
                          const QString& description, const QString& chartData = QString());
// What the window is told of its record: its id; its answer is its first page.
std::function<QString(TWindowId)> AttachDocumentWindow(TDocumentWindow& window);
