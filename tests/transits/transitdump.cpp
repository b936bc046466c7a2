// transitdump: searches the transits (or progressions, directions, symbolic points) of a
// period against one natal chart and prints the event list as one JSON object, for the
// tests and the benchmarks (built with the tests, not installed).
//
//   transitdump --date YYYY-MM-DD --time HH:MM:SS --lat DEG --lon DEG [--house LETTER]
//               [--sidereal MODE] [--topo] [--true-node]
//               --from YYYY-MM-DD --to YYYY-MM-DD [--technique 0..5]
//               [--config FILE.ptr] [--orbspans 0|1]
//
// The birth moment is Universal Time; east longitudes and north latitudes are positive.
// The period runs from 0h of --from to 0h of --to; with technique 1 its years are counted
// on the progressed scale (one day of ephemeris a year of life), which is the scale of
// the events' Julian days. --config reads a transit configuration from any path instead
// of the one of the language folder. The user's configuration names, period and
// technique are left as they were.
//
// Output: {"events": [{"kind": .., "b1": .., "b2": .., "type": .., "exact_jd": ..,
// "start_jd": .., "end_jd": .., "lon1": .., "lon2": .., "to_natal": .., "retro1": ..,
// "house": ..}, ...]} in the list's order after Sort.

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTime>
#include <cmath>
#include <cstdio>

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"
#include "transits/Transits.h"

namespace {

int Usage(const char* message) {
  std::fprintf(stderr,
               "transitdump: %s\nusage: transitdump --date YYYY-MM-DD --time HH:MM:SS --lat DEG --lon DEG "
               "[--house LETTER] [--sidereal MODE] [--topo] [--true-node] --from YYYY-MM-DD --to YYYY-MM-DD "
               "[--technique 0..5] [--config FILE.ptr] [--orbspans 0|1]\n",
               message);
  return 2;
}

QString Num(double v) { return std::isfinite(v) ? QString::number(v, 'f', 10) : QStringLiteral("null"); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  const QStringList args = app.arguments();
  QDate date, from, to;
  QTime time(0, 0);
  double lat = 0, lon = 0;
  bool haveLat = false, haveLon = false, topo = false, trueNode = false, orbSpans = true;
  char letter = 'P';
  int sidereal = -1, technique = 0;
  QString config;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
    bool ok = true;
    if (a == "--date") {
      date = QDate::fromString(value(), Qt::ISODate);
      if (!date.isValid()) return Usage("bad --date");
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
    } else if (a == "--topo") {
      topo = true;
    } else if (a == "--true-node") {
      trueNode = true;
    } else if (a == "--from") {
      from = QDate::fromString(value(), Qt::ISODate);
      if (!from.isValid()) return Usage("bad --from");
    } else if (a == "--to") {
      to = QDate::fromString(value(), Qt::ISODate);
      if (!to.isValid()) return Usage("bad --to");
    } else if (a == "--technique") {
      technique = value().toInt(&ok);
      if (!ok || technique < 0 || technique > 5) return Usage("bad --technique");
    } else if (a == "--config") {
      config = value();
      if (config.isEmpty()) return Usage("bad --config");
    } else if (a == "--orbspans") {
      const QString v = value();
      if (v != "0" && v != "1") return Usage("bad --orbspans");
      orbSpans = v == "1";
    } else {
      return Usage("unknown argument");
    }
  }
  if (!date.isValid() || !haveLat || !haveLon || !from.isValid() || !to.isValid())
    return Usage("--date, --lat, --lon, --from and --to are required");
  if (to < from) return Usage("--to is before --from");

  SetUpStandardChartOptions();
  Vars.UseTopocentricsPositions = topo;
  Vars.UseTrueNodes = trueNode;
  Vars.UsedDomification = HouseCodeOfSweLetter(letter);
  if (sidereal >= 0) {
    Vars.Opts[0] = true;
    Vars.SVPUsed = sidereal;
  }
  LoadStandardOrbs();
  InstallCalculators();

