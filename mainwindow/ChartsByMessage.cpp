// Charts that other windows ask the main window to open: a moment chosen in a list
// (transits, calendars, compared techniques) and an eclipse or event chart. Each
// becomes a chart tab of its own, opened by the same steps as a new chart.
#include "mainwindow/MainWindow.h"

#include "calculators/CalcHoraire.h"
#include "chart/AstroEvent.h"
#include "chart/IndianChart.h"
#include "foundation/ChartsHistory.h"
#include "foundation/DatedPlace.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"

namespace {

// The chart record's file comes first in the recent charts: inserted when absent, else
// exchanged with the first entry (the others keep their places).
void BringChartFileForward(const QString& file) {
  if (file.isEmpty()) return;
  QStringList& history = HistoryList();
  const int at = history.indexOf(file);
  if (at < 0)
    history.prepend(file);
  else if (at > 0)
    history.swapItemsAt(0, at);
}

// The clock time at the place is the chart's; its UT follows from the place's zone
// history at that moment, so a summer-time place shows the moment the sender meant.
void SetMomentAtPlace(TTrueDate& date, double localJd) {
  date.SetTrueJulDay(localJd);
  date.SetJjulien(GetLocalJulDay(date));
}

}  // namespace

bool TMyrel_Astro_2::HandleChartByMessage(const TMessage& message) {
  switch (message.id) {
    case WM_OPENCHARTFORDATE:
      if (message.w.canConvert<TEphem>()) OpenChartForDate(message.w.value<TEphem>(), message.l.value<TWindowId>());
      return true;
    case WM_OPENECLIPSECHARTS:
      if (message.w.canConvert<TEphem>() && message.l.canConvert<TEphem>())
        OpenEclipseCharts(message.l.value<TEphem>(), message.w.value<TEphem>());
      return true;
    case WM_OPENLUNATIONCHART:
      if (message.w.canConvert<TEphem>() && message.l.canConvert<TEphem>())
        OpenLunationChart(message.l.value<TEphem>(), message.w.value<TEphem>());
      return true;
    case WM_TRUTINERESULT:
      if (message.l.canConvert<TEphem>()) OpenTrutineResult(message.l.value<TEphem>(), message.w.toInt() == 0);
      return true;
    default:
      return false;
  }
}

int TMyrel_Astro_2::OpenChartTabByMessage(std::unique_ptr<T_chartWin_> w) {
  if (Vars.BoolIsBeginner) Vars.Infos_En_Cours = 57;
  ResetPageState(*w);
  T_chartWin_* chart = w.get();
  const QString file = chart->Event->Chart.FileName;
  const int index = ChartWindowTitle(std::move(w));
  m_list->SetCurrentIndex(index);
  try {
    chart->Recompute();
  } catch (...) {
  }
  BringChartFileForward(file);
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
  m_list->NotifyMenus();
  return index;
}

int TMyrel_Astro_2::OpenChartForDate(const TEphem& moment, TWindowId source) {
  const int sourceIndex = m_list->IndexOfId(source);
  TAstroEvent* from = m_list->IsValidIndex(sourceIndex) ? m_list->GetChartEvent(sourceIndex) : nullptr;
  auto w = std::make_unique<T_chartWin_>(true, &moment);
  TAstroEvent& event = *w->Event;
  Vars.RecTransChart.active = false;
  if (from) {
    // The moment is read against the source's natal chart, which the list was made from.
    from->Second.Kind = 107;
    event.LoadEphems(&moment, &from->Second, from->WheelEphem(3), from->WheelEphem(4), from->WheelEphem(5));
  } else {
    event.LoadEphems(&moment, &moment, nullptr, nullptr, nullptr);
  }
  SetMomentAtPlace(event.Chart.Date, moment.Date.GetTrueJulDay());
  event.Chart.Modified = false;
  event.Second.Modified = false;
  try {
    event.Work.AspectRefresh = -1;
    event.ComputeAspects();
    ComputeAshtakavarga(event);
  } catch (...) {
  }
  if (event.Chart.Kind >= 91 && event.Chart.Kind <= 94) event.ArrangeVazCharts();
  return OpenChartTabByMessage(std::move(w));
}

int TMyrel_Astro_2::OpenEclipseCharts(const TEphem& chart, const TEphem& second) {
  auto w = std::make_unique<T_chartWin_>(true, &chart);
  TAstroEvent& event = *w->Event;
  Vars.RecTransChart.active = false;
  event.LoadEphems(&chart, &second, nullptr, nullptr, nullptr);
  event.Chart.Kind = 170;
  const QString label = event.Chart.Label;
  try {
    TCalcHoraire calc(event, 0, 0, 105);
    calc.Calculate();
  } catch (...) {
  }
  event.Chart.Label = label;
  event.SetChartKind(170);
  event.Chart.Kind = 170;
  event.Chart.Modified = false;
  event.Second.Modified = false;
  return OpenChartTabByMessage(std::move(w));
}

// The charts the sky documents open: a progressed lunation phase beside the natal chart,
// and a candidate of the trutine of Hermes.
int TMyrel_Astro_2::OpenLunationChart(const TEphem& chart, const TEphem& natal) {
  auto w = std::make_unique<T_chartWin_>(true, &chart);
  TAstroEvent& event = *w->Event;
  event.LoadEphems(&chart, &natal, nullptr, nullptr, nullptr);
  // The positions of the progressed moment, under the date of life it stands for.
  const double moment = chart.ProgressedJulDay, life = chart.DerivedJulDay;
  TTrueDate& date = event.Chart.Date;
  date.SetJjulien(moment);
  date.SetTrueJulDay(ClockJulDayOfUt(date, moment));
  try {
    event.Compute();
  } catch (...) {
  }
  event.Chart.Kind = 153;
  event.Chart.ProgressedJulDay = moment;
  date.SetJjulien(moment);
  date.SetTrueJulDay(ClockJulDayOfUt(date, life));
  event.Chart.Modified = true;
  return OpenChartTabByMessage(std::move(w));
}

int TMyrel_Astro_2::OpenTrutineResult(const TEphem& chart, bool withBirthChart) {
  // Only the trutine window in front opens its results.
  const int current = m_list->GetCurrentIndex();
  if (!m_list->IsValidIndex(current) || m_list->Record(current).KindName != QLatin1String("Trutine")) return -1;
  TWindowObject* trutine = m_list->Record(current).Object;
  TAstroEvent* birth = trutine ? trutine->Chart() : nullptr;
  auto w = std::make_unique<T_chartWin_>(true, &chart);
  TAstroEvent& event = *w->Event;
  event.LoadEphems(&chart, withBirthChart && birth ? &birth->Chart : nullptr, nullptr, nullptr, nullptr);
  try {
    event.Compute();
  } catch (...) {
  }
  event.Chart.Modified = true;
  return OpenChartTabByMessage(std::move(w));
}
