// The print pages of a chart made from the language folder's templates, as a user prints
// them from the "Imprimer" menu with Anne's chart in front: the machine has no printer,
// so each goes through the print window to a PDF whose sheets pdftotext reads back.
#include "../shared/pdf_text.h"
#include "anne_window.h"
#include "when_modal.h"

#include "foundation/ResTexts.h"
#include "printing/gui/HtmlPrinterObject.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSignalSpy>

namespace {

class PrintOutputCommands : public TAnneWindowTest {
protected:
  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
      GTEST_SKIP() << "a printer is installed: the print dialog is the system's";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    TAnneWindowTest::SetUp();
  }
};

}  // namespace

// The divisional chart page, every planetary projection and the detailed Ashtakavarga:
// each item prints a PDF whose sheets are headed by the page's title and the chart's name.
TEST_F(PrintOutputCommands, ChartPagesPrintUnderTheirTitles) {
  struct Case {
    const char* item;
    int title;
  };
  for (const Case& c : {Case{"CarteprincipauxDc", 2003}, Case{"Touteslesprojections1", 2032},
                        Case{"Ashtakavargadtaill1", 2479}, Case{"Analyseduthme1", 0}}) {
    SCOPED_TRACE(c.item);
    auto* item = window->findChild<QAction*>(QLatin1String(c.item));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->text(), QLatin1String(c.item)) << "the item has its caption";
    const QString pdf = dir.filePath(QLatin1String(c.item) + QStringLiteral(".pdf"));
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    item->trigger();
    THtmlPrinterObject* w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000));
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    const QStringList sheets = PdfPages(pdf);
    ASSERT_GE(sheets.size(), 1);
    if (c.title) { EXPECT_TRUE(sheets[0].contains(GetResTextNum(c.title))) << sheets[0].left(400).toStdString(); }
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("Anne"))) << sheets[0].left(400).toStdString();
    EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
    delete w;
  }
}
