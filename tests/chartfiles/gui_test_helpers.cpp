// The dialog and browser tests of this folder need a QApplication for the whole run; the
// browser engine is prepared before it is made, and the program's folders command pages
// as they do in the program.
#include "../shared/qt_test_main.h"

#include "foundation/gui/BrowserScripts.h"
#include "platform/gui/BrowserPage.h"

int main(int argc, char** argv) {
  return RunTestsInApplication(argc, argv, [] {
    PrepareBrowserEngine();
    InstallProgramPageFolders();
  });
}
