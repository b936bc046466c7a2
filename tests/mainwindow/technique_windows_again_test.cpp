// The technique windows of the chart menus asked a second time for the same chart, as a
// user does who has lost a tab among others: the window already open comes to the front
// and no second copy opens. The information panels the menus choose show their own page.
#include "anne_window.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/ThemesList.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>

namespace {

class TechniqueWindowsAskedAgain : public TStartedWindowTest {
protected:
  void SetUp() override {
    TStartedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Vars.showDlgOptionsTransits = false;
    OpenAnne();
  }
};

}  // namespace

TEST_F(TechniqueWindowsAskedAgain, TheOpenWindowComesToTheFront) {
  struct TItem {
    const char* item;
    const char* kind;
  };
  const TItem items[] = {{"Crerlalistedesdegrssymboliquesduthme1", "SymbolicDg"},
                         {"Leverset1", "RisePlanes"},
                         {"Arbredemipoints1", "MidPointsTree"},
                         {"Ephmridescompltes1", "CompleteFM"},
                         {"Declinaisons2", "AstronomicalFM"},
                         {"TrutinedHerms1", "Trutine"},
                         {"IndicecycliquedeGouchon1", "IndiceGouchon"},
                         {"Gnrerdesphmrides1", "BookEphem"},
                         {"Tableaudesaspects1", "TabAspects"},
                         {"Tableaudemipoints1", "TabMidPoints"},
                         {"Tableaudesdistances1", "TabDistance"},
                         {"EclipsesdeSoleiletdeLune1", "Eclipses"},
                         {"Astro_Cartographie1", "AstroCartography"}};
  // The year the eclipses ask for, accepted as offered.
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  accept.start(50);
  // The eclipses offer the year of the last event list.
  Vars.EventsYear = 1999;
  TThemesList& list = window->Windows();
  for (const TItem& i : items) {
    SCOPED_TRACE(i.item);
    auto* action = window->findChild<QAction*>(QLatin1String(i.item));
    ASSERT_NE(action, nullptr);
    window->ActivateDocTab(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 60000));
    const int before = list.Count();
    action->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == before + 1; }, 60000));
    const int opened = list.GetCurrentIndex();
    EXPECT_EQ(list.Record(opened).KindName, QLatin1String(i.kind));
    if (QLatin1String(i.kind) == QLatin1String("Eclipses")) { EXPECT_TRUE(list.Record(opened).Title.endsWith(QLatin1String(" 1999"))); }

    window->ActivateDocTab(0);
    ASSERT_EQ(list.GetCurrentIndex(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 60000));
    action->trigger();
    QTest::qWait(200);
    EXPECT_EQ(list.Count(), before + 1);
    EXPECT_EQ(list.GetCurrentIndex(), opened);
    const int tab = window->FindDocTab(opened);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(window->Tab(tab).Sheet, window->PageControl()->currentWidget());
  }
  for (const auto& box : RecordingMessageBoxService()->requests) ADD_FAILURE() << box.message.toStdString();
}

// The panels of the dominants, the planetary configurations and the Indian strengths: each
// item shows, in the chart page's information panel, the page of its own kind (its heading
// as the page of that kind has it for Anne's chart).
TEST_F(TechniqueWindowsAskedAgain, PanelItemsShowThePageOfTheirKind) {
  const struct {
    const char* item;
    int kind;
  } items[] = {{"DominantesNicolas1", 28}, {"Dominantes_Volguine2", 29}, {"Dessinsplantaires1", 30},
               {"DominantesQVVaskor1", 36}, {"Ashtakavarga_gochar", 39}, {"VimsopakaBala1", 70}};
  static const QRegularExpression heading(QStringLiteral("<h([234])[^>]*>(.*?)</h\\1>"),
                                          QRegularExpression::DotMatchesEverythingOption);
  window->ActivateDocTab(0);
  const int tab = window->FindDocTab(0);
  ASSERT_GE(tab, 0);
  TBrowserPage* page = window->Tab(tab).Browser->Page();
  TAstroEvent* chart = window->Windows().ChartWinAt(0)->Event.get();
  for (const auto& i : items) {
    SCOPED_TRACE(i.item);
    TConstructInfos infos;
    infos.SetChart(chart);
    infos.SetFileName(dir.filePath(QStringLiteral("kind%1.htm").arg(i.kind)));
    ASSERT_TRUE(BuildInfoPageOfKind(infos, i.kind, 0));
    // Every heading of the page of that kind.
    QStringList titles;
    for (auto it = heading.globalMatch(LoadFileToStr(infos.FileName)); it.hasNext();) {
      const QString t = StripHtmlTags(HtmlToAccents(it.next().captured(2))).simplified();
      if (!t.isEmpty()) titles << t;
    }
    ASSERT_FALSE(titles.isEmpty());
    auto* action = window->findChild<QAction*>(QLatin1String(i.item));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 60000));
    action->trigger();
    EXPECT_EQ(Vars.Infos_En_Cours, i.kind);
    for (const QString& title : titles)
      EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var e=document.getElementById('contenuInfos');"
                                                "return !!e && e.innerText.replace(/\\s+/g,' ').indexOf(%1) >= 0;})()")
                                     .arg(JsStringLiteral(title))))
          << title.toStdString();
  }
  for (const auto& box : RecordingMessageBoxService()->requests) ADD_FAILURE() << box.message.toStdString();
}
