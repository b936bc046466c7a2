// The sky documents of the chart shown: its fixed stars (in contact, or the whole
// catalogue), the risings and settings of its day, the eclipses of a year, its
// progressed lunation cycle and the trutine of Hermes, each a document window in a tab
// of its own.
#include "ephemerides/gui/SkyDocuments.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartStars.h"
#include "ephemerides/gui/BrowseFixedStars.h"
#include "ephemerides/gui/DocumentWindowTab.h"
#include "ephemerides/gui/Eclipses.h"
#include "ephemerides/gui/Levers.h"
#include "ephemerides/gui/PhaseLunaison.h"
#include "ephemerides/gui/TrutineWindow.h"
#include "foundation/DatedPlace.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "tools/gui/ReturnDialogs.h"

#include <QDate>

namespace {

// The menu caption as a window title.
QString TitleOfCaption(const QString& caption) { return TitleOfMenuCaption(caption); }

// The check that a chart is at hand for a document, by the main window's rules.
bool CheckDocumentOpening(bool needsChartMenus, bool needsTwoCharts) {
  // Without a window service the answer is no. The openers below use WindowService() without
  // testing it, so they have to pass this check first.
  TWindowService* window = WindowService();
  return window && window->CheckDocumentOpening(needsChartMenus, needsTwoCharts);
}

// The title is given only where the kind alone does not tell documents apart, as with the eclipses
// of different years.
bool ReuseChartWindow(const QString& kind, const QString& title = QString()) {
  return WindowService()->BringForward(kind, title);
}

void RunPageScript(const QString& script) { WindowService()->RunPageScript(script); }

// The year of the event lists: offered as last chosen (this year the first time), kept
// once chosen.
bool AskEventsYear(int32_t& year) {
  year = Vars.EventsYear > 0 ? Vars.EventsYear : QDate::currentDate().year();
  // When InputYear returns false, the stored year is left alone, but `year` has already been set,
  // so callers must go by the result.
  if (!InputYear(year)) return false;
  Vars.EventsYear = int16_t(year);
  return true;
}

}  // namespace

// Takes over the document. A null one is accepted as the sign of a failed Create, which lets the
// openers pass their result on without testing it.
bool ShowSkyDocument(std::unique_ptr<TDocumentWindow> doc, const QString& title, int slot, const QString& kind,
                     TAstroEvent& chart) {
  TWindowService* window = WindowService();
  if (!doc || !window) return false;
  // The arguments of the OpenWindowTab call have no fixed order of evaluation, and `doc` may be
  // emptied before the others are worked out, so they use this pointer taken beforehand.
  TDocumentWindow* w = doc.get();
  // The description and the data are drawn from the caller's chart, not from the copy the document
  // holds.
  const QString description = ChartDescription(&chart.Chart);
  QString chartData;
  chart.ChartDataHtml(chart.Chart, false, true, chartData);
  return window->OpenWindowTab(std::move(doc), DocumentWindowTab(*w, slot, kind, title, description, chartData),
                               AttachDocumentWindow(*w)) != 0;
}

bool OpenFixedStars(const QString& caption, bool allStars) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = WindowService()->CurrentChart();
  if (!ShowsFixedStars(*chart)) {
    ShowErrorBox(GetResText(QStringLiteral("CantCalutateStars")));
    return false;
  }
  // The full list and the short one have kinds of their own, so an open window of one is not
  // brought back for the other. The search comes before Create to spare the computation.
  const QString kind = allStars ? QStringLiteral("FullStarList") : QStringLiteral("StarsList");
  if (ReuseChartWindow(kind)) return true;
  const QString title = TitleOfCaption(caption);
  return ShowSkyDocument(TBrowseFixedStars::Create(*chart, allStars, allStars, title), title, SlotBrowseFixedStars,
                         kind, *chart);
}

bool OpenLevers(const QString& caption, bool stars) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = WindowService()->CurrentChart();
  // Only the star table depends on the chart showing fixed stars; the planet table skips this
  // test.
  if (stars && !ShowsFixedStars(*chart)) {
    ShowErrorBox(GetResText(QStringLiteral("CantCalutateStars")));
    return false;
  }
  const QString kind = stars ? QStringLiteral("RiseStars") : QStringLiteral("RisePlanes");
  if (ReuseChartWindow(kind)) return true;
  const QString title = TitleOfCaption(caption);
  // Both tables use the same slot and are told apart by their kind. A planet table without events
  // arrives as null, and the result is then false.
  return ShowSkyDocument(stars ? TLevers::CreateStars(*chart, title) : TLevers::CreatePlanets(*chart, title), title,
                         SlotLevers, kind, *chart);
}

bool OpenEclipses(const QString& caption) {
  // Checked before the year is asked, so that no question appears when no document can be opened.
  // OpenEclipsesOfYear checks again because it can also be called directly.
  if (!CheckDocumentOpening(false, false)) return false;
  int32_t year = 0;
  if (!AskEventsYear(year)) return false;
  return OpenEclipsesOfYear(caption, year);
}

bool OpenEclipsesOfYear(const QString& caption, int year) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = WindowService()->CurrentChart();
  // The year is part of the title searched for, so a request for 2000 does not ask for the window
  // of 1999.
  if (ReuseChartWindow(QStringLiteral("Eclipses"), TitleOfCaption(caption) + u' ' + QString::number(year))) return true;
  std::unique_ptr<TEclipses> doc = TEclipses::Create(year, *chart, TitleOfCaption(caption));
  // Read before the document is moved away. After a failed Create the title is empty and
  // ShowSkyDocument returns false.
  const QString title = doc ? doc->WindowTitle : QString();
  return ShowSkyDocument(std::move(doc), title, SlotEclipses, QStringLiteral("Eclipses"), *chart);
}

bool OpenLunationCycle(const QString& caption) {
  if (!CheckDocumentOpening(false, false)) return false;
  int32_t year = 0;
  // The year chosen here is kept in the same variable as for the eclipses, so each list offers the
  // year last chosen for either.
  if (!AskEventsYear(year)) return false;
  return OpenLunationCycleOfYear(caption, year);
}

bool OpenLunationCycleOfYear(const QString& caption, int year) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = WindowService()->CurrentChart();
  // No open window is looked for first: each call computes the cycle and makes a new document.
  std::unique_ptr<TDlgPhaseLunaison> doc = TDlgPhaseLunaison::Create(year, *chart, TitleOfCaption(caption));
  const QString title = doc ? doc->WindowTitle : QString();
  return ShowSkyDocument(std::move(doc), title, SlotPhaseLunaison, QStringLiteral("PhaseLunaison"), *chart);
}

bool OpenTrutine(const QString& caption) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = WindowService()->CurrentChart();
  if (ReuseChartWindow(QStringLiteral("Trutine"))) return true;
  std::unique_ptr<TTrutine> doc = TTrutine::Create(*chart, TitleOfCaption(caption));
  const QString title = doc ? doc->WindowTitle : QString();
  // The script below acts on the page in the tab, so it runs only once the document has been
  // opened. A window brought forward has already returned above and is left as it was.
  if (!ShowSkyDocument(std::move(doc), title, SlotTrutine, QStringLiteral("Trutine"), *chart)) return false;
  RunPageScript(QStringLiteral("selectCb(0);"));
  return true;
}
