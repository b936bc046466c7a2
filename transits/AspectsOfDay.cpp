// The page of the sky's events around a chart's date for the information panel: from
// the day before to the day after, the stations, the aspects between moving bodies, the
// ingresses, eclipses and lunar phases, three to a row, under the calendar's transit
// configuration. A twin of the month calendar's search over three days.
#include "transits/AspectsOfDay.h"

#include "chart/AspectTypes.h"
#include "foundation/StringUtils.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "transits/MonthCalendar.h"
#include "transits/TransitDayTables.h"
#include "transits/Transits.h"

#include <QCoreApplication>
#include <cmath>

namespace {

const QString kFiles = QStringLiteral("Files");

// The name of the calendar's transit configuration, as Transits.Ini gives it (read only);
// without one, the edition's default selection.
QString CalendarConfigName() {
  const TIniFile ini(TOptionsTransits::TransitsIniPath());
  return ini.ReadString(kFiles, QStringLiteral("CalendarConfiguration"),
                        ShippedTransitFileName(TShippedTransit::DefaultSelection));
}

// One cell of a day group; empty for an event the page does not show.
QString DayCell(const TTransinfos& e, double local) {
  const bool natal = e.NatalFlagB || e.ToNatal;
  const bool english = Language() == LangEnglish;
  QString attribute = QStringLiteral("\">");
  if (english) attribute = natal ? QStringLiteral("\" style=\"font-size: 3mm\">") : QStringLiteral("\"  style=\"font-size: 3mm\">");
  const QString tip = natal ? GetResText(QStringLiteral("mcal13")) : GetResTextNum(2107);
  const QString S = QStringLiteral("&nbsp;<span title=\"") + HtmlEscape(tip) + attribute + TimeStrOfJulDay(local) +
                    QStringLiteral("</span>");
  const QString glyph = CachedPointGlyphHtml(e.Body1);
  switch (e.EventKind) {
    case TransitStationDirect: return glyph + QStringLiteral("&nbsp;D ") + S;
    case TransitStationRetrograde: return glyph + QStringLiteral("&nbsp;") + RetrogradeMarkHtml() + u' ' + S;
    case TransitAspect:
      if (natal) return QString();
      return AspectMessageLink(e.Body1, e.Body2, AspectBaseType(e.AspectType),
                               glyph + AspectGlyphHtml(e.AspectType) + CachedPointGlyphHtml(e.Body2) + S);
    case TransitHouseIngress: return glyph + QStringLiteral("&nbsp;") + CachedPointGlyphHtml(e.HouseNumber + 31) + u' ' + S;
    case TransitSignIngress: return glyph + SignGlyphHtml(SignOfLongitude(e.Lon2)) + u' ' + S;
    case TransitEclipse: return GetResTextNum(2108) + u' ' + e.Text.toLower() + S;
    case TransitLunarPhase: {
      const int g = LunarPhaseGlyphOfText(e.Text);
      return g < 0 ? QString() : MoonPhaseGlyphHtml(g) + S;
    }
    default: return QString();
  }
}

}  // namespace

QString AspectMessageLink(int a, int b, int baseType, const QString& text) {
  return QStringLiteral("<a href =\"msg aspects %1-%2-%3\">")
             .arg(std::max(a, b) + 1, 2, 10, QLatin1Char('0'))
             .arg(std::min(a, b) + 1, 2, 10, QLatin1Char('0'))
             .arg(baseType, 2, 10, QLatin1Char('0')) +
         text + QStringLiteral("</a>");
}

