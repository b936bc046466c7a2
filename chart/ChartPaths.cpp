/*
 * Finds language-folder files by exact name first, then by a scan ignoring case.
 */
#include "chart/ChartPaths.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/Folders.h"
#include "foundation/ResTexts.h"

QString LanguageFolderFile(const QString &fileName)
{
  const QString direct = LangResPath(fileName);
  if (fileName.isEmpty() || QFileInfo::exists(direct)) return direct;
  const QFileInfo wanted(direct);
  const QDir dir(wanted.absolutePath());
  const QString lower = wanted.fileName().toLower();
  for (const QString &entry : dir.entryList(QDir::Files))
    if (entry.toLower() == lower) return dir.filePath(entry);
  // Without a match the path is still returned, so a result does not prove the file exists.
  return direct;
}

QString DefaultFileWord() { return DefaultWord(); }
