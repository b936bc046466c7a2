// The searches over chart files as a user meets them in the real window: the birthdays
// of the charts folder with a link that opens the chart, the statistics window stopped
// by "Précédent", and one open chart compared with a folder, sorted from the page.
#include "anne_window.h"
#include "when_modal.h"

#include "chartfiles/Birthdays.h"
#include "chartfiles/gui/BirthdaysDlg.h"
#include "chartfiles/gui/CompareManyDlg.h"
#include "chartfiles/gui/ListThms.h"
#include "chartfiles/gui/StatisticsDlg.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HelpTopics.h"
#include "foundation/ResTexts.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/gui/DlgHtmlInfos.h"

#include <QAction>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest/QTest>
#include <swephexp.h>

namespace {

class ChartFileSearches : public TStartedWindowTest {
protected:
  void SetUp() override {
    TStartedWindowTest::SetUp();
    keptFolder = AppSettings().PathDocuments;
    AppSettings().PathDocuments = dir.path();
  }
  void TearDown() override {
    AppSettings().PathDocuments = keptFolder;
    SetBirthdaysToday(0);
    TStartedWindowTest::TearDown();
  }
  QString keptFolder;
};

int ChartTabs(TMyrel_Astro_2& w) {
  int n = 0;
  for (int i = 0; i < w.Windows().Count(); ++i) n += w.Windows().ChartWinAt(i) != nullptr;
  return n;
}

// Anne is born on 14 March: on 10 March her birthday is 4 days ahead. A click on her name
// in the list opens her chart in a tab; the message of the start page runs the same search.
TEST_F(ChartFileSearches, BirthdayLinkOpensTheChart) {
  SaveChart(QStringLiteral("Anne"), kAnneJd);
  SaveChart(QStringLiteral("Bruno"), kAnneJd + 120);
  SetBirthdaysToday(swe_julday(2027, 3, 10, 12.0, SE_GREG_CAL));
  const int before = ChartTabs(*window);
  bool listed = false, brunoListed = true;
  WhenModal<TDlgAnniversaires>([](TDlgAnniversaires* d) { d->OKBtn->click(); });
  WhenModal<TDlgHtmlInfos>([&](TDlgHtmlInfos* d) {
    TBrowserPage* page = d->Browser()->Page();
    listed = PageSays(page, QStringLiteral("document.querySelectorAll('#tb a').length == 1"), 20000);
    if (!listed) {
      ADD_FAILURE() << d->PagePath().toStdString() << "\n" << PageText(page, QStringLiteral("body")).toStdString();
      d->close();
      return;
    }
    brunoListed = PageSays(page, QStringLiteral("document.body.innerText.indexOf('Bruno') >= 0"), 100);
    page->RunScript(QStringLiteral("document.querySelector('#tb a').click()"));
  });
  SendToMain(WM_SHOWBIRTHDAYS, 1, 0);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(brunoListed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ChartTabs(*window) == before + 1; }, 60000));
  T_chartWin_* opened = window->Windows().ChartWinAt(window->Windows().GetCurrentIndex());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Event->Chart.Names[D_nom], QStringLiteral("Anne"));
}

// "Précédent" during a run stops it after the file being read: one chart of three.
TEST_F(ChartFileSearches, StatisticsStopAfterTheCurrentFile) {
  QStringList files;
  for (int i = 0; i < 3; ++i) files << SaveChart(QStringLiteral("S%1").arg(i), kAnneJd + 30 * i);
  QAction* item = window->findChild<QAction*>(QStringLiteral("Statistiques1"));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  QString stopped, whole;
  WhenModal<TStat>([&](TStat* d) {
    for (const QString& f : files) d->AddFile(f);
    d->Next1->click();
    d->TypeButtons[0]->setChecked(true);
    d->CheckAllBtn->click();
    // The first step of the progress bar is the first file done.
    QObject::connect(d->ProgressBar1, &QProgressBar::valueChanged, d, [d](int v) {
      if (v > 0 && v < 100) d->Prev3->click();
    });
    d->Next2->click();
    stopped = d->ResultsText();
    QObject::disconnect(d->ProgressBar1, nullptr, d, nullptr);
    d->Next2->click();
    whole = d->ResultsText();
    d->close();
  });
  item->trigger();
  EXPECT_TRUE(stopped.contains(QStringLiteral("S0")));
  EXPECT_FALSE(stopped.contains(QStringLiteral("S1")));
  EXPECT_TRUE(whole.contains(QStringLiteral("S2")));
}

// The open chart against the folder: the table comes sorted by score, "Nom" sorts the names.
TEST_F(ChartFileSearches, OneChartComparedWithAFolder) {
  OpenAnne();
  const QString folder = dir.path() + QStringLiteral("/others");
  QDir().mkpath(folder);
  AppSettings().PathDocuments = folder;
  for (const char* name : {"Zacharie", "Bernadette", "Marie-Christine Alexandrine de Montmorency"})
    QFile::rename(SaveChart(QLatin1String(name), kAnneJd + 400 * qstrlen(name)),
                  folder + u'/' + QLatin1String(name) + QStringLiteral(".astro"));
  QAction* item = window->findChild<QAction*>(QStringLiteral("Comparer_un_theme_a_plusieurs_autres1"));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  WhenModal<TListWindows>([](TListWindows* d) {
    d->StringGrid1->setCurrentCell(0, 0);
    d->Button1->click();
  });
  WhenModal<TSelectThmListDlg>([&](TSelectThmListDlg* d) {
    d->SelectFolder(folder);
    d->IncAllBtnClick();
    d->NextClick();
  });
  QStringList byScore, byName;
  WhenModal<TRecherchesFichiers>([&](TRecherchesFichiers* d) {
    auto names = [d] {
      QStringList n;
      for (const TComparisonResult& r : d->Results()) n << r.Name;
      return n;
    };
    TBrowserPage* page = d->Browser()->Page();
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('tr').length == 4")));
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.body.innerText.indexOf('Marie-Christine Alexandrine de Montmorency') >= 0")));
    byScore = names();
    page->RunScript(QStringLiteral("document.querySelector('a[href=\"col1\"]').click()"));
    EXPECT_TRUE(QTest::qWaitFor([d] { return d->SortColumn() == 1; }, 60000));
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('tr')[1].innerText.indexOf('Bernadette') >= 0")));
    byName = names();
    // Printed under the window's caption with the sheet number and the program's footer.
    d->findChild<QPushButton*>(QStringLiteral("SpeedButton3"))->click();
    auto* print = d->findChild<THtmlPrinterObject*>();
    EXPECT_NE(print, nullptr);
    if (print) {
      EXPECT_EQ(print->Header(), d->windowTitle() + QStringLiteral(" &b-&p-"));
      EXPECT_EQ(print->Footer(), PrintFooterLine());
      delete print;
    }
    // Help opens the comparison's topic.
    int asked = -1;
    InstallHelpTopicHandler([&asked](int topic) { asked = topic; });
    d->findChild<QPushButton*>(QStringLiteral("SpeedButton5"))->click();
    EXPECT_EQ(asked, 85);
    InstallHelpTopicHandler(nullptr);
    d->close();
  });
  item->trigger();
  ASSERT_EQ(byScore.size(), 3);
  EXPECT_EQ(byName, (QStringList{"Bernadette", "Marie-Christine Alexandrine de Montmorency", "Zacharie"}));
}

}  // namespace
