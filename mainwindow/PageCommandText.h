#pragma once
// The command a page sent: the last part of the address it navigated to, decoded.
// Pages send commands as relative addresses ("closewindow_3", or through the
// script helper _navigate, which encodes the whole command as one part, so that a
// command holding a file address stays whole).
#include <QString>
#include <QVariantMap>

QString PageCommandText(const QString& url);
// The request of a reading a page asks for (a point in a sign or house, or two points),
// copied into the message that carries it.
QVariantMap InterpRequest(int mode, int first, int signOrHouse, int aspect, int second, const QString& title1,
                          const QString& title2);
