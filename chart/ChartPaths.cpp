#include "chart/ChartPaths.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/Language.h"

namespace {

QString LanguageFolder()
{
  QString base = qEnvironmentVariable("MYREL_BASE_DIR");
  if (base.isEmpty()) base = QDir::currentPath() + "/myrel2";
  return base + "/Ressources/" + (Language() == LangEnglish ? "EN" : "FR") + "/";
}

}  // namespace

QString LanguageFolderFile(const QString &fileName)
{
  const QString folder = LanguageFolder();
  if (fileName.isEmpty()) return folder;
  const QString direct = folder + fileName;
  if (QFileInfo::exists(direct)) return direct;
  const QFileInfo wanted(direct);
  const QDir dir(wanted.absolutePath());
  const QString lower = wanted.fileName().toLower();
  for (const QString &entry : dir.entryList(QDir::Files))
    if (entry.toLower() == lower) return dir.filePath(entry);
  return direct;
}

QString DefaultFileWord()
{
  return Language() == LangEnglish ? QStringLiteral("default") : QStringLiteral("defaut");
}
