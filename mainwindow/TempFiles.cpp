#include "mainwindow/TempFiles.h"

#include "foundation/Folders.h"
#include "foundation/StringUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The two language folders the program writes into (the French one, then the English one).
QStringList LanguageFolders() {
  const QString res = ResourcesFolder();
  if (res.isEmpty()) return {};
  return {res + QStringLiteral("FR/"), res + QStringLiteral("EN/")};
}

bool InLanguageFolder(const QString& path) {
  const QString dir = QFileInfo(path).absolutePath() + u'/';
  for (const QString& folder : LanguageFolders())
    if (QDir::cleanPath(dir).compare(QDir::cleanPath(folder), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool OlderThan64Days(const QFileInfo& info) {
  const QDateTime written = info.lastModified();
  if (!written.isValid()) return false;  // a time that cannot be read leaves the file alone
  return written.msecsTo(QDateTime::currentDateTime()) > qint64(64) * 86400 * 1000;
}

QStringList RemoveAll(const QStringList& files) {
  QStringList removed;
  for (const QString& f : files)
    if (QFile::remove(f)) removed << f;
  return removed;
}

}  // namespace

QStringList MatchingFiles(const QString& folder, const QString& pattern) {
  QStringList out;
  if (folder.isEmpty()) return out;
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
  const QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden))
    if (re.match(info.fileName()).hasMatch()) out << info.absoluteFilePath();
  return out;
}

bool IsProgramTemporaryFile(const QString& path) {
  if (path.isEmpty() || !InLanguageFolder(path)) return false;
  const QString name = QFileInfo(path).fileName().toLower();
  return name.startsWith(QLatin1String("__tempfile")) || name.contains(QLatin1String("_tempfile_")) ||
         IsTempHtmlName(QFileInfo(path).fileName()) || name.contains(QLatin1String("filetosend")) ||
         name.contains(QLatin1String("charttosend")) || name.startsWith(QLatin1String("_chartwin_"));
}

QStringList DeleteTemporaryFiles() {
  // Each row: a pattern of the language folder and whether only files older than
  // 64 days go. The chart folders and the data folder are the user's: nothing of
  // theirs is swept, whatever its name.
  struct Rule {
    const char* pattern;
    bool onlyOld;
  };
  static const Rule rules[] = {
      {"__tempfile__*.*", true},     {"*_infos.txt", false},       {"*__AstroCharts__*.html", true},
      {"*charttosend*.*", false},    {"*filetosend*.*", false},    {"*html_kestarine_6*.*", false},
      {"File*.htm", true},           {"GenEphem*.html", false},    {"__AstroCharts___*.htm", false},
      {"change-text*.htm", false},   {"baseInterp_*.htm", false},
  };
  QStringList doomed;
  for (const QString& folder : LanguageFolders()) {
    for (const Rule& rule : rules) {
      for (const QString& file : MatchingFiles(folder, QLatin1String(rule.pattern))) {
        const QFileInfo info(file);
        // Aspect tables are rebuilt at each opening: theirs go whatever their age.
        const bool aspectTable = rule.pattern == rules[0].pattern &&
                                 info.fileName().toLower().contains(QLatin1String("tabaspects"));
        if (rule.onlyOld && !aspectTable && !OlderThan64Days(info)) continue;
        if (!doomed.contains(file)) doomed << file;
      }
    }
  }
  return RemoveAll(doomed);
}

QStringList SweepTempFiles() {
  QStringList doomed;
  const QString folder = LanguageFolder();
  doomed << MatchingFiles(folder, QStringLiteral("*_tempfile_*.*"));
  // Hot-spot maps are named like the other temporary files; a map of the
  // installation (none ships today) is never one of them.
  for (const QString& f : MatchingFiles(folder, QStringLiteral("*.json")))
    if (IsProgramTemporaryFile(f) && !doomed.contains(f)) doomed << f;
  for (const QString& f : MatchingFiles(folder, QStringLiteral("*_file_tosend*.*")))
    if (!doomed.contains(f)) doomed << f;
  return RemoveAll(doomed);
}

QStringList DeleteTitleTempPages() {
  const QString folder = LanguageFolder();
  QStringList doomed = MatchingFiles(folder, TempHtmlPrefix().section(u'_', 0, -2) + QStringLiteral("*.*"));
  doomed << MatchingFiles(folder, QStringLiteral("_chartWin_*.*"));
  return RemoveAll(doomed);
}

QStringList DeleteTransitTempPages() {
  const QString folder = LanguageFolder();
  QStringList doomed = MatchingFiles(folder, QStringLiteral("__TempFile__Transits*.*"));
  doomed << MatchingFiles(folder, QStringLiteral("__TempFile_base_Transits*.*"));
  return RemoveAll(doomed);
}
