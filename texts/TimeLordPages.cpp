// The time-lord pages of the information panel: the divisors of the directed Ascendant,
// the chronocrators (decennials) and the firdaria with the date and age at which each
// period begins (kind 72), and the annual chart after Juctin de Florence (kind 62).
// Dates are shown on the civil clock of the birth place, ages counted from the birth on
// the same clock, so that the first row of each table reads the birth date and 0.00.
#include "texts/TimeLordPages.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "chart/PlanetaryHours.h"
#include "chart/TimeLords.h"
#include "foundation/DatedPlace.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/PageFrame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDivisorRows = 20;
// The table of divisors ends after the first row past this age.
constexpr double kLastAge = 122.0;
// The divisor search gives up past this many days (the Ascendant has long gone round).
constexpr double kLongestDivisorSearch = 400 * 366.0;
constexpr int kChronocratorRows = 84;
constexpr int kFirdariaRows = 80;

const char* const kTableTag =
    "<table  class=\"tablestyleborder\" width=\"96%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
    "style=\"border-collapse: collapse; border: 1px solid #BBBBFF\">";
const char* const kPeriodHead =
    "<tr><td style=\"padding: 2px\">Chr</td><td style=\"padding: 2px;\" >Chr</td><td style=\"padding: 1px\">Date</td>"
    "<td style=\"padding: 1px; text-align: right\">Age</td></tr>";
const char* const kPeriodRow =
    "<tr><td style=\"padding: 1px\">%s</td><td style=\"padding: 1px\">%s</td><td style=\"padding: 1px\">%s</td>"
    "<td style=\"padding: 1px\">%.2f</td></tr>";

// The birth's moment in UT and its place, to show a UT moment as the date a person born
// there counts by: on the birthplace's clock at that instant, not at the birth's.
struct TBirthClock {
  double Ut = 0;
  TTrueDate Place;
  QString DateOf(double ut) const { return DateStrOfJulDay(ClockJulDayOfUt(Place, ut)); }
  double AgeAt(double ut) const { return (ut - Ut) / 365.25; }
};

TBirthClock BirthClockOf(TAstroEvent& chart) {
  TBirthClock c;
  c.Ut = chart.Second.Date.Jjulien();
  c.Place = chart.Second.Date;
  return c;
}

void AddPeriodRows(TStringsBuilder& b, const std::vector<TRecChrono>& list, int rows, const TBirthClock& birth) {
  b.AddLine(QLatin1String(kTableTag));
  b.AddLine(QLatin1String(kPeriodHead));
  for (int i = 0; i < rows && i < int(list.size()); ++i)
    b.AddLine(Format(QLatin1String(kPeriodRow), ChronoMajorCell(list[size_t(i)]),
                     CachedPointGlyphHtml(list[size_t(i)].SubLord), birth.DateOf(list[size_t(i)].StartDay),
                     birth.AgeAt(list[size_t(i)].StartDay)));
  b.AddLine(QStringLiteral("</table>"));
}

// One radio button of the month length and its label.
QString MonthRadioHtml(const char* id, const char* command, bool checked, const QString& label, const char* after) {
  return Format(QStringLiteral("<input type=\"radio\" id=\"%s\" name=\"Mact\" value=\"%d\" "
                               "data-command=\"%s\"%s/>"),
                id, checked ? 1 : 0, command, checked ? QStringLiteral(" checked ") : QStringLiteral(" ")) +
         QStringLiteral("\r\n<label for=\"") + QLatin1String(id) + QStringLiteral("\">&nbsp;") + label +
         QStringLiteral("</label>") + QLatin1String(after);
}

}  // namespace

QString ChronoMajorCell(const TRecChrono& period) {
  return period.Lord == period.SubLord ? CachedPointGlyphHtml(period.Lord) : QStringLiteral("&nbsp;");
}

std::vector<TRecDivs> DivisorEntries(TAstroEvent& chart) {
  std::vector<TRecDivs> entries;
  const double d0 = GetLocalJulDay(chart.Second.Date);
  TRecDivs e;
  DivisorAtDate(chart, e.Position, e.Divisor, d0);
  e.Date = d0;
  entries.push_back(e);
  for (double d = d0 + 1; int(entries.size()) < kDivisorRows && d - d0 < kLongestDivisorSearch; d += 1) {
    TRecDivs next;
    DivisorAtDate(chart, next.Position, next.Divisor, d);
    if (next.Divisor == entries.back().Divisor) continue;
    next.Date = d;
    entries.push_back(next);
  }
  return entries;
}

