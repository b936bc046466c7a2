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
  void DropWaitPage() override {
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
