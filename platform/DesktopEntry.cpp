/*
 * Fills the menu entry template with an escaped command line and stores the result in the user's
 * applications folder. Escaping comes before the text is put together, and the writer saves the
 * text as it gets it. No function keeps state between calls, and an entry already present ends the
 * write before anything is touched.
 */
#include "platform/DesktopEntry.h"

#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DesktopExecArgument(const QString& path) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  QString arg;
  bool quote = false;
  for (const QChar c : path) {
    if (reserved.contains(c)) quote = true;
    // The field codes start with "%": a literal one is doubled.
    if (c == u'%') arg += u'%';
    // Inside quotes these four take a backslash.
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') arg += u'\\';
    arg += c;
  }
  // For /opt/a $b the loop gives /opt/a \$b, the quotes go round it, and the doubling below makes
  // \\$, which is read back first as \$ and then as $.
  if (quote) arg = u'"' + arg + u'"';
  // The value is a string of the entry, whose own escape of the backslash comes last.
  arg.replace(u'\\', QStringLiteral("\\\\"));
  return arg;
}

QString FillDesktopEntry(const QString& templateText, const QString& program, const QString& icon,
                         const QString& baseFolder) {
  QString text = templateText;
  QString exec = DesktopExecArgument(program);
  if (!baseFolder.isEmpty())
    exec = QStringLiteral("env ") + DesktopExecArgument(QStringLiteral("MYREL_BASE_DIR=") + QDir::cleanPath(baseFolder)) +
           u' ' + exec;
  text.replace(QStringLiteral("@EXEC@"), exec);
  text.replace(QStringLiteral("@ICON@"), icon);
  return text;
}

QStringList DesktopApplicationFolders(const QStringList& extraDataFolders) {
  QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
  for (const QString& data : extraDataFolders) {
    // Cleaning makes /usr/share/ and /usr/share give the same text, so the duplicate check can
    // compare strings.
    const QString folder = QDir::cleanPath(data + QStringLiteral("/applications"));
    if (!folders.contains(folder)) folders << folder;
  }
  return folders;
}

TMenuEntryResult WriteUserMenuEntry(const QString& fileName, const QString& text, const QStringList& folders) {
  for (const QString& folder : folders)
    if (QFileInfo::exists(QDir(folder).filePath(fileName))) return TMenuEntryResult::AlreadyThere;
  const QString own = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
  if (own.isEmpty() || !QDir().mkpath(own)) return TMenuEntryResult::Failed;
  const QString path = QDir(own).filePath(fileName);
  // The given folders need not include the user's own, where the write below would replace an
  // existing entry.
  if (QFileInfo::exists(path)) return TMenuEntryResult::AlreadyThere;
  return ReplaceFileContents(path, text.toUtf8()) ? TMenuEntryResult::Written : TMenuEntryResult::Failed;
}
