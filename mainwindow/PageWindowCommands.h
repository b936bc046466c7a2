#pragma once
// What the pages ask of the windows and tabs that hold them: finding text in the
// page shown, and the page made standalone for saving or sending.
#include <QString>

// The script that marks, in the page shown, every occurrence of `text` (case
// ignored) after removing the marks of an earlier search, scrolls to the first
// one, and answers the number of occurrences marked.
QString FindMarksScript(const QString& text);

// A standalone XHTML page holding `bodyText` under `title`, written in the
// language folder under a new "NNNNN_file_tosend.htm" name (an existing file
// is never replaced); its full name, empty when it could not be written.
QString BuildSendableHtmlFile(const QString& title, const QString& bodyText);
