#include "foundation/Folders.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>

#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "platform/SaveFile.h"

namespace {

TDataPaths gPaths;
bool gReady = false;

QString WithSlash(const QString& folder) {
  if (folder.isEmpty()) return folder;
  QString f = QDir::cleanPath(folder);
  return f.endsWith(u'/') ? f : f + u'/';
}

QString ExecutablePath() {
  const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return target;
}

QString EditionFolderName(bool english) {
  return english ? QStringLiteral("myrel2-e") : QStringLiteral("myrel2");
}

// The value of "AppName" in section "paths" of app.ini (keys and sections in any case).
QString ReadAppNameFrom(const QString& iniPath) {
  const std::optional<QString> text = ReadTextFile(iniPath);
  if (!text) return QString();
  bool inPaths = false;
  for (QString line : text->split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(u'[')) {
      inPaths = line.compare(QStringLiteral("[paths]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inPaths) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq > 0 && line.left(eq).trimmed().compare(QStringLiteral("AppName"), Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1).trimmed();
  }
  return QString();
}

bool IsWritableFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir() || !info.isWritable()) return false;
  // The permission bits can say yes on a read-only mount: try it.
  QFile probe(folder + QStringLiteral(".myrel_write_probe"));
  if (!probe.open(QIODevice::WriteOnly)) return false;
  probe.close();
  probe.remove();
  return true;
}

// The base folder from the environment, the settings or the executable's place;
// empty when none names an existing folder. `installed` tells a base folder of an
// installed program (under "share/" beside its "bin/").
QString FindBaseFolder(bool english, const QString& exeFolder, bool& installed) {
  installed = false;
  const QString fromEnv = qEnvironmentVariable("MYREL_BASE_DIR");
  if (!fromEnv.isEmpty()) return QFileInfo(fromEnv).isDir() ? WithSlash(QFileInfo(fromEnv).absoluteFilePath()) : QString();
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("myrel"),
                           QStringLiteral("myrel2"));
  const QString fromSetting = settings.value(QStringLiteral("paths/BaseFolder")).toString();
  if (!fromSetting.isEmpty()) return QFileInfo(fromSetting).isDir() ? WithSlash(fromSetting) : QString();
  QStringList beside, shared;
  const QString edition = EditionFolderName(english);
  if (!exeFolder.isEmpty()) {
    beside << exeFolder + edition;
    if (english) beside << exeFolder + EditionFolderName(false);
    shared << exeFolder + QStringLiteral("../share/") + edition;
    if (english) shared << exeFolder + QStringLiteral("../share/") + EditionFolderName(false);
  }
  for (const QString& c : beside)
    if (QFileInfo(c).isDir()) return WithSlash(QFileInfo(c).absoluteFilePath());
  for (const QString& c : shared)
    if (QFileInfo(c).isDir()) {
      installed = true;
      return WithSlash(QFileInfo(c).absoluteFilePath());
    }
  return QString();
}

QString ResourcesOf(const QString& base) { return base + QStringLiteral("Ressources/"); }

}  // namespace

bool InitDataPaths() { return InitDataPathsFor(ExecutablePath()); }

namespace {

// The pages written in the user's folder name their style sheets, scripts and pictures
// beside them: at an installed program's first start (no style sheets there yet) the
// installed language folders are copied in, leaving whatever the user already has.
void FillUserLanguageFolders(const TDataPaths& p) {
  for (const char* language : {"FR/", "EN/"}) {
    const QString from = p.InstalledResourcesFolder + QLatin1String(language);
    const QString to = p.ResourcesFolder + QLatin1String(language);
    if (QFileInfo::exists(to + QStringLiteral("css")) || !QFileInfo::exists(from + QStringLiteral("css"))) continue;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString target = to + QDir(from).relativeFilePath(file);
      if (QFileInfo::exists(target)) continue;
      QDir().mkpath(QFileInfo(target).absolutePath());
      QFile::copy(file, target);
    }
  }
}

}  // namespace

