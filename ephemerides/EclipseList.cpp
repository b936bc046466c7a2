#include "ephemerides/EclipseList.h"

#include "atlas/WorldMapRenderer.h"
#include "calculators/SkyEvents.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/TrueDateFormat.h"

#include <QPainter>

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {

// The central line is sampled a minute apart: a shadow crosses the map in an hour or
// more, so its track shows smooth.
constexpr double kPathStep = 1.0 / 1440.0;
// A horizontal jump wider than this between two points is the 180th meridian crossed.
constexpr int kMeridianJump = 300;

void Append(std::vector<TRecEclipse>& out, const std::vector<TEclipseEntry>& found, int kind) {
  for (const TEclipseEntry& e : found) {
    TRecEclipse r;
    r.Kind = kind;
    r.Type = e.Type;
    EclipseTypeText(e.Type, r.TypeText);
    r.TypeText = r.TypeText.toLower();
    r.Maximum = e.JulDay;
    r.Magnitude = e.Magnitude;
    r.Begin = e.Begin;
    r.End = e.End;
    out.push_back(r);
  }
}

// The magnitude cell: the number, what it measures for a lunar eclipse, and a mark where
// the place sees only part of the eclipse.
QString MagnitudeText(const TRecEclipse& e) {
  if (!e.Seen) return HtmlEscape(GetResText(QStringLiteral("ecl_notseen")));
  QString text = QString::number(e.Magnitude, 'g', 5);
  if (e.Kind == 1)
    text += QLatin1Char(' ') +
            HtmlEscape(GetResText(e.Penumbral ? QStringLiteral("ecl_penumbral") : QStringLiteral("ecl_umbral")));
  if (e.MaxBelowHorizon)
    text += QStringLiteral("<span title=\"%1\">&nbsp;*</span>").arg(HtmlEscape(GetResText(QStringLiteral("ecl_visiblemark"))));
  return text;
}

QPointF MapPixel(double latitude, double longitude, const QSize&) {
  const QPoint p = EclipseMapPoint(latitude, longitude);
  return QPointF(p);
}

}  // namespace

namespace {

// The greatest magnitude of a lunar eclipse the place sees, as the library reckons it
// for the place: at the maximum when the Moon is up then, else at moonrise or moonset
// (SE_ECL_MAX_VISIBLE left out). Umbral for an umbral eclipse; penumbral for a penumbral
// one, and for an umbral one of which the place sees only the penumbral phase.
void LunarEclipseAtPlace(TRecEclipse& r, double geopos[3]) {
  const bool penumbralKind = (r.Type & SE_ECL_PENUMBRAL) != 0;
  double tret[10] = {0}, attr[20] = {0};
  char serr[AS_MAXCH];
  const int32_t rc = swe_lun_eclipse_when_loc(r.Maximum - 0.5, SweCalcFlags(), geopos, tret, attr, 0, serr);
  r.Seen = rc > 0 && std::abs(tret[0] - r.Maximum) < 0.5;
  if (!r.Seen) {
    // The eclipse's own magnitude, which the page does not show for a place that misses it.
    double global[20] = {0};
    swe_lun_eclipse_how(r.Maximum, SweCalcFlags(), geopos, global, serr);
    r.Penumbral = penumbralKind;
    r.Magnitude = penumbralKind ? global[1] : global[0];
    r.MaxBelowHorizon = false;
    return;
  }
  r.MaxBelowHorizon = !(rc & SE_ECL_MAX_VISIBLE);
  r.Penumbral = penumbralKind || attr[0] <= 0;
  r.Magnitude = r.Penumbral ? attr[1] : attr[0];
}

}  // namespace

