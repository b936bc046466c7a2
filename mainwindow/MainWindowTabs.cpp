// The tabs of the main window: one page of the stack per open window, each with
// its own browser; found by the page address of its window.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MMTimer.h"
#include "foundation/PagePolicy.h"
#include "foundation/Variables.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/SystemInfo.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <memory>

namespace {

// The form in which page addresses are compared.
QString NormalUrl(const QString& url) {
  if (url.isEmpty()) return url;
  // Our own addresses encode names in UTF-8; an address that is not UTF-8 is read as
  // Latin-1. Either way the result reads back to itself, so a tab and its window
  // compare equal whatever the letters of the page's name.
  QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
  if (decoded.contains(QChar::ReplacementCharacter)) decoded = UrlDecodeLatin1(url);
  return PathToFileUrl(FileUrlToPath(decoded));
}

// The page a tab's browser made ahead shows until the tab is given its own: the start page.
QString SpareTabPage() { return PolicyPageCopyPath(LangResPath(QStringLiteral("mainlogo.html"))); }

}  // namespace

TBrowserView* TMyrel_Astro_2::NewTabBrowser(QWidget* sheet, bool allowSelection) {
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* browser = new TBrowserView(sheet);
  browser->setObjectName(QStringLiteral("TabBrowser"));
  browser->Page()->SetCommandHandler([this](const QUrl& url) { return DispatchNavigation(url.toString()); });
  // The page loader waits for a page to be loaded: a finished load ends the navigation.
  connect(browser->Page(), &QWebEnginePage::loadFinished, this, [this] { m_navigating = false; });
  browser->setFocusPolicy(Qt::StrongFocus);
  InstallBrowserContextMenu(browser);
  InstallTabRow(browser->Page());
  (void)allowSelection;
  layout->addWidget(browser);
  return browser;
}

void TMyrel_Astro_2::PrepareSpareTab() {
  if (m_spareTab.Sheet || m_destroying) return;
  m_spareTab.Sheet = new QWidget(m_pageControl);
  m_spareTab.Sheet->setObjectName(QStringLiteral("TabSheet"));
  m_spareTab.Sheet->hide();
  m_spareTab.Browser = NewTabBrowser(m_spareTab.Sheet, false);
  // A page of the language folder, as the tab's pages are: the process that shows it
  // serves the tab's next page of the same folder.
  m_spareTab.Browser->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("mainlogo.html"))));
}

void TMyrel_Astro_2::AddDocTab(int windowIndex, bool fromRecord, const QString& url) {
  if (!m_list->IsValidIndex(windowIndex)) return;
  const TRecTheme rec = m_list->GetRecord(windowIndex);
  TWinBrowser tab;
  if (m_spareTab.Sheet) {
    tab.Sheet = m_spareTab.Sheet;
    tab.Browser = m_spareTab.Browser;
    m_spareTab = TWinBrowser();
    // The start page it was made on is no page of the tab: once the tab's own page has
    // loaded, the history holds that page alone.
    TBrowserPage* page = tab.Browser->Page();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(page, &QWebEnginePage::loadFinished, this, [page, once](bool ok) {
      if (!ok || page->url() == QUrl::fromLocalFile(SpareTabPage())) return;
      page->history()->clear();
      disconnect(*once);
    });
  } else {
    tab.Sheet = new QWidget(m_pageControl);
    tab.Sheet->setObjectName(QStringLiteral("TabSheet"));
    tab.Browser = NewTabBrowser(tab.Sheet, false);
  }
  PumpOneMessage();
  tab.WindowId = rec.Id;
  if (fromRecord) {
    tab.PageUrl = NormalUrl(rec.PageUrl);
    tab.KindIndex = WindowKindIndex(rec.KindName);
    tab.Sheet->setWindowTitle(rec.Title);
  }
  // The list of tabs grows with the windows: no window is ever refused a tab.
  m_tabs.push_back(tab);
  m_pageControl->addWidget(tab.Sheet);
  m_currentBrowser = tab.Browser;
  m_pageControl->setCurrentWidget(tab.Sheet);
  if (!url.isEmpty()) tab.Browser->Page()->LoadFile(FileUrlToPath(url));
}

void TMyrel_Astro_2::AddPageTab(const QString& url) {
  TWinBrowser tab;
  tab.Sheet = new QWidget(m_pageControl);
  tab.Sheet->setObjectName(QStringLiteral("TabSheet"));
  tab.Browser = NewTabBrowser(tab.Sheet, true);
  m_tabs.push_back(tab);
  m_pageControl->addWidget(tab.Sheet);
  if (!url.isEmpty()) tab.Browser->Page()->LoadFile(FileUrlToPath(url));
  m_currentBrowser = tab.Browser;
  m_pageControl->setCurrentWidget(tab.Sheet);
  SyncTabButtons();
}

