// The main window's own numbered messages: the information panel, the menus, the
// redraws and the acknowledgements. The other handlers live beside the code they
// drive (dates, charts opened by message, document tabs, the second start).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chartfiles/gui/ChartFileSearches.h"
#include "foundation/ChartsHistory.h"
#include "foundation/Folders.h"
#include "foundation/MMTimer.h"
#include "foundation/FileUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"

#include <QAction>

const std::vector<quint32>& MainWindowWaitingMessages() {
  // Accepted and left without effect until the windows they serve are part of the program.
  static const std::vector<quint32> ids = {};
  return ids;
}

bool TMyrel_Astro_2::HandleOwnMessage(const TMessage& m, qint64& result) {
  result = 1;
  switch (m.id) {
    // Answers without effect: the sender only needs the message taken.
    case WM_STATUSTEXT:
    case WM_ACK_5E0F:
    case WM_ACK_5E2B:
    case WM_HELPCLOSED:
      return true;
    case WM_INTERPWINDOWACTIVE:
    case WM_IGNORED_5E10:
    case WM_IGNORED_5E12:
      result = 0;
      return true;
    case WM_CLEARMAINFLAG:
      m_pageGuideShown = false;
      result = 0;
      return true;
    case WM_SHOWOPTIONSDIALOG:
      ActionOptionsDlg1Execute();
      return true;
    case WM_OPENOPTIONSPAGE:
      OpenOptionsPage(m.w.toInt());
      return true;
    case WM_SHOWWINDOWLIST:
      Liste_des_thmes_ouvertsClick();
      return true;
    case WM_REACTIVATECHILD:
      m_startupRunning = false;
      RefreshMenus(true);
      return true;
    case WM_REFRESHMENUS:
      result = RefreshMenus(m.w.toLongLong() != 0) ? 1 : 0;
      return true;
    case WM_NOCHARTCHECK:
      if (m_list->Count() > 0 || (m_timerInitialization && m_timerInitialization->Enabled())) {
        result = 0;
        return true;
      }
      ShowNoChartMenus();
      return true;
    case WM_HISTORYCLEARED:
      RebuildRecentMenu();
      return true;
    case WM_SHOWBIRTHDAYS:
      if (m.w.toLongLong() == 1) ShowComingBirthdays();
      else CheckInfoPanelMenuItem();
      return true;
    case WM_FORWARDPAGECOMMAND: {
      // A chart link of an information window. Only the marker is compared without case:
      // the path keeps its own (file names differ by case here).
      const QString text = m.l.toString();
      const int at = text.indexOf(QStringLiteral("openlink:"), 0, Qt::CaseInsensitive);
      if (at >= 0) OpenChartFile(text.mid(at + 9).trimmed());
      return true;
    }
    case WM_PLANETARYPERIODS:
      ShowInfoPanel(0);
      return true;
    case WM_REDRAWACTIVE:
      if (m_destroying) return true;
      RedrawChartTab(-1);
      return true;
    case WM_REDRAWWINDOW: {
      const int index = m_list->IndexOfId(TWindowId(m.l.toULongLong()));
      result = 0;
      if (index < 0 || m_destroying) return true;
      if (T_chartWin_* w = m_list->ChartWinAt(index)) {
        if (w->TransitsActive) StopTransitAnimation(index);
        RefreshChartWindow(index);
      } else {
        m_list->SetCurrentIndex(index);
        LoadWindowPage(m_list->Record(index).PageUrl, true);
      }
      result = 1;
      return true;
    }
    case WM_SETTRANSITSTEP:
      // The kind in wParam decides whether daily dates follow the unit.
      SetStepUnit(int(m.w.toLongLong()), int(m.l.toLongLong() & 0xFF));
      return true;
    case WM_MULTICHARTSDIALOG:
    case WM_SHOWCHARTDESIGNS:
      Cartesmultiples1Click();
      return true;
    case WM_NATALINTERP:
      TriggerNamedAction(QStringLiteral("Interprtationtexte1"));
      return true;
    case WM_HORARYCHART:
      TriggerNamedAction(QStringLiteral("Astrologiehoraire1"));
      return true;
    case WM_SHOWCHARTINFO:
      BtnInfosthmClick();
      return true;
    case WM_SAVECHARTAS: {
      // wParam names the chart window (0: the current one); its natal record is saved,
      // a horary chart's own record.
      const TWindowId id = TWindowId(m.w.toULongLong());
      const int index = id == 0 ? m_list->GetCurrentIndex() : m_list->IndexOfId(id);
      T_chartWin_* w = m_list->ChartWinAt(index);
      result = 0;
      if (!w || !w->Event) return true;
      TAstroEvent& event = *w->Event;
      TEphem& record = event.Chart.Kind == 109 ? event.Chart : event.Second;
      if (!SaveChartAs(record)) return true;
      for (TEphem* r : {&event.Chart, &event.Second}) {
        r->FileName = record.FileName;
        r->Modified = false;
      }
      HistoryChanged() = true;
      result = 1;
      return true;
    }
    case WM_REFRESHINFOPANEL:
      // After the page's history moved, the panel beside the wheel is put back.
      if (m_list->IsFormChart(-1) && !m_destroying) PutInfoPanelHtml();
      return true;
    case WM_SHORTCUTKEY:
      result = RunShortcutKey(int(m.w.toLongLong()), int(m.l.toLongLong())) ? 1 : 0;
      return true;
    default:
      if (HandleSelectionMessage(m, result)) return true;
      if (HandleChartViewMessage(m)) return true;
      break;
  }
  for (quint32 id : MainWindowWaitingMessages())
    if (id == m.id) {
      result = 0;
      return true;
    }
  return false;
}
