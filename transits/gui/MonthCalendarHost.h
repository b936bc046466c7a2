#pragma once
// The main window's side of the month calendar: its tab (first the wait page, then the
// calendar's own page), its title and the scripts it runs in its page. The commands that
// open it and hand it its page's commands are the calendar's (transits/gui/MonthCalendarCommands.h).
class TMyrel_Astro_2;

// Installs the host the calendars of `window` talk to; Remove takes it away again.
void InstallMonthCalendarHost(TMyrel_Astro_2& window);
void RemoveMonthCalendarHost();
