#pragma once
// The main window of the workstation: every open chart or document is a tab of it,
// holding a browser that shows the window's page; the pages' own row of tab
// buttons replaces the tabs of the stack. It starts the program's life (the
// start-up routine shows the window and opens the charts), answers the numbered
// messages of the other windows and the commands of its pages, and closes
// everything at exit.
#include "foundation/MessageBoxes.h"
#include "mainwindow/NavCommands.h"
#include "mainwindow/SecondInstance.h"
#include "platform/MessageQueue.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QStackedWidget;
class TAstroEvent;
class TBrowserView;
class TDlgOpenFilethm;
class TMMTimer;
class TThemesList;
class TTransitsWindows;
class TqvHelpBrowser;
class TUpdateCheck;
class TWindowObject;
class QTimer;
class T_chartWin_;
struct TMenuContext;
struct TEphem;
struct TPageKeywordRow;
struct TNewTab;
struct THostedWindow;

// One tab of the main window.
struct TWinBrowser {
  int KindIndex = -1;
  QString PageUrl;  // file URL of the page shown; the tab's identity
  QWidget* Sheet = nullptr;
  TBrowserView* Browser = nullptr;
  QWidget* HostedWidget = nullptr;  // a window of its own in place of the page (kinds 23, 39, 51, 52)
  TBrowserView* HostBrowser = nullptr;  // the hosted window's strip, where the tab row is drawn
  // The window the tab shows (0 for a page tab not yet bound): a chart's page file is
  // renamed with its state, the window's identity never changes.
  TWindowId WindowId = 0;
};


class TMyrel_Astro_2 : public QMainWindow, public TMessageReceiver, public TMainWindowHost {
  Q_OBJECT
public:
  // `commandLine`: the program's arguments after its own name.
  explicit TMyrel_Astro_2(const QStringList& commandLine = {}, QWidget* parent = nullptr);
  ~TMyrel_Astro_2() override;

  // ---- Life cycle ----
  // The start-up routine: shows the window, offers the opening choice, opens the
  // chart of the moment and the charts of the command line. Run once by the
  // start-up timer; a page command may run it again with the choice requested.
  void TimerInitializationTimer();
  bool StartupDone() const { return m_startupDone; }
  // The update check, run once by the timer `last_version` ten seconds after the first
  // start-up when automatic checks are on, and by "Vérifier les mises à jour".
  void last_versionTimer();
  void Vrifierlesmisesjour1Click();
  TUpdateCheck* UpdateCheck() const { return m_updateCheck; }
  QTimer* LastVersionTimer() const { return m_lastVersion; }
  void SetOpeningChoiceRequested(bool requested) { m_choiceRequested = requested; }
  // The start panel's lines: one per readable chart of the history (unreadable files
  // leave the history), "n name date" or the chart of the moment's entry.
  QStringList OpeningChoiceLines();
  // Shows the start panel modally and does what the user chose; its result code.
  int OfferOpeningChoice(const QStringList& lines);
  // What the form does once it is built (4.220): the main tab's page, old
  // temporary pages, the installed style sheets, the atlas fixes, the start-up timer.
  void FormCreate();
  // Asks to save each natal or horary chart with unsaved changes; false when the user
  // cancelled one.
  bool FormCloseQuery();

  // ---- Chart windows ----
  bool OpenChartFile(const QString& path) override;
  bool OpenChartOfNow();
  // `caption`: the menu text of the command, the caption of the dialogs the chart asks.
  // `sameComesForward`: the user's own command (menu item or key) brings the same chart,
  // already open, forward; a command that goes on with the chart it opens (the dating
  // commands make the return they open another chart) gets a window of its own.
  bool OpenEventChart(int kind, int variant = 0, int flag = 0, TAstroEvent* source = nullptr,
                      const QString& caption = {}, bool sameComesForward = false);
  // A chart computed elsewhere (the speculum, the dates of the planetary returns, of the
  // position search and of the VAZ cycles) in a chart tab of its own; its records are copied.
  bool OpenDerivedChart(TAstroEvent* computed);
  // A tab for a chart just entered: a natal chart, or a horary one (kind 109).
  void OpenNewChartTab(const TEphem& record, bool horary = false);
  // The chart, options, windows and help menus of the menu bar usable (or not).
  void EnableMainMenus(bool enabled);
  // ---- Document windows of the ephemerides and chart-table menus (DocumentWindows.cpp) ----
  // A chart is at hand for a document: the current window holds one and is no document.
  bool IsNatalChartWindow() const;
  // The opening check of a document: a chart at hand (IsNatalChartWindow), and, when
  // asked, a chart the chart menus serve (else the box "_errcalc") or two charts open
  // (else the warning _6257). False: nothing is to be created.
  bool CheckDocumentOpening(bool needsChartMenus, bool needsTwoCharts);
  // The one way a window on a page of its own gets its tab (TWindowService::OpenWindowTab
  // tells the steps): registered, attached, its tab made current on its page, then as
  // `tab` says its page waited for, the caption and menus following it, its scripts run.
  TWindowId OpenWindowTab(std::unique_ptr<TWindowObject> object, const TNewTab& tab,
                          const std::function<QString(TWindowId)>& attach);
  // The charts the sky documents (ephemerides/gui/SkyDocuments.h) open: the progressed
  // chart (kind 153) of a lunation phase, the natal chart beside it; a trutine candidate's
  // chart (the conception chart with the birth chart beside it).
  int OpenLunationChart(const TEphem& chart, const TEphem& natal);
  int OpenTrutineResult(const TEphem& chart, bool withBirthChart);
  // Registers and titles a new chart window; its index.
  int ChartWindowTitle(std::unique_ptr<T_chartWin_> chartWin);
  // A chart window's title and description made again from its chart (its moment
  // moved): the caption and the tab row follow when it is the current window.
  void RetitleChartWindow(int index);
  // After the current chart's moment moved: the page's date, the caption, the tab row
  // and the information panel follow.
  void FollowChartMoment();
  void RefreshChartWindow(int index);
  int MainChartWindowCount() const;

