// The information panel beside the wheel: which kind a chart may show, the page
// files of the builders, the pages shown through a copy, the symbolic-degree links.
#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "texts/gui/InfoPanel.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

namespace {

class InfoPanelTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangFrench);
    kept = {Vars.Infos_En_Cours, Vars.DefaultInfos, Vars.BoolIsBeginner, Vars.ZoomPosition};
    Vars.BoolIsBeginner = false;
    Vars.DefaultInfos = 0;
    Vars.Infos_En_Cours = 1;
    // A page for the positions, the aspects and the personality analysis.
    RegisterInfoPageBuilder({1, 3, 5}, [this](TConstructInfos& infos, int kind, int) {
      ++builds[kind];
      infos.Builder.AddLine(QStringLiteral("<p>page %1 historyback</p>").arg(kind));
      return infos.FinishPage();
    });
    ComputeParisChart2000(chart);
  }
  void TearDown() override {
    for (int kind : {1, 3, 5}) UnregisterInfoPageBuilder(kind);
    std::tie(Vars.Infos_En_Cours, Vars.DefaultInfos, Vars.BoolIsBeginner, Vars.ZoomPosition) = kept;
    InstallMessageBoxService(nullptr);
    TPlacidusDatabaseTest::TearDown();
  }
  size_t Boxes() { return RecordingMessageBoxService()->requests.size(); }

  TPageFilesLock pages;
  TAstroEvent chart;
  std::map<int, int> builds;
  std::tuple<int32_t, uint8_t, bool, int32_t> kept;
};

TEST_F(InfoPanelTest, KindsThatDoNotSuitTheChartGiveTheDefault) {
  struct Case {
    int kind, chartKind, defaultInfos;
    bool beginner;
    int selectedPoint, expected;
    size_t boxes;
  };
  // 75 is a comparison kind, 110 a solar return, 153 a progression, 212 a kind without stars.
  // The rulers of a cusp (43) stay with no cusp chosen (31): the page then reads the first.
  const Case cases[] = {
      {0, 75, 0, false, 0, 3, 1},   {0, 75, 1, false, 0, 1, 1},   {0, 75, 2, false, 0, 0, 1},
      {0, 75, 7, false, 0, 57, 1},  {0, 75, 0, true, 0, 57, 1},   {20, 75, 1, false, 0, 1, 1},
      {0, 107, 0, false, 0, 0, 0},  {17, 107, 0, false, 0, 3, 0}, {20, 107, 1, false, 0, 1, 0},
      {26, 212, 0, false, 0, 3, 0}, {26, 107, 0, false, 0, 26, 0}, {30, 153, 0, false, 0, 3, 0},
      {30, 107, 0, false, 0, 30, 0}, {40, 107, 0, false, 0, 3, 0}, {43, 107, 0, false, 31, 43, 0},
      {43, 107, 0, false, 32, 43, 0}, {5, 75, 0, false, 0, 3, 0},  {12, 75, 0, false, 0, 12, 0},
      {18, 109, 0, false, 0, 3, 0},  {59, 75, 0, false, 0, 59, 0}, {41, 75, 0, false, 0, 41, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " on chart kind " << c.chartKind);
    RecordingMessageBoxService()->requests.clear();
    Vars.DefaultInfos = c.defaultInfos;
    Vars.BoolIsBeginner = c.beginner;
    chart.Chart.Kind = c.chartKind;
    chart.Chart.SelectedPoint = c.selectedPoint;
    EXPECT_EQ(CheckedInfoKind(c.kind, chart, 1), c.expected);
    EXPECT_EQ(Boxes(), c.boxes);
  }
  // The text of the box is the edition's.
  RecordingMessageBoxService()->requests.clear();
  chart.Chart.Kind = 75;
  SetLanguage(LangEnglish);
  CheckedInfoKind(0, chart, 1);
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].message,
            QStringLiteral("It is not possible to show this information from a chart of comparison."));
}

