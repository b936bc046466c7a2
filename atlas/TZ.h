#pragma once
// Reader of the IANA time-zone rules (the compact zic source "tzdata.zi" that
// Debian's tzdata installs, with the pre-1970 history of backzone) and the
// offset of a named zone at a moment given in local clock time or in UT.
//
// Offsets inside this class are east-positive (local minus UT), as in the
// sources; `TTZ::OffsetAt` answers the atlas's west-positive convention.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// One zone line (the first line of a zone or a continuation line).
struct TZone {
  QString ZoneName;    // empty on a continuation line
  double GmtOff = 0;   // hours, east positive
  QString RulesText;   // "-", an amount, or the name of a rule set
  QString FormatText;
  QString UntilText;   // empty on the last line of a zone (in force until now and after)
};

// One rule line, its fields as written in the source.
struct TRule {
  QString RuleName, FromYear, ToYear, RuleType, InMonth, OnDay, AtTime, SaveAmount, Letter;
};

struct TLink {
  QString Target;  // an existing zone name
  QString Alias;
};

// One period of a zone's history.
struct TFus {
  double StartJd = 0;  // julian day of local clock time (the clock in force before it) at which it begins
  double Offset = 0;   // hours east of Greenwich in force during the period
  int PeriodKind = -1; // 0 start of a zone line, 2 rule transition
  bool AtIsUt = false; // the change was given in universal time
};

class TTZ {
public:
  // How a day of the month is given in a rule or an UNTIL field.
  enum class DayKind { Fixed, LastWeekday, WeekdayOnOrAfter, WeekdayOnOrBefore };
  struct DaySpec {
    DayKind kind = DayKind::Fixed;
    int day = 1;      // day of month (Fixed) or the bound n of DDD>=n / DDD<=n
    int weekday = 0;  // 0 Sunday .. 6 Saturday
  };
  // A wall-clock ('w'), standard-time ('s') or universal-time ('u') time of day.
  struct TimeOfDay {
    int64_t seconds = 0;
    char type = 'w';
  };

  QString DataFolder;  // folder of "tzdata.zi" (with a final separator); the system's copy when absent there
  std::vector<TZone> Zones;
  std::vector<TRule> Rules;
  std::vector<TLink> Links;
  std::vector<TFus> Periods;  // the periods of LastZoneName after BuildZonePeriods
  QString LastZoneName;
  double LastJd = -1;
  double LastResult = 0;
  bool TimeIsUt = false;  // set by ParseTzTime when the last time text carried "u"

  TTZ();

  // Why a source text was refused: where, and what.
  struct TFault {
    enum Kind { None, Cut, Range } kind = None;
    int line = 0;    // 1-based line of the source text
    QString text;    // the zone that stops short (Cut), the number out of range (Range)
  };
  // The years, offsets and times the reader takes; anything beyond is refused,
  // so that no computation on it leaves the range of its integers.
  static constexpr int MinYear = -32767, MaxYear = 32767;
  static constexpr int64_t MaxClockSeconds = 168 * 3600;  // a time of day or an amount (one week)
  static constexpr int64_t MaxOffsetSeconds = 26 * 3600;  // an offset from UT, a saving, and their sum

  // Reads the sources; false (and `error`, in the edition's language) when no
  // source file can be read, it holds no zone or it is refused (see LoadTzText).
  bool LoadTzSources(QString* error = nullptr);
  // Reads zic source text (the compact or the full form); answers the number of
  // zones read, or 0 when the text is refused: a zone that stops before its last
  // line (the file cut inside it), or a year, offset, saving or time out of the
  // ranges above, or a standard offset whose sum with a saving of its line or of one of its
  // rules is. Lines the reader does not understand are passed over.
  int LoadTzText(const QString& text, TFault* fault = nullptr);
  const TFault& LastFault() const { return fault_; }
  // The source file used: DataFolder + "tzdata.zi" when it exists, else the system's.
  QString SourcePath() const;
  static QString SystemSourcePath();
  QString SourceVersion() const { return version_; }

  // Minus the zone's offset at that julian day of local clock time, in hours (Paris in summer -2);
  // 0 for an unknown or empty name (callers that must tell use `ZoneOffsetAtLocal`).
  double OffsetAt(const QString& zoneName, double localJd);
  // East-positive offset in hours at a local clock julian day, or none for an unknown zone.
  // A clock time skipped by a change takes the offset before it (02:30 in a gap from 02:00 to
  // 03:00 names the instant the clock shows as 03:30); a repeated one the earlier offset.
  std::optional<double> ZoneOffsetAtLocal(const QString& zoneName, double localJd);
  // East-positive offset in hours at a UT julian day, or none for an unknown zone.
  std::optional<double> ZoneOffsetAtUt(const QString& zoneName, double utJd);

