#pragma once
// The progressed lunation cycle of a chart (secondary progressions, a day for a year):
// the twelve phases, every 30° of the progressed Moon's elongation from the progressed
// Sun, of the cycle under way on 1 January of a year, and the new moon that ends it.
#include <QString>

#include <vector>

class TAstroEvent;

// One phase.
struct TRecMoonProg {
  double Moment = 0;  // progressed Julian day (UT)
  double Date = 0;    // the day of life it stands for (UT): birth + (Moment − birth) × 365.25
  double Sun = 0, Moon = 0;  // progressed longitudes, degrees
  QString DateText;   // the date at the chart's place
};

// The thirteen phases (k × 30°, k = 0..12) of the progressed cycle under way on
// 1 January of `year`; empty when the ephemeris fails.
std::vector<TRecMoonProg> ComputeLunationYear(TAstroEvent& chart, int year);

// The page ("base-lunaisons.htm", or for print "base-lunaisons-print.htm") filled
// from the template's text: title, identity block, the twelve first phases.
QString BuildLunationPage(TAstroEvent& chart, const std::vector<TRecMoonProg>& phases, QString page,
                          const QString& title, bool forPrint);
