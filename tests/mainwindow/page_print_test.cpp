// Printing from the pages of the main window as a user meets it, offscreen: the print
// button of an interpretation page, the print link of a document window and the page
// setup button, each sent as the page sends it; what was printed is read back from the
// PDF written (the machine has no printer) and from the page the print window loaded.
#include "when_modal.h"
#include "anne_window.h"

#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PageSetup.h"
#include "texts/gui/ChartInterpPage.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageCommandCodes.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "printing/HtmlPrintPages.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "printing/gui/PageSetupDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace {

int PrintedPdfPages(const QByteArray& pdf) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return int(QString::fromLatin1(pdf).count(page));
}

class PagePrintTest : public TAnneWindowTest {
protected:
  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
      GTEST_SKIP() << "a printer is installed: the print dialog is the system's";
    TAnneWindowTest::SetUp();
    setupBefore_ = PageSetupStore().Current();
  }
  void TearDown() override {
    for (THtmlPrinterObject* w : window->findChildren<THtmlPrinterObject*>()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TAnneWindowTest::TearDown();
  }
  // The page's command, as its script navigates to it.
  void PageCommand(const char* command) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QLatin1String(command))).toString()))
        << command;
  }
  // Waits for the print window, names the PDF in its save dialog and waits until it is
  // written; the print window stays open for the page to be read.
  THtmlPrinterObject* PrintedTo(const QString& pdf) {
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      EXPECT_EQ(dlg->objectName(), QStringLiteral("PrintPdfDialog"));
      TypePathAndAccept(dlg, pdf);
    });
    THtmlPrinterObject* w = nullptr;
    if (!QTest::qWaitFor([&] { return (w = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000))
      return nullptr;
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    if (!printed.wait(60000) || !printed.at(0).at(0).toBool()) return nullptr;
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GE(PrintedPdfPages(bytes), 1);
    return w;
  }
  // The printed page's visible text.
  static QString PrintedText(THtmlPrinterObject* w) {
    const auto v = w->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    return v ? v->toString().simplified() : QString();
  }

  TPageSetupValues setupBefore_;
};

// The interpretation page's print button prints that page under its title; the user's
// page setup comes back when the print window closes.
TEST_F(PagePrintTest, InterpretationPagePrintsUnderItsTitle) {
  window->findChild<QAction*>(QStringLiteral("Interprtationtexte1"))->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  ASSERT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                       QStringLiteral("!!document.getElementById('content') && "
                                      "document.getElementById('content').innerText.length > 200")));
  const QString shown = PageText(window->CurrentBrowser()->Page(), QStringLiteral("#content")).simplified();
  ASSERT_FALSE(InterpPageFile().isEmpty());

  PageCommand("print_interp");
  THtmlPrinterObject* w = PrintedTo(dir.filePath(QStringLiteral("lecture.pdf")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Header(), PlainPageSetupLine(PrintHeaderForTitle(HtmlToAccents(InterpPageTitle()))));
  EXPECT_FALSE(InterpPageTitle().isEmpty());
  EXPECT_EQ(w->Footer(), PlainPageSetupLine(PrintFooterLine()));
  // The reading the user saw is the one printed.
  EXPECT_TRUE(PrintedText(w).contains(shown.left(120))) << qPrintable(shown.left(120));
  w->close();
  EXPECT_EQ(PageSetupStore().Current(), setupBefore_);
}

// A document window's print link: its page printed in the base page, its own body kept.
TEST_F(PagePrintTest, DocumentPrintLinkPrintsTheWindowsPage) {
  const QString page = dir.filePath(QStringLiteral("shadbala.htm"));
  SaveStrToFile(page, QStringLiteral("<div class=\"shad\"><h2>Shadbala d'Anne</h2><p>Soleil : 6,2 rupas</p></div>"));
  SendToMain(WM_PAGECOMMAND, int(pcPrintDocument), PathToFileUrl(page));
  THtmlPrinterObject* w = PrintedTo(dir.filePath(QStringLiteral("shadbala.pdf")));
  ASSERT_NE(w, nullptr);
  const QString text = PrintedText(w);
  EXPECT_TRUE(text.contains(QStringLiteral("Shadbala d'Anne"))) << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral("Soleil : 6,2 rupas"))) << qPrintable(text);
  // Headed by the current window's title.
  EXPECT_EQ(w->Header(), PlainPageSetupLine(PrintHeaderForTitle(HtmlToAccents(window->Windows().GetCurrentTitle()))));
}

// The page setup button shows the stored values (margins in millimetres); OK stores
// what the user typed, in inches, and Cancel stores nothing.
TEST_F(PagePrintTest, PageSetupButtonEditsTheStoredSetup) {
  TRegisterPrintOptions start;
  start.margins = {QStringLiteral("0.5"), QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("not a number")};
  start.header = QStringLiteral("&w&b&p");
  start.footer = QStringLiteral("&u&b&d");
  start.printBackground = QStringLiteral("no");
  SetPageSetupOptions(start);

  struct Case {
    bool ok;
    double leftMm;
    const char* header;
    bool background;
    const char* storedLeft;  // inches, as the print routine reads them
    const char* storedHeader;
    const char* storedBackground;
  };
  const Case cases[] = {{false, 30.0, "Rien", true, "0.5", "&w&b&p", "no"},
                        {true, 25.4, "Cabinet &w", true, "1", "Cabinet &w", "yes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ok ? "OK" : "Cancel");
    bool shown = false;
    WhenModal<TDlgPageSetup>([&](TDlgPageSetup* dlg) {
      shown = true;
      // 0.5 inch is 12.7 mm; an unreadable margin shows the printing default of 0.75 inch.
      EXPECT_DOUBLE_EQ(dlg->Margin(0)->value(), 12.7);
      EXPECT_DOUBLE_EQ(dlg->Margin(2)->value(), 25.4);
      EXPECT_DOUBLE_EQ(dlg->Margin(3)->value(), 19.05);
      EXPECT_EQ(dlg->HeaderEdit()->text(), QStringLiteral("&w&b&p"));
      EXPECT_FALSE(dlg->BackgroundBox()->isChecked());
      dlg->Margin(0)->setValue(c.leftMm);
      dlg->HeaderEdit()->setText(QLatin1String(c.header));
      dlg->BackgroundBox()->setChecked(c.background);
      QTest::mouseClick(dlg->findChild<QPushButton*>(c.ok ? QStringLiteral("Ok") : QStringLiteral("Cancel")),
                        Qt::LeftButton);
    });
    PageCommand("tools_interp");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 60000));
    const TPageSetupValues now = PageSetupStore().Current();
    EXPECT_DOUBLE_EQ(now.marginLeft.toDouble(), QString::fromLatin1(c.storedLeft).toDouble());
    EXPECT_EQ(now.header, QLatin1String(c.storedHeader));
    EXPECT_EQ(now.printBackground, QLatin1String(c.storedBackground));
  }
}

}  // namespace
