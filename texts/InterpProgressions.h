#pragma once
// The progressions page: a secondary (kind 153) or converse (154) progressed chart
// read through its progressed Moon — the phase of the progressed lunation, the
// Moon's sign and house, and the calendar dates between which each holds. Texts of
// source "LuneProg"; the page is written whole by the constructor.
#include "texts/InterpBase.h"

// Phase 1..8 of the lunation: the Moon's elongation ahead of the Sun in 45° steps.
int ProgressedLunationPhase(double sunLongitude, double moonLongitude);

// The periods, in progressed Julian days (UT), that hold the chart's progressed
// phase, Moon sign and Moon house: the first and the last instant on a 0.2-day grid
// around the chart's progressed moment that still have them.
struct TProgressedMoonPeriods {
  double PhaseStart = 0, PhaseEnd = 0;
  double SignStart = 0, SignEnd = 0;
  double HouseStart = 0, HouseEnd = 0;
};
TProgressedMoonPeriods ProgressedMoonPeriods(TAstroEvent& chart);
// The calendar day a progressed instant stands for: a day after birth for a year of life
// (backwards in a converse progression).
double ProgressedInstantToCalendar(TAstroEvent& chart, double progressedJd);

class TInterpProg : public TInterpBase {
public:
  TInterpProg(TAstroEvent& chart, const QString& chartPicture);
  ~TInterpProg() override;
  void Build() override;

private:
  void WriteCondition(const QString& condition, const QString& prefix = QString());
  QString CalendarText(double progressedJd);
};
