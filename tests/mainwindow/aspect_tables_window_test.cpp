// The aspect tables as the astrologer opens them beside Anne's chart, offscreen: the
// menu opens the grid in a tab, its check box of the houses rebuilds it, a click on an
// aspect selects it and asks for its reading, the inter-aspect grid of two charts opens
// after the two charts are picked, and the grid prints to a PDF whose page carries it.
#include "anne_window.h"
#include "ephemerides/gui/TabAspects.h"
#include "ephemerides/gui/AspectTableCommands.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/Shortcuts.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "chartfiles/gui/ListThms.h"
#include "page_wait.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "when_modal.h"

#include "../shared/pdf_text.h"

#include <QAction>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AspectTables : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    keptCusps = Vars.UseHousesInTabAspects;
    Vars.UseHousesInTabAspects = false;
  }
  void TearDown() override {
    TAnneWindowTest::TearDown();
    Vars.UseHousesInTabAspects = keptCusps;
  }
  void PageCommand(const QString& command) {
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  TTabAspects* Open(const char* item, int count) {
    QAction* a = Item(item);
    EXPECT_NE(a, nullptr);
    if (!a) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000));
    a->trigger();
    if (!QTest::qWaitFor([&] { return window->Windows().Count() == count; }, 60000)) return nullptr;
    return dynamic_cast<TTabAspects*>(window->Windows().Record(window->Windows().GetCurrentIndex()).Object);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  int GridCells() {
    const auto n = Page()->RunScriptAndWait(QStringLiteral("document.querySelectorAll('td.gridLines').length"));
    return n ? n->toInt() : -1;
  }
  bool keptCusps = false;
};

TEST_F(AspectTables, AspectGridOpensRebuildsAndSelectsAnAspect) {
  TTabAspects* table = Open("Tableaudesaspects1", 2);
  ASSERT_NE(table, nullptr);
  const TRecTheme& rec = window->Windows().Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("TabAspects"));
  EXPECT_EQ(rec.ObjectSlot, int(SlotTabAspects));
  ASSERT_TRUE(QTest::qWaitFor([&] { return GridCells() > 0; }, 60000));
  const int rows = table->Grid.RowCount;
  // Header row plus the triangle: n glyphs, n diagonal glyphs and n(n-1)/2 pair cells.
  EXPECT_EQ(GridCells(), rows + rows + rows * (rows - 1) / 2);
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('cb1').checked === false")));

  // The houses' check box: cusps II to XII join the grid, and the option follows.
  PageCommand(QStringLiteral("showcuspides=true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->Grid.RowCount == rows + 11; }, 60000));
  EXPECT_TRUE(Vars.UseHousesInTabAspects);
  ASSERT_TRUE(QTest::qWaitFor([&] { return GridCells() == (rows + 11) * 2 + (rows + 11) * (rows + 10) / 2; }, 60000));

  // A click on the first aspect of the grid selects its two points and shows its reading.
  ASSERT_FALSE(table->Grid.Found.empty());
  const TTabAspectEntry e = table->Grid.Found.front();
  bool readingShown = false;
  WhenModal<TDlgHtmlInfos>([&readingShown](TDlgHtmlInfos* box) {
    readingShown = true;
    box->reject();
  });
  PageCommand(QStringLiteral("ChangeUrl:%1_%2_%3_%4_").arg(e.Point1).arg(e.Point2).arg(e.AspectType).arg(e.Percent));
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->SelectedBody1 == e.Point1; }, 60000));
  EXPECT_EQ(table->SelectedBody2, e.Point2);
  // The main window keeps the selection once it takes the reading request.
  ASSERT_TRUE(QTest::qWaitFor([&] { return TableSelection().SelectedBody1 == e.Point1; }, 60000));
  EXPECT_EQ(TableSelection().SelectedBody2, e.Point2);
  EXPECT_EQ(TableSelection().SelectedIsAspect, 1);
  EXPECT_EQ(TableSelection().SelectionArg3, -1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return readingShown; }, 60000));
}

// The grid as a picture, for documents that embed it: the staircase of grid lines drawn
// under the title, and the same picture again for the same chart.
TEST_F(AspectTables, GridPictureIsDrawn) {
  TAstroEvent* chart = window->Windows().GetChartEvent(-1);
  ASSERT_NE(chart, nullptr);
  const QImage picture = TabAspectsGridPicture(*chart, TabModeAspects, 800);
  ASSERT_EQ(picture.width(), 800);
  int inked = 0;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2)
      if (qGray(picture.pixel(x, y)) < 160) ++inked;
  EXPECT_GT(inked, 500);
  // Below the grid's last row the page stays white.
  EXPECT_EQ(qGray(picture.pixel(400, picture.height() - 5)), 255);
  EXPECT_EQ(TabAspectsGridPicture(*chart, TabModeAspects, 800), picture);
}

