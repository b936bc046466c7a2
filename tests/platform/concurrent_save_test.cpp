// Two programs saving one file at the same moment, while a third reads it: each save goes
// through a temporary of its own, so every read finds one whole version or the other, and
// once the writers are gone the next save leaves nothing of theirs beside the file.
#include "platform/FileReplace.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace concurrent_save_test {

// A version of the file: big enough that a write takes a while, and every byte telling
// which version it belongs to.
QByteArray Version(char mark, int size) {
  QByteArray bytes(size, mark);
  for (int i = 0; i < size; i += 97) bytes[i] = char('0' + (i / 97) % 10);
  return bytes;
}

using TSave = std::function<bool(const QString&, const QByteArray&)>;

bool SaveThroughSaveFile(const QString& path, const QByteArray& bytes) {
  TSaveFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

bool SaveThroughReplace(const QString& path, const QByteArray& bytes) { return ReplaceFileContents(path, bytes); }

// A writer that saves its version of the file for ever (until it is killed), telling on a
// pipe when its first save is done.
pid_t StartWriter(const TSave& save, const QString& path, const QByteArray& bytes, int readyFd) {
  const pid_t child = fork();
  if (child != 0) return child;
  bool told = false;
  for (;;) {
    if (save(path, bytes) && !told) {
      (void)!write(readyFd, "1", 1);
      told = true;
    }
  }
}

struct Case {
  const char* name;
  TSave save;
};

TEST(ConcurrentSave, TwoWritersAndAReaderNeverSeeAFileThatIsNeitherVersion) {
  const Case cases[] = {{"TSaveFile", SaveThroughSaveFile}, {"ReplaceFileContents", SaveThroughReplace}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Defaut.cfgo2");
    const QByteArray a = Version('a', 600 * 1024), b = Version('b', 500 * 1024);
    ASSERT_TRUE(c.save(path, a));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writers[2] = {StartWriter(c.save, path, a, ready[1]), StartWriter(c.save, path, b, ready[1])};
    ASSERT_GT(writers[0], 0);
    ASSERT_GT(writers[1], 0);
    // Both writers at work before the reads are counted.
    char buffer[2];
    ASSERT_EQ(read(ready[0], buffer, 1), 1);
    ASSERT_EQ(read(ready[0], buffer + 1, 1), 1);
    int seenA = 0, seenB = 0, neither = 0;
    for (int n = 0; n < 4000 || (n < 40000 && (seenA < 20 || seenB < 20)); ++n) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
      const QByteArray now = f.readAll();
      if (now == a) ++seenA;
      else if (now == b) ++seenB;
      else ++neither;
    }
    for (pid_t w : writers) kill(w, SIGKILL);
    for (pid_t w : writers) {
      int status = 0;
      ASSERT_EQ(waitpid(w, &status, 0), w);
    }
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(neither, 0) << "reads of a file that was neither version, " << seenA << " a, " << seenB << " b";
    // The two versions did take turns while the file was read.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
    // What the killed writers left is theirs alone, and goes at the next save.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
      if (name != "Defaut.cfgo2") { EXPECT_TRUE(IsReplaceTempName(name, "Defaut.cfgo2")) << name.toStdString(); }
    ASSERT_TRUE(c.save(path, b));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Defaut.cfgo2"});
  }
}

}  // namespace concurrent_save_test