  // ---- Two-chart commands ----
  // The user picks two different open charts (by their description) into A and B; false
  // when a list was cancelled or both are the same chart. The current window stays.
  bool ChooseTwoCharts(TEphem& a, TEphem& b);
  // One open chart chosen in the list of open charts, copied into `chart`, the current
  // window kept; false when cancelled (WindowServiceHost.cpp).
  bool ChooseOneChart(const QString& caption, TEphem& chart);
  // The first chart window, in list order, whose chart has this description; -1 none.
  int FindChartWindowByDescription(const QString& description);
  void OpenTwoChartWindow(std::unique_ptr<T_chartWin_> chartWin);
  // Each computation fills the chart of a new chart window; once every one gave its chart,
  // each opens in a tab of its own (OpenTwoChartWindow). False, and no tab, when one failed.
  bool OpenComputedCharts(const std::vector<std::function<bool(TAstroEvent&)>>& computations);

  // ---- Technique windows, panels and reference documents ----
  // The open window of `kindName` made for the chart of the active window brought to the
  // front; false when there is none.
  bool ReuseChartWindow(const QString& kindName, const QString& title = QString());
  // The panel page of a menu item on the chart shown.
  void ShowPanelOfMenu(int kind);
  // A right-click in a browser: the symbolic-degree pop-up while the degree page is the
  // panel's kind; never the browser's own menu (always false: nothing left to the browser).
  bool MainBrowserShowContextMenu(const QPoint& globalPos);

  // ---- Windows hosted in tabs ----
  // A tab showing a window's own widget (already in its sheet): `browser` is the tab's
  // browser, `hostBrowser` the strip that draws the tab row.
  void AddHostedTab(int windowIndex, QWidget* host, TBrowserView* browser, TBrowserView* hostBrowser);
  // A window of its own widgets registered as `tab`, built by `make` in a new sheet and shown
  // in a tab made current; its id, 0 when none was made.
  TWindowId OpenHostedTab(const TNewTab& tab, const std::function<THostedWindow(QWidget* sheet, TWindowId id)>& make);

  // ---- Pages in the tabs ----
  void RegisterChartPage(int index, T_chartWin_* chartWin, bool activate);
  void ShowChartPage(int index, const QString& page, bool navigate, const QString& otherPage = QString());
  void LoadWindowPage(const QString& page, bool navigate);
  void RunPageScript(const QString& script) override;
  // Ctrl+Tab and Ctrl+Shift+Tab: the next (1) or previous (-1) window with a tab comes
  // to the front, after the last the first.
  void StepTab(int direction);
  // Ctrl+W: the current window closed as its close mark closes it (a chart asks first
  // about unsaved changes).
  void CloseCurrentTab();
  // A script of the tab row, run where the current tab draws it.
  void RunTabRowScript(const QString& script);
  void SyncTabButtons() override;
  int ChartModelCode() const;
  void ShowWinInfos(const QString& pageText);

  // ---- Information panel, house systems, chart-tab redraws ----
  // The panel of `kind` for the current chart window (`text`: a page file, for kind 59).
  void ShowInfoPanel(int kind, const QString& text = QString());
  void OpenInfoPanelInPage();
  // Builds the current chart window's panel (its stored page, or `pageFile`) and puts it into its page.
  void PutInfoPanelHtml(const QString& pageFile = QString());
  // ---- The chart designs, closing all windows ----
  // Every chart tab takes `chartType` and reads its design again; all are drawn again
  // unless the window is being destroyed (the chart designer closed).
  void ReloadChartDesigns(int chartType);
  // Brings the open charts up to date after the settings changed (`redraw`: every
  // window's page built again); `remembered` is made current again.
  void ApplyOptionsToAllCharts(int remembered, bool redraw);
  void AskRestartAfterConfiguration();
  // "Français" and "Anglais": after a yes, the window closes and the other edition starts
  // once this one has ended; true when the switch was made.
  bool Anglais1Click(QObject* sender);

