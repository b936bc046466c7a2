#include "analysis/AnalyseNatal.h"

#include "calculators/AstroCalculs.h"

TAnalyseNatal::TAnalyseNatal(TAstroEvent& chart, const QString& listFile, bool importantOnly, int mode)
    : TAnalyseRs(chart, importantOnly, mode, listFile, true) {
  // The chart shown is the natal chart, whatever chart it was derived from.
  Chart->Second = chart.Chart;
  Chart->Second.VariantType = 0;
  Chart->Chart = Chart->Second;
  Options.Natal = true;
}

TEphem NatalChartAtCity(const TEphem& natal, const tcity& city) {
  TAstroEvent event;
  event.Chart = natal;
  event.Second = natal;
  TTrueDate& date = event.Chart.Date;
  // The moment stays (the julian day is UT); the civil time is the new place's.
  date.SetCity(city);
  date.SpecialZone = -24.0;
  SetTrueFromJulDay(date);
  event.ComputePositions();
  return event.Chart;
}
