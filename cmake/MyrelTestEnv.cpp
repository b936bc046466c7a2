// Linked into every test program: sets the test environment (base folder,
// source folder, swetest, offscreen platform) unless the caller set it already.
#include <cstdlib>
#include <string>

namespace {

struct TestEnvironment {
  TestEnvironment()
  {
    const std::string all = MYREL_TEST_ENV_LIST;
    std::size_t start = 0;
    while (start <= all.size()) {
      std::size_t end = all.find('|', start);
      if (end == std::string::npos) end = all.size();
      const std::string item = all.substr(start, end - start);
      const std::size_t eq = item.find('=');
      if (eq != std::string::npos) setenv(item.substr(0, eq).c_str(), item.substr(eq + 1).c_str(), 0);
      start = end + 1;
    }
  }
};

const TestEnvironment environment;

}  // namespace
