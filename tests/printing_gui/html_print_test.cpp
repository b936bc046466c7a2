// Printing a page as a user meets it: the print window opens over the page, asks
// where the PDF goes (the machine has no printer), writes it with the program's
// header and footer, and gives the user's page setup back when it is closed.
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PageSetup.h"
#include "platform/gui/BrowserPage.h"
#include "printing/HtmlPrintPages.h"
#include "printing/gui/HtmlPrinterObject.h"

#include "../shared/test_pages.h"
#include "../shared/pdf_text.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `act` on the PDF file dialog once it shows.
void WhenPdfDialogShows(std::function<void(QFileDialog*)> act, int triesLeft = 1000) {
  QTimer::singleShot(10, [act, triesLeft] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return WhenPdfDialogShows(act, triesLeft - 1);
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

// Types the path in the dialog's name box and presses its OK, as a user does.
void SaveAs(const QString& path) {
  WhenPdfDialogShows([path](QFileDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("PrintPdfDialog"));
    TypePathAndAccept(dlg, path);
  });
}

int PdfPageCount(const QByteArray& pdf) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return int(QString::fromLatin1(pdf).count(page));
}

class HtmlPrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
      GTEST_SKIP() << "a printer is installed: the print dialog is the system's";
    ASSERT_TRUE(dir_.isValid());
    keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    before_ = PageSetupStore().Current();
  }
  void TearDown() override {
    if (keptBoxes_) InstallMessageBoxService(std::move(keptBoxes_));
    for (const QString& f : made_) QFile::remove(f);
  }
  QString Pdf(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  TPageFilesLock lock_;
  QTemporaryDir dir_;
  std::unique_ptr<TMessageBoxService> keptBoxes_;
  TPageSetupValues before_;
  QStringList made_;
};

