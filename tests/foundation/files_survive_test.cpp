// Files that come back as they were written, and a replaced file that is never
// lost: settings values with quotes and blanks, texts that begin with U+FEFF, a
// copy killed at any moment.
#include "../shared/file_bytes.h"
#include "../shared/kill_moments.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FilesSurvive, SettingsValuesComeBackAsWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.ini");
  const QString values[] = {
      "\"quoted\"",          // the reader strips one pair of quotes
      "'single'",
      "\"\"",
      "\"",                  // a lone quote is no pair
      "'mixed\"",
      "  blanks around  ",   // the reader trims
      "plain value",
      "C:\\Mes documents\\",
      "",
  };
  TIniFile ini(path);
  for (size_t i = 0; i < std::size(values); ++i) ini.WriteString("ASTRO", QStringLiteral("k%1").arg(i), values[i]);
  // A line break cannot stand in a value: it would start a line (here a section of its own).
  ini.WriteString("ASTRO", "broken", "one\r\n[paths]\r\nBaseFolder=/elsewhere");
  ASSERT_TRUE(ini.UpdateFile());

  const TIniFile back(path);
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(back.ReadString("ASTRO", QStringLiteral("k%1").arg(i), "absent"), values[i]) << values[i].toStdString();
  EXPECT_EQ(back.ReadString("ASTRO", "broken", "absent"), "one [paths] BaseFolder=/elsewhere");
  EXPECT_FALSE(back.ValueExists("paths", "BaseFolder"));
}

TEST(FilesSurvive, ATextBeginningWithAByteOrderMarkCharacterKeepsIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("page.htm");
  struct Case {
    QString text;
  };
  const Case cases[] = {
      {QString(QChar(0xFEFF)) + "Zo\u00e9"},
      {QString(QChar(0xFEFF)) + QChar(0xFEFF) + "deux"},
      {"sans marque"},
      {QString("fin") + QChar(0xFEFF)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteTextFile(path, c.text));
    EXPECT_EQ(ReadTextFile(path).value_or("?"), c.text);
    // Written again as read: still the same text.
    ASSERT_TRUE(WriteTextFile(path, ReadTextFile(path).value_or("?")));
    EXPECT_EQ(ReadTextFile(path).value_or("?"), c.text);
  }
  // A plain text is written without a mark.
  ASSERT_TRUE(WriteTextFile(path, "abc"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("abc"));

  TIniFile ini(dir.filePath("x.ini"));
  ini.WriteString(QString(QChar(0xFEFF)) + "S", "k", "v");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(TIniFile(dir.filePath("x.ini")).ReadString(QString(QChar(0xFEFF)) + "S", "k", "absent"), "v");
}

// A picture copied over the previous one by a writer killed at moments of its own run: the
// old picture or the new one is there, whole, never none.
TEST(FilesSurvive, AKilledCopyLeavesTheOldFileOrTheNew) {
  QTemporaryDir dir;
  const QString target = dir.filePath("chart.png");
  // Two pictures of different sizes and contents, large enough for a copy to be cut.
  QByteArray old(3 << 20, 'o'), fresh((2 << 20) + 12345, 'n');
  for (int i = 0; i < old.size(); i += 4096) old[i] = char(i / 4096);
  const QString oldSource = dir.filePath("old.png"), newSource = dir.filePath("new.png");
  ASSERT_TRUE(WriteFileBytes(oldSource, old));
  ASSERT_TRUE(WriteFileBytes(newSource, fresh));
  // The export writer copies the two pictures in turn, the new one first, over the old one.
  kill_moments::TKilledWriter writer([&](int n) { CopyFileOverwrite(n % 2 ? oldSource : newSource, target); });
  writer.SetPrepare([&] {
    CopyFileOverwrite(oldSource, target);
    // What a killed copy leaves beside the picture is its own half-written file.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
      if (!QStringList{"chart.png", "old.png", "new.png"}.contains(name)) QFile::remove(dir.filePath(name));
  });
  writer.SetWatchedFolder(dir.path());
  kill_moments::KillAndCheck(
      writer, kill_moments::KillAttempts(200), [](int n) { return n < 0 || n % 2 == 1 ? 0 : 1; },
      [&] {
        QFile f(target);
        if (!f.open(QIODevice::ReadOnly)) return -1;  // the picture is gone
        const QByteArray now = f.readAll();
        return now == old ? 0 : now == fresh ? 1 : -1;
      });
}

}  // namespace
