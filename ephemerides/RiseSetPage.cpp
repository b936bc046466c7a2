/*
 * Builds the HTML table rows for a list of rising and setting events. SortedRiseSetEvents gathers
 * the events and orders them by time; RiseSetTableRows then filters them and asks
 * EventAzimuthAltitude for the body's position at each moment. The stars flag has to be the same
 * in all of these calls, because it decides whether a row is identified by its name or by its
 * point number.
 */
#include "ephemerides/RiseSetPage.h"

#include "chart/AstroEvent.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "texts/HtmlFragments.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {

// One hour in days, rounded up from 1/24, so an event exactly one hour away still falls within the
// limit.
constexpr double kRiseSetHour = 0.04166667;

// The ephemeris name of the star a row names (rows keep the edition's name).
QByteArray StarLookupName(const TAstroEvent& chart, const QString& name) {
  const TStarComputation& stars = chart.StarComputation;
  for (int i = 0; i < stars.StarCount(); ++i)
    if (stars.GetStarName(i) == name) return stars.Star(i).SweName;
  // An empty name tells EventAzimuthAltitude that there is no star to look up.
  return {};
}

QString RiseSetCell(const QString& width, const QString& content) {
  return QStringLiteral("    <td width=\"%1\" class=\"tablestyleborder\">%2</td>\r\n").arg(width, content);
}

}  // namespace

std::vector<TRiseSetRow> SortedRiseSetEvents(TAstroEvent& chart, bool stars) {
  std::vector<TRiseSetRow> rows;
  if (stars)
    RiseSetTimes(chart, rows);
  else
    PlanetRiseSetTimes(chart, rows);
  // The stable sort leaves events of the same moment in the order in which they were collected.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TRiseSetRow& a, const TRiseSetRow& b) { return a.EventJulDay < b.EventJulDay; });
  return rows;
}

bool EventAzimuthAltitude(TAstroEvent& chart, const TRiseSetRow& row, const QByteArray& starName, bool stars,
                          double& azimuth, double& altitude) {
  const tcity& place = chart.Chart.Date.Place;
  double geopos[3] = {place.Longitude, place.Latitude, stars ? 0.0 : double(place.Elevation)};
  double xx[6] = {0};
  char serr[AS_MAXCH];
  if (stars) {
    char star[AS_MAXCH];
    // The library writes the full star name back into this buffer, so it needs a writable copy of
    // AS_MAXCH characters.
    qstrncpy(star, starName.constData(), sizeof star);
    if (starName.isEmpty() || swe_fixstar2_ut(star, row.EventJulDay, SweCalcFlags(), xx, serr) < 0) return false;
  } else {
    const int body = SweBodyNumber(row.Point);
    if (body < 0 || swe_calc_ut(row.EventJulDay, body, SweCalcFlags(), xx, serr) < 0) return false;
  }
  double xaz[3] = {0};
  // Pressure and temperature affect only the apparent altitude in xaz[2]; the true altitude used
  // here is xaz[1].
  swe_azalt(row.EventJulDay, SE_ECL2HOR, geopos, 0.0, 14.0, xx, xaz);
  azimuth = xaz[0];
  altitude = xaz[1];
  return true;
}

QString RiseSetAngleText(double value) {
  const TAngleParts a = SplitAngle(value, TShownTo::Second);
  QString degrees = QString::number(a.Degrees).rightJustified(3, QLatin1Char('0'));
  // The sign is added after the padding and comes from its own flag, so -5.5 reads -005 degrees 30
  // minutes and -0.5 keeps its minus although its degrees are 0.
  if (a.Negative) degrees.prepend(QLatin1Char('-'));
  return QStringLiteral("%1&deg;&nbsp;%2&#8217;&nbsp;%3&#8221;")
      .arg(degrees)
      .arg(a.Minutes, 2, 10, QLatin1Char('0'))
      .arg(a.Seconds, 2, 10, QLatin1Char('0'));
}

bool RiseSetRowShown(const TRiseSetRow& row, double julianDay, bool limit) {
  return !limit || std::abs(row.EventJulDay - julianDay) <= kRiseSetHour;
}

QString RiseSetTableRows(TAstroEvent& chart, const std::vector<TRiseSetRow>& rows, bool stars, bool limit) {
  const double jd = chart.Chart.Date.Jjulien();
  QString out;
  for (const TRiseSetRow& row : rows) {
    if (!RiseSetRowShown(row, jd, limit)) continue;
    const QByteArray star = stars ? StarLookupName(chart, row.Name) : QByteArray();
    out += QStringLiteral("<tr align=\"center\" valign=\"middle\">\r\n");
    if (stars) {
      QString lookup = QString::fromLatin1(star);
      // Only the link loses the leading comma, which marks a designation such as ,alTau in the
      // ephemeris; the position lookup below still uses the full name.
      if (lookup.startsWith(QLatin1Char(','))) lookup.remove(0, 1);
      out += RiseSetCell(QStringLiteral("20%"), row.DateTimeText);
      out += RiseSetCell(QStringLiteral("20%"), QStringLiteral("<a href=\"msg stars %1\">%2</a>")
                                             .arg(lookup.toHtmlEscaped(), HtmlEscape(row.Name)));
      out += RiseSetCell(QStringLiteral("20%"), row.EventText);
    } else {
      out += RiseSetCell(QStringLiteral("5%"), CachedPointGlyphHtml(row.Point));
      out += RiseSetCell(QStringLiteral("20%"), HtmlEscape(row.Name));
      out += RiseSetCell(QStringLiteral("20%"), row.EventText);
      out += RiseSetCell(QStringLiteral("20%"), row.DateTimeText);
    }
    double azimuth = 0, altitude = 0;
    if (EventAzimuthAltitude(chart, row, star, stars, azimuth, altitude)) {
      out += RiseSetCell(QStringLiteral("20%"), RiseSetAngleText(azimuth));
      out += RiseSetCell(QStringLiteral("20%"), RiseSetAngleText(altitude));
    } else {
      // Two empty cells keep the columns in line when no position could be computed; the event
      // itself stays listed.
      out += RiseSetCell(QStringLiteral("20%"), QString()) + RiseSetCell(QStringLiteral("20%"), QString());
    }
    out += QStringLiteral(" </tr>\r\n");
  }
  return out;
}
