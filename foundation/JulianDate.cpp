/*
 * Converts between Julian days and calendar fields through the Swiss Ephemeris and turns them into
 * date and time texts. Encoding picks the calendar from the date, decoding from the day, with the
 * same change in October 1582. Most functions that take a day apart pass through SplitJulDay,
 * which cuts the time and does not round it, so small margins are added before cutting. Date order
 * and clock come from the shared options in Vars. TJulianDate holds a day and its fields side by
 * side: SetJjulien fills the fields from the day, while the field setters leave the day as it was
 * until GetByIndex encodes it anew.
 */
#include "foundation/JulianDate.h"

#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <swephexp.h>

namespace {

// The sign is kept: -1.25 gives -0.25.
double Frac(double x) { return x - std::trunc(x); }

// 12-hour clock, indexed by the hour 0..24.
const int kHour12[25] = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// 24 stays 24, as the table has an entry for it and the suffixes count it as midnight. Other hours
// are wrapped into 0..23: 25 gives 1, -1 gives 23.
int TableHour(int hour) {
  if (hour >= 0 && hour <= 24) return hour;
  return ((hour % 24) + 24) % 24;
}
// Midnight (0 or 24) is 12 A.M. and noon is 12 P.M.
const char* LongSuffix(int hour) {
  const int h = TableHour(hour);
  return (h < 12 || h == 24) ? "A.M." : "P.M.";
}
const char* ShortSuffix(int hour) {
  const int h = TableHour(hour);
  return (h < 12 || h == 24) ? "AM" : "PM";
}

// 4 October 1582 was followed by 15 October. The dates 5 to 14 between them count as Julian here,
// so 10 October encodes to the day that decodes as 20 October.
int CalendarFlagOf(int day, int month, int year) {
  if (year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day < 15)))) return JulianCalendarFlag;
  return GregorianCalendarFlag;
}

}  // namespace

// The caller chooses the calendar here; JulDayOf and JulDayOfDateTime derive it from the date.
// Note the month-first order of the parameters.
double JulDay(int month, int day, int year, int calendarFlag, double hour) {
  return swe_julday(year, month, day, hour, calendarFlag);
}

double JulDayOf(int day, int month, int year) {
  return swe_julday(year, month, day, 0.0, CalendarFlagOf(day, month, year));
}

double JulDayOfDateTime(int day, int month, int year, int hour, int minutes, int seconds) {
  const double h = hour + minutes / 60.0 + seconds / 3600.0;
  return swe_julday(year, month, day, h, CalendarFlagOf(day, month, year));
}

// Adding 0.5 moves the change of the whole number from noon to midnight: 0h on 15 October 1582 is
// 2299160.5, gives 2299161 and is the first moment to pass.
bool IsGregorianJulDay(double jd) { return std::trunc(jd + 0.5) >= 2299161.0; }

bool RevJulDay(double jd, int calendarFlag, int16_t& year, int16_t& month, int16_t& day, double& hour) {
  // swe_revjul has no error result; a day it cannot represent is refused here.
  if (!std::isfinite(jd) || jd < -3.0e7 || jd > 3.0e7) {
    year = 1950;
    month = 1;
    day = 1;
    hour = 12.0;
    return false;
  }
  int y = 0, m = 0, d = 0;
  double h = 0;
  swe_revjul(jd, calendarFlag, &y, &m, &d, &h);
  year = int16_t(y);
  month = int16_t(m);
  day = int16_t(d);
  hour = h;
  return true;
}

namespace {
// The clock's minutes and seconds of a time of day in hours, cut (a time of day is never
// rounded into the next day here).
int MinutesPart(double x) { return int(std::trunc(std::fabs(Frac(x)) * 60)); }
// For 7.5125 h the fraction makes 1845 seconds, and the remainder by 60 is 45.
int SecondsPart(double x) { return int(int64_t(std::trunc(std::fabs(Frac(x) * 3600))) % 60); }
}  // namespace

