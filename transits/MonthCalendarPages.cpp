// The month calendar's page: the month grid, the day list, the detail panel, the
// interpretation of a long aspect, the printable month list and the page commands.
#include "transits/MonthCalendar.h"

#include "analysis/AspectTexts.h"
#include "calculators/CalcHoraire.h"
#include "chart/AspectSentences.h"
#include "foundation/StringUtils.h"
#include "foundation/AngleArithmetic.h"
#include "chart/ChartRulers.h"
#include "chart/IndianPeriods.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/ShownAngles.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace {

// Each user takes the current number and moves it on, so a command writes a new file name and the
// page loads new contents. The day list, the detail panel and the long aspect text can share it
// without clashing, because their names differ by the prefixes la_, la2_ and la3_.
int g_partCounter = 0;           // the part files and images of the calendars
// BuildPage adds one before use and BuildPrintPage after it, with negative values raised to 0.
// From -1, a page becomes CalMonth0, a printable list after it MonthCalendar0, and the next page
// CalMonth2.
int g_calendarPageCounter = -1;  // the calendar pages and printable lists

// Whether the main window is going away: nothing is built then.
bool Closing() { return MainWindowClosing(); }

// Returns the bare name and not the path, because the scripts hand it to a page that itself lies
// in the language folder.
QString SaveLanguagePart(const QString& name, const QString& html) {
  WriteTextFile(LangResPath(name), html);
  return name;
}

}  // namespace

// WindowIndex stays 0 until the host has taken the calendar in, and also when it could not. In
// both cases, as without a host, the script goes to the main page.
void TWinCalendar::RunScript(const QString& script) const {
  if (TCalendarHost* host = CalendarHost(); host && WindowIndex)
    host->RunScript(WindowIndex, script);
  else
    RunScriptInMain(script);
}

// One natal point is enough to pick the first tool tip; the second is for events between moving
// bodies only. The tip is escaped because it stands inside a quoted attribute, which a quotation
// mark would end.
QString TWinCalendar::TimeSpan(const TTransinfos& e) const {
  const bool natal = e.NatalFlagB || e.ToNatal;
  return QStringLiteral("&nbsp;<span title=\"") + HtmlEscape(GetResTextNum(natal ? 2106 : 2107)) +
         QStringLiteral("\">") + TimeStrOfJulDay(LocalTime(e.ExactJD)) + QStringLiteral("</span>");
}

// The number in the link is the event's position in Events(), which HandleCommand uses as an
// index. Sorting or shortening the list after links were written makes them lead to other events.
// In the wheel view the text is wrapped without a link.
QString TWinCalendar::EventLink(int index, const QString& text) const {
  if (ViewMode == 0) return QStringLiteral("<a href=\"OpenInterp#%1\">").arg(index) + text + QStringLiteral("</a>");
  return WrapTextSpan(text);
}

// Gives four lines: name, birth, place and month. AddPrintRows picks the second and third by
// position, so their order must hold. The first line opens the paragraph and the last closes it,
// so the page needs them all together.
QStringList TWinCalendar::InformationLines() const {
  TAstroEvent& ev = const_cast<TAstroEvent&>(Event);
  const TTrueDate& natal = ev.Second.Date;
  QStringList lines;
  lines << QStringLiteral("<p>") + LeadForName(GetResTextNum(17), ev.Second.Names[D_nom]) +
               QStringLiteral("<span class=\"pweight\">") + HtmlEscape(ev.Second.Names[D_nom]) + QStringLiteral("</span><br />");
  lines << GetResTextNum(ev.Second.Sex ? 2102 : 2101) + u' ' +
               HtmlEscape(const_cast<TTrueDate&>(natal).TrueDateTimeText()) + QStringLiteral("<br />");
  lines << FormatResTextNum(2103, HtmlEscape(GetPlaceStr(natal, 0)), HtmlEscape(GetPlaceStr(natal, 3))) +
               QStringLiteral("<br />");
  lines << FormatResTextNum(2105, MonthNameWithDe(Month), Year) + QStringLiteral("</p>");
  return lines;
}

// ------------------------------------------------------------------ the page

