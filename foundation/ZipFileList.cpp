#include "foundation/ZipFileList.h"

#include "foundation/Folders.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFileInfo>

bool ZipFileList(const QString& fileList, const QString& archivePath) {
  const QString languageFolder = QDir::cleanPath(QFileInfo(LangResPath(QString())).absoluteFilePath()) + QLatin1Char('/');
  std::vector<TZipEntry> entries;
  for (const QString& item : fileList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString path = QFileInfo(item.trimmed()).absoluteFilePath();
    QString name = path.startsWith(languageFolder, Qt::CaseInsensitive) ? path.mid(languageFolder.size())
                                                                         : QFileInfo(path).fileName();
    if (!IsSafeArchiveName(name))
      name = QFileInfo(path).fileName();
    entries.push_back({name, path, {}});
  }
  return WriteZipArchive(archivePath, entries);
}
