// The main window's life: what it sets up when it is made, the start-up routine the
// start-up timer runs, the close question and what it writes and frees at exit.
#include "mainwindow/MainWindow.h"

#include "foundation/DataModule.h"

#include "foundation/PagePolicy.h"
#include "texts/gui/InfoPanel.h"
#include "printing/gui/PrintMailHost.h"
#include "mainwindow/WindowServiceHost.h"

#include "atlas/DataModule.h"
#include "atlas/gui/WorldMap.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MMTimer.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/MonitorSpan.h"
#include "chartfiles/ChartFile.h"
#include "mainwindow/ChartWin.h"
#include "atlas/CityZoneFixes.h"
#include "mainwindow/DocumentTabs.h"
#include "mainwindow/OpenChartsHistory.h"
#include "mainwindow/PageTexts.h"
#include "mainwindow/SystemInfo.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/TempFiles.h"
#include "mainwindow/ThemesList.h"
#include "transits/TransitStepSettings.h"
#include "platform/DesktopEntry.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

namespace {

TMyrel_Astro_2* g_mainForm = nullptr;

int MainClientWidth() { return g_mainForm ? g_mainForm->width() : 0; }

}  // namespace

TMyrel_Astro_2* MainForm() { return g_mainForm; }

TMyrel_Astro_2::TMyrel_Astro_2(const QStringList& commandLine, QWidget* parent)
    : QMainWindow(parent), m_list(std::make_unique<TThemesList>()), m_commandLine(commandLine) {
  g_mainForm = this;
  setObjectName(QStringLiteral("TMyrel_Astro_2"));
  setWindowTitle(QStringLiteral("Myrel-Astro 2"));
  SetThemesList(m_list.get());
  // The subsystems' windows reach the window through this service only.
  InstallWindowServiceHost(*this);
  // The tab row's template is read again from this edition's folder.
  ForgetTabBarTemplate();
  SetMainFormClientWidthSource(&MainClientWidth);
  SetMainMessageWindow(WindowId());

  // The stack of tabs; its first page, the main tab, holds the main browser.
  m_pageControl = new QStackedWidget(this);
  m_pageControl->setObjectName(QStringLiteral("PageControl1"));
  m_mainTab = new QWidget(m_pageControl);
  m_mainTab->setObjectName(QStringLiteral("MainTab"));
  auto* mainLayout = new QVBoxLayout(m_mainTab);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  m_mainBrowser = new TBrowserView(m_mainTab);
  InstallBrowserContextMenu(m_mainBrowser);
  m_mainBrowser->setObjectName(QStringLiteral("EmbeddedWB2"));
  m_mainBrowser->Page()->SetCommandHandler([this](const QUrl& url) { return DispatchNavigation(url.toString()); });
  mainLayout->addWidget(m_mainBrowser);
  m_pageControl->addWidget(m_mainTab);
  setCentralWidget(m_pageControl);
  m_currentBrowser = m_mainBrowser;
  connect(m_pageControl, &QStackedWidget::currentChanged, this, &TMyrel_Astro_2::PageControl1Change);

  // Start-up and transit timers, both off until they are asked for. The start-up routine
  // runs as soon as the event loop turns: the window and its services are made by then,
  // and a fixed delay only kept the user waiting before the window showed.
  m_timerInitialization = new TMMTimer(this);
  m_timerInitialization->setObjectName(QStringLiteral("TimerInitialization"));
  m_timerInitialization->SetInterval(0);
  m_timerInitialization->OnTimer = [this](TMMTimer*) { TimerInitializationTimer(); };
  m_timerTransits = new TMMTimer(this);
  m_timerTransits->setObjectName(QStringLiteral("TimerTransits"));
  m_timerTransits->SetInterval(1000);
  m_timerTransits->OnTimer = [this](TMMTimer*) { TimerTransitsTimer(); };
  m_startupDone = false;
  SetLowMemory(CheckPhysicalMemory());

  BuildMenus();
  InstallUpdateCheck();
  TranslateForm(this);
  // The window menu is named by the program, not by the form's table.
  if (QMenu* windows = findChild<QMenu*>(QStringLiteral("OpenWindows1")))
    windows->setTitle(GetResText(QStringLiteral("mw_windows")));
  ShowShortcutsInCaptions();
  InstallMenuHooks();
  m_startupRunning = false;
  setWindowTitle(AppName());
  CreateDesktopShortcut();

  // The user's chart folder, the configuration and the chart-page mode.
  m_userChartsFolder = GetMyDocumentsFolder() + u'/' + GetResTextNum(2561);
  if (!QFileInfo::exists(LangResPath2(AppSettings().ConfigFilename)))
    AppSettings().ConfigFilename = DefaultWord() + QStringLiteral(".cfgo2");
  m_buttonBarTemplate = LoadFileToStr(LangResPath(QStringLiteral("barreButtons.htm")));
  FillTextKeys(m_buttonBarTemplate);
  m_chartPageMode = Vars.ChartType > 100 ? 0 : Vars.ChartType;
  if (Vars.ChartType == 5) {
    m_chartPageMode = 0;
    Vars.ChartType = 0;
  }
  ResolveHouseSystem();
  Vars.TypeEcran = 1;
  m_choiceRequested = false;
  PlaceWindow();
  // The panels that belong to one moment of the session are not shown again at start; the
  // rulers of a cusp are (with no cusp chosen yet they describe the first).
  if (Vars.Infos_En_Cours == 19 || Vars.Infos_En_Cours == 38 || Vars.Infos_En_Cours == 55 ||
      Vars.Infos_En_Cours == 65 || Vars.Infos_En_Cours == 41)
    Vars.Infos_En_Cours = DefaultInfoKind();
  Vars.ZoomWB = 3;
  if (Vars.ZoomPosition <= 0) Vars.ZoomPosition = 100;
  if (AppSettings().PathDocuments.isEmpty()) AppSettings().PathDocuments = m_userChartsFolder;
  PostWindowMessage(WindowId(), WM_REFRESHMENUS, 0, 0);
  // The waiting page of a tab whose page is being built.
  m_waitingPage = {QStringLiteral("<html>"),
                   QStringLiteral("<body style=\"background-image: url('%1'); overflow: hidden\">")
                       .arg(PathToFileUrl(LangResPath(QStringLiteral("images/paper.jpg")))),
                   QStringLiteral("<div style=\"position:absolute;left: 50%;top: 50%;margin-top: -32px;margin-left: -32px;\">"),
                   QStringLiteral("<img src=\"%1\" alt=\"Patience\" width=\"64\" height=\"64\" border=\"0\"/>")
                       .arg(PathToFileUrl(LangResPath(QStringLiteral("images/wait-buzy64.png")))),
                   QStringLiteral("</div></body></html>")};
  FormCreate();
}

