// chartdump: computes one chart and prints it as one JSON object, for the tests
// and the benchmarks (built with the tests, not installed).
//
//   chartdump --date [-]YYYY-MM-DD --time HH:MM:SS --lat DEG --lon DEG --house LETTER
//             [--sidereal MODE] [--kind KIND] [--topo] [--true-node]
//             [--date2 YYYY-MM-DD --time2 HH:MM:SS --lat2 DEG --lon2 DEG]
//             [--lords-at YYYY-MM-DDTHH:MM:SS]
//
// Years are astronomical and signed (-0500 is 501 BC), in the Julian calendar before
// 15 October 1582. The moment is Universal Time; east longitudes and north latitudes are positive;
// LETTER is a Swiss Ephemeris house letter; MODE a Swiss Ephemeris sidereal mode.
// A second chart adds its points ("chart2"), the aspects from the first chart's points to
// the second's ("inter_aspects") and the midpoint composite of the two ("composite").
// --lords-at adds the time lords of the first (birth) chart at that moment ("time_lords").

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <cstdio>

#include "../shared/probe_chart.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/CombinedCharts.h"
#include "chart/ChartSetup.h"
#include "chart/IndianChart.h"
#include "chart/OrbSets.h"
#include "chart/TimeLords.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

namespace {

int Usage(const char *message)
{
  std::fprintf(stderr,
               "chartdump: %s\nusage: chartdump --date YYYY-MM-DD --time HH:MM:SS --lat DEG --lon DEG --house LETTER "
               "[--sidereal MODE] [--kind KIND] [--topo] [--true-node] "
               "[--date2 YYYY-MM-DD --time2 HH:MM:SS --lat2 DEG --lon2 DEG] [--lords-at YYYY-MM-DDTHH:MM:SS]\n",
               message);
  return 2;
}

QString Num(double v)
{
  if (!std::isfinite(v)) return QStringLiteral("null");
  return QString::number(v, 'f', 10);
}

// {"n": .., "lon": ..} of every point the chart can read, then its cusps.
QString PointsAndCusps(TAstroEvent &chart)
{
  QString out = QStringLiteral("{\"points\": [");
  bool first = true;
  for (int n = 0; n < 30; ++n) {
    if (n != 16 && n != 17 && !IsActivePoint(n)) continue;
    const std::optional<double> l = chart.LongitudeOf(n);
    if (!l) continue;
    out += QStringLiteral("%1{\"n\": %2, \"lon\": %3}").arg(first ? "" : ", ").arg(n).arg(Num(*l));
    first = false;
  }
  out += "], \"cusps\": [";
  for (int i = 1; i <= 12; ++i) out += (i > 1 ? ", " : "") + Num(chart.GetCuspLongitude(i));
  return out + "]}";
}

QString AspectJson(int a, int b, int type, double orb, bool applying)
{
  return QStringLiteral("{\"a\": %1, \"b\": %2, \"type\": %3, \"orb\": %4, \"applying\": %5}")
      .arg(a)
      .arg(b)
      .arg(type)
      .arg(Num(orb), applying ? "true" : "false");
}

}  // namespace