void TWinCalendar::BuildPage(int selectedEvent, double dayJd) {
  if (Closing()) return;
  SelectedEvent = selectedEvent;
  // The wheel has to be drawn before the page is filled in, since the image tag further down takes
  // its address from ImageFile.
  if (ViewMode == 1) DrawMonthWheel(false);
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("monthcal.htm")));
  QString grid = ReadTextFile(LangResPath(QStringLiteral("calendar.htm"))).value_or(QString());

  const TOptionsTransits& o = *Transits->Options;
  const double first = JulDayOf(1, o.PeriodStart.Month, o.PeriodStart.Year);
  const int days = MonthLength(o.PeriodStart.Month, o.PeriodStart.Year);
  // A grid cell is named by week row and weekday, and a row ends with weekday 0. If day 1 has
  // weekday 5, days 1 to 3 fill cells 1_5, 1_6 and 1_0, then the week becomes 2 and day 4 goes to
  // 2_1.
  int week = 1;
  for (int q = 1; q <= days; ++q) {
    const int d = WeekDayOfJulDay(first + q - 1);
    const QString cell = QStringLiteral("%1_%2-->").arg(week).arg(d);
    // The cell's id is replaced before its contents, because the contents marker is also the tail
    // of the id marker. In the other order the link would land inside the id attribute.
    grid.replace(QStringLiteral("day_<!--") + cell, QStringLiteral("day_%1").arg(q));
    grid.replace(QStringLiteral("<!--") + cell, QStringLiteral("<a href=\"date_%1\">%1</a>").arg(q));
    if (d == 0) ++week;
  }
  // Cells outside the month still hold a marker in their id, so they get the plain id "d". Their
  // contents markers can stay, since a browser shows nothing for an HTML comment.
  for (int w = 0; w <= 6; ++w)
    for (int d = 0; d <= 6; ++d) grid.replace(QStringLiteral("day_<!--%1_%2-->").arg(w).arg(d), QStringLiteral("d"));
  page.replace(QStringLiteral("<!--cal-->"), grid);

  // InformationLines and the title read these two members, so they are set first. Later the date_
  // command uses them to turn a day number into a Julian day.
  Month = o.PeriodStart.Month;
  Year = o.PeriodStart.Year;
  QStringList info = InformationLines();
  for (double failed : FailedDays)
    info << QStringLiteral("<p class=\"failed\">") + FormatJulDay(false, failed) + QStringLiteral(" : ") +
                HtmlEscape(GetResText(QStringLiteral("mcal_dayfailed"))) + QStringLiteral("</p>");
  // The title is HTML, with the name escaped. The window caption is plain text, so entities and
  // tags are taken out again where it is handed to the host.
  TitleText = FormatResTextNum(2104, MonthNameWithDe(Month), Year, HtmlEscape(FirstNameOf(Event.Second.Names[D_nom])));
  page.replace(QStringLiteral("<!--infos-->"), info.join(QStringLiteral("\r\n")));
  // With false the rows are only returned: no part file is written and no script runs, as the page
  // that would load the part is still being put together.
  page.replace(QStringLiteral("<!--Liste_aspects-->"), ShowDayList(false, dayJd).join(QStringLiteral("\r\n")));
  page.replace(QStringLiteral("<!--title-->"),
               HtmlH1(GetResTextNum(2100) + u' ' + MonthNameOf(Month) + u' ' + QString::number(Year)));
  // The wheel view has no chosen event, so its link carries -1. HandleCommand accepts the minus
  // sign and OpenChartOfEvent then does nothing for a negative index.
  page.replace(QStringLiteral("href=\"openchart#\""),
               QStringLiteral("href=\"OpenChart#%1\"").arg(ViewMode == 1 ? -1 : SelectedEvent));
  page.replace(QStringLiteral("<!--interp-->"),
               ViewMode == 1 ? QStringLiteral("<img src=\"") + ImageFile + QStringLiteral("\" border=\"0\" alt=\"image\" />")
                             : EventDetailHtml(SelectedEvent) + LongAspectLines.join(QStringLiteral("\r\n")));
  ++g_calendarPageCounter;
  PageFile = LangResPath(QStringLiteral("__TempFile__CalMonth%1.htm").arg(g_calendarPageCounter));
  WriteTextFile(PageFile, page);

  TCalendarHost* host = CalendarHost();
  // The calendar is handed over once, at its first showing, and the host owns it from then on.
  // FirstShow is cleared even when the returned id is 0, so a later BuildPage never hands the same
  // object over again; it only renews the caption of an existing window.
  if (FirstShow && host) {
    WindowIndex = host->AddWindow(this, StripHtmlTags(HtmlToAccents(TitleText)), PageFile,
                                  QString::fromLatin1(kCalendarKindName));
    FirstShow = false;
  } else if (host && WindowIndex) {
    host->SetWindowTitle(WindowIndex, StripHtmlTags(HtmlToAccents(TitleText)));
  }
  // This runs after the handover because the page must be told the window number that AddWindow
  // has just returned.
  RunScript(QStringLiteral("createTabs(); setNumWindow(%1);").arg(qulonglong(WindowIndex)));
}

// Counts the run of neighbouring events on one local day, starting at index, so the list must be
// in order of time. With events on days 3, 3, 3 and 4, index 0 gives 3 and index 1 gives 2.
// localDay must come from JulDayAtMidnight2 too, since the values are compared for exact equality.
int TWinCalendar::DayGroupSize(int index, double localDay) const {
  int k = 0;
  for (int i = index; i < Events().Count(); ++i) {
    if (JulDayAtMidnight2(LocalTime(Events()[i].ExactJD)) != localDay) break;
    ++k;
  }
  return k;
}

QStringList TWinCalendar::ShowDayList(bool save, double dayJd) {
  QStringList list;
  // The index carries the state between calls: -1 asks AddDayRows to get ready, 0 starts the
  // search, and the event count means finished. A call that leaves the index as it was, as happens
  // while the main window closes, ends the loop instead of repeating for ever.
  int index = -1;
  while (index < Events().Count()) {
    const int before = index;
    AddDayRows(list, index, dayJd);
    if (index == before) break;
  }
  list << QStringLiteral("</table></center>");
  if (save) {
    DayListFile = SaveLanguagePart(QStringLiteral("__tempfile_la_%1.htm").arg(g_partCounter++),
                                   AccentsToHtml(list.join(QStringLiteral("\r\n"))));
    RunScript(QStringLiteral("listAsp(%1);").arg(JsStringLiteral(DayListFile)));
  }
  return list;
}

