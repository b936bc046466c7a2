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
#include <algorithm>
#include <QFile>
#include <cmath>
#include <cstdio>

#include "../shared/probe_chart.h"
#include "calculators/AstroCalculs.h"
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
  TProbeChart natal;
  TDumpDate from, to;
  bool orbSpans = true;
  int technique = 0;
  QString config;
  for (int i = 1; i < args.size(); ++i) {
    const char* error = nullptr;
    const int chartArg = ParseProbeChartArg(args, i, natal, error);
    if (chartArg < 0) return Usage(error);
    if (chartArg > 0) continue;
    const QString& a = args[i];
    auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
    bool ok = true;
    if (a == "--from") {
      from = ParseDumpDate(value(), false);
      if (!from.valid) return Usage("bad --from");
    } else if (a == "--to") {
      to = ParseDumpDate(value(), false);
      if (!to.valid) return Usage("bad --to");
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
  if (!natal.Complete() || !from.valid || !to.valid) return Usage("--date, --lat, --lon, --from and --to are required");
  if (to.JulDay() < from.JulDay()) return Usage("--to is before --from");

  SetUpProbeChartOptions(natal);
  InstallCalculators();
  TAstroEvent chart;
  ComputeProbeChart(chart, natal.JulDay(), natal.lat, natal.lon, 107, "transitdump");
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

  double s = from.JulDay(), e = to.JulDay();
  // The step that only fills the position tables comes first: the start moves back so
  // that the first step compared ends at --from (the directions make their first step a
  // year after the start).
  TDumpDate first = from;
  if (technique >= 2 && technique <= 4) {
    first.year -= 2;
    first.day = std::min(first.day, MonthLengthOf(first.month, first.year));  // 29 February
  }
  if (technique == 5) {
    int16_t d = 0, m = 0, y = 0;
    JulDayToDMY(s - 1, d, m, y);
    first.year = y, first.month = m, first.day = d;
  }
  options.PeriodStart = {first.day, first.month, first.year, 0, 0};
  options.PeriodEnd = {to.day, to.month, to.year, 0, 0};
  if (technique == 1) {
    const double birth = chart.Second.Date.Jjulien();
    const int natalYear = chart.Second.Date.Year();
    s = birth + (from.year - natalYear);
    e = birth + (to.year - natalYear);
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
