#include "texts/gui/ChartDocuments.h"

#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/DateDialogs.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "texts/gui/InterpretationDocuments.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/WaitCursor.h"
#include "texts/DivisionalTexts.h"
#include "texts/DomainPages.h"

#include <QDate>
#include <QScreen>

namespace {

TAstroEvent* CurrentChart(TMyrel_Astro_2& window) {
  TThemesList& list = window.Windows();
  return list.IsFormChart(-1) ? list.GetChartEvent(-1) : nullptr;
}

}  // namespace

TDocumentHtml* OpenLifeDomainsDocument(TMyrel_Astro_2& window) {
  TAstroEvent* chart = CurrentChart(window);
  if (!chart) return nullptr;
  QString screen, print;
  {
    TWaitCursor wait;
    const QScreen* monitor = window.screen();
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

TDocumentHtml* OpenCurrentPeriodDocument(TMyrel_Astro_2& window) {
  TAstroEvent* chart = CurrentChart(window);
  if (!chart) return nullptr;
  const QDate today = QDate::currentDate();
  double jd = 0;
  if (!AskDateJulDay(&window, GetResTextNum(2052), today.day(), today.month(), today.year(), jd)) return nullptr;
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
