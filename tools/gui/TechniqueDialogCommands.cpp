// The commands of the small technique dialogs: the options of returns (and the return
// chart recomputed with them), the planetary returns and the position search, which list
// dates and open a chart for each date ticked, and the astrological calculator.
#include "tools/gui/TechniqueDialogCommands.h"

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/KeyAspects.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/TipsDialog.h"
#include "tools/DateSearchLists.h"
#include "tools/gui/Calculatrice.h"
#include "tools/gui/ReturnDialogs.h"
#include "tools/gui/TechniqueChoiceDialogs.h"
#include "tools/gui/VazCycleCharts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>

namespace {

// A list that came back empty says why.
bool ListHasDates(const TDateList& list, const char* nothingKey) {
  if (list.error == TDateListError::OutOfRange) {
    ShowErrorBox(GetResText(QStringLiteral("dateOutOfRange")));
    return false;
  }
  if (list.dates.empty()) {
    ShowInfoBox(GetResText(QLatin1String(nothingKey)));
    return false;
  }
  return true;
}

struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The chart of the current window when it is a chart tab; nullptr otherwise.
TAstroEvent* ChartOfChartTab() {
  TWindowService* service = WindowService();
  return service && service->CurrentIsChartTab() ? service->CurrentChart() : nullptr;
}

QWidget* DialogParent() { return WindowService() ? WindowService()->DialogParent() : nullptr; }

}  // namespace

bool ReturnChartShown() {
  const TAstroEvent* chart = ChartOfChartTab();
  return chart && IsReturnChartKind(chart->Chart.Kind);
}

void RecomputeReturnChart() {
  TAstroEvent* chart = ChartOfChartTab();
  if (!chart || !IsReturnChartKind(chart->Chart.Kind)) return;
  TAstroEvent& event = *chart;
  const int division = event.Chart.VariantType;
  // Computed again in the zodiac now stored, which stays as it is.
  RecomputeDerivedChart(event);
  CollectKeyAspects(event);
  event.Chart.VariantType = Vars.ResetDCChart ? 0 : division;
  WindowService()->RedrawCurrentChart();
}

void ShowReturnOptions() {
  if (Vars.RSRLTrucAstuces && !ConfirmWithTip(DialogParent(), QStringLiteral("astu_RSRL"), Vars.RSRLTrucAstuces))
    return;
  TDlgOptionsRs dlg(DialogParent());
  dlg.HelpAction = [&dlg] {
    // The tip read again; its box is not stored from here.
    const auto tip = TDlgAstuces::Create(&dlg, QStringLiteral("astu_RSRL"), !Vars.RSRLTrucAstuces);
    tip->exec();
  };
  if (dlg.exec() != QDialog::Accepted) return;
  if (ReturnChartShown()) RecomputeReturnChart();
}

void SetReturnParallax(bool on) {
  // The page's topocentric box: the positions change, the zodiac stays.
  Vars.UseParallaxInRL = on;
  RecomputeReturnChart();
}

namespace {

int EventsYearNow() {
  return Vars.EventsYear >= 100 ? Vars.EventsYear : QDate::currentDate().year();
}

}  // namespace

void Rvolutionsplantaires1Click() {
  TAstroEvent* chart = ChartOfChartTab();
  if (!chart) return;
  const TEphem natal = chart->Second;
  TPlaneChoice planets(DialogParent(), LastReturnPlanet());
  if (planets.exec() != QDialog::Accepted || planets.Planet == 31) return;
  const int planet = planets.Planet;
  const int year = EventsYearNow();
  TDlgCyclesRev cycles(DialogParent(), year, planet);
  cycles.setWindowTitle(GetResTextKey(QStringLiteral("2050")) + QStringLiteral(" ") + QString::number(year));
  if (cycles.exec() != QDialog::Accepted) return;
  TDateList list;
  {
    TWaitCursor wait;
    const int birthYear = SplitJulDay(natal.Date.Jjulien()).year;
    list = PlanetaryReturnDates(natal, planet, ReturnOffsetDays(planet, cycles.Offset, birthYear));
  }
  if (!ListHasDates(list, "retNone")) return;
  OpenTickedDates(list.dates);
}

void Recherche1Click() {
  TAstroEvent* chart = ChartOfChartTab();
  if (!chart) return;
  const TEphem natal = chart->Second;
  TDlgSearchPlaneReadings dlg(DialogParent(), true);
  if (dlg.exec() != QDialog::Accepted) return;
  TDateList list;
  {
    TWaitCursor wait;
    list = PassageDates(natal, dlg.Point, dlg.StartDate, dlg.House > 0 ? dlg.House : 0, dlg.Sign, dlg.Degree);
  }
  if (!ListHasDates(list, "searchNone")) return;
  OpenTickedDates(list.dates);
}

void OpenTickedDates(const std::vector<double>& dates) {
  TWindowService* service = WindowService();
  if (!service) return;
  TDlgDatesEvent dlg(service->DialogParent(), dates);
  if (dlg.exec() != QDialog::Accepted) return;
  // Each chart is cast from the chart shown when the list was made, on the clock of its
  // place at that moment (the dates are universal time).
  const TWindowId source = service->CurrentWindowId();
  TAstroEvent* chart = service->CurrentChart();
  if (!chart) return;
  const TTrueDate place = chart->Second.Date;
  for (double ut : dlg.SelectedDates()) {
    service->MakeWindowCurrent(source);
    OpenChartAtDate(180, 107, ClockJulDayOfUt(place, ut));
  }
}

void Calculatriceastrologique1Click() {
  TAstroEvent* chart = ChartOfChartTab();
  if (!chart) return;
  TCalculatrice dlg(DialogParent(), *chart);
  dlg.exec();
}
