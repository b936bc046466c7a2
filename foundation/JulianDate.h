#pragma once
// Julian days and the calendar. Every moment of the program is a Julian day (a
// double whose whole number changes at noon). Calendar dates before 15 October
// 1582 are Julian, later ones Gregorian; one switch serves both directions so a
// date converted to a Julian day and back comes out unchanged. Years are
// astronomical (year 0 is 1 BC), as the ephemeris counts them.
#include <QString>
#include <cstdint>

// 0h UT on 15 October 1582, the first Gregorian day.
inline constexpr double GregorianStartJulDay = 2299160.5;
// Calendar flags of swe_julday / swe_revjul.
enum : int { JulianCalendarFlag = 0, GregorianCalendarFlag = 1 };

// --- conversions ---
double JulDay(int month, int day, int year, int calendarFlag, double hour);
double JulDayOf(int day, int month, int year);
double JulDayOfDateTime(int day, int month, int year, int hour, int minutes, int seconds);
bool IsGregorianJulDay(double jd);
// False when the ephemeris refuses the day; the outputs then hold 1 January 1950, 12h.
bool RevJulDay(double jd, int calendarFlag, int16_t& year, int16_t& month, int16_t& day, double& hour);

struct TSplitJulDay {
  int day = 1, month = 1, year = 1950, hour = 0, minutes = 0, seconds = 0, weekDay = 0;
};
void SplitJulDay(double jd, int16_t& day, int16_t& month, int16_t& year, int16_t& hour, int16_t& minutes,
                 int16_t& seconds, int16_t& weekDay);
void SplitJulDayInt(double jd, int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minutes,
                    int32_t& seconds, int32_t& weekDay);
TSplitJulDay SplitJulDay(double jd);
void JulDayToDMY(double jd, int16_t& day, int16_t& month, int16_t& year);
void JulDayToDMY2(double jd, int16_t& day, int16_t& month, int16_t& year);
void JulDayToDMYInt(double jd, int32_t& day, int32_t& month, int32_t& year);
void JulDayToDMYInt2(double jd, int32_t& day, int32_t& month, int32_t& year);
int RevJulYear(double jd);
int JulDayYear(double jd);
int YearFromJulDay(double jd);
int JulDayMonth(double jd);
int DayOfJulDay(double jd);
int DayFromJulDay(double jd);
double HourOfJulDay(double jd);
int HourOfJulDayInt(double jd);
double DayFractionOfJulDay(double jd);
double JulDayAtMidnight(double jd);
double JulDayAtMidnight2(double jd);
double JulDayInYear(int year, double jd);
double NextMonthJulDay(double jd);
double PrevMonthJulDay(double jd);
double SameDayNextMonth(double jd);
int WeekDayOfJulDay(double jd);
int MonthLengthOf(int month, int year);
int MonthLength(int month, int year);
int DaysInMonthOfJulDay(double jd);
// Day-first "d/m/y[ more text]". Fails (nullopt-like false) on a part that is not a whole number.
bool ParseDateText(const QString& text, double& jd);
bool IsValidDmy(int day, int month, int year);
void NormalizeDateTime(int& day, int& month, int& year, int& hour, int& minutes, int& seconds);
void DecodeNow(int& day, int& month, int& year, int& hour, int& minutes, int& seconds);
double CurrentJulDay();
int CurrentYear();

// --- parts of a value in hours or degrees: foundation/ShownAngles.h ---

// --- arithmetic ---
double FloatSign(double x);
double FloatInt(double x);
// The modulo of the whole program: the value in [0, b) that differs from a by a whole multiple of b.
double FloatMod(double a, double b);
int FloatModToInt(int b, double a);
// Rounding of the whole program: to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double x);

