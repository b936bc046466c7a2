// The cyclic charts of the VAZ method: the natal chart shown is cast again at a date of
// its 15-year or 15-month cycle, with the natal houses, in a chart tab of its own.
#include "tools/gui/VazCycleCharts.h"

#include "chart/AstroEvent.h"
#include "chart/CombinedCharts.h"
#include "foundation/DatedPlace.h"
#include "foundation/gui/WindowService.h"
#include "tools/gui/VazCyclesDlg.h"

#include <QApplication>
#include <QCursor>
#include <memory>

namespace {

// The cycles are read from a natal chart: a chart tab, not a document of the program.
// The chart of that tab; nullptr when none is shown.
TAstroEvent* VazCycleSource() {
  TWindowService* service = WindowService();
  return service && service->CurrentIsChartTab() ? service->CurrentChart() : nullptr;
}

}  // namespace

void Thmescyciques1Click() {
  TAstroEvent* source = VazCycleSource();
  if (!source) return;
  TdlgVAZCycles dlg(WindowService()->DialogParent(), source->Second.Date.TrueJulDay);
  if (dlg.exec() != QDialog::Accepted) return;
  const double jd = dlg.ChosenDate();
  // A list left without a selection gives no date: nothing to cast.
  if (jd == 0.0) return;
  OpenVazCycleChart(dlg.YearCycleChosen() ? 187 : 186, jd);
}

bool OpenVazCycleChart(int kind, double julianDay) { return OpenChartAtDate(kind, kind, julianDay); }

bool OpenChartAtDate(int kind, int computeKind, double julianDay) {
  const TAstroEvent* source = VazCycleSource();
  if (!source) return false;
  // Cast on a copy of the natal record: the new tab must not share the shown chart's records.
  const TEphem natal = source->Second;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TCursorBack {
    ~TCursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  TAstroEvent work;
  AssignEphems(work, natal, natal);
  work.Chart.StatusByte = 0;  // computed here, not on a later recompute
  TTrueDate& date = work.Chart.Date;
  date.TrueJulDay = julianDay;
  date.SetJjulien(UtOfClockJulDay(date, julianDay));
  work.SetChartKind(computeKind);
  work.Compute();
  work.SetChartKind(kind);
  work.Chart.DerivedJulDay = date.TrueJulDay;
  return WindowService()->OpenDerivedChart(work);
}