  // ---- After a configuration changed (MainWindowConfigurations.cpp) ----
  // Every chart's aspects found again under the orbs and parts of the configuration loaded.
  void ResetAfterConfigChange();
  void FreeSpriteCaches();
  // Every window's page built again; the aspect tables found again first.
  void RebuildAllPages();
  void RebuildAspectTables();

  // ---- Resizing (MainWindowResize.cpp) ----
  // The end of a move or resize: bounds kept, zoom and reference width for the monitor,
  // splitter defaults, chart size, every chart page updated once.
  void FormResize();
  // The window is now on monitor `index`, `monitorWidth` pixels wide.
  void MonitorChanged(int index, int monitorWidth);
  int ChartSizePercent() const { return m_chartSizePercent; }
  // The chart size from the pages' height and the zoom (the pages are not redrawn).
  void UpdateChartSizePercent();
  // How many times the chart pages were updated after a resize.
  int ChartPageUpdatesAfterResize() const { return m_resizeUpdates; }
  // Closes every window from the last, asking first for each unsaved chart; Cancel
  // stops with the remaining windows open. False when cancelled.
  bool FermerToutesLesFenetresClick();
  // The symbolic degree `offset` degrees from the selected point's (0 that degree, -1 the
  // previous one) in the current chart window's panel.
  void ShowSymbolicDegree(int offset);
  // Every open chart window gets the houses of `code`; the charts that keep their
  // houses are left, with one error page for the whole switch.
  void SetHouseSystem(int code, bool redraw);
  void ApplyHouseSystemToWindow(int index, int code);
  void CheckHouseSystemMenu(int code);
  // The menu "Options1" is on and at least one chart window is open.
  bool ChartCommandsAvailable() const;
  // Rebuilds the page of chart window `index` (-1 the current one) in its own tab.
  void RedrawChartTab(int index, bool activate = true);
  // Every chart tab other than the current one, then the current one, shown.
  void RedrawAllChartTabs();

  // ---- Display options of every chart window ----
  // Recomputes chart window `index`, draws it again and reloads its page.
  void RecomputeChartWindow(int index, int flag);
  // Every open window's page built again (chart windows recomputed), the current window kept.
  void RedrawAllWindows();
  // The tab showing the current window's page becomes the active browser; its index, -1 when none.
  int FindActiveTabEntry();
  void StoreActiveTabPage();
  // The multiple-chart dialog, then the wheel mode and design applied to every chart tab.
  void Cartesmultiples1Click();
  // The chart-options dialog of the current chart window.
  void Typedecartesmultiples1Click();
  // The design chooser, then every chart tab drawn in the chosen design.
  void ChoisirCarte1Click();
  // The background dialog, then the background picture reloaded and every window redrawn.
  void Arrirefonddelacarte1Click();
  // The chart-background dialog comes with the options dialogs: until then the item stays hidden.
  using TBackgroundDialog = std::function<bool(QWidget*)>;
  void SetBackgroundDialog(TBackgroundDialog dialog);
  void Fentredinformations1Click();
  void Revenirladomificationdebase1Click();
  void DemeuresLunaires1Click();
  void Domification1Click();
  void Domification2Click();
  // The step unit of the dates of a chart of `chartKind` (0 day, 1 month, 2 year) and its menu items.
  void SetStepUnit(int chartKind, int unit);
  void UpdateStepMenu(TAstroEvent* chart);

  // ---- Menus, shortcuts, help ----
  // The menus shown for the current window; false while the start-up runs (unless forced).
  bool RefreshMenus(bool force);
  void ShowNoChartMenus();
  // With no window open (and the start-up over), the menus of the empty main window.
  void ResetMenusWhenNoWindow();
  void CheckInfoPanelMenuItem();
  // The enabled items of a submenu ("Calculs2", "Interprter1", "Infos1", ...) for the current chart.
  void ApplySubmenuStates(const QString& submenu);
  // Runs the command of the shortcut table's row; false when the key has none or its item is off.
  bool RunShortcutKey(int key, int modifier);
  // The help topic of the current window (`askedTopic` where the window has none) opened.
  void ApplicationHelp(int askedTopic);
  // The one help window of the run, made at the first request, on the topic's page, in front.
  void ShowHelp(int topic);
  TqvHelpBrowser* HelpWindow() const;
  // The page file of the topic the help window shows (empty before the first request).
  QString LastHelpPage() const;
  // A hint of the program shown in the current page (once for the same text).
  void ShowApplicationHint(const QString& hint);
  // ---- The windows the subsystems register (WindowRegistryFrame.cpp) ----
  // The registered item `item` made at the end of `menu`, running its window's command;
  // nullptr when no window registered it. The registry's placement makes every item with it.
  QAction* PlaceRegisteredItem(QMenu* menu, const char* item);
  // Every registered item at the place its registration gives in the frame's menus, once
  // the frame made its own, then the registered windows' own menus.
  void PlaceRegisteredItems();
  // The page command of a window whose kind routes its page to its controller; false when
  // the kind has no route or the command is not the window's.
  // A window's own dispatch gets `wholeUrl`, the navigation's whole address, when given; its
  // own action gets `sent`, what the page sent as the frame's messages carry it.
  // `stage`: only the routes taken at that point of the frame's rules.
  enum class TRouteStage { First, BeforeDocuments, AfterDocuments };
  bool RouteToRegisteredWindow(const QString& kind, const QString& url, bool& cancel, const QString& wholeUrl,
                               const QString& sent, TRouteStage stage);

