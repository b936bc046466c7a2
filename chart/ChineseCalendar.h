#pragma once
// The Chinese calendar indexes of a moment: the year in the twelve- and sixty-year
// cycles, the day and month branches, and the branch of the hour at China's time and
// at the place's own time.

// Indexes of a chart's moment, in the order the pages read them.
struct TChinesePillars {
  int YearIndex = 0;    // 0..11, 0 the Rat (Zi); the year changes at the Chinese new year
  int CycleIndex = 1;   // 1..60 in the sexagenary cycle, 1 Jia-Zi (1984, 1924)
  int DayIndex = 0;     // 0..11 branch of the day, by the civil date at the place
  int MonthIndex = 0;   // 0..11 branch of the month (solar months, from the Sun's longitude)
  double MonthTermLongitude = 0;  // the Sun's longitude at the solar term that began the month
  double MonthStart = 0;          // UT julian day of that term (NaN when the ephemeris failed)
  int LocalHour = 0;    // 0..11 branch of the hour at the place (civil or apparent solar time)
  int ChinaHour = 0;    // 0..11 branch of the hour in China (UTC+8, or apparent solar time there)
};

// The place of a civil date in the sexagenary cycle of days, 0 (jia-zi) .. 59, from the
// Julian day number of the date (`civilDay`: any moment of that date on the civil clock).
// The day's branch is this index modulo 12, its stem modulo 10. The day begins at
// midnight of the civil clock.
int SexagenaryDayIndex(double civilDay);
// The branch of the solar month (0 the Rat .. 11 the Pig) in which the Sun stands at a
// tropical longitude: each month begins at a principal solar term, the Tiger's at 315°
// (Lichun), then every 30 degrees.
int SolarMonthBranch(double sunLongitude);
// The moment (UT) nearest to `nearUt` at which the Sun's apparent longitude reaches
// `longitude`; NaN when the ephemeris fails.
double SolarTermMoment(double longitude, double nearUt);

// The branch of an hour 0..23: 23 and 0 are the Rat, then one branch each two hours.
int ChineseHourBranch(int hour);

// The Julian day of 0h on the civil date of the Chinese new year of `year` (the day,
// in China, of the second new moon after the winter solstice of the year before);
// NaN when the ephemeris cannot give the moments.
double ChineseNewYearDay(int year);

// Apparent (true) solar time in hours at a longitude (degrees east) for a moment in
// UT given as a Julian day: the inverse of TrueSolarToUtHours.
double ApparentSolarHours(double jdUt, double longitude);
