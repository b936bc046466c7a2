// The main window's commands that open a tool and leave the charts alone: the chart
// designer, the texts of the previous version, the tips shown again, the about box and
// the order tool; the open charts brought up to date when the settings changed; and the
// command that closes every window.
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
#include "drawing/gui/ChartDesigner.h"
#include "mainwindow/ChartDrawingGlue.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MenuItems.h"
#include "ordertool/gui/Selvadorne.h"
#include "mainwindow/StartupInit.h"
#include "mainwindow/ThemesList.h"
#include "platform/ProgramLaunch.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/gui/AboutBox.h"
#include "texts/gui/ImportText.h"

#include <QAction>
#include <QFileDialog>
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
  QMenu* helps = findChild<QMenu*>(QStringLiteral("MenuHelps"));
  if (charts) {
    QAction* quit = findChild<QAction*>(QStringLiteral("Quitter1"));
    // The order tool's line and item, shown only while its resource folder exists.
    QAction* bar = new QAction(charts);
    bar->setObjectName(QStringLiteral("Nbar_1"));
    bar->setSeparator(true);
    InsertBefore(charts, bar, quit);
    QAction* jpegs = NamedMenuItem(charts, "CrerJPEGS1");
    InsertBefore(charts, jpegs, quit);
    bar->setVisible(false);
    jpegs->setVisible(false);
    connect(jpegs, &QAction::triggered, this, [this] { CrerJPEGS1Click(); });
  }
  if (options) {
    QAction* designer = NamedMenuItem(options, "Crateurdemodlesdecartesduciel1");
    if (QAction* designs = findChild<QAction*>(QStringLiteral("Choisirlacarteduciel1")); designs) {
      const QList<QAction*> items = options->actions();
      const qsizetype at = items.indexOf(designs);
      InsertBefore(options, designer, at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr);
    }
    connect(designer, &QAction::triggered, this, [this] { Crateurdemodlesdecartesduciel1Click(); });
    m_chartActions.push_back(designer);
    options->addSeparator();
    QAction* texts = NamedMenuItem(options, "Importerlestextesdelaversionprcdente1");
    connect(texts, &QAction::triggered, this, [this] { Importerlestextesdelaversionprcdente1Click(); });
    QAction* tips = NamedMenuItem(options, "fficherlesbotesdemessagesdinformations1");
    connect(tips, &QAction::triggered, this, [this] { Fficherlesbotesdemessagesdinformations1Click(); });
  }
  if (views) {
    views->addSeparator();
    QAction* closeAll = NamedMenuItem(views, "FermerToutesLesFenetres");
    connect(closeAll, &QAction::triggered, this, [this] { FermerToutesLesFenetresClick(); });
  }
  if (helps) {
    QAction* about = NamedMenuItem(helps, "Apropos1");
    connect(about, &QAction::triggered, this, [this] { Apropos1Click(); });
  }
}

// ---- The chart designer ----

void TMyrel_Astro_2::Crateurdemodlesdecartesduciel1Click() {
  if (!ChartCommandsAvailable()) return;
  if (!m_list->IsFormChart(-1)) {
    ShowErrorBox(GetResText(QStringLiteral("WinNoGoodModif")));
    return;
  }
  if (TToolCreateChart* open = OpenChartDesigner()) {
    open->raise();
    open->activateWindow();
    return;
  }
  const bool keptSober = Vars.Cartesobre;
  const uint8_t keptType = Vars.ChartType;
  Vars.Cartesobre = false;
  const TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (chart && chart->Chart.HelioView) Vars.ChartType = 2;
  // The designer lives beside the chart; what it changed for its time comes back
  // when it goes, and every chart tab is drawn again with the designs as they are.
  auto restore = [this, keptSober, keptType] {
    Vars.ChartType = keptType;
    Vars.Cartesobre = keptSober;
    for (int i = 0; i < m_list->Count(); ++i)
      if (T_chartWin_* w = m_list->ChartWinAt(i)) {
        w->SetChartType(keptType);
        ReloadChartDesign(*w);
      }
    ++DesignVersion();
    if (!m_destroying) RedrawAllChartTabs();
  };
  TToolCreateChart* designer = nullptr;
  try {
    designer = new TToolCreateChart(this, Vars.ChartType == 2);
  } catch (...) {
    delete designer;
    Vars.ChartType = keptType;
    Vars.Cartesobre = keptSober;
    return;
  }
  connect(designer, &TToolCreateChart::HelpRequested, this, [this](int topic) { ShowHelp(topic); });
  connect(designer, &QObject::destroyed, this, restore);
  designer->show();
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

// ---- Charts out, texts in, tips, about ----

void TMyrel_Astro_2::Importerlestextesdelaversionprcdente1Click() {
  TDlgImportText dialog(this);
  dialog.exec();
}

void TMyrel_Astro_2::Fficherlesbotesdemessagesdinformations1Click() {
  for (bool* flag : {&Vars.ZsidTrucAstuces, &Vars.CloseWinTrucAstuces, &Vars.PrecessionrsTrucAstuces,
                     &Vars.StartingTips, &Vars.ConvertionThsTrucAstuces, &Vars.InfoSaveThm,
                     &Vars.InfosSaisieMultiple, &Vars.MonterThemeHoraire, &Vars.AstuceTransits,
                     &Vars.BoolCallChartOrInterps, &Vars.ShowIntroChooseDlg, &Vars.InitIntro, &Vars.DialogFlag13,
                     &Vars.Astu_SaveOpts_orbs, &Vars.SimplifiedOrbsAstuce, &Vars.OptionsHoraryTrucAstuces,
                     &Vars.ShowSynastryTip})
    *flag = true;
  WriteOptionsDlgCfg();
  ShowWarningBox(GetResTextNum(2038));
}

void TMyrel_Astro_2::Apropos1Click() {
  TAboutBox about(this);
  about.exec();
}

void TMyrel_Astro_2::CrerJPEGS1Click() {
  // The order tool of the web shop, modeless beside the main window.
  auto* tool = new TSelvadorne(ResourcesFolder() + QStringLiteral("Devedizuvur"), this);
  tool->show();
}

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
