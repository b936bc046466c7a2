// Linked into every test program: sets the environment the tests run in before
// main() starts, unless the caller already set it, so a test program runs the
// same under CTest and when started by hand.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
    setenv("MYREL_BASE_DIR", MYREL_TEST_BASE_DIR, 0);
    setenv("MYREL_SOURCE_DIR", MYREL_TEST_SOURCE_DIR, 0);
    setenv("MYREL_SWETEST", MYREL_TEST_SWETEST, 0);
  }
};
const TestEnvironment environment;
}  // namespace
