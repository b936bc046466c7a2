// The document windows of the ephemerides and chart-table menus: the check that a chart
// is at hand, the one routine that registers such a window and opens its tab, their
// closing by message, and what the windows ask of the browser (copy, save, help). The
// ephemeris book and the full ephemeris are the ephemerides' (ephemerides/gui/EphemerisBooks.h).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/DocumentWindow.h"
#include "foundation/DocumentPageActions.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QCoreApplication>
#include <QFileDialog>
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
        QFileDialog::getSaveFileName(&window, QString(), suggestedName, QStringLiteral("HTML (*.html *.htm)"));
    if (!target.isEmpty()) b->page()->save(target, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
  }
  void ShowHelp(int context) override { emit window.helpRequested(context); }

private:
  TMyrel_Astro_2& window;
};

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
  if (needsTwoCharts && m_list->CountChartWindows() < 2) {
    ShowErrorBox(GetResText(QStringLiteral("open2charts")));
    return false;
  }
  return true;
}

bool TMyrel_Astro_2::ShowDocumentWindow(int index, TDocumentWindow& window, const QString& description) {
  static TMainPageActions* actions = nullptr;
  if (!actions) {
    actions = new TMainPageActions(*this);
    InstallDocumentPageActions(actions);
  }
  if (!m_list->IsValidIndex(index)) return false;
  TRecTheme& rec = m_list->Record(index);
  window.AttachToWindow(rec.Id);
  rec.Description = description;
  m_list->SetCurrentIndex(index);
  m_list->SetCurrentPageUrl(window.RegisteredPage());
  BuildTabBarPage();
  AddDocTab(index, true, PathToFileUrl(window.RegisteredPage()));
  // The window's first scripts need its page in place.
  if (m_currentBrowser) m_currentBrowser->Page()->WaitLoaded();
  window.Creating = false;
  SyncTabButtons();
  setWindowTitle(CurrentWindowTitle());
  RunPageScript(QStringLiteral("if (typeof createTabs === 'function') { createTabs(); } "
                               "if (typeof setNumWindow === 'function') { setNumWindow(%1); }")
                    .arg(index));
  m_list->NotifyMenus();
  return true;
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
