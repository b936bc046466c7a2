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
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "atlas/DataModule.h"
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

// A birth at Auckland on 15 January 1990 at 10:00, in New Zealand summer time (13 hours
// ahead of UT: 14 January 21:00 UT, IANA Pacific/Auckland), its zone left to the atlas.
// swetest -b14.1.1990 -ut21:00 -p0 -fPl -head -house174.76667,-36.86667,P: the Sun at
// 294.44 (Capricorn) in the eleventh house.
QString SaveAucklandBirth(const QString& folder) {
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Auckland");
  chart.Kind = 107;
  const tcity place = DataModule2().LocateCityRecord(QStringLiteral("Auckland"), -1, 64);
  EXPECT_FALSE(place.CityName.isEmpty());
  chart.Date.SetCity(place);
  chart.Date.SpecialZone = -24.0;
  chart.Date.TrueJulDay = swe_julday(1990, 1, 15, 10.0, SE_GREG_CAL);
  const QString file = folder + QStringLiteral("/Auckland.astro");
  EXPECT_TRUE(SaveChartFile(file, chart, false));
  return file;
}

QString SaveBrokenFile(const QString& folder) {
  const QString file = folder + QStringLiteral("/Broken.astro");
  SaveStrToFile(file, QStringLiteral("[CHART]\nnom=Broken\nHloc=abc\n"));
  return file;
}

std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }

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

// A folder with a broken file and a birth 13 hours ahead of UT: the run ends, the birth is
// counted on its own clock (its Sun in its sign and house by swetest), and one message,
// after the run, names the broken file.
TEST_F(ChartFileSearches, StatisticsNameTheBrokenFileOnceTheRunHasEnded) {
  const QString broken = SaveBrokenFile(dir.path());
  const QString auckland = SaveAucklandBirth(dir.path());
  QAction* item = window->findChild<QAction*>(QStringLiteral("Statistiques1"));
  ASSERT_NE(item, nullptr);
  QString results;
  size_t boxesDuringRun = 0;
  Boxes().clear();
  WhenModal<TStat>([&](TStat* d) {
    d->AddFile(broken);
    d->AddFile(auckland);
    d->Next1->click();
    d->TypeButtons[0]->setChecked(true);
    d->CheckAllBtn->click();
    QObject::connect(d->ProgressBar1, &QProgressBar::valueChanged, d, [&] { boxesDuringRun = std::max(boxesDuringRun, Boxes().size()); });
    d->Next2->click();
    results = d->ResultsText();
    d->close();
  });
  item->trigger();
  EXPECT_EQ(boxesDuringRun, 0u);
  EXPECT_TRUE(results.contains(FormatResTextNum(2732, PlanetName(0), ZodiacSignName(10))));
  EXPECT_TRUE(results.contains(FormatResTextNum(2732, PlanetName(0), HouseName(11))));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].message.contains(HtmlEscape(broken)));
  EXPECT_FALSE(Boxes()[0].message.contains(QStringLiteral("Auckland.astro")));
}

// The same folder compared with the open chart: the birth scored, the broken file named
// once, after the run, before the table opens.
TEST_F(ChartFileSearches, ComparisonNamesTheBrokenFileOnceTheRunHasEnded) {
  OpenAnne();
  const QString folder = dir.path() + QStringLiteral("/others");
  QDir().mkpath(folder);
  const QString broken = SaveBrokenFile(folder);
  SaveAucklandBirth(folder);
  QAction* item = window->findChild<QAction*>(QStringLiteral("Comparer_un_theme_a_plusieurs_autres1"));
  ASSERT_NE(item, nullptr);
  WhenModal<TListWindows>([](TListWindows* d) {
    d->StringGrid1->setCurrentCell(0, 0);
    d->Button1->click();
  });
  Boxes().clear();
  WhenModal<TSelectThmListDlg>([&](TSelectThmListDlg* d) {
    d->SelectFolder(folder);
    d->IncAllBtnClick();
    d->NextClick();
  });
  QStringList names;
  size_t boxesBeforeTable = 0;
  WhenModal<TRecherchesFichiers>([&](TRecherchesFichiers* d) {
    boxesBeforeTable = Boxes().size();
    for (const TComparisonResult& r : d->Results()) names << r.Name;
    d->close();
  });
  item->trigger();
  EXPECT_EQ(names, QStringList{QStringLiteral("Auckland")});
  EXPECT_EQ(boxesBeforeTable, 1u);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].message.contains(HtmlEscape(broken)));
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
