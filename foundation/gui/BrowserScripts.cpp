#include "foundation/gui/BrowserScripts.h"

#include "foundation/Folders.h"
#include "foundation/ScriptBridge.h"
#include "platform/gui/BrowserPage.h"

void ExecBrowserScript(TBrowserPage* page, const QString& script) {
  if (script.isEmpty() || MainWindowClosing()) return;
  PumpMessages20ms();
  if (!page) return;
  const bool ran = page->RunScriptAndWait(script).has_value();
  PumpMessages20ms();
  if (ran) return;
  // The page may not have been ready: reload it and try once more.
  page->triggerAction(QWebEnginePage::Reload);
  PumpMessages20ms();
  page->WaitLoaded(2000);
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
