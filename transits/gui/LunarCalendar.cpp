// "Calendrier lunaire": the Moon's signs of the current month for the chart shown, each
// day with a light saying how the sign suits the natal Moon, as a document tab.
#include "transits/gui/LunarCalendar.h"

#include "calculators/MoonCalendar.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/gui/WindowService.h"
#include "texts/HtmlFragments.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The day placeholders by weekday, from Sunday: the French initials of the days.
constexpr const char* kDayMarks[7] = {"D", "L", "Ma", "Me", "J", "V", "S"};

// Column 2, row 3 gives the mark Ma3 for the day's content and LMa3 for its attribute. Monday's L1
// cannot be confused with an attribute mark, where a day's initials always follow the L.
QString DayMark(int column, int row) { return QStringLiteral("<!--%1%2-->").arg(QLatin1String(kDayMarks[column])).arg(row); }
QString EventMark(int column, int row) {
  return QStringLiteral("<!--L%1%2-->").arg(QLatin1String(kDayMarks[column])).arg(row);
}

// Replaces the first occurrence only: a cell filled is not found again.
void ReplaceOnce(QString& page, const QString& mark, const QString& text) {
  const qsizetype at = page.indexOf(mark);
  if (at >= 0) page.replace(at, mark.size(), text);
}

}  // namespace

// 0, 1 and values outside the range share the black light; the others go red, orange, green and
// blue as the value rises.
TMoonLight MoonLightOfValue(int value) {
  switch (value) {
    case 2: case 3: return {QStringLiteral("css/img/feux_rouges.png"), QStringLiteral("mooc2"), QStringLiteral("mooc7")};
    case 4: return {QStringLiteral("css/img/feux_oranges.png"), QStringLiteral("mooc3"), QStringLiteral("mooc8")};
    case 5: case 6: return {QStringLiteral("css/img/feux_verts.png"), QStringLiteral("mooc4"), QStringLiteral("mooc9")};
    case 7: case 8: return {QStringLiteral("css/img/feux_bleus.png"), QStringLiteral("mooc5"), QStringLiteral("mooc10")};
    default: return {QStringLiteral("css/img/feux_noirs.png"), QStringLiteral("mooc1"), QStringLiteral("mooc6")};
  }
}

