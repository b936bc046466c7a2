#include "ephemerides/gui/DocumentWindowTab.h"

#include "ephemerides/DocumentWindow.h"

TNewTab DocumentWindowTab(TDocumentWindow& window, int slot, const QString& kindName, const QString& title,
                          const QString& description, const QString& chartData) {
  TNewTab tab;
  tab.Slot = slot;
  tab.KindName = kindName;
  tab.Title = title;
  tab.PageFile = window.RegisteredPage();
  tab.Description = description;
  tab.ChartData = chartData;
  tab.FirstScript = QStringLiteral("if (typeof createTabs === 'function') { createTabs(); } "
                                   "if (typeof setNumWindow === 'function') { setNumWindow(%1); }");
  // Until its page is there the window keeps its drawing for later: a script run earlier
  // is lost.
  tab.PageReady = [&window] { window.Creating = false; };
  return tab;
}

std::function<QString(TWindowId)> AttachDocumentWindow(TDocumentWindow& window) {
  return [&window](TWindowId id) {
    window.AttachToWindow(id);
    return window.RegisteredPage();
  };
}
