// The main window as the subsystems' windows see it (foundation/gui/WindowService.h).
#include "mainwindow/WindowServiceHost.h"

#include "chart/AstroEvent.h"
#include "chart/CombinedCharts.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ScriptBridge.h"
#include "foundation/WindowObject.h"
#include "texts/gui/ChartInterpPage.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/StartupInit.h"
#include "texts/gui/TextPageServices.h"
#include "texts/gui/InterpretationDocuments.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

// Adapter between the window service interface and the main window, which it refers to but does
// not own. The QPointer turns null once that window is destroyed, so a call that still arrives
// answers null, false, 0 or an empty text instead of reaching into it. Windows are named by id
// across this interface; an index is looked up from the id inside the call, because closing a
// window moves the positions of those after it.
class TMainWindowService : public TWindowService {
public:
  explicit TMainWindowService(TMyrel_Astro_2& window) : m_window(&window) {}

  QWidget* DialogParent() override { return m_window; }

  TAstroEvent* CurrentChart() override { return m_window ? m_window->Windows().GetChartEvent(-1) : nullptr; }
  bool CurrentIsChartTab() override { return m_window && m_window->Windows().IsFormChart(-1); }
  bool IsNatalChartWindow() override { return m_window && m_window->IsNatalChartWindow(); }
  bool CheckDocumentOpening(bool needsChartMenus, bool needsTwoCharts) override {
    return m_window && m_window->CheckDocumentOpening(needsChartMenus, needsTwoCharts);
  }
  TBrowserView* CurrentBrowser() override { return m_window ? m_window->CurrentBrowser() : nullptr; }
  void ShowInfoPanel(int kind, const QString& page) override {
    if (m_window) m_window->ShowInfoPanel(kind, page);
  }

  // A copy of the list in its own order, so the caller may open or close windows while going
  // through it. The entry at the current index is flagged as current; none is when that index lies
  // outside the list.
  std::vector<TOpenWindow> OpenWindows() override {
    std::vector<TOpenWindow> windows;
    if (!m_window) return windows;
    const TThemesList& list = m_window->Windows();
    for (int i = 0; i < list.Count(); ++i) {
      const TRecTheme& rec = list.Record(i);
      windows.push_back({rec.Id, rec.KindName, rec.Title, rec.Description, rec.Object, i == list.GetCurrentIndex()});
    }
    return windows;
  }
  TWindowId CurrentWindowId() override {
    if (!m_window) return 0;
    const TThemesList& list = m_window->Windows();
    // The current index may point at no record: ShowMainPageIfNoWindow sets it to 0 when the last
    // window is gone. It is therefore checked before the record is read, and id 0 stands for no
    // window.
    return list.IsValidIndex(list.GetCurrentIndex()) ? list.Record(list.GetCurrentIndex()).Id : 0;
  }
  bool BringForward(const QString& kindName, const QString& title) override {
    return m_window && m_window->ReuseChartWindow(kindName, title);
  }
  bool ChooseTwoCharts(TEphem& a, TEphem& b) override { return m_window && m_window->ChooseTwoCharts(a, b); }
  QString CurrentChartFileKey() override {
    if (!m_window) return QString();
    TThemesList& list = m_window->Windows();
    const int current = list.GetCurrentIndex();
    return list.ChartFileKey(current, list.GetActiveWheel(current));
  }
  // Fills in a copy of the request, then lets the factory chosen by From build the document. The
  // result only says whether a document was created; the pointer is not kept here.
  bool OpenHtmlDocument(const THtmlDocumentTab& tab) override {
    if (!m_window) return false;
    TDocumentHtml* document = nullptr;
    THtmlDocumentTab t = tab;
    // A kind given by name wins over the numeric Kind; with an empty name the caller's number is
    // used as it is.
    if (!t.KindName.isEmpty()) t.Kind = WindowKindIndex(t.KindName);
    // The title is built from the chart only when there is one to name; otherwise the plain title
    // stays.
    if (t.TitleNamesChart && t.Chart) t.Title = DocumentTitleOf(*t.Chart, t.Title);
    switch (tab.From) {
      case THtmlDocumentTab::TFrom::BaseTemplate:
        document = TDocumentHtml::CreateFromBaseTemplate(t.Chart, t.Title, t.ContentPage, t.Caption, t.Kind,
                                                         t.HelpTopic);
        break;
      // This is the one source that reads BasePage; the other two work from ContentPage alone.
      case THtmlDocumentTab::TFrom::Copy:
        document = TDocumentHtml::CreateFromCopy(t.Chart, t.Title, t.BasePage, t.ContentPage, t.Caption,
                                                 t.Kind, t.HelpTopic);
        break;
      case THtmlDocumentTab::TFrom::OnFile:
        document =
            TDocumentHtml::CreateOnFile(t.Chart, t.Title, t.ContentPage, t.Caption, t.Kind, t.HelpTopic);
        break;
    }
    // The factories take no print page, so it is set afterwards. An empty one leaves whatever the
    // document chose itself.
    if (document && !tab.PrintPage.isEmpty()) document->PrintPage = tab.PrintPage;
    return document != nullptr;
  }

