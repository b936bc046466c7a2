#pragma once
// The command a page sent: the last part of the address it navigated to, decoded.
// Pages send commands as relative addresses ("closewindow_3", or through the
// script helper _navigate, which encodes the whole command as one part, so that a
// command holding a file address stays whole).
#include <QString>

QString PageCommandText(const QString& url);
