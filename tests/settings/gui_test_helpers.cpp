// The tests of this folder show the program's pages and dialogs as the program does.
#include "../shared/browser_test_main.h"

int main(int argc, char** argv) { return RunBrowserTestsInApplication(argc, argv); }
