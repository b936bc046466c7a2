// The ephemeris book and the full ephemeris as the astrologer opens them beside Anne's
// chart, offscreen: the menu opens each in a tab of its own, the book's page steps
// through the months by its commands (posted, each run once), prints one or two months
// to a PDF, and closing a document removes its own files and no other.
#include "anne_window.h"
#include "ephemerides/gui/BookEphemWindow.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/UpDownEdit.h"
#include "foundation/StringUtils.h"
#include "when_modal.h"
#include "ephemerides/gui/CompleteEphemWindow.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "printing/gui/HtmlPrinterObject.h"

#include "../shared/pdf_text.h"

#include <QFile>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EphemerisDocuments : public TAnneWindowTest {
protected:
  void TearDown() override {
    if (window)
      for (THtmlPrinterObject* w : window->findChildren<THtmlPrinterObject*>()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TAnneWindowTest::TearDown();
  }
  // A command of the current page, as its link or script navigates to it.
  void PageCommand(const QString& command) {
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  void Open(const char* item) {
    QAction* a = Item(item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000));
    a->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  // The month the book's page shows, as its heading reads.
  bool BookShows(int month, int year) {
    const QString wanted = MonthNameOf(month) + QLatin1Char(' ') + QString::number(year);
    return PageSays(Page(), QStringLiteral("(function(){var h=document.getElementById('monthtitle');"
                                           "return !!h && h.innerText.trim() === %1;})()")
                                .arg(JsStringLiteral(wanted)));
  }
  // Prints to `pdf` through the print window and answers the text of the page it printed
  // (the PDF's own text is drawn as glyph outlines, which no tool reads back).
  QString PrintTo(const QString& pdf) {
    AnswerPdfDialog(pdf);
    THtmlPrinterObject* w = nullptr;
    if (!QTest::qWaitFor([&] { return (w = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000)) return {};
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    if (!printed.wait(60000) || !printed.at(0).at(0).toBool()) return {};
    QFile f(pdf);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-");
    const auto text = w->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return text ? text->toString() : QString();
  }
};

TEST_F(EphemerisDocuments, BookStepsPrintsAndClosesItsOwnFiles) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  const QStringList chartFiles = QDir(LanguageFolder()).entryList(QDir::Files);
  Open("Gnrerdesphmrides1");
  TThemesList& list = window->Windows();
  ASSERT_EQ(list.GetCurrentIndex(), 1);
  const TRecTheme& rec = list.Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("BookEphem"));
  EXPECT_EQ(rec.ObjectSlot, int(SlotBookEphem));
  EXPECT_EQ(rec.Title, GetResText(QStringLiteral("ephmens")));
  auto* book = static_cast<TBookEphem*>(rec.Object);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->WindowId, rec.Id);
  EXPECT_NE(book->Chart(), list.ChartWinAt(0)->Event.get());
  int day = 0, month = 0, year = 0, h = 0, m = 0, s = 0;
  DecodeNow(day, month, year, h, m, s);
  ASSERT_TRUE(BookShows(month, year));
  // The tab row names the book.
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('tabbar').innerText.length > 0")));

  // "next" twice, posted one after the other: each runs once.
  auto step = [&](int delta) {
    int mm = month - 1 + delta;
    return std::pair<int, int>{((mm % 12) + 12) % 12 + 1, year + (mm < 0 ? -1 : mm / 12)};
  };
  PageCommand(QStringLiteral("succ"));
  PageCommand(QStringLiteral("succ"));
  ASSERT_TRUE(BookShows(step(2).first, step(2).second));
  QTest::qWait(200);
  EXPECT_EQ(book->Book.Month, step(2).first);
  PageCommand(QStringLiteral("pred"));
  ASSERT_TRUE(BookShows(step(1).first, step(1).second));
  EXPECT_EQ(book->Book.Year, step(1).second);
  // A body set and a coordinate of the page's combo boxes.
  PageCommand(QStringLiteral("combobox2itemindex=3"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return book->Book.Display == 5; }, 60000));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('combobox2').selectedIndex === 3")));

  // One month, then two, printed.
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  boxes->questionAnswers = {mrNo};
  PageCommand(QStringLiteral("print"));
  const QString one = PrintTo(dir.filePath(QStringLiteral("one.pdf")));
  const QString shown = MonthNameOf(step(1).first) + QLatin1Char(' ') + QString::number(step(1).second);
  const QString after = MonthNameOf(step(2).first) + QLatin1Char(' ') + QString::number(step(2).second);
  EXPECT_TRUE(one.contains(shown)) << one.left(400).toStdString();
  EXPECT_FALSE(one.contains(after));
  // A month fits on one sheet, two months on two.
  EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("one.pdf"))).size(), 1);
  boxes->questionAnswers = {mrYes};
  PageCommand(QStringLiteral("print"));
  const QString two = PrintTo(dir.filePath(QStringLiteral("two.pdf")));
  EXPECT_TRUE(two.contains(shown));
  EXPECT_TRUE(two.contains(after));
  EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("two.pdf"))).size(), 2);
  // The book is back on its month.
  EXPECT_EQ(book->Book.Month, step(1).first);

  // Closing removes the book's pages and its style sheet copy, and nothing else.
  const QStringList own = book->OwnFiles();
  ASSERT_FALSE(own.isEmpty());
  PageCommand(QStringLiteral("closebookephem_"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 1; }, 60000));
  for (const QString& f : own) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
  EXPECT_TRUE(QFileInfo::exists(LangResPath(QStringLiteral("css/genephemscreen.css"))));
  for (const QString& f : chartFiles) EXPECT_TRUE(QFileInfo::exists(LangResPath(f))) << f.toStdString();
  EXPECT_EQ(window->TabCount(), 1);
}

