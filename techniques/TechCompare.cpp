/*
 * Keeps the choice and dates of the compared techniques in the global settings file, computes the
 * chosen charts and writes them as a table of links. The stored choices and dates go through
 * LoadTechniqueRows to become rows, ComputeTechniqueRow fills each row, and TechniqueTablePage
 * prints those that were computed; ParseRowLink turns a clicked link back into a page and a row.
 * The computation works through shared state, the `Vars` settings and the installed dialogs, which
 * is replaced for its duration and then restored.
 */
#include "techniques/TechCompare.h"

#include "calculators/AstroCalculs.h"
#include "calculators/CalcHoraire.h"
#include "calculators/EventChartDialogs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/KeyAspects.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QRegularExpression>

namespace {

const QString kSection = QStringLiteral("Global");
const QString kChoicesKey = QStringLiteral("intercalculs");
const QString kDefaultChoices = QStringLiteral("111111111111");
// Julian days begin at noon, so a date at 0 h ends in .5.
constexpr double kDefaultDate = 2453613.5;  // 31 August 2005

QString DateKey(int n) { return QStringLiteral("Dates_i_c_%1").arg(n); }

// The date dialog of the derived charts answered with one date, without showing anything:
// the chart of a technique is then the one its menu item gives for that date.
class TFixedDateAnswer : public TEventChartDialogs {
public:
  // 1e-7 day is about 9 milliseconds: enough to keep a value rounded just below midnight from
  // splitting into the day before.
  explicit TFixedDateAnswer(double date) : date_(SplitJulDay(date + 1e-7)) {}
  bool AskEventDate(TEventDateRequest& request) override {
    // The anlunar counts from the solar return that precedes the date, not from the base
    // year the user last chose for it.
    const double birthday = JulDayInYear(date_.year, request.Chart->Date.GetTrueJulDay());
    // For a birthday on 10 July, 3 March 2005 gives base year 2004 and 1 September 2005 gives
    // 2005. The added day makes the comparison use the end of the date's day, so a date on the
    // birthday itself already keeps its own year.
    const int baseYear = JulDayOf(date_.day, date_.month, date_.year) + 1 < birthday ? date_.year - 1 : date_.year;
    ApplyEventDate(*request.Chart, date_.day, date_.month, date_.year, nullptr);
    // Despite its name, ReturnKind receives the base year here.
    request.Chart->ReturnKind = static_cast<int16_t>(baseYear);
    return true;
  }
  // Only the date question has an answer; a request for a point, a step or a lunar phase gets
  // nothing, and no wait box is made.
  std::optional<int> AskPoint(const QString&) override { return std::nullopt; }
  std::optional<TProgressionStep> AskProgressionStep(double, const QString&) override { return std::nullopt; }
  std::optional<int> AskLunarPhase(const QString&) override { return std::nullopt; }
  std::unique_ptr<TWaitCloseBox> ShowWaitBox(int) override { return nullptr; }

private:
  TSplitJulDay date_;
};

// Puts the installed dialogs back when the computation ends, also by an exception.
class TDialogsSwap {
public:
  // The current dialogs are read in the initialiser, before the body installs the new ones.
  // Neither pointer is owned, so `answer` must outlive this object.
  explicit TDialogsSwap(TEventChartDialogs* answer) : kept_(EventChartDialogs()) { InstallEventChartDialogs(answer); }
  ~TDialogsSwap() { InstallEventChartDialogs(kept_); }
  // A copy would put the old dialogs back a second time, when it is destroyed.
  TDialogsSwap(const TDialogsSwap&) = delete;
  TDialogsSwap& operator=(const TDialogsSwap&) = delete;

private:
  TEventChartDialogs* kept_;
};

}  // namespace

QString ReadTechChoices() {
  const QString v = TIniFile(GlobalSettingsPath()).ReadString(kSection, kChoicesKey, kDefaultChoices);
  static const QRegularExpression valid(QStringLiteral("^[01]{12}$"));
  return valid.match(v).hasMatch() ? v : kDefaultChoices;
}

// The text is stored unchecked; anything but twelve "0"/"1" characters would read back as the
// default.
bool WriteTechChoices(const QString& choices) {
  TIniFile ini(GlobalSettingsPath());
  ini.WriteString(kSection, kChoicesKey, choices);
  return ini.UpdateFile();
}

