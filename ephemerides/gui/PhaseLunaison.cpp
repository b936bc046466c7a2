/*
 * Computes the lunation phases of a chart for a year and shows them on a page whose links open a
 * chart for the phase picked. Create fills Phases and then writes the screen page; printing writes
 * a second page from the same list. A link's number goes through PhaseChart, and the derived
 * record is posted to the main window beside the window's own chart.
 */
#include "ephemerides/gui/PhaseLunaison.h"

#include "chart/AstroEvent.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/TrueDateFormat.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QUrl>

namespace {
constexpr int kLunationHelpContext = 147;
constexpr int kProgressedKind = 153;
int g_lunationPageCounter = 0;
}  // namespace

TDlgPhaseLunaison::TDlgPhaseLunaison(const TAstroEvent& chart, const QString& title, int year)
    : TDocumentWindow(chart, title, kLunationHelpContext), Year(year) {
  Event->Chart.EventsYear = int16_t(year);
  WindowTitle = QStringLiteral("%1; %2; %3")
                    .arg(Event->Chart.Names[D_nom], title,
                         FormatTrueDateJulDay(Event->Chart.Date, 2, Event->Chart.Date.GetTrueJulDay()));
}

std::unique_ptr<TDlgPhaseLunaison> TDlgPhaseLunaison::Create(int year, const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TDlgPhaseLunaison> w(new TDlgPhaseLunaison(chart, title, year));
  w->Phases = ComputeLunationYear(*w->Event, year);
  // Fewer than twelve phases count as a failure, in keeping with the links, which are accepted
  // from 0 to 11.
  if (w->Phases.size() < 12 || !w->BuildPage()) return nullptr;
  return w;
}

bool TDlgPhaseLunaison::BuildPage() {
  TDlgPhaseLunaison* self = this;
  // Taken before Title is replaced by WindowTitle below, so the first page body carries the short
  // title and the window the long one.
  const QString title = Title;
  const std::optional<QString> file =
      WritePage(QStringLiteral("base-lunaisons.htm"), {}, QStringLiteral("Lunaison"), g_lunationPageCounter,
                [self, title](QString& page) { page = BuildLunationPage(*self->Event, self->Phases, page, title, false); });
  if (!file) return false;
  Title = WindowTitle;
  ShowPage();
  return true;
}

// Uses the same phases as the screen page, with the long title and the last argument set to true.
// PrintFile changes only when the file was written, and the page is not shown.
bool TDlgPhaseLunaison::BuildPrintPage() {
  TDlgPhaseLunaison* self = this;
  const std::optional<QString> file = WritePage(
      QStringLiteral("base-lunaisons-print.htm"), {}, QStringLiteral("Lunaison-print"), g_lunationPageCounter,
      [self](QString& page) { page = BuildLunationPage(*self->Event, self->Phases, page, self->WindowTitle, true); });
  if (!file) return false;
  PrintFile = *file;
  return true;
}

// Works on a copy, so the window's own chart keeps its date. An index outside Phases gives that
// copy back unchanged.
TEphem TDlgPhaseLunaison::PhaseChart(int index) const {
  TEphem chart = Event->Chart;
  if (index < 0 || index >= int(Phases.size())) return chart;
  const TRecMoonProg& p = Phases[size_t(index)];
  chart.Kind = kProgressedKind;
  chart.IsDerived = true;
  // A phase carries two times: Moment becomes the progressed day and the chart's own date, while
  // Date becomes the derived day and gives the events year.
  chart.ProgressedJulDay = p.Moment;
  chart.DerivedJulDay = p.Date;
  chart.EventsYear = int16_t(JulDayYear(p.Date));
  chart.Date.SetJjulien(p.Moment);
  return chart;
}

bool TDlgPhaseLunaison::HandleCommand(const QString& url) {
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  // Has to come before the test for "call_", which would match this command too, find no number in
  // "help" and do nothing.
  if (c.contains(QLatin1String("call_help"))) {
    HandleCommonCommand(QStringLiteral("help"));
    return true;
  }
  if (const int k = int(c.indexOf(QLatin1String("call_"))); k >= 0) {
    // A phase the page shows, or nothing.
    bool ok = false;
    // "call_" has five characters, so "call_3" gives 3, the fourth phase; "call_12" is taken but
    // opens nothing.
    const int n = c.mid(k + 5).toInt(&ok);
    if (ok && n >= 0 && n < 12 && n < int(Phases.size())) {
      Selected = n;
      PostToMain(WM_OPENLUNATIONCHART, QVariant::fromValue(Event->Chart), QVariant::fromValue(PhaseChart(n)));
    }
    return true;
  }
  if (c.contains(QLatin1String("print"))) {
    // The print page is written anew for each request, and the service is called only if that
    // succeeded.
    if (BuildPrintPage())
      if (TPagePrintMailService* service = PagePrintMailService())
        service->PrintPageFile(QApplication::activeWindow(), PrintFile, HtmlToAccents(Title) + QStringLiteral(" &b-&p-"),
                               PrintFooterLine(), QStringLiteral("no"));
    return true;
  }
  if (c.contains(QLatin1String("close"))) {
    PostClose();
    return true;
  }
  return false;
}