// --- texts of dates and times (date order and clock from the options record) ---
QString TimeTextHm(int hour, int minutes);
QString TimeTextHms(int hour, int minutes, int seconds);
QString TimeTextHmsLetters(int hour, int minutes, int seconds);
QString FormatJulDay(bool withTime, double jd);
QString FormatJulDayDashed(double jd);
// What kind of clock a time shown to the user reads, in the edition's language: universal
// time ("TU", "UT") or the local clock of the place ("heure locale", "local time"); the
// short form for file names ("HL", "LT").
QString TimeScaleMark(bool universal);
QString FileTimeScaleMark(bool universal);
// The date and local time of a chart file's name: FormatJulDayDashed and the mark of the
// local clock ("14-03-1971 07h00m00 HL").
QString ChartFileDateText(double localJd);
QString DateStrOfJulDay(double jd);
QString DateStrOfJulDay2(double jd);
QString DateHmText(double jd);
QString DayMonthHtml(double jd);
QString MonthDayYearStamp(double jd);
QString TimeStrOfJulDay(double jd);
// "dd/mm/yyyy" (or month first) of the stored parts.
QString DateText(int day, int month, int year);
// Mode 0 date, 3 week day + date, 1 date + hh:mm, 4 week day + mode 1,
// 6 hh:mm on the 24-hour clock, any other date + time with seconds.
QString FormatJulDayText(int mode, double jd);
QString WeekdayNameOfJulDay(double jd);
// Month 1..12 (13 and above count as month - 12).
QString MonthNameOf(int month);
QString MonthNameOfJulDay(double jd);
// "de janvier", "d'avril" (French); the English pattern of text 2517 with the month.
QString MonthNameWithDe(int month);
QString MonthYearText(double jd);

// One date held both as a Julian day and as its calendar fields.
class TJulianDate {
public:
  TJulianDate();
  virtual ~TJulianDate() = default;
  TJulianDate(const TJulianDate&) = default;
  TJulianDate& operator=(const TJulianDate&) = default;

  double GetJjulien() const { return FJjulien; }
  void SetJjulien(double jd);
  // Re-encodes the six stored fields into the Julian day first, then answers field i
  // (0 Day, 1 Month, 2 Year, 3 Hour, 4 Minutes, 5 Seconds, other DayOfWeek).
  int GetByIndex(int i);
  void SetByIndex(int i, int value);
  // The stored fields as texts: 0..5 two digits (the year four), 6 the week-day name.
  QString GetStrByIndex(int i) const;
  double GetFractionOfDay() const;
  // Mode 0 date, 3 date + week day, 1 date + hh:mm, 4 mode 1 + week day, 2 date +
  // hh:mm:ss, 5 mode 2 + week day, 6 hh:mm, 8 hh:mm:ss; any other mode nothing.
  QString FormatText(int mode);
  virtual void Assign(const TJulianDate* other);
  void SaveJulDay() { FSaved[0] = FJjulien; }
  void RestoreJulDay() { SetJjulien(FSaved[0]); }
  void SaveJulDay2() { FSaved[1] = FJjulien; }
  void RestoreJulDay2() { SetJjulien(FSaved[1]); }
  double DayStart() const { return JulDayAtMidnight(FJjulien); }
  double DayStartOf(double jd) const { return JulDayAtMidnight(jd); }
  double EncodeJulDay(int day, int month, int year, int hour, int minutes, int seconds) const {
    return JulDayOfDateTime(day, month, year, hour, minutes, seconds);
  }

  // The published properties.
  double Jjulien() const { return FJjulien; }
  int Day() { return GetByIndex(0); }
  int Month() { return GetByIndex(1); }
  int Year() { return GetByIndex(2); }
  int Hour() { return GetByIndex(3); }
  int Minutes() { return GetByIndex(4); }
  int Seconds() { return GetByIndex(5); }
  int DayOfWeek() { return GetByIndex(6); }
  void SetDay(int v) { SetByIndex(0, v); }
  void SetMonth(int v) { SetByIndex(1, v); }
  void SetYear(int v) { SetByIndex(2, v); }
  void SetHour(int v) { SetByIndex(3, v); }
  void SetMinutes(int v) { SetByIndex(4, v); }
  void SetSeconds(int v) { SetByIndex(5, v); }
  double FractionOfDay() const { return GetFractionOfDay(); }
  QString StrDay() const { return GetStrByIndex(0); }
  QString StrMonth() const { return GetStrByIndex(1); }
  QString StrYear() const { return GetStrByIndex(2); }
  QString StrHour() const { return GetStrByIndex(3); }
  QString StrMinutes() const { return GetStrByIndex(4); }
  QString StrSeconds() const { return GetStrByIndex(5); }
  QString StrDayOfWeek() const { return GetStrByIndex(6); }

protected:
  double FJjulien = 0;
  int16_t FDay = 0, FMonth = 0, FYear = 0, FHour = 0, FMinutes = 0, FSeconds = 0, FDayOfWeek = 0;
  double FSaved[2] = {0, 0};
};