  QString CurrentTitle() override { return m_window ? m_window->Windows().GetCurrentTitle() : QString(); }
  void RefreshMenus() override {
    if (m_window) m_window->Windows().NotifyMenus();
  }
  void RefreshSymbolicDegree() override {
    if (m_window) m_window->ShowSymbolicDegree(0);
  }

  void SetCaption(const QString& caption) override {
    if (m_window) m_window->setWindowTitle(caption);
  }
  void ShowHelp(int topic) override {
    if (m_window) m_window->ShowHelp(topic);
  }
  void RunPageScript(const QString& script) override {
    if (m_window) m_window->RunPageScript(script);
  }
  bool PostMessage(quint32 id, const QVariant& w, const QVariant& l) override {
    return m_window && PostWindowMessage(m_window->WindowId(), id, w, l);
  }

  // What printing and mailing a window reads.
  QString WindowTitle(TWindowId id) override {
    QString title;
    if (!m_window) return title;
    TThemesList& list = m_window->Windows();
    // An id already closed gives a negative index, and the title then stays empty.
    const int index = list.IndexOfId(id);
    if (index >= 0) list.WindowTitleAt(index, title);
    return title;
  }
  TAstroEvent* WindowChart(TWindowId id) override {
    if (!m_window) return nullptr;
    const int index = m_window->Windows().IndexOfId(id);
    // The negative index must not be passed on: GetChartEvent(-1) is how CurrentChart asks for the
    // current window, so a closed id would answer with another window's chart.
    return index < 0 ? nullptr : m_window->Windows().GetChartEvent(index);
  }
  QString CurrentSubtitle() override {
    if (!m_window) return QString();
    const TThemesList& list = m_window->Windows();
    if (!list.IsValidIndex(list.GetCurrentIndex())) return QString();
    const TRecTheme& record = list.Record(list.GetCurrentIndex());
    // ExtraText is only the fallback for a window without a description.
    return record.Description.isEmpty() ? record.ExtraText : record.Description;
  }
  int CurrentActiveWheel() override { return m_window ? m_window->Windows().GetActiveWheel(-1) : 0; }
  // Gives the file behind the info panel of the current chart's active wheel, having the panel's
  // page written first when there is none on disk. Empty when the current window is not a chart.
  QString InfoPanelPageFile() override {
    if (!m_window || !m_window->Windows().IsFormChart(-1)) return QString();
    const TThemesList& list = m_window->Windows();
    // A function rather than a value, because the record has to be read again after
    // PutInfoPanelHtml. It reads the list through a reference, so it may be called only while the
    // window exists.
    auto shown = [&list] {
      const TRecTheme& record = list.Record(list.GetCurrentIndex());
      // ActiveWheel is held within the wheels 0 to 3 before it is used as an index: -1 reads wheel
      // 0 and 7 reads wheel 3.
      return FileUrlToPath(record.Wheels[size_t(std::clamp(record.ActiveWheel, 0, 3))].Files[0]);
    };
    QString page = shown();
    if (page.isEmpty() || !QFileInfo(page).isFile()) {
      m_window->PutInfoPanelHtml();
      // Both conditions are tested again, since the window or its current chart may have changed
      // during the call above, and the function below would then read a wrong or vanished record.
      if (!m_window || !m_window->Windows().IsFormChart(-1)) return QString();
      page = shown();
    }
    return page;
  }
  QString InterpretationPage(QString* title) override {
    // The title is optional: a caller that wants only the file passes null.
    if (title) *title = InterpPageTitle();
    return InterpPageFile();
  }

