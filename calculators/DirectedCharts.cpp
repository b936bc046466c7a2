#include "calculators/DirectedCharts.h"

#include "calculators/AstroCalculs.h"
#include "calculators/DirectedPoints.h"
#include "chart/DerivedChartService.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <cmath>

namespace {

bool g_updating = false;

class UpdatingScope {
public:
  UpdatingScope() { g_updating = true; }
  ~UpdatingScope() { g_updating = false; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;
};

}  // namespace

void UpdateDirectedChart(TAstroEvent& event, int kind) {
  if (g_updating) return;
  UpdatingScope updating;
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const int32_t variant = chart.VariantType;
  const double base = event.Work.ReferenceJulDay;

  double directed = base, elapsed = 0;
  if (kind != 153) {
    directed = date.DayStart() + HourOfJulDay(base) / 24.0 + 1e-6;
    if (directed < base - 2 || directed > base + TropicalYearLength(base)) {
      ShowErrorBox(GetResText(QStringLiteral("ErrProg")));
      directed = base;
    }
    elapsed = directed - base;
  }

  switch (kind) {
    case 122: {
      // The progressed Sun's mean motion for each day after the start.
      const double arc = elapsed * 0.936518437220512;
      date.SetJjulien(directed);
      for (int p = 0; p < PointCount; ++p) {
        if (p == 30 || p == 31) continue;
        chart.Points[p].Longitude = Mod360(event.ProgressionReferenceLongitudes[p] + arc);
        StoreDegreeEquatorial(event, p);
      }
      for (int h = 0; h < 12; ++h) chart.Cusps[h] = chart.Points[32 + h].Longitude;
      // The directed moment is in UT; the date's own field is the clock of the place.
      date.SetTrueJulDay(ClockJulDayOfUt(date, directed));
      chart.DerivedJulDay = directed;
      break;
    }
    case 153: {
      const double natalClock = DayFractionOfJulDay(event.Second.Date.GetTrueJulDay());
      date.SetJjulien(date.Jjulien() + natalClock);
      date.SetTrueJulDay(date.Jjulien());
      // Daily dates only for this step, put back even when the step fails.
      const TKeptValue dailyKept(Vars.IsDailyDate);
      Vars.IsDailyDate = true;
      chart.EventsYear = static_cast<int16_t>(JulDayYear(date.Jjulien()));
      StepDerivedChart(event, 0);
      break;
    }
    case 172: {
      // A turn of the sky for each year after the start, day by day.
      const double arc = elapsed * 0.002737909265 * 24.0 / 12.0 * M_PI;
      chart.RamcRad = event.ProgressionReferenceRamc + arc;
      chart.Names[Tp_sideral] = HoursToHmsText24(chart.RamcRad * 12.0 / M_PI);
      chart.Points[16].Longitude = Mod360(event.AscendantOfRamc(chart.GeoLatitudeRad, chart.RamcRad) * kRad);
      chart.Points[17].Longitude = event.LongitudeOfRightAscension(chart.RamcRad) * kRad;
      StoreDegreeEquatorial(event, 17);
      StoreDegreeEquatorial(event, 16);
      // The directed moment is in UT; the date's own field is the clock of the place.
      date.SetTrueJulDay(ClockJulDayOfUt(date, directed));
      chart.DerivedJulDay = directed;
      break;
    }
    case 212: {
      // An hour of the day for each twenty-fourth of a year after the start.
      const double hours = elapsed * 24.0 / TropicalYearLength(base);
      date.SetJjulien(base + hours / 24.0);
      date.SetTrueJulDay(ClockJulDayOfUt(date, date.Jjulien()));
      event.Compute();
      // The directed moment is in UT; the date's own field is the clock of the place.
      date.SetTrueJulDay(ClockJulDayOfUt(date, directed));
      chart.DerivedJulDay = directed;
      break;
    }
    case 214: {
      const double arc = elapsed * 0.9856076686;
      const int point = chart.DirectedPoint < PointCount ? chart.DirectedPoint : 0;
      date.SetJjulien(directed);
      chart.Points[point].Longitude = Mod360(event.Second.Points[point].Longitude + arc);
      StoreDegreeEquatorial(event, point);
      date.SetTrueJulDay(ClockJulDayOfUt(date, directed));
      chart.DerivedJulDay = directed;
      break;
    }
    default:
      break;
  }

  chart.DerivedDateJulDay = date.Jjulien();
  if (!Vars.ResetDCChart) chart.VariantType = variant;
  if (!DirectedChartsBusy()) SendToMain(WM_REDRAWACTIVE);
}
