// The commands of the small technique dialogs: the options of returns (and the return
// chart recomputed with them), the planetary returns and the position search, which list
// dates and open a chart for each date ticked, and the astrological calculator.
#include "mainwindow/MainWindow.h"

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "chart/KeyAspects.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "texts/gui/TipsDialog.h"
#include "tools/DateSearchLists.h"
#include "tools/gui/Calculatrice.h"
#include "tools/gui/ReturnDialogs.h"
#include "tools/gui/TechniqueChoiceDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QMenu>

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

}  // namespace

void TMyrel_Astro_2::BuildTechniqueDialogItems() {
  QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"));
  if (!calcs) return;
  auto submenu = [this, calcs](const char* name) {
    QMenu* menu = findChild<QMenu*>(QLatin1String(name));
    if (!menu) {
      menu = NamedSubmenu(this, name);
      calcs->addMenu(menu);
    }
    return menu;
  };
  // An item another menu builder already made is connected, not made twice.
  auto item = [this](QMenu* menu, const char* name, void (TMyrel_Astro_2::*handler)()) {
    QAction* a = findChild<QAction*>(QLatin1String(name));
    if (!a) a = NamedMenuItem(menu, name);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    m_chartActions.push_back(a);
  };
  item(submenu("Rvolutions1"), "Rvolutionsplantaires1", &TMyrel_Astro_2::Rvolutionsplantaires1Click);
  item(submenu("Autrescalculs1"), "Recherche1", &TMyrel_Astro_2::Recherche1Click);
  item(submenu("Autrescalculs1"), "Calculatriceastrologique1", &TMyrel_Astro_2::Calculatriceastrologique1Click);
}

bool TMyrel_Astro_2::ReturnChartShown() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  return w && w->Event && T_chartWin_::IsReturnKind(w->Event->Chart.Kind);
}

void TMyrel_Astro_2::RecomputeReturnChart() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w || !w->Event || !T_chartWin_::IsReturnKind(w->Event->Chart.Kind)) return;
  TAstroEvent& event = *w->Event;
  const int division = event.Chart.VariantType;
  // Computed again in the zodiac now stored, which stays as it is.
  RecomputeDerivedChart(event);
  CollectKeyAspects(event);
  event.Chart.VariantType = Vars.ResetDCChart ? 0 : division;
  RefreshChartWindow(m_list->GetCurrentIndex());
  SendInitDateScript(-1, -1);
}

void TMyrel_Astro_2::ShowReturnOptions() {
  if (Vars.RSRLTrucAstuces && !ConfirmWithTip(this, QStringLiteral("astu_RSRL"), Vars.RSRLTrucAstuces)) return;
  TDlgOptionsRs dlg(this);
  dlg.HelpAction = [&dlg] {
    // The tip read again; its box is not stored from here.
    const auto tip = TDlgAstuces::Create(&dlg, QStringLiteral("astu_RSRL"), !Vars.RSRLTrucAstuces);
    tip->exec();
  };
  if (dlg.exec() != QDialog::Accepted) return;
  if (ReturnChartShown()) RecomputeReturnChart();
}

void TMyrel_Astro_2::SetReturnParallax(bool on) {
  // The page's topocentric box: the positions change, the zodiac stays.
  Vars.UseParallaxInRL = on;
  RecomputeReturnChart();
}

namespace {

int EventsYearNow() {
  return Vars.EventsYear >= 100 ? Vars.EventsYear : QDate::currentDate().year();
}

}  // namespace

void TMyrel_Astro_2::Rvolutionsplantaires1Click() {
  if (!m_list->IsFormChart(-1)) return;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  const TEphem natal = chart->Second;
  TPlaneChoice planets(this, LastReturnPlanet());
  if (planets.exec() != QDialog::Accepted || planets.Planet == 31) return;
  const int planet = planets.Planet;
  const int year = EventsYearNow();
  TDlgCyclesRev cycles(this, year, planet);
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

void TMyrel_Astro_2::Recherche1Click() {
  if (!m_list->IsFormChart(-1)) return;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  const TEphem natal = chart->Second;
  TDlgSearchPlaneReadings dlg(this, true);
  if (dlg.exec() != QDialog::Accepted) return;
  TDateList list;
  {
    TWaitCursor wait;
    list = PassageDates(natal, dlg.Point, dlg.StartDate, dlg.House > 0 ? dlg.House : 0, dlg.Sign, dlg.Degree);
  }
  if (!ListHasDates(list, "searchNone")) return;
  OpenTickedDates(list.dates);
}

void TMyrel_Astro_2::OpenTickedDates(const std::vector<double>& dates) {
  TDlgDatesEvent dlg(this, dates);
  if (dlg.exec() != QDialog::Accepted) return;
  // Each chart is cast from the chart shown when the list was made, on the clock of its
  // place at that moment (the dates are universal time).
  const int source = m_list->GetCurrentIndex();
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  const TTrueDate place = chart->Second.Date;
  for (double ut : dlg.SelectedDates()) {
    double local = ut - ZoneOffsetAt(place, ut);
    local = ut - ZoneOffsetAt(place, local);
    m_list->SetCurrentIndex(source);
    OpenChartAtDate(180, 107, local);
  }
}

void TMyrel_Astro_2::Calculatriceastrologique1Click() {
  if (!m_list->IsFormChart(-1)) return;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  TCalculatrice dlg(this, *chart);
  dlg.exec();
}