void SplitJulDay(double jd, int16_t& day, int16_t& month, int16_t& year, int16_t& hour, int16_t& minutes,
                 int16_t& seconds, int16_t& weekDay) {
  double h = 0;
  const bool ok = RevJulDay(jd, IsGregorianJulDay(jd) ? GregorianCalendarFlag : JulianCalendarFlag, year, month,
                            day, h);
  if (!ok) return;  // 1 January 1950 stands; the time fields keep what they held
  // Near day 2450000 a double moves in steps of about 0.00004 s, so 7:00:00 can come back slightly
  // below 7 h and would be cut to 6:59. The margins, 0.000036 s for hour and minutes and 0.0036 s
  // for seconds, lift it back first.
  hour = int16_t(std::trunc(h + 0.00000001));
  minutes = int16_t(MinutesPart(h + 0.00000001));
  seconds = int16_t(SecondsPart(h + 0.000001));
  weekDay = int16_t(WeekDayOfJulDay(jd));
}

void SplitJulDayInt(double jd, int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minutes,
                    int32_t& seconds, int32_t& weekDay) {
  // The copies start from the caller's values because SplitJulDay leaves the time fields untouched
  // when the day is refused; the caller then gets its own back.
  int16_t d = int16_t(day), m = int16_t(month), y = int16_t(year), h = int16_t(hour), mi = int16_t(minutes),
          s = int16_t(seconds), w = int16_t(weekDay);
  SplitJulDay(jd, d, m, y, h, mi, s, w);
  day = d;
  month = m;
  year = y;
  hour = h;
  minutes = mi;
  seconds = s;
  weekDay = w;
}

TSplitJulDay SplitJulDay(double jd) {
  // For a refused day the defaults of the record remain in the time fields: 1 January 1950, 0h,
  // week day 0.
  TSplitJulDay r;
  SplitJulDayInt(jd, r.day, r.month, r.year, r.hour, r.minutes, r.seconds, r.weekDay);
  return r;
}

void JulDayToDMY(double jd, int16_t& day, int16_t& month, int16_t& year) {
  int16_t h = 0, mi = 0, s = 0, w = 0;
  SplitJulDay(jd, day, month, year, h, mi, s, w);
}
void JulDayToDMY2(double jd, int16_t& day, int16_t& month, int16_t& year) { JulDayToDMY(jd, day, month, year); }
void JulDayToDMYInt(double jd, int32_t& day, int32_t& month, int32_t& year) {
  const TSplitJulDay r = SplitJulDay(jd);
  day = r.day;
  month = r.month;
  year = r.year;
}
void JulDayToDMYInt2(double jd, int32_t& day, int32_t& month, int32_t& year) { JulDayToDMYInt(jd, day, month, year); }

int RevJulYear(double jd) { return SplitJulDay(jd).year; }
int JulDayYear(double jd) { return SplitJulDay(jd).year; }
int YearFromJulDay(double jd) { return SplitJulDay(jd).year; }
int JulDayMonth(double jd) { return SplitJulDay(jd).month; }
int DayOfJulDay(double jd) { return SplitJulDay(jd).day; }
int DayFromJulDay(double jd) { return SplitJulDay(jd).day; }

// The exact hour with its fraction, without the margin that HourOfJulDayInt gets from SplitJulDay.
// A refused day gives 12.
double HourOfJulDay(double jd) {
  int16_t y, m, d;
  double h = 0;
  RevJulDay(jd, IsGregorianJulDay(jd) ? GregorianCalendarFlag : JulianCalendarFlag, y, m, d, h);
  return h;
}
int HourOfJulDayInt(double jd) { return SplitJulDay(jd).hour; }
// Counted from midnight, not from the noon at which the Julian day changes: 2451545.0 gives 0.5.
double DayFractionOfJulDay(double jd) { return HourOfJulDay(jd) / 24.0; }

// Takes the date and encodes it again at 0h, so 2451545.0 (noon) gives 2451544.5.
double JulDayAtMidnight(double jd) {
  int16_t y, m, d;
  double h = 0;
  RevJulDay(jd, IsGregorianJulDay(jd) ? GregorianCalendarFlag : JulianCalendarFlag, y, m, d, h);
  return JulDayOf(d, m, y);
}
double JulDayAtMidnight2(double jd) { return JulDayAtMidnight(jd); }

