#pragma once
// The arithmetic of the date-and-time panel: its own conversions between six
// fields and a Julian day, which let any field run one step outside its range
// so that the overflow carries into the next unit (day 32 is the 1st of the
// next month, minute 60 the next hour), and the reading of a 12-hour clock.

#include <QString>

struct TDateParts {
  int day = 0, month = 0, year = 0, hour = 0, minutes = 0, seconds = 0;
  bool operator==(const TDateParts&) const = default;
};

// Julian day of the six fields (Gregorian from 15 October 1582); fields out of
// their range carry.
double DateControlJulDay(const TDateParts& parts);
// The six parts of a Julian day (zeros for a value that is not a number).
TDateParts DateControlSplit(double jd);

// The hour shown on a 12-hour clock: 0 is shown as 12, 13 to 23 as 1 to 11.
int Hour12Display(int hour24);

// The panel's state as its fields show it.
struct TDateControlFields {
  int hourShown = 0;  // through Hour12Display in 12-hour mode
  int minutes = 0, seconds = 0;
  int date1 = 0, date2 = 0;  // day and month, or month and day (`formatDate` 1)
  int year = 0;
  QString amPm;  // "A.M." or "P.M." in 12-hour mode, empty in 24-hour mode
  bool operator==(const TDateControlFields&) const = default;
};

// The fields showing `jd`. `formatHour`: 0 24-hour, any other value 12-hour;
// `formatDate`: 0 day first, 1 month first.
TDateControlFields DateControlFieldsOf(double jd, int formatHour, int formatDate);

// A change of the fields (a step or a typed value) read against the value the
// panel held before: the new Julian day, already brought back into range.
double DateControlChange(double previousJd, const TDateControlFields& fields, int formatHour, int formatDate);

// What a date or time typed in whole names that does not exist, and in which field.
enum class TTypedFault {
  None,
  Day,          // day 0, or past the end of its month (29 February of a common year, 31 April)
  CalendarGap,  // 5 to 14 October 1582, which the Gregorian reform skipped
  Month,        // month 0 or 13
  Hour,         // hour outside 0..23, or outside 1..12 on a 12-hour clock
  Minutes,      // outside 0..59
  Seconds,      // outside 0..59
};

// The fault of a date as typed: the month first (a day cannot be judged without its
// month), then the day.
TTypedFault TypedDateFault(int day, int month, int year);
// The fault of a time as typed. `formatHour`: 0 24-hour, any other value 12-hour (hours
// 1 to 12, the half of the day given by the A.M./P.M. label).
TTypedFault TypedTimeFault(int hourShown, int minutes, int seconds, int formatHour);
