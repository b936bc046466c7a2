// The information panel beside the wheel as the user meets it: the real window,
// offscreen, its panel read back from the page.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "chartfiles/gui/ImportDlg.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "texts/gui/TipsDialog.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"

#include "help_wait.h"
#include "page_wait.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The real window on the chart of the moment, its panel asked for the horary
// information (a kind without a page) with the aspects as the default kind.
class InfoPanelWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    StartOnTheChartOfTheMoment(window, false, [] {
      Vars.ShowIntroChooseDlg = false;
      Vars.BoolIsBeginner = false;
      Vars.HoraryInfos = true;
      Vars.ShowPanelInfos = false;
      Vars.DefaultInfos = 0;
      Vars.ShowAsp = 0;
    });
  }
  void TearDown() override {
    for (int i = window->Windows().Count() - 1; i >= 0; --i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
    RemoveMainWindowServices();
    window.reset();
    InstallMessageBoxService(std::move(previous));
  }

  PrivateBase base;
  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TMyrel_Astro_2> window;
};

// The aspect codes the panel's rows link to ("msg aspects 01-02-03"), one per row.
QStringList PanelAspectCodes(TBrowserPage* page) {
  const auto v = page->RunScriptAndWait(QStringLiteral(
      "(function(){var out=[];document.querySelectorAll('#contenuInfos tr').forEach(function(r){"
      "var a=r.querySelector('a[href^=\"msg aspects \"]');if(a)out.push(a.getAttribute('href').substring(12));});"
      "return out.join(',');})()"));
  return v ? v->toString().split(u',', Qt::SkipEmptyParts) : QStringList();
}

QStringList ChartAspectCodes(const TAstroEvent& chart) {
  QStringList codes;
  for (const TAsp& a : chart.AspectList())
    codes << Format(QStringLiteral("%.2d-%.2d-%.2d"), a.Point1 + 1, a.Point2 + 1, a.AspectType);
  return codes;
}

// The chart of the moment opens with its horary information asked (the traditional
// page); the aspects asked then list every aspect of the chart, one row each.
TEST_F(InfoPanelWindowTest, ChartOfTheMomentListsItsAspects) {
  TAstroEvent& chart = *window->Windows().ChartWinAt(0)->Event;
  ASSERT_EQ(chart.Chart.Kind, 109);

  TBrowserPage* page = window->CurrentBrowser()->Page();
  // The horary information is the traditional page; the aspects are asked by message.
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #tHA5 table')")));
  EXPECT_EQ(Vars.Infos_En_Cours, 32);
  // A first start (the panel's setting off) keeps the panel closed beside the wheel, the
  // setting and the page agreeing; its button opens it on that page.
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.body.classList.contains('noinfos')")));
  EXPECT_TRUE(QTest::qWaitFor([] { return !Vars.ShowPanelInfos; }, 60000));
  page->RunScriptAndWait(QStringLiteral("document.getElementById('btn2').click(); true"));
  EXPECT_TRUE(PageSays(page, QStringLiteral("!document.body.classList.contains('noinfos') && "
                                            "document.getElementById('contenuInfos').offsetWidth > 150 && "
                                            "!!document.querySelector('#contenuInfos #tHA5 table')")));
  EXPECT_TRUE(QTest::qWaitFor([] { return Vars.ShowPanelInfos; }, 60000));
  PostWindowMessage(window->WindowId(), WM_SHOWINFOPANELKIND, 3, QString());
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos table.normalTable')")));
  EXPECT_EQ(Vars.Infos_En_Cours, 3);
  const QStringList expected = ChartAspectCodes(chart);
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(PanelAspectCodes(page).join(u' ').toStdString(), expected.join(u' ').toStdString());

  // The page's commands ask the panel for a kind by message: the positions replace the aspects.
  PostWindowMessage(window->WindowId(), WM_SHOWINFOPANELKIND, 1, QString());
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h3');"
                                            "return !!h && h.textContent===%1;})()")
                                 .arg(JsStringLiteral(GetResText(QStringLiteral("infopositions"))))));
  EXPECT_EQ(Vars.Infos_En_Cours, 1);

  // The ephemeris button of the page runs the command by name: the points of this
  // moment come into the panel, one row for each active point.
  QAction* ephemeris = window->findChild<QAction*>(QStringLiteral("Ephmridesactuelles1"));
  ASSERT_NE(ephemeris, nullptr);
  ASSERT_TRUE(ephemeris->isEnabled());
  ephemeris->trigger();
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h3');"
                                            "return !!h && h.textContent===%1;})()")
                                 .arg(JsStringLiteral(GetResText(QStringLiteral("ephemnowtitle"))))));
  EXPECT_EQ(Vars.Infos_En_Cours, 64);
  int active = 0;
  for (int position = 0; position <= 29; ++position)
    if (IsPointActive(IndianOrderPoint(position))) ++active;
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('#contenuInfos tr[valign=\"middle\"]').length===%1")
                                 .arg(active)));
}