// The order of the passes matters: sign entries first, then plain days, then blanks. Each pass
// uses up the marks it fills, so a later one finds only the cells still free.
QString BuildLunarCalendarPage(QString page, const std::vector<TMoonSignEntry>& entries, int natalMoonSign, int month,
                               int year, const QString& description, const QString& name, bool sexSet) {
  for (const TMoonSignEntry& e : entries) {
    // A sign of 0 ends the list; entries after it are not read.
    if (e.Sign == 0) break;
    const int value = MoonSignValue(natalMoonSign, e.Sign);
    const TMoonLight light = MoonLightOfValue(value);
    // Julian days begin at noon, hence the half day. For 2460000.75 the floor of 2460000.25 is
    // 2460000, and 0.75 - 0.5 leaves 0.25 day, or 6 hours.
    const double hours = (e.LocalJulDay - std::floor(e.LocalJulDay - 0.5) - 0.5) * 24.0;
    // The small addition keeps a product rounded just under a whole minute from losing that
    // minute; the cap holds the result to 1439, shown as 23h 59.
    const int minutesOfDay = std::min(int(std::floor(hours * 60.0 + 1e-7)), 24 * 60 - 1);
    const QString img = QStringLiteral("<img border=\"0\" style=\"vertical-align:middle\" src=\"%1\" alt=\"%2\" title=\"%3\" />")
                            .arg(light.Picture, HtmlEscape(GetResText(light.AltKey)), HtmlEscape(GetResText(light.TitleKey)));
    // Minutes are padded to two digits: 125 minutes of the day reads 2h 05.
    const QString cell =
        QStringLiteral("<div class=\"fcal2\">%1 %2h %3<br />%4&nbsp;&nbsp;<span style=\"font-weight: bold; color: blue; "
                       "margin-right: auto; vertical-align:middle\">%5</span></div>")
            .arg(SignGlyphHtml(e.Sign))
            .arg(minutesOfDay / 60)
            .arg(minutesOfDay % 60, 2, 10, QLatin1Char('0'))
            .arg(img)
            .arg(e.Day);
    ReplaceOnce(page, DayMark(e.Column, e.Row), cell);
    // The attribute carries the quality and the sign. The later passes write -1 0 for a day
    // without an entry and -2 0 for a cell outside the month, so the three kinds of cell stay
    // distinct.
    ReplaceOnce(page, EventMark(e.Column, e.Row),
                QStringLiteral("data-interp=\"%1 %2\"").arg(value).arg(e.Sign));
  }
  page.replace(QLatin1String("<!--title-->"),
               HtmlEscape(FormatResText(QStringLiteral("moonca1"), MonthNameWithDe(month), QString::number(year))));
  page.replace(QLatin1String("<!--name-->"), HtmlEscape(description));
  const int firstColumn = WeekDayOfJulDay(JulDayOf(1, month, year));
  const int days = MonthLength(month, year);
  // Runs over the whole month, but days already filled from an entry have lost their marks and are
  // left as they are.
  for (int d = 1; d <= days; ++d) {
    const int column = MonthGridColumn(d, firstColumn), row = MonthGridRow(d, firstColumn);
    ReplaceOnce(page, DayMark(column, row),
                QStringLiteral("<span style=\"font-weight: bold; color: blue;\" title=\"%1\">%2</span>")
                    .arg(HtmlEscape(GetResText(QStringLiteral("clMoo1"))))
                    .arg(d));
    ReplaceOnce(page, EventMark(column, row), QStringLiteral("data-interp=\"-1 0\""));
  }
  // Six rows are needed: a 31-day month starting in the last column takes 6 + 31 = 37 cells, more
  // than the 35 of five rows.
  for (int row = 1; row <= 6; ++row)
    for (int column = 0; column < 7; ++column) {
      ReplaceOnce(page, DayMark(column, row), QStringLiteral("&nbsp;"));
      ReplaceOnce(page, EventMark(column, row), QStringLiteral("data-interp=\"-2 0\""));
    }
  // The name goes into a script string: written as one, whatever its characters.
  page.replace(QLatin1String("\"??????\""), JsStringLiteral(StripHtmlTags(name)));
  // The template's script must contain this assignment exactly as spelled, or the switch is not
  // set.
  page.replace(QLatin1String("kindI=kk;"), sexSet ? QStringLiteral("kindI=5;") : QStringLiteral("kindI=0;"));
  return page;
}

// Returns without a message when there is no chart tab in front, the template is empty or the page
// cannot be saved.
void Calendrierlunaire1Click() {
  TWindowService* main = WindowService();
  TAstroEvent* chart = main && main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  if (!chart) return;
  int day = 0, month = 0, year = 0, hour = 0, minutes = 0, seconds = 0;
  DecodeNow(day, month, year, hour, minutes, seconds);
  const QString base = ReadPageTemplate(LangResPath(QStringLiteral("basemooncal.htm")));
  if (base.isEmpty()) return;
  const std::vector<TMoonSignEntry> entries = MoonSignChanges(chart->Second.Date, month, year);
  // Signs count from 1: a longitude of 95 gives floor(3.17) + 1 = 4. If the Moon was not computed
  // this number is meaningless, so 0 is passed to the page builder instead.
  const int natalMoonSign = int(std::floor(chart->Second.Points[1].Longitude / 30.0)) + 1;
  const QString page = BuildLunarCalendarPage(base, entries, chart->Second.Points[1].Computed ? natalMoonSign : 0, month,
                                              year, ChartDescription(&chart->Second), chart->Second.Names[D_nom],
                                              chart->Second.Sex != 0);
  static int counter = 0;
  // The counter separates calendars opened in one run, the process id those of two running copies
  // of the program.
  const QString file = LangResPath(
      QStringLiteral("__TempFile___calendrier%1_%2.htm").arg(++counter).arg(QCoreApplication::applicationPid()));
  // The page must be on disk before the tab is opened, since the tab receives only the file's
  // path.
  if (!SaveStrToFile(file, page)) return;
  THtmlDocumentTab tab;
  tab.From = THtmlDocumentTab::TFrom::OnFile;
  tab.Chart = chart;
  tab.Title = GetResText(QStringLiteral("mooncal")) + QStringLiteral(" – ") + StripHtmlTags(chart->Second.Names[D_nom]);
  tab.ContentPage = file;
  tab.Caption = GetResText(QStringLiteral("mooncal"));
  tab.Kind = 48;
  tab.HelpTopic = HelpTopic::MoonCalendar;
  main->OpenHtmlDocument(tab);
}