QString TechDateText(double jd) {
  const TSplitJulDay d = SplitJulDay(jd + 1e-7);
  return DateText(d.day, d.month, d.year);
}

// Must accept what TechDateText writes. With calendar format 1, "8/31/2005" is read as 8 and 31,
// then swapped to day 31, month 8 before the validity check.
std::optional<double> ReadTechDateText(const QString& text) {
  const QString date = text.trimmed().section(QLatin1Char(' '), 0, 0);
  const QStringList parts = date.split(QLatin1Char('/'));
  if (parts.size() != 3) return std::nullopt;
  bool ok1 = false, ok2 = false, ok3 = false;
  int first = parts[0].toInt(&ok1), second = parts[1].toInt(&ok2);
  const int year = parts[2].toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return std::nullopt;
  if (Vars.FormatCalendar == 1) std::swap(first, second);
  if (!IsValidDmy(first, second, year)) return std::nullopt;
  return JulDayOf(first, second, year);
}

std::array<double, kTechniqueCount> ReadTechDates() {
  const TIniFile ini(GlobalSettingsPath());
  std::array<double, kTechniqueCount> dates{};
  for (int n = 0; n < kTechniqueCount; ++n) {
    const std::optional<double> jd = ReadTechDateText(ini.ReadString(kSection, DateKey(n), QString()));
    // Each date falls back by itself; one that cannot be read leaves the others untouched.
    dates[size_t(n)] = jd.value_or(kDefaultDate);
  }
  return dates;
}

bool WriteTechDates(const std::array<double, kTechniqueCount>& dates) {
  TIniFile ini(GlobalSettingsPath());
  // Only the day is kept: a time of day in `dates` is lost in the text.
  for (int n = 0; n < kTechniqueCount; ++n) ini.WriteString(kSection, DateKey(n), TechDateText(dates[size_t(n)]));
  return ini.UpdateFile();
}

QStringList TechniqueNames() {
  QStringList names;
  const QString file = LangResPath(QStringLiteral("Listtech.txt"));
  // Names belong to techniques by position. Blank lines are skipped without leaving a gap, so the
  // next name moves up.
  for (const QString& line : LoadFileToStr(file).split(QLatin1Char('\n'))) {
    const QString name = line.trimmed();
    if (!name.isEmpty()) names << name;
  }
  // A short file: the kind's own name.
  for (int n = int(names.size()); n < kTechniqueCount; ++n) names << ChartKindName(kTechniqueKinds[size_t(n)]);
  // Lines beyond the twelfth are dropped.
  return names.mid(0, kTechniqueCount);
}

