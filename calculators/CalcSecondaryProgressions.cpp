#include "calculators/CalcSecondaryProgressions.h"

#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <cmath>

void TCalcSecondaryProgressions::StepPeriod(int direction) {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const int d = direction < 0 ? -1 : (direction > 0 ? 1 : 0);
  date.SetJjulien(date.GetTrueJulDay());
  chart.EventsYear = static_cast<int16_t>(JulDayYear(date.Jjulien()));
  if (Vars.IsDailyDate || StepMovesByLength()) {
    date.SetJjulien(date.Jjulien() + d);
  } else {
    chart.EventsYear = static_cast<int16_t>(chart.EventsYear + d);
    date.SetJjulien(JulDayInYear(chart.EventsYear, date.Jjulien()));
  }
}

void TCalcSecondaryProgressions::Calculate() {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const bool converse = kind == 154;
  const int s = converse ? -1 : 1;
  event.SetChartKind(converse ? 154 : 153);
  event.AppendLabelText(converse ? 401 : 400);
  chart.IsDerived = true;

  // The natal moment B (UT) and the natal clock time of day D at the place.
  const double natal = event.Second.Date.Jjulien();
  const double zone = ZoneOffsetAtUt(date, natal);
  const double f = (natal - zone) - std::floor(natal - zone);
  const double timeOfDay = f >= 0.5 ? f - 0.5 : f + 0.5;
  const int year = chart.EventsYear;
  // The birthday in the target year, at the natal clock time.
  const double birthday = JulDayInYear(year, date.DayStart() + timeOfDay);

  SetReturnSearch(false);
  const int years = year - JulDayYear(natal);
  double progressed = natal + years * s;
  if (Vars.IsDailyDate) {
    // The progression advances day by day through the year.
    progressed = (date.Jjulien() - JulDayInYear(year, natal)) / 365.25 * s + natal + years * s;
  }
  date.SetJjulien(progressed);
  chart.ProgressedJulDay = progressed;
  date.SetTrueJulDay(progressed - zone);
  chart.DerivedJulDay = birthday;
  chart.ReferenceTrueJulDay = date.GetTrueJulDay();
  event.Compute();
  // The positions are those of the progressed day; the date shown is the birthday.
  date.SetJjulien(progressed);
  date.SetTrueJulDay(birthday);
}
