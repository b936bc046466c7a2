#include "transits/gui/TransitsWindows.h"

#include "foundation/gui/WindowRegistry.h"
#include "transits/gui/LunarCalendar.h"
#include "transits/gui/MonthCalendarCommands.h"
#include "platform/WindowMessages.h"

void RegisterTransitsWindows(TWindowRegistry& registry) {
  // The lunar calendar of the chart shown, placed by the frame among the chart commands.
  TWindowRegistration lunar;
  lunar.Kinds = {QStringLiteral("moonCal")};
  lunar.MenuCommands = {
      {QStringLiteral("Calendrierlunaire1"), QStringLiteral("Calculs1"), [](const QString&) { Calendrierlunaire1Click(); }, true}};
  registry.Register(std::move(lunar));

  // The month calendar of the chart shown: its page's commands run on it once the
  // navigation is refused.
  TWindowRegistration month;
  month.Kinds = {QStringLiteral("CalendarMonth")};
  month.MenuCommands = {{QStringLiteral("Calcendrier1"), QStringLiteral("Transits1"),
                         [](const QString&) { OpenMonthCalendarOfCurrentChart(); }, true}};
  month.Messages = {{WM_MONTHCALENDAR, HandleMonthCalendarMessage}};
  month.PageRoute.Routed = true;
  month.PageRoute.Dispatch = DispatchMonthCalendarCommand;
  registry.Register(std::move(month));
}
