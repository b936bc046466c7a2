// Another place for the chart shown: the page's city link ("changecity") relocates the
// current chart, and the return pages' city button ("_calc_changecityrs") computes the
// chart of the active wheel again at the place chosen.
#include "mainwindow/MainWindow.h"

#include "atlas/gui/SelectCityDlg.h"
#include "calculators/AstroCalculs.h"
#include "calculators/ChartQueries.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/KeyAspects.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"

namespace {

// The place the city dialog starts from: the chart's, or the edition's default place
// when the chart has none.
tcity PlaceToChangeFrom(const TTrueDate& date) {
  return date.City().CityName.trimmed().isEmpty() ? ToCity(Vars.VillePredefine) : date.City();
}

}  // namespace

bool TMyrel_Astro_2::ChangeChartCity() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return false;
  TAstroEvent& event = *w->Event;
  // A birth chart shown over itself is relocated as a whole: both records take the place.
  const bool natal = event.Chart.Kind == 107 && event.Chart.Date.Jjulien() == event.Second.Date.Jjulien();
  ActivateSelectedWheel(event);
  tcity city = PlaceToChangeFrom(event.Chart.Date);
  if (!ChooseCity(this, city)) {
    RestoreSelectedWheel(event);
    return false;
  }
  event.Chart.Date.SetCity(city);
  // The moment stays the same instant; the clock time shown is the new place's.
  SetTrueFromJulDay(event.Chart.Date);
  try {
    if (natal) {
      const TEphem moved = event.Chart;
      AssignEphems(event, moved, moved);
      ResetChart(event, false);
      event.Chart.Modified = true;
      event.Second.Modified = true;
    } else {
      event.Compute();
    }
  } catch (...) {
    // A failed computation leaves the chart at its new place with its old positions;
    // the page is built again below from what there is.
  }
  RestoreSelectedWheel(event);
  RefreshChartWindow(m_list->GetCurrentIndex());
  return true;
}

bool TMyrel_Astro_2::ChangeWheelCity() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return false;
  TAstroEvent& event = *w->Event;
  tcity city = PlaceToChangeFrom(event.Chart.Date);
  if (!ChooseCity(this, city)) return false;
  event.ArrangeVazEphems();
  // The chart of the active wheel (1 second, 2 third, 3 fourth, 4 fifth) is the one moved.
  const int wheel = m_list->GetActiveWheel(-1);
  if (wheel > 0)
    if (const TEphem* shown = event.WheelEphem(wheel + 1)) CopyEphem(shown, &event.Chart);
  const int division = event.Chart.VariantType;
  event.Chart.Date.SetCity(city);
  RecomputeDerivedChart(event);
  event.Chart.VariantType = Vars.ResetDCChart ? 0 : division;
  RefreshChartWindow(m_list->GetCurrentIndex());
  SendInitDateScript(-1, -1);
  return true;
}

bool TMyrel_Astro_2::ChangeReturnPlace() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w || !w->Event) return false;
  TAstroEvent& event = *w->Event;
  // Only a return is moved this way: the return falls at the same instant wherever one is.
  if (!IsSolarReturn(event) && !IsLunarReturn(event)) return false;
  tcity city = PlaceToChangeFrom(event.Chart.Date);
  if (!ChooseCity(this, city)) return false;
  event.Chart.Date.SetCity(city);
  // The same instant (UT), shown at the new place's clock; the houses read that clock
  // through the place's zone, so it is set before they are computed.
  SetTrueFromJulDay(event.Chart.Date);
  try {
    event.ComputeDomification(false);
    // Aspects to the angles follow the new houses.
    event.Work.AspectSignature.clear();
    event.ComputeAspects();
    CollectKeyAspects(event);
  } catch (...) {
    // The page is drawn again from what there is.
  }
  RedrawChartTab(m_list->GetCurrentIndex(), false);
  return true;
}
