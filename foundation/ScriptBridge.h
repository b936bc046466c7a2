#pragma once
// Scripts for the pages and the small waits around them. Pages are changed by
// running JavaScript in them; a window that has no browser of its own asks the
// main window to run a script in the page of its current tab (WM_RUNSCRIPT).
// Waiting is done by letting events run, so any handler of the program may run
// inside these calls.
#include <QString>

// Set while the main window is being destroyed: scripts are then dropped.
void SetMainWindowClosing(bool closing);
bool MainWindowClosing();

// Sends WM_RUNSCRIPT with the script to the main window and returns once it has
// run, then lets pending events run. An empty script does nothing.
void RunScriptInMain(const QString& script);
// Posts WM_RUNSCRIPT: the script runs later, in message order.
void PostScriptToMain(const QString& script);
// Asks the main window to check whether any window is still open.
void PostNoChartCheck();
void PostNoChartCheck2();

// Handles one pending event, when there is one.
void PumpOneMessage();
// Waits for the next events and handles them.
void WaitOneMessage();
// Six rounds of handling pending events and waiting 3 ms (events run meanwhile).
void PumpMessagesSix();
// Rounds of PumpMessagesSix until at least 20 ms have passed.
void PumpMessages20ms();
// Lets events run for `ms` milliseconds.
void PumpMessagesFor(int ms);

// The text as a complete JavaScript string literal (double quotes included):
// the one way to put any text into a script. Besides the escapes of JSON, the
// line separators U+2028 and U+2029, "<", ">" and "&" are written as \u escapes,
// so that the literal can stand in an inline <script> block as it is (no
// "</script>" or "<!--" can appear in it). In an HTML attribute (onclick="…")
// it is HtmlEscape'd like any attribute value.
QString JsStringLiteral(const QString& text);
QString BoolToText(bool value);
QString BoolToText2(bool value);
// Whether the trimmed text is exactly "true".
bool IsTrueText(const QString& text);
// Whether a navigation address names one of the resource folders themselves
// ("aides", "ressources", "rsc") or no file at all: a click that would show a
// folder, which the browsers cancel.
bool IsResourceFolderUrl(const QString& url);