// A page of the Infos menu asked while the panel is closed opens the panel on that page;
// "A quoi sert la planète" opens the help page of the point chosen, not the contents.
TEST_F(InfoPanelWindowTest, InfosMenuOpensTheClosedPanelAndPointHelpItsPage) {
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #tHA5 table')")));
  PostWindowMessage(window->WindowId(), WM_SHOWINFOPANELKIND, 3, QString());
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos table.normalTable')")));
  // The panel closed with the page's own button.
  page->RunScriptAndWait(QStringLiteral("if (!document.body.classList.contains('noinfos')) "
                                        "document.getElementById('btn2').click(); true"));
  ASSERT_TRUE(PageSays(page, QStringLiteral("document.body.classList.contains('noinfos')")));
  ASSERT_TRUE(QTest::qWaitFor([] { return !Vars.ShowPanelInfos; }, 60000));
  QAction* positions = window->findChild<QAction*>(QStringLiteral("Ephmrides1"));
  ASSERT_NE(positions, nullptr);
  positions->trigger();
  EXPECT_TRUE(PageSays(page, QStringLiteral("!document.body.classList.contains('noinfos') && "
                                            "document.getElementById('contenuInfos').offsetWidth > 50")));
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h3');"
                                            "return !!h && h.textContent===%1;})()")
                                 .arg(JsStringLiteral(GetResText(QStringLiteral("infopositions"))))));
  EXPECT_TRUE(Vars.ShowPanelInfos);

  // The point menu's help: the page of that point in the help window, the Midheaven's and
  // the Sun's, with no new tab.
  QAction* help = window->findChild<QAction*>(QStringLiteral("Aide1"));
  ASSERT_NE(help, nullptr);
  TAstroEvent& chart = *window->Windows().ChartWinAt(0)->Event;
  for (const auto& [point, topic] : {std::pair{17, 3164}, std::pair{0, 3001}}) {
    const int tabs = window->TabCount();
    chart.Chart.SelectedPoint = uint8_t(point);
    help->trigger();
    QString heading;
    EXPECT_TRUE(HelpShows(*window, topic, &heading)) << topic;
    EXPECT_GT(heading.size(), 3);
    EXPECT_EQ(window->TabCount(), tabs);
  }
  chart.Chart.SelectedPoint = 31;
}

// "Importer des thèmes" explains the import first; "Annuler" stops there, "Continuer"
// with the box ticked opens the import and switches the tip off for the next time.
TEST_F(InfoPanelWindowTest, ImportIsExplainedUntilTheTipIsSwitchedOff) {
  QAction* import = window->findChild<QAction*>(QStringLiteral("Importerdesthmes1"));
  ASSERT_NE(import, nullptr);
  ASSERT_TRUE(window->findChild<QMenu*>(QStringLiteral("Thmes1"))->actions().contains(import));
  struct Case {
    bool tipOn;
    const char* button;  // the tip's button pressed, none when no tip shows
    bool tick;
    bool importShown, tipOnAfter;
  };
  const Case cases[] = {{true, "Button2", false, false, true},
                        {true, "Button1", true, true, false},
                        {false, nullptr, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "no tip");
    Vars.ConvertionThsTrucAstuces = c.tipOn;
    bool tipShown = false, importShown = false;
    QString tipPage;
    // Answers each modal window as the user would, as soon as it is up.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* tip = qobject_cast<TDlgAstuces*>(modal)) {
        if (tipShown) return;
        tipShown = true;
        tipPage = LoadFileToStr(tip->PagePath());
        tip->CheckBox1->setChecked(c.tick);
        tip->findChild<QPushButton*>(QLatin1String(c.button))->click();
      } else if (auto* dialog = qobject_cast<TDlgImportTxtThms*>(modal)) {
        importShown = true;
        dialog->reject();
      }
    });
    answer.start(20);
    import->trigger();
    answer.stop();
    EXPECT_EQ(tipShown, c.button != nullptr);
    if (tipShown) { EXPECT_TRUE(tipPage.contains(GetResText(QStringLiteral("astu_impor")))) << qPrintable(tipPage); }
    EXPECT_EQ(importShown, c.importShown);
    EXPECT_EQ(Vars.ConvertionThsTrucAstuces, c.tipOnAfter);
  }
}

}  // namespace