  // ---- Document tabs ----
  void AddDocTab(int windowIndex, bool fromRecord, const QString& url = QString());
  void AddPageTab(const QString& url);
  int FindDocTab(int windowIndex) const;
  void ShowDocTab(int tabIndex);
  int ActivateDocTab(int windowIndex);
  int ActivateDocTabByUrl(const QString& address);
  void RemoveDocTab(int windowIndex);
  void RemoveDocTabAt(int tabIndex);
  void UpdateCurrentTabUrl();
  int TabCount() const { return int(m_tabs.size()); }
  const TWinBrowser& Tab(int i) const { return m_tabs[size_t(i)]; }
  // The browser of the active tab (the main tab's when none is left).
  TBrowserView* CurrentBrowser() const { return m_currentBrowser; }
  TBrowserView* MainBrowser() const { return m_mainBrowser; }

  // ---- Page commands ----
  // A navigation of one of the tabs' pages; true when it was a command (the
  // navigation is then cancelled).
  bool DispatchNavigation(const QString& url);
  // The same with the navigation's cancel flag: set for every command handled.
  void DispatchNavigation(const QString& url, bool& cancel);
  // What the page commands keep between two commands.
  const TPageCommandState& PageCommandState() const { return m_pageState; }
  // The generic page commands (WM_PAGECOMMAND) and the page-window messages.
  bool HandlePageCommandMessage(const TMessage& message);
  // The sub-codes of the generic page command that run a keyword table, a division
  // or a menu item; false for a code they do not take.
  bool RunChartPageCommand(int code, const QString& text);
  // WM_SHOWTABLE, WM_RESETDIVISION, WM_CHARTPAGEOPTION.
  bool HandleChartPageMessage(const TMessage& message);
  // WM_DIAL90STEP, WM_RESETCHART, WM_RUNPAGECOMMAND.
  bool HandleChartScriptMessage(const TMessage& message);
  // WM_FINDTEXT, WM_CLOSECHART, WM_SETTABPAGE, WM_ACTIVATEPAGEWINDOW.
  bool HandleWindowPageMessage(const TMessage& message);
  // Marks in the page shown every occurrence of the text of its search box, once the
  // page answers; tells the user when there is none.
  void FindTextInPage();
  // Asks a year (from this one) and marks it in the page shown.
  void FindYearInPage();
  // Window `index` made current, its transit display ended, its tab shown.
  void ActivateWindow(int index);
  // A page of separate wheels (or a grown wheel) can show one wheel alone.
  bool CanGrowChart();
  // Wheel `wheel` of the current chart tab shown alone, or, when one is grown already,
  // all the wheels again (`refresh`: the tab recomputed and its page built again).
  void GrowChart(int wheel, bool refresh);
  // Window `index` leaves its grown wheel without touching its page.
  void LeaveGrownChart(int index);
  // "openaspectarian:" + page file: the last window showing that page made current.
  void ActivateAspectarianWindow(const QString& text);
  // "closewindow_" + number from a page: the save question, then the window closed.
  void CloseWindowCommand(const QString& text);
  // The current document's page saved as a standalone page where the user chooses
  // (and zipped on request); the file written, empty when nothing was saved.
  QString SaveDocumentPage();

  // ---- The chart page's scripts ----
  // The year and julian day of a wheel (window or wheel negative, or past the end:
  // of the current chart) as init_date reads them.
  void SendInitDateScript(int window, int wheel);
  // The date panels of a chart tab (window negative: the current one; wheel negative:
  // its active wheel); nothing for a window that is not a chart tab.
  void SendDateParamsScript(int window, int wheel);
  // Hands a rewritten wheel of chart tab `n` to its page.
  void ActualizeJsChart(int n, int wheel);
  // "btndate" + one character + kind + "}" + julian day.
  bool ChangeDateFromPage(const QString& command);
  // "redrawinformations" + wheel.
  void RedrawInformationsCommand(const QString& command);
  // ---- The chart menu's file commands ----
  // Opens the charts chosen in the open-chart dialog; a chart already open is made current.
  void Ouvrirdanslerpertoirecourant1Click();
  // A natal or horary chart window (not a combined chart) is current.
  bool CanSaveCurrentChart();
  // Saves the current chart under a name the user confirms; false when nothing was saved.
  bool Sauver1Click();
  bool SaveChartAs(TEphem& record);
  // Appends the current chart to a quick-chart file the user chooses.
  bool SauverQuickCharts1Click();
  // The chart menu is opening: what can be done, and the recent charts.
  void Thmes1Click();
  void RebuildRecentMenu();
  void RecentChartClick(const QString& entry);
  QMenu* RecentMenu() const { return m_recentMenu; }
  // "Nouveau": enters a new natal chart and opens it; false when cancelled.
  bool Nouveauthme1Click();

