#pragma once
// What a page of the language folder asks by navigating: the address after the folder's
// own (words of the folder never count), and the size report of a dialog's page.
#include <QString>

class QUrl;

// The decoded address of `url` after the language folder's address (the whole address
// when it lies elsewhere).
QString PageCommandOfAddress(const QUrl& url);
// "scroll_" + the height in three characters + "§" + the width (up to 13 characters):
// true with both numbers when `command` holds such a report.
bool ReadPageSizeReport(const QString& command, int& height, int& width);
