// The start panel and the lists of open windows, driven as a user does: the page's own
// commands and form, the list's buttons.
#include "chartfiles/gui/ChooseOpenChart.h"
#include "chartfiles/gui/ListThms.h"

#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include "../shared/test_atlas.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StartPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTreeAtlas();
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    keptVars = std::make_unique<TVariables>(Vars);
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous));
    Vars = *keptVars;
  }
  // Runs the page script and waits for the panel to close.
  void Click(TChooseOpenChart& panel, const QString& script) {
    QSignalSpy finished(&panel, &QDialog::finished);
    panel.EmbeddedWB1->Page()->RunScript(script);
    ASSERT_TRUE(finished.wait(10000));
  }
  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TVariables> keptVars;
};

TEST_F(StartPanelTest, TickedChartsComeFirstWithCode4) {
  QStringList files{"/t/A.astro", "/t/B.astro", "/t/C.astro", "/t/D.astro"};
  const QStringList labels{"1 A 01/01/2000", "2 B", "3 C", "4 D"};
  TChooseOpenChart panel(nullptr, false, labels, &files);
  panel.show();
  ASSERT_TRUE(panel.WaitLoaded(60000));
  Click(panel, "document.getElementById('cb0').checked = true; document.querySelector('[data-check=cb2]').click(); "
               "document.querySelector('[data-submit]').click();");
  EXPECT_EQ(panel.ResultCode, 4);
  EXPECT_EQ(files, (QStringList{"/t/A.astro", "/t/C.astro", "/t/B.astro", "/t/D.astro"}));
  EXPECT_TRUE(panel.Checked[0]);
  EXPECT_TRUE(panel.Checked[1]);
  EXPECT_FALSE(panel.Checked[2]);
  EXPECT_FALSE(panel.Checked[3]);
}

TEST_F(StartPanelTest, FormWithoutTickDuplicatesAndLength) {
  Vars.HistoryListCount = 3;
  // A later copy of a file goes, its tick with the first copy; the list is cut to 3.
  QStringList files{"/t/A.astro", "/t/B.astro", "/t/A.astro", "/t/C.astro", "/t/D.astro"};
  TChooseOpenChart panel(nullptr, false, {"1", "2", "3", "4", "5"}, &files);
  ASSERT_TRUE(panel.WaitLoaded(60000));
  Click(panel, "document.querySelector('[data-check=cb2]').click(); document.querySelector('[data-submit]').click();");
  EXPECT_EQ(panel.ResultCode, 4);
  EXPECT_EQ(files, (QStringList{"/t/A.astro", "/t/B.astro", "/t/C.astro"}));
  EXPECT_TRUE(panel.Checked[0]);

  QStringList two{"/t/A.astro", "/t/B.astro"};
  TChooseOpenChart none(nullptr, false, {"1", "2"}, &two);
  ASSERT_TRUE(none.WaitLoaded(60000));
  Click(none, "document.querySelector('[data-submit]').click();");
  EXPECT_EQ(none.ResultCode, 0);  // the open-chart dialog
}

TEST_F(StartPanelTest, PageCommandsGiveTheirCodes) {
  struct Case {
    const char* command;
    int code;
  };
  const Case cases[] = {{"openfile", 0}, {"opennew", 1}, {"convert", 2}, {"openhelp", 3},
                        {"closewin", 5}, {"noshow", 6},  {"newhorary", 7}};
  for (const Case& c : cases) {
    QStringList files;
    TChooseOpenChart panel(nullptr, false, {}, &files);
    ASSERT_TRUE(panel.WaitLoaded(60000));
    Click(panel, QString("window.navigate('%1');").arg(c.command));
    EXPECT_EQ(panel.ResultCode, c.code) << c.command;
  }
  QStringList files;
  TChooseOpenChart panel(nullptr, false, {}, &files);
  ASSERT_TRUE(panel.WaitLoaded(60000));
  panel.EmbeddedWB1->Page()->RunScript("window.navigate('ClicBtnShowWindow');");
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.NoShowToggle; }, 60000));
  Click(panel, "window.navigate('openchart--/home/t/Zo%C3%AB.astro');");
  EXPECT_EQ(panel.ResultCode, 4);
  EXPECT_EQ(panel.ChosenFile, QStringLiteral("/home/t/Zoë.astro"));
}