// Writes the rows of one day in one call and then sets index to the count, which ends the caller's
// loop. With events on local days 3, 5, 5 and 9 and day 5 wanted, it skips the first, writes two
// rows and stops.
void TWinCalendar::AddDayRows(QStringList& list, int& index, double dayJd) {
  if (Closing() || index < -2) return;
  if (index == -1) {
    index = 0;
    return;
  }
  const int count = Events().Count();
  if (index >= count) {
    index = count;
    return;
  }
  const double target = JulDayAtMidnight2(dayJd);
  LastEventDay = JulDayAtMidnight2(LocalTime(Events()[index].ExactJD));
  // Passes over the earlier days. Running off the end means that the wanted day lies after the
  // last event, so no rows are written.
  while (LastEventDay < target) {
    if (++index >= count) {
      index = count;
      return;
    }
    LastEventDay = JulDayAtMidnight2(LocalTime(Events()[index].ExactJD));
  }
  // The list is in order of time, so the first event past the wanted day proves that the day has
  // none. For days 3, 5 and 9 with day 6 wanted, the search stops at 9.
  if (LastEventDay > target) {
    index = count;
    return;
  }
  const int k = DayGroupSize(index, target);
  const TTransinfos& firstEvent = Events()[index];
  list << HtmlH3(WeekdayNameOfJulDay(LocalTime(firstEvent.ExactJD)) + u' ' +
                 QString::number(DayOfJulDay(LocalTime(firstEvent.ExactJD))));
  list << QStringLiteral("<center><table border=\"0\" cellspacing=\"0\" cellpadding=\"1\" class=\"tablestylenoborder\" >");
  for (int n = 0; n < k; ++n, ++index) {
    const TTransinfos& e = Events()[index];
    const QString glyph = CachedPointGlyphHtml(e.Body1);
    // The lambda takes index by reference, so a row's links must be made before the loop moves on.
    // The loop header advances n and index together, which keeps them in step even for kinds that
    // leave by continue.
    auto link = [&](const QString& text) { return EventLink(index, text); };
    const QString blank = QStringLiteral("&nbsp;");
    QString cells[4];
    switch (e.EventKind) {
      case TransitStationDirect: cells[0] = glyph + QStringLiteral("&nbsp;D "); break;
      case TransitStationRetrograde: cells[0] = glyph + QStringLiteral("&nbsp;") + RetrogradeMarkHtml(); break;
      case TransitAspect:
        cells[0] = e.NatalFlagB ? RadixPointGlyphHtml(e.Body1) : glyph;
        cells[1] = AspectGlyphHtml(e.AspectType);
        cells[2] = e.ToNatal ? RadixPointGlyphHtml(e.Body2) : CachedPointGlyphHtml(e.Body2);
        break;
      // The glyph of a house is that of point number house + 31: house 1 is point 32 and house 12
      // is point 43.
      case TransitHouseIngress: cells[0] = glyph; cells[1] = CachedPointGlyphHtml(e.HouseNumber + 31); break;
      case TransitSignIngress: cells[0] = glyph; cells[1] = SignGlyphHtml(SignOfLongitude(e.Lon2)); break;
      case TransitEclipse: cells[0] = GetResTextNum(2108) + u' ' + e.Text.toLower(); break;
      case TransitLunarPhase: {
        const int g = LunarPhaseGlyphOfText(e.Text);
        // A text that names no phase gives -1 and leaves the cell empty; the loop below the switch
        // then fills it with a blank, so the row keeps its four columns.
        if (g >= 0) cells[0] = MoonPhaseGlyphHtml(g);
        break;
      }
      default:
        list << QStringLiteral("<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></td></tr>");
        continue;
    }
    for (int c = 0; c < 3; ++c)
      if (cells[c].isEmpty()) cells[c] = blank;
    cells[3] = TimeSpan(e);
    if (e.EventKind == TransitAspect) {
      list << QStringLiteral("    <tr><td>") + link(cells[0]) + QStringLiteral("</td>\r\n") +
                  QStringLiteral("        <td>") + link(cells[1]) + QStringLiteral("</td>\r\n") +
                  QStringLiteral("        <td>") + link(cells[2]) + QStringLiteral("</td>\r\n") +
                  QStringLiteral("        <td>") + link(cells[3]) + QStringLiteral("</td></tr>\r\n");
    } else {
      // An eclipse has words in its first cell where the other kinds have glyphs, so that cell
      // gets a fixed quarter of the width.
      const QString open = e.EventKind == TransitEclipse ? QStringLiteral("<tr><td width=\"25%\">") : QStringLiteral("<tr><td>");
      list << open + link(cells[0]) + QStringLiteral("</td><td>") + link(cells[1]) + QStringLiteral("</td><td>") +
                  link(cells[2]) + QStringLiteral("</td><td>") + link(cells[3]) + QStringLiteral("</td></tr>");
    }
  }
  // The day is complete: its table ends here.
  index = count;
}

