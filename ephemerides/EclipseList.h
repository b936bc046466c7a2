#pragma once
// The eclipses of one year for a chart's place: the solar ones by date, then the lunar
// ones, each with its type, maximum, begin, end and magnitude at the place; the path of
// a solar eclipse's centre and the world map that shows it (472 × 277 pixels).
#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

class TAstroEvent;
class TTrueDate;

struct TRecEclipse {
  int Kind = 0;  // 0 solar, 1 lunar
  int Type = 0;  // the ephemeris's eclipse flags
  QString TypeText;  // lower case
  double Maximum = 0;  // UT
  // At the chart's place: solar, the fraction of the Sun's diameter covered; lunar, the
  // umbral magnitude, or the penumbral one (Penumbral) where only the penumbra is seen.
  double Magnitude = 0;
  bool Penumbral = false;
  // Whether the place sees the eclipse at all, and whether its greatest phase there falls
  // below the horizon (Magnitude is then the greatest the place sees, at sunrise or
  // sunset, moonrise or moonset).
  bool Seen = true;
  bool MaxBelowHorizon = false;
  double Begin = 0, End = 0;
};

// The year's eclipses at the chart's place; `error` (when given) says why a search
// stopped early, empty when both ran to the year's end.
std::vector<TRecEclipse> ComputeEclipseYear(TAstroEvent& chart, int year, QString* error = nullptr);

// The map's size and projection: x = 1.2 × longitude + 232, y = (191 sin φ + 696 −
// 10.571 φ) / 4.46, both rounded, north up, east positive.
inline constexpr int kEclipseMapWidth = 472;
inline constexpr int kEclipseMapHeight = 277;
QPoint EclipseMapPoint(double latitude, double longitude);

// A point of a solar eclipse's track: where the shadow's axis meets the Earth at a moment.
struct TEclipsePathPoint {
  double JulDay = 0;  // UT
  double Longitude = 0, Latitude = 0;  // degrees, east and north positive
};
// The track of the solar eclipse of that maximum, from swe_sol_eclipse_where along the
// eclipse: its central line, a point a minute from the start of the central phase to its
// end, kept while the ephemeris says the eclipse is central there (empty for an eclipse
// central nowhere), and where the eclipse is greatest at its maximum.
struct TSolarEclipseTrack {
  bool Found = false;
  std::vector<TEclipsePathPoint> CentralLine;
  double CentralBegin = 0, CentralEnd = 0;  // UT; 0 when central nowhere
  TEclipsePathPoint Greatest;
};
TSolarEclipseTrack SolarEclipseTrack(double maximum);
// The map: land from the atlas's outlines (sea alone without them), graticule, equator,
// tropics and the meridian of Greenwich; for a solar eclipse its central line in red,
// broken where it crosses the 180th meridian, and a red ring where it is greatest.
QImage EclipseMap(const TRecEclipse* selected);
// The legend under the map: the date of the maximum (on the clock of `date`'s place),
// and for a solar eclipse where it is greatest and when its central line runs (UT).
QString EclipseLegend(TTrueDate& date, const TRecEclipse& eclipse);

// The table rows of the page: a chart button on every row, a map link on solar rows; a
// magnitude seen only in part carries a mark that EclipseTableNote explains.
QString EclipseTableRows(TAstroEvent& chart, const std::vector<TRecEclipse>& eclipses);
// The note under the table for the marked magnitudes (empty when none is marked); `place`
// names where the magnitudes are reckoned.
QString EclipseTableNote(const std::vector<TRecEclipse>& eclipses, const QString& place);
