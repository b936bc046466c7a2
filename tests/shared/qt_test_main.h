#pragma once
// The main of the widget and browser test programs: one QApplication for the whole run,
// headless unless a platform is set. Listing the tests (done at build time, without the
// test environment) must not make one. `beforeApplication`, when given, runs just before
// the application object is made.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

inline int RunTestsInApplication(int argc, char** argv, void (*beforeApplication)() = nullptr) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (beforeApplication) beforeApplication();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
