// Replacing a file whole through a temporary beside it, and the removal of the temporary
// that a write cut short leaves: only the writer's own name for that file goes.
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(FileReplace, TheNextWriteRemovesItsOwnLeftoverOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString chart = dir.filePath("Anne.astro");
  Write(chart, "[CHART]\nnom=Anne\n");
  ASSERT_TRUE(QFile(chart).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
  // What a write cut short left, and files of the user's or of other programs that look alike.
  EXPECT_EQ(ReplaceTempPath(chart), chart + ".~saving");
  Write(chart + ".~saving", "[CHART]\nnom=An");
  const QStringList kept{"Anne.astro.backup", "Anne.astro.Xy12Zt", "Anne.astro.~saving.txt", "Bernard.astro.~saving",
                         "Anne.astro~saving"};
  for (const QString& name : kept) Write(dir.filePath(name), "[CHART]\nnom=An");

  QString error;
  ASSERT_TRUE(ReplaceFileContents(chart, "[CHART]\nnom=Anne Marie\n", &error)) << error.toStdString();
  EXPECT_EQ(Read(chart), QByteArray("[CHART]\nnom=Anne Marie\n"));
  EXPECT_EQ(QFile(chart).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
            QFile::ReadOwner | QFile::WriteOwner);
  QStringList expected = kept;
  expected << "Anne.astro";
  expected.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

  // A write that cannot take the file's place (a folder is there) fails with its reason and
  // leaves nothing beside it.
  const QString folder = dir.filePath("un dossier");
  ASSERT_TRUE(QDir().mkpath(folder + "/plein"));
  EXPECT_FALSE(ReplaceFileContents(folder, "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
