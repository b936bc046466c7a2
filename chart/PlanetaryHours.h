#pragma once
// Planetary days and hours at a place. A planetary day runs from one sunrise to the next
// and takes the ruler of the weekday on which its sunrise falls at the place (civil date);
// its twelve day hours divide sunrise to sunset, its twelve night hours sunset to the next
// sunrise, ruled in the Chaldean order from the day's ruler. Sunrise and sunset are those
// of the rising tables: the Sun's upper limb on the horizon, refraction at 1000 hPa and
// 14 °C, the place's elevation. Every ruler of a day or an hour in the program comes from
// here.
#include <QString>

class TAstroEvent;
class TTrueDate;

// Why a civil day has, or has not, planetary hours.
enum class TSunDay {
  Hours,          // sunrise on that date, then sunset, then the next sunrise: 24 hours laid out
  NoSunrise,      // the Sun does not rise on that date at the place (polar night)
  NoSunset,       // the Sun is up and does not set (midnight sun)
  NoNextSunrise,  // the Sun sets and does not rise again the next day (a polar night begins)
};

struct TPlanetaryDay {
  TSunDay Status = TSunDay::NoSunrise;
  double Sunrise = 0, Sunset = 0, NextSunrise = 0;  // UT julian days; 0 where not found
  // The ruler of the day (0 Sun .. 6 Saturn) by the weekday of its sunrise; where the Sun
  // does not rise, by the weekday of the civil date itself.
  int DayRuler = 0;
  bool HasHours() const { return Status == TSunDay::Hours; }
  // Start (UT) and ruler of hour h: 0..11 the day hours, 12..23 the night hours.
  double HourStart(int h) const;
  int HourRuler(int h) const;
  // The hour 0..23 holding a UT moment within the day; -1 outside it or without hours.
  int HourAt(double ut) const;
};

// The weekday ruler of a julian day (0 Sunday: Sun, Moon, Mars, Mercury, Jupiter, Venus,
// Saturn), the weekday being the whole part of FloatMod(jd + 1.5, 7).
int DayRulerOfJulianDay(double jd);
// The planet `steps` places after `ruler` in the Chaldean order (Saturn, Jupiter, Mars,
// Sun, Venus, Mercury, Moon ...).
int ChaldeanAfter(int ruler, int steps);


// The planetary day whose sunrise falls on the civil date holding `civil` at the date's
// place: the sunrise searched from the local midnight, the sunset from that sunrise, the
// next sunrise from that sunset.
TPlanetaryDay PlanetaryDayOfCivilDate(const TTrueDate& date, double civil);
// The civil date at the date's place before the one holding `civil` (a clock julian day):
// the day before, or, past a change of clock that skipped whole dates, the last date the
// clock showed before it; a clock julian day within that date.
double DateBefore(const TTrueDate& date, double civil);
// The planetary day holding the UT moment at the date's place: the day of the last
// sunrise at or before it. Where the Sun does not rise, set or rise again around the
// moment, a day without hours whose status says which and whose ruler is that of the
// moment's civil date.
TPlanetaryDay PlanetaryDayAt(const TTrueDate& date, double ut);
// The ruler of the planetary day and of the planetary hour holding the UT moment; the
// hour's ruler is 31 where the day has no hours.
int DayRulerAtSunrise(const TTrueDate& date, double ut);
int PlanetaryHourRulerAt(const TTrueDate& date, double ut);

// The chart's moment: the UT julian day its positions are computed for.
double ChartMomentUt(TAstroEvent& chart);
// The planetary hours of the chart's civil date at its place into the chart's
// PlanetaryHours (entries 0..23; all zero where the day has none), and that day.
TPlanetaryDay ComputePlanetaryHours(TAstroEvent& chart);
// The ruler of the planetary day holding the chart's moment.
int ChartDayRuler(TAstroEvent& chart);

// The rulers of the moment of a chart as traditional astrology reads them: the planets
// ruling its planetary day, the first day of its month, the first day of its year and its
// planetary hour, each a chart point 0 (Sun) .. 6 (Saturn). The month's and the year's are
// the rulers of the planetary days of the 1st of the chart's month and of 1 January of
// its year at local noon there (noon: at midnight the planetary day is still the one of
// the day before).
struct TMomentRulers {
  int Day = 31;
  int Month = 31;
  int Year = 31;
  int Hour = 31;  // 31 where the planetary day of the moment has no hours
  TSunDay HourStatus = TSunDay::NoSunrise;
};
TMomentRulers MomentRulers(TAstroEvent& chart);

// What a page says in place of the hours where the day has none (a sentence), or in place
// of the hour's ruler (`brief`: a few words), in the edition's language; empty for a day
// with hours.
QString SunDayText(TSunDay status, bool brief = false);
