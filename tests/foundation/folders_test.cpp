#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"

namespace {

void Touch(const QString& path, int minutesAgo) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.flush();
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
}

// A base folder of its own, so the tests can fill and empty the language folder.
class FoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(base.isValid());
    saved = qgetenv("MYREL_BASE_DIR");
    QDir(base.path()).mkpath("astro_datas");
    qputenv("MYREL_BASE_DIR", base.path().toUtf8());
    ResetDataPaths();
    SetLanguage(LangFrench);
    ASSERT_TRUE(InitDataPaths());
  }
  void TearDown() override {
    qputenv("MYREL_BASE_DIR", saved);
    ResetDataPaths();
    SetLanguage(LangFrench);
  }
  QString Res(const QString& rest) const { return base.path() + "/Ressources/" + rest; }
  QTemporaryDir base;
  QByteArray saved;
};

TEST_F(FoldersTest, LanguageFolderPaths) {
  EXPECT_EQ(ResourcesFolder(), Res(""));
  EXPECT_EQ(AppIniPath(), Res("app.ini"));
  EXPECT_EQ(LangResPath("maitres.csv"), Res("FR/maitres.csv"));
  EXPECT_EQ(LangResPath(""), Res("FR/"));
  EXPECT_EQ(LangResPath("images\\fond_6b.jpg"), Res("FR/images/fond_6b.jpg"));
  // A path already in the resources folder, of the other language and in other case, keeps only its name.
  EXPECT_EQ(LangResPath(Res("EN/Sub/Page.htm").toUpper()), Res("FR/PAGE.HTM"));
  SetLanguage(LangEnglish);
  EXPECT_EQ(LangResPath2("maitres.csv"), Res("EN/maitres.csv"));
  EXPECT_EQ(DataFolder(), base.path() + "/astro_datas/");
  EXPECT_TRUE(LanguageFolderUrl().startsWith("file:///"));
  EXPECT_TRUE(LanguageFolderUrl().endsWith("/Ressources/EN/"));
}