TMyrel_Astro_2::~TMyrel_Astro_2() {
  FormDestroy();
  RemoveWindowServiceHost(*this);
  if (g_mainForm == this) g_mainForm = nullptr;
  SetMainFormClientWidthSource(nullptr);
}

void TMyrel_Astro_2::PlaceWindow() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QPoint saved(Vars.MainWindowLeft + 10, Vars.MainWindowTop + 10);
  QScreen* monitor = nullptr;
  for (QScreen* s : screens)
    if (s->geometry().contains(saved)) monitor = s;  // the last one that holds it
  // A window with no usable saved place opens maximized; where the window manager
  // does not maximize it (or there is none), it keeps nine tenths of the screen, centred.
  auto firstPlace = [this] {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
      const QRect area = primary->availableGeometry();
      QRect place(QPoint(0, 0), area.size() * 0.9);
      place.moveCenter(area.center());
      setGeometry(place);
    }
    MaximizeWindow();
  };
  if (!monitor) {
    Vars.MainWindowLeft = Vars.MainWindowTop = 0;
    firstPlace();
    return;
  }
  const int savedWidth = Vars.MainWindowRight - Vars.MainWindowLeft;
  const int savedHeight = Vars.MainWindowBottom - Vars.MainWindowTop;
  if (AppSettings().IsUsed || (savedWidth <= 0 && savedHeight <= 0)) {
    firstPlace();
    return;
  }
  const QRect area = monitor->geometry();
  if (area.left() > Vars.MainWindowLeft + 400) {
    Vars.MainWindowLeft = Vars.MainWindowTop = 0;
    firstPlace();
    return;
  }
  const int height = std::min(savedHeight, area.height() - 1);
  setGeometry(Vars.MainWindowLeft, Vars.MainWindowTop, std::max(savedWidth, 200), std::max(height, 150));
  if (area.width() < width() || height >= area.height() - 2) MaximizeWindow();
}

