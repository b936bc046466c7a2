// Help as the astrologer meets it, in both editions: F1 on a chart, the help menu's
// contents item and the transit list's help link all open their page in the one help
// window beside the main window (no tab, no second window); it prints its page under
// the selected title and keeps its place when closed and opened again. Every topic the
// program asks for has its page in both editions.
#include "atlas/gui/AddModifyCityDlg.h"
#include "atlas/gui/SearchCoordsCityDlg.h"
#include "atlas/gui/SelectCityDlg.h"
#include "atlas/gui/ZoneChangeDlgs.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "calculators/gui/PlanesDlg.h"
#include "calculators/gui/ProgDivDlg.h"
#include "chartfiles/gui/ExportDlg.h"
#include "chartfiles/gui/ImportDlg.h"
#include "chartfiles/gui/ListThms.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/Language.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/gui/HelpBrowser.h"
#include "transits/TransitOptions.h"
#include "transits/gui/DlgOptionsTransits.h"

#include "../shared/pdf_text.h"
#include "anne_window.h"
#include "help_wait.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The contents of an edition's help folder in the build tree: number -> page file.
QMap<int, QString> HelpContents(const QString& language) {
  const QString folder = qEnvironmentVariable("MYREL_BASE_DIR") + QStringLiteral("/Ressources/") + language +
                         QStringLiteral("/help/");
  QMap<int, QString> pages;
  for (const QString& line : LoadFileToStr(folder + QStringLiteral("toc.txt")).split(u'\n')) {
    if (line.size() < 5) continue;
    bool digits = true;
    for (int i = 0; i < 4; ++i) digits = digits && line[i].isDigit();
    EXPECT_TRUE(digits) << language.toStdString() << ": " << line.toStdString();
    if (digits) pages.insert(line.left(4).toInt(), folder + line.left(4) + QStringLiteral(".htm"));
  }
  return pages;
}

TEST(HelpFiles, EveryTopicAskedHasItsPageInBothEditions) {
  for (const char* language : {"FR", "EN"}) {
    SCOPED_TRACE(language);
    const QMap<int, QString> pages = HelpContents(QLatin1String(language));
    ASSERT_FALSE(pages.isEmpty());
    for (const THelpTopicRow& row : HelpTopicTable())
      EXPECT_TRUE(pages.contains(row.number)) << row.name << " " << row.number;
    // Every page the contents list is there, with its title.
    for (auto it = pages.begin(); it != pages.end(); ++it) {
      const QString page = LoadFileToStr(it.value());
      EXPECT_TRUE(page.contains(QStringLiteral("<h2>"))) << it.value().toStdString();
    }
  }
  // The table holds each number once.
  QSet<int> numbers;
  for (const THelpTopicRow& row : HelpTopicTable()) EXPECT_FALSE(numbers.contains(row.number)) << row.name;
  for (const THelpTopicRow& row : HelpTopicTable()) numbers.insert(row.number);
}