// The traditional page from its menu item on the chart of the moment: the rulers, the
// transits of the days around (searched by the transits library), the state of each point;
// its tabs show one division at a time. Then the antiscia and the dominants after Volguine.
TEST_F(InfoPanelWindowTest, TraditionalPageWithItsTabsAndTheWesternTables) {
  TBrowserPage* page = window->CurrentBrowser()->Page();
  // The chart of the moment opens on it (the horary information); the positions, then the item.
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #tHA5 table')")));
  PostWindowMessage(window->WindowId(), WM_SHOWINFOPANELKIND, 1, QString());
  ASSERT_TRUE(PageSays(page, QStringLiteral("!document.querySelector('#contenuInfos #tHA5')")));
  QAction* traditional = window->findChild<QAction*>(QStringLiteral("Informationscomplmentaires1"));
  ASSERT_NE(traditional, nullptr);
  ASSERT_TRUE(traditional->isEnabled());
  traditional->trigger();
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #tHA5 table')")));
  EXPECT_EQ(Vars.Infos_En_Cours, 32);
  EXPECT_EQ(PageText(page, QStringLiteral("#contenuInfos #tHA4 h1")), QStringLiteral("Aspects"));
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('#contenuInfos #tHA2 tr').length===6")));
  int active = 0;
  for (int p = 0; p <= 43; ++p) active += IsPointActive(p) ? 1 : 0;
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('#contenuInfos #tHA5 tr').length===%1").arg(active + 1)));
  // The states tab: the other divisions hide.
  page->RunScriptAndWait(QStringLiteral("document.getElementById('haTab5').click(); true"));
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.getElementById('tHA2').style.display==='none' && "
                                            "document.getElementById('tHA5').style.display===''")));

  QAction* antiscia = window->findChild<QAction*>(QStringLiteral("Anstices1"));
  ASSERT_NE(antiscia, nullptr);
  antiscia->trigger();
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h3');"
                                            "return !!h && h.textContent===%1;})()")
                                 .arg(JsStringLiteral(GetResText(QStringLiteral("antTitle"))))));
  EXPECT_EQ(Vars.Infos_En_Cours, 71);

  QAction* volguine = window->findChild<QAction*>(QStringLiteral("Dominantes_Volguine2"));
  ASSERT_NE(volguine, nullptr);
  volguine->trigger();
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h2');"
                                            "return !!h && h.textContent===%1;})()")
                                 .arg(JsStringLiteral(GetResTextNum(2512)))));
  EXPECT_EQ(Vars.Infos_En_Cours, 29);
}

// The fixed stars of the selected point and the resonances from their menu items, the
// special bodies from the panel's message: each its own page, not the default one.
TEST_F(InfoPanelWindowTest, StarsSpecialBodiesAndResonancesPages) {
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #tHA5 table')")));
  const auto headingStartsWith = [&](const QString& text) {
    return PageSays(page, QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h3');"
                                         "return !!h && h.textContent.indexOf(%1)===0;})()")
                              .arg(JsStringLiteral(text)));
  };
  QAction* stars = window->findChild<QAction*>(QStringLiteral("Etoiles_fixes_plane1"));
  ASSERT_NE(stars, nullptr);
  ASSERT_TRUE(stars->isEnabled());
  stars->trigger();
  EXPECT_TRUE(headingStartsWith(GetResTextNum(2524).section(QStringLiteral("%s"), 0, 0)));
  EXPECT_EQ(Vars.Infos_En_Cours, 26);

  QAction* resonances = window->findChild<QAction*>(QStringLiteral("Resonnance"));
  ASSERT_NE(resonances, nullptr);
  ASSERT_TRUE(resonances->isEnabled());
  resonances->trigger();
  EXPECT_TRUE(headingStartsWith(GetResTextNum(2547)));
  EXPECT_EQ(Vars.Infos_En_Cours, 60);
  EXPECT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos a[href=\"MSG CHANGEDC 0\"]')")));

  PostWindowMessage(window->WindowId(), WM_SHOWINFOPANELKIND, 31, QString());
  EXPECT_TRUE(headingStartsWith(GetResTextNum(2477)));
  EXPECT_EQ(Vars.Infos_En_Cours, 31);
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('#contenuInfos a[href^=\"msg stars \"]').length===16")));
}

// The pages asked of the panel by message: a page file of its own (the chart page's
// links to a reading) and the introduction the beginner's switch asks for, written
// afresh from the edition's copy.
TEST_F(InfoPanelWindowTest, PagesAskedByMessageComeIntoThePanel) {
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #tHA5 table')")));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString reading = dir.filePath(QStringLiteral("reading.htm"));
  {
    QFile f(reading);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p id=\"ownreading\">Saturn &amp; the Moon</p></body></html>");
  }
  PostWindowMessage(window->WindowId(), WM_SHOWINFOTEXT, 0, reading);
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var p=document.querySelector('#contenuInfos #ownreading');"
                                            "return !!p && p.textContent==='Saturn & the Moon';})()")));
  EXPECT_EQ(Vars.Infos_En_Cours, 59);

  // The introduction's working copy spoilt: the switch writes it again from the edition's page.
  const QString introTxt = LanguageFolder() + QStringLiteral("page_intro.txt");
  const QByteArray kept = [&] {
    QFile f(introTxt);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  {
    QFile f(introTxt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("spoilt");
  }
  QAction* beginner = window->findChild<QAction*>(QStringLiteral("Utilisateurnoviceenastrologie1"));
  ASSERT_NE(beginner, nullptr);
  beginner->trigger();
  EXPECT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos #guide')")));
  EXPECT_EQ(Vars.Infos_En_Cours, 57);
  QFile htm(LangResPath(QStringLiteral("page_intro.htm"))), txt(introTxt);
  ASSERT_TRUE(htm.open(QIODevice::ReadOnly));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  EXPECT_EQ(txt.readAll(), htm.readAll());
  txt.close();
  if (!kept.isEmpty()) {
    QFile f(introTxt);
    if (f.open(QIODevice::WriteOnly)) f.write(kept);
  }
}