void TMyrel_Astro_2::CreateDesktopShortcut() {
  if (AppSettings().InstalledIcon) return;
  const QString program = QCoreApplication::applicationFilePath();
  const QString edition = QFileInfo(program).fileName();
  // Only the program's own executables have an entry (a test host has none).
  if (edition != QLatin1String("myrelastro2") && edition != QLatin1String("myrelastro2e")) return;
  const QString installedResources = DataPaths().InstalledResourcesFolder;
  const std::optional<QString> entry = ReadTextFile(installedResources + edition + QStringLiteral(".desktop.in"));
  if (entry) {
    // The icon of the theme when the program is installed with it, else the base folder's own.
    const QString share = QFileInfo(program).absolutePath() + QStringLiteral("/../share");
    const bool themed = QFileInfo::exists(share + QStringLiteral("/icons/hicolor/scalable/apps/myrelastro2.svg"));
    const QString icon = themed ? QStringLiteral("myrelastro2") : installedResources + QStringLiteral("myrelastro2.svg");
    // A base folder named by the environment is named by the entry too: the menu starts the
    // program without the shell that set it.
    const QString base = qEnvironmentVariableIsEmpty("MYREL_BASE_DIR") ? QString() : DataPaths().BaseFolder;
    WriteUserMenuEntry(edition + QStringLiteral(".desktop"), FillDesktopEntry(*entry, program, icon, base),
                       DesktopApplicationFolders({QDir::cleanPath(share)}));
  }
  WriteInstalledIcon();
}

void TMyrel_Astro_2::MaximizeWindow() {
  // The size is set first: a window asked to maximize before it has one takes the
  // smallest size its contents allow as its normal size.
  m_maximizeAsked = true;
  setWindowState(windowState() | Qt::WindowMaximized);
}

bool TMyrel_Astro_2::event(QEvent* event) {
  // The first browser page of the window makes Qt create the window's native
  // surface again (for the browser's drawing), and the new one forgets the state
  // asked of the old: the maximized state is asked again until the window manager
  // has given it.
  if (m_maximizeAsked && event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated &&
      windowHandle())
    windowHandle()->setWindowStates(windowState() | Qt::WindowMaximized);
  if (event->type() == QEvent::WindowStateChange && isVisible() && isMaximized()) m_maximizeAsked = false;
  return QMainWindow::event(event);
}

void TMyrel_Astro_2::FormCreate() {
  QToolTip::showText(QPoint(), QString());
  QDir().mkpath(LangResPath(QStringLiteral("MyrelAstro")));
  SetImagesPrefix(QStringLiteral("images/"));
  SetLanguageFolderUrl(PathToFileUrl(LanguageFolder()));
  m_mainBrowser->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("mainlogo.html"))));
  PrepareSpareTab();
  setWindowTitle(m_list->GetCurrentTitle());
  DeleteTitleTempPages();
  m_timerInitialization->SetEnabled(true);
  // The introduction the information panel shows is read from its ".txt" copy, written in
  // the user's language folder (never in an installed one).
  CopyFileOverwrite(LangResPath(QStringLiteral("page_intro.htm")), LanguageFolder() + QStringLiteral("page_intro.txt"));
  // Style sheets written for an older symbol font name the one the pages use now.
  for (const char* sheet : {"StyleZul.css", "StyleZulInterp.css", "css/StyleZul.css", "css/StyleZulInterp.css"}) {
    const QString path = ExistingPathAnyCase(LangResPath(QLatin1String(sheet)));
    if (!QFileInfo::exists(path)) continue;
    QString css = LoadFileToStr(path);
    const QString before = css;
    for (const char* old : {"MyrelAstroFont", "Myrel2AstroFont", "Myrel3AstroFont"})
      ReplaceAllIn(QLatin1String(old), QStringLiteral("Myrel4AstroFont"), css);
    if (css != before) SaveStrToFile(path, css);
  }
  ApplyCityZoneFixes();
}

void TMyrel_Astro_2::ApplyCityZoneFixes() {
  ApplyCityZoneFixesFile(LangResPath(QStringLiteral("errorsCa.txt")), DataModule2());
}

