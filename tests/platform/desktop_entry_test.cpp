// Desktop entries after the freedesktop.org Desktop Entry standard 1.4: the Exec
// argument quoted as that standard's examples show it, and the user's menu entry
// written once, never beside an entry of the same name in the menus' folders
// (checked with desktop-file-validate of Debian's desktop-file-utils when it is there).
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The freedesktop.org standard, "The Exec key": an argument with a reserved character is quoted;
// inside quotes '"', '`', '$' and '\' take a backslash; the value's own escapes then
// double every backslash; a literal '%' is '%%'.
TEST(DesktopEntry, ExecArgumentsAreQuotedAsTheDesktopStandardSays) {
  struct Case {
    const char* path;
    const char* exec;
  };
  const Case cases[] = {
      {"/usr/bin/myrelastro2", "/usr/bin/myrelastro2"},
      {"/home/ann/my programs/myrelastro2", "\"/home/ann/my programs/myrelastro2\""},
      {"/opt/a$b/myrelastro2", "\"/opt/a\\\\$b/myrelastro2\""},
      {"/opt/quote\"d/x", "\"/opt/quote\\\\\"d/x\""},
      {"/opt/100%/x", "/opt/100%%/x"},
      {"/opt/back\\slash/x", "\"/opt/back\\\\\\\\slash/x\""},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
  EXPECT_EQ(FillDesktopEntry(QStringLiteral("Exec=@EXEC@ %f\nIcon=@ICON@\n"), QStringLiteral("/a b/p"),
                             QStringLiteral("myrelastro2")),
            QStringLiteral("Exec=\"/a b/p\" %f\nIcon=myrelastro2\n"));
  // A program run on a base folder of the environment: started by env with it, the folder
  // quoted by the same rules.
  EXPECT_EQ(FillDesktopEntry(QStringLiteral("Exec=@EXEC@ %f\n"), QStringLiteral("/a b/p"), QStringLiteral("i"),
                             QStringLiteral("/home/ann/my base/")),
            QStringLiteral("Exec=env \"MYREL_BASE_DIR=/home/ann/my base\" \"/a b/p\" %f\n"));
  EXPECT_EQ(FillDesktopEntry(QStringLiteral("Exec=@EXEC@ %f\n"), QStringLiteral("/b/p"), QStringLiteral("i"),
                             QStringLiteral("/b/myrel2/")),
            QStringLiteral("Exec=env MYREL_BASE_DIR=/b/myrel2 /b/p %f\n"));
}

class UserMenuEntry : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid() && system.isValid() && installed.isValid());
    keptHome = qgetenv("XDG_DATA_HOME");
    keptDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_DIRS", system.path().toUtf8());
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", keptHome);
    qputenv("XDG_DATA_DIRS", keptDirs);
  }
  QString Entry() const {
    return FillDesktopEntry(QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\nName=Myrel Astro\n"
                                           "Exec=@EXEC@ %f\nIcon=@ICON@\nTerminal=false\nCategories=Science;Astronomy;\n"),
                            QStringLiteral("/opt/my rel/bin/myrelastro2"), QStringLiteral("/opt/my rel/myrelastro2.svg"));
  }
  QString UserFile() const { return home.filePath(QStringLiteral("applications/myrelastro2.desktop")); }

  QTemporaryDir home, system, installed;
  QByteArray keptHome, keptDirs;
};

TEST_F(UserMenuEntry, WrittenOnceAndNeverBesideAnInstalledOne) {
  const QStringList folders = DesktopApplicationFolders({installed.path()});
  EXPECT_EQ(folders.value(0), home.filePath(QStringLiteral("applications")));
  EXPECT_TRUE(folders.contains(system.filePath(QStringLiteral("applications"))));
  EXPECT_TRUE(folders.contains(installed.filePath(QStringLiteral("applications"))));

  // Nothing installed: the user's entry, once.
  EXPECT_EQ(WriteUserMenuEntry(QStringLiteral("myrelastro2.desktop"), Entry(), folders), TMenuEntryResult::Written);
  QFile written(UserFile());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(written.readAll()), Entry());
  written.close();
  const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (!validate.isEmpty()) {
    QProcess check;
    check.start(validate, {UserFile()});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
  }
  EXPECT_EQ(WriteUserMenuEntry(QStringLiteral("myrelastro2.desktop"), QStringLiteral("changed"), folders),
            TMenuEntryResult::AlreadyThere);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(written.readAll()), Entry());

  // The other edition installed (its entry in the program's own share folder, or in the
  // system's): no entry of the user's for it.
  for (const QTemporaryDir* where : {&installed, &system}) {
    const QString name = where == &installed ? QStringLiteral("myrelastro2e.desktop") : QStringLiteral("other.desktop");
    QDir().mkpath(where->filePath(QStringLiteral("applications")));
    QFile entry(where->filePath(QStringLiteral("applications/") + name));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(Entry().toUtf8());
    entry.close();
    EXPECT_EQ(WriteUserMenuEntry(name, Entry(), folders), TMenuEntryResult::AlreadyThere) << qPrintable(name);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("applications/") + name))) << qPrintable(name);
  }
}

}  // namespace
