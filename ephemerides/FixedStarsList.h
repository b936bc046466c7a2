#pragma once
// The fixed stars of a chart as two lists: the selected stars that touch a chart point
// (conjunction, and by the settings opposition, square or parallel of declination) with
// those that rise, set or culminate within the stars' orb in minutes of the chart moment;
// and every star of the catalogue with its position. The page rows of both.
#include "platform/MessageQueue.h"

#include <QString>

#include <optional>
#include <vector>

class TAstroEvent;

// One listed star.
struct TFixedStar {
  QString Name;           // in the edition's language
  QString LookupName;     // the catalogue's nomenclature ("alTau"): what the ephemeris and the page commands use
  double Longitude = 0;   // in the chart's zodiac
  double RightAscension = 0;  // hours
  double Declination = 0;
  double Magnitude = 0;
  // The glyph-coded contacts, the text of a rising event, or the latitude text (full list).
  QString Comment;
  bool Rising = false;
};

// The rising events searched for each star, in the list's order: the event flag of the
// ephemeris (1 rise, 8 lower culmination, 2 set, 4 upper culmination) and its text key.
struct TStarRiseEvent {
  int Flag;
  const char* TextKey;
};
inline constexpr TStarRiseEvent kStarRiseEvents[4] = {{1, "st_14"}, {8, "st_16"}, {2, "st_17"}, {4, "st_15"}};

// The star-list builder (a distinct name from the rise-and-set record TStarsList).
class TChartStarsList {
public:
  explicit TChartStarsList(TAstroEvent& chart) : chart(chart) {}
  // The chart's star table must be computed (FixedStarPositions) at the chart moment.
  std::vector<TFixedStar> BuildAspectList();
  std::vector<TFixedStar> BuildFullList();

private:
  TAstroEvent& chart;
};

// The contact text of one chart point: "^", the aspect code 172 + k, then the point's
// glyph code (points below 32) or the cusp's name.
QString StarContactText(int aspectCode, int point);

// The table rows of the page ("<thead>" header, then one row per star); `plainComment`
// writes the comment as stored, else with its glyph codes expanded; `forPrint` uses the
// print page's header style.
QString StarsTableRows(const std::vector<TFixedStar>& stars, bool plainComment, bool forPrint);

// The Julian day a page command carries after `key` ("changestarsdate="); nothing when
// the command has no such key, or what follows is no date the ephemeris reaches.
std::optional<double> JulianDayArgument(const QString& command, const QString& key);
// "msg stars " followed by a star's lookup name: the star's reading shown for `owner`.
// False when the command is no such one (a name the catalogue does not hold is taken
// and does nothing).
bool ShowStarOfCommand(TWindowId owner, const QString& command);
