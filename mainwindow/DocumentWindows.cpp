// The windows on a page of their own: the check that a chart is at hand for a document,
// the one routine that registers such a window and opens its tab, their closing by
// message, and what the windows ask of the browser (copy, save, help). The ephemeris book
// and the full ephemeris are the ephemerides' (ephemerides/gui/EphemerisBooks.h).
#include "mainwindow/MainWindow.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/DocumentPageActions.h"
#include "foundation/gui/WindowService.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/WindowObject.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>

namespace {

// The browser side of the document windows' common commands, on the current tab.
class TMainPageActions : public TDocumentPageActions {
public:
  explicit TMainPageActions(TMyrel_Astro_2& w) : window(w) {}
  void CopyPage() override {
    if (TBrowserView* b = window.CurrentBrowser()) {
      b->page()->triggerAction(QWebEnginePage::SelectAll);
      b->page()->triggerAction(QWebEnginePage::Copy);
      b->page()->triggerAction(QWebEnginePage::Unselect);
    }
  }
  void SavePageAs(const QString& suggestedName) override {
    TBrowserView* b = window.CurrentBrowser();
    if (!b) return;
    const QString target =
        AskSaveFileName(&window, QString(), InDocumentsFolder(suggestedName), QStringLiteral("HTML (*.html *.htm)"));
    if (!target.isEmpty()) b->page()->save(target, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
  }
  void ShowHelp(int context) override { emit window.helpRequested(context); }
  bool Serves(const TMyrel_Astro_2& w) const { return &window == &w; }

private:
  TMyrel_Astro_2& window;
};

// The browser side of the document windows' commands, on the tabs of `window`.
void InstallPageActions(TMyrel_Astro_2& window) {
  static std::unique_ptr<TMainPageActions> actions;
  if (actions && actions->Serves(window)) return;
  actions = std::make_unique<TMainPageActions>(window);
  InstallDocumentPageActions(actions.get());
}

}  // namespace

bool TMyrel_Astro_2::IsNatalChartWindow() const {
  const int index = m_list->GetCurrentIndex();
  if (!m_list->IsValidIndex(index) || !m_list->GetChartEvent(-1)) return false;
  return !IsDocWindowKind(m_list->Record(index).KindName);
}

bool TMyrel_Astro_2::CheckDocumentOpening(bool needsChartMenus, bool needsTwoCharts) {
  if (!IsNatalChartWindow()) return false;
  if (needsChartMenus && !m_list->CurrentUsesChartMenus()) {
    ShowErrorBox(GetResTextKey(QStringLiteral("errcalc")));
    return false;
  }
  return !needsTwoCharts || (WindowService() && TwoChartsOpenOrSay(*WindowService()));
}

TWindowId TMyrel_Astro_2::OpenWindowTab(std::unique_ptr<TWindowObject> object, const TNewTab& tab,
                                        const std::function<QString(TWindowId)>& attach) {
  InstallPageActions(*this);
  QString kindName = tab.KindName;
  if (kindName.isEmpty()) {
    if (tab.Kind < 0 || tab.Kind >= WindowKindCount) return 0;
    kindName = QLatin1String(WindowKinds()[size_t(tab.Kind)].Name);
  }
  const int registered = m_list->AddWindowInSlot(tab.Title, TWindowObjectSlot(tab.Slot), kindName,
                                                 tab.PageFile.isEmpty() ? QString() : PathToFileUrl(tab.PageFile),
                                                 std::move(object));
  const TWindowId id = m_list->Record(registered).Id;
  if (tab.AnswerQueued) {
    PumpMessages20ms();
    PumpOneMessage();
  }
  const QString page = attach ? attach(id) : tab.PageFile;
  // The messages answered may have closed other windows: the window is found by its id.
  int index = m_list->IndexOfId(id);
  if (page.isEmpty() || index < 0) {
    if (index >= 0) m_list->FreeWindowObject(index);
    m_list->SetCurrentIndex(std::max(0, registered - 1));
    return 0;
  }
  TRecTheme& record = m_list->Record(index);
  record.PageUrl = PathToFileUrl(page);
  if (!tab.Description.isEmpty()) record.Description = tab.Description;
  if (!tab.ChartData.isEmpty()) record.ChartData = tab.ChartData;
  const QString url = record.PageUrl;
  m_list->SetCurrentIndex(index);
  // The page loads with the tab row that names the window.
  BuildTabBarPage();
  AddDocTab(index, true, url);
  // A window that does not wait for its page lets its new tab begin before it is shown.
  if (!tab.WaitForPage) PumpMessages20ms();
  index = m_list->IndexOfId(id);
  if (index < 0) return 0;
  m_list->SetCurrentIndex(index);
  if (tab.FollowCaption) ShowDocTab(-1);
  // A script run before the page has loaded is lost.
  if (tab.WaitForPage && m_currentBrowser) m_currentBrowser->Page()->WaitLoaded();
  if (tab.PageReady) tab.PageReady();
  SyncTabButtons();
  if (tab.FollowCaption) setWindowTitle(CurrentWindowTitle());
  if (tab.AnswerQueued) {
    PumpMessages20ms();
    index = m_list->IndexOfId(id);
    if (index < 0) return 0;
    m_list->SetCurrentIndex(index);
  }
  QString scripts = tab.FirstScript;
  if (scripts.contains(QLatin1String("%1"))) scripts = scripts.arg(index);
  scripts += tab.Script;
  if (!scripts.isEmpty()) RunScriptInMain(scripts);
  // The menus follow once the page has its scripts.
  if (tab.FollowCaption) m_list->NotifyMenus();
  return id;
}

bool TMyrel_Astro_2::HandleDocumentWindowMessage(const TMessage& message) {
  switch (message.id) {
    case WM_CLOSEDOCREFRESH: {
      // The page's close button names its window by the stable id.
      const int index = m_list->IndexOfId(TWindowId(message.w.toULongLong()));
      if (index >= 0) CloseWindow(index);
      // A window gone meanwhile closes nothing, but the empty state is checked all the same.
      if (m_list->Count() == 0 && ShowMainPageIfNoWindow() && !m_destroying) {
        ShowNoChartMenus();
        QCoreApplication::processEvents();
      }
      return true;
    }
    default:
      return false;
  }
}
