// The dialog tests of this folder need a QApplication for the whole run.
#include "../shared/qt_test_main.h"

#include "foundation/gui/BrowserScripts.h"
#include "platform/gui/BrowserPage.h"

// The pages of the program's folders command, as in the program.
int main(int argc, char** argv) {
  return RunTestsInApplication(argc, argv, [] {
    PrepareBrowserEngine();
    InstallProgramPageFolders();
  });
}