// 29 February moved into a common year runs over into 1 March.
double JulDayInYear(int year, double jd) {
  const TSplitJulDay r = SplitJulDay(jd);
  return JulDayOfDateTime(r.day, r.month, year, r.hour, r.minutes, r.seconds);
}

// The day number is kept and a surplus runs on: 31 January 2023 becomes "31 February", which is 3
// March. The time of day is kept to the whole second.
double NextMonthJulDay(double jd) {
  TSplitJulDay r = SplitJulDay(jd);
  if (++r.month > 12) {
    r.month = 1;
    ++r.year;
  }
  return JulDayOfDateTime(r.day, r.month, r.year, r.hour, r.minutes, r.seconds);
}

double PrevMonthJulDay(double jd) {
  TSplitJulDay r = SplitJulDay(jd);
  if (--r.month < 1) {
    r.month = 12;
    --r.year;
  }
  return JulDayOfDateTime(r.day, r.month, r.year, r.hour, r.minutes, r.seconds);
}

// As NextMonthJulDay, but the result is at 0h.
double SameDayNextMonth(double jd) {
  TSplitJulDay r = SplitJulDay(jd);
  if (++r.month > 12) {
    r.month = 1;
    ++r.year;
  }
  return JulDayOf(r.day, r.month, r.year);
}

// 0 is Sunday. Of the 1.5, the half moves the change of day to midnight and the 1 sets the start
// of the week: 2451545.0 (Saturday, 1 January 2000) gives 2451546.5, modulo 7 is 6.5, cut to 6.
int WeekDayOfJulDay(double jd) { return int(std::trunc(FloatMod(jd + 1.5, 7))); }

// February has 29 days in 1500 and 2000, 28 in 1900. Year 0 and negative multiples of 4 are leap
// years too, as their remainder is 0.
int MonthLengthOf(int month, int year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // Every fourth year is a leap year up to 1582 (Julian calendar, 1500 included).
      if (year % 4 != 0 || (year % 100 == 0 && year % 400 != 0 && year > 1582)) return 28;
      return 29;
    default:
      return 31;
  }
}

// October 1582 has 21 days, as 5 to 14 were left out; its last day still bears the number 31,
// which MonthLengthOf returns.
int MonthLength(int month, int year) {
  const int n = MonthLengthOf(month, year);
  return (month == 10 && year == 1582) ? n - 10 : n;
}

int DaysInMonthOfJulDay(double jd) {
  const TSplitJulDay r = SplitJulDay(jd);
  return MonthLengthOf(r.month, r.year);
}

// "14/03/1971 07:00" gives 14, 3 and 1971; the text after the blank is ignored. Ranges are not
// checked here (IsValidDmy does that), and jd is written only on success.
bool ParseDateText(const QString& text, double& jd) {
  QString s = text;
  bool ok = true;
  // Takes the text before the next "/" and leaves the rest in s for the next part, so the calls
  // must follow the order of the text.
  auto readPart = [&](int& value) {
    const int p = s.indexOf('/');
    if (p < 0) {
      value = 0;
      return;
    }
    bool partOk = false;
    value = s.left(p).trimmed().toInt(&partOk);
    ok = ok && partOk;
    s = s.mid(p + 1);
  };
  int day = 0, month = 0, year = 0;
  readPart(day);
  readPart(month);
  if (!s.isEmpty() && s.at(0).isDigit()) {
    const int blank = s.indexOf(' ');
    bool partOk = false;
    year = (blank < 0 ? s : s.left(blank)).trimmed().toInt(&partOk);
    ok = ok && partOk;
  }
  if (!ok) return false;
  jd = JulDayOf(day, month, year);
  return true;
}

// A date that does not exist comes back as another one: 31 April returns as 1 May, 10 October 1582
// as 20 October.
bool IsValidDmy(int day, int month, int year) {
  const TSplitJulDay r = SplitJulDay(JulDayOf(day, month, year));
  return r.day == day && r.month == month && r.year == year;
}

