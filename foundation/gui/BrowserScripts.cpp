#include "foundation/gui/BrowserScripts.h"

#include "foundation/Folders.h"
#include "foundation/ScriptBridge.h"
#include "platform/gui/BrowserPage.h"

void ExecBrowserScript(TBrowserPage* page, const QString& script) {
  if (script.isEmpty() || MainWindowClosing()) return;
  PumpMessages20ms();
  if (!page) return;
  // A script sent while the tab loads is meant for the page on its way (a frame page
  // whose inner page is being replaced): run now, it would act on the page that is
  // going away, or on none, and be lost. A slow machine can take seconds to load.
  if (page->IsLoading()) page->WaitLoaded(kScriptPageLoadWaitMs);
  const bool ran = page->RunScriptAndWait(script).has_value();
  PumpMessages20ms();
  if (ran) return;
  // The page may not have been ready: reload it and try once more.
  page->triggerAction(QWebEnginePage::Reload);
  PumpMessages20ms();
  page->WaitLoaded(kScriptPageLoadWaitMs);
  PumpMessages20ms();
  page->RunScriptAndWait(script);
  PumpMessages20ms();
}

void ExecBrowserScriptOnce(TBrowserPage* page, const QString& script) {
  if (page && !script.isEmpty()) page->RunScript(script);
}

void FocusBrowser(TBrowserPage* page) {
  if (!page) return;
  page->RunScript(QStringLiteral("window.focus()"));
  if (page->IsLoading()) page->WaitLoaded(30);
}

void WaitBrowserReady(TBrowserPage* page) {
  if (!page) return;
  for (int i = 0; i < 30 && page->IsLoading(); ++i) {
    if (page->WaitLoaded(5)) break;
    PumpOneMessage();
  }
}

void RunScriptMessage(TBrowserPage* currentPage, const QString& script) {
  if (script.isEmpty() || MainWindowClosing()) return;
  PumpMessages20ms();
  ExecBrowserScript(currentPage, script);
  PumpMessages20ms();
}

void InstallProgramPageFolders() { TBrowserPage::SetDefaultProgramFolders([] { return ProgramPageFolders(); }); }