TEST_F(HtmlPrintTest, APageIsPrintedToPdfWithItsPagesAndTheSetupComesBack) {
  struct Case {
    const char* label;
    int paragraphs;
    bool fragment;  // no head: printed through the information windows' base page
    int minPages, maxPages;
  };
  const Case cases[] = {{"short whole page", 3, false, 1, 1}, {"long fragment", 400, true, 3, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QString body;
    for (int i = 0; i < c.paragraphs; ++i) body += QStringLiteral("<p>Soleil en Bélier, maison %1.</p>").arg(i);
    const QString page = NewTempHtmlName(QStringLiteral(".htm"));
    made_ << page;
    SaveStrToFile(page, c.fragment ? body
                                   : QStringLiteral("<html><head><title>Anne</title></head><body>%1</body></html>")
                                         .arg(body));
    const QString pdf = Pdf(c.fragment ? "long.pdf" : "short.pdf");
    SaveAs(pdf);
    THtmlPrinterObject* w = THtmlPrinterObject::Create(nullptr, QStringLiteral("Th&egrave;me <b>Anne</b> &b-&p-"),
                                                       QStringLiteral("Cabinet Lune&b&d"), QStringLiteral("yes"), page);
    ASSERT_NE(w, nullptr);
    made_ << w->PageFile();
    EXPECT_EQ(QFileInfo(w->PageFile()).fileName().startsWith(QLatin1String("reprint_")), c.fragment);
    // The header keeps its accented letter and loses its tag.
    EXPECT_EQ(w->Header(), QStringLiteral("Thème Anne &b-&p-"));
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_EQ(printed.at(0).at(1).toString(), pdf);
    EXPECT_FALSE(w->Pending());
    // While the window is open the page setup holds the program's print lines.
    EXPECT_EQ(PageSetupStore().Current().header, w->Header());

    // Each sheet carries the header with its number and the footer.
    const QStringList sheets = PdfPages(pdf);
    ASSERT_GE(sheets.size(), c.minPages);
    for (int i = 0; i < sheets.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_TRUE(sheets[i].contains(QStringLiteral("Thème Anne"))) << qPrintable(sheets[i].left(300));
      EXPECT_TRUE(sheets[i].contains(QStringLiteral("-%1-").arg(i + 1)));
      EXPECT_TRUE(sheets[i].contains(QStringLiteral("Cabinet Lune")));
      EXPECT_TRUE(sheets[i].contains(QStringLiteral("Soleil en Bélier, maison"))) << qPrintable(sheets[i].left(300));
    }

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    const int pages = PdfPageCount(bytes);
    EXPECT_GE(pages, c.minPages);
    EXPECT_LE(pages, c.maxPages);

    QPointer<THtmlPrinterObject> alive(w);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(PageSetupStore().Current(), before_);
  }
}

TEST_F(HtmlPrintTest, ACancelledDialogPrintsNothing) {
  const QString page = NewTempHtmlName(QStringLiteral(".htm"));
  made_ << page;
  SaveStrToFile(page, QStringLiteral("<html><head></head><body>x</body></html>"));
  WhenPdfDialogShows([](QFileDialog* dlg) { dlg->reject(); });
  THtmlPrinterObject* w = THtmlPrinterObject::Create(nullptr, QString(), QString(), QStringLiteral("no"), page);
  ASSERT_NE(w, nullptr);
  QSignalSpy cancelled(w, &THtmlPrinterObject::printCancelled);
  QSignalSpy printed(w, &THtmlPrinterObject::printed);
  ASSERT_TRUE(cancelled.wait(60000));
  EXPECT_EQ(printed.count(), 0);
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
  // An empty header prints the title and page number.
  EXPECT_EQ(PageSetupStore().Current().header, QStringLiteral("&w &b-&p-"));
  // Closed by its title bar: the same as the button.
  w->close();
  EXPECT_EQ(PageSetupStore().Current(), before_);
}

// The window closed while the browser still lays its sheets out: the browser outlives
// the window until its print ends (destroyed while printing, it brought the program
// down), then goes with its laid-out sheets; nothing is printed.
TEST_F(HtmlPrintTest, AWindowClosedWhileItsSheetsAreLaidOutKeepsItsBrowserUntilTheyAre) {
  QString body;
  for (int i = 0; i < 3000; ++i) body += QStringLiteral("<p>Lune en Cancer, maison %1.</p>").arg(i);
  const QString page = NewTempHtmlName(QStringLiteral(".htm"));
  made_ << page;
  SaveStrToFile(page, QStringLiteral("<html><head><title>Long</title></head><body>%1</body></html>").arg(body));
  const QString pdf = Pdf("closed.pdf");
  SaveAs(pdf);
  THtmlPrinterObject* w = THtmlPrinterObject::Create(nullptr, QString(), QString(), QStringLiteral("no"), page);
  ASSERT_NE(w, nullptr);
  made_ << w->PageFile();
  QPointer<TBrowserView> view(w->Browser());
  QSignalSpy printed(w, &THtmlPrinterObject::printed);
  QSignalSpy laidOut(view->page(), &QWebEnginePage::pdfPrintingFinished);
  // The sheets are asked for as the dialog closes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Pending() && !QApplication::activeModalWidget(); }, 60000));
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(printed.count(), 0) << "the print ended before the window could be closed";
  ASSERT_FALSE(view.isNull()) << "the browser went with the window in the middle of its print";
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 60000));
  ASSERT_EQ(laidOut.count(), 1);
  EXPECT_FALSE(QFileInfo::exists(laidOut.at(0).at(0).toString()));
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_EQ(PageSetupStore().Current(), before_);
}

// Two print windows open at once, closed in either order or destroyed without being
// closed: once both are gone the user's own page setup is back.
TEST_F(HtmlPrintTest, TheUsersSetupComesBackAfterOverlappingPrints) {
  const char* const ends[] = {"closed first to last", "closed last to first", "destroyed"};
  for (int end = 0; end < 3; ++end) {
    SCOPED_TRACE(ends[end]);
    const QString page = NewTempHtmlName(QStringLiteral(".htm"));
    made_ << page;
    SaveStrToFile(page, QStringLiteral("<html><head><title>A</title></head><body>x</body></html>"));
    std::vector<QPointer<THtmlPrinterObject>> windows;
    for (int i = 0; i < 2; ++i) {
      SaveAs(dir_.filePath(QStringLiteral("overlap%1-%2.pdf").arg(end).arg(i)));
      THtmlPrinterObject* w = THtmlPrinterObject::Create(nullptr, QStringLiteral("Tirage %1 &b-&p-").arg(i), QString(),
                                                         QStringLiteral("no"), page);
      ASSERT_NE(w, nullptr);
      made_ << w->PageFile();
      QSignalSpy printed(w, &THtmlPrinterObject::printed);
      ASSERT_TRUE(printed.wait(60000));
      windows.push_back(w);
    }
    EXPECT_EQ(PageSetupStore().Current().header, windows[1]->Header());
    if (end == 2) {
      delete windows[0].data();
      delete windows[1].data();
    } else {
      windows[end == 0 ? 0 : 1]->close();
      windows[end == 0 ? 1 : 0]->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PageSetupStore().Current(), before_);
  }
}

