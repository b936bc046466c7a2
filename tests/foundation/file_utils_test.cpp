#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/FileTimes.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "platform/ZipArchive.h"

void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileUtilsTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved = qgetenv("MYREL_BASE_DIR");
    QDir(base.path()).mkpath("astro_datas");
    qputenv("MYREL_BASE_DIR", base.path().toUtf8());
    ResetDataPaths();
    ASSERT_TRUE(InitDataPaths());
  }
  void TearDown() override {
    qputenv("MYREL_BASE_DIR", saved);
    ResetDataPaths();
  }
  QString Lang(const QString& rest) const { return LanguageFolder() + rest; }
  QTemporaryDir base;
  QByteArray saved;
};

TEST_F(FileUtilsTest, TextFilesAreReadUtf8OrWindows1252AndWrittenUtf8) {
  WriteBytes(Lang("a.htm"), "\xEF\xBB\xBF<font face=\"myrel3astrofont\">\xC3\xA9</font>\xEF\xBB\xBF");
  EXPECT_EQ(LoadFileToStr(Lang("a.htm")), QString::fromUtf8("<font face=\"Myrel4AstroFont\">é</font>\xEF\xBB\xBF"));
  WriteBytes(Lang("b.htm"), "No\xEBl \x80");  // Windows-1252
  EXPECT_EQ(LoadFileToStr(Lang("b.htm")), QString::fromUtf8("Noël €"));
  EXPECT_EQ(LoadFileToStr(Lang("none.htm")), "");
  ASSERT_TRUE(SaveStrToFile(Lang("c.htm"), QString::fromUtf8("Noël ♈")));
  EXPECT_EQ(ReadBytes(Lang("c.htm")), QByteArray("No\xC3\xABl \xE2\x99\x88"));
}

TEST_F(FileUtilsTest, PrintCopyAndReplacingCopy) {
  WriteBytes(Lang("page_fond.jpg.htm"), "<body background=\"FOND.JPG\">");
  QString printPath;
  ASSERT_TRUE(ResaveForPrint(Lang("page_fond.jpg.htm"), printPath));
  EXPECT_EQ(printPath, Lang("page_fblanc.jpg.htm"));
  EXPECT_EQ(LoadFileToStr(printPath), "<body background=\"fblanc.jpg\">");
  QString target;
  CopyFileReplacing("%NAME%", "Luc", Lang("t.htm"), target, Lang("u.htm"));
  EXPECT_EQ(target, Lang("u.htm"));
  WriteBytes(Lang("t.htm"), "Hello %name%");
  CopyFileReplacing("%NAME%", "Luc", Lang("t.htm"), target, Lang("u.htm"));
  EXPECT_EQ(LoadFileToStr(target), "Hello Luc");
}

TEST_F(FileUtilsTest, StyleSheetFontFamily) {
  WriteBytes(Lang("css/StyleZUL.css"),
             "body {  font-family  :  Arial, sans-serif;}\n.g { font-family:Myrel3AstroFont; }\n"
             "td { font-family: Verdana; }");
  QString previous;
  SetCssFontFamily(Lang("css/StyleZUL.css"), "Tahoma", previous);
  EXPECT_EQ(previous, "Arial, sans-serif");
  EXPECT_EQ(LoadFileToStr(Lang("css/StyleZUL.css")),
            "body { font-family: Tahoma;}\n.g { font-family: Myrel4AstroFont; }\ntd { font-family: Tahoma; }");
  previous = "unchanged";
  SetCssFontFamily(Lang("css/none.css"), "Tahoma", previous);
  EXPECT_EQ(previous, "unchanged");
}