  // ---- Chart dates and the transit animation ----
  bool HandleDateMessage(const TMessage& message);

  // ---- Charts other windows ask for ----
  bool HandleChartByMessage(const TMessage& message);
  // A moment chosen in the list of the window `source` (the chart at the place's clock
  // time of the record), read against that window's natal chart; the new tab's index.
  int OpenChartForDate(const TEphem& moment, TWindowId source);
  // An eclipse or event chart (kind 170) and its second chart; the new tab's index.
  int OpenEclipseCharts(const TEphem& chart, const TEphem& second);
  // Another place for the current chart tab, chosen in the city dialog: a natal chart
  // is relocated (the same moment in UT at the new place), any other chart recomputed
  // there; false when no chart tab is current or the dialog was cancelled.
  bool ChangeChartCity();
  // Another place for the chart of the active wheel (a return, say), recomputed there by
  // its own calculation; false when nothing changed.
  bool ChangeWheelCity();
  // Ctrl+V: a solar or lunar return shown at another place chosen in the city dialog, at
  // the same UT (its houses and key aspects computed there); false for any other chart.
  bool ChangeReturnPlace();
  void StartTransitAnimation();
  // Stops the animation; the chart window `index` (current when negative) shows its chart again.
  void StopTransitAnimation(int index = -1);
  // Until a Stop that came during a tick has put the chart back, the animation runs.
  bool TransitAnimationRunning() const { return m_transitAnimation || m_stopAfterTick; }
  // The transit list ("Aspectarian") of window `index`, or of the current window; nullptr for another kind.
  TTransitsWindows* TransitListAt(int index);
  TTransitsWindows* CurrentTransitList();
  // One tick of the transit timer, and the step it makes.
  void TimerTransitsTimer();
  void StepTransitAnimation();
  // The step options of the animation ("options_transit", "show_tools_transits"): the timer
  // stopped while the dialog shows, then set to the delay chosen and, when it ran, started again.
  void ShowTransitStepOptions(bool timerWasRunning);
  // Moves the current chart to a julian day (`exact`: that moment, else that day at the chart's hour).
  void WriteChartPageData(bool exact, double jd);
  bool SetChartJulDayFromPage(const QString& url);
  bool SetProgressionYearFromPage(const QString& url);
  TMMTimer* TransitTimer() const { return m_timerTransits; }

  // Closes a window asking first to save a new natal or horary chart; false on Cancel.
  bool AskSaveChart(const QString& command, int flag);
  // Saves a chart to its file, asking for a name when it has none; false when nothing was saved.
  bool SaveChartOfWindow(TEphem& chart);
  void CloseWindow(int index);
  // Tabs whose page no open window shows any more are freed (page tabs stay).
  void FreeStaleTabs();
  // The start page when no window is open (true), else the main browser shown and the
  // menus brought up to date (false).
  bool ShowMainPageIfNoWindow();
  // WM_CLOSEWINDOW and WM_REMOVEWINDOW.
  void CloseWindowAskingToSave(int index);
  // An open window list shows the windows that are open now.
  void RefreshOpenWindowList();
  bool HandleClosingMessage(const TMessage& message, qint64& result);

  // ---- What the second start and the page scripts ask of the window ----
  QWidget* MainWidget() override { return this; }
  QStringList OpenChartFileNames() override;
  void ActivateChartFile(const QString& path) override;
  void ClearOpenChartFlag() override {}
  void ShowPageInNewTab(const QString& url) override { AddPageTab(url); }
  bool CurrentIsChartTab() override;
  TEphem* CurrentChartEphem() override;
  int ActiveWheel() override;
  void SetTabWheelDivision(int wheel, int division) override;
  void UpdateChartPageScript(int pageArgument, int flag, bool transits, int panel) override;
  void EnableBaseChartItems(bool enabled) override;
  void SetChartDesignRect(const QRect& rect) override;
  void OpenConfiguration() override;
  // The general options dialog on page 0..16; after OK the settings reach the open charts.
  // The page shown when it closes (OK or not) is the one the next opening without a page
  // shows (ActivepageIndex).
  void OpenOptionsPage(int page) override;
  // "Options et préférences générales" (its menu items, Alt+P, WM_SHOWOPTIONSDIALOG and the
  // page command "show_preference"): the dialog on the page last used.
  void ActionOptionsDlg1Execute();
  // WM_PRINTCALENDARCHART: the picture printed as the calendar page, landscape ("wheel7").
  void PrintBlankChart(const QString& fileName) override;

