// The general options dialog seen from the main window: opening it on a page, and what
// OK leaves to the window (app.ini, the recent charts, a restart or the charts computed
// and drawn again).
#include "mainwindow/MainWindow.h"

#include "foundation/AppSettings.h"
#include "foundation/ChartsHistory.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Variables.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/ProgramLaunch.h"
#include "platform/WindowMessages.h"
#include "settings/gui/OptionsDlg.h"

void TMyrel_Astro_2::OpenOptionsPage(int page) {
  // A running transit animation stops first: the settings may change what it draws.
  if (Vars.RecTransChart.active && IsNatalChartWindow()) StopTransitAnimation(-1);
  TOptionsDlg dialog(this);
  connect(&dialog, &TOptionsDlg::HelpRequested, this, [this](int topic) { ShowHelp(topic); });
  dialog.SetPage(page >= 0 && page < TOptionsDlg::PageCount ? page : 2);
  const int remembered = m_list->GetCurrentIndex();
  const int accepted = dialog.exec();
  Vars.ActivepageIndex = dialog.ActivePage();
  if (accepted != QDialog::Accepted) return;
  const bool restart = dialog.RestartRequested();
  WriteAppSettings();
  SaveGlobalIni();
  // The recent charts kept to the length chosen (the menu keeps the first ones); an
  // emptied list is announced as the clearing of the history is.
  HistoryChanged() = true;
  RebuildRecentMenu();
  if (HistoryList().isEmpty()) SendToMain(WM_HISTORYCLEARED);
  if (restart) {
    // Started again once this instance has closed (a save question cancelled keeps it).
    if (close()) RequestRestartAtExit();
    return;
  }
  ApplyOptionsToAllCharts(remembered, true);
}

void TMyrel_Astro_2::ActionOptionsDlg1Execute() { OpenOptionsPage(Vars.ActivepageIndex); }
