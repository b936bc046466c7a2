#include "mainwindow/MonthCalendarHost.h"

#include "chart/ChartKindNames.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "transits/MonthCalendar.h"
#include "transits/gui/DateMonthYearDlg.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {

class TMainCalendarHost : public TCalendarHost {
 public:
  explicit TMainCalendarHost(TMyrel_Astro_2& window) : window_(window) {}

  void ShowWaitPage(const QString& pageFile) override {
    // The wait page gets a tab of its own, which the calendar's page takes over once
    // the month is computed (or which goes when it could not be).
    window_.AddPageTab(PathToFileUrl(pageFile));
    waitTab_ = window_.CurrentBrowser();
    if (waitTab_) waitTab_->Page()->WaitLoaded();
  }

  TWindowId AddWindow(TWinCalendar* calendar, const QString& title, const QString& pageFile,
                      const QString& kindName) override {
    TThemesList& list = window_.Windows();
    const int index = list.AddWindowInSlot(title, SlotWinCalendar, kindName, PathToFileUrl(pageFile),
                                           std::unique_ptr<TWindowObject>(calendar));
    list.SetDescription(index, calendar->Description, QString());
    const TWindowId id = list.Record(index).Id;
    const int waitTab = WaitTabIndex();
    if (waitTab >= 0) {
      // The tab of the wait page becomes the calendar's.
      window_.ShowDocTab(waitTab);
      SendToMain(WM_UPDATETABOFWINDOW, QVariant::fromValue(id), 0);
      waitTab_ = nullptr;
      window_.CurrentBrowser()->Page()->LoadFile(pageFile);
    } else {
      window_.AddDocTab(index, true, list.Record(index).PageUrl);
    }
    window_.CurrentBrowser()->Page()->WaitLoaded();
    list.SetCurrentIndex(list.IndexOfId(id));
    BuildTabBarPage();
    window_.SyncTabButtons();
    return id;
  }

  void SetWindowTitle(TWindowId id, const QString& title) override {
    TThemesList& list = window_.Windows();
    const int index = list.IndexOfId(id);
    if (index < 0) return;
    list.Record(index).Title = title;
    if (index == list.GetCurrentIndex()) window_.setWindowTitle(StripHtmlTags(HtmlToAccents(title)));
  }

  void RunScript(TWindowId id, const QString& script) override {
    const int index = window_.Windows().IndexOfId(id);
    const int tab = index < 0 ? -1 : window_.FindDocTab(index);
    if (tab < 0) return;
    // In order, each once the one before has run: the part files the scripts load are
    // replaced by the next command.
    window_.Tab(tab).Browser->Page()->RunScriptAndWait(script);
  }

  bool ActivateWindow(const QString& kindName, const QString& description) override {
    TThemesList& list = window_.Windows();
    for (int i = 0; i < list.Count(); ++i) {
      const TRecTheme& rec = list.Record(i);
      if (rec.KindName != kindName || rec.Description != description) continue;
      window_.ActivateDocTab(i);
      return true;
    }
    return false;
  }

  void ShowHelp(int topic) override { window_.ShowHelp(topic); }

  // The wait page's tab when it is still open; -1 otherwise.
  int WaitTabIndex() const {
    for (int i = 0; waitTab_ && i < window_.TabCount(); ++i)
      if (window_.Tab(i).Browser == waitTab_) return i;
    return -1;
  }
  void DropWaitTab() {
    const int tab = WaitTabIndex();
    waitTab_ = nullptr;
    if (tab >= 0) window_.RemoveDocTabAt(tab);
  }

 private:
  TMyrel_Astro_2& window_;
  QPointer<TBrowserView> waitTab_;
};

std::unique_ptr<TMainCalendarHost> g_calendarHost;

}  // namespace

void InstallMonthCalendarHost(TMyrel_Astro_2& window) {
  g_calendarHost = std::make_unique<TMainCalendarHost>(window);
  InstallCalendarHost(g_calendarHost.get());
}

void RemoveMonthCalendarHost() {
  if (CalendarHost() == g_calendarHost.get()) InstallCalendarHost(nullptr);
  g_calendarHost.reset();
}

void OpenMonthCalendarOfCurrentChart(TMyrel_Astro_2& window) {
  TThemesList& list = window.Windows();
  TAstroEvent* chart = list.IsFormChart(-1) ? list.GetChartEvent(-1) : nullptr;
  if (!chart || !g_calendarHost) return;
  OpenMonthCalendar(*chart, &AskMonthAndYear);
  // A month that could not be computed leaves no wait page behind.
  g_calendarHost->DropWaitTab();
  window.setWindowTitle(StripHtmlTags(HtmlToAccents(list.GetCurrentTitle())));
  list.NotifyMenus();
}

bool DispatchMonthCalendarCommand(TMyrel_Astro_2& window, const QString& url) {
  TThemesList& list = window.Windows();
  if (!list.IsValidIndex(list.GetCurrentIndex())) return false;
  const TRecTheme& rec = list.Record(list.GetCurrentIndex());
  if (rec.ObjectSlot != SlotWinCalendar || !rec.Object) return false;
  const QUrl target(url);
  // A link to one of the program's pages loads it.
  if (target.isLocalFile() && QFileInfo(target.toLocalFile()).isFile()) return false;
  QString command = target.fileName();
  if (target.hasFragment()) command += u'#' + target.fragment();
  // The command rewrites the page's parts: it runs once the navigation is refused, on
  // the calendar still open then.
  const TWindowId id = rec.Id;
  QPointer<TMyrel_Astro_2> owner(&window);
  QMetaObject::invokeMethod(
      &window,
      [owner, id, command] {
        if (!owner) return;
        TThemesList& windows = owner->Windows();
        const int index = windows.IndexOfId(id);
        if (index >= 0 && windows.Record(index).Object) windows.Record(index).Object->HandleCommand(command);
      },
      Qt::QueuedConnection);
  return true;
}

bool HandleMonthCalendarMessage(TMyrel_Astro_2& window, const TMessage& message) {
  if (message.id != WM_MONTHCALENDAR) return false;
  OpenMonthCalendarOfCurrentChart(window);
  return true;
}