TEST_F(StartPanelTest, PageOfTheTemplate) {
  const QString empty = TChooseOpenChart::BuildPage(false, {});
  EXPECT_FALSE(empty.contains("<!--ListThms-->"));
  EXPECT_FALSE(empty.contains("form2"));
  EXPECT_TRUE(empty.contains("images/logointro.png"));
  EXPECT_TRUE(empty.contains(QString::fromUtf8("Ne plus montrer cette fenêtre")));
  EXPECT_TRUE(empty.contains(GetResText("hopens")));
  const QString hidden = TChooseOpenChart::BuildPage(true, {"1 <b>Anne</b>"});
  EXPECT_TRUE(hidden.contains("data-command=\"ClicBtnShowWindow\" style=\"display: none;\""));
  // The page carries the policy, and no inline handler is left in it.
  EXPECT_FALSE(PageNonceOf(hidden).isEmpty());
  EXPECT_FALSE(hidden.contains(QRegularExpression(QStringLiteral("\\son[a-z]+=|javascript:"),
                                                  QRegularExpression::CaseInsensitiveOption)));
  EXPECT_FALSE(hidden.contains(QString::fromUtf8("Ne plus montrer cette fenêtre")));
  EXPECT_TRUE(hidden.contains("1 &lt;b&gt;Anne&lt;/b&gt;"));
  EXPECT_TRUE(hidden.contains("rowspan=\"1\""));
}

TEST_F(StartPanelTest, WindowListActivatesOrClosesAWindow) {
  QList<TMessage> received;
  const TWindowId mainWindow = RegisterMessageWindow([&](const TMessage& m) {
    received << m;
    return qint64(1);
  });
  SetMainMessageWindow(mainWindow);
  {
    TTListThms list(nullptr, {"0Anne", "2Éphémérides", "5Interprétation"}, {11, 12, 13}, 1);
    EXPECT_EQ(list.ListBox1->currentRow(), 1);
    QTest::mouseClick(list.Button1, Qt::LeftButton);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].id, WM_CLOSEWINDOW);
    EXPECT_EQ(received[0].w.toULongLong(), 12u);
    EXPECT_EQ(received[0].l.toString(), QStringLiteral("Éphémérides"));
    list.ListBox1->clearSelection();
    QTest::mouseClick(list.Button1, Qt::LeftButton);
    EXPECT_EQ(received.size(), 1);  // nothing selected: the error and no message
    ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
    EXPECT_EQ(RecordingMessageBoxService()->requests[0].message, GetResText("merase"));
    QTest::mouseClick(list.OkBtn, Qt::LeftButton);
    EXPECT_EQ(list.result(), QDialog::Rejected);
  }
  {
    TTListThms list(nullptr, {"0Anne", "1Anne RS"}, {21, 22}, 0);
    list.ListBox1->setCurrentRow(1);
    QTest::mouseClick(list.OkBtn, Qt::LeftButton);
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.ChosenIndex, 1);
  }
  UnregisterMessageWindow(mainWindow);
  SetMainMessageWindow(0);
}

TEST_F(StartPanelTest, ChartGridFillsItsColumns) {
  const QChar bar(0x00A6);
  TListWindows grid(nullptr, {QStringList{"Anne", "Natal", "01/01/2000", "Paris", "France"}.join(bar),
                              QStringList{"Bruno", "Natal", "02/02/1990", "Lyon", ""}.join(bar)});
  EXPECT_EQ(grid.StringGrid1->rowCount(), 2);
  ASSERT_NE(grid.StringGrid1->item(0, 4), nullptr);
  EXPECT_EQ(grid.StringGrid1->item(0, 4)->text(), "France");
  ASSERT_NE(grid.StringGrid1->item(1, 3), nullptr);
  EXPECT_EQ(grid.StringGrid1->item(1, 3)->text(), "Lyon");
  EXPECT_EQ(grid.StringGrid1->item(1, 4), nullptr);  // a trailing empty field leaves its cell empty
  // OK without a click on a row cancels with -1; with the current row on the second chart, it is chosen.
  QTest::mouseClick(grid.Button1, Qt::LeftButton);
  EXPECT_EQ(grid.result(), QDialog::Rejected);
  EXPECT_EQ(grid.ChosenIndex, -1);
  grid.StringGrid1->setCurrentCell(1, 0);
  QTest::mouseClick(grid.Button1, Qt::LeftButton);
  EXPECT_EQ(grid.result(), QDialog::Accepted);
  EXPECT_EQ(grid.ChosenIndex, 1);
}

}  // namespace
