#pragma once
// Writers killed at moments of their own run. A child process repeats a write for ever and
// says on a pipe when it starts and when each write is whole (its file renamed into place);
// the parent kills it at a moment spread over the span of one write, measured from what the
// child itself said, so that the kills fall inside the write however fast or busy the machine
// is: half of them during the child's first write, half during its second, timed from the
// first write said whole (so some kills leave the new file for certain). The first kill of
// each kind comes at once, so that both outcomes (the file of before, the first write's
// file) are met on every run.
//
// A writer that spends most of its write making what it writes (a picture drawn, then saved
// in a millisecond) watches its folder (`SetWatchedFolder`): the kills are then timed from
// the first change the write makes in that folder (a temporary made, a file truncated) and
// spread over the span from there to the write said whole, where a file can be cut.
//
// The child is a fork of the test, or, for a writer that paints (Qt's painter hands large
// pictures to a pool of threads, which a fork does not take along: a forked painter waits for
// ever), the test program started again on the same test, which becomes the writer when it
// reaches the harness (`TStart::Program`; what it needs of the parent, a folder, goes as
// the writer's argument).
#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kill_moments {

// What one kill left to check.
struct TKill {
  int attempt = 0;
  // Writes the child said were whole before it was killed: the file is the last of them
  // (or the file of before, none said), or the next one, renamed just before the kill.
  int whole = 0;
  bool afterWhole = false;  // the kill was timed from the child's first whole write
  qint64 delayUs = 0;       // from the child's start, or from its first whole write
};

// Kills asked by MYREL_KILL_ATTEMPTS, else `byDefault`.
inline int KillAttempts(int byDefault) {
  const int asked = qEnvironmentVariableIntValue("MYREL_KILL_ATTEMPTS");
  return asked > 0 ? asked : byDefault;
}

inline constexpr char kWordsVariable[] = "MYREL_KILL_WRITER_FD";
inline constexpr char kArgumentVariable[] = "MYREL_KILL_WRITER_ARG";

// In the test program started again as a writer, the argument its parent gave; elsewhere
// `own` (what the parent itself uses).
inline QString WriterArgument(const QString& own) {
  return qEnvironmentVariableIsSet(kWordsVariable) ? qEnvironmentVariable(kArgumentVariable) : own;
}

enum class TStart { Fork, Program };

class TKilledWriter {
public:
  // `write(n)` is the child's n-th write (n = 0, 1, 2...), whole when it returns. In the test
  // program started again as a writer, this never returns: the process writes until killed.
  explicit TKilledWriter(std::function<void(int)> write, TStart start = TStart::Fork, const QString& argument = {},
                         quint32 seed = 20251217)
      : m_write(std::move(write)), m_start(start), m_argument(argument), m_random(seed) {
    if (qEnvironmentVariableIsSet(kWordsVariable)) WriteForEver(qEnvironmentVariableIntValue(kWordsVariable));
  }

  // The span of the child's first and second writes (the least of `runs` children), from
  // the child's start or its first whole write, or from the first change of the watched
  // folder in each: the kills are spread over them. False when a child never said a write
  // was whole, or never changed the watched folder.
  bool Calibrate(int runs = 3) {
    for (int run = 0; run < runs; ++run) {
      TChild child = Start();
      if (child.pid <= 0 || !Read(child, 'S') || !AwaitChange(child)) return Stop(child), false;
      const qint64 start = NowUs();
      if (!Read(child, 'W')) return Stop(child), false;
      const qint64 first = NowUs();
      if (!AwaitChange(child)) return Stop(child), false;
      const qint64 second = NowUs();
      if (!Read(child, 'W')) return Stop(child), false;
      const qint64 secondEnd = NowUs();
      Stop(child);
      m_firstUs = run == 0 ? first - start : std::min(m_firstUs, first - start);
      m_secondUs = run == 0 ? secondEnd - second : std::min(m_secondUs, secondEnd - second);
    }
    m_firstUs = std::max<qint64>(m_firstUs, 1);
    m_secondUs = std::max<qint64>(m_secondUs, 1);
    return true;
  }
  // Run in this process before each child starts (calibration and kills): puts back the
  // files of before.
  void SetPrepare(std::function<void()> prepare) { m_prepare = std::move(prepare); }
  // The folder whose first change in a write times the kills of that write.
  void SetWatchedFolder(const QString& folder) { m_watched = folder.toStdString(); }
  qint64 FirstWriteUs() const { return m_firstUs; }
  qint64 SecondWriteUs() const { return m_secondUs; }

  // Kill number `attempt`: even ones during the first write, odd ones after the first
  // whole write. Nothing when the child never started or never said its first write whole.
  std::optional<TKill> KillOnce(int attempt) {
    TKill kill;
    kill.attempt = attempt;
    kill.afterWhole = attempt % 2 == 1;
    const qint64 span = kill.afterWhole ? m_secondUs : m_firstUs;
    kill.delayUs = attempt < 2 ? 0 : qint64(m_random.bounded(double(span)));
    TChild child = Start();
    if (child.pid <= 0 || !Read(child, 'S')) return Stop(child), std::nullopt;
    if (kill.afterWhole && !Read(child, 'W')) return Stop(child), std::nullopt;
    if (!AwaitChange(child)) return Stop(child), std::nullopt;
    if (kill.delayUs > 0) SleepUs(kill.delayUs);
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    child.pid = -1;
    // Every write said whole before the kill, the one waited for included.
    kill.whole = (kill.afterWhole ? 1 : 0) + Drain(child);
    Stop(child);
    return kill;
  }

private:
  struct TChild {
    pid_t pid = -1;
    int output = -1;
    int changes = -1;  // the watched folder's changes, when one is watched
  };

