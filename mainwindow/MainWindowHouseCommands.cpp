// The house commands that ask the user first (equal houses from a chosen point, houses
// derived from a house and a point), the switch between the wheel and the 90-degree dial
// with the recomputation of every open chart it needs, and the date-step pop-up of the
// chart pages (minute, hour, day, month, year).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartStars.h"
#include "chart/DerivedHouses.h"
#include "chart/IndianPeriods.h"
#include "chart/OrbSets.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/StartupInit.h"
#include "mainwindow/ThemesList.h"
#include "tools/gui/TechniqueChoiceDialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

// The charts drawn between two others (composite and mid-space kinds) keep their houses.
bool KindTakesNoChosenHouses(int kind) { return kind >= 136 && kind <= 138; }

// The busy cursor while every open chart is recomputed, put back on every path.
struct TBusyCursor {
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The step items of the pop-up and the unit each sets (3 a minute, 4 an hour).
struct TStepItem {
  const char* name;
  int unit;
};
constexpr TStepItem kStepItems[] = {{"Minutes1", 3}, {"Heures1", 4}, {"Jour1", 0}, {"Mois1", 1}, {"Anne1", 2}};

// Runs f(index, chart) for every chart window, each made the current window in turn.
template <class F>
void ForEachChartWindow(TThemesList& list, F&& f) {
  for (int i = 0; i < list.Count(); ++i) {
    T_chartWin_* w = list.ChartWinAt(i);
    if (!w || !w->Event) continue;
    list.SetCurrentIndex(i);
    f(i, *w->Event);
  }
}

}  // namespace

bool KindKeepsItsStars(int kind) {
  switch (kind) {
    case 102: case 122: case 131: case 136: case 137: case 138: case 139: case 140: case 141: case 142:
    case 145: case 152: case 161: case 163: case 169: case 174:
      return true;
    default:
      return false;
  }
}

void PutOwnHousesBack(TAstroEvent& event) {
  TEphem& c = event.Chart;
  c.Cusps = c.CuspTables[2];
  c.HouseStarts = c.CuspTables[3];
  event.RefreshCuspPoints();
}

void TMyrel_Astro_2::BuildHouseAndStepCommands() {
  auto act = [this](const char* menu, const char* item, auto handler, bool checkable) {
    QAction* a = AddCommandOnce(menu, nullptr, item, checkable);
    if (a) connect(a, &QAction::triggered, this, handler);
    return a;
  };
  act("Domification1", "Driver1", [this] { Driver1Click(); }, true);
  if (QAction* dial = act("Calculs1", "Echangercarteducielrouede90", [this] { Echangercarteducielrouede90Click(); }, false))
    m_chartActions.push_back(dial);

  // The date-step pop-up of the chart pages (a right-click on a chart's date).
  if (!findChild<QMenu*>(QStringLiteral("PopupPasTransits1"))) {
    auto* steps = new QMenu(this);
    steps->setObjectName(QStringLiteral("PopupPasTransits1"));
    for (const TStepItem& s : kStepItems) {
      QAction* a = NamedMenuItem(steps, s.name, true);
      const int unit = s.unit;
      connect(a, &QAction::triggered, this, [this, unit] {
        if (TAstroEvent* chart = m_list->Count() > 0 ? m_list->GetChartEvent(-1) : nullptr)
          SetStepUnit(chart->Chart.Kind, unit);
      });
    }
    connect(steps, &QMenu::aboutToShow, this, [this] { PopupPasTransits1Popup(); });
  }
}

void TMyrel_Astro_2::PopupPasTransits1Popup() {
  if (!m_list->IsFormChart(-1)) return;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  UpdateStepMenu(chart);
  SetStepUnit(chart->Chart.Kind, Vars.PasTransits);
}

// ---- Equal and derived houses ----

void TMyrel_Astro_2::Egales1Click() {
  if (!ChartCommandsAvailable() || !m_list->IsFormChart(-1)) return;
  const TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart || KindTakesNoChosenHouses(chart->Chart.Kind)) {
    // The check mark stays with the system in use.
    CheckHouseSystemMenu(Vars.UsedDomification);
    return;
  }
  TDlgPlanesEgales dialog(this);
  dialog.setWindowTitle(GetResText(QStringLiteral("egalsfrom")));
  if (dialog.exec() != QDialog::Accepted) {
    CheckHouseSystemMenu(Vars.UsedDomification);
    return;
  }
  Vars.EGALS_SAVE = uint8_t(dialog.Point);
  SetHouseSystem(2, true);
}

