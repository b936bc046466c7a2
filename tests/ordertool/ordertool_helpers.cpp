#include "../shared/browser_test_main.h"

int main(int argc, char** argv) { return RunBrowserTestsInApplication(argc, argv); }