void TMyrel_Astro_2::TimerInitializationTimer() {
  if (m_timerInitialization) m_timerInitialization->SetEnabled(false);
  m_inStartupRoutine = true;
  DeleteTransitTempPages();
  DeleteOldTempHtml();
  EnableMainMenus(false);
  setWindowTitle(AppName());
  const bool rememberedIntro = Vars.ShowIntroChooseDlg;
  // Run again from a page to show the start panel: the charts already open stay as they are.
  const bool rerun = m_startupDone;
  if (Vars.StartPeriodesDate < JulDayOf(1, 1, 1500)) {
    const int year = JulDayYear(CurrentJulDay());
    Vars.StartPeriodesDate = JulDayOf(1, 1, year);
    Vars.EndPeriodesDate = JulDayOf(1, 1, year + 1);
  }
  PostWindowMessage(WindowId(), WM_REFRESHMENUS, 1, 0);
  m_startupRunning = true;
  bool choiceOffered = false;
  bool finished = false;
  bool chosenIntro = rememberedIntro;
  QStringList commandLine;
  try {
    commandLine = ParseCommandLineCharts(m_commandLine);
    show();
    if (isMinimized()) showNormal();
    raise();
    // The step of the transit animation as its settings file gives it; nothing is animated yet.
    LoadCurrentTransitStepSettings();
    Vars.RecTransChart.active = false;
    m_transitAnimation = false;
    if (QFileInfo::exists(OpenChartsPath()))
      for (const QString& entry : ReadOpenChartsFile(OpenChartsPath()))
        if (!HistoryList().contains(entry)) HistoryList().append(entry);
    const bool namedCharts = !commandLine.isEmpty();
    if (namedCharts) Vars.ShowIntroChooseDlg = false;
    chosenIntro = Vars.ShowIntroChooseDlg;
    EnableMainMenus(true);
    PumpOneMessage();
    // A texts file of the user's that cannot be used is said once, at the start.
    if (!rerun) OfferFreshUserTexts();
    m_startupRunning = false;
    // The window has its place and size now: the end of that resize is taken before the
    // start's charts are drawn, so that they are drawn once, at that size, rather than
    // drawn and then drawn again when the resize timer runs under their first page.
    FinishPendingResize();
    const QStringList lines = OpeningChoiceLines();
    int choice = -1;
    if (Vars.ShowIntroChooseDlg || m_choiceRequested) {
      choiceOffered = true;
      choice = OfferOpeningChoice(lines);
      chosenIntro = Vars.ShowIntroChooseDlg;
    }
    if (choice != 7 && Vars.ouvrirthmjour && !rerun) OpenChartOfNow();
    if (!choiceOffered)
      for (const QString& file : commandLine) OpenChartFile(file);
    for (int i = int(HistoryList().size()) - 1; i >= 0; --i)
      if (HistoryList().at(i) == ChartOfTheMomentEntry()) HistoryList().removeAt(i);
    finished = true;
  } catch (...) {
  }
  // A start-up cut short by an error leaves the setting as it found it.
  Vars.ShowIntroChooseDlg = finished ? chosenIntro : rememberedIntro;
  m_startupRunning = false;
  m_choiceRequested = false;
  m_startupDone = true;
  LoadSolarHoursChinaOption();
  m_inStartupRoutine = false;
  if (m_closeAfterStartup) {
    m_closeAfterStartup = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
  emit startupFinished();
}

bool TMyrel_Astro_2::FormCloseQuery() {
  bool canClose = true;
  for (int i = m_list->Count() - 1; i >= 0; --i) {
    if (i >= m_list->Count()) continue;
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w || !w->Event) continue;
    const TEphem& c = w->Event->Chart;
    if (c.Kind != 107 && c.Kind != 109) continue;
    // Never saved, or changed since it was read: closing its tab would ask, so does quitting.
    if (!(c.OpenMark == 1 || c.FileName.isEmpty() || c.Modified)) continue;
    if (!AskSaveChart(QStringLiteral("closewindow_%1").arg(i), 0)) canClose = false;
  }
  PumpOneMessage();
  return canClose;
}