std::vector<TRecEclipse> ComputeEclipseYear(TAstroEvent& chart, int year, QString* error) {
  std::vector<TRecEclipse> out;
  std::vector<TEclipseEntry> found;
  QString failure;
  SolarEclipseSearch(chart, year, found);
  failure = LastEclipseSearchError();
  Append(out, found, 0);
  // The magnitude at the place is that of the eclipse's greatest phase there, which may
  // come hours before or after the greatest phase on the Earth (0 where it is not seen);
  // where that phase falls after sunset or before sunrise the library gives the greatest
  // one seen, at sunset or sunrise, and leaves SE_ECL_MAX_VISIBLE out.
  const tcity& place = chart.Chart.Date.Place;
  double geopos[3] = {place.Longitude, place.Latitude, 0.0};
  for (TRecEclipse& e : out) {
    double tret[10] = {0}, attr[20] = {0};
    char serr[AS_MAXCH];
    const int32_t rc = swe_sol_eclipse_when_loc(e.Maximum - 0.5, SweCalcFlags(), geopos, tret, attr, 0, serr);
    e.Seen = rc > 0 && std::abs(tret[0] - e.Maximum) < 0.5;
    e.Magnitude = e.Seen ? attr[0] : 0.0;
    e.MaxBelowHorizon = e.Seen && !(rc & SE_ECL_MAX_VISIBLE);
  }
  LunarEclipseSearch(chart, year, found);
  if (failure.isEmpty()) failure = LastEclipseSearchError();
  const size_t firstLunar = out.size();
  Append(out, found, 1);
  for (size_t i = firstLunar; i < out.size(); ++i) LunarEclipseAtPlace(out[i], geopos);
  if (error) *error = failure;
  return out;
}

QPoint EclipseMapPoint(double latitude, double longitude) {
  const float lat = float(latitude);
  const double x = 1.2 * longitude + 232.0;
  const double y = (191.0 * std::sin(double(lat) * M_PI / 180.0) + 696.0 - 10.571 * double(lat)) / 4.46;
  return {int(std::lround(x)), int(std::lround(y))};
}

TSolarEclipseTrack SolarEclipseTrack(double maximum) {
  TSolarEclipseTrack track;
  const int32_t flags = SweCalcFlags();
  double tret[10] = {0};
  char serr[AS_MAXCH];
  const int32_t type = swe_sol_eclipse_when_glob(maximum - 1, flags, 0, tret, 0, serr);
  if (type < 0 || std::abs(tret[0] - maximum) > 0.5) return track;
  track.Found = true;
  double geopos[10] = {0}, attr[20] = {0};
  if (swe_sol_eclipse_where(tret[0], flags, geopos, attr, serr) > 0)
    track.Greatest = {tret[0], geopos[0], geopos[1]};
  // The central phase runs from tret[6] to tret[7]; before and after it the shadow's
  // axis misses the Earth, and the points the library gives then (where the partial
  // eclipse is greatest, on the Earth's rim) are no path of the shadow.
  if (!(type & SE_ECL_CENTRAL) || !(tret[6] > 0) || !(tret[7] > tret[6])) return track;
  track.CentralBegin = tret[6];
  track.CentralEnd = tret[7];
  std::vector<double> moments;
  for (double t = tret[6]; t < tret[7]; t += kPathStep) moments.push_back(t);
  moments.push_back(tret[7]);
  for (double t : moments) {
    const int32_t rc = swe_sol_eclipse_where(t, flags, geopos, attr, serr);
    if (rc < 0) break;
    if (rc & SE_ECL_CENTRAL) track.CentralLine.push_back({t, geopos[0], geopos[1]});
  }
  return track;
}

QImage EclipseMap(const TRecEclipse* selected) {
  const QSize size(kEclipseMapWidth, kEclipseMapHeight);
  QImage map = WorldMapRenderer().Render(size, &MapPixel);
  QPainter p(&map);
  p.setPen(QPen(Qt::blue, 1));
  const int equator = EclipseMapPoint(0, 0).y();
  p.drawLine(0, equator, 477, equator);
  p.drawLine(232, 0, 232, 276);
  p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
  for (double tropic : {23.44, -23.44}) {
    const int y = EclipseMapPoint(tropic, 0).y();
    p.drawLine(0, y, 477, y);
  }
  if (selected && selected->Kind == 0) {
    const TSolarEclipseTrack track = SolarEclipseTrack(selected->Maximum);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::red, 2));
    QPoint previous;
    bool first = true;
    for (const TEclipsePathPoint& point : track.CentralLine) {
      const QPoint q = EclipseMapPoint(point.Latitude, point.Longitude);
      if (!first && std::abs(q.x() - previous.x()) <= kMeridianJump) p.drawLine(previous, q);
      previous = q;
      first = false;
    }
    if (track.Found) {
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(EclipseMapPoint(track.Greatest.Latitude, track.Greatest.Longitude)), 4.0, 4.0);
    }
  }
  return map;
}

