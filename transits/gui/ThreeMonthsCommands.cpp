#include "transits/gui/ThreeMonthsCommands.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/WindowObject.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "transits/gui/DateMonthYearDlg.h"
#include "transits/gui/Interp3Months.h"

bool OpenThreeMonthsOfCurrentChart() {
  TWindowService* service = WindowService();
  TAstroEvent* chart = service && service->CurrentIsChartTab() ? service->CurrentChart() : nullptr;
  if (!chart) return false;
  int month = 0, year = 0;
  if (!AskMonthAndYear(month, year)) return false;
  return OpenThreeMonthsTransits(*chart, month, year);
}

bool OpenThreeMonthsTransits(TAstroEvent& chart, int month, int year) {
  TWindowService* service = WindowService();
  if (!service) return false;
  const QString key = service->ChartStateKey(chart);
  std::unique_ptr<TInterp3Months> reading = TInterp3Months::Create(chart, JulDayOf(1, month, year), key);
  if (!reading) return false;
  TNewTab tab;
  tab.Slot = SlotInterp3Months;
  tab.KindName = QStringLiteral("3Months");
  tab.Title = Format(QStringLiteral("%s; %s; %s"), chart.Chart.Names[D_nom],
                     QStringLiteral("\u2014 ") + HtmlToAccents(GetResText(QStringLiteral("trans_011"))),
                     FormatIn(chart.Chart.Date, 0, 7));
  TInterp3Months* controller = reading.get();
  controller->WindowIdOfIndex = [](int n) -> QVariant {
    TWindowService* s = WindowService();
    const std::vector<TOpenWindow> windows = s ? s->OpenWindows() : std::vector<TOpenWindow>();
    if (n < 0 || n >= int(windows.size())) return {};
    return QVariant::fromValue(windows[size_t(n)].Id);
  };
  controller->ShowHelpTopic = [](int topic) {
    if (TWindowService* s = WindowService()) s->ShowHelp(topic);
  };
  controller->CopyPage = [] {
    TWindowService* s = WindowService();
    TBrowserView* browser = s ? s->CurrentBrowser() : nullptr;
    if (!browser) return;
    browser->page()->triggerAction(QWebEnginePage::SelectAll);
    browser->page()->triggerAction(QWebEnginePage::Copy);
    browser->page()->triggerAction(QWebEnginePage::Unselect);
  };
  tab.PageFile = controller->PageFile;
  const TWindowId id = service->OpenWindowTab(std::move(reading), tab);
  if (id == 0) return false;
  controller->WindowId = id;
  controller->StartSearch();
  return true;
}

bool HandleThreeMonthsMessage(const TMessage& message) {
  if (message.id != WM_CALCTRANSITS || message.l.toLongLong() != 167) return false;
  OpenThreeMonthsOfCurrentChart();
  return true;
}