class HelpWindowTest : public TAnneWindowTest {
protected:
  void SetUp() override {}
  void Start(bool inEnglish) {
    english = inEnglish;
    TAnneWindowTest::SetUp();
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  int HelpWindows() { return int(window->findChildren<TqvHelpBrowser*>().size()); }
};

TEST_F(HelpWindowTest, OneHelpWindowForF1TheContentsAndTheTransitList) {
  struct Edition {
    bool english;
    const char* caption;
    const char* chartTab;
    const char* contents;
    const char* transitList;
  };
  const Edition editions[] = {
      {false, "Vous désirez savoir quelque chose ?", "L'onglet du thème", "Sommaire de l'aide", "La liste des transits"},
      {true, "What would you like to know?", "The chart tab", "Help contents", "The transit list"}};
  for (const Edition& e : editions) {
    SCOPED_TRACE(e.english ? "English" : "French");
    Start(e.english);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(window->Windows().IsFormChart(-1));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    const int tabs = window->TabCount();

    // F1 in the chart's page, where the user's focus is: the chart tab's topic.
    QWidget* chartView = window->CurrentBrowser();
    QWidget* target = chartView->focusProxy() ? chartView->focusProxy() : chartView;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F1);
    QString heading;
    ASSERT_TRUE(HelpShows(*window, HelpTopic::ChartTab, &heading));
    EXPECT_EQ(heading, QString::fromUtf8(e.chartTab));
    TqvHelpBrowser* help = window->HelpWindow();
    EXPECT_EQ(help->windowTitle().trimmed(), QString::fromUtf8(e.caption));
    EXPECT_EQ(help->ListBox1->currentItem()->text().trimmed(), QString::fromUtf8(e.chartTab));
    EXPECT_EQ(window->TabCount(), tabs);

    // The contents item: the same window, on the contents, whose links all name pages.
    window->findChild<QAction*>(QStringLiteral("Sommaire1"))->trigger();
    ASSERT_TRUE(HelpShows(*window, HelpTopic::Contents, &heading));
    EXPECT_EQ(heading, QString::fromUtf8(e.contents));
    EXPECT_EQ(window->HelpWindow(), help);
    const auto links = help->EmbeddedWB1->Page()->RunScriptAndWait(
        QStringLiteral("Array.from(document.querySelectorAll('a')).map(function(a){return a.href;})"));
    ASSERT_TRUE(links.has_value());
    const QStringList hrefs = links->toStringList();
    EXPECT_GE(hrefs.size(), 40);
    for (const QString& href : hrefs) EXPECT_TRUE(QFileInfo::exists(QUrl(href).toLocalFile())) << href.toStdString();

    // The transit list's help link: its topic in the same window, no tab added.
    Vars.showDlgOptionsTransits = false;
    auto* list = window->findChild<QAction*>(QStringLiteral("TransitsListedaspects1"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isEnabled(); }, 60000));
    list->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TabCount() == tabs + 1; }, 60000));
    ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.querySelector('a[href=\"help\"]')")));
    Page()->RunScriptAndWait(QStringLiteral("document.querySelector('a[href=\"help\"]').click(); true"));
    ASSERT_TRUE(HelpShows(*window, HelpTopic::TransitList, &heading));
    EXPECT_EQ(heading, QString::fromUtf8(e.transitList));
    EXPECT_EQ(window->HelpWindow(), help);
    EXPECT_EQ(HelpWindows(), 1);
    EXPECT_EQ(window->TabCount(), tabs + 1);
    EXPECT_TRUE(QFileInfo(window->LastHelpPage()).fileName() == QStringLiteral("0191.htm"));

    // Closed, then asked again: the same window at the same place.
    const QRect placed(help->x() + 17, help->y() + 11, 640, 420);
    help->setGeometry(placed);
    help->close();
    EXPECT_FALSE(help->isVisible());
    window->ShowHelp(HelpTopic::MonthCalendar);
    ASSERT_TRUE(HelpShows(*window, HelpTopic::MonthCalendar));
    EXPECT_EQ(window->HelpWindow(), help);
    EXPECT_EQ(help->geometry(), placed);
    TearDown();
  }
}

// The help window's print button with no printer: a PDF whose first sheet is headed by
// the title selected in the contents; and the place kept from one run to the next.
TEST_F(HelpWindowTest, PrintsUnderTheSelectedTitleAndKeepsItsPlaceAcrossRuns) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "a printer is installed: the print dialog is the system's";
  struct Edition {
    bool english;
    const char* title;   // of the selected entry, heading the sheets
    const char* body;    // a sentence of its page
    const char* footer;  // the text of "FooterH"
  };
  const Edition editions[] = {
      {false, "Le calendrier mensuel", "Cliquez sur un jour de la grille", "Aide de Myrel Astro"},
      {true, "The month calendar", "Click a day of the grid", "Myrel Astro help"}};
  for (const Edition& e : editions) {
    SCOPED_TRACE(e.english ? "English" : "French");
    Start(e.english);
    ASSERT_FALSE(HasFatalFailure());
    window->ShowHelp(HelpTopic::MonthCalendar);
    ASSERT_TRUE(HelpShows(*window, HelpTopic::MonthCalendar));
    TqvHelpBrowser* help = window->HelpWindow();

    const QString pdf = dir.filePath(e.english ? QStringLiteral("help.pdf") : QStringLiteral("aide.pdf"));
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    help->Button3->click();
    THtmlPrinterObject* printer = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (printer = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000));
    QSignalSpy printed(printer, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    ASSERT_TRUE(printed.at(0).at(0).toBool());
    const QStringList sheets = PdfPages(pdf);
    ASSERT_FALSE(sheets.isEmpty()) << "pdftotext read nothing from " << pdf.toStdString();
    const QString firstLine = sheets.first().trimmed().section(u'\n', 0, 0);
    EXPECT_TRUE(firstLine.contains(QLatin1String(e.title))) << firstLine.toStdString();
    EXPECT_TRUE(sheets.first().contains(QLatin1String(e.footer))) << sheets.first().toStdString();
    // The page printed is the one shown (the sheets carry it as a picture under the header).
    const auto text = printer->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->toString().simplified().contains(QLatin1String(e.body)));
    printer->close();

    // The next run opens its help window where this one was left.
    help->move(help->x() + 23, help->y() + 9);
    help->resize(660, 430);
    const QRect placed(help->pos(), help->size());
    TearDown();
    Start(e.english);
    ASSERT_FALSE(HasFatalFailure());
    window->ShowHelp(HelpTopic::ChartTab);
    ASSERT_TRUE(HelpShows(*window, HelpTopic::ChartTab));
    EXPECT_EQ(QRect(window->HelpWindow()->pos(), window->HelpWindow()->size()), placed);
    TearDown();
  }
}

