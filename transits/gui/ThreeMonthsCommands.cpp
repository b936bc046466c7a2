#include "mainwindow/ThreeMonthsHost.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "transits/gui/DateMonthYearDlg.h"
#include "transits/gui/Interp3Months.h"

#include <QPointer>

bool OpenThreeMonthsOfCurrentChart(TMyrel_Astro_2& window) {
  TThemesList& list = window.Windows();
  TAstroEvent* chart = list.IsFormChart(-1) ? list.GetChartEvent(-1) : nullptr;
  if (!chart) return false;
  int month = 0, year = 0;
  if (!AskMonthAndYear(month, year)) return false;
  return OpenThreeMonthsTransits(window, *chart, month, year);
}

bool OpenThreeMonthsTransits(TMyrel_Astro_2& window, TAstroEvent& chart, int month, int year) {
  TThemesList& list = window.Windows();
  const int chartIndex = list.GetCurrentIndex();
  const QString key = ChartStateFileKey(std::max(0, chartIndex), -1, chart, -1, 0);
  std::unique_ptr<TInterp3Months> reading = TInterp3Months::Create(chart, JulDayOf(1, month, year), key);
  if (!reading) return false;
  const QString title = Format(QStringLiteral("%s; %s; %s"), chart.Chart.Names[D_nom],
                               QStringLiteral("\u2014 ") + HtmlToAccents(GetResText(QStringLiteral("trans_011"))),
                               FormatIn(chart.Chart.Date, 0, 7));
  TInterp3Months* controller = reading.get();
  QPointer<TMyrel_Astro_2> owner(&window);
  controller->WindowIdOfIndex = [owner](int n) -> QVariant {
    if (!owner || !owner->Windows().IsValidIndex(n)) return {};
    return QVariant::fromValue(owner->Windows().Record(n).Id);
  };
  controller->ShowHelpTopic = [owner](int topic) {
    if (owner) owner->ShowHelp(topic);
  };
  controller->CopyPage = [owner] {
    TBrowserView* browser = owner ? owner->CurrentBrowser() : nullptr;
    if (!browser) return;
    browser->page()->triggerAction(QWebEnginePage::SelectAll);
    browser->page()->triggerAction(QWebEnginePage::Copy);
    browser->page()->triggerAction(QWebEnginePage::Unselect);
  };
  const QString page = controller->PageFile;
  const int index =
      list.AddWindowInSlot(title, SlotInterp3Months, QStringLiteral("3Months"), PathToFileUrl(page), std::move(reading));
  const TWindowId id = list.Record(index).Id;
  controller->WindowId = id;
  list.SetCurrentIndex(index);
  list.SetCurrentPageUrl(page);
  PumpMessages20ms();
  BuildTabBarPage();
  PumpMessages20ms();
  SendToMain(WM_ADDDOCTAB, 0, QVariant::fromValue(id));
  // The tab may have changed the list: the reading's window is found again by its id.
  const int now = list.IndexOfId(id);
  if (now < 0) return false;
  list.SetCurrentIndex(now);
  window.SyncTabButtons();
  RunScriptInMain(QStringLiteral("createTabs(); setNumWindow(%1);").arg(now));
  controller->StartSearch();
  return true;
}

bool HandleThreeMonthsMessage(TMyrel_Astro_2& window, const TMessage& message) {
  if (message.id != WM_CALCTRANSITS || message.l.toLongLong() != 167) return false;
  OpenThreeMonthsOfCurrentChart(window);
  return true;
}
