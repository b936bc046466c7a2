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
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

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
int KillAttempts(int byDefault);

// In the test program started again as a writer, the argument its parent gave; elsewhere
// `own` (what the parent itself uses).
QString WriterArgument(const QString& own);

enum class TStart { Fork, Program };

// A writer running: its process, the pipe it says its words on, and the watched folder's
// changes when one is watched.
struct TWriterChild {
  pid_t pid = -1;
  int output = -1;
  int changes = -1;
};

class TKilledWriter {
public:
  // `write(n)` is the child's n-th write (n = 0, 1, 2...), whole when it returns. In the test
  // program started again as a writer, this never returns: the process writes until killed.
  explicit TKilledWriter(std::function<void(int)> write, TStart start = TStart::Fork, const QString& argument = {},
                         quint32 seed = 20251217);

  // The span of the child's first and second writes (the least of `runs` children), from
  // the child's start or its first whole write, or from the first change of the watched
  // folder in each: the kills are spread over them. False when a child never said a write
  // was whole, or never changed the watched folder.
  bool Calibrate(int runs = 3);
  // Run in this process before each child starts (calibration and kills): puts back the
  // files of before.
  void SetPrepare(std::function<void()> prepare) { m_prepare = std::move(prepare); }
  // The folder whose first change in a write times the kills of that write.
  void SetWatchedFolder(const QString& folder) { m_watched = folder.toStdString(); }
  qint64 FirstWriteUs() const { return m_firstUs; }
  qint64 SecondWriteUs() const { return m_secondUs; }

  // Kill number `attempt`: even ones during the first write, odd ones after the first
  // whole write. Nothing when the child never started or never said its first write whole.
  std::optional<TKill> KillOnce(int attempt);

private:
  [[noreturn]] void WriteForEver(int words);
  TWriterChild Start();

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
TKillTally KillAndCheck(TKilledWriter& writer, int attempts, const std::function<int(int)>& versionOf,
                        const std::function<int()>& versionLeft);

}  // namespace kill_moments