  // ---- Chart tabs the techniques' commands open ----
  bool OpenDerivedChart(TAstroEvent& computed) override { return m_window && m_window->OpenDerivedChart(&computed); }
  void OpenNewChart(const TEphem& record, bool horary) override {
    if (m_window) m_window->OpenNewChartTab(record, horary);
  }
  void EnableMainMenus(bool enabled) override {
    if (m_window) m_window->EnableMainMenus(enabled);
  }
  bool OpenComputedCharts(const std::vector<std::function<bool(TAstroEvent&)>>& computations) override {
    return m_window && m_window->OpenComputedCharts(computations);
  }
  void SyncTabRow() override {
    if (m_window) m_window->SyncTabButtons();
  }
  // Changes the current index of the list only and shows no tab; ActivateWindow is the call that
  // brings the tab forward. An unknown id leaves the current window as it was.
  void MakeWindowCurrent(TWindowId id) override {
    if (!m_window) return;
    TThemesList& list = m_window->Windows();
    if (const int index = list.IndexOfId(id); index >= 0) list.SetCurrentIndex(index);
  }
  bool OpenEventChart(int kind, const QString& caption) override {
    return m_window && m_window->OpenEventChart(kind, 0, 0, nullptr, caption);
  }
  void RetitleCurrentChart() override {
    if (m_window) m_window->RetitleChartWindow(-1);
  }
  void RedrawCurrentChart() override {
    if (!m_window) return;
    m_window->RefreshChartWindow(m_window->Windows().GetCurrentIndex());
    m_window->SendInitDateScript(-1, -1);
  }
  int ActiveWheelYear() override { return m_window ? m_window->Windows().GetActiveWheelYear() : 0; }
  // Puts new data into the chart tab with exactly this title. With two tabs of the same title the
  // first in list order is taken and the search ends there.
  bool ReplaceChartOfTab(const QString& title, const TEphem& record) override {
    if (!m_window) return false;
    TThemesList& list = m_window->Windows();
    for (int i = 0; i < list.Count(); ++i) {
      QString t;
      list.WindowTitleAt(i, t);
      if (!list.IsFormChart(i) || t != title) continue;
      TAstroEvent* target = list.GetChartEvent(i);
      // A matching tab without a chart ends the search with false; later tabs are not tried.
      if (!target) return false;
      // The data goes in first: the two calls that follow receive only the index, so they can work
      // only from what the chart holds by then.
      AssignEphems(*target, record, record);
      m_window->RecomputeChartWindow(i, 0);
      m_window->RetitleChartWindow(i);
      return true;
    }
    return false;
  }
  bool OpenChartFile(const QString& path) override { return m_window && m_window->OpenChartFile(path); }

  // The open charts after the settings changed.
  void ApplySettingsToAllCharts(bool redraw) override {
    if (m_window) m_window->ApplyOptionsToAllCharts(m_window->Windows().GetCurrentIndex(), redraw);
  }
  void ResetChartsAfterConfiguration() override {
    if (m_window) m_window->ResetAfterConfigChange();
  }
  void ReloadOrbConfiguration() override { LoadOrbConfiguration(); }
  void AskRestartAfterConfiguration() override {
    if (m_window) m_window->AskRestartAfterConfiguration();
  }

  // One open chart chosen.
  bool ChooseOneChart(const QString& caption, TEphem& chart) override {
    return m_window && m_window->ChooseOneChart(caption, chart);
  }

  // A window on a page of its own in a tab.
  TWindowId OpenWindowTab(std::unique_ptr<TWindowObject> object, const TNewTab& tab,
                          const std::function<QString(TWindowId)>& attach) override {
    // The object's ownership moves to the main window. With no window left it is destroyed
    // together with the parameter, and the caller gets id 0.
    return m_window ? m_window->OpenWindowTab(std::move(object), tab, attach) : 0;
  }

