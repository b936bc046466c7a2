// Where a page command goes when the main window's keywords do not take it: the rules
// every page shares, the current window by the page route its subsystem registered for
// the window's kind (WindowRegistryFrame.cpp), or the division buttons of a chart page.
// And the generic page commands that run once the browser's navigation event has
// returned (WM_PAGECOMMAND).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/WindowObject.h"
#include "foundation/gui/FormTranslation.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MenuItems.h"
#include "printing/gui/PrintMailHost.h"
#include "mainwindow/NavCommands.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"

#include <QAction>
#include <QMenu>

namespace {

// A page file in the form page commands compare: decoded, lower-cased, trimmed.
QString ComparablePage(const QString& page) {
  return UrlDecodeLatin1(PathToFileUrl(FileUrlToPath(page.trimmed()))).toLower().trimmed();
}

}  // namespace

void TMyrel_Astro_2::RouteNavigation(const QString& url, const QString& command, bool afterKeyword, bool& cancel) {
  const QString u = afterKeyword ? command : url;
  const int current = m_list->GetCurrentIndex();
  TRecTheme* rec = m_list->IsValidIndex(current) ? &m_list->Record(current) : nullptr;
  const QString kind = rec ? rec->KindName : QString();
  // The windows whose page's commands come before those every page shares.
  if (rec && RouteToRegisteredWindow(kind, u, cancel, url, command, TRouteStage::First)) return;
  if (command.contains(QLatin1String("opendocument:"))) {
    PostPageText(WM_ACTIVATEPAGEWINDOW, 0, command);
    cancel = true;
    return;
  }
  if (const int k = int(command.indexOf(QLatin1String("closedocuments_"))); k >= 0) {
    const std::optional<int> n = NavNumberAfter(command.mid(k), QStringLiteral("closedocuments_"), 5);
    if (n && m_list->IsValidIndex(*n)) {
      const QVariant id = QVariant::fromValue(m_list->Record(*n).Id);
      PostWindowMessage(WindowId(), WM_CLOSEDOCTAB, id, id);
    }
    cancel = true;
    return;
  }
  if (!rec || url.contains(QLatin1String("about:blank"), Qt::CaseInsensitive)) {
    if (DivisionButtons(command)) cancel = true;
    return;
  }
  // The windows whose page's commands come before the document pages' rule.
  if (RouteToRegisteredWindow(kind, u, cancel, url, command, TRouteStage::BeforeDocuments)) return;
  if (!u.contains(QLatin1String(".htm"), Qt::CaseInsensitive) && rec->ObjectSlot == SlotDocumentHtml && rec->Object) {
    // Document pages name files of the program's folders, whose names keep their capitals.
    if (rec->Object->HandleCommand(url)) cancel = true;
    return;
  }
  if (RouteToRegisteredWindow(kind, u, cancel, url, command, TRouteStage::AfterDocuments)) return;
  if (DivisionButtons(command)) cancel = true;
}

bool TMyrel_Astro_2::DivisionButtons(const QString& command) {
  if (Vars.Charts_kind != 0) return false;
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return false;
  TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
  int& first = w->Event->Chart.VariantType;
  int32_t& second = rec.SecondDivision;
  struct Button {
    const char* Text;
    bool Second;
    int Delta;  // 0: no division
  };
  static constexpr Button kButtons[] = {{"btn_nodiv_chart1", false, 0},   {"btn_nodiv_chart2", true, 0},
                                        {"btn_inc_div_chart1", false, 1}, {"btn_inc_div_chart2", true, 1},
                                        {"btn_decdiv_chart1", false, -1}, {"btn_decdiv_chart2", true, -1}};
  for (const Button& b : kButtons) {
    if (!command.contains(QLatin1String(b.Text))) continue;
    if (b.Second)
      second = b.Delta == 0 ? 0 : StepWheelDivision(second, b.Delta);
    else
      first = b.Delta == 0 ? 0 : StepWheelDivision(first, b.Delta);
    RefreshChartWindow(m_list->GetCurrentIndex());
    return true;
  }
  return false;
}

int TMyrel_Astro_2::WindowOfPageCommand(const QString& command, const QString& prefix, bool trimPage) const {
  const int k = int(command.indexOf(prefix));
  if (k < 0) return -1;
  const QString wanted = ComparablePage(command.mid(k + prefix.size()));
  for (int i = 0; i < m_list->Count(); ++i) {
    const QString page = trimPage ? m_list->Record(i).PageUrl.trimmed() : m_list->Record(i).PageUrl;
    if (!page.isEmpty() && ComparablePage(page) == wanted) return i;
  }
  return -1;
}

void TMyrel_Astro_2::TriggerNamedAction(const QString& name) {
  // The menu item runs once the page's navigation has been refused, as a click would; a
  // greyed item does nothing, as in its menu. Every name a page or a message gives is an
  // item of the menus (a test holds it).
  QPointer<QAction> action = findChild<QAction*>(name);
  QMetaObject::invokeMethod(
      this,
      [action] {
        if (action && action->isEnabled()) action->trigger();
      },
      Qt::QueuedConnection);
}

bool TMyrel_Astro_2::HandlePageCommandMessage(const TMessage& message) {
  switch (message.id) {
    case WM_PAGECOMMAND:
      break;
    default:
      return false;
  }
  const QString text = message.l.toString();
  if (RunChartPageCommand(message.w.toInt(), text)) return true;
  switch (message.w.toInt()) {
    case pcCloseWindow:
      CloseWindowCommand(text);
      return true;
    case pcOpenAspectarian:
      ActivateAspectarianWindow(text);
      return true;
    case pcSetJulDay:
      SetChartJulDayFromPage(text);
      return true;
    case pcProgressionYear:
      SetProgressionYearFromPage(text);
      return true;
    case pcStartTransits:
      StartTransitAnimation();
      return true;
    case pcStopAnimation:
      StopTransitAnimation(-1);
      return true;
    case pcGrowChart:
      GrowChart(message.l.toInt(), true);
      return true;
    case pcActivateWindow:
      ActivateWindow(message.l.toInt());
      return true;
    case pcShowWindow: {
      const int index = message.l.toInt();
      if (!m_list->IsValidIndex(index)) return true;
      m_list->SetCurrentIndex(index);
      ActivateDocTab(index);
      BuildTabBarPage();
      RunPageScript(QStringLiteral("if (typeof createTabs === 'function') { createTabs(); }"));
      m_list->NotifyMenus();
      return true;
    }
    case pcDateButton:
      ChangeDateFromPage(text);
      return true;
    case pcRedrawInformations:
      RedrawInformationsCommand(text);
      return true;
    case pcPauseTransits:
      PostWindowMessage(WindowId(), WM_SHOWINFOPANELKIND, Vars.Infos_En_Cours, QString());
      SendDateParamsScript(-1, -1);
      return true;
    case pcPrintDocument:
      PrintWindowPage(text);
      return true;
    case pcChooser:
      SetOpeningChoiceRequested(true);
      TimerInitializationTimer();
      return true;
    case pcPreferences:
      ActionOptionsDlg1Execute();
      return true;
    case pcOpenTempChart:
      OpenTempNatalChart(text);
      return true;
    default:
      // No page sends a sub-code past the last.
      return true;
  }
}