void TWinCalendar::OpenChartOfEvent(int index) {
  // Refuses the -1 that the wheel view puts in its link, numbers beyond the list, and events
  // without a moment (ExactJD 0), for which no chart could be cast.
  if (index < 0 || index >= Events().Count() || Events()[index].ExactJD == 0) return;
  // The calendar searches transits only: the event's chart is the transit chart of its
  // moment on the natal houses, cast on a chart of its own so the month stays as it was.
  PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(Transits->ChartOfEvent(Events()[index], 180)),
             QVariant::fromValue(WindowIndex));
}

bool TWinCalendar::HandleCommand(const QString& command) {
  if (Closing()) return false;
  const QString c = command.toLower();
  // The command is lower-cased before matching, so the patterns are in lower case although the
  // links are written as OpenInterp and OpenChart. "@@" introduces the number of a long aspect and
  // "#" that of an event, and the anchors keep the two apart.
  static const QRegularExpression longAspect(QStringLiteral("^openinterp@@(\\d+)$"));
  static const QRegularExpression interp(QStringLiteral("^openinterp#(\\d+)$"));
  static const QRegularExpression chart(QStringLiteral("^openchart#(-?\\d+)$"));
  if (const auto m = longAspect.match(c); m.hasMatch()) {
    const int s = m.captured(1).toInt();
    // A number beyond the table shows nothing, yet the command counts as handled, so the caller
    // does not try it elsewhere.
    if (s >= 0 && s < int(AspectsAtStart.size()))
      ShowLongAspectText(s, AspectsAtStart[size_t(s)].Point1, AspectsAtStart[size_t(s)].Point2);
    return true;
  }
  bool acted = false;
  if (const auto m = interp.match(c); m.hasMatch()) {
    const int n = m.captured(1).toInt();
    if (n < 0 || n >= Events().Count()) return true;
    // The page's selector is set back to the texts along with ViewMode. ViewMode must be 0 before
    // ShowDetailPanel runs, as it decides between text and wheel and whether EventLink makes
    // links.
    RunScript(QStringLiteral("setComboBox(0)"));
    ViewMode = 0;
    CurrentDayJD = LocalTime(Events()[n].ExactJD);
    ShowDetailPanel(n);
    return true;
  }
  if (const auto m = chart.match(c); m.hasMatch()) {
    OpenChartOfEvent(m.captured(1).toInt());
    acted = true;
  } else if (c.startsWith(QLatin1String("date_"))) {
    RunScript(QStringLiteral("setComboBox(0)"));
    ViewMode = 0;
    // For "date_12" this takes "12", the part after the five characters of the prefix. A day that
    // is no number or lies outside the month, such as 31 in a month of 30 days, changes no list
    // but still counts as handled.
    const QString d = c.mid(5, 5).trimmed();
    bool ok = false;
    const int day = d.toInt(&ok);
    if (ok && day >= 1 && day <= MonthLength(Month, Year)) {
      CurrentDayJD = JulDayOf(day, Month, Year);
      ShowDayList(true, CurrentDayJD);
      // The highlight is moved by the cell ids day_1, day_2 and so on that BuildPage wrote into
      // the grid.
      RunScript(QStringLiteral("$(\"#calendar td\").removeClass(\"tdCalHi\"); $(\"#day_%1\").addClass(\"tdCalHi\");").arg(day));
    }
    acted = true;
  }
  if (c == QLatin1String("combobox=0") || c == QLatin1String("combobox=1")) {
    ViewMode = c.endsWith(u'1') ? 1 : 0;
    ShowDetailPanel(SelectedEvent);
    return true;
  }
  if (c == QLatin1String("tools")) {
    const TTransitOptionsEditor& editor = TransitOptionsEditor();
    if (!editor) return true;
    TOptionsTransits& o = *Transits->Options;
    // The dialog works directly on the engine's options and may change the configuration name. The
    // name it leaves is stored in keptFiles_ and the options get their former name back, whether
    // or not the user confirmed.
    const QString kept = o.ConfigFileName;
    const bool accepted = editor(o);
    keptFiles_.calendar = o.ConfigFileName;
    o.ConfigFileName = kept;
    // The new configuration takes effect in a new month: the user is asked (a question
    // box, which can answer yes) whether to close this one and compute it again.
    if (accepted &&
        AskYesNo(GetResText(QStringLiteral("mcal10")) + u'\n' + GetResText(QStringLiteral("mcal11"))) ==
            mrYes) {
      // The shared set of active points is put back before the tab closes, so the next month does
      // not start from the set this calendar worked with.
      ActivePointSet() = SavedPointsWorking;
      PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(WindowIndex), QVariant::fromValue(WindowIndex));
      // The closing message is handled here, before a new month is asked for; otherwise the
      // calendar still open for this chart would just come to the front. The main window owns this
      // object and may destroy it on closing, so no member may be used after this call.
      QCoreApplication::processEvents();
      PostToMain(WM_MONTHCALENDAR);
    }
    return true;
  }
  if (c == QLatin1String("call_help")) {
    if (TCalendarHost* host = CalendarHost()) host->ShowHelp(HelpContext);
    return true;
  }
  if (c == QLatin1String("close")) {
    ActivePointSet() = SavedPointsWorking;
    PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(WindowIndex), QVariant::fromValue(WindowIndex));
    return true;
  }
  if (c == QLatin1String("print")) {
    if (ViewMode == 1) {
      // The print image is drawn now, because PrintImageFile is only right after this call. The
      // text view prints the list that BuildPrintPage wrote beforehand.
      DrawMonthWheel(true);
      PostToMain(WM_PRINTCALENDARCHART, QVariant(), PrintImageFile);
    } else {
      PostToMain(WM_PRINTHTMLFILE, 1, PrintPageFile);
    }
    return true;
  }
  // Only the chart and date commands get here with true. For any other command that was not
  // recognised, false lets the caller go on looking for a handler.
  return acted;
}