  // The chart designer's highlight rectangle (world units), empty when none.
  QRect DesignerRect() const;

  TThemesList& Windows() { return *m_list; }
  QStackedWidget* PageControl() const { return m_pageControl; }
  bool IsNavigating() const { return m_navigating; }

signals:
  // A page asked for the help topic `context`.
  void helpRequested(int context);
  // The start-up routine has ended.
  void startupFinished();
  // A chart tab's page has loaded and received its initialisation script.
  void chartPageShown(int windowIndex);

protected:
  qint64 HandleMessage(const TMessage& message) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool event(QEvent* event) override;

private:
  void BuildMenus();
  void BuildLanguageAndConfigurationMenus(QMenu* options);
  void RestartResizeTimer();
  // The end of a move or resize still waited for, taken now (nothing when none is waited for).
  void FinishPendingResize();
  void UpdateChartPagesAfterResize();
  // The panel text into the current tab's page, with the follow-up script of its kind.
  void PutInfoPanelText(const QString& html);
  void ConnectEventChart(QAction* action, int kind, int variant = 0, int flag = 0);
  // Hands a page command to the controller of the current window, by its kind;
  // `afterKeyword`: a keyword was dispatched (the command text goes, not the address).
  void RouteNavigation(const QString& url, const QString& command, bool afterKeyword, bool& cancel);
  // The division buttons of a chart page; true when one acted.
  bool DivisionButtons(const QString& command);
  // The open window whose page file the command names after `prefix`; -1 none.
  int WindowOfPageCommand(const QString& command, const QString& prefix, bool trimPage) const;
  void PopupNamedMenu(const char* name, const QPoint& globalPos);
  // The pop-up menus of the chart pages and their items (PopupMenus.cpp).
  void BuildPopupMenus();
  // Every division and harmonic item: the chart of the active wheel takes the item's tag as
  // its division code (0 the chart itself); a sender that is not a menu item does nothing.
  void DcD30Click(QObject* sender);
  // The point a page names becomes the chart's selected point; a right-click also
  // shows or hides the point menu's items for the chart.
  void SelectPointFromPage(const QString& elementName, bool rightClick);
  void PopupMenuPlanetePopup();
  void AspectsOfSelectedPoint(int pageArgument);
  void Interprtationdelaplante1Click();
  void Aide1Click();
  void Informations1Click();
  // The properties of the current chart (WM_SHOWCHARTINFO, the page's "show_properties").
  void BtnInfosthmClick();
  // Tropical or sidereal zodiac for every open chart (Alt+Z).
  void Zodiaque1Click();
  // The birth data of the current natal or horary chart corrected in place (Ctrl+M).
  void Modifier1Click();
  // From a derived chart back to its natal chart (Ctrl+B).
  void Thmenatal1Click();
  // The list of open windows; the chosen one comes to the front (Ctrl+L).
  void Liste_des_thmes_ouvertsClick();
  // Derived charts keep the natal houses, or take their own (Shift+D).
  void Domificationduthmenatal1Click();
  // The natal chart written by Thmenatal1Click to a temporary file, opened unsaved; the
  // file goes. Any other file is left alone (sub-code 32).
  void OpenTempNatalChart(const QString& path);
  void Fermerlethme1Click();
  void CopyChartPicture();
  void Copier2Click();
  QPoint BrowserPointToScreen(int x, int y) const;
  void PostPageText(quint32 id, const QVariant& w, const QString& text);
  // Runs the menu item `name` once the current event has returned; a greyed one does nothing.
  void TriggerNamedAction(const QString& name);
  void RunPageKeyword(const TPageKeywordRow* row, const QString& text);
  void RunInfoPanelOption(const QString& upperCommand);
  // The information panel's links that act on the chart (PanelLinkOptions.cpp): what
  // the option did, and whether the chart page is to be drawn again.
  enum class TPanelLink { None, Done, Redraw };
  TPanelLink RunPanelLinkOption(const QString& upperCommand, const QString& lowerCommand);
  int CurrentChartDivision();
  bool WheelDate(int window, int wheel, int& year, double& julianDay);
  QString InitDateArguments(int window, int wheel);
  void ResetChartScript();
  // WM_CLOSEDOCREFRESH: the document window its id names closed.
  bool HandleDocumentWindowMessage(const TMessage& message);
  void PlaceWindow();
  // Once (app.ini InstalledIcon): the user's menu entry of this edition
  // ($XDG_DATA_HOME/applications), unless the program is installed with its own entry.
  void CreateDesktopShortcut();
  // Asks the window system to maximize the window (see m_maximizeAsked).
  void MaximizeWindow();
  void FormDestroy();
  void PageControl1Change(int index);
  TBrowserView* NewTabBrowser(QWidget* sheet, bool allowSelection);
  // Makes the sheet and browser of the next chart tab ahead (see m_spareTab).
  void PrepareSpareTab();
  void ShowTabAt(int tabIndex);
  // The window a tab shows, -1 for none.
  int WindowOfTab(int tabIndex) const;
  // The current window's title as the window's caption shows it.
  QString CurrentWindowTitle() const;
  // Drops the page-state of a chart window before a new page is built.
  void ResetPageState(T_chartWin_& w);
  void ApplyCityZoneFixes();
  // Whether the window takes the switch; a chart that keeps its own houses is named in `keeping`.
  // The open chart window that shows the same derived chart as `event`; -1 when none.
  int FindSameDerivedChart(const TAstroEvent& event) const;
  // The title of the current window, when its tab is the one shown.
  void TitleOfShownWindow();
  bool TakeHouseSwitch(int index, int code, QList<int>& keeping);
  // Once for each chart: the charts of a switch that keep their own houses, named in a notice.
  void TellChartsKeepingTheirHouses(const QList<int>& windows);
  bool HandleOwnMessage(const TMessage& message, qint64& result);
  // The reading of a clicked point, house or aspect, and the chart page's view and
  // option messages (zoom, panel shown, markers cleared, return zodiac and place).
  bool HandleSelectionMessage(const TMessage& message, qint64& result);
  void InterpretChartSelection(int p, int q, int aspect, int signOrHouse, bool dialog);
  void ShowInterpretationText(int p, int counter, const QString& file, const QString& title, bool dialog);
  void ShowAspectInterpretation(TAstroEvent& chart, int p, int q, int aspect, bool dialog);
  void ShowInterpretationFile(const QString& address, const QString& title, bool dialog);
  // A fixed star's reading: `full` in a window of its own, else in the panel.
  void ShowChartStar(TAstroEvent& chart, const QString& name, bool full);
  // The last reading page built, kept for printing.
  QString m_lastInterpTitle, m_lastInterpAddress;
  TMenuContext CurrentMenuContext();
  void ShowShortcutsInCaptions();
  void InstallMenuHooks();
  void BuildHouseSystemMenu(QMenu* options);
  // The panel's commands the page buttons run by name (their menu items join a menu there),
  // registered by the texts.
  void BuildInfoPanelActions();
  // The items of the designer, the texts' import, the tips, closing all windows, the about
  // box and the order tool.
  void BuildLastCommands();
  // The panel pages by kind, the cancel-division, redraw and copy items over existing commands.
  void BuildChartMenuItems();
  // The synastry submenu and the inter-aspect table; the technique windows; the panel,
  // interpretation and help-menu documents.
  void BuildTwoChartMenus();
  void BuildTechniqueMenus();
  void BuildReferenceMenus();
  QStringList ChartDescriptions();
  // The chart windows, in window order.
  QList<int> ChartWindowIndices() const;
  // The window chosen in the list of these chart windows, -1 when cancelled.
  int ChooseOpenChart(const QList<int>& windows, const QString& caption);
  void InstallBrowserContextMenu(TBrowserView* browser);
  // The divisions and harmonics of the main menu, each item tagged with its division code.
  void BuildDivisionMenus(QMenu* calcs);
  // The remaining chart-menu commands (panels, views, house systems, options, help) and
  // the items still waiting for their window, greyed with a hint; none made twice.
  void BuildChartCommandMenus();
  QMenu* FindOrAddSubmenu(const char* name, const char* parent);
  // The new item, or nullptr when an item of that name exists already (or the menu does not).
  QAction* AddCommandOnce(const char* menu, const char* parent, const char* item, bool checkable);
  TAstroEvent* CurrentChartOfTab();
  // View 1 chains, 2 Gauquelin sectors, 3 life domains, 4 local space, 6 heliocentric:
  // on switches the others off, off clears them all.
  void SetChartView(int view, bool on);
  void SetHeliocentric(bool on);
  void ToggleLocalSpace(bool on);
  void UpdateLocalSpaceItem();
  void UpdateChartViewItems();
  void Utilisateurnoviceenastrologie1Click();
  // WM_SETHELIOCENTRIC, WM_TOGGLELOCALSPACE, WM_CLASSICCHART, WM_UPDATELOCALSPACEMENU,
  // WM_OPENTEXTOPTIONS, WM_SHOWINFOPAGE, WM_FORWARDPAGECOMMAND.
  bool HandleChartViewMessage(const TMessage& message);
  void CarteHelio1Click();
  void Espacelocal1Click();
  void Carteclassique1Click();
  // The speculum of the natal chart shown, in a chart tab of its own.
  void Speculum2Click();
  void Fermertouteslescartesevenementielles1Click();
  void SecteursdeGauquelin1Click();
  void Systmedesmaisonsdcales1Click();
  // Equal houses from the point the user picks, derived houses, the switch between the
  // wheel and the 90-degree dial and the recomputation that follows it, the date-step
  // pop-up (MainWindowHouseCommands.cpp).
  void BuildHouseAndStepCommands();
  void Egales1Click();
  void Driver1Click();
  void Echangercarteducielrouede90Click();
  void RecomputeAfterWheelStyle();
  void PopupPasTransits1Popup();
  // Derived houses are in use (Driver1 stays checked); the house system they replaced.
  bool m_derivedHouses = false;
  // The chart windows (by id) already named in the notice of the charts that keep their houses.
  QSet<qint64> m_toldKeepingHouses;
  int m_houseSystemBeforeDerive = -1;
  int m_savedDialChartType = -1;
  void Misejourautomatiques1Click();
  void Progressionssolaires1Click(const QString& caption);
  void Progressionsdejuction1Click(const QString& caption);
  void Thmequotidien1Click();
  int m_savedHelioChartType = -1;
  int m_savedLocalSpaceChartType = -1;
  QPointer<TqvHelpBrowser> m_help;
  QString m_lastHint;
  int m_activeTabEntry = -1;
  TBackgroundDialog m_backgroundDialog;
  void BuildDisplayMenus(QMenu* options);
  int OpenChartTabByMessage(std::unique_ptr<T_chartWin_> w);