TEST_F(InfoPanelTest, ComparisonChartLeavesASingleChartPage) {
  chart.Chart.Kind = 68;
  // The panel showed the planetary periods: a comparison does not carry them on.
  EXPECT_EQ(CheckedInfoKind(1, chart, 0), 3);
  // A kind of its own is kept, and so is any kind after a comparison page.
  EXPECT_EQ(CheckedInfoKind(46, chart, 0), 46);
  EXPECT_EQ(CheckedInfoKind(1, chart, 3), 1);
  // The two comparison families that keep the single-chart pages.
  chart.Chart.Kind = 144;
  EXPECT_EQ(CheckedInfoKind(1, chart, 0), 1);
}

TEST_F(InfoPanelTest, BuildersWriteTheFileOfTheirKind) {
  // Kind 5 is named by the wheel's state key.
  int kind = 5;
  const QString page = BuildInfoPanel(kind, QStringLiteral("__tempfile___infos_00001_infos.txt"), chart,
                                      QStringLiteral("K107W1"));
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(Vars.Infos_En_Cours, 5);
  EXPECT_EQ(QFileInfo(page).fileName(), QStringLiteral("__tempfile__K107W1Infos_Analyse.htm"));
  EXPECT_TRUE(LoadFileToStr(page).contains(QStringLiteral("page 5")));
  // Another chart, another key, another file.
  kind = 5;
  const QString other = BuildInfoPanel(kind, QString(), chart, QStringLiteral("K107W2"));
  EXPECT_NE(other, page);
  EXPECT_EQ(builds[5], 2);
  // A kind without its page yet shows the default kind in the panel's own file. The
  // program's own builders of kinds 23 and 0 (installed by another test of this program)
  // are taken away: these cases are about kinds that have none.
  UnregisterInfoPageBuilder(23);
  UnregisterInfoPageBuilder(0);
  kind = 23;
  const QString fallback = BuildInfoPanel(kind, QStringLiteral("__tempfile___infos_00002_infos.txt"), chart,
                                          QStringLiteral("K107W1"));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(QFileInfo(fallback).fileName(), QStringLiteral("__tempfile___infos_00002_infos.txt"));
  // ... and the introduction when the default kind has no page either.
  Vars.DefaultInfos = 2;
  kind = 23;
  EXPECT_EQ(BuildInfoPanel(kind, QString(), chart, QString()), LangResPath(QStringLiteral("page_intro.txt")));
  EXPECT_EQ(kind, 57);
  // A given page is shown as it is.
  kind = 59;
  EXPECT_EQ(BuildInfoPanel(kind, QStringLiteral("/x/given.htm"), chart, QString()), QStringLiteral("/x/given.htm"));
  EXPECT_EQ(Vars.Infos_En_Cours, 59);
  for (const QString& f : {page, other, fallback}) QFile::remove(f);
}

