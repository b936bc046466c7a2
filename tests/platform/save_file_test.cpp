// Saves through TSaveFile: the file replaced whole or left as it was, and the temporary of a
// save killed before its end removed by the next save of the same file, while look-alike
// files of the user's stay.
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace save_file_test {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

bool Save(const QString& path, const QByteArray& bytes) {
  TSaveFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

TEST(SaveFile, CommitReplacesWholeAndAnythingElseLeavesTheFileAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("transits.ini");
  Write(path, "avant");
  ASSERT_TRUE(QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(Save(path, "après"));
  EXPECT_EQ(Read(path), QByteArray("après"));
  EXPECT_EQ(QFile(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
            QFile::ReadOwner | QFile::WriteOwner);
  {
    TSaveFile dropped(path);
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    dropped.write("jamais");
  }
  {
    TSaveFile cancelled(path);
    ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
    cancelled.write("jamais");
    cancelled.cancelWriting();
    EXPECT_FALSE(cancelled.commit());
  }
  TSaveFile reading(path);
  EXPECT_FALSE(reading.open(QIODevice::ReadWrite));
  EXPECT_FALSE(reading.open(QIODevice::WriteOnly | QIODevice::Append));
  EXPECT_EQ(Read(path), QByteArray("après"));
  EXPECT_EQ(Files(dir.path()), QStringList{"transits.ini"});
  // A save into a folder that is not there fails and leaves nothing.
  EXPECT_FALSE(Save(dir.filePath("absent/x.ini"), "x"));
}

TEST(SaveFile, TheTemporaryOfAKilledSaveGoesAtTheNextSaveOfTheSameFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("Defaut.cfgo2");
  Write(path, "avant");
  // A save killed after its first bytes, before its commit.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
      out.write("moitié");
      out.flush();
    }
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Read(path), QByteArray("avant"));
  const QStringList left = Files(dir.path());
  ASSERT_EQ(left.size(), 2) << left.join(", ").toStdString();
  EXPECT_EQ(left[0], "Defaut.cfgo2");
  EXPECT_TRUE(left[1].startsWith("Defaut.cfgo2.~saving." + QString::number(child) + ".")) << left[1].toStdString();
  // Files of the user's that look alike, and another file's temporary, stay.
  const QStringList kept{"Defaut.cfgo2.Xy12Zt", "Defaut.cfgo2.backup", "Defaut.cfgo2.~saving",
                         "Autre.cfgo2.~saving." + QString::number(child) + ".0123abcd"};
  for (const QString& name : kept) Write(dir.filePath(name), "x");
  ASSERT_TRUE(Save(path, "après"));
  EXPECT_EQ(Read(path), QByteArray("après"));
  QStringList expected = kept;
  expected << "Defaut.cfgo2";
  expected.sort();
  EXPECT_EQ(Files(dir.path()), expected);
}

}  // namespace save_file_test
