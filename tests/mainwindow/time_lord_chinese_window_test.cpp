// The time-lord, Chinese and life-path pages as a user opens them from the menus of the
// real window (offscreen), in both editions: each page in the information panel of
// Anne's chart; the month-length buttons and the solar-hours box rebuild their page; a
// sign's link opens its page and its way back returns to the pillars.
#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "anne_window.h"

#include <QAction>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class TimeLordChineseWindow : public TStartedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TStartedWindowTest::SetUp();
    keptMonths = Vars.UseAstronomicalMonths;
    keptSolar = Vars.UseSolarHoursChina;
  }
  void TearDown() override {
    Vars.UseAstronomicalMonths = keptMonths;
    Vars.UseSolarHoursChina = keptSolar;
    TStartedWindowTest::TearDown();
  }
  void Run(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000)) << name;
    a->trigger();
  }
  void PageCommand(const QString& command) {
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
  }
  QString PanelPage() {
    TRecTheme& rec = window->Windows().Record(window->Windows().GetCurrentIndex());
    return ReadTextFile(FileUrlToPath(rec.Wheels[size_t(rec.ActiveWheel)].Files[0])).value_or(QString());
  }
  bool PanelShows(const QString& mark) {
    return QTest::qWaitFor([&] { return PanelPage().contains(mark); }, 60000);
  }
  bool keptMonths = false;
  bool keptSolar = true;
};

}  // namespace

TEST_P(TimeLordChineseWindow, EachPageLoadsForABirthChart) {
  ASSERT_NO_FATAL_FAILURE(OpenAnne());
  const struct {
    const char* item;
    QString mark;  // a piece of the page only its builder writes
  } cases[] = {
      {"Diviseurs1", GetResText(QStringLiteral("divs_title"))},
      {"Rvolutiondejuctin1", QStringLiteral("Juctin de Florence</h3>")},
      {"Piliers1", QStringLiteral("id=\"UseSolarHChina\"")},
      {"Chemindevie1", english ? QStringLiteral(">Life path ") : QStringLiteral(">Chemin de vie ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_FALSE(c.mark.isEmpty());
    Run(c.item);
    EXPECT_TRUE(PanelShows(c.mark)) << PanelPage().left(400).toStdString();
  }
}

TEST_P(TimeLordChineseWindow, PageControlsRebuildTheirPage) {
  ASSERT_NO_FATAL_FAILURE(OpenAnne());
  Vars.UseAstronomicalMonths = false;
  Run("Diviseurs1");
  ASSERT_TRUE(PanelShows(QStringLiteral("id=\"month360\" name=\"Mact\" value=\"1\"")));
  PageCommand(QStringLiteral("UseAstronomicalMonths=1"));
  ASSERT_TRUE(PanelShows(QStringLiteral("id=\"monthnorm\" name=\"Mact\" value=\"1\"")));
  EXPECT_TRUE(Vars.UseAstronomicalMonths);  // the user's choice stays
  PageCommand(QStringLiteral("UseAstronomicalMonths=0"));
  ASSERT_TRUE(PanelShows(QStringLiteral("id=\"month360\" name=\"Mact\" value=\"1\"")));
  EXPECT_FALSE(Vars.UseAstronomicalMonths);

  Vars.UseSolarHoursChina = true;
  Run("Piliers1");
  ASSERT_TRUE(PanelShows(QStringLiteral("id=\"UseSolarHChina\" checked ")));
  PageCommand(QStringLiteral("china_options_false"));
  ASSERT_TRUE(PanelShows(QStringLiteral("id=\"UseSolarHChina\" data-toggle-command")));
  EXPECT_FALSE(Vars.UseSolarHoursChina);

  // The Dragon's link, then the way back.
  PageCommand(QStringLiteral("china/4.china"));
  ASSERT_TRUE(PanelShows(english ? QStringLiteral(">The Dragon</span> (Chen") : QStringLiteral(">Le Dragon</span> (Chen")));
  EXPECT_TRUE(PanelPage().contains(QStringLiteral("href=\"ChinaReturn\"")));
  PageCommand(QStringLiteral("ChinaReturn"));
  EXPECT_TRUE(PanelShows(QStringLiteral("id=\"UseSolarHChina\"")));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, TimeLordChineseWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "French"; });
