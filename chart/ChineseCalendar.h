#pragma once
// The Chinese calendar indexes of a moment: the year in the twelve- and sixty-year
// cycles, the day and month branches, and the branch of the hour at China's time and
// at the place's own time.

// Indexes of a chart's moment, in the order the pages read them.
struct TChinesePillars {
  int YearIndex = 0;    // 0..11, 0 the Rat (Zi); the year changes at the Chinese new year
  int CycleIndex = 1;   // 1..60 in the sexagenary cycle, 1 Jia-Zi (1984, 1924)
  int DayIndex = 0;     // 0..11 branch of the day
  int MonthIndex = 0;   // 0..11 branch of the month (solar months)
  int LocalHour = 0;    // 0..11 branch of the hour at the place (civil or apparent solar time)
  int ChinaHour = 0;    // 0..11 branch of the hour in China (UTC+8, or apparent solar time there)
};

// The branch of an hour 0..23: 23 and 0 are the Rat, then one branch each two hours.
int ChineseHourBranch(int hour);

// The Julian day of 0h on the civil date of the Chinese new year of `year` (the day,
// in China, of the second new moon after the winter solstice of the year before);
// NaN when the ephemeris cannot give the moments.
double ChineseNewYearDay(int year);

// Apparent (true) solar time in hours at a longitude (degrees east) for a moment in
// UT given as a Julian day: the inverse of TrueSolarToUtHours.
double ApparentSolarHours(double jdUt, double longitude);
