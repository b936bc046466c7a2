#include "calculators/TechniqueCharts.h"

#include "calculators/CalcHoraire.h"
#include "calculators/DirectedPoints.h"
#include "chart/DerivedChartService.h"
#include "chart/SymbolicPoints.h"
#include "chart/TimeSearches.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Variables.h"

double ProgressedToLifeDate(double natalJulDay, double progressedJulDay) {
  if (progressedJulDay == 0) return 0;
  return natalJulDay + (progressedJulDay - natalJulDay) * 365.25;
}

namespace {

// The derived kinds the chart pages and wheels know for each technique.
int KindOfTechnique(int technique, int symbolicKind, int transitKind) {
  switch (technique) {
    case TechniqueProgressions: return 153;
    case TechniquePrimaryDirections: return 151;
    case TechniqueSolarArc: return 152;
    case TechniqueNaibod: return 131;
    case TechniqueSymbolic: return symbolicKind;
    default: return transitKind;
  }
}

// The clock time at the natal place of a moment in UT.
double ClockTimeAtPlace(const TTrueDate& place, double ut) { return ClockJulDayOfUt(place, ut); }

}  // namespace

void CastTechniqueChart(TAstroEvent& ev, int technique, double julianDay, int symbolicKind, int transitKind) {
  const TEphem natal = ev.Second;
  const bool symbolic = technique == TechniqueSymbolic && symbolicKind >= 91 && symbolicKind <= 94;
  if (technique < TechniqueProgressions || technique > TechniqueSymbolic ||
      (technique == TechniqueSymbolic && !symbolic)) {
    HoraryChartAt(ev, ClockTimeAtPlace(natal.Date, julianDay));
    ev.SetChartKind(transitKind);
    ev.Chart.Kind = uint8_t(transitKind);
    return;
  }

  ev.Chart = natal;
  TEphem& chart = ev.Chart;
  TTrueDate& date = chart.Date;
  // The directions are measured on the tropical zodiac; the daily dates make the
  // primary directions follow the day rather than the birthday of the year.
  const TKeptValue siderealKept(Vars.Opts[0]);
  const TKeptValue dailyKept(Vars.IsDailyDate);
  double shown = julianDay;
  switch (technique) {
    case TechniqueProgressions: {
      // The positions of the progressed day, with the natal houses kept while computing.
      Vars.IsDailyDate = false;
      chart.Kind = 106;
      date.SetJjulien(julianDay);
      date.SetTrueJulDay(ClockTimeAtPlace(natal.Date, julianDay));
      ev.Compute();
      shown = ProgressedToLifeDate(natal.Date.Jjulien(), julianDay);
      chart.ProgressedJulDay = julianDay;
      chart.DerivedJulDay = shown;
      chart.EventsYear = int16_t(JulDayYear(shown));
      date.SetJjulien(julianDay);
      break;
    }
    case TechniquePrimaryDirections:
      Vars.IsDailyDate = true;
      date.SetTrueJulDay(julianDay);
      date.SetJjulien(julianDay);
      chart.EventsYear = int16_t(RevJulYear(julianDay));
      RunPrimaryDirections(ev, 31);
      date.SetJjulien(julianDay);
      break;
    default: {
      Vars.Opts[0] = false;
      const int mode = technique;
      const int keptKind = ::TransitChartKind;
      if (symbolic) ::TransitChartKind = symbolicKind;
      for (int p = 0; p <= 30; ++p) {
        const double arc = PositionUnderModel(ev, mode, p, julianDay) - natal.Points[p].Longitude;
        TurnChartPoint(ev, p, arc);
      }
      ::TransitChartKind = keptKind;
      date.SetJjulien(julianDay);
      break;
    }
  }
  chart.IsDerived = true;
  date.SetTrueJulDay(ClockTimeAtPlace(natal.Date, shown));
  const int kind = KindOfTechnique(technique, symbolicKind, transitKind);
  ev.SetChartKind(kind);
  chart.Kind = uint8_t(kind);
}
