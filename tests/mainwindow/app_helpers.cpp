// The start-up touches screens, pictures and colours: one application object for the
// whole run.
#include "../shared/qt_test_main.h"

int main(int argc, char** argv) { return RunTestsInApplication(argc, argv); }