int TMyrel_Astro_2::FindDocTab(int windowIndex) const {
  if (windowIndex < 0) windowIndex = 0;
  if (windowIndex >= m_list->Count()) return -1;
  // The tab bound to the window, whatever page file its chart is shown from now.
  if (const TWindowId id = m_list->Record(windowIndex).Id; id != 0)
    for (size_t i = 0; i < m_tabs.size(); ++i)
      if (m_tabs[i].WindowId == id) return int(i);
  const QString url = NormalUrl(m_list->Record(windowIndex).PageUrl);
  for (size_t i = 0; i < m_tabs.size(); ++i)
    if (!url.isEmpty() && NormalUrl(m_tabs[i].PageUrl) == url) return int(i);
  if (url.size() <= 10) return -1;
  const QString shortUrl = url.left(url.size() - 10);
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    const QString other = NormalUrl(m_tabs[i].PageUrl);
    if (other.size() > 10 && other.left(other.size() - 10) == shortUrl) return int(i);
  }
  return -1;
}

void TMyrel_Astro_2::ShowTabAt(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= TabCount()) return;
  TWinBrowser& tab = m_tabs[size_t(tabIndex)];
  m_currentBrowser = tab.Browser;
  if (m_pageControl->currentWidget() != tab.Sheet) {
    const QSignalBlocker block(m_pageControl);
    m_pageControl->setCurrentWidget(tab.Sheet);
  }
}

int TMyrel_Astro_2::WindowOfTab(int tabIndex) const {
  if (tabIndex < 0 || tabIndex >= TabCount()) return -1;
  const TWinBrowser& tab = m_tabs[size_t(tabIndex)];
  if (tab.WindowId != 0) return m_list->IndexOfId(tab.WindowId);
  const QString url = NormalUrl(tab.PageUrl);
  if (url.isEmpty()) return -1;
  for (int w = 0; w < m_list->Count(); ++w)
    if (NormalUrl(m_list->Record(w).PageUrl) == url) return w;
  return -1;
}

void TMyrel_Astro_2::TitleOfShownWindow() {
  // The title is the shown window's: a page loaded or a chart drawn again behind it, in a
  // tab not shown, leaves the title as it is.
  const int tab = FindDocTab(m_list->GetCurrentIndex());
  if (tab >= 0 && m_pageControl->currentWidget() != m_tabs[size_t(tab)].Sheet) return;
  setWindowTitle(CurrentWindowTitle());
}

QString TMyrel_Astro_2::CurrentWindowTitle() const {
  return StripHtmlTags(HtmlToAccents(m_list->GetCurrentTitle()));
}

void TMyrel_Astro_2::ShowDocTab(int tabIndex) {
  if (tabIndex < 0) tabIndex = FindDocTab(m_list->GetCurrentIndex());
  try {
    ShowTabAt(tabIndex);
    setWindowTitle(CurrentWindowTitle());
    if (TAstroEvent* chart = m_list->GetChartEvent(-1)) Orbes().Event = chart;
    if (tabIndex >= 0 && tabIndex < TabCount() && m_list->WindowKindAt(-1) == 51) {
      const TWinBrowser& tab = m_tabs[size_t(tabIndex)];
      if (tab.HostedWidget) QMetaObject::invokeMethod(tab.HostedWidget, "TabActivated", Qt::QueuedConnection);
    }
  } catch (...) {
  }
  BuildTabBarPage();
  RunTabRowScript(QStringLiteral("if (typeof createTabs === 'function') { createTabs(); hideAll(); }"));
  m_list->NotifyMenus();
}

void TMyrel_Astro_2::RunTabRowScript(const QString& script) {
  // A hosted window draws the tab row in its strip, not in its map.
  for (const TWinBrowser& tab : m_tabs)
    if (tab.Browser == m_currentBrowser && tab.HostBrowser) {
      if (!m_destroying) tab.HostBrowser->Page()->RunScript(script);
      return;
    }
  RunPageScript(script);
}

// Every path that changes the window shown ends here: the window becomes current and
// its own tab is shown, with the title, the tab row and the menus of that window.
int TMyrel_Astro_2::ActivateDocTab(int windowIndex) {
  if (!m_list->IsValidIndex(windowIndex)) return -1;
  const int tab = FindDocTab(windowIndex);
  if (tab < 0) return -1;
  m_list->SetCurrentIndex(windowIndex);
  ShowDocTab(tab);
  return tab;
}

int TMyrel_Astro_2::ActivateDocTabByUrl(const QString& address) {
  const QString url = NormalUrl(address);
  // Page tabs (help, documents shown once) have no address of their own: an empty
  // address names none of them, or every new page tab would bring the first back.
  if (url.isEmpty()) return -1;
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    if (NormalUrl(m_tabs[i].PageUrl) != url) continue;
    const int w = WindowOfTab(int(i));
    if (w >= 0) return ActivateDocTab(w);
    ShowDocTab(int(i));
    return int(i);
  }
  return -1;
}

void TMyrel_Astro_2::PageControl1Change(int index) {
  QWidget* page = m_pageControl->widget(index);
  for (size_t i = 0; i < m_tabs.size(); ++i)
    if (m_tabs[i].Sheet == page) {
      if (const int w = WindowOfTab(int(i)); w >= 0)
        ActivateDocTab(w);
      else
        m_currentBrowser = m_tabs[i].Browser;
      break;
    }
  BuildTabBarPage();
  RunPageScript(QStringLiteral("if (typeof createTabs === 'function') { createTabs(); }"));
}