// The commands of the page: what each does, and the malformed ones ignored.
TEST_F(AspectTables, PageCommandsActOrAreIgnored) {
  TTabAspects* table = Open("Tableaudemipoints1", 2);
  ASSERT_NE(table, nullptr);
  struct TCase {
    const char* command;
    bool handled;
    int selected;  // the first point selected afterwards (-1 none)
  };
  // The midpoint grid links no cell: a cell's address selects nothing there.
  const TCase cases[] = {
      {"ChangeUrl:", false, -1},          {"ChangeUrl:1_2", false, -1},      {"ChangeUrl:a_b_c_d_", false, -1},
      {"ChangeUrl:99_1_0_0_", false, -1}, {"ChangeUrl:1_2_51_0_", false, -1}, {"interpsyn=true", true, -1},
      {"aides", true, -1},                {"", true, -1},                     {"nothing", false, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(table->HandleCommand(QLatin1String(c.command)), c.handled);
    EXPECT_EQ(table->SelectedBody1, c.selected);
  }
  EXPECT_TRUE(table->SynastryInterp);
  // Closing removes the window and its pages.
  const QStringList own = table->OwnFiles();
  ASSERT_FALSE(own.isEmpty());
  PageCommand(QStringLiteral("closeaspects_"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
  for (const QString& f : own) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

// Two charts open: the inter-aspect grid opens on the two picked, square, with its two
// chart lines; it prints to a PDF of one page on which the grid is drawn.
TEST_F(AspectTables, InterAspectGridOfTwoChartsOpensAndPrints) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), kAnneJd + 3000.37)));
  ASSERT_EQ(window->Windows().Count(), 2);
  QStringList answers{QStringLiteral("Anne"), QStringLiteral("Bruno")};
  QTimer picker;
  QObject::connect(&picker, &QTimer::timeout, [&answers] {
    auto* list = qobject_cast<TListWindows*>(QApplication::activeModalWidget());
    if (!list || list->property("answered").toBool() || answers.isEmpty()) return;
    list->setProperty("answered", true);
    const QString name = answers.takeFirst();
    for (int row = 0; row < list->StringGrid1->rowCount(); ++row)
      if (const QTableWidgetItem* cell = list->StringGrid1->item(row, 0); cell && cell->text() == name) {
        list->StringGrid1->setCurrentCell(row, 0);
        list->Button1->click();
        return;
      }
    list->reject();
  });
  picker.start(30);
  // F3, as the astrologer asks for it.
  const TShortcut* f3 = nullptr;
  for (const TShortcut& s : ShortcutTable())
    if (s.item && QLatin1String(s.item) == QLatin1String("Interaspectscomplets1")) f3 = &s;
  ASSERT_NE(f3, nullptr);
  EXPECT_EQ(f3->key, 114);  // F3
  PostToMain(WM_SHORTCUTKEY, f3->key, f3->modifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, 60000));
  picker.stop();
  auto* table = dynamic_cast<TTabAspects*>(window->Windows().Record(window->Windows().GetCurrentIndex()).Object);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(window->Windows().Record(2).KindName, QStringLiteral("TabInterAspects"));
  EXPECT_EQ(table->Grid.ChartName1, QStringLiteral("Anne"));
  EXPECT_EQ(table->Grid.ChartName2, QStringLiteral("Bruno"));
  ASSERT_FALSE(table->Grid.Found.empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return GridCells() > 0; }, 60000));
  const int n = table->Grid.RowCount;
  EXPECT_EQ(GridCells(), n + n + n * n);
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.body.innerText.indexOf('Bruno') >= 0")));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("$('#cb2').is(':visible') && document.getElementById('cb2').checked")));

  const QString pdf = dir.filePath(QStringLiteral("inter.pdf"));
  AnswerPdfDialog(pdf);
  QString written;
  ASSERT_TRUE(table->Print(&written));
  EXPECT_EQ(written, pdf);
  QPdfDocument doc;
  ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
  EXPECT_EQ(doc.pageCount(), 1);
  const QImage page = doc.render(0, QSize(595, 842));
  ASSERT_FALSE(page.isNull());
  // The grid fills the page's width under the chart lines: ink across its middle band.
  int inked = 0;
  for (int x = 60; x < 540; x += 4)
    for (int y = 150; y < 500; y += 4)
      if (qGray(page.pixel(x, y)) < 200) ++inked;
  EXPECT_GT(inked, 100);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(GetResTextNum(8547))) << text.toStdString();
  // The page's own print link prints the same grid.
  const QString again = dir.filePath(QStringLiteral("again.pdf"));
  AnswerPdfDialog(again);
  PageCommand(QStringLiteral("print"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(again).size() > 0; }, 60000));
}

}  // namespace