  // Tells RemoveWindowServiceHost whether this service belongs to the given window. Once the
  // pointer has turned null it matches no window.
  bool Serves(const TMyrel_Astro_2& window) const { return m_window == &window; }

  // Windows of their own widgets hosted in a tab (the maps).
  bool ActivateWindow(TWindowId id) override {
    if (!m_window) return false;
    const int index = m_window->Windows().IndexOfId(id);
    if (index < 0) return false;
    m_window->ActivateDocTab(index);
    return true;
  }
  TWindowId OpenHostedTab(const TNewTab& tab,
                          const std::function<THostedWindow(QWidget* sheet, TWindowId id)>& make) override {
    return m_window ? m_window->OpenHostedTab(tab, make) : 0;
  }

  // The transit readings.
  QString ChartStateKey(TAstroEvent& chart) override {
    if (!m_window) return QString();
    // A negative current index is raised to 0 before the key is made.
    return ChartStateFileKey(std::max(0, m_window->Windows().GetCurrentIndex()), -1, chart, -1, 0);
  }

  // A window shown first in a page tab of no window (the month calendar's wait page).
  TBrowserView* OpenPageTab(const QString& pageFile) override {
    if (!m_window) return nullptr;
    m_window->AddPageTab(PathToFileUrl(pageFile));
    // This relies on AddPageTab leaving the new tab as the shown one. The caller keeps the browser
    // as its handle on the tab, and ClosePageTab and OpenWindowInPageTab find the tab again from
    // it.
    return m_window->CurrentBrowser();
  }
  void ClosePageTab(TBrowserView* browser) override {
    // TabOfBrowser answers -1 when the main window is gone, so a tab found here also proves that
    // m_window is not null.
    if (const int tab = TabOfBrowser(browser); tab >= 0) m_window->RemoveDocTabAt(tab);
  }
  // Turns a tab opened by OpenPageTab into the tab of a new window. The window enters the list
  // first, because its id is needed to bind the tab; the page is then loaded and waited for, and
  // only after that is the window made current and the tab bar rebuilt.
  TWindowId OpenWindowInPageTab(TBrowserView* browser, std::unique_ptr<TWindowObject> object,
                                const TNewTab& tab) override {
    if (!m_window) return 0;
    TThemesList& list = m_window->Windows();
    const int index = list.AddWindowInSlot(tab.Title, TWindowObjectSlot(tab.Slot), tab.KindName,
                                           PathToFileUrl(tab.PageFile), std::move(object));
    list.SetDescription(index, tab.Description, tab.ChartData);
    // The id is kept in place of the index, which holds only as long as no window before this one
    // is closed.
    const TWindowId id = list.Record(index).Id;
    if (const int pageTab = TabOfBrowser(browser); pageTab >= 0) {
      // The page tab becomes the window's.
      m_window->ShowDocTab(pageTab);
      // The message carries the window's id but no tab, and CurrentBrowser below names none
      // either: both depend on ShowDocTab having put the page tab in front first.
      SendToMain(WM_UPDATETABOFWINDOW, QVariant::fromValue(id), 0);
      m_window->CurrentBrowser()->Page()->LoadFile(tab.PageFile);
    } else {
      // The waiting tab was closed meanwhile, or none was given, so the window gets a new tab of
      // its own.
      m_window->AddDocTab(index, true, list.Record(index).PageUrl);
    }
    m_window->CurrentBrowser()->Page()->WaitLoaded();
    // Looked up again by id: the index from AddWindowInSlot would be wrong if the list had changed
    // while the page was loading.
    list.SetCurrentIndex(list.IndexOfId(id));
    BuildTabBarPage();
    return id;
  }
  TBrowserView* WindowBrowser(TWindowId id) override {
    if (!m_window) return nullptr;
    const int index = m_window->Windows().IndexOfId(id);
    // Two steps can fail, the id that is no longer listed and the window that has no tab; both end
    // as -1 and so as a null browser.
    const int tab = index < 0 ? -1 : m_window->FindDocTab(index);
    return tab < 0 ? nullptr : m_window->Tab(tab).Browser;
  }
  void RetitleWindow(TWindowId id, const QString& title) override {
    if (!m_window) return;
    TThemesList& list = m_window->Windows();
    const int index = list.IndexOfId(id);
    if (index < 0) return;
    // The record keeps the title with its HTML. Only the caption, which shows plain text, has it
    // converted and the tags removed, and only when the window is the current one.
    list.Record(index).Title = title;
    if (index == list.GetCurrentIndex()) m_window->setWindowTitle(StripHtmlTags(HtmlToAccents(title)));
  }
  // The frame's menu items run by message.
  bool RunMenuItem(const QString& item, const QString& menu) override {
    if (!m_window) return false;
    // The submenu's states are brought up to date before the item is looked at, since isEnabled
    // below would otherwise judge by the state left from an earlier moment.
    if (!menu.isEmpty()) m_window->ApplySubmenuStates(menu);
    QAction* action = m_window->findChild<QAction*>(item);
    // The item is found by its object name. True from this method means that an enabled item was
    // triggered, not that its command succeeded.
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
  }
  // The panel pages of the views menu.
  void ShowInfoPanelOfMenu(int kind) override {
    if (m_window) m_window->ShowPanelOfMenu(kind);
  }
  // The tab whose browser is `browser`; -1 when it is no longer open.
  int TabOfBrowser(const TBrowserView* browser) const {
    // The browser is compared by address and not dereferenced. A null browser or a vanished main
    // window stops the loop before the first tab.
    for (int i = 0; m_window && browser && i < m_window->TabCount(); ++i)
      if (m_window->Tab(i).Browser == browser) return i;
    return -1;
  }
  // The chart designer.
  bool ChartCommandsAvailable() override { return m_window && m_window->ChartCommandsAvailable(); }
  void ReloadChartDesigns(int chartType) override {
    if (m_window) m_window->ReloadChartDesigns(chartType);
  }
  // The page commands the windows' page routes hand back (each message holds its own copy
  // of the text, whatever the pages send next).
  void PostPrintPage(const QString& page) override {
    if (m_window) PostWindowMessage(m_window->WindowId(), WM_PAGECOMMAND, int(pcPrintDocument), QString(page));
  }
  void PostTableLink(const QString& command) override {
    if (m_window) PostWindowMessage(m_window->WindowId(), WM_PAGECOMMAND, int(pcTableLink), QString(command));
  }

private:
  QPointer<TMyrel_Astro_2> m_window;
};

