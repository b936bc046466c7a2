#include "atlas/TZ.h"

#include "foundation/ResTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                               "july",    "august",   "september", "october", "november", "december"};
const char* const kWeekdays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// zic accepts any unambiguous leading part of a word, in any case.
int MatchWord(const QString& text, const char* const* words, int count) {
  const QString t = text.trimmed().toLower();
  if (t.isEmpty()) return -1;
  for (int i = 0; i < count; ++i)
    if (QString::fromLatin1(words[i]) == t) return i;
  int found = -1;
  for (int i = 0; i < count; ++i) {
    if (QString::fromLatin1(words[i]).startsWith(t)) {
      if (found >= 0) return -1;  // ambiguous
      found = i;
    }
  }
  return found;
}

bool MatchesKeyword(const QString& text, const char* word) {
  const QString t = text.trimmed().toLower();
  return !t.isEmpty() && QString::fromLatin1(word).startsWith(t);
}

// "h", "h:m", "h:m:s", with a sign; "-" alone is 0. Fractional seconds are not used by the sources.
// Minutes and seconds stay below 60 and the whole within a week, as zic takes them;
// a value beyond is out of range (`outOfRange` set), any other misreading is nothing.
std::optional<int64_t> ParseHms(QString t, bool* outOfRange = nullptr) {
  t = t.trimmed();
  if (t == "-") return 0;
  bool negative = false;
  if (t.startsWith('-')) {
    negative = true;
    t.remove(0, 1);
  } else if (t.startsWith('+')) {
    t.remove(0, 1);
  }
  if (t.isEmpty()) return std::nullopt;
  const QStringList parts = t.split(':');
  if (parts.size() > 3) return std::nullopt;
  int64_t total = 0;
  static const int64_t scale[] = {3600, 60, 1};
  const auto range = [&] {
    if (outOfRange) *outOfRange = true;
    return std::nullopt;
  };
  for (int i = 0; i < parts.size(); ++i) {
    if (parts[i].isEmpty()) {
      if (i == 0) continue;  // ":30" is 30 minutes
      return std::nullopt;
    }
    bool ok = false;
    const double v = parts[i].toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0) return v < 0 || !std::isfinite(v) ? range() : std::nullopt;
    if ((i > 0 && v >= 61) || v * double(scale[i]) > double(TTZ::MaxClockSeconds)) return range();
    total += int64_t(std::llround(v * double(scale[i])));
  }
  if (total > TTZ::MaxClockSeconds) return range();
  return negative ? -total : total;
}

// A year of a rule or an UNTIL field: nothing when it is no number, out of
// range (`outOfRange` set) beyond the years the reader takes.
std::optional<int> ParseYear(const QString& t, bool* outOfRange) {
  bool ok = false;
  const qlonglong y = t.toLongLong(&ok);
  if (!ok) {
    // Digits too many for any integer are a number out of range all the same.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (digits.match(t).hasMatch()) *outOfRange = true;
    return std::nullopt;
  }
  if (y < TTZ::MinYear || y > TTZ::MaxYear) {
    *outOfRange = true;
    return std::nullopt;
  }
  return int(y);
}

bool LooksLikeAmount(const QString& t) {
  return !t.isEmpty() && (t[0].isDigit() || ((t[0] == '-' || t[0] == '+') && t.size() > 1 && t[1].isDigit()));
}

// The fields of a text between runs of separators, none empty. By hand rather than by a
// pattern: the rules files are read at every start, and a pattern compiled for each of
// their lines cost more than the rest of the reading.
template <typename Separator>
QStringList SplitFields(const QString& text, Separator isSeparator) {
  QStringList fields;
  qsizetype start = -1;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool separator = i == text.size() || isSeparator(text[i]);
    if (separator && start >= 0) {
      fields.append(text.mid(start, i - start));
      start = -1;
    } else if (!separator && start < 0) {
      start = i;
    }
  }
  return fields;
}

QStringList Fields(const QString& line) {
  QString l = line;
  const int hash = l.indexOf('#');
  if (hash >= 0) l.truncate(hash);
  QStringList f = SplitFields(l, [](QChar c) { return c == u' ' || c == u'\t'; });
  for (QString& s : f)
    if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"')) s = s.mid(1, s.size() - 2);
  return f;
}

}  // namespace

