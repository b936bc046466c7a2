#pragma once
// The changes of clock of a zone as zdump (the C library's reading of the compiled IANA
// zone files) lists them: the outside reference of the tests of clock times. Header-only:
// included by relative path.
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

struct TZdumpChange {
  double Ut = 0;      // the Julian day (UT) of the first second of the new offset
  int Before = 0;     // seconds east of UT before it
  int After = 0;      // and from it on
  QString NameBefore; // the abbreviation of the time kept before it ("LMT" for local mean time)
  QString NameAfter;  // and from it on
};

// "Sun Mar  9 07:00:00 2025" (the UT half of a zdump -v line) as a Julian day.
inline double ZdumpJulDay(const QStringList& f) {
  static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (f.size() < 5) return 0;
  const int month = int(months.indexOf(f[1])) + 1, day = f[2].toInt(), year = f[4].toInt();
  const QStringList hms = f[3].split(':');
  if (month < 1 || hms.size() != 3) return 0;
  // Days from the civil date (proleptic Gregorian), then the Julian day of its midnight.
  const int a = (14 - month) / 12, y = year + 4800 - a, m = month + 12 * a - 3;
  const long jdn = day + (153 * m + 2) / 5 + 365L * y + y / 4 - y / 100 + y / 400 - 32045;
  return double(jdn) - 0.5 + (hms[0].toInt() * 3600 + hms[1].toInt() * 60 + hms[2].toInt()) / 86400.0;
}

// The changes of each zone in the output of zdump -v (one zone after another).
inline QHash<QString, std::vector<TZdumpChange>> ZdumpChangesOfOutput(const QString& output) {
  struct Line {
    double ut;
    int gmtoff;
    QString name;
  };
  QHash<QString, std::vector<Line>> lines;
  for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
    const int at = line.indexOf(QStringLiteral("gmtoff="));
    const int eq = line.indexOf(QStringLiteral(" UT = "));
    if (at < 0 || eq < 0) continue;
    const QStringList utPart = line.left(eq).split(' ', Qt::SkipEmptyParts);
    if (utPart.isEmpty()) continue;
    // "... 1911 PMT isdst=0 gmtoff=561": the abbreviation stands before isdst.
    const QStringList clockPart = line.mid(eq + 6, at - eq - 6).split(' ', Qt::SkipEmptyParts);
    lines[utPart[0]].push_back(
        {ZdumpJulDay(utPart.mid(1)), line.mid(at + 7).toInt(), clockPart.size() >= 2 ? clockPart[clockPart.size() - 2] : QString()});
  }
  QHash<QString, std::vector<TZdumpChange>> changes;
  // zdump gives each change as two lines: the last second before it and the first after.
  for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
    std::vector<TZdumpChange>& zone = changes[it.key()];
    for (size_t k = 0; k + 1 < it->size(); k += 2)
      zone.push_back({(*it)[k + 1].ut, (*it)[k].gmtoff, (*it)[k + 1].gmtoff, (*it)[k].name, (*it)[k + 1].name});
  }
  return changes;
}

// The changes of `zone` from the start of `fromYear` to the start of `toYear`; empty when
// zdump did not answer.
inline std::vector<TZdumpChange> ZdumpChanges(const QString& zone, int fromYear, int toYear) {
  QProcess p;
  p.start(QStringLiteral("zdump"), {QStringLiteral("-v"), QStringLiteral("-c"),
                                    QStringLiteral("%1,%2").arg(fromYear).arg(toYear), zone});
  if (!p.waitForFinished(-1)) return {};
  return ZdumpChangesOfOutput(QString::fromUtf8(p.readAllStandardOutput())).value(zone);
}

// The changes of many zones at once: zdump run on lists of 25 zones, two at a time (it
// walks each zone's years, which is what takes the time, and a longer list slows each
// zone); a zone without a change is absent.
inline QHash<QString, std::vector<TZdumpChange>> ZdumpChangesOfZones(const QStringList& zones, int fromYear,
                                                                    int toYear) {
  constexpr qsizetype kList = 25;
  QString output;
  for (qsizetype from = 0; from < zones.size(); from += 2 * kList) {
    QProcess p[2];
    bool started[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
      const QStringList part = zones.mid(from + i * kList, kList);
      if (part.isEmpty()) continue;
      started[i] = true;
      p[i].start(QStringLiteral("zdump"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("-c"), QStringLiteral("%1,%2").arg(fromYear).arg(toYear)} + part);
    }
    for (int i = 0; i < 2; ++i)
      if (started[i] && p[i].waitForFinished(-1)) output += QString::fromUtf8(p[i].readAllStandardOutput());
  }
  return ZdumpChangesOfOutput(output);
}

// The offset (seconds east of UT) in force at a UT instant, by the changes listed: that
// after the last change at or before it, else that before the first.
inline int ZdumpOffsetAt(const std::vector<TZdumpChange>& changes, double ut) {
  int offset = changes.empty() ? 0 : changes.front().Before;
  for (const TZdumpChange& c : changes)
    if (ut >= c.Ut) offset = c.After;
  return offset;
}
