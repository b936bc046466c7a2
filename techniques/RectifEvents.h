#pragma once
// The rectification's life events and their matching with the planetary periods: the six
// event lines a user types (unions, profession, children, friends, health, siblings), each
// a list of dates "day/month/year" separated by commas, read into dated events of six
// categories; and the analysis page that tells, for each event, whether the period in
// force on its day has a lord among the significators of its category.
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

class TDasa;

// ---- Categories ----
// Categories are numbered as the significator rules read them; the six input lines come in
// another order (see kRectifLineCategory).
inline constexpr int RectifCategoryCount = 6;
inline constexpr int RectifMaxEvents = 41;
struct TRectifCategory {
  const char* IniKey;     // the line's key in "rectif.ini"
  const char* PageField;  // the line's field in the page
  int CaptionNumber;      // the caption is the text "Rect_" + this number (the line's number)
  int RuleLine;           // the rule of "hierarchie_significateurs.cfg" (0-based)
  int ExtraPoint;         // a point always counted (-1 none)
};
const std::array<TRectifCategory, RectifCategoryCount>& RectifCategories();
// The category of each input line 0..5 (the order the lines are typed and parsed in).
inline constexpr std::array<int, RectifCategoryCount> kRectifLineCategory = {0, 2, 4, 5, 3, 1};
// The input line 0..5 of a category.
int RectifLineOfCategory(int category);
// "Rect_1" … "Rect_6": the caption of a category.
QString RectifCaption(int category);

// ---- Dates and lines ----
struct TRectifEvent {
  double JulDay = 0;  // 0h of the day
  int Category = 0;
};

enum class TRectifDate { Taken, BadDate, BadYear };
// Reads the first date of `text` (day/month/year, month first when `monthFirst`), leaving
// in `text` what follows its comma (trimmed). A date whose parts are not three whole
// numbers, whose day or month cannot be, or whose year lies outside -5399..5399 is not
// taken; `text` is then left as it was.
TRectifDate ParseRectifDate(QString& text, double& julDay, bool monthFirst);

// The events of one line added to `events` (at most RectifMaxEvents in all). Parsing stops
// at the first date that does not read; the dates before it are kept. Returns how the line
// ended: Taken when every date read.
TRectifDate ParseEventLine(const QString& line, int category, bool monthFirst, std::vector<TRectifEvent>& events);

// The events of the six lines, in line order. `badLines` receives the input lines (0..5)
// in which a date did not read; their earlier dates and the other lines are kept.
std::vector<TRectifEvent> ParseEvents(const std::array<QString, RectifCategoryCount>& lines, bool monthFirst,
                                      std::vector<int>* badLines = nullptr);

// A line whose first date reads (the rest is not checked); an empty line is not valid.
bool IsValidEventLine(const QString& line, bool monthFirst);
// A line as typed in the page made ready to read: backslashes become "/", the boxes'
// prompt text is removed, blanks around are trimmed.
QString NormaliseEventLine(const QString& line, const QString& prompt);

// ---- Matching ----
// One entry of the flat period list: its start and the points of its three lords
// (main, sub and sub-sub period).
struct TRectifPeriod {
  double Start = 0;
  std::array<int, 3> Lords{31, 31, 31};
};
std::vector<TRectifPeriod> RectifPeriodsOf(const TDasa& dasa);

using TRectifSet = std::bitset<48>;

struct TRectifMatch {
  QStringList Report;        // the analysis lines (HTML)
  std::vector<int> Matched;  // event numbers whose period matched
  std::vector<int> MatchedPeriods;  // the period of each of them (index in the list)
};
// For each event, in order: the period in force on its day (the last one starting at or
// before it); the event matches when one of that period's lords is in its category's set
// and its match line is not already in the report. Events that do not match are listed
// with the periods of their category's lords within 90 days. A summary closes the report.
// `header` comes first (the chart's header lines).
TRectifMatch MatchRectifEvents(const std::vector<TRectifEvent>& events, const std::vector<TRectifPeriod>& periods,
                               const std::array<TRectifSet, 8>& sets, const QStringList& header);

// ---- The event-list file ----
// Six lines, CR LF ends. False when the file cannot be written.
bool SaveRectifEvents(const QString& file, const std::array<QString, RectifCategoryCount>& lines);
// The first six lines of the file into `lines`, read as plain text (nothing in it is run
// or followed). False when the file cannot be read or holds fewer than six lines (the
// lines it holds are then in `lines`, the others left as they were).
bool LoadRectifEvents(const QString& file, std::array<QString, RectifCategoryCount>& lines);
