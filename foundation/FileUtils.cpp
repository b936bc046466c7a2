#include "foundation/FileUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"

namespace {

QString Slashes(QString path) {
  path.replace(u'\\', u'/');
  return path;
}

QStringList SplitFileList(const QString& list) {
  QStringList out;
  for (const QString& item : list.split(u';', Qt::SkipEmptyParts)) {
    const QString path = Slashes(item.trimmed());
    if (!path.isEmpty()) out << path;
  }
  return out;
}

const QString kGlyphFont = QStringLiteral("Myrel4AstroFont");

}  // namespace

QString LoadFileToStr(const QString& path) {
  if (!QFileInfo::exists(path)) return QString();
  const std::optional<QString> text = ReadTextFile(path);
  if (!text) return QString();
  QString out = *text;
  out.replace(QStringLiteral("Myrel2AstroFont"), kGlyphFont, Qt::CaseInsensitive);
  out.replace(QStringLiteral("Myrel3AstroFont"), kGlyphFont, Qt::CaseInsensitive);
  return out;
}

bool SaveStrToFile(const QString& path, const QString& text) { return WriteTextFile(path, text); }

bool LoadTextResource(const QString& name, QStringList& list) {
  list.clear();
  QString path = QStringLiteral(":/") + name;
  if (!QFileInfo::exists(path)) path = DataFolder() + name;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QString text = DecodeTextBytes(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  list = text.split(u'\n');
  if (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
  return true;
}

bool ResaveForPrint(const QString& path, QString& printPath) {
  printPath = path;
  printPath.replace(QStringLiteral("fond.jpg"), QStringLiteral("fblanc.jpg"), Qt::CaseInsensitive);
  QString text = LoadFileToStr(path);
  text.replace(QStringLiteral("fond.jpg"), QStringLiteral("fblanc.jpg"), Qt::CaseInsensitive);
  return SaveStrToFile(printPath, text);
}

void CopyFileReplacing(const QString& search, const QString& replacement, const QString& source, QString& target,
                       const QString& targetPath) {
  QString text = LoadFileToStr(source);
  if (!search.isEmpty()) text.replace(search, replacement, Qt::CaseInsensitive);
  target = targetPath;
  SaveStrToFile(target, text);
}

void SetCssFontFamily(const QString& path, const QString& font, QString& previous) {
  if (!QFileInfo::exists(path) || font.isEmpty()) return;
  QString source = path;
  const QString slashed = Slashes(path);
  if (slashed.contains(QStringLiteral("StyleZulInterp"), Qt::CaseInsensitive) &&
      !slashed.contains(QStringLiteral("/documents/"), Qt::CaseInsensitive)) {
    const QString pristine = BaseFolder() + QStringLiteral("astro_datas/Restore/StyleZulInterp.css");
    if (QFileInfo::exists(pristine)) source = pristine;
  }
  QString text = LoadFileToStr(source);
  for (int i = 0; i < 10; ++i)
    text.replace(QStringLiteral("font-family  "), QStringLiteral("font-family "), Qt::CaseInsensitive);
  while (text.contains(QStringLiteral("  "))) text.replace(QStringLiteral("  "), QStringLiteral(" "));
  TextBetween(text, QStringLiteral("font-family :"), QStringLiteral(";"), previous);

  static const QString glyphDeclarations[] = {
      QStringLiteral("font-family:Myrel4AstroFont;"), QStringLiteral("font-family: Myrel4AstroFont;"),
      QStringLiteral("font-family : Myrel4AstroFont;"), QStringLiteral("font-family :Myrel4AstroFont;")};
  const QString plain = QStringLiteral("font-family: ") + font + u';';
  const QString glyph = QStringLiteral("font-family: Myrel4AstroFont;");
  qsizetype at = text.indexOf(QStringLiteral("font-family"), 0, Qt::CaseInsensitive);
  while (at >= 0) {
    const qsizetype semi = text.indexOf(u';', at);
    if (semi < 0) break;
    const QString declaration = text.mid(at, semi - at + 1);
    bool names_glyph = false;
    for (const QString& g : glyphDeclarations)
      if (declaration.compare(g, Qt::CaseInsensitive) == 0) names_glyph = true;
    const QString& replacement = names_glyph ? glyph : plain;
    text.replace(at, declaration.size(), replacement);
    at = text.indexOf(QStringLiteral("font-family"), at + replacement.size(), Qt::CaseInsensitive);
  }
  SaveStrToFile(path, text);
}

// ------------------------------------------------------ copying and zipping

bool CopyFileList(const QString& fileList, const QString& pagePath, const QString& targetPagePath) {
  const QString page = Slashes(pagePath);
  const QString target = Slashes(targetPagePath);
  const QDir pageDir = QFileInfo(page).absoluteDir();
  const QDir targetDir = QFileInfo(target).absoluteDir();
  targetDir.mkpath(QStringLiteral("."));
  bool ok = CopyFileOverwrite(page, target);
  for (const QString& file : SplitFileList(fileList)) {
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(page).absoluteFilePath()) continue;
    QString relative = pageDir.relativeFilePath(QFileInfo(file).absoluteFilePath());
    // A file outside the page's folder goes beside the copy, never above it.
    if (relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative))
      relative = QFileInfo(file).fileName();
    const QString dest = targetDir.filePath(relative);
    QDir().mkpath(QFileInfo(dest).absolutePath());
    ok = CopyFileOverwrite(file, dest) && ok;
  }
  return ok;
}

bool AskZipQuestion() { return AskYesNo(QStringLiteral("Zip ?")) == mrNo; }