TEST_F(HtmlPrintTest, AnUnreadablePageOpensNoWindowAndTellsWhy) {
  const QString missing = dir_.filePath(QStringLiteral("nowhere.htm"));
  EXPECT_EQ(THtmlPrinterObject::Create(nullptr, QString(), QString(), QStringLiteral("yes"), missing), nullptr);
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_TRUE(RecordingMessageBoxService()->requests[0].message.contains(QLatin1String("nowhere.htm")));
}

// A page of three sheets printed to PDF: "-1-", "-2-", "-3-" and the footer line with
// the date on each sheet, in that order.
TEST_F(HtmlPrintTest, AThreeSheetPageIsNumberedSheetBySheet) {
  QString body;
  for (int sheet = 1; sheet <= 3; ++sheet)
    body += QStringLiteral("<div style=\"%1\">Feuille %2</div>")
                .arg(sheet < 3 ? QStringLiteral("break-after:page") : QString())
                .arg(sheet);
  const QString page = NewTempHtmlName(QStringLiteral(".htm"));
  made_ << page;
  SaveStrToFile(page, QStringLiteral("<html><head><title>Anne</title></head><body style=\"margin:0\">%1</body></html>")
                          .arg(body));
  const QString pdf = Pdf("three.pdf");
  SaveAs(pdf);
  THtmlPrinterObject* w = THtmlPrinterObject::Create(nullptr, QStringLiteral("Trois feuilles &b-&p-"),
                                                     QStringLiteral("Cabinet Lune&b&d"), QStringLiteral("yes"), page);
  ASSERT_NE(w, nullptr);
  QSignalSpy printed(w, &THtmlPrinterObject::printed);
  ASSERT_TRUE(printed.wait(60000));
  ASSERT_TRUE(printed.at(0).at(0).toBool());
  const QStringList sheets = PdfPages(pdf);
  if (sheets.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_EQ(sheets.size(), 3);
  const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(sheets[i].contains(QStringLiteral("Trois feuilles")));
    EXPECT_TRUE(sheets[i].contains(QStringLiteral("-%1-").arg(i + 1)));
    EXPECT_FALSE(sheets[i].contains(QStringLiteral("-%1-").arg((i + 1) % 3 + 1)));
    EXPECT_TRUE(sheets[i].contains(QStringLiteral("Cabinet Lune")));
    EXPECT_TRUE(sheets[i].contains(today));
    // The sheet's own words are text of the file, not only a picture of them.
    for (int sheet = 1; sheet <= 3; ++sheet)
      EXPECT_EQ(sheets[i].contains(QStringLiteral("Feuille %1").arg(sheet)), sheet == i + 1) << sheet;
  }
  delete w;
}

TEST(HtmlPrintPages, TheBasePageTakesTheContentTitleAndBody) {
  struct Case {
    const char* base;
    bool bodyId;
    const char* expected;
  };
  const Case cases[] = {
      {"<title>****title****</title><body>*TBLE*</body>", true,
       "<title>Anne</title><body id=\"basedocument\"><p>x</p></body>"},
      {"<title>****title****</title><body>*tble*</body>", false, "<title>Anne</title><body><p>x</p></body>"},
      // The body with fixed margins is the document's body whatever the flag.
      {"<body leftmargin=\"10\" topmargin=\"10\" >*tble*", false, "<body id=\"basedocument\"><p>x</p>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapIntoBasePage(QLatin1String(c.base), QStringLiteral("<p>x</p>"), QStringLiteral("Anne"), c.bodyId),
              QLatin1String(c.expected))
        << c.base;
}

TEST(HtmlPrintPages, EphemerisBookPagesUseTheirOwnBasePage) {
  TPageFilesLock lock;
  QTemporaryDir dir;
  for (const char* name : {"book_ephem__print1.htm", "plain.htm"}) {
    const QString page = dir.filePath(QLatin1String(name));
    SaveStrToFile(page, QStringLiteral("<table><tr><td>17°</td></tr></table>"));
    const QString target = WriteHtmlPrintDocument(page, false, QStringLiteral("Éphémérides"));
    const QString text = LoadFileToStr(target);
    EXPECT_TRUE(text.contains(QStringLiteral("<td>17°</td>"))) << name;
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Éphémérides</title>"))) << name;
    // Only the ephemeris-book base page prints in a fixed-width face.
    EXPECT_EQ(text.contains(QLatin1String("monospace")), QByteArray(name).startsWith("book")) << name;
  }
}

}  // namespace
