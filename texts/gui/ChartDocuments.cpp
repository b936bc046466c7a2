/*
 * Opens two documents made from the chart of the current chart tab. Both functions follow the same
 * path: take the chart from the window service, have its page built under a wait cursor, then hand
 * the page, a title, a kind number and a help topic to a TDocumentHtml factory. A null return
 * means an earlier step stopped the path.
 */
#include "texts/gui/ChartDocuments.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/WindowService.h"
#include "platform/gui/WaitCursor.h"
#include "texts/DivisionalTexts.h"
#include "texts/DomainPages.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/InterpretationDocuments.h"

#include <QDate>
#include <QScreen>
#include <QWidget>

namespace {

// Null covers both a missing window service and a current tab that holds no chart, so callers need
// only this one test.
TAstroEvent* CurrentChartTabChart() {
  TWindowService* service = WindowService();
  return service && service->CurrentIsChartTab() ? service->CurrentChart() : nullptr;
}

// The main window, parent of the date dialog and whose screen's width the domains' page fits.
QWidget* MainWindowWidget() {
  TWindowService* service = WindowService();
  return service ? service->DialogParent() : nullptr;
}

}  // namespace

TDocumentHtml* OpenLifeDomainsDocument() {
  TAstroEvent* chart = CurrentChartTabChart();
  if (!chart) return nullptr;
  QString screen, print;
  {
    TWaitCursor wait;
    const QWidget* window = MainWindowWidget();
    const QScreen* monitor = window ? window->screen() : nullptr;
    // With no main window there is no screen to measure, and the page is fitted to a width of
    // 1280.
    if (!BuildDomainsPage(*chart, screen, print, monitor ? monitor->geometry().width() : 1280)) {
      ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), screen));
      return nullptr;
    }
  }
  constexpr int kKindDomains = 26;
  const QString text = GetResText(QStringLiteral("domExist"));
  return TDocumentHtml::CreateFromFile(chart, DocumentTitleOf(*chart, text), screen, print, AccentsToHtml(text),
                                       kKindDomains, HelpTopic::LifeDomains);
}

TDocumentHtml* OpenCurrentPeriodDocument() {
  TAstroEvent* chart = CurrentChartTabChart();
  if (!chart) return nullptr;
  const QDate today = QDate::currentDate();
  double jd = 0;
  // The dialog is offered today's date. A cancel leaves here, before any page is built, so jd is
  // read only after the user has confirmed.
  if (!AskDateJulDay(MainWindowWidget(), GetResTextNum(2052), today.day(), today.month(), today.year(), jd)) return nullptr;
  QString page;
  {
    TWaitCursor wait;
    page = CurrentPeriodPage(*chart, jd);
  }
  if (page.isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("curperiodnone")));
    return nullptr;
  }
  constexpr int kKindPeriodReading = 31;
  const QString text = GetResTextNum(2053);
  return TDocumentHtml::CreateFromCopy(chart, DocumentTitleOf(*chart, text), LangResPath(QStringLiteral("baseInterp.htm")),
                                       page, AccentsToHtml(text), kKindPeriodReading, HelpTopic::Interpretations);
}