// Going through the Julian day carries every surplus upwards: 23 h 75 min becomes 0 h 15 of the
// next day. A year outside the limits is reported to the user and set to the nearer limit before
// that.
void NormalizeDateTime(int& day, int& month, int& year, int& hour, int& minutes, int& seconds) {
  if (year < -5401 || year > 5399) {
    ShowErrorBox(GetResTextNum(8635));
    year = year < -5401 ? -5401 : 5399;
  }
  // The ten-thousandth of a minute keeps 59.9999... from falling back a minute.
  const double jd = JulDayOf(day, month, year) + (hour + (minutes + 0.0001) / 60.0 + seconds / 3600.0) / 24.0;
  int w = 0;
  SplitJulDayInt(jd, day, month, year, hour, minutes, seconds, w);
}

void DecodeNow(int& day, int& month, int& year, int& hour, int& minutes, int& seconds) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  day = d.day();
  month = d.month();
  year = d.year();
  hour = t.hour();
  minutes = t.minute();
  seconds = t.second();
}

// Local clock time, not universal time. The milliseconds are dropped, and the added 0.00001 day
// (0.864 s) keeps a later split from falling back into the previous second.
double CurrentJulDay() {
  int d, m, y, h, mi, s;
  DecodeNow(d, m, y, h, mi, s);
  return JulDayOfDateTime(d, m, y, h, mi, s) + 0.00001;
}

int CurrentYear() { return QDate::currentDate().year(); }

double FloatSign(double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); }
double FloatInt(double x) { return x - Frac(x); }

// b must be positive. 370 by 360 gives 10; -30 gives -30 + 360 + 0 = 330; -720 gives -720 + 360 +
// 720 = 360, which the step below brings to 0.
double FloatMod(double a, double b) {
  if (a == 0) return 0;
  double r;
  if (a > 0)
    r = a - b * FloatInt(a / b);
  else
    r = a + b + b * std::fabs(FloatInt(a / b));
  // A whole multiple of b (or a rounding at the edge) gives 0, never b.
  if (r >= b) r -= b;
  // A quotient rounded up to a whole number can leave a tiny negative rest. Adding b to it may
  // round to b itself, hence the last test.
  if (r < 0) r += b;
  if (r >= b) r = 0;
  return r;
}

// The modulus comes first here, the reverse of FloatMod.
int FloatModToInt(int b, double a) { return int(std::trunc(FloatMod(a, b))); }

// llrint follows the rounding mode in force, by default halves to even: 2.5 gives 2, 3.5 gives 4.
int64_t RoundHalfEven(double x) { return std::llrint(x); }

// The sign stands outside the four digits: year -44 is written "-0044".
QString DateText(int day, int month, int year) {
  if (Vars.FormatCalendar == 1) return QString::asprintf("%.2d/%.2d/%.4d", month, day, year);
  return QString::asprintf("%.2d/%.2d/%.4d", day, month, year);
}

// On the 12-hour clock 0:05 reads "12:05 A.M."; on the other the hour is written as given, 24
// included.
QString TimeTextHm(int hour, int minutes) {
  if (Vars.FormatHour == 1)
    return QString::asprintf("%.2d:%.2d %s", kHour12[TableHour(hour)], minutes, LongSuffix(hour));
  return QString::asprintf("%.2d:%.2d", hour, minutes);
}

QString TimeTextHms(int hour, int minutes, int seconds) {
  if (Vars.FormatHour == 1)
    return QString::asprintf("%.2d:%.2d:%.2d %s", kHour12[TableHour(hour)], minutes, seconds, LongSuffix(hour));
  return QString::asprintf("%.2d:%.2d:%.2d", hour, minutes, seconds);
}

// 14:05:09 gives "02h05m09-PM" or "14h05m09", without the colons that Windows file names do not
// allow.
QString TimeTextHmsLetters(int hour, int minutes, int seconds) {
  if (Vars.FormatHour == 1)
    return QString::asprintf("%.2dh%.2dm%.2d-%s", kHour12[TableHour(hour)], minutes, seconds, ShortSuffix(hour));
  return QString::asprintf("%.2dh%.2dm%.2d", hour, minutes, seconds);
}

QString FormatJulDay(bool withTime, double jd) {
  // The margin is 0.00864 s; minutes are cut, so 07:59:59 still shows 07:59.
  const TSplitJulDay r = SplitJulDay(jd + 0.0000001);
  const QString date = DateText(r.day, r.month, r.year);
  return withTime ? date + " " + TimeTextHm(r.hour, r.minutes) : date;
}

