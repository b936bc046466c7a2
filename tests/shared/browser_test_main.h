#pragma once
// The main of the test programs that show the program's pages: one QApplication for the
// whole run, the browser engine prepared before it is made, and the pages of the
// program's folders commanding as they do in the program.
#include "qt_test_main.h"

#include "foundation/gui/BrowserScripts.h"
#include "platform/gui/BrowserPage.h"

inline int RunBrowserTestsInApplication(int argc, char** argv) {
  return RunTestsInApplication(argc, argv, [] {
    PrepareBrowserEngine();
    InstallProgramPageFolders();
  });
}
