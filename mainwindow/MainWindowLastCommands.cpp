// The frame's last menu lines (the order tool's line, the options' last line and the
// closing of every window); the chart tabs drawn again when the designs changed; the open
// charts brought up to date when the settings changed; and the command that closes every
// window.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartStars.h"
#include "chart/IndianPeriods.h"
#include "chart/OrbSets.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/InterpretationFont.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDrawingGlue.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/StartupInit.h"
#include "mainwindow/ThemesList.h"
#include "platform/ProgramLaunch.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

namespace {

// Inserts `action` into `menu` before the item named `before` (at the end when there is none).
void InsertBefore(QMenu* menu, QAction* action, QAction* before) {
  menu->removeAction(action);
  menu->insertAction(before && menu->actions().contains(before) ? before : nullptr, action);
}

}  // namespace

void TMyrel_Astro_2::BuildLastCommands() {
  QMenu* charts = findChild<QMenu*>(QStringLiteral("Thmes1"));
  QMenu* options = findChild<QMenu*>(QStringLiteral("Options1"));
  QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"));
  if (charts) {
    QAction* quit = findChild<QAction*>(QStringLiteral("Quitter1"));
    // The order tool's line and item, shown only while its resource folder exists.
    QAction* bar = new QAction(charts);
    bar->setObjectName(QStringLiteral("Nbar_1"));
    bar->setSeparator(true);
    InsertBefore(charts, bar, quit);
    bar->setVisible(false);
  }
  // The configuration's import, the previous version's texts and the tips shown again come
  // after this line (the settings' and the texts' items).
  if (options) options->addSeparator();
  if (views) {
    views->addSeparator();
    QAction* closeAll = NamedMenuItem(views, "FermerToutesLesFenetres");
    connect(closeAll, &QAction::triggered, this, [this] { FermerToutesLesFenetresClick(); });
  }
}

// ---- The chart designs ----

void TMyrel_Astro_2::ReloadChartDesigns(int chartType) {
  for (int i = 0; i < m_list->Count(); ++i)
    if (T_chartWin_* w = m_list->ChartWinAt(i)) {
      w->SetChartType(uint8_t(chartType));
      ReloadChartDesign(*w);
    }
  if (!m_destroying) RedrawAllChartTabs();
}

// ---- The open charts after the settings changed ----

void TMyrel_Astro_2::ApplyOptionsToAllCharts(int remembered, bool redraw) {
  // 1. The points in use.
  UpdateActivePointSet();
  // 2.-3. The orbs of the configuration, the house system of the settings.
  const int houses = Vars.UsedDomification;
  LoadOrbConfiguration();
  if (m_list->IsFormChart(remembered))
    if (const TAstroEvent* chart = m_list->GetChartEvent(remembered)) Orbes().SelectForKind(chart->Chart.Kind, true);
  // 4.
  for (int i = m_list->Count() - 1; i >= 0; --i) {
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w || !w->Event) continue;
    m_list->SetCurrentIndex(i);
    ApplyHouseSystemToWindow(i, houses);
    TAstroEvent& event = *w->Event;
    Orbes().SelectForKind(event.Chart.Kind, true);
    event.ComputePartOfFortune();
    event.Work.AspectRefresh = -1;
    event.ComputeAspects();
    if (event.Chart.Kind == 107) {
      event.ResetReferenceJd();
      if (event.Cycles) event.Cycles->CreateDasaExpert();
    }
  }
  // 5. The text font of the settings for the window and the glyphs of the pages.
  QFont textFont = font();
  if (!Vars.fontchart.isEmpty() && textFont.family() != Vars.fontchart) {
    textFont.setFamily(Vars.fontchart);
    setFont(textFont);
  }
  SetInterpretationFont(Vars.fontchart, 2);
  // 6.
  for (int i = 0; i < m_list->Count(); ++i) {
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w || !w->Event) continue;
    m_list->SetCurrentIndex(i);
    m_list->RefreshCurrentAnalysis();
    // The analysis page kept for a minute was written with the old settings.
    for (int wheel = 0; wheel < 4; ++wheel)
      QFile::remove(InfoPanelPageFile(5, QString(), m_list->WheelStateKey(i, wheel)));
    TAstroEvent& event = *w->Event;
    if (!KindKeepsItsStars(event.Chart.Kind)) FixedStarPositions(event, event.StarComputation, event.Chart.Date.Jjulien());
  }
  // 7. The fonts and glyphs of the pages.
  RefreshPageFragments();
  // 8.
  if (Vars.ZodUsedRSRL > 2) Vars.ZodUsedRSRL = 2;
  // 9.
  if (m_list->IsValidIndex(remembered)) {
    m_list->SetCurrentIndex(remembered);
    ActivateDocTab(remembered);
  }
  ++DesignVersion();
  if (redraw) RedrawAllWindows();
}

void TMyrel_Astro_2::AskRestartAfterConfiguration() {
  // The tips keep the state the astrologer gave them, whatever the file held.
  RestoreDialogTipFlags();
  QString question = GetResTextNum(2070);
  question.replace(QLatin1String("\\n"), QLatin1String("\n"));
  if (AskYesNo(question + u'\n' + GetResTextNum(2071)) == mrYes) {
    // A save question cancelled during the close keeps the program, and starts nothing.
    if (close()) RequestRestartAtExit();
    return;
  }
  RebuildAllPages();
}

// ---- The order tool ----

// ---- Closing every window ----

bool TMyrel_Astro_2::FermerToutesLesFenetresClick() {
  // The start page comes when nothing is left, also after an error.
  const auto startPage = qScopeGuard([this] {
    ShowMainPageIfNoWindow();
    if (m_list->Count() > 0) SyncTabButtons();
  });
  for (int i = m_list->Count() - 1; i >= 0; --i) {
    if (i >= m_list->Count()) continue;
    try {
      // A chart with changes not saved asks first; Cancel keeps it and every window before it.
      if (m_list->IsFormChart(i)) {
        if (!AskSaveChart(QString::number(i), 0)) return false;
      } else {
        CloseWindow(i);
      }
    } catch (...) {
      return false;
    }
    if (m_list->GetCurrentIndex() >= m_list->Count() && m_list->Count() > 0)
      m_list->SetCurrentIndex(m_list->Count() - 1);
  }
  return true;
}