  // Without a watched folder, at once. Else waits for the next change of the folder, the
  // changes already told (those of a write said whole) left aside.
  static bool AwaitChange(const TChild& child) {
    if (child.changes < 0) return true;
    char buffer[4096];
    while (::read(child.changes, buffer, sizeof buffer) > 0) {
    }
    pollfd p{child.changes, POLLIN, 0};
    return ::poll(&p, 1, 60000) > 0;
  }

  [[noreturn]] void WriteForEver(int words) {
    Say(words, 'S');
    for (int n = 0;; ++n) {
      m_write(n);
      Say(words, 'W');
    }
  }

  TChild Start() {
    if (m_prepare) m_prepare();
    TChild child;
    if (!m_watched.empty()) {
      child.changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (child.changes < 0 ||
          ::inotify_add_watch(child.changes, m_watched.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE) < 0)
        return child;
    }
    int fds[2];
    if (::pipe(fds) != 0) return child;
    // The words' end stays in this process only.
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    if (m_start == TStart::Program) {
      // Prepared before the fork: the child only execs.
      const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
      const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
      const std::string words = std::string(kWordsVariable) + "=" + std::to_string(fds[1]);
      const std::string argument = std::string(kArgumentVariable) + "=" + m_argument.toStdString();
      std::vector<std::string> environment{words, argument};
      for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(kWordsVariable, 0) != 0 && std::string(*e).rfind(kArgumentVariable, 0) != 0)
          environment.emplace_back(*e);
      std::vector<char*> envp;
      for (std::string& e : environment) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::string program = "/proc/self/exe", name = "writer", filterArg = filter;
      char* argv[] = {name.data(), filterArg.data(), nullptr};
      child.pid = ::fork();
      if (child.pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
      }
    } else {
      child.pid = ::fork();
      if (child.pid == 0) {
        ::close(fds[0]);
        WriteForEver(fds[1]);
      }
    }
    ::close(fds[1]);
    child.output = fds[0];
    return child;
  }
  static void Say(int fd, char c) {
    if (::write(fd, &c, 1) != 1) ::_exit(3);
  }
  // Reads the child's next word, waiting up to a minute (a loaded machine starts a child late).
  static bool Read(const TChild& child, char expected) {
    pollfd p{child.output, POLLIN, 0};
    if (::poll(&p, 1, 60000) <= 0) return false;
    char c = 0;
    return ::read(child.output, &c, 1) == 1 && c == expected;
  }
  // The writes said whole still in the pipe after the child's end (read without waiting:
  // a process the child started may hold the pipe open).
  static int Drain(const TChild& child) {
    ::fcntl(child.output, F_SETFL, ::fcntl(child.output, F_GETFL) | O_NONBLOCK);
    int whole = 0;
    char buffer[256];
    for (ssize_t n; (n = ::read(child.output, buffer, sizeof buffer)) > 0;)
      whole += int(std::count(buffer, buffer + n, 'W'));
    return whole;
  }
  static void Stop(TChild& child) {
    if (child.pid > 0) {
      ::kill(child.pid, SIGKILL);
      int status = 0;
      ::waitpid(child.pid, &status, 0);
    }
    if (child.output >= 0) ::close(child.output);
    if (child.changes >= 0) ::close(child.changes);
    child = {};
  }
  static qint64 NowUs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
  }
  static void SleepUs(qint64 us) {
    timespec t{time_t(us / 1000000), long(us % 1000000) * 1000};
    while (::nanosleep(&t, &t) != 0) {
    }
  }

  std::function<void(int)> m_write;
  std::function<void()> m_prepare;
  std::string m_watched;
  TStart m_start;
  QString m_argument;
  QRandomGenerator m_random;
  qint64 m_firstUs = 1;
  qint64 m_secondUs = 1;
};

// What a series of kills left: how many times the file of before, how many a new one.
struct TKillTally {
  int before = 0;
  int replaced = 0;
};

// Calibrates the writer, then kills it `attempts` times. The writer's n-th write leaves the
// version `versionOf(n)` of the file (n = -1: the version of before); `versionLeft()` reads
// the version the file holds after a kill (-1: none, a part of one). After each kill the file
// must hold the last write said whole or the next one; over the kills, the version of before
// and a new one must both be met.
inline TKillTally KillAndCheck(TKilledWriter& writer, int attempts, const std::function<int(int)>& versionOf,
                               const std::function<int()>& versionLeft) {
  TKillTally tally;
  if (!writer.Calibrate()) {
    ADD_FAILURE() << "the writer never said a write was whole";
    return tally;
  }
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const std::optional<TKill> kill = writer.KillOnce(attempt);
    if (!kill) {
      ADD_FAILURE() << "attempt " << attempt << ": the writer did not run";
      return tally;
    }
    const int left = versionLeft();
    if (left < 0 || (left != versionOf(kill->whole - 1) && left != versionOf(kill->whole))) {
      ADD_FAILURE() << "attempt " << attempt << ": version " << left << " after " << kill->whole << " whole writes and "
                    << kill->delayUs << " us of a write of about "
                    << (kill->afterWhole ? writer.SecondWriteUs() : writer.FirstWriteUs()) << " us";
      return tally;
    }
    (left == versionOf(-1) ? tally.before : tally.replaced)++;
  }
  // Kills before the first write was whole and after it, on any machine.
  EXPECT_GT(tally.before, 0);
  EXPECT_GT(tally.replaced, 0);
  return tally;
}

}  // namespace kill_moments
