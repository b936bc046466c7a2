// The information search as the user meets it in the real window, offscreen: the
// command opens the dialog on the tab used last, OK puts the page of the choice
// into the panel beside the wheel, the page's own button opens the search again.
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/DlgSearchInfos.h"

#include "anne_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QUrl>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class InfoSearchWindowTest : public TAnneWindowTest {};

// Answers the search dialog as soon as it is up: records its tab, picks a button of
// the tab given and presses OK (or Cancel with button -1).
struct TSearchAnswer {
  int tab = 0, button = 0;
  int shownTab = -1, shown = 0;
  QTimer timer;
  void Start() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<TDlgSearchInfos*>(QApplication::activeModalWidget());
      if (!dialog) return;
      ++shown;
      shownTab = dialog->PageControl1->currentIndex();
      if (button < 0) {
        dialog->Button2->click();
        return;
      }
      dialog->SelectTab(tab + 1);
      dialog->RadioButtons[size_t(tab * 12 + button)]->click();
      dialog->Button1->click();
    });
    timer.start(20);
  }
};

TEST_F(InfoSearchWindowTest, ChoiceComesIntoThePanelAndItsButtonSearchesAgain) {
  Vars.SearchOp = {0, 1};
  Vars.OrderToHindu = false;
  QAction* search = window->findChild<QAction*>(QStringLiteral("Informationssignesmaisonsplantes1"));
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(search->isEnabled());
  TBrowserPage* page = window->CurrentBrowser()->Page();
  auto panelHeading = [&](const QString& text) {
    return PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h3');"
                                         "return !!h && h.textContent===%1;})()")
                              .arg(JsStringLiteral(text)));
  };

  // The houses tab, house X: the panel shows the cusp of X and the sign on it.
  {
    TSearchAnswer answer;
    answer.tab = 1;
    answer.button = 9;
    answer.Start();
    search->trigger();
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.shownTab, 0);
  }
  EXPECT_EQ(Vars.SearchOp.op, 1);
  EXPECT_EQ(Vars.SearchOp.s, 10);
  EXPECT_EQ(Vars.Infos_En_Cours, 11);
  EXPECT_TRUE(panelHeading(FormatResTextNum(2151, HouseName(10))));
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelector('#contenuInfos').innerHTML.indexOf(%1)>=0")
                                 .arg(JsStringLiteral(GetResTextNum(2537).section(QStringLiteral("%s"), 0, 0)))));

  // The page's button asks for the search again: it opens on the houses tab; the
  // planets tab, Venus, then shows Venus's details in the panel.
  {
    TSearchAnswer answer;
    answer.tab = 2;
    answer.button = 3;
    answer.Start();
    ASSERT_TRUE(page->RunScriptAndWait(
        QStringLiteral("(function(){var b=document.querySelector('#contenuInfos .buttondegrad');"
                       "if(!b)return false;b.click();return true;})()")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.shown > 0 && !QApplication::activeModalWidget(); }, 60000));
    EXPECT_EQ(answer.shownTab, 1);
  }
  EXPECT_EQ(Vars.SearchOp.op, 2);
  EXPECT_EQ(Vars.SearchOp.s, 3);
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h2');"
                                            "return !!h && h.textContent.indexOf(%1)>=0;})()")
                                 .arg(JsStringLiteral(PlanetName(3)))));

  // Cancel keeps the last choice and shows its page again.
  {
    TSearchAnswer answer;
    answer.button = -1;
    answer.Start();
    search->trigger();
    EXPECT_EQ(answer.shownTab, 2);
  }
  EXPECT_EQ(Vars.SearchOp.op, 2);
  EXPECT_EQ(Vars.SearchOp.s, 3);
  EXPECT_EQ(Vars.Infos_En_Cours, 11);
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A beginner's new chart tab opens on the introduction beside the wheel; closing the
// tab leaves the installed introduction pages byte for byte as they were.
TEST_F(InfoSearchWindowTest, BeginnersNewChartShowsTheIntroductionAndClosingKeepsItsPages) {
  const QString introHtm = LangResPath(QStringLiteral("page_intro.htm"));
  const QString introTxt = LangResPath(QStringLiteral("page_intro.txt"));
  const QByteArray htm = FileBytes(introHtm), txt = FileBytes(introTxt);
  ASSERT_FALSE(htm.isEmpty());
  Vars.BoolIsBeginner = true;
  Vars.ShowPanelInfos = true;
  TEphem bruno;
  bruno.Names[D_nom] = QStringLiteral("Bruno");
  bruno.Kind = 107;
  bruno.Date.SetCity(ToCity(Vars.VillePredefine));
  bruno.Date.SetJjulien(2446280.1);
  bruno.Date.SetTrueJulDay(2446280.1);
  const QString file = dir.filePath(QStringLiteral("Bruno.astro"));
  ASSERT_TRUE(SaveChartFile(file, bruno, false));
  ASSERT_TRUE(window->OpenChartFile(file));
  ASSERT_EQ(window->Windows().Count(), 2);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  EXPECT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #guide')")));
  EXPECT_EQ(Vars.Infos_En_Cours, 57);

  const int index = window->Windows().GetCurrentIndex();
  EXPECT_TRUE(window->DispatchNavigation(
      QUrl::fromLocalFile(LangResPath(QStringLiteral("closewindow_%1")).arg(index)).toString()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
  EXPECT_EQ(FileBytes(introHtm), htm);
  EXPECT_EQ(FileBytes(introTxt), txt.isEmpty() ? htm : txt);
}

}  // namespace