TTZ::TTZ() = default;

int64_t TTZ::DaysFromCivil(int y, int m, int d) {
  // Howard Hinnant's algorithm, proleptic Gregorian calendar.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void TTZ::CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2));
}

int64_t TTZ::UnixSecondsFromJd(double jd) {
  // Rounded to the second: a julian day near 2.4 million carries about 40 microseconds of
  // precision, so an instant written as a transition must fall on the transition's side it names.
  static const double limit = double(DaysFromCivil(MaxYear, 12, 31)) * 86400.0;
  const double s = (jd - 2440587.5) * 86400.0;
  if (!std::isfinite(s)) return 0;
  return int64_t(std::llround(std::clamp(s, -limit, limit)));
}

int TTZ::TzMonthNumber(const QString& text) {
  const int i = MatchWord(text, kMonths, 12);
  return i < 0 ? 0 : i + 1;
}

int TTZ::TzWeekdayNumber(const QString& text) { return MatchWord(text, kWeekdays, 7); }

std::optional<TTZ::DaySpec> TTZ::ParseDaySpec(const QString& text) {
  const QString t = text.trimmed();
  DaySpec spec;
  if (t.isEmpty()) return std::nullopt;
  if (t[0].isDigit()) {
    bool ok = false;
    spec.day = t.toInt(&ok);
    if (!ok || spec.day < 1 || spec.day > 31) return std::nullopt;
    return spec;
  }
  if (t.toLower().startsWith("last")) {
    spec.kind = DayKind::LastWeekday;
    spec.weekday = TzWeekdayNumber(t.mid(4));
    if (spec.weekday < 0) return std::nullopt;
    return spec;
  }
  int op = t.indexOf(">=");
  spec.kind = DayKind::WeekdayOnOrAfter;
  if (op < 0) {
    op = t.indexOf("<=");
    spec.kind = DayKind::WeekdayOnOrBefore;
  }
  if (op < 0) return std::nullopt;
  spec.weekday = TzWeekdayNumber(t.left(op));
  bool ok = false;
  spec.day = t.mid(op + 2).toInt(&ok);
  if (spec.weekday < 0 || !ok || spec.day < 1 || spec.day > 31) return std::nullopt;
  return spec;
}

std::optional<TTZ::TimeOfDay> TTZ::ParseTimeOfDay(const QString& text) {
  QString t = text.trimmed();
  TimeOfDay r;
  if (!t.isEmpty()) {
    const QChar last = t.back().toLower();
    if (last == 'w' || last == 's' || last == 'u' || last == 'g' || last == 'z') {
      r.type = (last == 'g' || last == 'z') ? 'u' : char(last.toLatin1());
      t.chop(1);
    }
  }
  if (t.isEmpty()) return r;  // "0" implied
  bool outOfRange = false;
  const auto s = ParseHms(t, &outOfRange);
  if (outOfRange) {
    // Kept as a value beyond the limit, so that the reader refuses it by its range.
    r.seconds = MaxClockSeconds + 1;
    return r;
  }
  if (!s) return std::nullopt;
  r.seconds = *s;
  return r;
}