void TMyrel_Astro_2::Driver1Click() {
  const int remembered = m_list->GetCurrentIndex();
  const TAstroEvent* chart = ChartCommandsAvailable() && m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr;
  QAction* item = findChild<QAction*>(QStringLiteral("Driver1"));
  if (!chart || KindTakesNoChosenHouses(chart->Chart.Kind)) {
    if (item) item->setChecked(m_derivedHouses);
    return;
  }
  TDlgDeriverMaison1 dialog(this);
  // Cancel leaves the houses, and the menu, as they were.
  if (dialog.exec() != QDialog::Accepted) {
    if (item) item->setChecked(m_derivedHouses);
    return;
  }
  // Houses are derived from the chart's own houses, in its own system, even when derived
  // houses are shown already: the houses kept for "Annuler" stay the chart's own.
  if (m_derivedHouses && m_houseSystemBeforeDerive >= 0)
    Vars.UsedDomification = m_houseSystemBeforeDerive;
  else
    m_houseSystemBeforeDerive = Vars.UsedDomification;
  {
    const TBusyCursor busy;
    ForEachChartWindow(*m_list, [&](int i, TAstroEvent& event) {
      if (KindTakesNoChosenHouses(event.Chart.Kind)) return;
      if (m_derivedHouses) PutOwnHousesBack(event);
      DerivedHouses(event, dialog.Point, dialog.House, event.Chart.Points[16].Longitude);
      event.Work.AspectRefresh = -1;
      RedrawChartTab(i, i == remembered);
    });
  }
  m_list->SetCurrentIndex(remembered);
  ActivateDocTab(remembered);
  m_derivedHouses = true;
  if (QAction* undo = findChild<QAction*>(QStringLiteral("Revenirladomificationdebase1"))) undo->setEnabled(true);
  CheckHouseSystemMenu(Vars.UsedDomification);
}

// ---- The wheel and the 90-degree dial ----

void TMyrel_Astro_2::Echangercarteducielrouede90Click() {
  if (!ChartCommandsAvailable() || !m_list->IsFormChart(-1)) return;
  int type = 4;
  if (Vars.ChartType == 4) {
    type = m_savedDialChartType >= 0 && m_savedDialChartType != 4 ? m_savedDialChartType : 0;
    m_savedDialChartType = -1;
  } else if (Vars.Charts_kind == 0) {
    // The dial turns one chart: it cannot stand beside a second one.
    ShowWarningBox(GetResTextKey(QStringLiteral("2014-a")));
    return;
  } else {
    m_savedDialChartType = Vars.ChartType;
    Vars.Infos_En_Cours = 23;
  }
  Vars.ChartType = uint8_t(type);
  for (int i = 0; i < m_list->Count(); ++i)
    if (T_chartWin_* w = m_list->ChartWinAt(i)) w->SetChartType(Vars.ChartType);
  RecomputeAfterWheelStyle();
}

void TMyrel_Astro_2::RecomputeAfterWheelStyle() {
  const int remembered = m_list->GetCurrentIndex();
  // The points in use, and a step of a day.
  UpdateActivePointSet();
  if (const TAstroEvent* chart = m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr)
    SetStepUnit(chart->Chart.Kind, 0);
  else
    Vars.PasTransits = 0;
  const int houses = Vars.UsedDomification;
  // The orb sets of the configuration, the current chart's first.
  LoadOrbConfiguration();
  if (const TAstroEvent* chart = m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr)
    Orbes().SelectForKind(chart->Chart.Kind, false);
  // Every chart takes back its houses, its Part of Fortune, its periods and aspects.
  FreeSpriteCaches();
  ForEachChartWindow(*m_list, [&](int i, TAstroEvent& event) {
    // Directions and symbolic charts keep the houses of their own method, without a word.
    if (!KindKeepsItsHouses(event.Chart.Kind)) ApplyHouseSystemToWindow(i, houses);
    event.ComputePartOfFortune();
    if (event.Chart.Kind == 107) {
      event.ResetReferenceJd();
      if (event.Cycles) event.Cycles->CreateDasaExpert();
    }
    event.Work.AspectRefresh = -1;
    event.ComputeAspects();
  });
  Vars.UsedDomification = houses;
  // Each chart with its own orb set and its stars, then drawn again.
  ForEachChartWindow(*m_list, [&](int i, TAstroEvent& event) {
    Orbes().SelectForKind(event.Chart.Kind, true);
    if (!KindKeepsItsStars(event.Chart.Kind)) FixedStarPositions(event, event.StarComputation, event.Chart.Date.Jjulien());
    RedrawChartTab(i, i == remembered);
  });
  if (m_list->IsValidIndex(remembered)) {
    m_list->SetCurrentIndex(remembered);
    ActivateDocTab(remembered);
  }
}
