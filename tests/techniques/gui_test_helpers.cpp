// The technique tests draw wheels and read texts: one QApplication for the whole run.
#include "../shared/qt_test_main.h"

int main(int argc, char** argv) { return RunTestsInApplication(argc, argv); }