  std::unique_ptr<TThemesList> m_list;
  QStringList m_commandLine;
  QStackedWidget* m_pageControl = nullptr;
  QWidget* m_mainTab = nullptr;
  TBrowserView* m_mainBrowser = nullptr;
  TBrowserView* m_currentBrowser = nullptr;
  std::vector<TWinBrowser> m_tabs;
  // The next chart tab's sheet and browser, made at start: its page process starts while
  // the first chart is computed, rather than after, and the first wheel shows sooner.
  TWinBrowser m_spareTab;
  TMMTimer* m_timerInitialization = nullptr;
  TMMTimer* m_timerTransits = nullptr;
  void InstallUpdateCheck();
  TUpdateCheck* m_updateCheck = nullptr;
  QTimer* m_lastVersion = nullptr;
  bool m_lastVersionArmed = false;
  bool m_startupRunning = false;
  bool m_startupDone = false;
  bool m_choiceRequested = false;
  // The window is to open maximized and the window manager has not maximized it yet.
  bool m_maximizeAsked = false;
  // The start-up routine runs (its pages load in the event loop it runs); a close
  // asked meanwhile waits for its end.
  bool m_inStartupRoutine = false;
  bool m_closeAfterStartup = false;
  bool m_navigating = false;
  bool m_destroying = false;
  QTimer* m_resizeTimer = nullptr;
  int m_resizeUpdates = 0;
  int m_chartSizePercent = 100;
  bool m_pageGuideShown = false;
  QString m_buttonBarTemplate;
  QStringList m_waitingPage;
  QString m_lastOpenedChart;
  // Temporary natal-chart files posted with sub-code 32 and not yet opened.
  QSet<QString> m_tempNatalFiles;
  QString m_userChartsFolder;
  int m_chartPageMode = 0;
  std::vector<QAction*> m_chartActions;
  QRect m_designerRect;
  TDlgOpenFilethm* m_openDialog = nullptr;
  QMenu* m_recentMenu = nullptr;
  bool m_newChartRunning = false;
  bool m_transitAnimation = false;
  // A tick of the animation is moving the chart; a Stop asked meanwhile (the tick lets
  // events in while its page loads) is done when the tick ends, for the window it names.
  bool m_tickUnderWay = false;
  bool m_stopAfterTick = false;
  int m_stopAfterTickIndex = -1;
  // Chart windows in the middle of a date change: a second change of the same window waits.
  QSet<T_chartWin_*> m_dateBusy;
  TPageCommandState m_pageState;
  // The last information redraw a page asked for, so that a document page's repeat does nothing.
  struct {
    QString Command;
    int Window = -1;
    int Kind = -1;
  } m_redrawInfos;
};

// The web address of a help-menu item ("global.ini", section Web); empty hides the item.
QString WebAddressOfItem(const QString& item);

// Chart kinds whose houses come from their own method (directions, symbolic charts):
// a change of house system leaves them.
bool KindKeepsItsHouses(int kind);
// Chart kinds whose fixed stars are not computed again after a change of settings: they
// show no sky of their own moment.
bool KindKeepsItsStars(int kind);
// The cusps and house starts a chart was computed with, kept when derived houses replaced them.
void PutOwnHousesBack(TAstroEvent& event);

// The ids of the main-window range that are taken and left without effect until
// the windows they serve are part of the program.
const std::vector<quint32>& MainWindowWaitingMessages();
// The help topic of a window kind (index of the kind table); `askedTopic` where the kind has none.
int HelpTopicOfWindowKind(int kindIndex, int askedTopic, bool localSpace, bool planetaryChains);

// The question asked before a new or changed chart is closed: the chart's name
// escaped, then the three answers explained, one part each.
TBoxHtml SaveQuestionHtml(const QString& chartName);

// The main window while it exists (nullptr before and after).
TMyrel_Astro_2* MainForm();