bool ShellDeleteFile(const QString& path, bool toRecycleBin) {
  if (!QFileInfo::exists(path)) return false;
  if (toRecycleBin) return QFile::moveToTrash(path);
  return QFile::remove(path);
}

bool ShellCopyFiles(const QString& source, const QString& target) {
  const QFileInfo info(source);
  if (info.isFile()) {
    QString dest = target;
    if (QFileInfo(target).isDir()) dest = QDir(target).filePath(info.fileName());
    return CopyFileOverwrite(source, dest);
  }
  if (!info.isDir()) return false;
  const QDir from(source);
  bool ok = QDir().mkpath(target);
  QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString dest = QDir(target).filePath(from.relativeFilePath(file));
    QDir().mkpath(QFileInfo(dest).absolutePath());
    ok = CopyFileOverwrite(file, dest) && ok;
  }
  return ok;
}

void ShowLastErrorBox() {
  const int error = errno;
  ShowInfoBox(GetResTextNum(20134) + QStringLiteral("\n") + QString::fromLocal8Bit(std::strerror(error)));
}

// ------------------------------------------------------ listing and naming

void ListFolderFiles(const QString& pattern, QStringList& list, const QString& folder, bool withoutExtension) {
  const QDir dir(folder.isEmpty() ? LanguageFolder() : folder);
  for (const QFileInfo& info : dir.entryInfoList({pattern}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                 QDir::Name))
    list << (withoutExtension ? info.completeBaseName() : info.fileName());
}

void ListFileNames(QStringList& list, const QString& folder, const QString& pattern) {
  const QDir dir(folder);
  list << dir.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

void ListFilesModifiedBetween(const QString& pattern, QStringList& list, const QString& folder,
                              const QDateTime& upper, const QDateTime& lower) {
  const QDir dir(folder.isEmpty() ? LanguageFolder() : folder);
  for (const QFileInfo& info : dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::Name)) {
    const QDateTime t = FileLastWriteTime(info.absoluteFilePath());
    if (t > lower && t < upper) list << info.absoluteFilePath();
  }
}

QDateTime FileLastWriteTime(const QString& path) {
  const QFileInfo info(path);
  const QDateTime t = info.exists() ? info.lastModified() : QDateTime();
  return t.isValid() ? t : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString FileNameOf(const QString& path) { return QFileInfo(Slashes(path)).fileName(); }

QString FileBaseName(const QString& path) { return QFileInfo(Slashes(path)).completeBaseName(); }

QString FilePathOf(const QString& path) {
  const QString p = Slashes(path);
  const qsizetype slash = p.lastIndexOf(u'/');
  return slash < 0 ? QString() : p.left(slash + 1);
}

QString NameToFileName(const QString& text) {
  static const QString set = QStringLiteral(
      ":\\[]<>^{|}~\u00A1\u00A2\u00A4\u00A5\u00A6\u00A7\u00A8\u00A9\u00AA\u00AB\u00AC\u00AD\u00AF\u00B0\u00B1"
      "\u00B2\u00B3\u00B4\u00B5\u00B6\u00B7\u00B8\u00B9\u00BA\u00BB\u00BC\u00BD\u00BE\u00BF;\"*+,-./?@\u00F7");
  return ReplaceCharsInSet(text, set);
}

QString MakeSafeFileName(const QString& path, bool keepAccents) {
  static const QString accentsKept = QStringLiteral("\"()*+/:;<>?[\\]|\u00BF");
  static const QString folded = QStringLiteral(
      " \"()*+,./:;<>?@[\\]^{|}\u00A1\u00A2\u00A4\u00A5\u00A6\u00A7\u00A8\u00A9\u00AA\u00AB\u00AC\u00AF\u00B0"
      "\u00B1\u00B2\u00B3\u00B4\u00B5\u00B6\u00B7\u00B8\u00B9\u00BA\u00BB\u00BC\u00BD\u00BE\u00BF\u00F7");
  const QString p = Slashes(path);
  const QString folder = FilePathOf(p);
  const QString name = p.mid(folder.size());
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  QString base = dot > 0 ? name.left(dot) : name;
  if (!keepAccents) {
    base = FoldLowerForSearch(base);
    base.replace(u'-', u'_');
  }
  base.replace(u'\\', u'-');
  base.replace(u'/', u'-');
  base = ReplaceCharsInSet(base, keepAccents ? accentsKept : folded);
  return folder + base + extension;
}

int WindowsMajorVersion() { return QSysInfo::kernelVersion().section(u'.', 0, 0).toInt(); }

QString SafeFileKey(const QString& text, int maxBytes) {
  static const QString refused = QStringLiteral("\"()*+:;<>?[]|\u00BF");
  QString key = text;
  for (QChar& c : key) {
    if (c == u'\\' || c == u'/') c = u'-';
    else if (c.unicode() < 32 || c.unicode() == 127 || refused.contains(c)) c = u'_';
  }
  if (key.toUtf8().size() <= maxBytes) return key;
  const QString hash =
      QStringLiteral("~") +
      QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
  const qsizetype room = std::max<qsizetype>(0, maxBytes - hash.size());
  // Cut at a whole character: never inside a surrogate pair.
  qsizetype bytes = 0, end = 0;
  while (end < key.size()) {
    const qsizetype step = key.at(end).isHighSurrogate() && end + 1 < key.size() ? 2 : 1;
    const qsizetype size = key.mid(end, step).toUtf8().size();
    if (bytes + size > room) break;
    bytes += size;
    end += step;
  }
  return key.left(end) + hash;
}
