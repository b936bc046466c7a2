#pragma once
// The chart options that the command-line probes (chartdump, transitdump) share: the
// birth moment and place, the house system, the zodiac and the position options, read
// from the command line, set in the options record, and the chart computed from them.
// Header-only: included by relative path.
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cmath>

// A calendar date "YYYY-MM-DD" with an astronomical year of any sign ("-0500-03-01" is
// 1 March 501 BC; year 0 is 1 BC), Julian before 15 October 1582 as everywhere in the
// program, and optionally "THH:MM:SS".
struct TDumpDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool valid = false;
  double JulDay() const { return JulDayOfDateTime(day, month, year, hour, minute, second); }
};

inline TDumpDate ParseDumpDate(const QString& text, bool withTime) {
  static const QRegularExpression date(QStringLiteral("^([+-]?\\d{1,5})-(\\d{2})-(\\d{2})$"));
  static const QRegularExpression dateTime(
      QStringLiteral("^([+-]?\\d{1,5})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})$"));
  const QRegularExpressionMatch m = (withTime ? dateTime : date).match(text);
  TDumpDate d;
  if (!m.hasMatch()) return d;
  d.year = m.captured(1).toInt();
  d.month = m.captured(2).toInt();
  d.day = m.captured(3).toInt();
  if (withTime) {
    d.hour = m.captured(4).toInt();
    d.minute = m.captured(5).toInt();
    d.second = m.captured(6).toInt();
  }
  d.valid = d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= MonthLengthOf(d.month, d.year) && d.hour < 24 &&
            d.minute < 60 && d.second < 60;
  return d;
}

// --date YYYY-MM-DD --time HH:MM:SS --lat DEG --lon DEG [--house LETTER] [--sidereal MODE]
// [--topo] [--true-node]: the moment in Universal Time, east and north positive.
struct TProbeChart {
  TDumpDate date;
  QTime time{0, 0};
  double lat = 0, lon = 0;
  bool haveLat = false, haveLon = false, topo = false, trueNode = false;
  char letter = 'P';
  int sidereal = -1;

  bool Complete() const { return date.valid && haveLat && haveLon; }
  double JulDay() const {
    TDumpDate d = date;
    d.hour = time.hour(), d.minute = time.minute(), d.second = time.second();
    return d.JulDay();
  }
};

// Reads the chart option at args[i] (and its value, moving i on). 1: taken; 0: not a
// chart option; -1: a bad value, with the message in `error`.
inline int ParseProbeChartArg(const QStringList& args, int& i, TProbeChart& c, const char*& error) {
  const QString& a = args[i];
  auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
  bool ok = true;
  if (a == "--date") {
    c.date = ParseDumpDate(value(), false);
    if (!c.date.valid) return error = "bad --date", -1;
  } else if (a == "--time") {
    c.time = QTime::fromString(value(), "HH:mm:ss");
    if (!c.time.isValid()) return error = "bad --time", -1;
  } else if (a == "--lat") {
    c.lat = value().toDouble(&ok);
    c.haveLat = ok && std::fabs(c.lat) <= 90;
    if (!c.haveLat) return error = "bad --lat", -1;
  } else if (a == "--lon") {
    c.lon = value().toDouble(&ok);
    c.haveLon = ok && std::fabs(c.lon) <= 180;
    if (!c.haveLon) return error = "bad --lon", -1;
  } else if (a == "--house") {
    const QString v = value();
    if (v.size() != 1 || HouseCodeOfSweLetter(v[0].toLatin1()) < 0) return error = "unknown --house letter", -1;
    c.letter = v[0].toLatin1();
  } else if (a == "--sidereal") {
    c.sidereal = value().toInt(&ok);
    if (!ok || c.sidereal < 0) return error = "bad --sidereal", -1;
  } else if (a == "--topo") {
    c.topo = true;
  } else if (a == "--true-node") {
    c.trueNode = true;
  } else {
    return 0;
  }
  return 1;
}

// The standard options with the probe's choices, and the standard orb set.
inline void SetUpProbeChartOptions(const TProbeChart& c) {
  SetUpStandardChartOptions();
  Vars.UseTopocentricsPositions = c.topo;
  Vars.UseTrueNodes = c.trueNode;
  Vars.UsedDomification = HouseCodeOfSweLetter(c.letter);
  if (c.sidereal >= 0) {
    Vars.Opts[0] = true;
    Vars.SVPUsed = c.sidereal;
  }
  LoadStandardOrbs();
}

// One chart of `kind` at a moment (UT) and a place named after the probe.
inline void ComputeProbeChart(TAstroEvent& chart, double jd, double lat, double lon, int kind, const char* name) {
  tcity place;
  place.CityName = QString::fromLatin1(name);
  place.Latitude = lat;
  place.Longitude = lon;
  chart.SetDateAndPlace(place, jd, 0.0);
  chart.Chart.Date.SetJjulien(jd);
  chart.SetChartKind(kind);
  chart.Compute();
}
