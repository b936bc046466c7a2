#pragma once
// The main window's side of the month calendar: its tab (first the wait page, then the
// calendar's own page), its title, the scripts it runs in its page, the commands of its
// page and the menu command that opens it for the chart of the current tab.
#include <QString>

class TMyrel_Astro_2;
struct TMessage;

// Installs the host the calendars of `window` talk to; Remove takes it away again.
void InstallMonthCalendarHost(TMyrel_Astro_2& window);
void RemoveMonthCalendarHost();

// "Calendrier mensuel": the calendar of the current chart window (its open calendar
// comes to the front; otherwise the month and year are asked and the month computed).
void OpenMonthCalendarOfCurrentChart(TMyrel_Astro_2& window);

// A navigation of the current tab's page when that tab is a calendar: true when the
// navigation is a command of the calendar (it runs once the navigation is refused).
bool DispatchMonthCalendarCommand(TMyrel_Astro_2& window, const QString& url);

// WM_MONTHCALENDAR; true when the message was that one.
bool HandleMonthCalendarMessage(TMyrel_Astro_2& window, const TMessage& message);
