// Pages into the tabs: a chart tab's page with its script arrays and initialisation,
// any other window's page, and the small page helpers.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "foundation/WindowObject.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStackedWidget>

namespace {

// Replaces the statement that begins with `start` (up to its ";") by `statement`, or
// puts the statement at the start of the text when there is none.
void ReplaceAssignment(QString& page, const QString& start, const QString& statement) {
  const int at = int(page.indexOf(start));
  if (at < 0) {
    page.prepend(statement);
    return;
  }
  const int end = int(page.indexOf(u';', at));
  page.replace(at, (end < 0 ? int(page.size()) : end + 1) - at, statement);
}

}  // namespace

int TMyrel_Astro_2::ChartModelCode() const {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (w && w->Event && w->Event->Chart.HelioView) return 2;
  return Vars.ChartType;
}

void TMyrel_Astro_2::RunPageScript(const QString& script) {
  if (m_destroying || MainWindowClosing() || !m_currentBrowser || script.isEmpty()) return;
  m_currentBrowser->Page()->RunScript(script);
}

void TMyrel_Astro_2::SyncTabButtons() {
  if (m_destroying) return;
  // The pages keep the scroll state of their tab row themselves; nothing was scrolled here.
  RunTabRowScript(QStringLiteral("if (typeof createTabs === 'function') { createTabs(); }"));
}

void TMyrel_Astro_2::RegisterChartPage(int index, T_chartWin_* chartWin, bool activate) {
  if (!m_list->IsValidIndex(index) || !chartWin) return;
  m_list->SaveCurrentIndex();
  m_list->SetCurrentIndex(index);
  // The page's file name carries the chart's state: the window's tab follows it.
  const int tab = FindDocTab(index);
  m_list->SetCurrentPageUrl(chartWin->PageFile);
  if (tab >= 0) m_tabs[size_t(tab)].PageUrl = m_list->Record(index).PageUrl;
  m_pageGuideShown = false;
  // The page goes into the window's own tab, shown or not.
  TBrowserView* shownBrowser = m_currentBrowser;
  if (tab >= 0) m_currentBrowser = m_tabs[size_t(tab)].Browser;
  if (activate && tab >= 0) ShowTabAt(tab);
  ShowChartPage(index, m_list->Record(index).PageUrl, true);
  // A window shown is the current window; otherwise the callers find the window and
  // the tab they had before.
  if (activate && tab >= 0) {
    ActivateDocTab(index);
    return;
  }
  m_currentBrowser = shownBrowser;
  m_list->RestoreCurrentIndex();
}

