// Replacing a file whole through a temporary beside it, and the removal of the temporaries
// that writes cut short leave: only the temporaries of that file, and only once their
// writers are gone.
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The number of a process that has ended (and been waited for).
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

TEST(FileReplace, TemporariesAreNamedPerWriterAndKnownByTheirName) {
  struct Case {
    const char* name;
    const char* target;  // "" for any file
    bool temporary;
  } cases[] = {
      {"Anne.astro.~saving.4711.0123abcd", "Anne.astro", true},
      {"Anne.astro.~saving.4711.0123abcd", "", true},
      {"Anne.astro.~saving.4711.0123abcd", "Bernard.astro", false},
      {"Anne.astro.~saving.4711.0123abcd", "Anne", false},
      {"Anne.astro.~saving", "Anne.astro", false},
      {"Anne.astro.~saving.txt", "Anne.astro", false},
      {"Anne.astro.~saving.4711.0123ABCD", "Anne.astro", false},
      {"Anne.astro.~saving.4711.0123abcd.txt", "", false},
      {"Anne.astro~saving.4711.0123abcd", "Anne.astro", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsReplaceTempName(c.name, c.target), c.temporary) << c.name << " / " << c.target;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString chart = dir.filePath("Anne.astro");
  const QString a = NewReplaceTempPath(chart), b = NewReplaceTempPath(chart);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(chart + ".~saving." + QString::number(getpid()) + ".")) << a.toStdString();
  EXPECT_TRUE(IsReplaceTempName(QFileInfo(a).fileName(), "Anne.astro")) << a.toStdString();
}

TEST(FileReplace, TheNextWriteRemovesLeftoversOfGoneWritersOfThatFileOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString chart = dir.filePath("Anne.astro");
  Write(chart, "[CHART]\nnom=Anne\n");
  ASSERT_TRUE(QFile(chart).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
  // What two writes cut short left, and files of the user's or of other programs that look alike.
  const QString gone = QString::number(EndedProcess());
  Write(chart + ".~saving." + gone + ".0123abcd", "[CHART]\nnom=An");
  Write(chart + ".~saving." + QString::number(EndedProcess()) + ".fedcba98", "[CHART]\nn");
  const QStringList kept{"Anne.astro.backup",
                         "Anne.astro.Xy12Zt",
                         "Anne.astro.~saving.txt",
                         "Anne.astro.~saving",
                         "Bernard.astro.~saving." + gone + ".0123abcd",
                         "Anne.astro~saving"};
  for (const QString& name : kept) Write(dir.filePath(name), "[CHART]\nnom=An");
  // A writer at work on the same file: its temporary stays.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(ready[0]);
    close(release[1]);
    QFile temp(NewReplaceTempPath(chart));
    const bool ok = temp.open(QIODevice::WriteOnly | QIODevice::NewOnly) && HoldReplaceTemp(temp) &&
                    temp.write("[CHART]\nnom=") > 0 && temp.flush();
    const char answer = ok ? '1' : '0';
    (void)!write(ready[1], &answer, 1);
    char c;
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  // Whatever happens below, the writer is let go and waited for.
  struct TWriterGuard {
    pid_t pid;
    int releaseFd;
    int readyFd;
    ~TWriterGuard() {
      if (releaseFd >= 0) close(releaseFd);
      close(readyFd);
      if (pid > 0) waitpid(pid, nullptr, 0);
    }
  } guard{writer, release[1], ready[0]};
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, '1');
  QStringList working;
  for (const QString& name : Files(dir.path()))
    if (name.contains(".~saving." + QString::number(writer) + ".")) working << name;
  ASSERT_EQ(working.size(), 1);

  QString error;
  ASSERT_TRUE(ReplaceFileContents(chart, "[CHART]\nnom=Anne Marie\n", &error)) << error.toStdString();
  EXPECT_EQ(Read(chart), QByteArray("[CHART]\nnom=Anne Marie\n"));
  EXPECT_EQ(QFile(chart).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
            QFile::ReadOwner | QFile::WriteOwner);
  QStringList expected = kept;
  expected << "Anne.astro" << working;
  expected.sort();
  EXPECT_EQ(Files(dir.path()), expected);
  // Once that writer has gone, its temporary goes at the next write.
  close(guard.releaseFd);
  guard.releaseFd = -1;
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  guard.pid = -1;
  EXPECT_EQ(RemoveReplaceLeftovers(chart), 1);
  expected.removeOne(working.front());
  EXPECT_EQ(Files(dir.path()), expected);

  // A write that cannot take the file's place (a folder is there) fails with its reason and
  // leaves nothing beside it.
  const QString folder = dir.filePath("un dossier");
  ASSERT_TRUE(QDir().mkpath(folder + "/plein"));
  EXPECT_FALSE(ReplaceFileContents(folder, "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Files(dir.path()), expected);
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