void TMyrel_Astro_2::RemoveDocTabAt(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= TabCount()) return;
  TWinBrowser tab = m_tabs[size_t(tabIndex)];
  m_tabs.erase(m_tabs.begin() + tabIndex);
  {
    const QSignalBlocker block(m_pageControl);
    m_pageControl->removeWidget(tab.Sheet);
  }
  if (tab.HostedWidget) tab.HostedWidget->close();
  tab.Sheet->deleteLater();
  if (m_tabs.empty()) {
    m_currentBrowser = m_mainBrowser;
    const QSignalBlocker block(m_pageControl);
    m_pageControl->setCurrentWidget(m_mainTab);
  } else {
    const int show = std::min(tabIndex, TabCount() - 1);
    ShowTabAt(show);
  }
  PumpOneMessage();
  if (!m_tabs.empty()) {
    BuildTabBarPage();
    RunPageScript(QStringLiteral("if (typeof createTabs === 'function') { createTabs(); }"));
  }
  m_list->NotifyMenus();
}

void TMyrel_Astro_2::RemoveDocTab(int windowIndex) {
  PumpOneMessage();
  if (m_list->IsValidIndex(windowIndex)) {
    const int tab = FindDocTab(windowIndex);
    if (tab >= 0) RemoveDocTabAt(tab);
    return;
  }
  // The window is gone already: a tab whose page no window shows is stale.
  if (TabCount() > m_list->Count() && windowIndex < TabCount() - 1) {
    for (size_t i = 0; i < m_tabs.size(); ++i) {
      if (WindowOfTab(int(i)) < 0) {
        RemoveDocTabAt(int(i));
        return;
      }
    }
  }
}

void TMyrel_Astro_2::UpdateCurrentTabUrl() {
  const int tab = FindDocTab(m_list->GetCurrentIndex());
  if (tab >= 0) m_tabs[size_t(tab)].PageUrl = NormalUrl(m_list->Record(m_list->GetCurrentIndex()).PageUrl);
}

void TMyrel_Astro_2::FreeStaleTabs() {
  // Only when tabs outnumber the windows; page tabs (help, pages shown once) have no
  // address of their own and stay.
  if (TabCount() <= m_list->Count()) return;
  for (int i = TabCount() - 1; i >= 0; --i) {
    const QString url = NormalUrl(m_tabs[size_t(i)].PageUrl);
    if (url.isEmpty()) continue;
    bool used = false;
    for (int w = 0; w < m_list->Count() && !used; ++w) used = NormalUrl(m_list->Record(w).PageUrl) == url;
    if (!used) RemoveDocTabAt(i);
  }
}

void TMyrel_Astro_2::CloseWindow(int index) {
  if (!m_list->IsValidIndex(index)) return;
  // A chart closed while its transits run takes the animation with it: nothing is left
  // for the timer to move.
  if (T_chartWin_* w = m_list->ChartWinAt(index);
      w && (w->TransitsActive || (m_transitAnimation && index == m_list->GetCurrentIndex()))) {
    m_transitAnimation = false;
    Vars.RecTransChart.active = false;
    if (m_timerTransits) {
      m_timerTransits->SetEnabled(false);
      m_timerTransits->SetInterval(0);
    }
  }
  RemoveDocTab(index);
  m_list->FreeWindowObject(index);
  const int count = m_list->Count();
  if (count == 0) {
    ShowMainPageIfNoWindow();
    BuildTabBarPage();
    return;
  }
  // The tab now shown is the window that stays current.
  int current = -1;
  if (QWidget* shown = m_pageControl->currentWidget())
    for (size_t i = 0; i < m_tabs.size(); ++i)
      if (m_tabs[i].Sheet == shown) current = WindowOfTab(int(i));
  if (current < 0) current = std::min(index, count - 1);
  if (ActivateDocTab(current) < 0) {
    m_list->SetCurrentIndex(current);
    ShowDocTab(-1);
  }
}

void TMyrel_Astro_2::StepTab(int direction) {
  const int count = m_list->Count();
  if (count == 0 || m_destroying) return;
  const int current = std::clamp(m_list->GetCurrentIndex(), 0, count - 1);
  for (int step = 1; step < count; ++step) {
    const int next = ((current + direction * step) % count + count) % count;
    if (FindDocTab(next) < 0) continue;
    ActivateWindow(next);
    return;
  }
}

void TMyrel_Astro_2::CloseCurrentTab() {
  if (m_list->Count() == 0 || m_destroying) return;
  const int current = m_list->GetCurrentIndex();
  if (!m_list->IsValidIndex(current)) return;
  // A chart goes the way of its close mark (its transits stopped, the save question).
  if (m_list->IsFormChart(current))
    CloseWindowCommand(QStringLiteral("closewindow_%1").arg(current));
  else
    CloseWindowAskingToSave(current);
}
