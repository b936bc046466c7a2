// Writes a desktop entry from its template at install time, the way the program writes
// the user's menu entry: desktop_entry TEMPLATE PROGRAM ICON OUTPUT.
#include "platform/DesktopEntry.h"
#include "platform/FileReplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) {
    std::fprintf(stderr, "usage: desktop_entry TEMPLATE PROGRAM ICON OUTPUT\n");
    return 2;
  }
  QFile source(args[1]);
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "desktop_entry: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  const QString entry = FillDesktopEntry(QString::fromUtf8(source.readAll()), args[2], args[3]);
  QDir().mkpath(QFileInfo(args[4]).absolutePath());
  QString error;
  if (!ReplaceFileContents(args[4], entry.toUtf8(), &error)) {
    std::fprintf(stderr, "desktop_entry: cannot write %s: %s\n", qPrintable(args[4]), qPrintable(error));
    return 1;
  }
  return 0;
}