void TMyrel_Astro_2::closeEvent(QCloseEvent* event) {
  // Closed while the start-up routine opens its charts: the program would end under
  // the routine, whose pages are still loading. It closes when the routine is done.
  if (m_inStartupRoutine) {
    m_closeAfterStartup = true;
    event->ignore();
    return;
  }
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TMyrel_Astro_2::FormDestroy() {
  if (m_destroying) return;
  m_destroying = true;
  SetMainWindowClosing(true);
  if (m_timerTransits) {
    m_timerTransits->SetEnabled(false);
  }
  if (m_timerInitialization) m_timerInitialization->SetEnabled(false);
  m_buttonBarTemplate.clear();
  PruneHistory(Vars.HistoryListCount);
  DeleteTransitTempPages();
  try {
    for (int i = m_list->Count() - 1; i >= 0; --i) {
      if (!m_list->IsFormChart(i)) continue;
      RemoveDocTab(i);
      m_list->FreeWindowObject(i);
    }
  } catch (...) {
  }
  if (!isMaximized()) {
    const QRect bounds = geometry();
    Vars.MainWindowLeft = bounds.x();
    Vars.MainWindowTop = bounds.y();
    Vars.MainWindowRight = bounds.x() + bounds.width();
    Vars.MainWindowBottom = bounds.y() + bounds.height();
  }
  if (Vars.Infos_En_Cours == 59) Vars.Infos_En_Cours = DefaultInfoKind();
  DeleteTemporaryFiles();
  if (Vars.ChartType == 8) Vars.ChartType = uint8_t(m_chartPageMode);
  if (!HistoryList().isEmpty()) WriteOpenChartsFile(OpenChartsPath(), HistoryList());
  // The other windows' records, then the list.
  while (m_list->Count() > 0) {
    RemoveDocTab(m_list->Count() - 1);
    m_list->FreeWindowObject(m_list->Count() - 1);
  }
  SetThemesList(nullptr);
  m_list.reset();
  SaveSolarHoursChinaOption();
  SweepTempFiles();
  SetMainWindowClosing(false);
}

void TMyrel_Astro_2::EnableMainMenus(bool enabled) {
  for (const char* name : {"Thmes1", "MenuHelps", "OpenWindows1", "Options1"})
    if (QMenu* m = findChild<QMenu*>(QLatin1String(name))) m->menuAction()->setEnabled(enabled);
}

void TMyrel_Astro_2::PrintBlankChart(const QString& fileName) { PrintCalendarChart(fileName); }

qint64 TMyrel_Astro_2::HandleMessage(const TMessage& message) {
  if (HandleMainWindowMessage(*this, message)) return 1;
  if (HandleDateMessage(message)) return 1;
  if (HandleWindowPageMessage(message)) return 1;
  if (HandlePageCommandMessage(message)) return 1;
  if (HandleChartPageMessage(message)) return 1;
  if (HandleChartScriptMessage(message)) return 1;
  if (HandleChartByMessage(message)) return 1;
  if (HandleDocumentTabMessage(*this, message)) return 1;
  if (HandleDocumentWindowMessage(message)) return 1;
  if (qint64 result = 0; HandleClosingMessage(message, result)) return result;
  // The windows' messages that the frame's own handlers below would otherwise take.
  if (WindowRegistry().DispatchMessage(message, true)) return 1;
  if (qint64 result = 0; HandleOwnMessage(message, result)) return result;
  if (WindowRegistry().DispatchMessage(message)) return 1;
  if (qint64 result = 0; WindowRegistry().AnswerMessage(message, result)) return result;
  switch (message.id) {
    case WM_CHARTPAGEREADY: {
      if (m_destroying) return 0;
      PumpOneMessage();
      if (T_chartWin_* w = m_list->ChartWinAt(-1)) {
        (void)w;
        if (m_list->IsValidIndex(m_list->GetCurrentIndex())) {
          TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
          rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))].Files[0].clear();
        }
        if (Vars.Infos_En_Cours == 57) RunPageScript(QStringLiteral("pageGuide();"));
        if (Vars.Infos_En_Cours == 32) RunPageScript(QStringLiteral("showHA(1);"));
      }
      return 1;
    }
    case WM_OPENPAGEINTAB: {
      PumpOneMessage();
      const int index = m_list->IndexOfId(TWindowId(message.w.toULongLong()));
      if (index < 0) return 0;
      m_list->SetCurrentIndex(index);
      BuildTabBarPage();
      QString page = message.l.toString();
      if (page.startsWith(QLatin1String("openfname:"), Qt::CaseInsensitive)) page = page.mid(10);
      // The tab row may name a page file its chart has been shown from before: the
      // window keeps the page it shows now.
      if (!page.isEmpty() && m_list->Record(index).PageUrl.isEmpty())
        m_list->Record(index).PageUrl = PathToFileUrl(FileUrlToPath(page));
      ActivateDocTab(index);
      m_list->NotifyMenus();
      return 1;
    }
    case WM_ORBSCHANGED: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return 0;
      w->Event->Work.AspectRefresh = -1;
      w->Event->ComputeAspects();
      m_list->RefreshCurrentAnalysis();
      RefreshChartWindow(m_list->GetCurrentIndex());
      return 1;
    }
    case WM_REDRAWCHARTPAGE: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return 0;
      w->RedrawActivePanel(m_list->GetActiveWheel(-1));
      RefreshChartWindow(m_list->GetCurrentIndex());
      RewriteActivePanelStrips(m_list->GetActiveWheel(-1));
      return 1;
    }
    case WM_UPDATETABOFWINDOW: {
      const int index = m_list->IndexOfId(TWindowId(message.w.toULongLong()));
      if (index < 0 || m_tabs.empty()) return 0;
      TWinBrowser& tab = m_tabs.back();
      const TRecTheme& rec = m_list->Record(index);
      tab.PageUrl = PathToFileUrl(FileUrlToPath(rec.PageUrl));
      tab.WindowId = rec.Id;
      tab.KindIndex = WindowKindIndex(rec.KindName);
      tab.Sheet->setWindowTitle(rec.Title);
      m_currentBrowser = tab.Browser;
      return 1;
    }
    case WM_NEWPAGETAB:
      AddPageTab(message.l.toString());
      return 1;
    case WM_SETINFOWINDOWVISIBLE:
      Vars.ShowPanelInfos = (message.l.toLongLong() & 0xFF) != 0;
      if (QAction* a = findChild<QAction*>(QStringLiteral("Fentredinformations1"))) a->setChecked(Vars.ShowPanelInfos);
      return 1;
    default:
      // A place of a list (the best places for a return) shown on the world map.
      if (message.id == WM_SHOWCITYONMAP) {
        if (!message.w.canConvert<tcity>()) return 0;
        ShowCityOnWorldMap(message.w.value<tcity>(), this);
        return 1;
      }
      // Messages whose handlers come with later parts of the program are taken and ignored.
      return 0;
  }
}