QString AspectsOfDayHtml(TAstroEvent& chart, const TTransitList& events, const QString& dateText) {
  TStringsBuilder b(500000);
  auto local = [&](double jd) { return ClockJulDayOfUt(chart.Second.Date, jd); };
  b.AddLine(QStringLiteral("<center><table border=\"0\" cellspacing=\"0\" cellpadding=\"1\" style=\" ") +
            TextFontSizeStyle() + QStringLiteral(" border: 0px solid white;\">"));
  b.AddLine(QStringLiteral("<tr><td colspan=3>") + HtmlH1(GetResText(QStringLiteral("mcal12"))) + QStringLiteral("</td></tr>"));
  b.AddLine(QStringLiteral("<tr><td colspan=3><p>") + TextWithName(GetResTextNum(17), HtmlEscape(chart.Second.Names[D_nom])) +
            QStringLiteral("<br />"));
  b.AddLine(HtmlEscape(dateText) + QStringLiteral("<br />"));
  b.AddLine(HtmlEscape(GetPlaceStr(chart.Second.Date, 0)) + QStringLiteral(", ") +
            HtmlEscape(GetPlaceStr(chart.Second.Date, 3)) + QStringLiteral("</p></td></tr>"));
  QString previousWeekday;
  int index = 0;
  while (index < events.Count()) {
    const TTransinfos& head = events[index];
    const double day = JulDayAtMidnight2(local(head.ExactJD));
    b.AddLine(QStringLiteral("<tr style=\"background-color: #F1EEC8; border-collapse:collapse; border:1px solid gray\"  >"));
    QString weekday = WeekdayNameOfJulDay(day);
    if (weekday == previousWeekday) weekday = WeekdayNameOfJulDay(day + 1);
    previousWeekday = weekday;
    b.AddLine(QStringLiteral("<tr><td colspan=\"3\">") + HtmlH3(weekday + u' ' + QString::number(DayOfJulDay(day))) +
              QStringLiteral("</td></tr>"));
    b.AddLine(QStringLiteral("<tr>"));
    int column = 0;
    for (; index < events.Count() && JulDayAtMidnight2(local(events[index].ExactJD)) == day; ++index) {
      const TTransinfos& e = events[index];
      const QString content = DayCell(e, local(e.ExactJD));
      if (content.isEmpty()) continue;
      const QString cell = QStringLiteral("<td width=\"15%\">") + content + QStringLiteral("</td>");
      // The same event found twice (or an aspect with its points the other way) once.
      if (b.Contains(cell)) continue;
      if (e.EventKind == TransitAspect) {
        TTransinfos swapped = e;
        std::swap(swapped.Body1, swapped.Body2);
        if (b.Contains(QStringLiteral("<td width=\"15%\">") + DayCell(swapped, local(e.ExactJD)) + QStringLiteral("</td>")))
          continue;
      }
      b.AddLine(cell);
      if (++column == 3) {
        b.AddLine(QStringLiteral("</tr>"));
        b.AddLine(QStringLiteral("<tr>"));
        column = 0;
      }
    }
    b.AddLine(QStringLiteral("</tr>"));
  }
  b.AddLine(QStringLiteral("</table></center>"));
  b.AddLine(QStringLiteral("</body>"));
  b.AddLine(QStringLiteral("</html>"));
  return b.GetText();
}

