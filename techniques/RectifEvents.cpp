/*
 * Turns the six typed lines of dates into dated events and tests them against a flat list of
 * planetary periods, writing the outcome as HTML. ParseEvents sends the lines through
 * ParseEventLine, which takes dates one at a time with ParseRectifDate; RectifPeriodsOf flattens a
 * TDasa; MatchRectifEvents then works on both lists with the significator sets. Input lines and
 * categories are numbered differently, and kRectifLineCategory is the bridge between them. Periods
 * must come in ascending order of start, because each one ends where the next begins.
 */
#include "techniques/RectifEvents.h"

#include "chart/IndianPeriods.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/HtmlFragments.h"

#include <algorithm>

namespace {

constexpr int kMaxYear = 5399;

// A whole number with blanks around it; nothing for any other text.
std::optional<int> WholeNumber(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  // An empty part fails here as well, so "12//1985" ends as BadDate in ParseRectifDate.
  if (!ok) return std::nullopt;
  return n;
}

// `last` must stay below 48, because bitset::test throws for an index beyond the set.
QString GlyphsOf(const TRectifSet& set, int last, const QString& separator) {
  QStringList glyphs;
  for (int p = 0; p <= last; ++p)
    if (set.test(size_t(p))) glyphs << CachedPointGlyphHtml(p);
  return glyphs.join(separator);
}

QString LordGlyphs(const TRectifPeriod& period) {
  // The glyphs keep the order main, sub, sub-sub. The default lord 31, like anything outside
  // 0..30, adds nothing.
  QString text;
  for (int lord : period.Lords)
    if (lord >= 0 && lord < 31) text += CachedPointGlyphHtml(lord);
  return text;
}

bool HasLordIn(const TRectifPeriod& period, const TRectifSet& set) {
  // The range is checked before test(), which throws from 48 on. Lords 31 to 47 can count here
  // although LordGlyphs shows nothing for them.
  for (int lord : period.Lords)
    if (lord >= 0 && lord < 48 && set.test(size_t(lord))) return true;
  return false;
}

// The significators of an event's category (points 0 to 11) in one line; empty when none.
QString SignificatorLine(const TRectifSet& set) {
  const QString glyphs = GlyphsOf(set, 11, QStringLiteral(" &#8211; "));
  return glyphs.isEmpty() ? QString() : FormatResText(QStringLiteral("Rect_11"), glyphs) + QStringLiteral("<br />");
}

}  // namespace

const std::array<TRectifCategory, RectifCategoryCount>& RectifCategories() {
  // The rows stand in category order, not in the order the lines are typed: category 4 is typed
  // third, hence its caption number 3.
  static const std::array<TRectifCategory, RectifCategoryCount> table = {{
      {"mariages", "vie2", 1, 6, 5},
      {"freres", "broth", 6, 7, -1},
      {"profession", "chg", 2, 19, -1},
      {"sante", "health", 5, 26, 4},
      {"enfants", "kids", 3, 20, -1},
      {"amis", "friends", 4, 14, -1},
  }};
  return table;
}

// Searches kRectifLineCategory backwards: category 3 stands at index 4, so the answer is 4. An
// unknown category gives -1.
int RectifLineOfCategory(int category) {
  for (int line = 0; line < RectifCategoryCount; ++line)
    if (kRectifLineCategory[size_t(line)] == category) return line;
  return -1;
}

QString RectifCaption(int category) {
  if (category < 0 || category >= RectifCategoryCount) return QString();
  return GetResText(QStringLiteral("Rect_%1").arg(RectifCategories()[size_t(category)].CaptionNumber));
}

// `julDay` and `text` are written only once every check has passed. With "12/3/1985, 4/5/1990" and
// the day first, `julDay` becomes that of 12 March 1985 and `text` becomes "4/5/1990".
TRectifDate ParseRectifDate(QString& text, double& julDay, bool monthFirst) {
  const qsizetype comma = text.indexOf(u',');
  const QString date = comma < 0 ? text : text.left(comma);
  const QStringList parts = date.split(u'/');
  if (parts.size() != 3) return TRectifDate::BadDate;
  const std::optional<int> a = WholeNumber(parts[0]), b = WholeNumber(parts[1]), year = WholeNumber(parts[2]);
  if (!a || !b || !year) return TRectifDate::BadDate;
  // With the month first, "3/12/1985" is 12 March; otherwise it is 3 December.
  const int day = monthFirst ? *b : *a;
  const int month = monthFirst ? *a : *b;
  if (day < 1 || day > 31 || month < 1 || month > 12) return TRectifDate::BadDate;
  if (*year < -kMaxYear || *year > kMaxYear) return TRectifDate::BadYear;
  julDay = JulDayOf(day, month, *year);
  text = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
  return TRectifDate::Taken;
}