// ---- What the second start and the page scripts ask of the window ----

QStringList TMyrel_Astro_2::OpenChartFileNames() {
  QStringList files;
  for (int i = 0; i < m_list->Count(); ++i)
    if (T_chartWin_* w = m_list->ChartWinAt(i)) files << w->Event->Chart.FileName;
  return files;
}

void TMyrel_Astro_2::ActivateChartFile(const QString& path) {
  for (int i = 0; i < m_list->Count(); ++i)
    if (T_chartWin_* w = m_list->ChartWinAt(i); w && SameHistoryEntry(w->Event->Chart.FileName, path)) {
      ActivateDocTab(i);
      return;
    }
}

bool TMyrel_Astro_2::CurrentIsChartTab() { return m_list->IsFormChart(-1); }
TEphem* TMyrel_Astro_2::CurrentChartEphem() { return m_list->CurrentChartEphem(); }
int TMyrel_Astro_2::ActiveWheel() { return m_list->GetActiveWheel(-1); }

void TMyrel_Astro_2::SetTabWheelDivision(int wheel, int division) {
  if (T_chartWin_* w = m_list->ChartWinAt(-1)) w->PanelDivision[size_t(std::clamp(wheel, 0, 4))] = division;
}

void TMyrel_Astro_2::UpdateChartPageScript(int pageArgument, int flag, bool transits, int panel) {
  ::UpdateChartPageScript(m_list->GetCurrentIndex(), pageArgument, uint8_t(flag), transits, panel);
}

void TMyrel_Astro_2::EnableBaseChartItems(bool enabled) {
  for (const char* name : {"Thmedebase1", "Annulerlesdivisions1"})
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setEnabled(enabled);
}

void TMyrel_Astro_2::SetChartDesignRect(const QRect& rect) {
  m_designerRect = rect;
  ++DesignVersion();
}

QRect TMyrel_Astro_2::DesignerRect() const { return m_designerRect; }
