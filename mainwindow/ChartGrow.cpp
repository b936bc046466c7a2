// One wheel of a page of separate wheels shown alone and large ("growchart"), and the
// way back to all the wheels. While a wheel is grown its chart is the tab's main chart
// and every chart of the tab is kept aside as it was, so that nothing computed on the
// grown wheel leaks into the others.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/MMTimer.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"

namespace {

// The charts kept when the wheel was grown go back into the tab; the main chart as it is
// now goes into the grown wheel when that is the third or fourth one (the first two are
// the charts themselves). The page mode comes back; the grown wheel is returned.
int RestoreGrownCharts(T_chartWin_& w) {
  TAstroEvent& event = *w.Event;
  const int wheel = w.ZoomWheel;
  TEphem* kept = nullptr;
  if (wheel == 2 || wheel == 3) NewEphemCopy(&event.Chart, kept);
  PEphem saved[5];
  for (int i = 0; i < 5; ++i) saved[i] = w.ZoomSavedEphems[size_t(i)];
  event.RestoreEphemsExcept(saved, -1);
  for (int i = 0; i < 5; ++i) {
    DisposeEphem(saved[i]);
    w.ZoomSavedEphems[size_t(i)] = nullptr;
  }
  if (kept) {
    if (TEphem* slot = event.WheelEphem(wheel + 1))
      MoveEphem(kept, slot);
    else
      DisposeEphem(kept);
  }
  Vars.Charts_kind = w.ZoomSavedChartsKind;
  return wheel;
}

}  // namespace

bool TMyrel_Astro_2::CanGrowChart() {
  const T_chartWin_* w = m_list->ChartWinAt(-1);
  return w && (w->ZoomActive || Vars.Charts_kind == 0 || Vars.Charts_kind == 5 || Vars.Charts_kind == 6);
}

void TMyrel_Astro_2::GrowChart(int wheel, bool refresh) {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  const int current = m_list->GetCurrentIndex();
  if (w && CanGrowChart()) {
    if (w->ZoomActive) {
      const char model = char(w->ZoomModel);
      const int grown = RestoreGrownCharts(*w);
      m_list->SetActiveWheel(0);
      RunPageScript(QStringLiteral("modelChart=") + QChar::fromLatin1(model));
      w->SetZoom(false, -1, -1, '0');
      if (refresh)
        RefreshChartWindow(current);
      else
        m_list->SetActiveWheel(grown);
      RunPageScript(QStringLiteral("$(\"#imgChart1\").hide();"));
    } else if (wheel >= 0 && wheel <= 3 && w->PanelEphem(wheel)) {
      m_timerTransits->SetEnabled(false);
      m_timerTransits->SetInterval(0);
      StopTransitAnimation(current);
      PEphem saved[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
      w->Event->SaveEphemsTo(saved);
      for (int i = 0; i < 5; ++i) {
        DisposeEphem(w->ZoomSavedEphems[size_t(i)]);
        w->ZoomSavedEphems[size_t(i)] = saved[i];
      }
      m_list->SetActiveWheel(wheel);
      const int savedKind = Vars.Charts_kind;
      const char model = w->ModelChartCode();
      if (const TEphem* shown = w->PanelEphem(wheel); shown && shown != &w->Event->Chart)
        CopyEphem(shown, &w->Event->Chart);
      Vars.Charts_kind = 2;
      RunPageScript(QStringLiteral("modelChart=0"));
      m_list->SetActiveWheel(0);
      RefreshChartWindow(current);
      ActualizeJsChart(current, 0);
      RunPageScript(QStringLiteral("modelChart=0; actualizeChart(activeChart, true);"));
      // Marked grown once its single wheel is on the page.
      w->SetZoom(true, savedKind, wheel, model);
    }
  }
  SendDateParamsScript(-1, -1);
}

void TMyrel_Astro_2::LeaveGrownChart(int index) {
  T_chartWin_* w = m_list->ChartWinAt(index);
  if (!w || !w->ZoomActive) return;
  const int grown = RestoreGrownCharts(*w);
  if (m_list->IsValidIndex(index)) m_list->Record(index).ActiveWheel = grown;
  w->SetZoom(false, -1, -1, '0');
}