namespace {
// "64°41’ S 87°04’ E": a place to the minute.
QString GeographicPointText(double latitude, double longitude) {
  const TAngleParts lat = SplitAngle(latitude, TShownTo::Minute), lon = SplitAngle(longitude, TShownTo::Minute);
  return QString::asprintf("%d\u00B0%.2d\u2019 %s %d\u00B0%.2d\u2019 %s", lat.Degrees, lat.Minutes,
                           lat.Negative ? "S" : "N", lon.Degrees, lon.Minutes, lon.Negative ? "W" : "E");
}
}  // namespace

QString EclipseLegend(TTrueDate& date, const TRecEclipse& eclipse) {
  QString legend = FormatTrueDateJulDay(date, 0, eclipse.Maximum);
  if (eclipse.Kind != 0) return legend;
  const TSolarEclipseTrack track = SolarEclipseTrack(eclipse.Maximum);
  if (!track.Found) return legend;
  legend += QStringLiteral(" \u2014 ") +
            FormatResText(QStringLiteral("ecl_greatest"),
                          GeographicPointText(track.Greatest.Latitude, track.Greatest.Longitude));
  if (track.CentralLine.empty())
    legend += QStringLiteral("; ") + GetResText(QStringLiteral("ecl_nocentral"));
  else
    legend += QStringLiteral("; ") + FormatResText(QStringLiteral("ecl_central"), TimeStrOfJulDay(track.CentralBegin),
                                                    TimeStrOfJulDay(track.CentralEnd));
  return legend;
}

QString EclipseTableRows(TAstroEvent& chart, const std::vector<TRecEclipse>& eclipses) {
  TTrueDate& date = chart.Chart.Date;
  QString rows;
  for (size_t i = 0; i < eclipses.size(); ++i) {
    const TRecEclipse& e = eclipses[i];
    const bool solar = e.Kind == 0;
    const QString link = solar ? QStringLiteral("<a href=\"%1\">").arg(i) : QString();
    const QString end = solar ? QStringLiteral("</a>") : QString();
    auto cell = [&](const QString& content) {
      return QStringLiteral("      <td class=\"tablestyleborder\" width=\"16%\"><p>") + link + content + end +
             QStringLiteral("</p></td>\r\n");
    };
    // Universal Time, as the page's heading says.
    auto ut = [&date](double jd, int mode) { return FormatTrueDateJulDay(date, mode, jd + 0.0000001); };
    rows += QStringLiteral("  <tr >\r\n      <td class=\"tablestyleborder\" width=\"4%\" >\r\n"
                           "        <p align=\"center\"><a href=\"CallChart%1\"><img src=\"css/img/btncarte.png\" "
                           "border=\"0\" alt=\"%2\"/></a></p>\r\n      </td>\r\n")
                .arg(i)
                .arg(HtmlEscape(GetResText(QStringLiteral("HintEcl"))));
    rows += cell(GetResText(solar ? QStringLiteral("Esol") : QStringLiteral("Elun")));
    rows += cell(ut(e.Maximum, 2));
    rows += cell(AccentsToHtml(e.TypeText));
    rows += cell(ut(e.Begin, 6));
    rows += cell(ut(e.End, 6));
    rows += QStringLiteral("      <td class=\"tablestyleborder\" width=\"16%\"><p align=\"center\">") + link +
            MagnitudeText(e) + end + QStringLiteral("</p></td>\r\n    </tr>\r\n");
  }
  return rows;
}

QString EclipseTableNote(const std::vector<TRecEclipse>& eclipses, const QString& place) {
  for (const TRecEclipse& e : eclipses)
    if (e.Seen && e.MaxBelowHorizon) return HtmlEscape(FormatResText(QStringLiteral("ecl_visiblemax"), place));
  return QString();
}
