#pragma once
// The rulers of the moment of a chart as traditional astrology reads them: the planets
// ruling its planetary day, the first day of its month, the first day of its year and
// its planetary hour, each a chart point 0 (Sun) .. 6 (Saturn).

class TAstroEvent;

struct TMomentRulers {
  int Day = 31;
  int Month = 31;
  int Year = 31;
  int Hour = 31;  // 31 where the Sun does not rise
};

// The day ruler counts the planetary day from the last sunrise at the chart's place;
// the month's and the year's are the planetary rulers of the 1st of the chart's month
// and of 1 January of its year, at local noon there.
TMomentRulers MomentRulers(TAstroEvent& chart);
