#pragma once
// What a subsystem's window asks of the main window that hosts it: the parent of its
// dialogs, the chart of the current tab, the list of open windows, a tab opened or an open
// one brought forward, a message posted, a box, a help page. The main window installs
// itself here at start-up (as the atlas installs its data module); the windows of the
// subsystems reach it through this interface only and never include mainwindow/.
#include "foundation/MessageBoxes.h"
#include "platform/MessageQueue.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class TAstroEvent;
struct TEphem;
class TBrowserView;
class TWindowObject;
struct TEphem;

// One open window, as the tab row lists it.
struct TOpenWindow {
  TWindowId Id = 0;
  QString KindName;
  QString Title;
  QString Description;
  TWindowObject* Object = nullptr;  // owned by the main window's list
  bool Current = false;
};

// A window to show in a tab of its own: the slot of its object in the main window's list
// (the numbering of that list), its kind, its title and first page, the chart it was made
// for (description and data shown in the tab row), and how its tab opens. Every window on
// a page of its own opens through TWindowService::OpenWindowTab with one of these; the
// defaults are those of a technique window (its page waited for, then
// "createTabs(); setNumWindow(n); " run there), the other windows say what they do
// otherwise.
struct TNewTab {
  int Slot = -1;
  QString KindName;
  QString Title;
  QString PageFile;
  QString Description;
  QString ChartData;
  // Run in the page after FirstScript.
  QString Script;
  // The kind by its index in the main window's kind table, when KindName is empty.
  int Kind = -1;
  // Run first in the page once the tab is shown, "%1" the window's index. With Script
  // empty too, no script is run.
  QString FirstScript = QStringLiteral("createTabs(); setNumWindow(%1); ");
  // The page loaded before the scripts run (a script run earlier is lost). Without it the
  // queued messages are answered once the tab has begun loading, before it is shown.
  bool WaitForPage = true;
  // The queued messages answered between registering the window and making its tab, and
  // again before its scripts run (a document of the texts: what its creation posted).
  bool AnswerQueued = false;
  // The frame's caption, tab row and menus follow the new window as on any change of tab;
  // without it they are left to the window's opener (a document of the texts).
  bool FollowCaption = true;
  // Told once the page has loaded, before the scripts run (a document window draws its
  // first state then).
  std::function<void()> PageReady;
};

// A document tab of the program (print, help, copy, mail, save and close in its page) on a
// page written for `Chart` (the document keeps its own copy of it; null: no chart).
struct THtmlDocumentTab {
  enum class TFrom {
    BaseTemplate,  // a numbered copy of the language folder's general document showing ContentPage
    Copy,          // a numbered copy of BasePage beside it showing ContentPage
    OnFile,        // ContentPage itself, as it stands
  };
  TFrom From = TFrom::BaseTemplate;
  TAstroEvent* Chart = nullptr;
  QString Title;
  // The tab's title names the chart (its name, kind, date and place) around Title.
  bool TitleNamesChart = false;
  QString BasePage;
  QString ContentPage;
  QString Caption;
  int Kind = 0;  // index of the main window's kind table
  QString KindName;  // or the kind by its name
  int HelpTopic = 0;
  // What the print command prints, when not the page shown.
  QString PrintPage;
};

// A window made of its own widgets, hosted in a tab: the widget filling the tab's sheet,
// the browser of its page and the browser of its strip, which shows the tab row (null:
// none); its first page, when known only once it is built.
struct THostedWindow {
  QWidget* Host = nullptr;
  TBrowserView* Browser = nullptr;
  TBrowserView* Strip = nullptr;
  QString PageFile;
};