// A `choices` shorter than twelve leaves the remaining techniques out. `dailyDates` is never set
// true here, so the caller must give it a starting value. "101000000000" gives two rows, kinds 106
// and 153, and sets it false because of technique 2.
std::vector<TTechRow> LoadTechniqueRows(const QString& choices, const std::array<double, kTechniqueCount>& dates,
                                        const QStringList& names, int year, bool& dailyDates) {
  std::vector<TTechRow> rows;
  for (int n = 0; n < kTechniqueCount; ++n) {
    if (n >= choices.size() || choices.at(n) != QLatin1Char('1')) continue;
    TTechRow row;
    row.Name = n < names.size() ? names[n] : QString();
    row.Kind = kTechniqueKinds[size_t(n)];
    row.Date = JulDayInYear(year, dates[size_t(n)]);
    if (n == 2 || n == 3) dailyDates = false;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool ComputeTechniqueRow(TAstroEvent& chart, const TEphem& natal, TTechRow& row) {
  // Cleared first, so a row whose new computation fails also drops out of the table if it held a
  // chart before.
  row.Computed = false;
  // The computation goes through the settings of the derived charts: each is put back.
  TKeptValue<int16_t> year(Vars.EventsYear);
  TKeptValue<int32_t> chartsKind(Vars.Charts_kind);
  TKeptValue<int32_t> zodiac(Vars.ZodUsedRSRL);
  TKeptValue<bool> daily(Vars.IsDailyDate);
  Vars.Charts_kind = 0;  // one chart, no further wheel asked
  // The natal record is loaded again for each row, so `chart` can be used for one row after
  // another.
  chart.LoadEphems(&natal, &natal, nullptr, nullptr, nullptr);
  bool built = false;
  if (row.Kind == 106) {
    // Transits at 0 h of the day on the clock of the natal place; today's, now.
    const bool today = TechDateText(row.Date) == TechDateText(CurrentJulDay());
    HoraryChartAt(chart, today ? NowAtPlace(chart.Chart.Date) : row.Date);
    built = true;
  } else {
    // `answer` is declared before `swap` and so destroyed after it: the old dialogs are back
    // before the installed one goes away.
    TFixedDateAnswer answer(row.Date);
    TDialogsSwap swap(&answer);
    built = ComputeDerivedChart(chart, row.Kind, chart, false);
  }
  if (!built) return false;
  chart.ComputePartOfFortune();
  // Uses the longitude point 15 has after the call above, so the two lines must keep this order.
  chart.SetPointEquatorial(15, chart.Chart.Points[15].Longitude);
  chart.Work.AspectRefresh = -1;
  chart.ComputeAspects();
  // The aspects must be copied before CollectKeyAspects, which replaces the chart's list.
  row.Aspects = chart.Aspects;
  row.AspectCount = chart.Work.AspectCount;
  CollectKeyAspects(chart);
  // The key aspects leave the list computed for their reduced set of points.
  chart.Work.AspectRefresh = -1;
  chart.ComputeAspects();
  // Taken after CollectKeyAspects, so that the record includes the key aspects.
  row.Record = chart.Chart;
  row.Computed = true;
  return true;
}

QString TechniqueTablePage(const QString& head, const QString& identity, const std::vector<TTechRow>& rows) {
  QString page = head;
  page.replace(QStringLiteral("%i%"), identity, Qt::CaseInsensitive);
  static const char* const kLinks[6] = {"asp_r", "valorisations", "signes", "maisons", "demeures", "carte"};
  int r = 0;
  for (const TTechRow& row : rows) {
    // Counted before the test, so a link carries the row's place in `rows` even when some are left
    // out: if the second of three failed, the links say 1 and 3.
    ++r;
    if (!row.Computed) continue;
    page += QStringLiteral("<tr style=\"border-collapse:collapse; \">\n");
    page += QStringLiteral("   <td  class=\"tdblueR\">") + AccentsToHtml(HtmlEscape(row.Name)) + QStringLiteral("</td>\n");
    page += QStringLiteral("   <td  class=\"tdblueL\">") + TechDateText(row.Date) + QStringLiteral("&nbsp;</td>\n");
    for (int k = 0; k < 6; ++k) {
      const QString alt = HtmlEscape(GetResText(QStringLiteral("ic_li_%1").arg(k + 1)));
      // The title and class go in through one arg() call, which replaces both in a single pass; a
      // "%" sign in the title is then not taken for a place marker.
      page += QStringLiteral("   <td class=\"tdblueC\"><a id=\"%1_%2\" href=\"%1(%2)\" title=\"%3\">"
                             "<span class=\"%4\">%3</span></a></td>\n")
                  .arg(QLatin1String(kLinks[k]))
                  .arg(r)
                  .arg(alt, k == 5 ? QStringLiteral("icchart") : QStringLiteral("icshow"));
    }
    page += QStringLiteral("</tr>\n");
  }
  page += QStringLiteral("</table>\n");
  return page;
}

std::optional<TRowLink> ParseRowLink(const QString& url) {
  const QString c = url.toLower();
  // The page number is the word's index + 2, so this order is fixed and differs from that of
  // kLinks. "valorisations(3)" is index 2, hence page 4, row 3. The row is not compared with the
  // number of rows, which the caller must do.
  static const char* const kWords[] = {"asp_r(", "demeures(", "valorisations(", "carte(", "signes(", "maisons("};
  for (int i = 0; i < 6; ++i) {
    const qsizetype k = c.indexOf(QLatin1String(kWords[i]));
    if (k < 0) continue;
    const qsizetype start = k + qsizetype(qstrlen(kWords[i]));
    const qsizetype end = c.indexOf(QLatin1Char(')'), start);
    if (end < 0) return std::nullopt;
    bool ok = false;
    const int row = c.mid(start, end - start).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return TRowLink{i + 2, row};
  }
  return std::nullopt;
}
