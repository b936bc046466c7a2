// The pages' commands: the keyword table searched in its order, the two texts a
// command is read from, and, in the real main window offscreen, what each command
// text reaches (the messages it posts, recorded as they are delivered).
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/NavCommands.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

int KeywordOf(const char* text) { return FindNavCommand(NavCommandTexts(QLatin1String(text)).search); }

TEST(NavKeywords, FirstKeywordOfTheTableWins) {
  struct Case {
    const char* address;
    const char* keyword;  // nullptr: none
  };
  const Case cases[] = {
      {"file:///b/Ressources/FR/rl_juldate}2451545.5", "juldate}"},
      {"file:///b/Ressources/FR/rl_juldate2451545.5", "rl_juldate"},
      {"file:///b/Ressources/FR/juldate:2451910.5}2001", "juldate"},
      {"file:///b/Ressources/FR/history.back", "history.back"},
      {"file:///b/Ressources/FR/historyback_history.back", "historyback"},
      {"file:///b/Ressources/FR/OpenDomSign", "OpenDomSign"},
      {"file:///b/Ressources/FR/deposer%20soleil%20sur%20lune", "deposer "},
      {"file:///b/Ressources/FR/closewindow_3/", "closewindow_"},
      {"file:///b/Ressources/FR/calc3months", "calc3months"},
      {"file:///b/Ressources/FR/calctrans", "calctrans"},
      {"file:///b/Ressources/FR/show_panel", "show_panel"},
      // A keyword in the folders of the address is no command.
      {"file:///home/calcrs/msg_/FR/rien", nullptr},
  };
  for (const Case& c : cases) {
    const int k = KeywordOf(c.address);
    if (!c.keyword) {
      EXPECT_EQ(k, -1) << c.address;
      continue;
    }
    ASSERT_GE(k, 0) << c.address;
    EXPECT_STREQ(NavKeywords()[size_t(k)], c.keyword) << c.address;
  }
}

TEST(NavKeywords, CommandAndSearchTexts) {
  const TNavTexts t = NavCommandTexts(QStringLiteral("file:///b/FR/Deposer%20V%C3%A9nus%20sur%20Mars/"));
  // Blanks and Latin-1 letters are %-encoded in the command, the blank comes back in the search text.
  EXPECT_EQ(t.command, QStringLiteral("deposer%20v%e9nus%20sur%20mars"));
  EXPECT_EQ(t.search, QStringLiteral("deposer v%e9nus sur mars"));
  EXPECT_EQ(NavCommandTexts(QStringLiteral("file:///b/FR/Ressources")).fileName, QStringLiteral("ressources"));
}

TEST(NavKeywords, SmallStepsOfThePageButtons) {
  struct Ashta {
    int from, delta;
    bool rahu, asc;
    int to;
  };
  const Ashta ashta[] = {{6, 1, false, true, 8}, {6, 1, false, false, -1}, {6, 1, true, false, 7},
                         {-1, -1, false, true, 8}, {-1, -1, true, false, 7}, {-1, -1, false, false, 6},
                         {8, -1, false, true, 6}, {0, -1, true, true, -1}};
  for (const Ashta& a : ashta)
    EXPECT_EQ(StepAshtakavargaIndex(a.from, a.delta, a.rahu, a.asc), a.to) << a.from << " " << a.delta;
  EXPECT_EQ(StepWheelDivision(19, 1), 0);
  EXPECT_EQ(StepWheelDivision(0, -1), 19);
  EXPECT_EQ(StepWheelDivision(4, 1), 5);
  EXPECT_EQ(NavCloseNumber(QStringLiteral("closeaspects_"), 2), 2);
  EXPECT_EQ(NavCloseNumber(QStringLiteral("closeaspects_4"), 2), 4);
  EXPECT_FALSE(NavCloseNumber(QStringLiteral("closeaspects_x"), 2).has_value());
}

// The main window with the chart of the moment; every message it is sent is
// recorded and kept from its handler, so that a command's whole effect is what it posts.
class PageCommands : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(false, false));
    Vars.ouvrirthmjour = true;
    Vars.ShowIntroChooseDlg = false;
    window = std::make_unique<TMyrel_Astro_2>(QStringList{});
    InstallMainWindowServices(*window);
    QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
    ASSERT_TRUE(started.wait(30000));
    ASSERT_EQ(window->Windows().Count(), 1);
    QCoreApplication::processEvents();
    const TWindowId main = window->WindowId();
    SetMessageFilter([this, main](TWindowId to, const TMessage& m) {
      if (to != main) return true;
      delivered.push_back(m);
      return false;
    });
  }
  void TearDown() override {
    SetMessageFilter({});
    RemoveMainWindowServices();
    window.reset();
  }
  QString Address(const QString& command) { return QUrl::fromLocalFile(LangResPath(command)).toString(); }
  // Dispatches and lets the posted messages arrive.
  bool Dispatch(const QString& command) {
    delivered.clear();
    const bool cancelled = window->DispatchNavigation(Address(command));
    QCoreApplication::processEvents();
    return cancelled;
  }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
  std::vector<TMessage> delivered;
};