QString FormatJulDayDashed(double jd) {
  const TSplitJulDay r = SplitJulDay(jd + 0.000001);
  const QString time = TimeTextHmsLetters(r.hour, r.minutes, r.seconds);
  if (Vars.FormatCalendar == 1) return QString::asprintf("%.2d-%.2d-%.4d ", r.month, r.day, r.year) + time;
  return QString::asprintf("%.2d-%.2d-%.4d ", r.day, r.month, r.year) + time;
}

QString TimeScaleMark(bool universal) { return GetResText(universal ? QStringLiteral("tmut") : QStringLiteral("tmlocal")); }

QString FileTimeScaleMark(bool universal) {
  return GetResText(universal ? QStringLiteral("tmut") : QStringLiteral("tmfilelocal"));
}

QString ChartFileDateText(double localJd) { return FormatJulDayDashed(localJd) + u' ' + FileTimeScaleMark(false); }

QString DateStrOfJulDay(double jd) { return FormatJulDay(false, jd); }
QString DateStrOfJulDay2(double jd) { return FormatJulDay(false, jd); }
QString DateHmText(double jd) { return FormatJulDay(true, jd); }

QString DayMonthHtml(double jd) {
  const TSplitJulDay r = SplitJulDay(jd + 0.0000001);
  if (Vars.FormatCalendar == 1) return QString::asprintf("&nbsp;%.2d/%.2d", r.month, r.day);
  return QString::asprintf("&nbsp;%.2d/%.2d", r.day, r.month);
}

// Month first whatever the calendar option says: 14 March 1971 gives "0314.1971".
QString MonthDayYearStamp(double jd) {
  const TSplitJulDay r = SplitJulDay(jd + 0.0000001);
  return QString::asprintf("%.2d%.2d.%.4d", r.month, r.day, r.year);
}

QString TimeStrOfJulDay(double jd) {
  const TSplitJulDay r = SplitJulDay(jd + 0.0000001);
  return TimeTextHm(r.hour, r.minutes);
}

QString FormatJulDayText(int mode, double jd) {
  const TSplitJulDay r = SplitJulDay(jd + 0.0000001);
  const QString date = DateText(r.day, r.month, r.year);
  const QString weekDay = GetResTextKey(QStringLiteral("js%1").arg(r.weekDay < 0 ? 0 : r.weekDay));
  switch (mode) {
    case 0: return date;
    // The week day stands before the date here, after it in TJulianDate::FormatText.
    case 3: return weekDay + " " + date;
    case 1: return date + " " + TimeTextHm(r.hour, r.minutes);
    case 4: return weekDay + " " + date + " " + TimeTextHm(r.hour, r.minutes);
    case 6: return QString::asprintf("%.2d:%.2d", r.hour, r.minutes);
    default: return date + " " + TimeTextHms(r.hour, r.minutes, r.seconds);
  }
}

QString WeekdayNameOfJulDay(double jd) {
  return GetResTextKey(QStringLiteral("js%1").arg(int(std::trunc(FloatMod(jd + 1.5, 7)))));
}

// 12 is taken off once, so 13..24 are covered and a larger month is not.
QString MonthNameOf(int month) {
  if (month > 12) month -= 12;
  // Texts 7093 to 7104 are January to December.
  constexpr int kJanuaryText = 7093;
  return GetResTextNum(month - 1 + kJanuaryText);
}

QString MonthNameOfJulDay(double jd) { return MonthNameOf(SplitJulDay(jd).month); }

QString MonthNameWithDe(int month) {
  if (month > 12) month -= 12;
  if (Language() == LangEnglish) return FormatResTextNum(2517, MonthNameOf(month).toLower());
  // Month 0 has no name: MonthNameOf would ask for the text before January's.
  if (month == 0) return QString();
  const QString name = MonthNameOf(month).toLower();
  // "avril", "août" and "octobre" begin with a vowel and take "d'".
  return (month == 4 || month == 8 || month == 10) ? "d'" + name : "de " + name;
}

QString MonthYearText(double jd) {
  const TSplitJulDay r = SplitJulDay(jd);
  return MonthNameOf(r.month).toLower() + " " + QString::number(r.year);
}

