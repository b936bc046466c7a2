// The technique windows of the chart menus asked a second time for the same chart, as a
// user does who has lost a tab among others: the window already open comes to the front
// and no second copy opens.
#include "anne_window.h"
#include "mainwindow/ThemesList.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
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
    if (QLatin1String(i.kind) == QLatin1String("Eclipses")) EXPECT_TRUE(list.Record(opened).Title.endsWith(QLatin1String(" 1999")));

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