// ------------------------------------------------------------------ the detail panel

namespace {
QString CalendarWarningHtml() {
  return QStringLiteral("<p style=\"font-weight: bold\">") + GetResText(QStringLiteral("warn")) +
         QStringLiteral("</p><p>") + GetResText(QStringLiteral("mcw")) + QStringLiteral("</p>");
}
}  // namespace

// Works in two passes over the kind of event. The first completes S, the time or period text, and
// for some kinds already writes a paragraph; the second adds the paragraphs and interpretation of
// the kind. An index outside the list gives an empty string, so the panel then shows only the long
// aspects.
QString TWinCalendar::EventDetailHtml(int index) {
  if (index < 0 || index >= Events().Count()) return QString();
  const TTransinfos& e = Events()[index];
  const double local = LocalTime(e.ExactJD);
  QStringList l;
  l << QStringLiteral("<div style=\"padding: 3mm\">") << CalendarWarningHtml()
    << HtmlH3(WeekdayNameOfJulDay(local) + u' ' + QString::number(DayOfJulDay(local)) + u' ' +
              MonthNameOf(JulDayMonth(local)).toLower());
  QString S = TimeSpan(e);
  const QString glyph = CachedPointGlyphHtml(e.Body1);
  auto link = [&](const QString& text) { return EventLink(index, text); };
  // Only one point is shown natal here: the first when NatalFlagB, else the second.
  const QString g1 = e.NatalFlagB ? RadixPointGlyphHtml(e.Body1) : glyph;
  const QString g2 = !e.NatalFlagB && e.ToNatal ? RadixPointGlyphHtml(e.Body2) : CachedPointGlyphHtml(e.Body2);
  const QString name = PlanetName(e.Body1);
  switch (e.EventKind) {
    case TransitStationDirect: l << QStringLiteral("<p>") + link(glyph + QStringLiteral("&nbsp;D ") + S) + QStringLiteral("</p>"); break;
    case TransitStationRetrograde:
      l << QStringLiteral("<p>") + link(glyph + QStringLiteral("&nbsp;") + RetrogradeMarkHtml() + u' ' + S) +
               QStringLiteral("</p>");
      break;
    case TransitAspect:
    case TransitHouseIngress: {
      // The two ends are put in order here, so the period reads from the earlier to the later date
      // whichever way round the event holds them.
      const double a = std::min(e.StartJD, e.EndJD), b = std::max(e.StartJD, e.EndJD);
      const QString degree = LongitudeInSignText(e.Lon1) + SignGlyphHtml(SplitLongitude(e.Lon1, TShownTo::Second).Sign);
      // The period is left out only when both ends are equal and below 5, as when both are 0: then
      // the text says that the position is exact. Ends of 2460000.5 and 2460003.5 give a from-to
      // text.
      if (a >= 5 || a != b)
        S = degree + QStringLiteral(" <span style=\"color:#000\">&nbsp;") +
            FormatResTextNum(2709, TimeStrOfJulDay(local), FormatJulDayText(0, LocalTime(a)), FormatJulDayText(0, LocalTime(b))) +
            QStringLiteral("</span>");
      else
        S = u' ' + degree + QStringLiteral(" <span style=\"color:#000\">&nbsp;") +
            FormatResText(QStringLiteral("position_is_exact"), TimeStrOfJulDay(local)) + QStringLiteral("</span>");
      // The set is a member and is emptied for each event, so no points remain from the one shown
      // before. It is then filled for the event's local moment, and the event is marked when
      // either of its bodies belongs to it.
      ImportantPoints = 0;
      {
        TcyclesHindous periods(Event);
        periods.EnsureDasaExpert();
        periods.LordsSetAt(ImportantPoints, local);
      }
      if (PointInSet(ImportantPoints, e.Body1) || PointInSet(ImportantPoints, e.Body2))
        S += QStringLiteral("<img src=\"images/importantplane.png\" style=\"float: left\" alt=\"%1\" title = \"%2\" /> ")
                 .arg(HtmlEscape(GetResText(QStringLiteral("mcal1"))), HtmlEscape(GetResText(QStringLiteral("mcal2"))));
      break;
    }
    case TransitEclipse:
      l << QStringLiteral("<p>") + link(GetResTextNum(2108) + u' ' + e.Text.toLower() + S) + QStringLiteral("</p>");
      break;
    case TransitLunarPhase: {
      const int g = LunarPhaseGlyphOfText(e.Text);
      if (g >= 0)
        l << QStringLiteral("<p>") +
                 link(MoonPhaseGlyphHtml(g) + S + QStringLiteral("</p><p>") + GetResText(QStringLiteral("mcal3")) +
                      QStringLiteral("</p>")) +
                 QStringLiteral("</p>");
      break;
    }
    // Sign ingresses come here too, as they have no case of their own in this switch. The text
    // tells which houses the body rules and which natal house it is in.
    default: {
      S = FormatResTextNum(2710, LongitudeInSignText(e.Lon1), TimeStrOfJulDay(local));
      l << FormatResTextNumPara(2705, name);
      // The mask drops the top bit of the ruler byte before it is compared with the body number:
      // 0x85 becomes 5. A body can rule several houses, so all twelve are tried and each match
      // adds a paragraph.
      for (int i = 1; i <= 12; ++i)
        if ((CuspSecondRuler2(Event, i) & 0x7F) == e.Body1)
          l << FormatResTextNumPara(2706, name, HouseName(i), HouseMeaningText(i).trimmed());
      int house = 0;
      Event.HouseOfLongitude2(house, e.Lon1);
      l << FormatResTextNumPara(2707, name, HouseMeaningText(house).trimmed());
      break;
    }
  }
  switch (e.EventKind) {
    case TransitStationDirect:
      l << QStringLiteral("<p>") + glyph + QStringLiteral("&nbsp;D ") + S + QStringLiteral("</p>")
        << FormatResTextNumPara(2712, name);
      break;
    case TransitStationRetrograde:
      l << QStringLiteral("<p>") + glyph + QStringLiteral("&nbsp;R ") + S + QStringLiteral("</p>")
        << FormatResTextNumPara(2711, name);
      break;
    case TransitAspect: {
      l << QStringLiteral("<p>") + g1 + AspectGlyphHtml(e.AspectType) + g2 + S + QStringLiteral("</p>");
      QString sentence;
      if (e.NatalFlagB)
        FormatAspectSentence(e.Body1, e.Body2, e.AspectType, sentence, 4, 1);
      else if (e.ToNatal)
        FormatAspectSentence(e.Body1, e.Body2, e.AspectType, sentence, 2, 4);
      else
        FormatAspectSentence(e.Body1, e.Body2, e.AspectType, sentence, 3, 4);
      l << sentence;
      // The text of this event's own aspect: the strongest aspect of the pair in the
      // chart's table is whatever chart was computed last (the month wheel, another
      // event), and a trine read as the natal square.
      const int counter = e.Body2 > 11 ? 0 : FindAspectTextId(false, Event, e.Body1, e.Body2, e.AspectType);
      // The paragraph is added only when a text was found; otherwise the panel keeps just the
      // sentence above.
      QString text;
      if (ReadPersonalInterpretationText(counter, QStringLiteral("Aspects"), Event.Second.Names[D_nom],
                                         SubjectTextField(Event.Second), text))
        l << QStringLiteral("<p class=\"interp\">") + text.trimmed() + QStringLiteral("</p>");
      break;
    }
    case TransitHouseIngress: {
      l << QStringLiteral("<p>") + glyph + CachedPointGlyphHtml(e.HouseNumber + 31) + u' ' + S + QStringLiteral("</p>")
        << FormatResTextPara(QStringLiteral("mcal4"), name, HouseName(e.HouseNumber));
      if (e.Body1 <= 11) {
        // Texts are numbered in blocks of twelve, one block per body. Body 3 entering house 5
        // reads number 3 * 12 + 5 - 1 = 40. Body 11 is given the block -1, so its numbers run from
        // -12 to -1. Higher points have no text.
        const int r = e.Body1 <= 10 ? e.Body1 : -1;
        QString text;
        if (ReadPersonalInterpretationText(r * 12 + e.HouseNumber - 1, QStringLiteral("Transits"),
                                           Event.Second.Names[D_nom], SubjectTextField(Event.Second), text))
          l << QStringLiteral("<p>") + text.trimmed() + QStringLiteral("</p>");
      }
      break;
    }
    case TransitSignIngress:
      l << QStringLiteral("<p>") + glyph + SignGlyphHtml(SignOfLongitude(e.Lon2)) + u' ' + S + QStringLiteral("</p>");
      break;
    case TransitEclipse:
      l << QStringLiteral("<p>") + GetResTextNum(2108) + u' ' + e.Text.toLower() + S + QStringLiteral("</p>")
        << GetResTextNumPara(2713);
      break;
    // A lunar phase ends up here: its paragraph was already written by the first switch, so only a
    // spacer follows.
    default: l << QStringLiteral("<p>&nbsp;</p>"); break;
  }
  l << QStringLiteral("</div>");
  return l.join(QStringLiteral("\r\n"));
}