// ---------------------------------------------------------------------------

TJulianDate::TJulianDate() {
  // This changes the shared option itself, so building a date also affects every text written
  // afterwards.
  if (Vars.FormatCalendar > 1) Vars.FormatCalendar = 0;
  // Noon on 31 December 1899. The stored day starts at 0, so the call is not taken for a repeat
  // and fills the fields.
  SetJjulien(2415020.0);
}

void TJulianDate::SetJjulien(double jd) {
  // For the day already stored nothing is decoded, so fields set since the last encoding keep
  // their new values.
  if (jd == FJjulien) return;
  FJjulien = jd;
  SplitJulDay(jd, FDay, FMonth, FYear, FHour, FMinutes, FSeconds, FDayOfWeek);
}

int TJulianDate::GetByIndex(int i) {
  // The fields themselves are not normalized: 31 set in April still reads 31, while the Julian day
  // is that of 1 May. GetJjulien does not encode, so read a field first after using the setters.
  FJjulien = JulDayOfDateTime(FDay, FMonth, FYear, FHour, FMinutes, FSeconds);
  // Overwrites a week day stored through SetByIndex.
  FDayOfWeek = int16_t(WeekDayOfJulDay(FJjulien));
  switch (i) {
    case 0: return FDay;
    case 1: return FMonth;
    case 2: return FYear;
    case 3: return FHour;
    case 4: return FMinutes;
    case 5: return FSeconds;
    default: return FDayOfWeek;
  }
}

// Stores the field and leaves the Julian day alone, so several fields can be set in turn without
// an intermediate date being encoded.
void TJulianDate::SetByIndex(int i, int value) {
  const auto v = int16_t(value);
  switch (i) {
    case 0: FDay = v; break;
    case 1: FMonth = v; break;
    case 2: FYear = v; break;
    case 3: FHour = v; break;
    case 4: FMinutes = v; break;
    case 5: FSeconds = v; break;
    default: FDayOfWeek = v; break;
  }
}

// Nothing is encoded here, so after a setter the week-day name is that of the earlier date until
// GetByIndex runs.
QString TJulianDate::GetStrByIndex(int i) const {
  switch (i) {
    case 0: return QString::asprintf("%.2d", FDay);
    case 1: return QString::asprintf("%.2d", FMonth);
    case 2: return QString::asprintf("%.4d", FYear);
    case 3: return QString::asprintf("%.2d", FHour);
    case 4: return QString::asprintf("%.2d", FMinutes);
    case 5: return QString::asprintf("%.2d", FSeconds);
    default: return GetResTextKey(QStringLiteral("js%1").arg(FDayOfWeek < 0 ? 0 : FDayOfWeek));
  }
}

QString TJulianDate::FormatText(int mode) {
  const QString date = DateText(FDay, FMonth, FYear);
  switch (mode) {
    case 0: return date;
    case 3: return date + " " + GetStrByIndex(6);
    case 1: return date + " " + TimeTextHm(FHour, FMinutes);
    case 4: return date + " " + TimeTextHm(FHour, FMinutes) + " " + GetStrByIndex(6);
    case 2: return date + " " + TimeTextHms(FHour, FMinutes, FSeconds);
    case 5: return date + " " + TimeTextHms(FHour, FMinutes, FSeconds) + " " + GetStrByIndex(6);
    case 6: return TimeTextHm(FHour, FMinutes);
    case 8: {
      // This mode reads through GetByIndex and so brings the Julian day up to date; the others use
      // the stored fields.
      const int h = GetByIndex(3), m = GetByIndex(4), sec = GetByIndex(5);
      return TimeTextHms(h, m, sec);
    }
    default: return QString();
  }
}

// Taken from the fields, not from the Julian day: 6:00:00 gives 0.25.
double TJulianDate::GetFractionOfDay() const { return (FHour + FMinutes / 60.0 + FSeconds / 3600.0) / 24.0; }

void TJulianDate::Assign(const TJulianDate* other) {
  // Copies the Julian day and derives the fields from it, so field changes the other object has
  // not encoded are not taken over. The saved days stay as they are, and a null pointer changes
  // nothing.
  if (other) SetJjulien(other->FJjulien);
}