bool InitDataPathsFor(const QString& exe) {
  const bool english = IsEnglishExecutable(exe);
  TDataPaths p;
  p.ExeFolder = exe.isEmpty() ? QString() : WithSlash(QFileInfo(exe).absolutePath());
  bool installed = false;
  p.BaseFolder = FindBaseFolder(english, p.ExeFolder, installed);
  if (p.BaseFolder.isEmpty()) {
    gReady = false;
    SysErrorBox(QString::fromLatin1(kBadInstallationMessage));
    return false;
  }
  // An installed program's folder is the installation's, whoever may write it: the user's
  // files go to the user's data folder.
  if (!installed && IsWritableFolder(p.BaseFolder)) {
    p.UserBaseFolder = p.BaseFolder;
  } else {
    p.UserBaseFolder =
        WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + EditionFolderName(english) + u'/';
  }
  p.ResourcesFolder = ResourcesOf(p.UserBaseFolder);
  p.InstalledResourcesFolder = ResourcesOf(p.BaseFolder);
  // The pages, pictures and boxes of either edition are written in the user's language
  // folders: a new user of an installed program has none yet.
  for (const char* language : {"FR/images", "EN/images"}) QDir().mkpath(p.ResourcesFolder + QLatin1String(language));
  if (p.ResourcesFolder != p.InstalledResourcesFolder) FillUserLanguageFolders(p);
  p.AppIniPath = p.ResourcesFolder + QStringLiteral("app.ini");
  QString iniToRead = p.AppIniPath;
  if (!QFileInfo::exists(iniToRead)) iniToRead = p.InstalledResourcesFolder + QStringLiteral("app.ini");
  p.AppName = ReadAppNameFrom(iniToRead);
  if (p.AppName.isEmpty()) p.AppName = QString::fromLatin1(kDefaultAppName);
  p.ImagesPrefix = gPaths.ImagesPrefix;
  gPaths = p;
  gReady = true;
  return true;
}

void InitDataPathsOrExit() {
  if (!InitDataPaths()) std::exit(1);
}

bool DataPathsReady() { return gReady; }

const TDataPaths& DataPaths() {
  if (!gReady) InitDataPaths();
  return gPaths;
}

void ResetDataPaths() {
  gPaths = TDataPaths();
  gReady = false;
}

QString BaseFolder() { return DataPaths().BaseFolder; }
QString ResourcesFolder() { return DataPaths().ResourcesFolder; }
QString AppIniPath() { return DataPaths().AppIniPath; }
QString AppName() { return DataPaths().AppName; }
QString ExeFolder() { return DataPaths().ExeFolder; }
QString DataFolder() { return BaseFolder().isEmpty() ? QString() : BaseFolder() + QStringLiteral("astro_datas/"); }

QString UserDataFolder() {
  const QString base = DataPaths().UserBaseFolder;
  if (base.isEmpty()) return QString();
  const QString folder = base + QStringLiteral("astro_datas/");
  QDir().mkpath(folder);
  return folder;
}

QString DatabasePath() {
  const TDataPaths& p = DataPaths();
  if (p.BaseFolder.isEmpty()) return QString();
  const QString name = QString::fromLatin1(kDatabaseFileName);
  const QString user = p.UserBaseFolder + QStringLiteral("astro_datas/") + name;
  if (p.UserBaseFolder != p.BaseFolder && QFileInfo::exists(user)) return user;
  return DataFolder() + name;
}

QString LanguageFolderName() { return Language() == LangEnglish ? QStringLiteral("EN") : QStringLiteral("FR"); }

QString LanguageFolder() {
  const QString res = ResourcesFolder();
  return res.isEmpty() ? QString() : res + LanguageFolderName() + u'/';
}

QStringList ProgramPageFolders() {
  const TDataPaths& p = DataPaths();
  QStringList folders;
  for (const QString& resources : {p.ResourcesFolder, p.InstalledResourcesFolder}) {
    if (resources.isEmpty()) continue;
    for (const char* language : {"FR/", "EN/"}) {
      const QString folder = resources + QLatin1String(language);
      if (!folders.contains(folder)) folders << folder;
    }
  }
  return folders;
}

QString LanguageFolderUrl() {
  const TDataPaths& p = DataPaths();
  return p.LanguageFolderUrl.isEmpty() ? PathToFileUrl(LanguageFolder()) : p.LanguageFolderUrl;
}
void SetLanguageFolderUrl(const QString& url) {
  DataPaths();
  gPaths.LanguageFolderUrl = url;
}
QString ImagesPrefix() { return DataPaths().ImagesPrefix; }
void SetImagesPrefix(const QString& prefix) {
  DataPaths();
  gPaths.ImagesPrefix = prefix;
}
void SetAppName(const QString& name) {
  DataPaths();
  gPaths.AppName = name;
}

