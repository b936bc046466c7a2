#pragma once
// Running scripts in a browser page with the waits the pages need, and the main
// window's side of WM_RUNSCRIPT.
#include <QString>

class TBrowserPage;

// How long a script waits for its page to finish loading.
inline constexpr int kScriptPageLoadWaitMs = 20000;
// Runs the script in the page and waits for it, letting events run before and
// after; a page still loading is waited for first. When it fails, the page is reloaded and the script run once more; a
// second failure is ignored. Nothing happens for an empty script, a missing page
// or while the main window is being destroyed.
void ExecBrowserScript(TBrowserPage* page, const QString& script);
// Runs the script once without waiting; failures are ignored.
void ExecBrowserScriptOnce(TBrowserPage* page, const QString& script);
// Gives the page's window the focus; when the page is still loading, waits up to
// 30 ms (events running) for its body.
void FocusBrowser(TBrowserPage* page);
// Waits, letting events run, until the page has loaded: at most 30 rounds of 5 ms.
void WaitBrowserReady(TBrowserPage* page);
// The main window's handling of WM_RUNSCRIPT: the script runs in the page of the
// current tab (none when no tab is open).
void RunScriptMessage(TBrowserPage* currentPage, const QString& script);
// Makes the program's folders (ProgramPageFolders) the folders whose pages
// command, for every browser page that was not given its own list. The program
// calls it at start, before any page is shown.
void InstallProgramPageFolders();