bool TConstructInfos::BuildDivisorsPage() {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  const TBirthClock birth = BirthClockOf(chart);
  // The divisors and periods are those of the tropical birth chart itself.
  const TSiderealSwitch tropical(false);
  const TVariantScope variant(chart, 0);
  b.Clear();
  b.AddLine(HtmlH3(GetResText(QStringLiteral("divs_title"))));
  b.AddLine(QLatin1String(kTableTag));
  b.AddLine(QStringLiteral("<tr><td style=\"padding: 2px\">Div</td><td style=\"padding: 1px; white-space: nowrap; \" "
                           ">Position</td><td style=\"padding: 1px\">Date</td><td style=\"padding: 1px; text-align: "
                           "right\">Age</td></tr>"));
  for (const TRecDivs& e : DivisorEntries(chart)) {
    const double age = birth.AgeAt(e.Date);
    b.AddLine(Format(QStringLiteral("<tr><td style=\"padding: 1px\">%s</td><td style=\"padding: 1px\">%s</td><td "
                                    "style=\"padding: 1px\">%s</td><td style=\"padding: 1px; text-align : "
                                    "right;\">%.2f</td></tr>"),
                     CachedPointGlyphHtml(e.Divisor), LongitudeGlyphSpan(e.Position), birth.DateOf(e.Date), age));
    if (age > kLastAge) break;
  }
  b.AddLine(QStringLiteral("</table>"));

  b.AddLine(HtmlH3(GetResText(QStringLiteral("divs_chrono"))));
  const bool astronomical = Vars.UseAstronomicalMonths;
  b.AddLine(MonthRadioHtml("month360", "UseAstronomicalMonths=0", !astronomical,
                           GetResText(QStringLiteral("divs_month30")), "<br />"));
  b.AddLine(MonthRadioHtml("monthnorm", "UseAstronomicalMonths=1", astronomical,
                           GetResText(QStringLiteral("divs_montha")), "<br /><br />"));
  std::vector<TRecChrono> list(90);
  ComputeChronocrators(chart, list);
  b.AddLine(QStringLiteral("<center>"));
  AddPeriodRows(b, list, kChronocratorRows, birth);
  b.AddLine(QStringLiteral("</center>"));

  std::vector<TRecChrono> firdaria(89);
  ComputeFirdaria(IsNightChart2(chart), firdaria, birth.Ut);
  b.AddLine(HtmlH3(GetResText(QStringLiteral("divs_firdaria"))));
  b.AddLine(QStringLiteral("<center>"));
  AddPeriodRows(b, firdaria, kFirdariaRows, birth);
  b.AddLine(QStringLiteral("</center>"));
  return FinishPage();
}

void SortDatedPlanets(std::array<TDatedPlanet, 7>& planets) {
  std::stable_sort(planets.begin(), planets.end(),
                   [](const TDatedPlanet& a, const TDatedPlanet& b) { return a.Date < b.Date; });
}

bool TConstructInfos::BuildAnnualChartPage() {
  if (!Chart || FileName.isEmpty()) return FinishPage();
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  // The lords of the year are those of the tropical birth chart; both switches come back.
  const TSiderealSwitch tropical(false);
  const TVariantScope variant(chart, 0);
  const TBirthClock birth = BirthClockOf(chart);
  const double when = chart.Chart.Date.Jjulien();
  const double whenCivil = chart.Chart.Date.TrueJulDay;
  b.Clear();
  b.AddLine(HtmlPageHeader(GetResTextNum(2550), QString(), true, QString()));
  b.AddLine(HtmlH3(GetResTextNum(2550)));

  double position = 0;
  int divisor = NoPoint;
  DivisorAtChartDate(chart, position, divisor);
  b.AddLine(FormatResTextNumPara(2551, CachedPointGlyphHtml(divisor), ShortLongitudeLittleSpan(position)));

  int lord = NoPoint, subLord = NoPoint;
  FirdariaAtDate(IsNightChart2(chart), lord, subLord, birth.Ut, when);
  b.AddLine(FormatResTextNumPara(2552, FormatJulDayText(0, whenCivil), CachedPointGlyphHtml(lord),
                                 CachedPointGlyphHtml(subLord)));

  ChronocratorAtDate(chart, lord, subLord, when);
  b.AddLine(FormatResTextNumPara(2553, CachedPointGlyphHtml(lord), CachedPointGlyphHtml(subLord)));

  int yearLord = NoPoint, hourRuler = NoPoint, house = 1;
  YearLords(chart, yearLord, hourRuler, house);
  // Where the Sun does not rise or set around the chart's moment there is no hour: the page
  // says why instead.
  const QString hourText = hourRuler == NoPoint
                               ? HtmlEscape(SunDayText(PlanetaryDayAt(chart.Chart.Date, ChartMomentUt(chart)).Status, true))
                               : CachedPointGlyphHtml(hourRuler);
  b.AddLine(FormatResTextNumPara(2554, CachedPointGlyphHtml(yearLord), hourText, HouseName(house)));
  b.AddLine(FormatResTextNumPara(2555, CachedPointGlyphHtml(ProfectedSignRuler(chart))));

  // The birthday that opened the year of age of the chart's moment, on the civil clock of
  // the birth: the profection of that year runs from it.
  const double d0 = BirthdayOfAge(chart, ChartAge(chart));
  std::array<double, 7> dates{};
  const double end = AnnualProfectionDates(chart, dates, d0);
  b.AddLine(FormatResTextNumPara(2556, FormatJulDayText(0, end)));
  std::array<TDatedPlanet, 7> planets{};
  for (int p = 0; p < 7; ++p) planets[size_t(p)] = {dates[size_t(p)], p};
  SortDatedPlanets(planets);
  b.AddLine(QStringLiteral("<p>"));
  for (const TDatedPlanet& d : planets)
    if (d.Date != 0)
      b.AddLine(FormatResTextNum(2557, CachedPointGlyphHtml(d.Planet), FormatJulDayText(0, d.Date)) +
                QStringLiteral("<br />"));
  b.AddLine(QStringLiteral("</p>"));
  return FinishPage();
}

void RegisterTimeLordPages() {
  RegisterInfoPageBuilder({72}, [](TConstructInfos& infos, int, int) { return infos.BuildDivisorsPage(); });
  RegisterInfoPageBuilder({62}, [](TConstructInfos& infos, int, int) { return infos.BuildAnnualChartPage(); });
}