QString LangResPath(const QString& name) {
  const TDataPaths& p = DataPaths();
  QString file = name;
  file.replace(u'\\', u'/');
  const QString lowered = file.toLower();
  if ((!p.ResourcesFolder.isEmpty() && lowered.contains(p.ResourcesFolder.toLower())) ||
      (!p.InstalledResourcesFolder.isEmpty() && lowered.contains(p.InstalledResourcesFolder.toLower())))
    file = QFileInfo(file).fileName();
  while (file.startsWith(u'/')) file.remove(0, 1);
  const QString written = LanguageFolder() + file;
  if (p.InstalledResourcesFolder == p.ResourcesFolder || file.isEmpty() || QFileInfo::exists(written)) return written;
  const QString installed = p.InstalledResourcesFolder + LanguageFolderName() + u'/' + file;
  return QFileInfo::exists(installed) ? installed : written;
}
QString LangResPath2(const QString& name) { return LangResPath(name); }
QString LangResPath3(const QString& name) { return LangResPath(name); }
QString LangResPath4(const QString& name) { return LangResPath(name); }
QString LangResPath5(const QString& name) { return LangResPath(name); }

QString LanguageFolderRelativePath(const QString& path) {
  const TDataPaths& p = DataPaths();
  QString file = path;
  file.replace(u'\\', u'/');
  for (const QString& resources : {p.ResourcesFolder, p.InstalledResourcesFolder}) {
    if (resources.isEmpty()) continue;
    for (const char* language : {"FR/", "EN/"}) {
      const QString folder = resources + QLatin1String(language);
      if (file.startsWith(folder, Qt::CaseInsensitive)) return file.mid(folder.size());
    }
  }
  return QString();
}

// ------------------------------------------------------------ temporary pages

QString TempHtmlPrefix() {
  QString title = AppName();
  title.replace(u'.', u'_');
  QString prefix = QStringLiteral("html_") + FoldLowerForSearch(title) + u'_';
  prefix.replace(u' ', u'_');
  return prefix;
}

QString NewTempHtmlName(const QString& suffix) {
  const QString prefix = TempHtmlPrefix();
  const QString folder = LanguageFolder();
  QDir().mkpath(folder);
  QString path;
  for (int counter = 0; counter <= 100000; ++counter) {
    QString name = prefix + QStringLiteral("%1").arg(counter, 8, 10, QChar(u'0')) + suffix;
    name.replace(u' ', u'_');
    path = folder + name;
    if (!QFileInfo::exists(path)) break;
  }
  return path;
}

bool IsTempHtmlName(const QString& fileName) {
  const QString prefix = TempHtmlPrefix();
  if (!fileName.startsWith(prefix, Qt::CaseInsensitive)) return false;
  static const QRegularExpression tail(QStringLiteral("^[0-9]{8}[^/]*$"));
  return tail.match(fileName.mid(prefix.size())).hasMatch();
}

int DeleteOldTempHtml() {
  const QString folder = LanguageFolder();
  if (folder.isEmpty()) return 0;
  const QDir dir(folder);
  const QDateTime now = QDateTime::currentDateTime();
  int deleted = 0;
  const QString prefix = TempHtmlPrefix();
  for (const QFileInfo& info : dir.entryInfoList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
    if (!IsTempHtmlName(info.fileName())) continue;
    const QDateTime written = info.lastModified();
    // A file whose time cannot be read is left alone: only pages known to be old go.
    if (!written.isValid()) continue;
    if (written.secsTo(now) > 20 * 60 && QFile::remove(info.absoluteFilePath())) ++deleted;
  }
  return deleted;
}

// ---------------------------------------------------------------------- URLs

QString PathToFileUrl(const QString& path) {
  if (path.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive)) return path;
  QString p = path;
  // A path of this system may hold a backslash in a name; only a Windows path's are separators.
  if (!p.startsWith(u'/')) p.replace(u'\\', u'/');
  const bool folder = p.endsWith(u'/');
  QString url = QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded);
  // QUrl leaves the apostrophe as it is; encoded, the address stands in any
  // quoted attribute or script string of a page.
  url.replace(u'\'', QLatin1String("%27"));
  if (folder && !url.endsWith(u'/')) url += u'/';
  return url;
}