int64_t TTZ::ResolveDay(const DaySpec& spec, int year, int month) {
  switch (spec.kind) {
  case DayKind::Fixed:
    return DaysFromCivil(year, month, spec.day);
  case DayKind::LastWeekday: {
    const int64_t last = DaysFromCivil(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - 1;
    const int wd = int(((last % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    return last - ((wd - spec.weekday + 7) % 7);
  }
  case DayKind::WeekdayOnOrAfter: {
    const int64_t d = DaysFromCivil(year, month, spec.day);
    const int wd = int(((d % 7) + 11) % 7);
    return d + ((spec.weekday - wd + 7) % 7);
  }
  case DayKind::WeekdayOnOrBefore: {
    const int64_t d = DaysFromCivil(year, month, spec.day);
    const int wd = int(((d % 7) + 11) % 7);
    return d - ((wd - spec.weekday + 7) % 7);
  }
  }
  return 0;
}

QString TTZ::SystemSourcePath() { return QStringLiteral("/usr/share/zoneinfo/tzdata.zi"); }

QString TTZ::SourcePath() const {
  if (!DataFolder.isEmpty()) {
    const QString local = DataFolder + QStringLiteral("tzdata.zi");
    if (QFileInfo::exists(local)) return local;
  }
  return SystemSourcePath();
}

bool TTZ::LoadTzSources(QString* error) {
  const QString path = SourcePath();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
    return false;
  }
  const QString text = QString::fromUtf8(f.readAll());
  sourcePath_ = path;
  if (LoadTzText(text) == 0) {
    if (error) {
      switch (fault_.kind) {
        case TFault::Cut:
          *error = FormatResText(QStringLiteral("tz_cut"), path, fault_.text, fault_.line);
          break;
        case TFault::Range:
          *error = FormatResText(QStringLiteral("tz_range"), path, fault_.line, fault_.text);
          break;
        case TFault::None:
          *error = FormatResText(QStringLiteral("tz_nozone"), path);
          break;
      }
    }
    return false;
  }
  return true;
}

int TTZ::LoadTzText(const QString& text, TFault* fault) {
  fault_ = TFault{};
  const int zones = ReadTzText(text);
  if (fault) *fault = fault_;
  if (fault_.kind == TFault::None) return zones;
  // Nothing of a refused text is kept: no zone half read.
  Zones.clear();
  Rules.clear();
  Links.clear();
  zoneLines_.clear();
  ruleSets_.clear();
  links_.clear();
  lowerNames_.clear();
  return 0;
}

int TTZ::ReadTzText(const QString& text) {
  Zones.clear();
  Rules.clear();
  Links.clear();
  zoneLines_.clear();
  ruleSets_.clear();
  links_.clear();
  lowerNames_.clear();
  compiled_.clear();
  LastZoneName.clear();
  LastJd = -1;
  version_.clear();

  // The zone lines that name a rule set, to bound their offset with each saving of the set
  // once the whole text is read (a rule may come after the zone that uses it).
  struct NamedLine {
    int line;
    int64_t stdoff;
    QString stdoffText, ruleName;
  };
  std::vector<NamedLine> namedLines;
  QString currentZone;  // the zone a continuation line belongs to
  int currentZoneLine = 0;  // the line of its last line read
  int lineNumber = 0;
  bool outOfRange = false;
  // The first number out of range refuses the text, naming its line.
  const auto refuse = [&](TFault::Kind kind, int line, const QString& what) {
    if (fault_.kind == TFault::None) fault_ = {kind, line, what};
  };
  const QStringList lines = text.split('\n');
  for (const QString& raw : lines) {
    ++lineNumber;
    if (fault_.kind != TFault::None) break;
    if (raw.startsWith(QStringLiteral("# version "))) version_ = raw.mid(10).trimmed();
    QStringList f = Fields(raw);
    if (f.isEmpty()) continue;
    const QString kw = f[0].toLower();
    const bool continuation = !currentZone.isEmpty() && raw[0].isSpace();
    const bool keyword = !continuation && kw.size() <= 4 &&
                         (QStringLiteral("rule").startsWith(kw) || QStringLiteral("link").startsWith(kw) ||
                          QStringLiteral("zone").startsWith(kw));
    // A zone whose last line had an UNTIL goes on with a continuation line: any
    // other line means the zone was cut short.
    if (keyword && !currentZone.isEmpty()) {
      refuse(TFault::Cut, currentZoneLine, currentZone);
      break;
    }
    if (!continuation && kw.size() <= 4 && QStringLiteral("rule").startsWith(kw)) {
      currentZone.clear();
      if (f.size() < 10) continue;
      TRule r{f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
      Rules.push_back(r);
      ParsedRule p;
      if (MatchesKeyword(f[2], "minimum")) {
        p.from = INT_MIN;
      } else if (const auto y = ParseYear(f[2], &outOfRange)) {
        p.from = *y;
      } else {
        if (outOfRange) refuse(TFault::Range, lineNumber, f[2]);
        continue;
      }
      if (MatchesKeyword(f[3], "only")) {
        p.to = p.from;
      } else if (MatchesKeyword(f[3], "maximum")) {
        p.to = INT_MAX;  // open-ended: every later year
      } else if (const auto y = ParseYear(f[3], &outOfRange)) {
        p.to = *y;
      } else {
        if (outOfRange) refuse(TFault::Range, lineNumber, f[3]);
        continue;
      }
      p.month = TzMonthNumber(f[5]);
      const auto on = ParseDaySpec(f[6]);
      const auto at = ParseTimeOfDay(f[7]);
      QString saveText = f[8];
      if (saveText.endsWith('s') || saveText.endsWith('d')) saveText.chop(1);
      const auto save = ParseHms(saveText, &outOfRange);
      if (outOfRange || (save && std::abs(*save) > MaxOffsetSeconds)) {
        refuse(TFault::Range, lineNumber, f[8]);
        continue;
      }
      if (at && std::abs(at->seconds) > MaxClockSeconds) {
        refuse(TFault::Range, lineNumber, f[7]);
        continue;
      }
      if (p.month == 0 || !on || !at || !save) continue;
      p.on = *on;
      p.at = *at;
      p.save = *save;
      ruleSets_[f[1]].push_back(p);
      continue;
    }
    if (!continuation && kw.size() <= 4 && QStringLiteral("link").startsWith(kw)) {
      currentZone.clear();
      if (f.size() < 3) continue;
      Links.push_back({f[1], f[2]});
      links_.insert(f[2], f[1]);
      lowerNames_.insert(f[2].toLower(), f[2]);
      continue;
    }
    int first = 0;  // index of the GMTOFF field
    if (!continuation && kw.size() <= 4 && QStringLiteral("zone").startsWith(kw)) {
      if (f.size() < 5) continue;
      currentZone = f[1];
      currentZoneLine = lineNumber;
      lowerNames_.insert(currentZone.toLower(), currentZone);
      zoneLines_[currentZone].clear();
      first = 2;
    } else if (continuation || (!currentZone.isEmpty() && LooksLikeAmount(f[0]))) {
      first = 0;
      currentZoneLine = lineNumber;
    } else {
      continue;
    }
    if (f.size() < first + 3) continue;
    TZone z;
    z.ZoneName = first == 2 ? currentZone : QString();
    ZoneLine zl;
    const auto stdoff = ParseHms(f[first], &outOfRange);
    if (outOfRange || (stdoff && std::abs(*stdoff) > MaxOffsetSeconds)) {
      refuse(TFault::Range, lineNumber, f[first]);
      continue;
    }
    if (!stdoff) continue;
    zl.stdoff = *stdoff;
    zl.format = f[first + 2];
    z.GmtOff = double(*stdoff) / 3600.0;
    z.RulesText = f[first + 1];
    z.FormatText = f[first + 2];
    if (z.RulesText == "-") {
      zl.rulesKind = ZoneLine::None;
    } else if (LooksLikeAmount(z.RulesText)) {
      zl.rulesKind = ZoneLine::Fixed;
      zl.fixedSave = ParseHms(z.RulesText, &outOfRange).value_or(0);
      // The offset in force is their sum: it stays within the bound as each of them does.
      if (outOfRange || std::abs(zl.fixedSave) > MaxOffsetSeconds ||
          std::abs(zl.stdoff + zl.fixedSave) > MaxOffsetSeconds) {
        refuse(TFault::Range, lineNumber, z.RulesText);
        continue;
      }
    } else {
      zl.rulesKind = ZoneLine::Named;
      zl.ruleName = z.RulesText;
      namedLines.push_back({lineNumber, zl.stdoff, f[first], zl.ruleName});
    }
    const QStringList until = f.mid(first + 3);
    if (!until.isEmpty()) {
      z.UntilText = until.join(' ');
      zl.hasUntil = true;
      const auto year = ParseYear(until[0], &outOfRange);
      if (!year) {
        if (outOfRange) refuse(TFault::Range, lineNumber, until[0]);
        continue;
      }
      zl.untilYear = *year;
      if (until.size() > 1) zl.untilMonth = TzMonthNumber(until[1]);
      if (zl.untilMonth == 0) continue;
      if (until.size() > 2) {
        const auto d = ParseDaySpec(until[2]);
        if (!d) continue;
        zl.untilDay = *d;
      }
      if (until.size() > 3) {
        const auto t = ParseTimeOfDay(until[3]);
        if (t && std::abs(t->seconds) > MaxClockSeconds) refuse(TFault::Range, lineNumber, until[3]);
        if (!t) continue;
        zl.untilTime = *t;
      }
    }
    Zones.push_back(z);
    zoneLines_[currentZone].push_back(zl);
    if (!zl.hasUntil) currentZone.clear();  // the last line of a zone
  }
  // The text ends while a zone waits for its next line: the file was cut.
  if (!currentZone.isEmpty()) refuse(TFault::Cut, currentZoneLine, currentZone);
  // A standard offset with a saving of its rules beyond the bound: the zone line's offset named.
  for (const NamedLine& n : namedLines) {
    const auto rules = ruleSets_.constFind(n.ruleName);
    if (rules == ruleSets_.constEnd()) continue;
    for (const ParsedRule& r : *rules)
      if (std::abs(n.stdoff + r.save) > MaxOffsetSeconds) {
        refuse(TFault::Range, n.line, n.stdoffText);
        break;
      }
  }
  return int(zoneLines_.size());
}

void TTZ::Compile(const QString& name, int toYear, CompiledZone& out) const {
  out = CompiledZone{};
  out.builtToYear = toYear;
  const auto& lines = zoneLines_[name];
  if (lines.empty()) return;

  // `named`: the start of a zone line whose abbreviation differs from the line before, kept
  // even when the offset stays.
  auto push = [&](int64_t ut, int64_t off, uint8_t kind, bool named = false) {
    if (!out.ut.empty() && out.ut.back() >= ut) {
      // A change at the instant of the previous one replaces it.
      out.offAfter.back() = int32_t(off);
      out.kind.back() = std::min(out.kind.back(), kind);
      return;
    }
    const int32_t before = out.offAfter.empty() ? out.initial : out.offAfter.back();
    if (before == off && !named) return;  // no change of offset: nothing to record
    out.ut.push_back(ut);
    out.offAfter.push_back(int32_t(off));
    out.kind.push_back(kind);
  };

  const int64_t endOfBuild = DaysFromCivil(toYear + 1, 1, 1) * 86400;
  int64_t start = INT64_MIN;
  int64_t prevStdoff = 0, prevSave = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const ZoneLine& zl = lines[i];
    const bool first = i == 0;
    const bool named = !first && zl.format != lines[i - 1].format;
    const int64_t untilLocal =
        zl.hasUntil ? ResolveDay(zl.untilDay, zl.untilYear, zl.untilMonth) * 86400 + zl.untilTime.seconds : 0;
    auto untilUt = [&](int64_t save) {
      if (!zl.hasUntil) return INT64_MAX;
      switch (zl.untilTime.type) {
      case 'u': return untilLocal;
      case 's': return untilLocal - zl.stdoff;
      default: return untilLocal - zl.stdoff - save;
      }
    };
    int64_t save = zl.rulesKind == ZoneLine::Fixed ? zl.fixedSave : 0;
    if (zl.rulesKind != ZoneLine::Named) {
      if (first) out.initial = int32_t(zl.stdoff + save);
      else push(start, zl.stdoff + save, 0, named);
    } else {
      struct Event {
        int64_t local;
        const ParsedRule* rule;
      };
      std::vector<Event> events;
      const auto rsIt = ruleSets_.constFind(zl.ruleName);
      if (rsIt != ruleSets_.constEnd()) {
        int startYear = INT_MAX, minFrom = INT_MAX;
        for (const ParsedRule& r : *rsIt) minFrom = std::min(minFrom, r.from);
        if (start != INT64_MIN) {
          int y, m, d;
          CivilFromDays(start / 86400, y, m, d);
          startYear = y - 1;
        }
        // Years before the line starts only matter for the saving in force at its start.
        const int fromYear = std::max(std::min(minFrom, startYear), 1800);
        const int lastYear = zl.hasUntil ? std::min(zl.untilYear + 1, toYear) : toYear;
        for (const ParsedRule& r : *rsIt) {
          const int y0 = std::max(r.from, fromYear);
          const int y1 = std::min(r.to, lastYear);
          for (int y = y0; y <= y1; ++y) events.push_back({ResolveDay(r.on, y, r.month) * 86400 + r.at.seconds, &r});
        }
      }
      std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.local < b.local; });
      bool startDone = false;
      for (const Event& e : events) {
        const ParsedRule& r = *e.rule;
        const int64_t ut = r.at.type == 'u' ? e.local
                           : r.at.type == 's' ? e.local - zl.stdoff
                                              : e.local - zl.stdoff - save;
        // A rule falling on the clock time at which the line begins, read on the clock of the
        // line before, is in force from the start (zic's reading: Moscow 1991, Santiago 1927).
        const int64_t utOnPreviousClock = r.at.type == 'u' ? e.local
                                          : r.at.type == 's' ? e.local - prevStdoff
                                                             : e.local - prevStdoff - prevSave;
        if (start != INT64_MIN && (ut <= start || utOnPreviousClock <= start)) {
          save = r.save;  // in force when the line begins
          continue;
        }
        if (!startDone) {
          if (first) out.initial = int32_t(zl.stdoff + save);
          else push(start, zl.stdoff + save, 0, named);
          startDone = true;
        }
        if (ut >= untilUt(save) || ut >= endOfBuild) break;
        save = r.save;
        push(ut, zl.stdoff + save, 2);
      }
      if (!startDone) {
        if (first) out.initial = int32_t(zl.stdoff + save);
        else push(start, zl.stdoff + save, 0, named);
      }
    }
    if (!zl.hasUntil) break;
    start = untilUt(save);
    prevStdoff = zl.stdoff;
    prevSave = save;
    if (start >= endOfBuild) break;
  }

  out.localStart.resize(out.ut.size());
  for (size_t k = 0; k < out.ut.size(); ++k) {
    const int32_t before = k == 0 ? out.initial : out.offAfter[k - 1];
    out.localStart[k] = out.ut[k] + before;
    if (k > 0 && out.localStart[k] < out.localStart[k - 1]) out.localSorted = false;
  }
}

QString TTZ::ResolveZoneName(const QString& zoneName) const {
  QString n = zoneName.trimmed();
  if (n.isEmpty()) return {};
  if (!zoneLines_.contains(n) && !links_.contains(n)) {
    n = lowerNames_.value(n.toLower());
    if (n.isEmpty()) return {};
  }
  for (int hops = 0; hops < 8 && links_.contains(n); ++hops) n = links_.value(n);
  return zoneLines_.contains(n) ? n : QString();
}

bool TTZ::HasZone(const QString& zoneName) const { return !ResolveZoneName(zoneName).isEmpty(); }

QStringList TTZ::ZoneNames() const {
  QStringList names = zoneLines_.keys();
  names.sort();
  return names;
}

TTZ::CompiledZone* TTZ::Compiled(const QString& canonicalName, int year) {
  auto it = compiled_.find(canonicalName);
  if (it == compiled_.end()) {
    it = compiled_.insert(canonicalName, CompiledZone{});
    Compile(canonicalName, std::max(2100, year + 1), *it);
  } else if (year + 1 > it->builtToYear) {
    // Open-ended rules go on for any year asked.
    Compile(canonicalName, year + 50, *it);
  }
  return &*it;
}

int32_t TTZ::OffsetAtUtSeconds(const CompiledZone& z, int64_t s) const {
  const auto it = std::upper_bound(z.ut.begin(), z.ut.end(), s);
  if (it == z.ut.begin()) return z.initial;
  return z.offAfter[size_t(it - z.ut.begin()) - 1];
}

int32_t TTZ::OffsetAtLocalSeconds(const CompiledZone& z, int64_t s) const {
  // The last change whose clock time (read on the clock before it) is at or before s.
  size_t count = 0;
  if (z.localSorted) {
    count = size_t(std::upper_bound(z.localStart.begin(), z.localStart.end(), s) - z.localStart.begin());
  } else {
    while (count < z.localStart.size() && z.localStart[count] <= s) ++count;
  }
  if (count == 0) return z.initial;
  const size_t k = count - 1;
  const int32_t before = k == 0 ? z.initial : z.offAfter[k - 1];
  // A clock time the change skipped is read on the clock it was skipped from, as calendars
  // read it: 02:30 in a gap from 02:00 to 03:00 is the instant the clock shows as 03:30, on
  // the same date. With the new offset it would name an instant before the change, an hour
  // earlier on the clock and often on the day before.
  if (s < z.ut[k] + z.offAfter[k]) return before;
  return z.offAfter[k];
}

std::optional<double> TTZ::ZoneOffsetAtLocal(const QString& zoneName, double localJd) {
  const QString name = ResolveZoneName(zoneName);
  if (name.isEmpty()) return std::nullopt;
  const int64_t s = UnixSecondsFromJd(localJd);
  int y, m, d;
  CivilFromDays(s / 86400, y, m, d);
  const CompiledZone* z = Compiled(name, y);
  return double(OffsetAtLocalSeconds(*z, s)) / 3600.0;
}

std::optional<double> TTZ::ZoneOffsetAtUt(const QString& zoneName, double utJd) {
  const QString name = ResolveZoneName(zoneName);
  if (name.isEmpty()) return std::nullopt;
  const int64_t s = UnixSecondsFromJd(utJd);
  int y, m, d;
  CivilFromDays(s / 86400, y, m, d);
  const CompiledZone* z = Compiled(name, y);
  return double(OffsetAtUtSeconds(*z, s)) / 3600.0;
}

double TTZ::OffsetAt(const QString& zoneName, double localJd) {
  if (zoneName == LastZoneName && localJd == LastJd) return LastResult;
  LastZoneName = zoneName;
  LastJd = localJd;
  const auto off = ZoneOffsetAtLocal(zoneName, localJd);
  LastResult = off ? -*off : 0.0;
  return LastResult;
}

std::vector<TFus> TTZ::ZonePeriods(const QString& zoneName, int lastYear) {
  std::vector<TFus> periods;
  const QString name = ResolveZoneName(zoneName);
  if (name.isEmpty()) return periods;
  const CompiledZone* z = Compiled(name, lastYear);
  periods.push_back({0.0, z->initial / 3600.0, 0, false});
  const int64_t end = DaysFromCivil(lastYear + 1, 1, 1) * 86400;
  for (size_t k = 0; k < z->ut.size() && z->ut[k] < end; ++k)
    periods.push_back({JdFromUnixSeconds(z->localStart[k]), z->offAfter[k] / 3600.0, int(z->kind[k]), false});
  return periods;
}

bool TTZ::BuildZonePeriods() {
  Periods = ZonePeriods(LastZoneName);
  return !Periods.empty();
}

double TTZ::ParseTzTime(const QString& text) {
  QString t = text.trimmed();
  TimeIsUt = t.contains('u') || t.contains('g') || t.contains('z');
  t.remove('s').remove('u').remove('g').remove('z').remove('w');
  return double(ParseHms(t).value_or(0)) / 3600.0;
}

double TTZ::ParseTzDate(const QString& text) {
  QString t = text;
  const int hash = t.indexOf('#');
  if (hash >= 0) t.truncate(hash);
  // The blanks of a pattern's \s: space, tab, line feed, vertical tab, form feed, return.
  const QStringList f = SplitFields(t, [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); });
  if (f.isEmpty()) return 0;
  bool ok = false;
  const int year = f[0].toInt(&ok);
  if (!ok || year < MinYear || year > MaxYear) return 0;
  int month = 1;
  if (f.size() > 1) month = TzMonthNumber(f[1]);
  if (month == 0) return 0;
  DaySpec day;
  if (f.size() > 2) {
    const auto d = ParseDaySpec(f[2]);
    if (!d) return 0;
    day = *d;
  }
  double hours = 0;
  if (f.size() > 3) hours = ParseTzTime(f[3]);
  return JdFromUnixSeconds(ResolveDay(day, year, month) * 86400) + hours / 24.0 + 1e-7;
}
