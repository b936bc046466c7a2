// The widget and browser tests need a QApplication for the whole run; the browser
// engine is prepared before it is made.
#include "../shared/qt_test_main.h"

#include "platform/gui/BrowserPage.h"

int main(int argc, char** argv) { return RunTestsInApplication(argc, argv, PrepareBrowserEngine); }
