#include "calculators/CalcPhaseLune.h"

#include "calculators/EventChartDialogs.h"
#include "chart/ChartRoutines.h"
#include "chart/OrbSets.h"
#include "foundation/DatedPlace.h"
#include "foundation/Day1900.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

namespace {

// The 1900 day number (ephemeris time) of the chart date.
double ChartDayNumber(TAstroEvent& event) {
  const TSplitJulDay d = SplitJulDay(event.Chart.Date.Jjulien());
  return DateTimeToDay1900(d.day, d.month, d.year, d.hour, d.minutes, d.seconds + event.DeltaTSeconds());
}

// The exact moment (1900 day number, Universal Time) of a phase from its mean moment.
double RefinedPhase(TAstroEvent& event, int phase, double mean) {
  double t = mean, moon = 0;
  switch (phase) {
    case 0: event.RefineNewMoon(t); break;
    case 1: event.RefinePhaseTime(180, t, moon); break;
    case 2: event.RefinePhaseTime(90, t, moon); break;
    default: event.RefinePhaseTime(270, t, moon); break;
  }
  return t;
}

// The mean moment of a phase among the four of LunationPhaseTimes.
double MeanPhase(int phase, double newMoon, double fullMoon, double firstQuarter, double lastQuarter) {
  switch (phase) {
    case 0: return newMoon;
    case 1: return fullMoon;
    case 2: return firstQuarter;
    default: return lastQuarter;
  }
}

}  // namespace

bool TCalcPhaseLune::Prepare() {
  phase = 0;
  if (!TAstroCalculs::Prepare()) return false;
  if (kind != 162) return true;
  TEventChartDialogs* dialogs = EventChartDialogs();
  const std::optional<int> chosen = dialogs ? dialogs->AskLunarPhase(dialogCaption) : std::nullopt;
  if (!chosen || *chosen < 0 || *chosen > 3) return false;
  phase = static_cast<uint8_t>(*chosen);
  event.Chart.LunarPhaseKind = static_cast<TphaseLune>(*chosen);
  return true;
}

void TCalcPhaseLune::StepPeriod(int direction) {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  phase = chart.LunarPhaseKind;
  // Days from the phase moment into the lunation whose phase is wanted: forward a little
  // past the start of the next lunation; back to the middle of the previous one (the
  // mean lunation of a date is the one that began before it).
  static constexpr double kForward[4] = {31, 17, 24, 17};
  static constexpr double kBack[4] = {-15, -30, -22, -37};
  if (phase <= 3) date.SetJjulien(date.Jjulien() + (direction > 0 ? kForward[phase] : kBack[phase]));
  date.SetTrueJulDay(date.Jjulien());
  chart.EventsYear = static_cast<int16_t>(JulDayYear(date.Jjulien()));
}

void TCalcPhaseLune::Calculate() {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  date.SetJjulien(JulDayInYear(chart.EventsYear, date.Jjulien()));
  date.SetTrueJulDay(date.Jjulien());
  chart.IsDerived = true;
  event.SetChartKind(phase == 0 ? 165 : 162);

  event.Work.EphemerisDay = ChartDayNumber(event);
  double newMoon = 0, fullMoon = 0, firstQuarter = 0, lastQuarter = 0;
  LunationPhaseTimes(newMoon, fullMoon, firstQuarter, lastQuarter, event.Work.EphemerisDay);

  static constexpr int kTitles[4] = {452, 454, 453, 455};
  for (int i = 0; i < 4; ++i) chart.PhaseTitles[i] = GetResTextNum(457) + QStringLiteral(" - ") + GetResTextNum(kTitles[i]);
  chart.Label = chart.PhaseTitles[phase & 3];

  SetReturnSearch(false);
  const double t = RefinedPhase(event, phase, MeanPhase(phase, newMoon, fullMoon, firstQuarter, lastQuarter));
  const double moment = DayNumberToJulianDay(t);
  date.SetJjulien(moment);
  date.SetTrueJulDay(ClockJulDayOfUt(date, moment));
  event.Work.EphemerisDay = t;

  event.Compute();
  for (int p = 0; p <= 29; ++p) chart.Points[p].PartnerLongitude = chart.Points[p].Longitude;
  chart.Label = chart.PhaseTitles[phase & 3];
  Orbes().SelectForKind(chart.Kind, false);
  // The chart stays at the phase moment, which the callers read as the phase's date.
  date.SetJjulien(moment);
}

void LunationPhaseMoments(TAstroCalculs& calculator, double (&moments)[4]) {
  TAstroEvent& event = calculator.Event();
  TTrueDate& date = event.Chart.Date;
  const double keptDay = event.Work.EphemerisDay;
  date.SetJjulien(JulDayInYear(JulDayYear(date.Jjulien()), date.Jjulien()));
  const double ut = GetLocalJulDay(date);
  date.SetJjulien(ut);
  event.Chart.IsDerived = true;
  double mean[4] = {0, 0, 0, 0};  // new moon, full moon, first quarter, last quarter
  LunationPhaseTimes(mean[0], mean[1], mean[2], mean[3], ChartDayNumber(event));
  for (int phase = 0; phase < 4; ++phase) {
    const double jd = DayNumberToJulianDay(RefinedPhase(event, phase, mean[phase]));
    moments[phase] = ClockJulDayOfUt(date, jd);
  }
  // The refinements leave the date at their last ephemeris moment.
  date.SetJjulien(ut);
  event.Work.EphemerisDay = keptDay;
}
