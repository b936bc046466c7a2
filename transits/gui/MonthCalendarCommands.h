#pragma once
// The month calendar's commands: the menu command that opens it for the chart of the
// current tab, the commands of its page and the message that opens it.
#include <QString>

struct TMessage;

// "Calendrier mensuel": the calendar of the current chart window (its open calendar
// comes to the front; otherwise the month and year are asked and the month computed).
void OpenMonthCalendarOfCurrentChart();

// A navigation of the current tab's page when that tab is a calendar: true when the
// navigation is a command of the calendar (it runs once the navigation is refused).
bool DispatchMonthCalendarCommand(const QString& url);

// WM_MONTHCALENDAR; true when the message was that one.
bool HandleMonthCalendarMessage(const TMessage& message);