QString FileUrlToPath(const QString& url) {
  QString s = url.trimmed();
  static const QString prefixes[] = {QStringLiteral("file:///"), QStringLiteral("file://"),
                                     QStringLiteral("file|///")};
  bool hadPrefix = false;
  for (const QString& prefix : prefixes) {
    if (s.startsWith(prefix, Qt::CaseInsensitive)) {
      s.remove(0, prefix.size());
      hadPrefix = true;
      break;
    }
  }
  // Backslashes written as such are Windows separators; an encoded one (%5C) is part of a name.
  s.replace(u'\\', u'/');
  s = QUrl::fromPercentEncoding(s.toUtf8());
  // A Windows drive written "C|" in old pages keeps its colon.
  if (s.size() >= 2 && s.at(1) == u'|' && s.at(0).isLetter()) s[1] = u':';
  if (hadPrefix && !(s.size() >= 2 && s.at(1) == u':') && !s.startsWith(u'/')) s.prepend(u'/');
  return s;
}

void AbsolutizeHtmlRefs(QString& page) {
  const QString langUrl = LanguageFolderUrl();
  const QString images = ImagesPrefix();
  const auto ci = QRegularExpression::CaseInsensitiveOption;
  page.replace(QRegularExpression(QStringLiteral("(background=\")(blur_planes\\.jpg\")"), ci),
               QStringLiteral("\\1") + langUrl + QStringLiteral("\\2"));
  page.replace(QRegularExpression(QStringLiteral("(['\"])images/"), ci), QStringLiteral("\\1") + images);
  page.replace(
      QRegularExpression(QStringLiteral("\"(StyleZUL\\.css|StyleZULInterp\\.css|stylecss\\.css|styleZulWhite\\.css)\""),
                         ci),
      u'"' + langUrl + QStringLiteral("\\1\""));
  page.replace(QRegularExpression(QStringLiteral("(background=[\"'])(fond\\.jpg[\"'])"), ci),
               QStringLiteral("\\1") + langUrl + QStringLiteral("\\2"));
  page.replace(QRegularExpression(QStringLiteral("(src=[\"'])(p_(?:[0-9]|1[0-9]|20)\\.gif[\"'])"), ci),
               QStringLiteral("\\1") + images + QStringLiteral("\\2"));
  page.replace(QRegularExpression(QStringLiteral("(src=[\"'])(s_ch_(?:[0-9]|1[0-2])\\.gif[\"'])"), ci),
               QStringLiteral("\\1") + langUrl + QStringLiteral("\\2"));
}

// --------------------------------------------------------------------- files

bool CopyFileOverwrite(const QString& source, const QString& target) {
  QFile in(source);
  if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) return false;
  // Written beside the target under a name of its own, then renamed over it: the
  // old file stays whole until the new one is, whatever stops the copy.
  TSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  QByteArray block(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(block.data(), block.size());
    if (n == 0) break;
    if (n < 0 || out.write(block.constData(), n) != n) {
      out.cancelWriting();
      return false;
    }
  }
  return out.commit();
}

QString LoadTextFile(const QString& path) {
  const std::optional<QString> text = ReadTextFile(path);
  if (!text || text->isEmpty()) return QString();
  QStringList lines = text->split(u'\n');
  if (lines.last().isEmpty()) lines.removeLast();
  QString out;
  for (QString line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
    out += line + QStringLiteral("\r\n");
  }
  return out;
}

bool IsOnline() {
  // A default route through an interface that is up: what the desktop's
  // "connected" state means without a network manager to ask.
  QFile routes(QStringLiteral("/proc/net/route"));
  if (!routes.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = routes.readAll().split('\n');
  for (int i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> f = lines[i].simplified().split(' ');
    if (f.size() < 4 || f[0] == "lo") continue;
    bool ok = false;
    const uint flags = f[3].toUInt(&ok, 16);
    if (f[1] == "00000000" && ok && (flags & 0x1)) return true;
  }
  return false;
}

QString GetSpecialFolder(int folderNumber) {
  QString path;
  switch (folderNumber) {
    case 0:
    case 16: path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); break;
    case 5: path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); break;
    case 13: path = QStandardPaths::writableLocation(QStandardPaths::MusicLocation); break;
    case 14: path = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation); break;
    case 26: path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); break;
    case 28: path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); break;
    case 35: {
      const QString base = BaseFolder();
      if (!base.isEmpty()) path = QFileInfo(QDir::cleanPath(base)).absolutePath();
      break;
    }
    case 39: path = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); break;
    case 40: path = QDir::homePath(); break;
    default: break;
  }
  return WithSlash(path);
}