int main(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  // Run by hand from the build tree, the probe reads the build's data folder (orb sets, texts).
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  const QStringList args = app.arguments();
  TProbeChart natal;
  TDumpDate date2;
  QTime time2(0, 0);
  double lat2 = 0, lon2 = 0;
  bool haveLat2 = false, haveLon2 = false;
  TDumpDate lordsAt;
  int kind = 107;
  for (int i = 1; i < args.size(); ++i) {
    const char *error = nullptr;
    const int chartArg = ParseProbeChartArg(args, i, natal, error);
    if (chartArg < 0) return Usage(error);
    if (chartArg > 0) continue;
    const QString &a = args[i];
    auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
    bool ok = true;
    if (a == "--kind") {
      kind = value().toInt(&ok);
      if (!ok || kind < 1 || kind > 255) return Usage("bad --kind");
    } else if (a == "--date2") {
      date2 = ParseDumpDate(value(), false);
      if (!date2.valid) return Usage("bad --date2");
    } else if (a == "--time2") {
      time2 = QTime::fromString(value(), "HH:mm:ss");
      if (!time2.isValid()) return Usage("bad --time2");
    } else if (a == "--lat2") {
      lat2 = value().toDouble(&ok);
      haveLat2 = ok && std::fabs(lat2) <= 90;
      if (!haveLat2) return Usage("bad --lat2");
    } else if (a == "--lon2") {
      lon2 = value().toDouble(&ok);
      haveLon2 = ok && std::fabs(lon2) <= 180;
      if (!haveLon2) return Usage("bad --lon2");
    } else if (a == "--lords-at") {
      lordsAt = ParseDumpDate(value(), true);
      if (!lordsAt.valid) return Usage("bad --lords-at");
    } else {
      return Usage("unknown argument");
    }
  }
  if (!natal.Complete()) return Usage("--date, --lat and --lon are required");
  const bool second = date2.valid;
  if (second != (haveLat2 && haveLon2) || (!second && (haveLat2 || haveLon2)))
    return Usage("--date2, --lat2 and --lon2 go together");

  SetUpProbeChartOptions(natal);
  const double jd = natal.JulDay();
  TAstroEvent chart;
  ComputeProbeChart(chart, jd, natal.lat, natal.lon, kind, "chartdump");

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
  out += "]";

  if (second) {
    date2.hour = time2.hour(), date2.minute = time2.minute(), date2.second = time2.second();
    const double jd2 = date2.JulDay();
    TAstroEvent chart2;
    ComputeProbeChart(chart2, jd2, lat2, lon2, 107, "chartdump");
    out += ", \"chart2\": " + PointsAndCusps(chart2);
    // The aspects of a comparison: every active point and angle of the first chart to every
    // one of the second, each read at its own moment, with the comparison's orb set.
    TAstroEvent pair;
    AssignEphems(pair, chart.Chart, chart2.Chart);
    SetKindAndOrbSet(pair, 68);
    Orbes().Event = &pair;
    out += ", \"inter_aspects\": [";
    first = true;
    for (int p1 = 0; p1 < 30; ++p1) {
      if (p1 != 16 && p1 != 17 && !IsActivePoint(p1)) continue;
      for (int p2 = 0; p2 < 30; ++p2) {
        if (p2 != 16 && p2 != 17 && !IsActivePoint(p2)) continue;
        Orbes().FindAspectsBetweenCharts(p1, p2, jd, jd2, chart.Chart, chart2.Chart);
        for (int k = 0; k < Orbes().FoundCount; ++k) {
          const TFoundAspect &f = Orbes().Found[k];
          out += (first ? "" : ", ") + AspectJson(p1, p2, f.Type, f.Orb, f.Applying);
          first = false;
        }
      }
    }
    Orbes().Event = nullptr;
    out += "]";
    TAstroEvent composite;
    CompositeChart(composite, QStringLiteral("composite"), chart.Chart, chart2.Chart);
    out += ", \"composite\": " + PointsAndCusps(composite);
  }

  if (lordsAt.valid) {
    // The chart's second record is its birth chart; its date becomes the moment asked.
    const double at = lordsAt.JulDay();
    chart.Chart.Date.SetJjulien(at);
    const bool night = IsNightChart2(chart);
    int major = 31, sub = 31, yearLord = 31, hourRuler = 31, house = 0, divisor = 31, lord = 31, subLord = 31;
    double directedAsc = 0;
    FirdariaLordsAt(night, major, sub, chart.Second.Date.Jjulien(), at);
    YearLords(chart, yearLord, hourRuler, house);
    ChartDivisor(chart, directedAsc, divisor);
    ChronocratorsAt(chart, lord, subLord, at);
    out += QStringLiteral(", \"time_lords\": {\"jd_ut\": %1, \"night\": %2, \"firdaria\": [%3, %4], "
                          "\"profection_ruler\": %5, \"profection_house\": %6, \"year_lord\": %7, "
                          "\"hour_ruler\": %8, \"divisor\": %9, \"directed_asc\": %10, \"decennials\": [%11, %12]}")
               .arg(Num(at), night ? "true" : "false")
               .arg(major)
               .arg(sub)
               .arg(ProfectionRuler(chart))
               .arg(house)
               .arg(yearLord)
               .arg(hourRuler)
               .arg(divisor)
               .arg(Num(directedAsc))
               .arg(lord)
               .arg(subLord);
  }
  out += "}\n";
  std::fputs(out.toUtf8().constData(), stdout);
  return 0;
}
