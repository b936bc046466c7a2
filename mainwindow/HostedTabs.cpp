// The frame's tabs that show a window's own widgets (the world maps, astro-cartography,
// the encyclopedia) in place of one page: the sheet made for the window, its record in the
// list of windows and the tab row drawn in its strip.
#include "mainwindow/MainWindow.h"

#include "foundation/Folders.h"
#include "foundation/gui/WindowService.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QStackedWidget>
#include <QVBoxLayout>

void TMyrel_Astro_2::AddHostedTab(int windowIndex, QWidget* host, TBrowserView* browser, TBrowserView* hostBrowser) {
  if (!m_list->IsValidIndex(windowIndex)) return;
  const TRecTheme& rec = m_list->Record(windowIndex);
  TWinBrowser tab;
  tab.Sheet = host->parentWidget();
  tab.Browser = browser;
  tab.HostBrowser = hostBrowser;
  tab.HostedWidget = host;
  // The strip shows the same row as every other tab; its page is loaded already.
  if (hostBrowser) {
    InstallTabRow(hostBrowser->Page());
    if (!hostBrowser->Page()->IsLoading()) hostBrowser->Page()->RunScript(TabRowScript());
  }
  tab.WindowId = rec.Id;
  tab.KindIndex = WindowKindIndex(rec.KindName);
  tab.PageUrl = PathToFileUrl(FileUrlToPath(rec.PageUrl));
  tab.Sheet->setWindowTitle(rec.Title);
  m_tabs.push_back(tab);
  m_pageControl->addWidget(tab.Sheet);
  m_currentBrowser = browser;
  m_pageControl->setCurrentWidget(tab.Sheet);
}

TWindowId TMyrel_Astro_2::OpenHostedTab(const TNewTab& tab,
                                        const std::function<THostedWindow(QWidget* sheet, TWindowId id)>& make) {
  const int before = m_list->GetCurrentIndex();
  const int index = m_list->AddPlainWindow(tab.Title, tab.PageFile, tab.KindName);
  const TWindowId id = m_list->Record(index).Id;
  if (!tab.Description.isEmpty() || !tab.ChartData.isEmpty())
    m_list->SetDescription(index, tab.Description, tab.ChartData);
  // A sheet for the window, the window filling it.
  auto* sheet = new QWidget(m_pageControl);
  sheet->setObjectName(QStringLiteral("TabSheet"));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  const THostedWindow hosted = make(sheet, id);
  const int now = m_list->IndexOfId(id);
  if (!hosted.Host || now < 0) {
    delete sheet;
    if (now >= 0) m_list->FreeWindowObject(now);
    m_list->SetCurrentIndex(before);
    m_list->NotifyMenus();
    return 0;
  }
  layout->addWidget(hosted.Host);
  if (!hosted.PageFile.isEmpty()) m_list->Record(now).PageUrl = hosted.PageFile;
  m_list->SetCurrentIndex(now);
  AddHostedTab(now, hosted.Host, hosted.Browser, hosted.Strip);
  BuildTabBarPage();
  setWindowTitle(CurrentWindowTitle());
  m_list->NotifyMenus();
  return id;
}
