#pragma once
// The date helpers of the date-entry frame, under the names their callers use; each is
// the routine of JulianDate.h named beside it.
#include "foundation/JulianDate.h"

inline double NowJulDay() { return CurrentJulDay(); }
inline int DaysInMonth(int month, int year) { return MonthLengthOf(month, year); }
// October 1582 counts its 21 days.
inline int DaysInCalendarMonth(int month, int year) { return MonthLength(month, year); }
inline int YearOfJulDay(double jd) { return JulDayYear(jd); }
inline int MonthOfJulDay(double jd) { return JulDayMonth(jd); }