void TMyrel_Astro_2::ShowChartPage(int n, const QString& page, bool navigate, const QString& otherPage) {
  if (!m_list->IsFormChart(-1)) return;
  const bool panelWasShown = Vars.ShowPanelInfos;
  BuildTabBarPage();
  const int current = m_list->GetCurrentIndex();
  if (current >= m_list->Count()) {
    m_list->NotifyMenus();
    return;
  }
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) {
    LoadWindowPage(page, true);
    SyncTabButtons();
    m_list->NotifyMenus();
    return;
  }
  try {
    TRecTheme& rec = m_list->Record(current);
    const QString toLoad = otherPage.isEmpty() ? page : otherPage;
    if (Vars.ZoomPosition < 0) Vars.ZoomPosition = 100;
    if (rec.ActiveWheel > w->LastPanelIndex()) rec.ActiveWheel = 0;
    const int wheel = rec.ActiveWheel;
    const QString t = QString::number(wheel);
    const QString baseName = m_list->WheelStateKey(n, wheel);
    const QString secondName = m_list->WheelShortKey(n, wheel);
    rec.Wheels[size_t(wheel)].Files[0].clear();
    const QString path = FileUrlToPath(rec.PageUrl.isEmpty() ? toLoad : rec.PageUrl);
    QString text = LoadFileToStr(path);
    if (!text.isEmpty()) {
      const QString infos = rec.Wheels[size_t(wheel)].Files.value(0);
      const QString statement = QStringLiteral("fileNameInfos[") + t + QStringLiteral("]=") +
                                JsStringLiteral(infos.isEmpty() ? QString() : PageRelativeUrl(infos)) + u';';
      ReplaceAllIn(QStringLiteral("/*fnameInfos") + t + QStringLiteral("*/"), statement, text);
      if (text.contains(QStringLiteral("fileNameInfos[") + t + QStringLiteral("]=\"")))
        ReplaceAssignment(text, QStringLiteral("fileNameInfos[") + t + QStringLiteral("]="), statement);
      ReplaceAssignment(text, QStringLiteral("baseName[") + t + QStringLiteral("]  ="),
                        QStringLiteral("baseName[") + t + QStringLiteral("]  =") + JsStringLiteral(UrlEncodeLatin1(baseName)) + u';');
      ReplaceAssignment(text, QStringLiteral("baseNameNZ[") + t + QStringLiteral("]="),
                        QStringLiteral("baseNameNZ[") + t + QStringLiteral("]=") + JsStringLiteral(UrlEncodeLatin1(secondName)) +
                            u';');
      SaveStrToFile(path, text);
    }
    if (navigate && !m_destroying) {
      m_navigating = true;
      const int tab = FindDocTab(current);
      if (tab >= 0) m_tabs[size_t(tab)].PageUrl = PathToFileUrl(path);
      TBrowserPage* browser = m_currentBrowser->Page();
      browser->LoadFile(path);
      if (!browser->WaitLoaded(15000)) {
        browser->load(QUrl(QStringLiteral("about:blank")));
        browser->WaitLoaded(2000);
        browser->LoadFile(path);
        browser->WaitLoaded(15000);
      }
      m_navigating = false;
      // The title is the shown window's: a page loaded behind it (a chart drawn again in its
      // hidden tab) leaves it as it is.
      TitleOfShownWindow();
      // The page file may have been written while the panel was closed: the panel
      // follows the setting as it is now.
      const QString script =
          QStringLiteral("infosVisibles=%1; ").arg(Vars.ShowPanelInfos ? QStringLiteral("true") : QStringLiteral("false")) +
          QStringLiteral("initializeJsChart(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
              .arg(Vars.OptionChartDrawDecl ? QStringLiteral("true") : QStringLiteral("false"))
              .arg(JsStringLiteral(QString(QChar::fromLatin1(w->WheelSetChar))))
              .arg(current)
              .arg(Vars.ZoomPosition)
              .arg(GetChartSplitterPos())
              .arg(ChartModelCode())
              .arg(Vars.ChartType == 4 ? QString::number(Vars.Roue90_Optionsincrement) : QStringLiteral("undefined"))
              .arg(Vars.Infos_En_Cours == 57 ? QStringLiteral("true") : QStringLiteral("false"))
              .arg(Vars.FormatCalendar)
              .arg(t)
              .arg(Vars.PasTransits) +
          QStringLiteral("; setZoomPosition(%1);").arg(Vars.ZoomPosition) +
          (Vars.ChartType == 4 ? QStringLiteral(" setChartModel(4); ") : QStringLiteral(" setChartModel(0); "));
      w->InitScript = script;
      RunPageScript(script);
      for (int k = 0; k <= 3; ++k) {
        QString box = QStringLiteral("<div class=\"iTransitDiv\">");
        bool any = false;
        for (const QString& line : w->TransitBoxLines[size_t(k)]) {
          if (line.isEmpty()) continue;
          box += u' ' + HtmlEscape(line) + QStringLiteral("<br />");
          any = true;
        }
        if (any) RunPageScript(QStringLiteral(" setBoxText(%1, %2); ").arg(k).arg(JsStringLiteral(box + QStringLiteral("</div>"))));
      }
      if (Vars.Infos_En_Cours == 32) RunPageScript(QStringLiteral("showHA(1)"));
      // The information panel beside the wheel: the wheel's stored page, else its kind's.
      PutInfoPanelHtml();
    }
    SyncTabButtons();
    const QString stored = rec.Wheels[size_t(wheel)].Files.value(0);
    if (!stored.isEmpty()) m_list->PushHistory(stored);
  } catch (...) {
  }
  QGuiApplication::restoreOverrideCursor();
  m_list->NotifyMenus();
  if (Vars.Infos_En_Cours == 57) RunPageScript(QStringLiteral("pageGuide();"));
  if (Vars.Infos_En_Cours == 32) RunPageScript(QStringLiteral("showHA(1);"));
  if (!panelWasShown) {
    // The page's own button flips the panel: set to shown first, the click leaves it as
    // the setting was (closed), and the page tells the setting so.
    Vars.ShowPanelInfos = true;
    RunPageScript(QStringLiteral("infosVisibles=true; $(\"#btn2\").click();"));
  }
  emit chartPageShown(current);
}

void TMyrel_Astro_2::LoadWindowPage(const QString& page, bool navigate) {
  if (m_list->Count() == 0 || m_destroying) return;
  PumpMessages20ms();
  m_list->SetCurrentPageUrl(FileUrlToPath(page));
  BuildTabBarPage();
  const QString path = FileUrlToPath(page);
  const int current = m_list->GetCurrentIndex();
  try {
    if (navigate) {
      const int tab = FindDocTab(current);
      if (tab >= 0) m_tabs[size_t(tab)].PageUrl = PathToFileUrl(path);
      if (QFileInfo::exists(path)) {
        m_currentBrowser->Page()->LoadFile(path);
        m_currentBrowser->Page()->WaitLoaded(15000);
      } else {
        ShowErrorBox(FormatResTextNum(2773, QDir::toNativeSeparators(path)));
      }
      TitleOfShownWindow();
      if (m_list->IsValidIndex(current))
        if (TWindowObject* object = m_list->Record(current).Object) object->PageLoaded();
      RunPageScript(QStringLiteral("if (typeof setNumWindow === 'function') { setNumWindow(%1); }").arg(current));
    }
  } catch (...) {
  }
  const int kind = m_list->WindowKindAt(current);
  if (kind > 20 || path.toLower().contains(QLatin1String("tableausymboles")) ||
      path.toLower().contains(QLatin1String("shadbalas")))
    RunPageScript(QStringLiteral("if (typeof setNumWindow === 'function') { setNumWindow(%1); }").arg(current));
  SyncTabButtons();
  QGuiApplication::restoreOverrideCursor();
  m_list->NotifyMenus();
}

void TMyrel_Astro_2::ShowWinInfos(const QString& pageText) {
  if (m_destroying || !Vars.ShowPanelInfos) return;
  if (m_list->IsValidIndex(m_list->GetCurrentIndex())) {
    TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
    rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))].InfoPage = pageText;
  }
  if (Vars.Infos_En_Cours == 57) RunPageScript(QStringLiteral("pageGuide()"));
}
