#include "transits/gui/MonthCalendarCommands.h"

#include "foundation/HtmlUtils.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "transits/MonthCalendar.h"
#include "transits/gui/DateMonthYearDlg.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

// The calendar window in front; nullptr when the current window is another.
const TOpenWindow* CurrentCalendar(const std::vector<TOpenWindow>& windows) {
  for (const TOpenWindow& w : windows)
    if (w.Current) return dynamic_cast<TWinCalendar*>(w.Object) ? &w : nullptr;
  return nullptr;
}

}  // namespace

void OpenMonthCalendarOfCurrentChart() {
  TWindowService* main = WindowService();
  if (!main) return;
  TAstroEvent* chart = main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  if (!chart || !CalendarHost()) return;
  OpenMonthCalendar(*chart, &AskMonthAndYear);
  // A month that could not be computed leaves no wait page behind.
  if (CalendarHost()) CalendarHost()->DropWaitPage();
  main->SetCaption(StripHtmlTags(HtmlToAccents(main->CurrentTitle())));
  main->RefreshMenus();
}

bool DispatchMonthCalendarCommand(const QString& url) {
  TWindowService* main = WindowService();
  if (!main) return false;
  const std::vector<TOpenWindow> windows = main->OpenWindows();
  const TOpenWindow* calendar = CurrentCalendar(windows);
  if (!calendar) return false;
  const QUrl target(url);
  // A link to one of the program's pages loads it.
  if (target.isLocalFile() && QFileInfo(target.toLocalFile()).isFile()) return false;
  QString command = target.fileName();
  if (target.hasFragment()) command += u'#' + target.fragment();
  // The command rewrites the page's parts: it runs once the navigation is refused, on
  // the calendar still open then.
  const TWindowId id = calendar->Id;
  QPointer<QWidget> owner(main->DialogParent());
  QMetaObject::invokeMethod(
      owner.data(),
      [owner, id, command] {
        if (!owner || !WindowService()) return;
        for (const TOpenWindow& w : WindowService()->OpenWindows())
          if (w.Id == id && w.Object) {
            w.Object->HandleCommand(command);
            return;
          }
      },
      Qt::QueuedConnection);
  return true;
}

bool HandleMonthCalendarMessage(const TMessage& message) {
  if (message.id != WM_MONTHCALENDAR) return false;
  OpenMonthCalendarOfCurrentChart();
  return true;
}
