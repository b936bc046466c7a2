#pragma once
// The compared techniques: for one natal chart and one year, the charts of up to twelve
// forecasting techniques side by side. What is chosen and the date of each technique are
// kept in the global settings file ("intercalculs", "Dates_i_c_0" to "Dates_i_c_11");
// the names shown are the lines of "Listtech.txt" of the language folder. Each chosen
// technique is computed as the chart the user would get from its menu item for that date,
// and kept (record, aspects, key aspects) so that its pages open without recomputation.
#include "foundation/ChartRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class TAstroEvent;

inline constexpr int kTechniqueCount = 12;
// The chart kind of each technique: transits, solar return, secondary, converse and
// tertiary progressions, half solar return, lunar return, anlunar, primary symbolic
// progressions, Naibod, Hamburg symbolic progressions, primary directions.
inline constexpr std::array<int, kTechniqueCount> kTechniqueKinds = {106, 156, 153, 154, 155, 158,
                                                                     157, 207, 152, 131, 163, 151};

// ---- Settings of the global settings file ----
// Twelve "0"/"1", character n for technique n; a missing or malformed value reads as
// every technique chosen.
QString ReadTechChoices();
bool WriteTechChoices(const QString& choices);
// The date (0 h) of each technique; a date missing or unreadable is 31 August 2005.
std::array<double, kTechniqueCount> ReadTechDates();
bool WriteTechDates(const std::array<double, kTechniqueCount>& dates);
// "dd/mm/yyyy" (month first with the calendar format 1), as the dates are kept.
QString TechDateText(double jd);
// The Julian day at 0 h of a date written by TechDateText (anything after a blank is
// ignored); nothing when it cannot be read.
std::optional<double> ReadTechDateText(const QString& text);

// The names of the twelve techniques: the lines of "Listtech.txt", completed with the
// kinds' own names where the file is missing or short.
QStringList TechniqueNames();

// One chosen technique and, once computed, its chart.
struct TTechRow {
  QString Name;
  int Kind = 0;
  double Date = 0;  // the technique's date (0 h, clock of the chart's place)
  bool Computed = false;
  TEphem Record;                // the technique chart, with its key aspects
  std::vector<TAsp> Aspects;    // its aspect list
  int AspectCount = 0;
};

// The rows of the chosen techniques, in table order, their dates moved into `year`
// (same day and month). `dailyDates` is set false when the secondary or converse
// progressions are chosen (their date is then the chosen date, not today's).
std::vector<TTechRow> LoadTechniqueRows(const QString& choices, const std::array<double, kTechniqueCount>& dates,
                                        const QStringList& names, int year, bool& dailyDates);

// Computes the chart of `row` into `chart` from the natal record `natal`, as the chart
// of its kind for the row's date at the natal place (transits dated today: the present
// moment), and keeps it in the row. No dialog is shown; settings the computation changes
// are put back. False when the kind gave no chart (the row stays not computed).
bool ComputeTechniqueRow(TAstroEvent& chart, const TEphem& natal, TTechRow& row);

// The table page: `head` (the template, its "%i%" replaced by `identity`), one row per
// computed technique with its six links, and "</table>".
QString TechniqueTablePage(const QString& head, const QString& identity, const std::vector<TTechRow>& rows);

// A row link of the table: the page it asks (2 repeated aspects, 3 lunar mansions,
// 4 valorised planets, 5 the chart, 6 sign occupation, 7 house occupation) and the row
// (1-based) written between its parentheses; nothing for another address.
struct TRowLink {
  int Page = 0;
  int Row = 0;
};
std::optional<TRowLink> ParseRowLink(const QString& url);
