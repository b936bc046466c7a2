#include "kill_moments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kill_moments {

namespace {

constexpr char kWordsVariable[] = "MYREL_KILL_WRITER_FD";
constexpr char kArgumentVariable[] = "MYREL_KILL_WRITER_ARG";

// Without a watched folder, at once. Else waits for the next change of the folder, the
// changes already told (those of a write said whole) left aside.
bool AwaitChange(const TWriterChild& child) {
  if (child.changes < 0) return true;
  char buffer[4096];
  while (::read(child.changes, buffer, sizeof buffer) > 0) {
  }
  pollfd p{child.changes, POLLIN, 0};
  return ::poll(&p, 1, 60000) > 0;
}

void Say(int fd, char c) {
  if (::write(fd, &c, 1) != 1) ::_exit(3);
}

// Reads the child's next word, waiting up to a minute (a loaded machine starts a child late).
bool Read(const TWriterChild& child, char expected) {
  pollfd p{child.output, POLLIN, 0};
  if (::poll(&p, 1, 60000) <= 0) return false;
  char c = 0;
  return ::read(child.output, &c, 1) == 1 && c == expected;
}

// The writes said whole still in the pipe after the child's end (read without waiting:
// a process the child started may hold the pipe open).
int Drain(const TWriterChild& child) {
  ::fcntl(child.output, F_SETFL, ::fcntl(child.output, F_GETFL) | O_NONBLOCK);
  int whole = 0;
  char buffer[256];
  for (ssize_t n; (n = ::read(child.output, buffer, sizeof buffer)) > 0;)
    whole += int(std::count(buffer, buffer + n, 'W'));
  return whole;
}

void Stop(TWriterChild& child) {
  if (child.pid > 0) {
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
  }
  if (child.output >= 0) ::close(child.output);
  if (child.changes >= 0) ::close(child.changes);
  child = {};
}

qint64 NowUs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void SleepUs(qint64 us) {
  timespec t{time_t(us / 1000000), long(us % 1000000) * 1000};
  while (::nanosleep(&t, &t) != 0) {
  }
}

}  // namespace

int KillAttempts(int byDefault) {
  const int asked = qEnvironmentVariableIntValue("MYREL_KILL_ATTEMPTS");
  return asked > 0 ? asked : byDefault;
}

QString WriterArgument(const QString& own) {
  return qEnvironmentVariableIsSet(kWordsVariable) ? qEnvironmentVariable(kArgumentVariable) : own;
}

TKilledWriter::TKilledWriter(std::function<void(int)> write, TStart start, const QString& argument, quint32 seed)
    : m_write(std::move(write)), m_start(start), m_argument(argument), m_random(seed) {
  if (qEnvironmentVariableIsSet(kWordsVariable)) WriteForEver(qEnvironmentVariableIntValue(kWordsVariable));
}

bool TKilledWriter::Calibrate(int runs) {
  for (int run = 0; run < runs; ++run) {
    TWriterChild child = Start();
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

std::optional<TKill> TKilledWriter::KillOnce(int attempt) {
  TKill kill;
  kill.attempt = attempt;
  kill.afterWhole = attempt % 2 == 1;
  const qint64 span = kill.afterWhole ? m_secondUs : m_firstUs;
  kill.delayUs = attempt < 2 ? 0 : qint64(m_random.bounded(double(span)));
  TWriterChild child = Start();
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

void TKilledWriter::WriteForEver(int words) {
  Say(words, 'S');
  for (int n = 0;; ++n) {
    m_write(n);
    Say(words, 'W');
  }
}

TWriterChild TKilledWriter::Start() {
  if (m_prepare) m_prepare();
  TWriterChild child;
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

TKillTally KillAndCheck(TKilledWriter& writer, int attempts, const std::function<int(int)>& versionOf,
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