namespace {

// The sky's events from local midnight `windowStart` over `days` days (the eclipses and
// lunar phases with `skyEvents`), searched on a copy of the chart under the calendar's
// transit configuration; `use` gets the copy and the sorted list of the window. Without
// `pumpEvents` the window's events wait: a page built inside another is not re-entered.
template <typename Use>
bool SearchSkyWindow(TAstroEvent& panelChart, double windowStart, int days, bool skyEvents, Use use,
                     bool pumpEvents = true) {
  // The search works on its own copy: the panel's chart is left as it is.
  TAstroEvent chart;
  chart.LoadEphems(&panelChart.Chart, &panelChart.Chart, nullptr, nullptr, nullptr);
  chart.SetChartKind(panelChart.GetChartKind());
  TKeptValue<bool> stars(Vars.CalcStarsRisingCulminating);
  TKeptValue<bool> dailyDate(Vars.IsDailyDate);
  Vars.CalcStarsRisingCulminating = false;
  std::unique_ptr<TTransits> engine = TTransits::Create(nullptr, chart);
  if (!engine) return false;
  TOptionsTransits& o = *engine->Options;
  // The calendar's configuration goes to this engine alone: the user's files stay as they are.
  if (!o.UseConfigInMemory(CalendarConfigName())) return false;
  engine->OrbSpansOn = false;
  o.Technique = 0;
  Vars.IsDailyDate = true;
  engine->Transits.Clear();
  engine->FirstStep = engine->ResetAge = true;
  int32_t d, m, y;

  // Each engine step finds the events since the step before, so the search is primed one
  // day before the window and steps up to the local midnight that ends it.
  const double windowStartUT = UtOfClockJulDay(chart.Second.Date, windowStart);
  const double windowEnd = windowStart + days;
  const double windowEndUT = UtOfClockJulDay(chart.Second.Date, windowEnd);
  JulDayToDMYInt(windowStart - 1, d, m, y);
  o.PeriodStart = {d, m, y, 0, 0};
  engine->SetStartDate(0);
  if (skyEvents) {
    AddSkyEclipses(chart, *engine, JulDayYear(windowStart), windowStartUT, windowEndUT);
    AddSkyLunations(chart, *engine, windowStartUT, windowEndUT);
  }

  std::array<uint8_t, PointCount> kept{};
  for (int p = 0; p < PointCount; ++p) kept[size_t(p)] = o.MovingBodies(p);
  // The moving bodies come back also when a step throws out of the search.
  struct TPutBack {
    TOptionsTransits& o;
    std::array<uint8_t, PointCount>& kept;
    ~TPutBack() {
      for (int p = 0; p < PointCount; ++p) o.SetMovingBodies(p, kept[size_t(p)]);
    }
  } putBack{o, kept};
  for (int p = 0; p <= 25; ++p) o.SetMovingBodies(p, IsActivePoint(p) ? 1 : 0);
  for (int p : {15, 16, 17}) o.SetMovingBodies(p, 0);
  for (int p = 26; p < PointCount; ++p) o.SetMovingBodies(p, 0);
  engine->SetActivePoints();
  chart.Chart.Date.SetJjulien(windowStart - 1);
  engine->WorkEphem.Date.SetJjulien(windowStart - 1);
  engine->ComputeStep();  // the priming step: positions only
  for (double step = windowStart; step <= windowEnd; step += 1) {
    if (pumpEvents) QCoreApplication::processEvents();
    chart.Chart.Date.SetJjulien(step);
    engine->WorkEphem.Date.SetJjulien(step);
    try {
      engine->ComputeStep();
    } catch (const std::exception&) {
      // That day is lost; the next one is searched.
    }
  }
  TTransitList::SetSortKey(0);
  engine->Transits.Sort();
  engine->Transits.KeepPeriod(windowStartUT, windowEndUT);
  use(chart, engine->Transits);
  return true;
}

}  // namespace

bool BuildAspectsOfDayPage(TAstroEvent& panelChart, const QString& fileName, double julianDay) {
  const QString dateText = panelChart.Chart.Date.TrueDateTimeText();
  // Three local days: the day before, the chart's day and the day after.
  QString html;
  if (!SearchSkyWindow(panelChart, JulDayAtMidnight2(julianDay) - 1, 3, true,
                       [&](TAstroEvent& chart, const TTransitList& events) {
                         html = AspectsOfDayHtml(chart, events, dateText);
                       }))
    return false;
  TStringsBuilder out;
  out.Add(html);
  return out.SaveToFile(fileName);
}

QString TransitAspectsAroundHtml(TAstroEvent& chart, double julianDay) {
  // From two days before the chart's day to the end of the second day after.
  TStringsBuilder out;
  TTransitDaySection section(out);
  out.AddLine(QStringLiteral("<h1>Aspects</h1>"));
  SearchSkyWindow(chart, JulDayAtMidnight2(julianDay) - 2, 5, false, [&](TAstroEvent&, const TTransitList& events) {
    section.List = events;
    section.GroupTransitsByDay();
  }, false);
  return out.GetText();
}

void InstallAspectsOfDayInfoPage() {
  SetTransitAspectsWriter(TransitAspectsAroundHtml);
  RegisterInfoPageBuilder({69}, [](TConstructInfos& infos, int, int) {
    return infos.Chart && BuildAspectsOfDayPage(*infos.Chart, infos.FileName, infos.Chart->Chart.Date.GetTrueJulDay());
  });
}