// Each turn takes a comma or a date off `rest`, so the loop ends. The limit also counts the events
// of earlier lines, since `events` is shared between them; once it is reached, the remaining text
// stays unread and the line still ends as Taken.
TRectifDate ParseEventLine(const QString& line, int category, bool monthFirst, std::vector<TRectifEvent>& events) {
  QString rest = line.trimmed();
  while (!rest.isEmpty() && int(events.size()) < RectifMaxEvents) {
    // A comma with no date before it (a doubled or trailing comma) is passed over.
    if (rest.startsWith(u',')) {
      rest = rest.mid(1).trimmed();
      continue;
    }
    double jd = 0;
    const TRectifDate read = ParseRectifDate(rest, jd, monthFirst);
    if (read != TRectifDate::Taken) return read;
    events.push_back({jd, category});
  }
  return TRectifDate::Taken;
}

std::vector<TRectifEvent> ParseEvents(const std::array<QString, RectifCategoryCount>& lines, bool monthFirst,
                                      std::vector<int>* badLines) {
  std::vector<TRectifEvent> events;
  for (int line = 0; line < RectifCategoryCount; ++line) {
    const TRectifDate read = ParseEventLine(lines[size_t(line)], kRectifLineCategory[size_t(line)], monthFirst, events);
    if (read != TRectifDate::Taken && badLines) badLines->push_back(line);
  }
  return events;
}

bool IsValidEventLine(const QString& line, bool monthFirst) {
  // ParseRectifDate cuts the text it is given, so it works on a copy.
  QString text = line.trimmed();
  double jd = 0;
  return !text.isEmpty() && ParseRectifDate(text, jd, monthFirst) == TRectifDate::Taken;
}

QString NormaliseEventLine(const QString& line, const QString& prompt) {
  QString text = line;
  // The slashes are converted first, so the prompt is searched for in text that no longer holds a
  // backslash.
  text.replace(u'\\', u'/');
  if (!prompt.isEmpty()) text.remove(prompt);
  return text.trimmed();
}

// Entry k of the result is period k of the TDasa, so the numbers in MatchedPeriods fit both.
std::vector<TRectifPeriod> RectifPeriodsOf(const TDasa& dasa) {
  std::vector<TRectifPeriod> periods;
  const int n = int(dasa.Periods().size());
  periods.reserve(size_t(n));
  for (int k = 0; k < n; ++k)
    periods.push_back({dasa.GetPeriodStart(k),
                       {dasa.GetPeriodLordPoint(k, 0), dasa.GetPeriodLordPoint(k, 1), dasa.GetPeriodLordPoint(k, 2)}});
  return periods;
}

