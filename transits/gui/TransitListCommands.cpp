// The transit list of the chart shown ("Aspectarian"): its controller works on a copy of
// the chart, is registered as a document window whose tab shows the controller's page,
// and receives that page's commands while its window is current.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "transits/gui/TransitsWindow.h"

#include <QCoreApplication>

bool TMyrel_Astro_2::OpenAspectarian() {
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return false;
  // The chart page may still be answering its last command.
  for (int i = 0; i < 3; ++i) PumpMessages20ms();
  if (Vars.Infos_En_Cours == 32) Vars.Infos_En_Cours = DefaultInfoKind();
  std::unique_ptr<TTransitsWindows> window = TTransitsWindows::Create(*chart, 0);
  if (!window) return false;
  // The natal moment on the local clock of its place, said so.
  const QString title = QStringLiteral("Aspectarian %1, %2 %3")
                            .arg(chart->Chart.Names[D_nom], FormatJulDayText(1, chart->Second.Date.TrueJulDay),
                                 TimeScaleMark(false));
  TTransitsWindows* transits = window.get();
  const int index = m_list->AddWindowInSlot(title, SlotTransitsWindows, transits->KindName, QString(), std::move(window));
  if (!transits->AttachToWindow(m_list->Record(index).Id)) {
    m_list->FreeWindowObject(index);
    m_list->SetCurrentIndex(std::max(0, index - 1));
    return false;
  }
  m_list->Record(index).PageUrl = PathToFileUrl(transits->DocumentFile);
  // A second request for the same chart finds this list by its chart.
  m_list->Record(index).Description = ChartDescription(&chart->Chart);
  AddDocTab(index, true, m_list->Record(index).PageUrl);
  PumpMessages20ms();
  m_list->SetCurrentIndex(index);
  ShowDocTab(-1);
  SyncTabButtons();
  if (Vars.showDlgOptionsTransits) transits->OpenOptionsDialog(false);
  return true;
}

bool TMyrel_Astro_2::HandleDocumentWindowMessage(const TMessage& message) {
  switch (message.id) {
    case WM_BOOKEPHEMCOMMAND:
      return HandleBookEphemCommand(message);
    case WM_CLOSEDOCREFRESH: {
      // The page's close button names its window by the stable id.
      const int index = m_list->IndexOfId(TWindowId(message.w.toULongLong()));
      if (index >= 0) CloseWindow(index);
      // A window gone meanwhile closes nothing, but the empty state is checked all the same.
      if (m_list->Count() == 0 && ShowMainPageIfNoWindow() && !m_destroying) {
        ShowNoChartMenus();
        QCoreApplication::processEvents();
      }
      return true;
    }
    default:
      return false;
  }
}