class TWindowService {
public:
  virtual ~TWindowService() = default;
  // The main window: the parent of the dialogs a window opens.
  virtual QWidget* DialogParent() = 0;
  // ---- The current tab ----
  // The chart of the current window, nullptr when it holds none.
  virtual TAstroEvent* CurrentChart() = 0;
  // The current window is a chart tab ("FormChart").
  virtual bool CurrentIsChartTab() = 0;
  // A chart is at hand and the current window is no document.
  virtual bool IsNatalChartWindow() = 0;
  // The opening check of a document: a chart at hand and, when asked, a chart the chart
  // menus serve or two charts open, the user told otherwise. False: nothing to create.
  virtual bool CheckDocumentOpening(bool needsChartMenus, bool needsTwoCharts) = 0;
  virtual TBrowserView* CurrentBrowser() = 0;
  // The information panel beside the wheel of the current chart tab showing the page of
  // `kind` (59: the page `page`); nothing without a chart tab.
  virtual void ShowInfoPanel(int kind, const QString& page = QString()) = 0;
  // ---- Open windows ----
  virtual std::vector<TOpenWindow> OpenWindows() = 0;
  // The current window, 0 when none is open.
  virtual TWindowId CurrentWindowId() = 0;
  // The open window of `kindName` made for the chart of the current window brought to
  // the front (with `title`, when given, the same title); false when there is none.
  virtual bool BringForward(const QString& kindName, const QString& title = QString()) = 0;
  // ---- Open charts and documents ----
  // Two different open charts chosen by the user, one list after the other; false when
  // either choice was cancelled.
  virtual bool ChooseTwoCharts(TEphem& a, TEphem& b) = 0;
  // The file key of the current window's chart on its active wheel (its pages' prefix).
  virtual QString CurrentChartFileKey() = 0;
  // A document of the texts written from `tab` (its template, its page) and opened in a
  // tab of its own through OpenWindowTab; false when its template or page could not be
  // read or written (the user has been told).
  virtual bool OpenHtmlDocument(const THtmlDocumentTab& tab) = 0;
  // The current window's title as the frame's caption shows it (a chart's title for a
  // chart tab; the program's name when no window is open).
  virtual QString CurrentTitle() = 0;
  // The menus' states brought up to date with the open windows.
  virtual void RefreshMenus() = 0;
  // The panel's symbolic degree shown again (its degree systems changed).
  virtual void RefreshSymbolicDegree() = 0;
  // ---- The frame ----
  virtual void SetCaption(const QString& caption) = 0;
  virtual void ShowHelp(int topic) = 0;
  virtual void RunPageScript(const QString& script) = 0;
  // The main window's numbered message, queued.
  virtual bool PostMessage(quint32 id, const QVariant& w = {}, const QVariant& l = {}) = 0;
  // A box of the program (plain text is shown as text, TBoxMessage::Markup as markup).
  virtual int ShowBox(TMessageKind kind, const TBoxMessage& message) {
    return MessageBoxService().Show(kind, message, QString());
  }
  // ---- What printing and mailing a window reads ----
  // The title of window `id` as the tab row tells it apart (a chart tab: its chart's
  // title); empty when it has none or is closed.
  virtual QString WindowTitle(TWindowId id) = 0;
  // The chart of window `id`, nullptr when it holds none or is closed.
  virtual TAstroEvent* WindowChart(TWindowId id) = 0;
  // The line under the current window's title on its printed pages: its description,
  // else its extra text; empty when no window is open.
  virtual QString CurrentSubtitle() = 0;
  // The wheel the current window shows active (0: the chart itself).
  virtual int CurrentActiveWheel() = 0;
  // The information panel's page of the active wheel of the current chart tab, written
  // first when it is not there yet; empty without a chart tab.
  virtual QString InfoPanelPageFile() = 0;
  // The chart's interpretation page last built (its title in `title`); empty when none.
  virtual QString InterpretationPage(QString* title = nullptr) = 0;
  // ---- Chart tabs the techniques' commands open ----
  // A chart computed elsewhere in a chart tab of its own, made current (its records are
  // copied); false when its kind derives no chart (the user has been told).
  virtual bool OpenDerivedChart(TAstroEvent& computed) = 0;
  // A chart the user entered in a chart tab of its own, made current; a horary chart is
  // the moment alone, without transits.
  virtual void OpenNewChart(const TEphem& record, bool horary) = 0;
  // The frame's chart, options, windows and help menus usable again (or not).
  virtual void EnableMainMenus(bool enabled) = 0;
  // Each computation fills the chart of a new chart window (a natal chart at the
  // edition's default place until then); when every one gave its chart, each is shown in
  // a chart tab of its own, in order, the last one current. False, and no tab, when one
  // failed (the computations after it are not run).
  virtual bool OpenComputedCharts(const std::vector<std::function<bool(TAstroEvent&)>>& computations) = 0;
  // The tab row drawn again as the open windows stand.
  virtual void SyncTabRow() = 0;
  // The open window `id` taken as the current one of the list of open windows, as the
  // commands read it; its tab is not brought forward.
  virtual void MakeWindowCurrent(TWindowId id) = 0;
  // The derived chart of `kind` of the current chart, as the chart menu's items open it,
  // in a chart tab of its own made current; false when none opened. The dialogs it asks
  // are captioned with `caption`, the menu text of the command, when one is given.
  virtual bool OpenEventChart(int kind, const QString& caption) = 0;
  // The current chart tab's title and description made again from its chart (its moment
  // or kind changed).
  virtual void RetitleCurrentChart() = 0;
  // The current chart tab's chart computed again and its page written again, its date
  // boxes set again.
  virtual void RedrawCurrentChart() = 0;
  // The year of the events of the active wheel of the current chart tab; 0 without one.
  virtual int ActiveWheelYear() = 0;
  // The first chart tab titled `title` (as the tab row titles it) takes `record` as its
  // chart, computed again and titled again; false when no chart tab bears that title.
  virtual bool ReplaceChartOfTab(const QString& title, const TEphem& record) = 0;
  // The chart file opened in a chart tab of its own, as the file menu opens it.
  virtual bool OpenChartFile(const QString& path) = 0;
  // ---- Windows of their own widgets hosted in a tab (the maps) ----
  // The open window `id` brought to the front; false when it is no longer open.
  virtual bool ActivateWindow(TWindowId id) = 0;
  // A window registered as `tab` (kind, title, first page, chart description and data; its
  // fields on how a page's tab opens do not apply) and shown in a new tab made current;
  // `make` builds it in the tab's sheet, given the id of its record. Its id, 0 when no tab
  // could be made.
  virtual TWindowId OpenHostedTab(const TNewTab& tab,
                                  const std::function<THostedWindow(QWidget* sheet, TWindowId id)>& make) = 0;
  // ---- The transit readings ----
  // The key that names the files written for `chart` (its whole-chart state, first page).
  virtual QString ChartStateKey(TAstroEvent& chart) = 0;
  // ---- The open charts after the settings changed (a configuration loaded) ----
  // Every open chart computed again under the settings now loaded, the current window
  // kept in front; `redraw`: every window's page built again.
  virtual void ApplySettingsToAllCharts(bool redraw) = 0;
  // Every open chart's aspects found again under the orbs and parts of the configuration
  // just loaded, the pictures drawn afresh.
  virtual void ResetChartsAfterConfiguration() = 0;
  // The orb list the settings name loaded again (the program's default one when missing).
  virtual void ReloadOrbConfiguration() = 0;
  // The question whether to start again under the new configuration: yes closes the
  // program and starts it again, no rebuilds every page.
  virtual void AskRestartAfterConfiguration() = 0;
  // ---- One open chart chosen (the searches over chart files) ----
  // One open chart chosen by the user in the list of open charts (`caption` above it),
  // copied into `chart`, the current window kept; false when the choice was cancelled.
  virtual bool ChooseOneChart(const QString& caption, TEphem& chart) = 0;
  // ---- A window on a page of its own in a tab (technique windows, documents, transit
  // windows): the one way such a tab opens ----
  // `object` registered as a window of its kind (tab.KindName, else tab.Kind) in
  // `tab.Slot` under `tab.Title` (on `tab.PageFile`, when known), then handed its id by
  // `attach`, which answers the page its tab shows (without `attach`: tab.PageFile; empty:
  // the window cannot be shown, it is dropped, the window before it made current, and 0
  // returned). `tab.Description` and `tab.ChartData`, when given, name its chart in the
  // tab row. The tab opens on that page, current, with the tab row; then, as `tab` says,
  // the page is waited for, the caption and menus follow the window, and tab.FirstScript
  // then tab.Script run in it. The window's id, 0 when its tab could not be made.
  virtual TWindowId OpenWindowTab(std::unique_ptr<TWindowObject> object, const TNewTab& tab,
                                  const std::function<QString(TWindowId)>& attach = {}) = 0;
  // ---- A window shown first in a page tab of no window (the month calendar's wait page) ----
  // A tab of no window showing the page file `pageFile`, made current; its browser.
  virtual TBrowserView* OpenPageTab(const QString& pageFile) = 0;
  // The page tab of `browser` closed; nothing when it is no longer open.
  virtual void ClosePageTab(TBrowserView* browser) = 0;
  // `object` registered as a window of tab.KindName in tab.Slot under tab.Title and
  // tab.Description, shown on tab.PageFile in the page tab of `browser` when it is still
  // open (in a new tab otherwise), made current, its page loaded, the tab row written
  // again. Its id.
  virtual TWindowId OpenWindowInPageTab(TBrowserView* browser, std::unique_ptr<TWindowObject> object,
                                        const TNewTab& tab) = 0;
  // The browser of the tab of window `id`; nullptr when it has none.
  virtual TBrowserView* WindowBrowser(TWindowId id) = 0;
  // The title of window `id` (its tab row's) made `title`, and the frame's caption too while
  // it is the current one.
  virtual void RetitleWindow(TWindowId id, const QString& title) = 0;
  // ---- The frame's menu items run by message (the readings asked by the pages) ----
  // The frame's menu item `item` triggered as the user would choose it, the states of its
  // menu `menu` (its object name, when given) brought up to date first; false when the
  // item is missing or greyed.
  virtual bool RunMenuItem(const QString& item, const QString& menu = QString()) = 0;
  // ---- The panel pages of the views menu ----
  // The information panel of the current chart tab showing the page of `kind` as an item
  // of the views menu asks it, that page's item checked; nothing without a chart tab.
  virtual void ShowInfoPanelOfMenu(int kind) = 0;
  // ---- The chart designer ----
  // The chart commands can run: the options menu is usable and a chart window is open.
  virtual bool ChartCommandsAvailable() = 0;
  // Every chart tab takes `chartType` and reads its design again, then all are drawn again
  // (not while the main window is closing); the designs changed.
  virtual void ReloadChartDesigns(int chartType) = 0;
  // ---- The page commands a window's page route hands back to the frame, run once the
  // navigation event has returned ----
  // The page file `page` printed, as a document page's print button prints it.
  virtual void PostPrintPage(const QString& page) = 0;
  // The link `command` of a chart table's page followed, as on the chart's own page.
  virtual void PostTableLink(const QString& command) = 0;
};

// The installed main window, or nullptr while there is none (computation, dialog tests).
TWindowService* WindowService();
void InstallWindowService(TWindowService* service);

// Whether two chart tabs or more are open, the one test of every two-chart command; with
// fewer, `beforeSaying` runs (a tip of the command) and the two-chart warning is shown.
bool TwoChartsOpenOrSay(TWindowService& service, const std::function<void()>& beforeSaying = {});

// The first open window of `kindName` (made for the chart `description` names, when given)
// brought to the front; false when none is open.
bool ActivateOpenWindowOfKind(TWindowService& service, const QString& kindName,
                              const std::optional<QString>& description = std::nullopt);

// The menu caption as a window title: without its accelerator marks.
QString TitleOfMenuCaption(const QString& caption);
