#include "calculators/CalcFixedProgs.h"

#include "calculators/CalcPhaseLune.h"
#include "calculators/DirectedPoints.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"

namespace {
// The mean synodic month, days.
constexpr double kSynodicMonth = 29.53058868;
}  // namespace

void TCalcFixedProgs::Calculate() {
  TEphem& chart = event.Chart;
  const int16_t year = chart.EventsYear;
  const double day = chart.Date.Jjulien();
  event.CopySecondToMain();
  const TEphem& natal = event.Second;
  const TSplitJulDay natalClock = SplitJulDay(natal.Date.GetTrueJulDay());
  event.SetChartKind(kind);
  chart.EventsYear = year;

  const int chosen = event.ChosenPoint;
  if (kind == 131) {
    chart.Label = GetResTextNum(9999);
  } else if (kind == 152) {
    event.AppendLabelText(399);
  } else if (kind == 161) {
    chart.Label += u' ' + GetResTextNum(8567) + QStringLiteral(" (") + PlanetName(chosen) + QStringLiteral(") ");
  }
  if (kind == 161 && chosen == 28) event.Work.Rate = LunationSunRate(event);
  chart.IsDerived = true;

  const double natalDay = natal.Date.Jjulien();
  const bool byDegrees = kind == 161 && (chosen == 31 || chosen == 255);
  // A step in degrees counts the exact years to the chart's moment; the other rates the
  // whole years to the target year.
  const double age = byDegrees ? (day - natalDay) / TropicalYearLength(day) : year - RevJulYear(natalDay);
  const double arc = age * event.Work.Rate;
  const bool cusps = event.Work.MoveCusps != 0;
  for (int p = 0; p <= (cusps ? 43 : 29); ++p)
    if (p != 30 && p != 31) TurnChartPoint(event, p, arc);
  if (cusps) {
    for (double& c : chart.Cusps) c = Mod360(c + arc);
    for (double& c : chart.HouseStarts) c = Mod360(c + arc);
  }

  // The chart stands on the birthday in the target year, at the natal time of day.
  TTrueDate& date = chart.Date;
  date.SetJjulien(JulDayInYear(year, date.Jjulien()));
  date.SetJjulien(date.DayStart() + natal.Date.GetFractionOfDay());
  date.SetTrueJulDay(date.DayStart() +
                     (natalClock.hour + natalClock.minutes / 60.0 + natalClock.seconds / 3600.0) / 24.0);
  if (byDegrees) {
    date.SetTrueJulDay(day);
    date.SetJjulien(day);
    chart.DerivedJulDay = day;
  }
}

double LunationSunRate(TAstroEvent& event) {
  const TEphem kept = event.Chart;
  TEphem& chart = event.Chart;
  const double natalDay = event.Second.Date.Jjulien();
  const int age = kept.EventsYear - JulDayYear(natalDay);
  event.CopySecondToMain();
  auto sunAtNewMoonFrom = [&](double day) {
    chart.Date.SetJjulien(day);
    chart.Date.SetTrueJulDay(day);
    chart.EventsYear = static_cast<int16_t>(JulDayYear(day));
    TCalcPhaseLune lunation(event, 0, 165);
    lunation.SetPhase(0);
    lunation.Calculate();
    return chart.Points[0].Longitude;
  };
  const double s1 = sunAtNewMoonFrom(natalDay + age);
  // The next new moon: a month after this one.
  const double s2 = sunAtNewMoonFrom(chart.Date.Jjulien() + 32);
  event.Chart = kept;
  event.AppendLabelText(460);
  // The Sun's way over the lunation, across 0 Aries as well.
  return Mod360(s2 - s1) / kSynodicMonth;
}