void TWinCalendar::ShowDetailPanel(int index) {
  if (Closing()) return;
  // The comma operator makes sure that the wheel is drawn before ImageFile is read for the tag.
  // Without that order the panel could show the previous image.
  QString html = ViewMode == 1 ? (DrawMonthWheel(false), QStringLiteral("<center><img src=\"") + ImageFile +
                                                            QStringLiteral("\" border=\"0\" alt=\"image\" /></center>"))
                               : EventDetailHtml(index);
  html += LongAspectLines.join(QStringLiteral("\r\n"));
  DetailFile = SaveLanguagePart(QStringLiteral("__tempfile_la2_%1.htm").arg(g_partCounter), AccentsToHtml(html));
  RunScript(QStringLiteral("listInterp(%1); fresize();").arg(JsStringLiteral(DetailFile)));
  ++g_partCounter;
}

void TWinCalendar::ShowLongAspectText(int s, int a, int b) {
  if (Closing() || s < 0 || s >= int(AspectsAtStart.size())) return;
  // The pair is put in rising order for the polarity and the text lookup only. The heading keeps
  // Point1 and Point2 in their stored order, since PairKind refers to that order.
  if (a > b) std::swap(a, b);
  const TAsp& asp = AspectsAtStart[size_t(s)];
  QString sign(QChar::fromLatin1(AspectPolarity(false, Event, a, b, asp.AspectType)));
  if (Event.IsDerivedChart()) sign.prepend(DerivedAspectPrefix(Event));
  const QString text = QueryInterpretationText(QStringLiteral("Aspects"), InterpPlanetKey(a), sign, InterpPlanetKey(b), -1,
                                               SubjectTextField(Event.Second), Event.Second.Names[D_nom], false);
  const QString natal = u' ' + GetResText(QStringLiteral("mcal5")) + u' ';
  const QString moving = u' ' + GetResText(QStringLiteral("mcal6")) + u' ';
  // PairKind 1 marks the first point as natal and 2 the second; with any other value both are
  // called moving.
  const QString first = asp.PairKind == 1 ? natal : moving, second = asp.PairKind == 2 ? natal : moving;
  QString period;
  const QString all = LongAspectLines.join(QString());
  // The period is not computed again but cut out of the link already written for this aspect, so
  // the spelling must match that line exactly. The closing quotation mark keeps number 3 from
  // matching 30.
  const QString anchor = QStringLiteral("Openinterp@@%1\"").arg(s);
  if (const qsizetype at = all.indexOf(anchor); at >= 0) {
    const qsizetype gt = all.indexOf(u'>', at);
    if (gt >= 0) {
      // Takes the link's text, from after ">" up to the next "<", within at most 300 characters.
      // When the link is not found the period stays empty and the rest of the text is still shown.
      period = all.mid(gt + 1, 300).trimmed();
      period = period.left(period.indexOf(u'<') < 0 ? period.size() : period.indexOf(u'<'));
    }
  }
  // All nine values go in with a single call of arg, so a percent sign followed by a digit inside
  // an interpretation is not taken for a place marker.
  const QString html =
      QStringLiteral("<br /><br /><h2>%1</h2>%2 \r\n<h3>%3 %4 &#47; %5 %6</h3> \r\n<p>%7 </p><p class=\"interp\">%8</p>"
                     "<p style=\"font-size : 2.7mm\">%9</p>")
          .arg(GetResText(QStringLiteral("mcal7")), CalendarWarningHtml(), PlanetName(asp.Point1), first,
               PlanetName(asp.Point2), second, period, text, GetResText(QStringLiteral("mcal8"))) +
      LongAspectLines.join(QStringLiteral("\r\n"));
  const QString file = SaveLanguagePart(QStringLiteral("__tempfile_la3_%1.htm").arg(g_partCounter), AccentsToHtml(html));
  RunScript(QStringLiteral("listInterp(%1); fresize();").arg(JsStringLiteral(file)));
  RunScript(QStringLiteral("setComboBox(0)"));
  ++g_partCounter;
  // The selector and ViewMode both return to the texts, so the panel and the links made from now
  // on agree with what is shown.
  ViewMode = 0;
}