TEST_F(FileUtilsTest, ZipArchivesReadBack) {
  WriteBytes(Lang("page.htm"), "<html>é</html>");
  WriteBytes(Lang("images/p_1.gif"), QByteArray("GIF89a\0\1\2", 9));
  const QString zip = base.filePath("saved.zip");
  ASSERT_TRUE(ZipFileList(Lang("page.htm") + ";" + Lang("images/p_1.gif"), zip));
  std::vector<TZipEntry> entries;
  ASSERT_TRUE(ReadZipArchive(zip, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "page.htm");
  EXPECT_EQ(QString::fromUtf8(entries[0].data), "<html>é</html>");
  EXPECT_EQ(entries[1].name, "images/p_1.gif");
  EXPECT_EQ(entries[1].data, QByteArray("GIF89a\0\1\2", 9));
  EXPECT_FALSE(ZipFileList(Lang("missing.htm"), base.filePath("bad.zip")));
  EXPECT_FALSE(QFile::exists(base.filePath("bad.zip")));
}

TEST_F(FileUtilsTest, CopyFileListKeepsPlacesUnderTheTarget) {
  WriteBytes(Lang("page.htm"), "p");
  WriteBytes(Lang("images/a.gif"), "a");
  WriteBytes(base.filePath("elsewhere/b.css"), "b");
  const QString target = base.filePath("out/copy.html");
  ASSERT_TRUE(CopyFileList(Lang("page.htm") + ";" + Lang("images/a.gif") + ";" + base.filePath("elsewhere/b.css"),
                           Lang("page.htm"), target));
  EXPECT_EQ(ReadBytes(target), "p");
  EXPECT_EQ(ReadBytes(base.filePath("out/images/a.gif")), "a");
  EXPECT_EQ(ReadBytes(base.filePath("out/b.css")), "b") << "a file outside the page's folder goes beside the copy";
}

TEST_F(FileUtilsTest, ListingByPatternAndTime) {
  const QDateTime now = QDateTime::currentDateTime();
  WriteBytes(Lang("x1.cfgo2"), "1");
  WriteBytes(Lang("x2.cfgo2"), "2");
  WriteBytes(Lang("x3.txt"), "3");
  QFile old(Lang("x2.cfgo2"));
  ASSERT_TRUE(old.open(QIODevice::ReadWrite));
  ASSERT_TRUE(old.setFileTime(now.addDays(-2), QFileDevice::FileModificationTime));
  old.close();
  QStringList names;
  ListFolderFiles("*.cfgo2", names, "", true);
  EXPECT_EQ(names, (QStringList{"x1", "x2"}));
  names.clear();
  ListFileNames(names, LanguageFolder(), "*.txt");
  EXPECT_EQ(names, QStringList{"x3.txt"});
  QStringList recent;
  ListFilesModifiedBetween("*.cfgo2", recent, "", now.addSecs(60), now.addDays(-1));
  EXPECT_EQ(recent, QStringList{Lang("x1.cfgo2")});
  recent.clear();
  ListFilesModifiedBetween("*", recent, "", now, now);
  EXPECT_TRUE(recent.isEmpty());
  EXPECT_EQ(FileLastWriteTime(Lang("none")).date(), QDate(1899, 12, 30));
}

// A page rebuilt at most once a minute is judged by its creation time in UTC: a file written
// now reads back as now whatever the local zone, and a missing file gives the oldest date.
TEST_F(FileUtilsTest, CreationTimeInUtc) {
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
  WriteBytes(Lang("made.htm"), "1");
  const QDateTime made = FileCreationDateTime(Lang("made.htm"));
  EXPECT_EQ(made.timeSpec(), Qt::UTC);
  EXPECT_GE(made, before);
  EXPECT_LE(made, QDateTime::currentDateTimeUtc().addSecs(2));
  const QDateTime missing = FileCreationDateTime(Lang("none.htm"));
  EXPECT_EQ(missing.date(), QDate(1899, 12, 30));
  EXPECT_EQ(missing.time(), QTime(0, 0));
}

// A key made one file name: separators and refused characters replaced, never a folder;
// cut at 200 bytes (whole characters) with a hash of the whole key, so that keys differing
// after the cut keep different names.
TEST(FileNames, SafeFileKeys) {
  struct Case {
    QString key, expected;
  };
  const Case cases[] = {
      {"1_anne_bolzano/bozen_39", "1_anne_bolzano-bozen_39"},
      {"1_anne_c:\\villes\\bozen", "1_anne_c_-villes-bozen"},
      {"a?b*c\"d<e>f|g\tend", "a_b_c_d_e_f_g_end"},
      {"....", "...."},
      {QString(200, u'a'), QString(200, u'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileKey(c.key), c.expected) << c.key.toStdString();

  const QString stem(250, u'n');
  const QString a = SafeFileKey(stem + "1/x"), b = SafeFileKey(stem + "2/x");
  EXPECT_NE(a, b);
  for (const QString& k : {a, b}) {
    EXPECT_EQ(k.toUtf8().size(), 200) << k.toStdString();
    EXPECT_TRUE(k.startsWith(QString(189, u'n'))) << k.toStdString();
    EXPECT_FALSE(k.contains(u'/'));
  }
  EXPECT_EQ(SafeFileKey(stem + "1/x"), a);  // the same key gives the same name
  // Two-byte and four-byte characters are never cut through.
  for (const QString& wide : {QString(150, QChar(0xE9)), QString::fromUtf8("\xF0\x9F\x8C\x99").repeated(80)}) {
    const QString k = SafeFileKey(wide);
    EXPECT_LE(k.toUtf8().size(), 200);
    EXPECT_EQ(QString::fromUtf8(k.toUtf8()), k);
    EXPECT_FALSE(k.contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(wide.startsWith(k.left(k.lastIndexOf(u'~'))));
  }
}

TEST(FileNames, SafeNames) {
  EXPECT_EQ(MakeSafeFileName("/charts/Élise-Marie (2).astro", false), "/charts/elise_marie__2_.astro");
  EXPECT_EQ(MakeSafeFileName("/charts/Élise-Marie (2).astro", true), "/charts/Élise-Marie _2_.astro");
  EXPECT_EQ(MakeSafeFileName("C:\\Charts\\Élise-Marie (2).astro", false), "C:/Charts/elise_marie__2_.astro");
  EXPECT_EQ(NameToFileName("Jean-Paul: Né à Paris"), "Jean_Paul_ Né à Paris");
  EXPECT_EQ(NameToFileName("a/b\\c"), "a_b_c");
  EXPECT_EQ(FileNameOf("/a/b.c.htm"), "b.c.htm");
  EXPECT_EQ(FileBaseName("/a/b.c.htm"), "b.c");
  EXPECT_EQ(FilePathOf("/a/b.htm"), "/a/");
  EXPECT_GT(WindowsMajorVersion(), 0);
}

TEST(FileNames, ZipQuestionIsTrueOnNo) {
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  boxes->requests.clear();
  boxes->questionAnswer = mrNo;
  EXPECT_TRUE(AskZipQuestion());
  boxes->questionAnswer = mrYes;
  EXPECT_FALSE(AskZipQuestion());
  ASSERT_EQ(boxes->requests.size(), 2u);
  EXPECT_EQ(boxes->requests[0].message, "Zip ?");
}

}  // namespace
