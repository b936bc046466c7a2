// chartdump: computes one chart and prints it as one JSON object, for the tests
// and the benchmarks (built with the tests, not installed).
//
//   chartdump --date YYYY-MM-DD --time HH:MM:SS --lat DEG --lon DEG --house LETTER
//             [--sidereal MODE] [--kind KIND] [--topo] [--true-node]
//
// The moment is Universal Time; east longitudes and north latitudes are positive;
// LETTER is a Swiss Ephemeris house letter; MODE a Swiss Ephemeris sidereal mode.

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <cstdio>

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/IndianChart.h"
#include "chart/OrbSets.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

namespace {

int Usage(const char *message)
{
  std::fprintf(stderr,
               "chartdump: %s\nusage: chartdump --date YYYY-MM-DD --time HH:MM:SS --lat DEG --lon DEG --house LETTER "
               "[--sidereal MODE] [--kind KIND] [--topo] [--true-node]\n",
               message);
  return 2;
}

QString Num(double v)
{
  if (!std::isfinite(v)) return QStringLiteral("null");
  return QString::number(v, 'f', 10);
}

}  // namespace

int main(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QDate date;
  QTime time(0, 0);
  double lat = 0, lon = 0;
  bool haveDate = false, haveLat = false, haveLon = false, topo = false, trueNode = false;
  char letter = 'P';
  int sidereal = -1, kind = 107;
  for (int i = 1; i < args.size(); ++i) {
    const QString &a = args[i];
    auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
    bool ok = true;
    if (a == "--date") {
      date = QDate::fromString(value(), Qt::ISODate);
      haveDate = date.isValid();
      if (!haveDate) return Usage("bad --date");
    } else if (a == "--time") {
      time = QTime::fromString(value(), "HH:mm:ss");
      if (!time.isValid()) return Usage("bad --time");
    } else if (a == "--lat") {
      lat = value().toDouble(&ok);
      haveLat = ok && std::fabs(lat) <= 90;
      if (!haveLat) return Usage("bad --lat");
    } else if (a == "--lon") {
      lon = value().toDouble(&ok);
      haveLon = ok && std::fabs(lon) <= 180;
      if (!haveLon) return Usage("bad --lon");
    } else if (a == "--house") {
      const QString v = value();
      if (v.size() != 1 || HouseCodeOfSweLetter(v[0].toLatin1()) < 0) return Usage("unknown --house letter");
      letter = v[0].toLatin1();
    } else if (a == "--sidereal") {
      sidereal = value().toInt(&ok);
      if (!ok || sidereal < 0) return Usage("bad --sidereal");
    } else if (a == "--kind") {
      kind = value().toInt(&ok);
      if (!ok || kind < 1 || kind > 255) return Usage("bad --kind");
    } else if (a == "--topo") {
      topo = true;
    } else if (a == "--true-node") {
      trueNode = true;
    } else {
      return Usage("unknown argument");
    }
  }
  if (!haveDate || !haveLat || !haveLon) return Usage("--date, --lat and --lon are required");

  SetUpStandardChartOptions();
  Vars.UseTopocentricsPositions = topo;
  Vars.UseTrueNodes = trueNode;
  Vars.UsedDomification = HouseCodeOfSweLetter(letter);
  if (sidereal >= 0) {
    Vars.Opts[0] = true;
    Vars.SVPUsed = sidereal;
  }
  LoadStandardOrbs();

  const double jd = JulDayOfDateTime(date.day(), date.month(), date.year(), time.hour(), time.minute(), time.second());
  TAstroEvent chart;
  tcity place;
  place.CityName = QStringLiteral("chartdump");
  place.Latitude = lat;
  place.Longitude = lon;
  chart.SetDateAndPlace(place, jd, 0.0);
  chart.Chart.Date.SetJjulien(jd);
  chart.SetChartKind(kind);
  chart.Compute();

  QString out = QStringLiteral("{\"jd_ut\": %1, \"points\": [").arg(Num(jd));
  bool first = true;
  for (int n = 0; n < 44; ++n) {
    if (n == 30 || n == 31) continue;
    const std::optional<double> l = chart.LongitudeOf(n);
    if (!l) continue;
    const TPointEntry &e = chart.Chart.Points[n];
    if (!first) out += ", ";
    first = false;
    out += QStringLiteral("{\"n\": %1, \"lon\": %2, \"lat\": %3, \"speed\": %4, \"dec\": %5, \"ra\": %6}")
               .arg(n)
               .arg(Num(*l), Num(e.Latitude), Num(e.Speed), Num(chart.GetDeclination(n)), Num(e.RightAscension));
  }
  out += "], \"cusps\": [";
  for (int i = 1; i <= 12; ++i) out += (i > 1 ? ", " : "") + Num(chart.GetCuspLongitude(i));
  out += "], \"aspects\": [";
  first = true;
  for (const TAsp &a : chart.AspectList()) {
    if (!first) out += ", ";
    first = false;
    out += QStringLiteral("{\"a\": %1, \"b\": %2, \"type\": %3, \"orb\": %4, \"applying\": %5}")
               .arg(a.Point1)
               .arg(a.Point2)
               .arg(a.AspectType)
               .arg(Num(a.Orb), a.Applying ? "true" : "false");
  }
  out += "], \"states\": [";
  first = true;
  for (int n = 0; n <= 17; ++n) {
    if (!IsPointActive(n)) continue;
    const TStatePlane &st = chart.Chart.States[n];
    std::optional<double> l = chart.LongitudeOf(n);
    const TNakshatra k = NakshatraOf(l ? *l : 0.0);
    if (!first) out += ", ";
    first = false;
    out += QStringLiteral("{\"n\": %1, \"dignity\": %2, \"code\": %3, \"nature\": %4, \"score\": %5, "
                          "\"house\": %6, \"sign\": %7, \"nakshatra\": %8, \"pada\": %9, \"lord\": %10, "
                          "\"sublord\": %11}")
               .arg(n)
               .arg(st.Dignity)
               .arg(DignityCode(chart, n))
               .arg(int(st.Nature))
               .arg(st.StateScore)
               .arg(st.House)
               .arg(st.Sign)
               .arg(k.nakshatra)
               .arg(k.quarter)
               .arg(k.lord)
               .arg(k.subLord);
  }
  out += "], \"dominants\": [";
  for (int i = 0; i < chart.Chart.DominantsCount; ++i)
    out += (i > 0 ? ", " : "") + QString::number(chart.Chart.Dominants[i].Point);
  out += "]}\n";
  std::fputs(out.toUtf8().constData(), stdout);
  return 0;
}