// ------------------------------------------------------------------ the printable list

void TWinCalendar::BuildPrintPage() {
  const QDir folder(LanguageFolder());
  // The pattern matches earlier printable lists only; the calendar pages are named CalMonth and
  // stay in place.
  for (const QString& old : folder.entryList({QStringLiteral("__TempFile__MonthCalendar*.htm")}, QDir::Files))
    QFile::remove(folder.filePath(old));
  TTransitList& list = Transits->Transits;
  // The rows are grouped by neighbouring events, so the list must be sorted before any are
  // written. This changes the engine's own list: events can move or drop out, so links made from
  // their positions before this call would no longer fit.
  TTransitList::SetSortKey(0);
  list.RemoveDuplicates();
  list.Sort();
  list.RemoveDuplicates();
  QStringList lines;
  int index = -1;
  while (index < list.Count()) {
    const int before = index;
    AddPrintRows(lines, index);
    if (index == before) break;
  }
  lines << QStringLiteral("</table></center>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  PrintPageFile = LangResPath(QStringLiteral("__TempFile__MonthCalendar%1.htm").arg(std::max(0, g_calendarPageCounter)));
  ++g_calendarPageCounter;
  WriteTextFile(PrintPageFile, lines.join(QStringLiteral("\r\n")));
}

// The first call, with -1, writes the head of the document; each later call writes one day and
// leaves index at the first event of the next. Unlike AddDayRows it does not jump to the end, so
// the caller's loop goes through the whole month.
void TWinCalendar::AddPrintRows(QStringList& list, int& index) {
  if (index == -1) {
    list << QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" "
                           "href=\"css/StyleZUL.css\"></head><body>")
         << QStringLiteral("<style>h3 {margin-bottom: 1mm;}</style>")
         << QStringLiteral("<table width=\"100%\"  class=\"tablestylenoborder\" border=\"0\" cellspacing=\"0\" "
                           "cellpadding=\"1\" style=\"") +
                TextFontSizeStyle() + QStringLiteral("\">")
         << QStringLiteral("<tr><td colspan=\"6\">") + HtmlH1(GetResTextNum(2100)) + QStringLiteral("</td></tr>");
    const QStringList info = InformationLines();
    list << QStringLiteral("<tr><td colspan=\"6\"><p><span class=\"pweight\">") +
                TextWithName(GetResTextNum(17), HtmlEscape(Event.Second.Names[D_nom])) + QStringLiteral("</span><br />")
         << info[1] << info[2] << FormatResTextNum(2105, MonthNameWithDe(Month), Year) + QStringLiteral("<br />")
         << QStringLiteral("</p></td></tr>");
    TitleText = FormatResTextNum(2104, MonthNameWithDe(Month), Year, HtmlEscape(FirstNameOf(Event.Second.Names[D_nom])));
    index = 0;
    return;
  }
  // Static because each call writes a single day and has to know the weekday of the day before. It
  // is cleared at the first event, so a list printed earlier has no influence.
  static QString previousWeekday;
  const int count = Events().Count();
  if (index >= count) return;
  const TTransinfos& head = Events()[index];
  const double day = JulDayAtMidnight2(LocalTime(head.ExactJD));
  // At least one event is used up per call, so index always moves and the caller's loop reaches
  // the end of the list.
  const int k = std::max(1, DayGroupSize(index, day));
  list << QStringLiteral("<tr class=\"tablestylenoborder\" >");
  QString weekday = WeekdayNameOfJulDay(head.ExactJD);
  if (index == 0) previousWeekday.clear();
  if (weekday == previousWeekday) weekday = WeekdayNameOfJulDay(head.ExactJD + 1);
  previousWeekday = weekday;
  list << QStringLiteral("<td colspan=\"5\">") + HtmlH3(weekday + u' ' + QString::number(DayOfJulDay(LocalTime(head.ExactJD)))) +
              QStringLiteral("</td>")
       << QStringLiteral("<tr>");
  int column = 0;
  for (int n = 0; n < k; ++n, ++index) {
    const TTransinfos& e = Events()[index];
    const QString glyph = CachedPointGlyphHtml(e.Body1);
    const QString S = TimeSpan(e);
    QString content;
    switch (e.EventKind) {
      case TransitStationDirect: content = glyph + QStringLiteral("&nbsp;D ") + S; break;
      case TransitStationRetrograde: content = glyph + QStringLiteral("&nbsp;") + RetrogradeMarkHtml() + u' ' + S; break;
      case TransitAspect:
        content = (e.NatalFlagB ? RadixPointGlyphHtml(e.Body1) : glyph) + AspectGlyphHtml(e.AspectType) +
                  (!e.NatalFlagB && e.ToNatal ? RadixPointGlyphHtml(e.Body2) : CachedPointGlyphHtml(e.Body2)) + S;
        break;
      case TransitHouseIngress: content = glyph + QStringLiteral("&nbsp;") + CachedPointGlyphHtml(e.HouseNumber + 31) + u' ' + S; break;
      case TransitSignIngress: content = glyph + SignGlyphHtml(SignOfLongitude(e.Lon2)) + u' ' + S; break;
      case TransitEclipse: content = GetResTextNum(2108) + u' ' + e.Text.toLower() + S; break;
      case TransitLunarPhase: {
        const int g = LunarPhaseGlyphOfText(e.Text);
        if (g >= 0) content = MoonPhaseGlyphHtml(g) + S;
        break;
      }
      default: break;
    }
    // An event without contents still takes up a cell, which keeps the count of columns right.
    list << (content.isEmpty() ? QStringLiteral("<td width=\"20%\">&nbsp;</td>")
                               : QStringLiteral("<td width=\"20%\">") + EventLink(index, content) + QStringLiteral("</td>"));
    // Five events fill a table row: seven events on a day give a row of five and a row of two.
    // After a full row the next is opened at once, and the tag after the loop closes whichever row
    // is open.
    if (++column == 5) {
      list << QStringLiteral("</tr>") << QStringLiteral("<tr>");
      column = 0;
    }
  }
  list << QStringLiteral("</tr>");
}