// Owns the one service. InstallWindowService receives a bare pointer to it, so it has to live
// until RemoveWindowServiceHost has withdrawn that pointer.
std::unique_ptr<TMainWindowService> g_service;

}  // namespace

void InstallWindowServiceHost(TMyrel_Astro_2& window) {
  g_service = std::make_unique<TMainWindowService>(window);
  InstallWindowService(g_service.get());
}

// Has to run while the QPointer still holds the window, thus before the QObject part of its
// destructor, or Serves would not recognise it. When another main window has installed its service
// since, nothing is removed.
void RemoveWindowServiceHost(TMyrel_Astro_2& window) {
  if (!g_service || !g_service->Serves(window)) return;
  // Withdrawn before it is deleted, so that WindowService() never returns a destroyed object. A
  // different service installed meanwhile is left in place.
  if (WindowService() == g_service.get()) InstallWindowService(nullptr);
  g_service.reset();
}

// Lets the user pick one of the open charts and copies its data out. A cancelled choice returns
// false and leaves `chart` untouched.
bool TMyrel_Astro_2::ChooseOneChart(const QString& caption, TEphem& chart) {
  const int remembered = m_list->GetCurrentIndex();
  const int window = ChooseOpenChart(ChartWindowIndices(), caption);
  bool chosen = false;
  if (window >= 0) {
    CopyEphem(&m_list->ChartWinAt(window)->Event->Chart, &chart);
    chosen = true;
  }
  // Puts back the window that was current before the choice, bounded in case the list has become
  // shorter: 4 remembered with 3 windows left gives 2, and an empty list gives -1.
  m_list->SetCurrentIndex(std::min(remembered, m_list->Count() - 1));
  return chosen;
}
