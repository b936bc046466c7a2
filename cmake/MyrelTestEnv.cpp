// Linked into every test program: sets the test environment (base folder,
// source folder, swetest, offscreen platform) unless the caller set it already,
// and gives the process a configuration folder and a base folder of its own.
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool ListingTests() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string arg;
  while (std::getline(in, arg, '\0'))
    if (arg == "--gtest_list_tests") return true;
  return false;
}

bool IsTempFile(const fs::path& file) {
  std::string name = file.filename().string();
  if (name.size() < 10) return false;
  for (std::size_t i = 0; i < 10; ++i) name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
  return name.compare(0, 10, "__tempfile") == 0;
}

// Folders left by runs that were killed (a timeout) go when the next run starts.
void RemoveFoldersOfEndedRuns(const fs::path& runs) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(runs, ec)) {
    const std::string name = entry.path().filename().string();
    const long pid = std::strtol(name.c_str(), nullptr, 10);
    if (pid > 0 && kill(pid_t(pid), 0) == -1 && errno == ESRCH) fs::remove_all(entry.path(), ec);
  }
}

// The program writes its pages' files, its settings and its windows' places in the
// base folder under fixed names; test programs run side by side (ctest -j) would
// read each other's. Each process gets a base of its own: the resources' files
// hard-linked (cheap, and a file the program writes anew is the process's own), the
// settings files copied, the data folder shared through a link as before.
std::string MirrorBase(const std::string& base) {
  std::error_code ec;
  fs::path from = fs::path(base).lexically_normal();
  if (from.filename().empty()) from = from.parent_path();
  if (!fs::is_directory(from / "Ressources", ec)) return {};
  const fs::path runs = from.parent_path() / (from.filename().string() + "-test-runs");
  fs::create_directories(runs, ec);
  RemoveFoldersOfEndedRuns(runs);
  std::string pattern = (runs / (std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  const fs::path to(pattern);
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    if (entry.path().filename() == "Ressources") continue;
    fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename(), ec);
  }
  const fs::path resources = from / "Ressources";
  fs::create_directory(to / "Ressources", ec);
  for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path target = to / "Ressources" / fs::relative(it->path(), resources);
    if (it->is_directory()) {
      fs::create_directories(target, ec);
      continue;
    }
    if (IsTempFile(it->path())) continue;
    std::error_code linkError;
    if (it->path().extension() == ".ini" || (fs::create_hard_link(it->path(), target, linkError), linkError))
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
    ec.clear();
  }
  return to.string();
}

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
    if (ListingTests()) return;
    // The settings the program keeps per user (the page setup among them) go to a
    // folder of this process alone: tests run side by side never meet in one file,
    // and no test reads or changes the user's own settings. The programs a test
    // starts share it.
    char folder[] = "/tmp/myrel-test-config-XXXXXX";
    if (mkdtemp(folder)) {
      setenv("XDG_CONFIG_HOME", folder, 1);
      configFolder = folder;
    }
    // A test program a test starts (the same program run again, another one) works in
    // the folder of the test that started it, as the program does.
    const char* base = std::getenv("MYREL_BASE_DIR");
    if (base && !std::getenv("MYREL_TEST_OWN_BASE")) {
      baseFolder = MirrorBase(base);
      if (!baseFolder.empty()) {
        setenv("MYREL_BASE_DIR", baseFolder.c_str(), 1);
        setenv("MYREL_TEST_OWN_BASE", "1", 1);
      }
    }
  }
  ~TestEnvironment() {
    // A child forked by a test (a death test, a writer killed on purpose) that exits
    // normally must not take its parent's folders with it.
    if (getpid() != owner) return;
    std::error_code ignored;
    if (!configFolder.empty()) std::filesystem::remove_all(configFolder, ignored);
    if (!baseFolder.empty()) std::filesystem::remove_all(baseFolder, ignored);
  }
  pid_t owner = getpid();
  std::string configFolder;
  std::string baseFolder;
};

const TestEnvironment environment;

}  // namespace