// Two passes over the events: the first writes the matches, the second the events the first left
// out, so matches come before misses in the report. Category indexes `sets` without a check and
// must lie within 0..7.
TRectifMatch MatchRectifEvents(const std::vector<TRectifEvent>& events, const std::vector<TRectifPeriod>& periods,
                               const std::array<TRectifSet, 8>& sets, const QStringList& header) {
  TRectifMatch m;
  QStringList& r = m.Report;
  r << QStringLiteral("<div style=\"text-align: left; padding-left: 3mm; padding-right: 3mm\">");
  r << header;
  const int n = int(periods.size());
  for (int e = 0; e < int(events.size()); ++e) {
    const TRectifEvent& ev = events[size_t(e)];
    const TRectifSet& set = sets[size_t(ev.Category)];
    const QString caption = RectifCaption(ev.Category);
    const QString date = DateStrOfJulDay(ev.JulDay);
    // The period in force: the last one starting at or before the day.
    for (int k = 1; k < n; ++k) {
      // Period k - 1 holds the day when its start <= day < the start of period k. With starts 100,
      // 200 and 300, day 200 belongs to the second period. The last entry serves only as the end
      // of the one before it.
      if (periods[size_t(k - 1)].Start > ev.JulDay) continue;
      if (periods[size_t(k)].Start <= ev.JulDay) continue;
      const TRectifPeriod& p = periods[size_t(k - 1)];
      // No other period can hold the day, so the search stops and the event is left to the second
      // pass.
      if (!HasLordIn(p, set)) break;
      const QString line = QStringLiteral("<p>") + FormatResText(QStringLiteral("Rect_12"), caption, date) +
                           QStringLiteral("</br>");
      // The same category and day are already reported, so the event is not counted again among
      // the matches.
      if (r.contains(line)) break;
      r << line;
      const QString significators = SignificatorLine(set);
      if (!significators.isEmpty()) r << significators;
      r << FormatResText(QStringLiteral("Rect_13"), LordGlyphs(p));
      r << FormatResText(QStringLiteral("FromDateToDate"), DateStrOfJulDay(p.Start),
                         DateStrOfJulDay(periods[size_t(k)].Start)) +
               QStringLiteral("</p>");
      r << QStringLiteral("<hr />") << QString();
      // Both lists grow together: the same index in each speaks of the same event.
      m.Matched.push_back(e);
      m.MatchedPeriods.push_back(k - 1);
      break;
    }
  }
  for (int e = 0; e < int(events.size()); ++e) {
    if (std::find(m.Matched.begin(), m.Matched.end(), e) != m.Matched.end()) continue;
    const TRectifEvent& ev = events[size_t(e)];
    const TRectifSet& set = sets[size_t(ev.Category)];
    const QString date = DateStrOfJulDay(ev.JulDay);
    const QString line = QStringLiteral("<p><span class=\"underlined\">") +
                         FormatResText(QStringLiteral("notmatch"), RectifCaption(ev.Category), date) +
                         QStringLiteral("</span><br />");
    if (r.contains(line)) continue;
    r << QStringLiteral("<br />") << line;
    const QString significators = SignificatorLine(set);
    if (!significators.isEmpty()) r << significators;
    // Every period that qualifies is listed, not just the closest; the flag stays false only when
    // there was none, which brings the closing text below.
    bool near = false;
    for (int k = 1; k < n; ++k) {
      const TRectifPeriod& p = periods[size_t(k - 1)];
      // The margin applies to both ends, limits included: a period running from day 1000 to day
      // 1200 is kept for events from day 910 to day 1290.
      if (p.Start - 90 > ev.JulDay || periods[size_t(k)].Start + 90 < ev.JulDay) continue;
      if (!HasLordIn(p, set)) continue;
      r << FormatResText(QStringLiteral("nextPeriod"), LordGlyphs(p), DateStrOfJulDay(p.Start),
                         DateStrOfJulDay(periods[size_t(k)].Start)) +
               QStringLiteral("<br />")
        << QString();
      near = true;
    }
    if (!near) r << QStringLiteral("<p>") + FormatResText(QStringLiteral("notmatchdate"), date) + QStringLiteral("</p>");
    r << QStringLiteral("</p>") << QStringLiteral("<hr />");
  }
  if (!m.Matched.empty())
    r << QStringLiteral("<p><span style=\"color:red\">") +
             FormatResText(QStringLiteral("5events_match_on_7"), int(m.Matched.size()), int(events.size())) +
             QStringLiteral("</span></p>");
  else
    r << QStringLiteral("<p>") + GetResText(QStringLiteral("Rect_14")) + QStringLiteral("</p>");
  r << QStringLiteral("</div>");
  return m;
}

bool SaveRectifEvents(const QString& file, const std::array<QString, RectifCategoryCount>& lines) {
  QString text;
  // Breaks inside a line are taken out because LoadRectifEvents finds the lines by counting
  // breaks; one too many would shift all that follow.
  for (const QString& line : lines) text += QString(line).remove(u'\r').remove(u'\n') + QStringLiteral("\r\n");
  return WriteTextFile(file, text);
}

bool LoadRectifEvents(const QString& file, std::array<QString, RectifCategoryCount>& lines) {
  const std::optional<QString> text = ReadTextFile(file);
  if (!text) return false;
  // Splitting on LF and then dropping CR reads files with either line ending. Six lines written by
  // SaveRectifEvents give seven pieces, the last one empty, and the loop below stops after six.
  QStringList read = text->split(u'\n');
  for (QString& line : read) line.remove(u'\r');
  for (int i = 0; i < RectifCategoryCount && i < read.size(); ++i) lines[size_t(i)] = read[i];
  // A file of six lines ends with a line break after the sixth, or without one.
  return read.size() >= RectifCategoryCount;
}
