/*
 * Shows the risings, settings and culminations of a chart's day, for planets or for fixed stars,
 * as HTML pages in a document window. A factory computes the star positions for the chart's
 * moment, then a contents page with the event table is written, and a frame page that later
 * contents pages are loaded into by script. Commands from the page come back through
 * HandleCommand, which changes the moment or the limit and builds the contents again. These steps
 * share the chart copy in Event, so after a change of date its star positions must be computed
 * again before the page is built.
 */
#include "ephemerides/gui/Levers.h"

#include "ephemerides/FixedStarsList.h"

#include "chart/AstroEvent.h"
#include "chart/ChartStars.h"
#include "foundation/StringUtils.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "texts/InfoTextPages.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <cmath>

namespace {
constexpr int kLeversHelpContext = 175;
int g_leversPageCounter = 0;
}  // namespace

TLevers::TLevers(const TAstroEvent& chart, const QString& title, bool stars)
    : TDocumentWindow(chart, title, kLeversHelpContext), Stars(stars) {
  // Event is ready at this point because the base constructor has already run with the same chart.
  Event->StarComputation.Assign(chart.StarComputation);
}

std::unique_ptr<TLevers> TLevers::Create(const TAstroEvent& chart, const QString& title, bool stars) {
  std::unique_ptr<TLevers> w(new TLevers(chart, title, stars));
  // The computation taken over from the source chart is invalidated before FixedStarPositions
  // works on it, the same order ChangeDate keeps for a new moment.
  w->Event->StarComputation.Invalidate();
  FixedStarPositions(*w->Event, w->Event->StarComputation, w->Event->Chart.Date.Jjulien());
  // When the first build fails, the window is destroyed on return and the caller gets null.
  if (!w->BuildPage()) return nullptr;
  return w;
}

std::unique_ptr<TLevers> TLevers::CreatePlanets(const TAstroEvent& chart, const QString& title) {
  return Create(chart, title, false);
}

std::unique_ptr<TLevers> TLevers::CreateStars(const TAstroEvent& chart, const QString& title) {
  return Create(chart, title, true);
}

// Stars decides which table is built, not which of these two is called.
bool TLevers::BuildPlanetPage() { return BuildPage(); }
bool TLevers::BuildStarPage() { return BuildPage(); }

bool TLevers::BuildPage() {
  // Qt stacks override cursors, so each way out of this method has to restore this one exactly
  // once.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Events = SortedRiseSetEvents(*Event, Stars);
  // A planet list without events counts as a failure and nothing is written, while an empty star
  // list still gets its page.
  if (Events.empty() && !Stars) {
    QGuiApplication::restoreOverrideCursor();
    return false;
  }
  TTrueDate& date = Event->Chart.Date;
  // The chart name and the place texts are escaped one by one, because the string around them is
  // already markup; AccentsToHtml then goes over the whole.
  const QString heading = AccentsToHtml(
      HtmlH3(Title) + QStringLiteral("\r\n<p>") + LeadForName(GetResTextNum(17), Event->Chart.Names[D_nom]) +
      QStringLiteral("<span style=\"font-weight: bold\">") +
      HtmlEscape(Event->Chart.Names[D_nom]) + QStringLiteral("</span><br />\r\n") +
      FormatTrueDateJulDay(date, 2, date.GetTrueJulDay()) + QStringLiteral("<br />\r\n") +
      HtmlEscape(GetPlaceStr(date, 0)) + QStringLiteral(", ") + HtmlEscape(GetPlaceStr(date, 3)) + QStringLiteral("</p>"));
  // The contents page comes before the frame page, since the frame is given its file name.
  const std::optional<QString> contents = WritePage(
      Stars ? QStringLiteral("baseetoilesleverscontents.htm") : QStringLiteral("baseleverscontents.htm"),
      {{QStringLiteral("<tableau>"), RiseSetTableRows(*Event, Events, Stars, Limit)},
       {QStringLiteral("<titlelevers>"), heading}},
      QStringLiteral("Levers_i"), g_leversPageCounter);
  if (!contents) {
    QGuiApplication::restoreOverrideCursor();
    return false;
  }
  ContentsFile = *contents;
  const QString name = QFileInfo(ContentsFile).fileName();
  bool shown = true;
  if (FramePage.isEmpty()) {
    // The frame page is written once; it opens on its first contents page and keeps the
    // tab's address for every later one.
    const std::optional<QString> frame = WritePage(
        Stars ? QStringLiteral("baseetoileslevers.htm") : QStringLiteral("baselevers.htm"),
        {{QStringLiteral("/*americanDate*/"),
          QStringLiteral("    americanDate=") + BoolToText(Vars.FormatCalendar != 0) + QLatin1Char(';')},
         {QStringLiteral("/*contents*/"), JsStringLiteral(name)},
         {QStringLiteral("/*limit*/"), BoolToText2(Limit)},
         {QStringLiteral("/*jd*/0"), QString::number(date.GetTrueJulDay(), 'f', 8)}},
        QStringLiteral("Levers"), g_leversPageCounter);
    // If the frame could not be written, FramePage stays empty and the next build tries to write
    // it again.
    shown = frame.has_value();
    if (frame) {
      FramePage = *frame;
      ShowPage();
    }
  } else {
    // The frame stays open here: the script loads the new contents file, then brings the limit box
    // and the date field in line with this build. Eight decimals of a day keep the moment to about
    // a millisecond.
    PageFile = ContentsFile;
    ShowPage(QStringLiteral("reLoadPage(%1); $(\"#limit\").prop('checked', %2); setJdSpin(%3);")
                 .arg(JsStringLiteral(name), BoolToText2(Limit))
                 .arg(date.GetTrueJulDay(), 0, 'f', 8));
  }
  QGuiApplication::restoreOverrideCursor();
  return shown;
}

