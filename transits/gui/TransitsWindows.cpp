#include "transits/gui/TransitsWindows.h"

#include "foundation/Folders.h"
#include "foundation/gui/WindowRegistry.h"
#include "texts/InterpAspects.h"
#include "transits/gui/TransitsWindow.h"
#include "transits/gui/LunarCalendar.h"
#include "transits/gui/MonthCalendarCommands.h"
#include "transits/gui/ThreeMonthsCommands.h"
#include "platform/WindowMessages.h"

void RegisterTransitsWindows(TWindowRegistry& registry) {
  // The lunar calendar of the chart shown, among the chart views after the classic chart.
  TWindowRegistration lunar;
  lunar.Kinds = {QStringLiteral("moonCal")};
  lunar.MenuCommands = {
      {QStringLiteral("Calendrierlunaire1"), QStringLiteral("Calculs1"), [](const QString&) { Calendrierlunaire1Click(); }, true,
       {.After = QStringLiteral("Carteclassique1")}}};
  registry.Register(std::move(lunar));

  // The month calendar of the chart shown: its page's commands run on it once the
  // navigation is refused.
  TWindowRegistration month;
  month.Kinds = {QStringLiteral("CalendarMonth")};
  month.MenuCommands = {{QStringLiteral("Calcendrier1"), QStringLiteral("Transits1"),
                         [](const QString&) { OpenMonthCalendarOfCurrentChart(); }, true,
                         {.After = QStringLiteral("TransitsListedaspects1")}}};
  month.Messages = {{WM_MONTHCALENDAR, HandleMonthCalendarMessage}};
  month.PageRoute.Routed = true;
  month.PageRoute.Act = [](const TRoutedCommand& command) { return DispatchMonthCalendarCommand(command.Address); };
  registry.Register(std::move(month));

  // The three-month reading of the chart shown. Its message and its page's commands come
  // to it first: the readings' handler would take the message, and the shared commands
  // (closing a tab among them) are the reading's own in its page.
  TWindowRegistration threeMonths;
  threeMonths.Kinds = {QStringLiteral("3Months")};
  threeMonths.MenuCommands = {{QStringLiteral("ransitspour3mois1"), QStringLiteral("Transits1"),
                               [](const QString&) { OpenThreeMonthsOfCurrentChart(); }, true,
                               {.After = QStringLiteral("Calcendrier1")}}};
  threeMonths.Messages = {{WM_CALCTRANSITS, HandleThreeMonthsMessage, {}, true}};
  threeMonths.PageRoute.Routed = true;
  threeMonths.PageRoute.OwnPrefix = 5;
  threeMonths.PageRoute.First = true;
  registry.Register(std::move(threeMonths));
}

void InstallTransitAspectReader() {
  TTransitsWindows::InstallAspectReader([](TAstroEvent& chart, int first, int second, int) {
    int counter = 0;
    return FileUrlToPath(BuildAspectInterpretation(chart, false, first, second, -1, counter, QString()));
  });
}