// "Next" asked again while the book waits for its page (a second click as the machine is
// busy): the book's month and the month shown are the later one. Before, the first click's
// page went out after the second's and the book showed a month before its own.
TEST_F(EphemerisDocuments, BookSteppedAgainAsItsPageGoesOutShowsItsOwnMonth) {
  Open("Gnrerdesphmrides1");
  auto* book = static_cast<TBookEphem*>(window->Windows().Record(1).Object);
  ASSERT_NE(book, nullptr);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('monthtitle')")));
  book->Book.Month = 10;
  book->Book.Year = 2024;
  bool again = false;
  // Runs while the first step lets the page run, before it has shown its month.
  QTimer::singleShot(0, [&] {
    again = true;
    book->NextMonth();
  });
  book->NextMonth();
  ASSERT_TRUE(again);
  EXPECT_EQ(book->Book.Month, 12);
  ASSERT_TRUE(BookShows(12, 2024));
  // Nothing shows the month in between afterwards.
  QTest::qWait(500);
  EXPECT_TRUE(BookShows(12, 2024));
}

// August 2023 chosen in the book's date dialog: the month page names the clock of each
// time column, and shows both full Moons of the month on the clock of Paris (1 August
// 18:31 UT and 31 August 01:35 UT, IMCCE/USNO; 20:31 and 03:35 in Paris).
TEST_F(EphemerisDocuments, BookShowsBothFullMoonsAndItsClocks) {
  Open("Gnrerdesphmrides1");
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('monthtitle')")));
  WhenModal<TDlgDate>([](TDlgDate* dlg) {
    const bool monthFirst = Vars.FormatCalendar == 1;
    (monthFirst ? dlg->Edit1 : dlg->Edit2)->setValue(8);
    dlg->Edit3->setValue(2023);
    dlg->OKBtn->click();
  });
  PageCommand(QStringLiteral("changedate"));
  ASSERT_TRUE(BookShows(8, 2023));
  const QString fullMoons = PageText(Page(), QStringLiteral("#ph2"));
  EXPECT_TRUE(fullMoons.contains(QString::fromUtf8("le 1 à 20:31"))) << fullMoons.toStdString();
  EXPECT_TRUE(fullMoons.contains(QString::fromUtf8("le 31 à 03:35"))) << fullMoons.toStdString();
  EXPECT_EQ(PageText(Page(), QStringLiteral("#eclipsesclock")).trimmed(), QString::fromUtf8("Éclipses (temps universel, TU)"));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#phasesclock")).trimmed(),
            QString::fromUtf8("Phases de la Lune (heure légale de ") + CapitalizeWords(ToCity(Vars.VillePredefine).CityName) +
                QLatin1Char(')'));
}

TEST_F(EphemerisDocuments, FullEphemerisOpensOnceAndCloses) {
  Open("Ephmridescompltes1");
  TThemesList& list = window->Windows();
  const TRecTheme& rec = list.Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("CompleteFM"));
  auto* doc = static_cast<TEphemeridesCompletes*>(rec.Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(rec.Title, doc->Description);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#positions tr').length === 20")));
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#fetitle")).contains(QStringLiteral("Anne")));
  // Asked again for the same chart, the open window comes back.
  window->ActivateDocTab(0);
  Item("Ephmridescompltes1")->trigger();
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  const QStringList own = doc->OwnFiles();
  PageCommand(QStringLiteral("close"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 1; }, 60000));
  for (const QString& f : own) EXPECT_FALSE(QFileInfo::exists(f));
}

// A document opens on a chart only: not over another document, and a two-chart document
// asks for two charts.
TEST_F(EphemerisDocuments, OpeningChecks) {
  EXPECT_TRUE(window->IsNatalChartWindow());
  EXPECT_TRUE(window->CheckDocumentOpening(false, false));
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  const size_t before = boxes->requests.size();
  EXPECT_FALSE(window->CheckDocumentOpening(false, true));
  ASSERT_EQ(boxes->requests.size(), before + 1);
  EXPECT_EQ(boxes->requests.back().message, GetResTextNum(6257));
  EXPECT_EQ(boxes->requests.back().kind, TMessageKind::Warning);
  Open("Gnrerdesphmrides1");
  EXPECT_FALSE(window->IsNatalChartWindow());
  // Over the book, the full ephemeris opens nothing.
  Item("Ephmridescompltes1")->trigger();
  QTest::qWait(100);
  EXPECT_EQ(window->Windows().Count(), 2);
}

// The English edition opens both documents with its own words.
class EphemerisDocumentsEnglish : public EphemerisDocuments {
protected:
  void SetUp() override {
    english = true;
    EphemerisDocuments::SetUp();
  }
};

TEST_F(EphemerisDocumentsEnglish, BothDocumentsOpen) {
  Open("Gnrerdesphmrides1");
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('cmdprint').innerText === 'Print'")));
  int day = 0, month = 0, year = 0, h = 0, m = 0, s = 0;
  DecodeNow(day, month, year, h, m, s);
  EXPECT_TRUE(BookShows(month, year));
  window->ActivateDocTab(0);
  Item("Ephmridescompltes1")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, 60000));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('fetitle').innerText.indexOf('Full ephemeris') === 0")));
}

}  // namespace
