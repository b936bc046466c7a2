/*
 * Opens the two ephemeris documents of the current chart and passes page commands on to an open
 * book. Both openers take the same path: they get the chart, bring a window of that kind forward
 * if there is one, and otherwise create the document and move it into a new tab of the main
 * window. Commands arrive later as messages, and the book is looked up among the open windows each
 * time, so no pointer to it is kept here.
 */
#include "ephemerides/gui/EphemerisBooks.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/gui/BookEphemWindow.h"
#include "ephemerides/gui/CompleteEphemWindow.h"
#include "ephemerides/gui/DocumentWindowTab.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/WindowObject.h"
#include "foundation/gui/WindowService.h"

namespace {

// The chart the document is made for: the current window's, when it is a chart and no
// document; nullptr (the user told) otherwise.
TAstroEvent* ChartForDocument(TWindowService& main) {
  return main.CheckDocumentOpening(false, false) ? main.CurrentChart() : nullptr;
}

}  // namespace

bool OpenBookEphem(const QString& caption) {
  TWindowService* main = WindowService();
  TAstroEvent* chart = main ? ChartForDocument(*main) : nullptr;
  if (!chart) return false;
  // When a book comes forward nothing is created, so the caption and the present month count only
  // for a new one.
  if (main->BringForward(QStringLiteral("BookEphem"))) return true;
  int day = 0, month = 0, year = 0, hour = 0, minutes = 0, seconds = 0;
  DecodeNow(day, month, year, hour, minutes, seconds);
  std::unique_ptr<TBookEphem> book = TBookEphem::Create(*chart, month, year, TitleOfMenuCaption(caption));
  if (!book) return false;
  // The move below empties the owning pointer, so the window is reached through this one
  // afterwards.
  TBookEphem* w = book.get();
  PumpMessages20ms();
  const TNewTab tab = DocumentWindowTab(*w, SlotBookEphem, QStringLiteral("BookEphem"),
                                        GetResText(QStringLiteral("ephmens")), ChartDescription(&chart->Chart));
  // A result of 0 means that no tab was made; the page is built only once the book has its tab.
  if (main->OpenWindowTab(std::move(book), tab, AttachDocumentWindow(*w)) == 0) return false;
  w->BuildPage(false);
  return true;
}

bool OpenCompleteEphem(const QString& caption) {
  TWindowService* main = WindowService();
  TAstroEvent* chart = main ? ChartForDocument(*main) : nullptr;
  if (!chart) return false;
  if (main->BringForward(QStringLiteral("CompleteFM"))) return true;
  std::unique_ptr<TEphemeridesCompletes> doc = TEphemeridesCompletes::Create(*chart, TitleOfMenuCaption(caption));
  if (!doc) return false;
  TEphemeridesCompletes* w = doc.get();
  // The document's own copy of the chart, as its tab row shows it.
  QString chartData;
  w->Event->ChartDataHtml(w->Event->Chart, false, false, chartData);
  const TNewTab tab = DocumentWindowTab(*w, SlotEphemeridesCompletes, QStringLiteral("CompleteFM"), w->Description,
                                        ChartDescription(&chart->Chart), chartData);
  return main->OpenWindowTab(std::move(doc), tab, AttachDocumentWindow(*w)) != 0;
}

bool HandleBookEphemCommand(const TMessage& message) {
  // The window is named by its id: another window closed meanwhile moves no command.
  TWindowService* main = WindowService();
  if (!main) return true;
  const TWindowId id = TWindowId(message.w.toULongLong());
  for (const TOpenWindow& w : main->OpenWindows())
    if (w.Id == id) {
      // The kind is checked as well as the id, and the command is lowercased first. A command that
      // finds no book is dropped, yet the message still counts as handled.
      if (w.KindName == QLatin1String("BookEphem") && w.Object) w.Object->HandleCommand(message.l.toString().toLower());
      break;
    }
  return true;
}
