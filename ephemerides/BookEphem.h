#pragma once
// The monthly ephemeris ("ephemeris book"): for every day of one calendar month at 0h
// Universal Time, the positions of the bodies 0..22 in eight coordinates, the month's
// eclipses and its four lunar phases, and the month page of the book written from the
// templates "Base_gen.htm" (page) and "Create_ephem.txt" (day row). No widget here: the
// window that shows the page is TBookEphem (ephemerides/gui/BookEphemWindow.h).
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TAstroEvent;

inline constexpr int BookEphemBodyCount = 23;
inline constexpr int BookEphemMaxDays = 32;

// One body on one day.
struct TBookEphemEntry {
  double JulDay = 0;                // the day at 0h UT
  double Longitude = 0;             // tropical, as the chart computation stores it
  double SiderealLongitude = 0;     // in the sidereal zodiac of the options
  double HelioLongitude = 0;        // heliocentric, tropical
  double HelioLongitudeZodiac = 0;  // heliocentric, sidereal
  double RightAscension = 0;        // hours
  double Latitude = 0;              // ecliptic latitude, degrees
  double Declination = 0;
  double ChartDeclination = 0;      // the declination the chart shows in the sidereal zodiac
  double SiderealTime = 0;          // hours, the same for every body of the day
  uint8_t Retrograde = 0;           // 1 when the speed in longitude is negative
};

// The coordinate shown (Display 0..7) for the page's second combo box item 0..4 and the
// zodiac check box.
uint8_t BookEphemDisplay(int coordinateItem, bool sidereal);
// The bodies the page's first combo box shows (0 Sun to Pluto, 1 Sun to Saturn and the
// nodes, 2 nodes, Black Moons, Chiron and asteroids), in the display order of the options.
std::vector<int> BookEphemShownBodies(int bodySet, bool orderToHindu);
// An eclipse found in the month (maximum, Universal Time).
struct TBookEclipse {
  double JulDay = 0;
  int Type = 0;
  bool Solar = true;
};

class TBookEphemMonth {
public:
  // The month is computed on its own copy of the chart's records.
  explicit TBookEphemMonth(const TAstroEvent& chart);
  ~TBookEphemMonth();
  TBookEphemMonth(const TBookEphemMonth&) = delete;
  TBookEphemMonth& operator=(const TBookEphemMonth&) = delete;

  // Fills Days, EclipseLines and PhaseLines for Month/Year.
  void ComputeMonth();
  // One month back or forward (across the years).
  void StepMonth(int delta);
  // The month page: "Base_gen.htm" with the table of the shown bodies.
  QString BuildMonthPage() const;

  int Month = 1, Year = 2000;
  std::array<std::array<TBookEphemEntry, BookEphemMaxDays>, 44> Days{};
  int DayCount = 0;
  uint8_t Display = 0;
  bool Sidereal = false;
  uint32_t BodySet = 0;
  uint32_t CoordinateItem = 0;
  QStringList PhaseLines, EclipseLines;
  // What the lines were made of: the phases (new, full, first quarter, last quarter) as
  // clock times at the predefined city, in time order (none for a phase the month lacks,
  // two for a month with two full Moons); the eclipses in the order of their lines.
  std::array<std::vector<double>, 4> PhaseTimes{};
  std::vector<TBookEclipse> Eclipses;
  std::unique_ptr<TAstroEvent> Event;

private:
  void FindEclipses(double start, double end);
  void FindPhases(double start, double end);
  QString CellText(int body, int day) const;
};

// The book's style sheet for a screen of that width (pixels): narrower sizes below 1200,
// the wide page above, unchanged at exactly 1200.
QString BookEphemScreenStyle(QString css, int width);

// "le 3 à 14:05" / "3 at 14:05": the day of the month and the clock time of a moment.
QString BookEphemDayText(double jd);
