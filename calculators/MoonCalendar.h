#pragma once
// The lunar calendar of a month: the Moon's sign at the start of the month and each of
// its ingresses into a sign, placed in a month grid of six weeks (Monday to Sunday), and
// the quality of each sign for a chart, read from the natal Moon.
#include <vector>

class TTrueDate;

struct TMoonSignEntry {
  int Sign = 0;            // 1..12; 0 ends the list
  double LocalJulDay = 0;  // the moment, in the clock time of the place
  double UtJulDay = 0;
  int Day = 0;             // day of the month
  int Column = 0;          // 0 Sunday .. 6 Saturday
  int Row = 0;             // 1..6, a new row after each Sunday
};

// The column of a day and its row in the month grid whose first day has column `firstColumn`.
int MonthGridColumn(int day, int firstColumn);
int MonthGridRow(int day, int firstColumn);

// The entries of `month`/`year` in the clock time of the place of `place` (its zone
// history), in time order, closed by an entry of sign 0. An ingress on the first day
// stands in for the sign at the start of the month (one cell per day).
std::vector<TMoonSignEntry> MoonSignChanges(const TTrueDate& place, int month, int year);

// The Moon's sign (1..12) at a moment in UT, in the zodiac the settings use.
int MoonSignAt(double jdUt);

// 0..8, the quality of the Moon passing through `sign` for a natal Moon in
// `natalMoonSign`, counted as the house from the natal Moon: 2 the eighth, 3 the
// fourth and twelfth, 4 the second, fifth and ninth, 5 the first and seventh, 6 the
// third and sixth, 7 the tenth, 8 the eleventh; 0 when the natal Moon is unknown.
int MoonSignValue(int natalMoonSign, int sign);