TEST_F(FoldersTest, AppNameComesFromAppIni) {
  EXPECT_EQ(AppName(), "Myrel Astro");
  QFile ini(Res("app.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[ASTRO]\nAppName=Wrong\n[Paths]\r\nappname = Myrel.Astro 2\r\n");
  ini.close();
  ASSERT_TRUE(InitDataPaths());
  EXPECT_EQ(AppName(), "Myrel.Astro 2");
  EXPECT_EQ(TempHtmlPrefix(), "html_myrel_astro_2_");
}

TEST_F(FoldersTest, TemporaryPagesAreNamedAndCleanedWithOnePrefix) {
  SetAppName("Myrel-Astro 2");
  const QString first = NewTempHtmlName(".htm");
  EXPECT_EQ(first, Res("FR/html_myrel-astro_2_00000000.htm"));
  Touch(first, 0);
  EXPECT_EQ(NewTempHtmlName(".htm"), Res("FR/html_myrel-astro_2_00000001.htm"));
  SetAppName("Zivozirède");
  EXPECT_EQ(QFileInfo(NewTempHtmlName(".zip")).fileName(), "html_zivozirede_00000000.zip");
  SetAppName("Myrel-Astro 2");

  struct Case { const char* name; int minutesAgo; bool deleted; };
  const Case cases[] = {
      {"html_myrel-astro_2_00000007.htm", 21, true},
      {"html_myrel-astro_2_00000008.zip", 60 * 24, true},
      {"html_myrel-astro_2_00000009.htm", 19, false},
      {"html_myrel-astro_2_notes.htm", 60, false},      // not a name the program gives
      {"html_myrelfriend_00000001.htm", 60, false},      // another title's page
      {"my_page.htm", 60, false},                       // the user's own file
  };
  for (const Case& c : cases) Touch(Res(QString("FR/") + c.name), c.minutesAgo);
  EXPECT_EQ(DeleteOldTempHtml(), 2);
  for (const Case& c : cases)
    EXPECT_EQ(QFile::exists(Res(QString("FR/") + c.name)), !c.deleted) << c.name;
}

TEST_F(FoldersTest, FileUrls) {
  struct Case { const char* path; const char* url; };
  const Case cases[] = {
      {"/tmp/a b/page.htm", "file:///tmp/a%20b/page.htm"},
      {"/tmp/été#1.htm", "file:///tmp/%C3%A9t%C3%A9%231.htm"},
      // A backslash and quotes in a name of this system: part of the name, encoded.
      {"/tmp/a\\b \"c\" 'd'.htm", "file:///tmp/a%5Cb%20%22c%22%20%27d%27.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathToFileUrl(c.path), c.url);
    EXPECT_EQ(FileUrlToPath(c.url), c.path);
  }
  EXPECT_EQ(PathToFileUrl("File:///x y"), "File:///x y");
  EXPECT_EQ(FileUrlToPath("file:///C|/Temp/a%20b.htm"), "C:/Temp/a b.htm");
  EXPECT_EQ(FileUrlToPath(" FILE://tmp/x.htm "), "/tmp/x.htm");
}

TEST_F(FoldersTest, RelativeReferencesOfAPage) {
  SetLanguageFolderUrl("file:///L/");
  SetImagesPrefix("IMG/");
  QString page =
      "<body background=\"blur_planes.jpg\"><img src='images/x.png'><link href=\"StyleZUL.css\">"
      "<td BACKGROUND='fond.jpg'><img src=\"p_20.gif\"><img src=\"p_21.gif\"><img src='s_ch_12.gif'>";
  AbsolutizeHtmlRefs(page);
  EXPECT_EQ(page,
            "<body background=\"file:///L/blur_planes.jpg\"><img src='IMG/x.png'><link href=\"file:///L/StyleZUL.css\">"
            "<td BACKGROUND='file:///L/fond.jpg'><img src=\"IMG/p_20.gif\"><img src=\"p_21.gif\">"
            "<img src='file:///L/s_ch_12.gif'>");
}

TEST_F(FoldersTest, LoadTextFileEndsEveryLineWithCrLf) {
  QFile f(Res("t.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xEF\xBB\xBFun\ndeux\r\ntrois \xE9t\xE9");  // no final line break, Windows-1252 letters
  f.close();
  EXPECT_EQ(LoadTextFile(Res("t.txt")), "un\r\ndeux\r\ntrois été\r\n");
  EXPECT_EQ(LoadTextFile(Res("missing.txt")), "");
  EXPECT_TRUE(CopyFileOverwrite(Res("t.txt"), Res("u.txt")));
  EXPECT_TRUE(CopyFileOverwrite(Res("t.txt"), Res("u.txt")));
  EXPECT_FALSE(CopyFileOverwrite(Res("none.txt"), Res("u.txt")));
}

TEST(FoldersStart, EditionFolderBesideTheExecutable) {
  const QByteArray saved = qgetenv("MYREL_BASE_DIR");
  qunsetenv("MYREL_BASE_DIR");
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("bin/myrel2/astro_datas");
  QDir(dir.path()).mkpath("bin/myrel2-e/astro_datas");
  // Only when no user setting names a base folder of its own.
  if (QSettings(QSettings::IniFormat, QSettings::UserScope, "myrel", "myrel2").contains("paths/BaseFolder"))
    GTEST_SKIP() << "a base folder is set in the user's settings";
  ASSERT_TRUE(InitDataPathsFor(dir.path() + "/bin/MYRELASTRO2E"));
  EXPECT_EQ(BaseFolder(), dir.path() + "/bin/myrel2-e/");
  ASSERT_TRUE(InitDataPathsFor(dir.path() + "/bin/myrelastro2"));
  EXPECT_EQ(BaseFolder(), dir.path() + "/bin/myrel2/");
  EXPECT_EQ(ExeFolder(), dir.path() + "/bin/");
  qputenv("MYREL_BASE_DIR", saved);
  ResetDataPaths();
}

TEST(FoldersStart, MissingInstallationStopsTheProgram) {
  const QByteArray saved = qgetenv("MYREL_BASE_DIR");
  qputenv("MYREL_BASE_DIR", "/nonexistent/myrel2");
  ResetDataPaths();
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  boxes->requests.clear();
  EXPECT_FALSE(InitDataPaths());
  ASSERT_EQ(boxes->requests.size(), 1u);
  EXPECT_EQ(boxes->requests[0].kind, TMessageKind::SysError);
  EXPECT_EQ(boxes->requests[0].message, "Bad installation. - Mauvaise installation.");
  EXPECT_EXIT(InitDataPathsOrExit(), ::testing::ExitedWithCode(1), "");
  qputenv("MYREL_BASE_DIR", saved);
  ResetDataPaths();
}

}  // namespace
