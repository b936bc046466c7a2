// The drawing tests need a GUI application for the whole run (fonts, images).
#include "../shared/qt_test_main.h"

int main(int argc, char** argv) { return RunTestsInApplication(argc, argv); }
