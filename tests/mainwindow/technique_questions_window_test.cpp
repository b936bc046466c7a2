// The rectification and the horary question as a user meets them in the real main window,
// offscreen: the menu commands, the windows' tabs, dates typed in the rectification's page
// (a date that does not read named by its line), the birth time applied to the chart, the
// horary dialog answered and its page with the wheel; and the zodiac and house settings of
// the other windows left as they were.
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "page_wait.h"
#include "platform/gui/BrowserPage.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "private_base.h"
#include "techniques/AstroHoraire.h"
#include "techniques/gui/DlgAstroHoraire.h"
#include "techniques/gui/Rectification.h"
#include "when_modal.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class TechniqueQuestionsTest : public ::testing::Test {
 protected:
  void Start(bool english) {
    StartOnTheChartOfTheMoment(window, english);
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    if (keptBoxes) InstallMessageBoxService(std::move(keptBoxes));
    window.reset();
    RemoveMainWindowServices();
    SetLanguage(LangFrench);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  QVariant Eval(const QString& script) { return Page()->RunScriptAndWait(script, 60000).value_or(QVariant()); }
  void Click(const QString& selector) { Eval(QStringLiteral("document.querySelector('%1').click(); true").arg(selector)); }
  std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }
  QString Kind() { return window->Windows().GetCurrentRecord().KindName; }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
  std::unique_ptr<TMessageBoxService> keptBoxes;
};

TEST_F(TechniqueQuestionsTest, RectificationNamesABadLineAndAppliesTheBirthTime) {
  Start(false);
  Vars.Opts[0] = false;
  Vars.FormatCalendar = 0;
  QSettings(LangResPath(QStringLiteral("rectif.ini")), QSettings::IniFormat).clear();
  TAstroEvent* origin = window->Windows().GetChartEvent(0);
  ASSERT_NE(origin, nullptr);
  const double sunBefore = origin->GetLongitude(0);
  // The chart page's button of the rectification (the menu item is tried in ChartCast).
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("menu_rectification_pp"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Kind() == QStringLiteral("RectifPP"); }, 60000));
  // The positions and the analysis are in the page; the window computed in the sidereal
  // zodiac only while it computed.
  ASSERT_TRUE(PageSays(Page(), "typeof $ == 'function' && $('#pane0').text().length > 0 && $('#pane2').text().length > 0"));
  EXPECT_FALSE(Vars.Opts[0]);
  EXPECT_DOUBLE_EQ(origin->GetLongitude(0), sunBefore);
  EXPECT_TRUE(PageSays(Page(), "$('#bd').val() != '' && $('#by').val() != ''"));

  // The children's line holds a date that does not read: named, the unions' date kept.
  Eval("$('#vie2').val('12/5/1980'); $('#kids').val('31/2x/1990'); true");
  Click("#btncalc");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes().empty(); }, 60000));
  EXPECT_TRUE(Boxes().back().message.contains(GetResText(QStringLiteral("Rect_3")))) << Boxes().back().message.toStdString();
  EXPECT_FALSE(Boxes().back().message.contains(GetResText(QStringLiteral("Rect_1"))));
  // Good dates: the analysis names the events, and the other charts stay tropical.
  Boxes().clear();
  Eval("$('#kids').val('3/7/1985'); true");
  Click("#btncalc");
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("$('#pane2').text().indexOf(%1) >= 0 && $('#pane2').text().indexOf(%2) >= 0")
                                   .arg(JsStringLiteral(GetResText(QStringLiteral("Rect_1"))),
                                        JsStringLiteral(GetResText(QStringLiteral("Rect_3"))))));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Vars.Opts[0]);
  auto* rect = dynamic_cast<TRectification*>(window->Windows().GetCurrentRecord().Object);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->Events.size(), 2u);

  // A new birth time applied: the chart window it came from takes it, the tab closes and
  // the lines are kept for the next opening.
  Eval("$('#bd').val(14); $('#bm').val(7); $('#by').val(1975); $('#bh').val(6); $('#bmi').val(45); $('#bs').val(0); true");
  Click("#btnapply");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
  EXPECT_EQ(origin->Chart.Date.Year(), 1975);
  EXPECT_EQ(origin->Chart.Date.Month(), 7);
  EXPECT_EQ(origin->Chart.Date.Day(), 14);
  EXPECT_FALSE(Vars.Opts[0]);
  QSettings ini(LangResPath(QStringLiteral("rectif.ini")), QSettings::IniFormat);
  EXPECT_EQ(ini.value(QStringLiteral("Rectification/mariages")).toString(), QStringLiteral("12/5/1980"));
  EXPECT_EQ(ini.value(QStringLiteral("Rectification/enfants")).toString(), QStringLiteral("3/7/1985"));
}

TEST_F(TechniqueQuestionsTest, HoraryQuestionOpensItsJudgementAndClosesLeavingTheSettings) {
  Start(true);
  Vars.Opts[0] = true;
  const int houses = Vars.UsedDomification;
  const auto flags = Vars.BOOLarray;
  // OK with no question chosen warns and keeps the dialog; then the eighth question.
  WhenModal<TDlgAstroHoraire>([this](TDlgAstroHoraire* dlg) {
    EXPECT_EQ(dlg->ListBox1->count(), 31);
    dlg->ListBox1->setCurrentRow(-1);
    QTest::mouseClick(dlg->Button1, Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Boxes().size(), 1u);
    dlg->ListBox1->setCurrentRow(7);
    QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  });
  window->findChild<QAction*>(QStringLiteral("Astrologiehoraire1"))->trigger();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].message, GetResText(QStringLiteral("dgahor1")));
  ASSERT_EQ(Kind(), QStringLiteral("Horary"));
  auto* horary = dynamic_cast<TAstroHoraire*>(window->Windows().GetCurrentRecord().Object);
  ASSERT_NE(horary, nullptr);
  EXPECT_EQ(horary->House, 4);
  EXPECT_TRUE(Vars.Opts[0]);
  EXPECT_EQ(Vars.UsedDomification, houses);
  EXPECT_EQ(Vars.BOOLarray, flags);
  // The judgement beside the wheel's picture, shown whole.
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("typeof $ == 'function' && $('#judgement').text().indexOf(%1) >= 0")
                                   .arg(JsStringLiteral(horary->Question))));
  EXPECT_TRUE(PageSays(Page(), "document.getElementById('crt') != null && document.getElementById('crt').naturalWidth > 0"));
  // Printed from the page (into a PDF: the machine has no printer): the judgement and the
  // question under the window's title.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("horary.pdf"));
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    Click("#cmdprint");
    THtmlPrinterObject* printer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (printer = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000));
    QSignalSpy printed(printer, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    const auto text = printer->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->toString().contains(horary->Question)) << text->toString().toStdString();
    printer->close();
  }
  // Closing from the page.
  Click("#cmdclose");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
  EXPECT_TRUE(Vars.Opts[0]);
  EXPECT_EQ(Vars.UsedDomification, houses);
}

}  // namespace