// Every dialog's help button asks for its own topic (the chart-entry dialog by the kind of
// the chart it was given); the first goes all the way to the help window.
TEST_F(HelpWindowTest, DialogHelpButtonsAskTheirTopics) {
  Start(false);
  ASSERT_FALSE(HasFatalFailure());
  {
    TDlgProgDiv step(window.get());
    step.Button3->click();
    ASSERT_TRUE(HelpShows(*window, HelpTopic::ProgressionStep));
  }
  int asked = -1;
  InstallHelpTopicHandler([&asked](int topic) { asked = topic; });
  const tcity city = ToCity(Vars.VillePredefine);
  TOptionsTransits transitOptions;
  auto chartDialog = [](int kind, int helpContext) {
    auto dlg = std::make_unique<TDlgDateNewThm>();
    TEphem chart;
    chart.Kind = kind;
    chart.Date.SetCity(ToCity(Vars.VillePredefine));
    chart.Date.SetJjulien(kAnneJd);
    chart.Date.SetTrueJulDay(kAnneJd);
    dlg->LoadChart(chart, false);
    if (helpContext >= 0) dlg->HelpContext = helpContext;
    return std::unique_ptr<QDialog>(std::move(dlg));
  };
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* button;
    int topic;
  };
  const Case cases[] = {
      {"derived chart's date", [] { return std::make_unique<TDlgDateNewThm1>(); }, "Button3", HelpTopic::EventChartDate},
      {"its options", [] { return std::make_unique<Tdlg_OptionsEvents>(); }, "HelpBtn", HelpTopic::EventChartDate},
      {"point choice", [] { return std::make_unique<TDlgPlanes>(); }, "HelpBtn", HelpTopic::ChoosePoint},
      {"transit options", [&] { return std::make_unique<TDlgOptionsTrans>(nullptr, transitOptions); }, "Button3",
       HelpTopic::TransitOptions},
      {"city choice", [&] { return std::make_unique<TSelectCity>(nullptr, city); }, "Button3", HelpTopic::CityChoice},
      {"city from coordinates", [&] { return std::make_unique<TDlgSearchCoodsCity>(nullptr, city, false); }, "Button3",
       HelpTopic::CityFromCoordinates},
      {"add or change a city", [&] { return std::make_unique<TDlgAddModifiyCity>(nullptr, city, false); }, "Button3",
       HelpTopic::AddModifyCity},
      {"time change", [] { return std::make_unique<TDlgInsertFus>(nullptr, 2000); }, "Button3",
       HelpTopic::InsertZoneChange},
      {"zone history", [&] { return std::make_unique<TDlgCreateFus>(nullptr, city); }, "Button5",
       HelpTopic::ZoneHistory},
      {"chart entry", [&] { return chartDialog(107, -1); }, "ButtonHelp", HelpTopic::ChartEntry},
      {"new chart", [&] { return chartDialog(107, HelpTopic::NewChart); }, "ButtonHelp", HelpTopic::NewChart},
      {"horary chart", [&] { return chartDialog(109, HelpTopic::NewChart); }, "ButtonHelp", HelpTopic::HoraryChartDate},
      {"transits", [&] { return chartDialog(105, -1); }, "ButtonHelp", HelpTopic::TransitChartDate},
      {"open windows", [] { return std::make_unique<TTListThms>(nullptr, QStringList{QStringLiteral("Anne")},
                                                                std::vector<TWindowId>{1}, 0); },
       "HelpBtn", HelpTopic::OpenWindowsList},
      {"import", [] { return std::make_unique<TDlgImportTxtThms>(); }, "HelpBtn", HelpTopic::ImportCharts},
      {"export", [] { return std::make_unique<TExportThms>(nullptr, 0, QString()); }, "BitBtn3",
       HelpTopic::ExportCharts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    asked = -1;
    const std::unique_ptr<QDialog> dlg = c.make();
    auto* button = dlg->findChild<QPushButton*>(QLatin1String(c.button));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(asked, c.topic);
    EXPECT_TRUE(IsHelpTopic(c.topic));
  }
  // No handler left pointing into this test.
  InstallHelpTopicHandler(nullptr);
}

}  // namespace