// Keeps both forms of the moment in step: the civil Julian day is stored as given, and Jjulien
// gets the Universal Time derived from it, which the star positions use. With a clock one hour
// ahead, 2451545.5 gives about 2451545.4583.
void TLevers::ChangeDate(double trueJulDay) {
  TTrueDate& date = Event->Chart.Date;
  date.SetTrueJulDay(trueJulDay);
  date.SetJjulien(UtOfClockJulDay(date, trueJulDay));
  Event->StarComputation.Invalidate();
  FixedStarPositions(*Event, Event->StarComputation, date.Jjulien());
  BuildPage();
}

// Commands are found as substrings of the decoded, lower-cased address, so the order of the tests
// counts. True means the command was taken, even if nothing came of it.
bool TLevers::HandleCommand(const QString& url) {
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  if (c.contains(QLatin1String("print"))) {
    // The contents page, which holds the event table, goes to the printer, not the frame around
    // it.
    if (TPagePrintMailService* service = PagePrintMailService())
      service->PrintPageFile(QApplication::activeWindow(), ContentsFile, HtmlToAccents(Title) + QStringLiteral(" &b-&p-"),
                             PrintFooterLine(), QStringLiteral("yes"));
    return true;
  }
  if (c.contains(QLatin1String("changestarsdate="))) {
    // A moment that is no number, or none the ephemeris reaches, leaves the page as it is.
    if (const std::optional<double> jd = JulianDayArgument(c, QStringLiteral("changestarsdate="))) ChangeDate(*jd);
    return true;
  }
  if (c.contains(QLatin1String("call_help")) || c.contains(QLatin1String("clipboard")) ||
      c.contains(QLatin1String("saveas")) || c.contains(QLatin1String("close"))) {
    HandleCommonCommand(c);
    return true;
  }
  if (IsResourceFolderUrl(url)) return true;
  if (ShowStarOfCommand(WindowId, c)) return true;
  if (const int k = int(c.indexOf(QLatin1String("checkbox="))); k >= 0) {
    // "checkbox=" has nine characters, so k + 9 is where the value starts: "checkbox=true" and
    // "checkbox=on" set the limit, "checkbox=false" clears it.
    Limit = c.contains(QLatin1String("checked")) || c.contains(QLatin1String("=on")) ||
            c.mid(k + 9).startsWith(QLatin1String("true"));
    BuildPage();
    return true;
  }
  return false;
}