TEST_F(PageCommands, CommandTextsReachTheirMessages) {
  struct Case {
    const char* command;
    quint32 id;
    int w;
    const char* l;  // text the l parameter holds, or nullptr for the number `ln`
    int ln;
  };
  const Case cases[] = {
      {"closewindow_3", WM_PAGECOMMAND, pcCloseWindow, "closewindow_3", 0},
      // One trailing "/" (a browser's addition) is no part of the command.
      {"closewindow_3/", WM_PAGECOMMAND, pcCloseWindow, "closewindow_3", 0},
      {"rl_juldate}2451545.5", WM_SETCHARTJULDATE, 0, "rl_juldate}2451545.5", 0},
      {"rl_juldate2451545.5", WM_PAGECOMMAND, pcSetJulDay, "rl_juldate2451545.5", 0},
      {"calctrans", WM_CALCTRANSITS, 0, nullptr, 105},
      {"calc3months", WM_CALCTRANSITS, 0, nullptr, 167},
      {"OpenSignSun", WM_LUMINARYINFO, 1, nullptr, 0},
      {"OpenDomSign", WM_CALLINTERP, -1, nullptr, 2},
      {"btns_chart_save", WM_SHORTCUTKEY, 83, nullptr, 0},
      {"growchart=2", WM_PAGECOMMAND, pcGrowChart, nullptr, 2},
      {"btn_inc_step", WM_STEPFORWARD, 0, nullptr, 0},
      {"r90step7", WM_DIAL90STEP, 3, nullptr, 7},
      {"harmo_5", WM_PAGECOMMAND, pcHarmonic, "menu_harmo_5", 0},
      {"msg%20zoom", WM_CHARTPAGEOPTION, -2, nullptr, 0},
      {"juldate:2451910.5}2001", WM_SETTRANSITDATE, 0, "juldate:2451910.5}2001", 0},
      {"return_to_chart", WM_PAGECOMMAND, pcCloseWindow, "closewindow_0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(Dispatch(QString::fromLatin1(c.command)));
    ASSERT_EQ(delivered.size(), 1u);
    const TMessage& m = delivered.front();
    EXPECT_EQ(m.id, c.id);
    if (c.w == -2) {
      // The option's text, and where its keyword stands in it.
      EXPECT_EQ(m.w.toString(), QStringLiteral("msg%20zoom"));
      EXPECT_EQ(m.l.toInt(), 0);
      continue;
    }
    EXPECT_EQ(m.w.toInt(), c.w);
    if (c.l)
      EXPECT_EQ(m.l.toString(), QLatin1String(c.l));
    else
      EXPECT_EQ(m.l.toInt(), c.ln);
  }
}

TEST_F(PageCommands, WhatIsNoCommandIsLetThrough) {
  // A page of the program loads; "about:blank" passes untouched.
  EXPECT_FALSE(Dispatch(QStringLiteral("natal.htm")));
  EXPECT_FALSE(window->DispatchNavigation(QStringLiteral("about:blank")));
  // The resource folders and texts without a keyword are refused and do nothing.
  for (const char* refused : {"aides", "Ressources", "nothingtodo/", "no_such_command"}) {
    EXPECT_TRUE(Dispatch(QLatin1String(refused))) << refused;
    EXPECT_TRUE(delivered.empty()) << refused;
  }
  // A page button that only lets the window's own handler see it.
  EXPECT_FALSE(Dispatch(QStringLiteral("hidemenu")));
  // A page, or a script, goes to the window's own routing even when a keyword
  // stands in its text: the page loads, the script runs in the page, nothing is posted.
  EXPECT_FALSE(Dispatch(QStringLiteral("calctrans.htm")));
  EXPECT_TRUE(delivered.empty());
  delivered.clear();
  EXPECT_FALSE(window->DispatchNavigation(QStringLiteral("javascript:location.href='calctrans'")));
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered.empty());
}

TEST_F(PageCommands, TwoCommandsKeepTheirOwnTexts) {
  delivered.clear();
  const QString longDate = QStringLiteral("juldate}") + QString(3000, u'1');
  EXPECT_TRUE(window->DispatchNavigation(Address(longDate)));
  EXPECT_TRUE(window->DispatchNavigation(Address(QStringLiteral("juldate}2451545.5"))));
  QCoreApplication::processEvents();
  ASSERT_EQ(delivered.size(), 2u);
  // The first text whole, not cut and not overwritten by the second.
  EXPECT_EQ(delivered[0].l.toString(), longDate);
  EXPECT_EQ(delivered[1].l.toString(), QStringLiteral("juldate}2451545.5"));
}

TEST_F(PageCommands, OnlyTheProgramsPagesCommand) {
  TBrowserPage* page = window->MainBrowser()->Page();
  // A page of the program's folder: its script's navigation is a command.
  const QString own = LangResPath(QStringLiteral("__tempfile__commands_test.htm"));
  QFile f(own);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<html><body>own</body></html>");
  f.close();
  delivered.clear();
  page->LoadFile(own);
  ASSERT_TRUE(page->WaitLoaded(60000));
  page->RunScript(QStringLiteral("location.href='calctrans';"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }, 60000));
  EXPECT_EQ(delivered.front().id, WM_CALCTRANSITS);
  // The same page outside the program's folders commands nothing.
  QTemporaryDir elsewhere;
  const QString foreign = elsewhere.filePath(QStringLiteral("page.htm"));
  ASSERT_TRUE(QFile::copy(own, foreign));
  page->LoadFile(foreign);
  ASSERT_TRUE(page->WaitLoaded(60000));
  delivered.clear();
  QSignalSpy refused(page, &TBrowserPage::foreignNavigation);
  page->RunScript(QStringLiteral("location.href='calctrans';"));
  ASSERT_TRUE(refused.wait(10000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered.empty());
  QFile::remove(own);
}

}  // namespace
