#include "ephemerides/EclipseList.h"

#include "atlas/WorldMapRenderer.h"
#include "calculators/SkyEvents.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"

#include <QPainter>

#include <swephexp.h>

#include <cmath>

namespace {

constexpr double kQuarterHour = 1.0 / 96.0;
// Points of the path drawn at most.
constexpr int kPathPoints = 40;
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

QPointF MapPixel(double latitude, double longitude, const QSize&) {
  const QPoint p = EclipseMapPoint(latitude, longitude);
  return QPointF(p);
}

}  // namespace

std::vector<TRecEclipse> ComputeEclipseYear(TAstroEvent& chart, int year, QString* error) {
  std::vector<TRecEclipse> out;
  std::vector<TEclipseEntry> found;
  QString failure;
  SolarEclipseSearch(chart, year, found);
  failure = LastEclipseSearchError();
  // The magnitude at the place is that of the eclipse's greatest phase there, which may
  // come hours before or after the greatest phase on the Earth (0 where it is not seen).
  const tcity& place = chart.Chart.Date.Place;
  double geopos[3] = {place.Longitude, place.Latitude, 0.0};
  for (TEclipseEntry& e : found) {
    double tret[10] = {0}, attr[20] = {0};
    char serr[AS_MAXCH];
    const int32_t rc = swe_sol_eclipse_when_loc(e.JulDay - 0.5, SweCalcFlags(), geopos, tret, attr, 0, serr);
    e.Magnitude = rc > 0 && std::abs(tret[0] - e.JulDay) < 0.5 ? attr[0] : 0.0;
  }
  Append(out, found, 0);
  LunarEclipseSearch(chart, year, found);
  if (failure.isEmpty()) failure = LastEclipseSearchError();
  Append(out, found, 1);
  if (error) *error = failure;
  return out;
}

QPoint EclipseMapPoint(double latitude, double longitude) {
  const float lat = float(latitude);
  const double x = 1.2 * longitude + 232.0;
  const double y = (191.0 * std::sin(double(lat) * M_PI / 180.0) + 696.0 - 10.571 * double(lat)) / 4.46;
  return {int(std::lround(x)), int(std::lround(y))};
}

std::vector<QPointF> SolarEclipsePath(double maximum) {
  std::vector<QPointF> path;
  const int32_t flags = SweCalcFlags();
  double tret[10] = {0};
  char serr[AS_MAXCH];
  if (swe_sol_eclipse_when_glob(maximum - 1, flags, 0, tret, 0, serr) < 0) return path;
  const double begin = tret[2], end = tret[3];
  for (double t = begin; t < end; t += kQuarterHour) {
    double geopos[10] = {0}, attr[20] = {0};
    const int32_t rc = swe_sol_eclipse_where(t, flags, geopos, attr, serr);
    if (rc < 0) break;
    if (rc > 0) path.emplace_back(geopos[0], geopos[1]);
  }
  return path;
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
    const std::vector<QPointF> path = SolarEclipsePath(selected->Maximum);
    p.setPen(QPen(Qt::red, 2));
    QPoint previous;
    bool first = true;
    for (size_t i = 0; i < path.size() && int(i) < kPathPoints; ++i) {
      const QPoint q = EclipseMapPoint(path[i].y(), path[i].x());
      if (!first && std::abs(q.x() - previous.x()) <= kMeridianJump) p.drawLine(previous, q);
      previous = q;
      first = false;
    }
  }
  return map;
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
            QString::number(e.Magnitude, 'g', 5) + end + QStringLiteral("</p></td>\r\n    </tr>\r\n");
  }
  return rows;
}