  bool HasZone(const QString& zoneName) const;
  // The canonical zone name (links resolved); empty when unknown.
  QString ResolveZoneName(const QString& zoneName) const;
  QStringList ZoneNames() const;

  // Fills Periods for LastZoneName (periods from julian day 0 to the end of 2100); false when unknown.
  bool BuildZonePeriods();
  // Periods of a zone up to the end of the year given (links resolved); empty when unknown. A
  // period begins at every change of offset and at every zone line that renames the time kept
  // (Paris mean time after Paris's local mean time in 1891), its offset then unchanged.
  std::vector<TFus> ZonePeriods(const QString& zoneName, int lastYear = 2100);

  // "2:00", "-0:25:21", "23s", "1u" → hours (TimeIsUt set by the "u", "g" or "z" suffix).
  double ParseTzTime(const QString& text);
  // "1916 May 21 2:00", "2013 Mar Sun>=8" → julian day (Gregorian) of that local time + 1e-7.
  double ParseTzDate(const QString& text);

  // Helpers of the zic syntax, public for tests.
  static int TzMonthNumber(const QString& text);    // "Jan", "Ja", "January" → 1; 0 when unknown
  static int TzWeekdayNumber(const QString& text);  // "Sun", "Su" → 0; -1 when unknown
  static std::optional<DaySpec> ParseDaySpec(const QString& text);
  static std::optional<TimeOfDay> ParseTimeOfDay(const QString& text);
  // Day of month of a day spec in a month (it may pass the month's end, as zic allows: then >31).
  static int64_t ResolveDay(const DaySpec& spec, int year, int month);  // days since 1970-01-01
  static int64_t DaysFromCivil(int year, int month, int day);          // proleptic Gregorian
  static void CivilFromDays(int64_t days, int& year, int& month, int& day);
  static double JdFromUnixSeconds(int64_t s) { return 2440587.5 + double(s) / 86400.0; }
  // Clamped to the years the reader takes (a julian day that is not a number gives 1970).
  static int64_t UnixSecondsFromJd(double jd);

private:
  struct ParsedRule {
    int from = 0, to = 0;  // years; `to` INT32_MAX for "max"
    int month = 1;
    DaySpec on;
    TimeOfDay at;
    int64_t save = 0;  // seconds
  };
  struct ZoneLine {
    int64_t stdoff = 0;
    QString format;  // the abbreviation as written ("LMT", "PMT", "CE%sT")
    enum { None, Fixed, Named } rulesKind = None;
    int64_t fixedSave = 0;
    QString ruleName;
    bool hasUntil = false;
    int untilYear = 0, untilMonth = 1;
    DaySpec untilDay;
    TimeOfDay untilTime;
  };
  struct CompiledZone {
    int builtToYear = 0;
    int32_t initial = 0;             // offset (s) before the first transition
    // A zone line that keeps the offset of the line before under another name (Paris mean
    // time after Paris's local mean time) changes no offset but starts a legal time of its
    // own: it is recorded too, with the same offset before and after.
    std::vector<int64_t> ut;         // transition instants, unix seconds
    std::vector<int32_t> offAfter;   // offset (s) from each transition on
    std::vector<int64_t> localStart; // ut + offset before: the local clock time of each change
    std::vector<uint8_t> kind;       // 0 zone line, 2 rule
    bool localSorted = true;
  };

  void Compile(const QString& name, int toYear, CompiledZone& out) const;
  CompiledZone* Compiled(const QString& canonicalName, int year);
  int32_t OffsetAtUtSeconds(const CompiledZone& z, int64_t s) const;
  int32_t OffsetAtLocalSeconds(const CompiledZone& z, int64_t s) const;

  QHash<QString, std::vector<ZoneLine>> zoneLines_;
  QHash<QString, std::vector<ParsedRule>> ruleSets_;
  QHash<QString, QString> links_;       // alias → target
  QHash<QString, QString> lowerNames_;  // lower-cased name → canonical name or alias
  QHash<QString, CompiledZone> compiled_;
  QString version_;
  TFault fault_;
  QString sourcePath_;
  // The reading itself; LoadTzText keeps nothing of a text it refuses.
  int ReadTzText(const QString& text);
};
