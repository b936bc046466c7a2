// Linked into every test program: sets the test environment (base folder,
// source folder, swetest, offscreen platform) unless the caller set it already,
// and gives the process a configuration folder of its own.
#include <cstdlib>
#include <filesystem>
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
    // The settings the program keeps per user (the page setup among them) go to a
    // folder of this process alone: tests run side by side never meet in one file,
    // and no test reads or changes the user's own settings. The programs a test
    // starts share it.
    char folder[] = "/tmp/myrel-test-config-XXXXXX";
    if (mkdtemp(folder)) {
      setenv("XDG_CONFIG_HOME", folder, 1);
      configFolder = folder;
    }
  }
  ~TestEnvironment() {
    std::error_code ignored;
    if (!configFolder.empty()) std::filesystem::remove_all(configFolder, ignored);
  }
  std::string configFolder;
};

const TestEnvironment environment;

}  // namespace