  const double jd = JulDayOfDateTime(date.day(), date.month(), date.year(), time.hour(), time.minute(), time.second());
  TAstroEvent chart;
  tcity place;
  place.CityName = QStringLiteral("transitdump");
  place.Latitude = lat;
  place.Longitude = lon;
  chart.SetDateAndPlace(place, jd, 0.0);
  chart.Chart.Date.SetJjulien(jd);
  chart.SetChartKind(107);
  chart.Compute();
  chart.CopyMainToSecond();

  std::unique_ptr<TTransits> engine = TTransits::Create(nullptr, chart);
  if (!engine) {
    std::fprintf(stderr, "transitdump: the transit settings files cannot be read\n");
    return 1;
  }
  TOptionsTransits& options = *engine->Options;
  // What the search changes of the user's settings, put back before the engine writes them.
  const QString keptConfig = options.ConfigFileName;
  const TTransitPeriodDate keptStart = options.PeriodStart, keptEnd = options.PeriodEnd;
  const int keptTechnique = options.Technique;
  if (!config.isEmpty()) {
    QFile file(config);
    if (!file.open(QIODevice::ReadOnly) || !options.ReadPtrBytes(file.readAll(), false)) {
      std::fprintf(stderr, "transitdump: %s is no transit configuration\n", qPrintable(config));
      return 1;
    }
    for (int p = 26; p <= 31; ++p) options.SetMovingBodies(p, 0);
  }
  engine->OrbSpansOn = orbSpans;

  double s = JulDayOf(from.day(), from.month(), from.year());
  double e = JulDayOf(to.day(), to.month(), to.year());
  // The step that only fills the position tables comes first: the start moves back so
  // that the first step compared ends at --from (the directions make their first step a
  // year after the start).
  QDate first = from;
  if (technique >= 2 && technique <= 4) first = from.addYears(-2);
  if (technique == 5) first = from.addDays(-1);
  options.PeriodStart = {first.day(), first.month(), first.year(), 0, 0};
  options.PeriodEnd = {to.day(), to.month(), to.year(), 0, 0};
  if (technique == 1) {
    const double natal = chart.Second.Date.Jjulien();
    const int natalYear = chart.Second.Date.Year();
    s = natal + (from.year() - natalYear);
    e = natal + (to.year() - natalYear);
  }
  engine->SetActivePoints();
  engine->Transits.Clear();
  engine->FirstStep = engine->ResetAge = true;
  engine->SetStartDate(technique);
  engine->ComputeStep();
  while (engine->WorkEphem.Date.Jjulien() <= e) engine->ComputeStep();
  TTransitList::SetSortKey(0);
  engine->Transits.Sort();
  engine->Transits.KeepPeriod(s, e);

  QString out = QStringLiteral("{\"events\": [");
  for (int i = 0; i < engine->Transits.Count(); ++i) {
    const TTransinfos& t = engine->Transits[i];
    out += QStringLiteral("%1{\"kind\": %2, \"b1\": %3, \"b2\": %4, \"type\": %5, \"exact_jd\": %6, \"start_jd\": %7, "
                          "\"end_jd\": %8, \"lon1\": %9, \"lon2\": %10, \"to_natal\": %11, \"retro1\": %12, "
                          "\"house\": %13}")
               .arg(i ? ", " : "")
               .arg(t.EventKind)
               .arg(t.Body1)
               .arg(t.Body2)
               .arg(t.AspectType)
               .arg(Num(t.ExactJD), Num(t.StartJD), Num(t.EndJD), Num(t.Lon1), Num(t.Lon2))
               .arg(t.ToNatal)
               .arg(t.Retro1)
               .arg(t.House1);
  }
  out += "]}";
  options.ConfigFileName = keptConfig;
  options.PeriodStart = keptStart;
  options.PeriodEnd = keptEnd;
  options.Technique = keptTechnique;
  options.ToNatalPass = 0;
  std::printf("%s\n", out.toUtf8().constData());
  return 0;
}