TEST_F(InfoPanelTest, PersonalityAnalysisReusedWithinAMinuteOutsideUniversalTime) {
  const QByteArray keptZone = qgetenv("TZ");
  qputenv("TZ", "Europe/Paris");
  tzset();
  int kind = 5;
  const QString first = BuildInfoPanel(kind, QString(), chart, QStringLiteral("PARIS"));
  kind = 5;
  const QString second = BuildInfoPanel(kind, QString(), chart, QStringLiteral("PARIS"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(builds[5], 1);
  QFile::remove(first);
  if (keptZone.isEmpty())
    qunsetenv("TZ");
  else
    qputenv("TZ", keptZone);
  tzset();
}

TEST_F(InfoPanelTest, InstalledPagesAreShownThroughACopy) {
  const QString introHtm = LangResPath(QStringLiteral("page_intro.htm"));
  const QString introTxt = LangResPath(QStringLiteral("page_intro.txt"));
  const QByteArray installed = [&] {
    QFile f(introHtm);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(installed.isEmpty());
  auto bytes = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  Vars.Infos_En_Cours = 57;
  const TInfoPanelPage intro = LoadInfoPanel(QString(), chart, QStringLiteral("K"));
  EXPECT_EQ(QFileInfo(intro.InfoPage), QFileInfo(introTxt));
  EXPECT_TRUE(intro.Html.contains(QStringLiteral("id=\"guide\"")));
  EXPECT_NE(QFileInfo(intro.ShownFile), QFileInfo(introTxt));
  EXPECT_TRUE(QFileInfo(intro.ShownFile).fileName().startsWith(QStringLiteral("__tempfile___infos_")));
  EXPECT_EQ(bytes(introHtm), installed);
  EXPECT_EQ(bytes(introTxt), installed);

  // A page given by name, with an anchor: kept whole, the wheel's page up to ".txt".
  const QString given = LangResPath(QStringLiteral("degres_essai.txt"));
  const QByteArray givenText("<p>Degr\xc3\xa9 <a href=\"historyback\">retour</a></p>");
  {
    QFile f(given);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(givenText);
  }
  Vars.Infos_En_Cours = 59;
  const TInfoPanelPage shown = LoadInfoPanel(PathToFileUrl(given) + QStringLiteral("#d12"), chart, QStringLiteral("K"));
  EXPECT_EQ(QFileInfo(shown.InfoPage), QFileInfo(given));
  EXPECT_TRUE(shown.Html.contains(QStringLiteral("history.back(0)"))) << qPrintable(shown.Html);
  EXPECT_NE(QFileInfo(shown.ShownFile), QFileInfo(given));
  EXPECT_EQ(bytes(given), givenText);
  for (const QString& f : {intro.ShownFile, shown.ShownFile, given}) QFile::remove(f);

  // Without a page, a given page is forgotten for the default kind.
  const TInfoPanelPage fresh = LoadInfoPanel(QString(), chart, QStringLiteral("K"));
  EXPECT_EQ(Vars.Infos_En_Cours, 3);
  EXPECT_TRUE(fresh.Html.contains(QStringLiteral("page 3")));
  EXPECT_EQ(fresh.ShownFile, fresh.InfoPage);
  QFile::remove(fresh.ShownFile);
}

TEST_F(InfoPanelTest, SymbolicDegreeLinkShowsItsTextAndTheWayBack) {
  SqlTransaction transaction(DataModule().Connection());
  ASSERT_TRUE(transaction.Started());
  SqlQuery insert(DataModule().Connection());
  ASSERT_TRUE(insert.Prepare(QStringLiteral(
      "INSERT INTO main.Interpretations (filename, compteur, I1, TextM, TextF, TextME, TextFE) VALUES ('HTML', 999001, ?1, ?2, ?2, ?3, ?3)")));
  insert.Bind(1, QStringLiteral("lk-belier12.htm"));
  insert.Bind(2, QStringLiteral("Un guerrier au repos, l'épée posée."));
  insert.Bind(3, QStringLiteral("A warrior at rest, his sword laid down."));
  ASSERT_TRUE(insert.Exec());
  // The link's page exists; its text comes from the table.
  const QString link = LangResPath(QStringLiteral("lk-belier12.htm"));
  ASSERT_TRUE(SaveStrToFile(link, QStringLiteral("<p>-</p>")));
  Vars.Infos_En_Cours = 59;
  const TInfoPanelPage page = LoadInfoPanel(PathToFileUrl(link), chart, QStringLiteral("K"));
  QFile::remove(link);
  EXPECT_TRUE(page.Html.startsWith(QStringLiteral("Un guerrier au repos"))) << qPrintable(page.Html);
  EXPECT_TRUE(page.Html.endsWith(
      QStringLiteral("<p><a href=\"DEGSYMB\" title=\"Revenir au degré symbolique\">Retour</a></p>")))
      << qPrintable(page.Html);
  EXPECT_TRUE(page.ShownFile.isEmpty());
}

// A panel whose kind has no page falls back to the aspects: the real aspects page then
// lists the chart's aspects (it was written with its header alone, the builder reading
// the kind the panel had before the fallback).
TEST_F(InfoPanelTest, FallbackToTheAspectsListsTheChartsAspects) {
  UnregisterInfoPageBuilder(1);
  RegisterInfoPageBuilder({3}, [](TConstructInfos& infos, int, int) { return infos.BuildAspectsPage(); });
  Vars.Infos_En_Cours = 1;
  const TInfoPanelPage page = LoadInfoPanel(QString(), chart, QStringLiteral("K"));
  EXPECT_EQ(Vars.Infos_En_Cours, 3);
  ASSERT_FALSE(chart.AspectList().empty());
  // One row per aspect (the header and the redraw link are rows of their own).
  EXPECT_EQ(page.Html.count(QStringLiteral("<tr><td width=\"10%\"")), qsizetype(chart.AspectList().size()))
      << qPrintable(page.Html);
  QFile::remove(page.ShownFile);
}

}  // namespace
