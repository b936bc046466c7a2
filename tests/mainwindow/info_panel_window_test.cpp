// The information panel beside the wheel as the user meets it: the real window,
// offscreen, its panel read back from the page.
#include "chart/AstroEvent.h"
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
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"

#include "page_wait.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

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

// The chart of the moment opens with its horary information asked (a kind the
// panel has no page for) and the aspects as the default kind: the panel falls
// back to the aspects and lists every aspect of the chart, one row each.
TEST(InfoPanelWindow, ChartOfTheMomentListsItsAspects) {
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(StartProgram(false, false));
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  Vars.ouvrirthmjour = true;
  Vars.ShowIntroChooseDlg = false;
  Vars.BoolIsBeginner = false;
  Vars.HoraryInfos = true;
  Vars.DefaultInfos = 0;
  Vars.ShowAsp = 0;
  auto window = std::make_unique<TMyrel_Astro_2>(QStringList{});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  ASSERT_TRUE(started.wait(30000));
  ASSERT_EQ(window->Windows().Count(), 1);
  TAstroEvent& chart = *window->Windows().ChartWinAt(0)->Event;
  ASSERT_EQ(chart.Chart.Kind, 109);

  TBrowserPage* page = window->CurrentBrowser()->Page();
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

  chart.Chart.Modified = false;
  RemoveMainWindowServices();
  window.reset();
  InstallMessageBoxService(std::move(previous));
}

}  // namespace
