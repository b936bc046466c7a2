#pragma once
// The eclipses of one year for a chart's place: the solar ones by date, then the lunar
// ones, each with its type, maximum, begin, end and magnitude at the place; the path of
// a solar eclipse's centre and the world map that shows it (472 × 277 pixels).
#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

class TAstroEvent;

struct TRecEclipse {
  int Kind = 0;  // 0 solar, 1 lunar
  int Type = 0;  // the ephemeris's eclipse flags
  QString TypeText;  // lower case
  double Maximum = 0;  // UT
  double Magnitude = 0;  // at the chart's place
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

// The geographic points (x longitude, y latitude) of the centre of the solar eclipse of
// that maximum, every 15 minutes from its begin to its end on the Earth.
std::vector<QPointF> SolarEclipsePath(double maximum);
// The map: land from the atlas's outlines (sea alone without them), graticule, equator,
// tropics and the meridian of Greenwich; for a solar eclipse its path in red, broken
// where it crosses the 180th meridian.
QImage EclipseMap(const TRecEclipse* selected);

// The table rows of the page: a chart button on every row, a map link on solar rows.
QString EclipseTableRows(TAstroEvent& chart, const std::vector<TRecEclipse>& eclipses);
