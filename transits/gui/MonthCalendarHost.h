#pragma once
// The month calendar's side of the main window: its tab (first the wait page, then the
// calendar's own page), its title and the scripts it runs in its page, asked of the main
// window through the window service. The commands that open it and hand it its page's
// commands are the calendar's (MonthCalendarCommands.h).

// Installs the host the calendars talk to; Remove takes it away again.
void InstallMonthCalendarHost();
void RemoveMonthCalendarHost();
