// The list of open windows: kind look-up, the current record, page history and the
// release of a window with its own files.
#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/WindowObject.h"
#include "mainwindow/TempFiles.h"
#include "mainwindow/ThemesList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the table of window kinds and the list of open windows without a main window. Windows are
// added, found by position or by stable id, moved through their page history and closed; closing
// one shifts the later positions down while their ids stay. The last test works in a temporary
// base directory, because closing a window can delete files from disk.
TEST(ThemesListKinds, LookUpByExactNameThenByContainedName) {
  struct Case {
    const char* text;
    int kind;
  };
  // xxFormChartyy gives 0 because it contains FormChart, while formchart gives -1 since the match
  // minds case; the empty string matches no kind.
  const Case cases[] = {
      {"DatesDirections", 50},  // "DatesDir" (34) is contained in it, the exact name wins
      {"DatesDir", 34},        {"TabAspects", 3},     {"FormChart", 0}, {"xxFormChartyy", 0},
      {"3Months", 53},         {"nothing here", -1},  {"", -1},         {"formchart", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowKindIndex(QString::fromLatin1(c.text)), c.kind) << c.text;
  EXPECT_EQ(WindowKinds().size(), 54u);
  // The chart-menu kinds of the table.
  const int chartMenus[] = {0, 1, 3, 4, 5, 6, 8, 10, 11 /*no*/, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 25, 26, 31, 32, 37,
                            41, 43, 44};
  for (int k : chartMenus) EXPECT_EQ(WindowKinds()[size_t(k)].ChartMenus, k != 11) << k;
}

TEST(ThemesListRecords, CurrentRecordIsBroughtInsideTheList) {
  TThemesList list;
  // With no window open the record comes back empty with id 0, so a real window's id must differ
  // from 0.
  EXPECT_EQ(list.GetCurrentTitle(), QStringLiteral("Myrel-Astro 2.0"));
  EXPECT_TRUE(list.GetCurrentRecord().KindName.isEmpty());
  EXPECT_EQ(list.GetCurrentRecord().Id, 0u);
  for (const char* title : {"a", "b", "c"})
    list.AddPlainWindow(QLatin1String(title), QString(), QStringLiteral("ShadBalas"));
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  // Three windows take positions 0 to 2, so 5 is brought back to 2, and -4 below to 0.
  list.SetCurrentIndex(5);
  EXPECT_EQ(list.GetCurrentRecord().Title, QStringLiteral("c"));
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  list.SetCurrentIndex(-4);
  EXPECT_EQ(list.GetCurrentRecord().Title, QStringLiteral("a"));
  EXPECT_EQ(list.GetCurrentIndex(), 0);
  // Stable ids: the window keeps its id while an earlier one closes.
  const TWindowId idOfC = list.Record(2).Id;
  EXPECT_NE(idOfC, 0u);
  list.FreeWindowObject(0);
  // Closing a moves c from position 2 to 1, and its id still finds it.
  EXPECT_EQ(list.IndexOfId(idOfC), 1);
  const TWindowId idOfB = list.Record(0).Id;
  list.FreeWindowObject(0);
  EXPECT_EQ(list.IndexOfId(idOfB), -1);
  EXPECT_FALSE(IsMessageWindow(idOfB));
}

TEST(ThemesListRecords, GrowsPastFiftyOneWindows) {
  TThemesList list;
  for (int i = 0; i < 60; ++i) list.AddPlainWindow(QString::number(i), QString(), QStringLiteral("Famous"));
  EXPECT_EQ(list.Count(), 60);
  EXPECT_EQ(list.GetCurrentIndex(), 59);
  // Positions 0 to 50 hold fifty-one windows, so 51 is the first one past that size.
  EXPECT_EQ(list.Record(51).Title, QStringLiteral("51"));
}

TEST(ThemesListHistory, PushBackAndPushAgain) {
  TThemesList list;
  list.AddPlainWindow(QStringLiteral("w"), QString(), QStringLiteral("Famous"));
  for (const char* page : {"A", "B", "C"}) list.PushHistory(QLatin1String(page));
  // A reference into the list's own record, so the checks below see each change: the page shown
  // goes from C back to B, to A, then forward to B.
  TChartInfos& wheel = list.Record(0).Wheels[0];
  EXPECT_EQ(wheel.History, QStringList({"A", "B", "C"}));
  EXPECT_EQ(wheel.HistoryIndex, 2);
  list.HistoryBack(0);
  EXPECT_EQ(wheel.Files[0], QStringLiteral("B"));
  list.PushHistory(QStringLiteral("A"));  // the page shown again is found in the history
  EXPECT_EQ(wheel.HistoryIndex, 0);
  list.HistoryForward(0);
  EXPECT_EQ(wheel.Files[0], QStringLiteral("B"));
  list.PushHistory(QStringLiteral("D"));  // the forward history is dropped
  EXPECT_EQ(wheel.History, QStringList({"A", "D"}));
  EXPECT_EQ(wheel.HistoryIndex, 1);
}

// Sets the caller's flag from its destructor, so the flag must outlive the object.
class RecordingObject : public TWindowObject {
public:
  explicit RecordingObject(bool* freed) : freed_(freed) {}
  ~RecordingObject() override { *freed_ = true; }

private:
  bool* freed_;
};

// Closing a window releases its object, whatever its kind, and deletes only the
// temporary files it wrote: a resource page, a user's file and another window's
// files stay.
TEST(ThemesListRelease, ObjectAndOwnTemporaryFilesOnly) {
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QByteArray previousBase = qgetenv("MYREL_BASE_DIR");
  // The variable and the folders are in place before the paths are reset and initialised, so that
  // these are worked out from the temporary base.
  qputenv("MYREL_BASE_DIR", base.path().toUtf8());
  QDir(base.path()).mkpath(QStringLiteral("astro_datas"));
  QDir(base.path()).mkpath(QStringLiteral("Ressources/FR"));
  ResetDataPaths();
  ASSERT_TRUE(InitDataPaths());
  const QString folder = LanguageFolder();
  auto make = [&](const QString& name) {
    const QString path = folder + name;
    SaveStrToFile(path, QStringLiteral("x"));
    return path;
  };
  const QString own = make(QStringLiteral("__tempfile__chart_one.png"));
  const QString shared = make(QStringLiteral("__tempfile__chart_both.png"));
  const QString resource = make(QStringLiteral("mainlogo.html"));
  const QString other = make(QStringLiteral("__tempfile__other.json"));
  QTemporaryDir user;
  // Carries the temporary prefix but lies in another directory: the name alone must not be enough
  // to delete it.
  const QString userFile = user.filePath(QStringLiteral("__tempfile__mine.png"));
  SaveStrToFile(userFile, QStringLiteral("mine"));

  TThemesList list;
  for (const char* kind : {"TabSymb", "Datations", "Famous", "Course"}) {
    bool freed = false;
    const int n = list.AddWindow(QStringLiteral("doc"), 5, QLatin1String(kind), PathToFileUrl(resource),
                                 std::make_unique<RecordingObject>(&freed));
    // own is listed by this window only and must go; shared is also listed by the second window
    // and must stay.
    list.Record(n).Wheels[0].Files << own << shared << userFile;
    const int m = list.AddPlainWindow(QStringLiteral("other"), PathToFileUrl(other), QStringLiteral("ShadBalas"));
    list.Record(m).Wheels[0].Files << shared;
    list.FreeWindowObject(n);
    EXPECT_TRUE(freed) << kind;
    EXPECT_FALSE(QFile::exists(own)) << kind;
    EXPECT_TRUE(QFile::exists(shared)) << kind;
    EXPECT_TRUE(QFile::exists(resource)) << kind;
    EXPECT_TRUE(QFile::exists(userFile)) << kind;
    EXPECT_TRUE(QFile::exists(other)) << kind;
    // The second window has moved to position 0, and closing it empties the list for the next
    // kind. The files deleted in this round are then written again.
    list.FreeWindowObject(0);
    for (const QString& f : {own, shared, other}) SaveStrToFile(f, QStringLiteral("x"));
  }
  // The variable goes back before the reset, so that the temporary base is not picked up again.
  qputenv("MYREL_BASE_DIR", previousBase);
  ResetDataPaths();
}

}  // namespace
