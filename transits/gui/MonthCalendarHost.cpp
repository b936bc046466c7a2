#include "transits/gui/MonthCalendarHost.h"

#include "foundation/WindowObject.h"
#include "foundation/gui/WindowService.h"
#include "platform/gui/BrowserPage.h"
#include "transits/MonthCalendar.h"

#include <QPointer>

#include <memory>

namespace {

class TMainCalendarHost : public TCalendarHost {
 public:
  void ShowWaitPage(const QString& pageFile) override {
    // The wait page gets a tab of its own, which the calendar's page takes over once
    // the month is computed (or which goes when it could not be).
    TWindowService* main = WindowService();
    waitTab_ = main ? main->OpenPageTab(pageFile) : nullptr;
    if (waitTab_) waitTab_->Page()->WaitLoaded();
  }

  TWindowId AddWindow(TWinCalendar* calendar, const QString& title, const QString& pageFile,
                      const QString& kindName) override {
    // Without a main window the calendar stays its caller's.
    TWindowService* main = WindowService();
    if (!main || !calendar) return 0;
    TNewTab tab;
    tab.Slot = SlotWinCalendar;
    tab.KindName = kindName;
    tab.Title = title;
    tab.PageFile = pageFile;
    tab.Description = calendar->Description;
    // The tab of the wait page, when still open, becomes the calendar's.
    const TWindowId id = main->OpenWindowInPageTab(waitTab_, std::unique_ptr<TWindowObject>(calendar), tab);
    waitTab_ = nullptr;
    main->SyncTabRow();
    return id;
  }

  void SetWindowTitle(TWindowId id, const QString& title) override {
    if (TWindowService* main = WindowService()) main->RetitleWindow(id, title);
  }

  void RunScript(TWindowId id, const QString& script) override {
    TWindowService* main = WindowService();
    TBrowserView* browser = main ? main->WindowBrowser(id) : nullptr;
    // In order, each once the one before has run: the part files the scripts load are
    // replaced by the next command.
    if (browser) browser->Page()->RunScriptAndWait(script);
  }

  bool ActivateWindow(const QString& kindName, const QString& description) override {
    TWindowService* main = WindowService();
    return main && ActivateOpenWindowOfKind(*main, kindName, description);
  }

  void ShowHelp(int topic) override {
    if (TWindowService* main = WindowService()) main->ShowHelp(topic);
  }

  void DropWaitPage() override {
    TWindowService* main = WindowService();
    if (main && waitTab_) main->ClosePageTab(waitTab_);
    waitTab_ = nullptr;
  }

 private:
  QPointer<TBrowserView> waitTab_;
};

std::unique_ptr<TMainCalendarHost> g_calendarHost;

}  // namespace

void InstallMonthCalendarHost() {
  g_calendarHost = std::make_unique<TMainCalendarHost>();
  InstallCalendarHost(g_calendarHost.get());
}

void RemoveMonthCalendarHost() {
  if (CalendarHost() == g_calendarHost.get()) InstallCalendarHost(nullptr);
  g_calendarHost.reset();
}
