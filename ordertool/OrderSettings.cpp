/*
 * Turns the files of the tool folder into plain values: settings, sign colours and text. The
 * settings carry their own folder, and the ini path for reading and for writing a key back is
 * built from it. Nothing is kept between calls, so a changed file shows only after a new read.
 */
#include "ordertool/OrderSettings.h"

#include "foundation/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <algorithm>

namespace {
QString WithoutTrailingSlash(QString s) {
  s = s.trimmed();
  // One slash goes, since OrderPageUrl() adds a path that begins with its own: "base/" becomes
  // "base", while "base//" keeps one.
  if (s.endsWith(u'/') || s.endsWith(u'\\')) s.chop(1);
  return s;
}
}  // namespace

QString TOrderToolSettings::OrderPageUrl() const {
  return web.isEmpty() ? QString() : web + QStringLiteral("/fr/processcharts.php");
}

TOrderToolSettings ReadOrderToolSettings(const QString& folder) {
  TOrderToolSettings s;
  s.folder = folder.endsWith(u'/') ? folder : folder + u'/';
  const TIniFile ini(s.IniPath());
  const QString gen = QStringLiteral("Gen");
  s.web = WithoutTrailingSlash(ini.ReadString(gen, QStringLiteral("web"), QString()));
  s.compute = WithoutTrailingSlash(ini.ReadString(gen, QStringLiteral("compute"), QString()));
  s.save = ini.ReadString(gen, QStringLiteral("save"), QString());
  s.email = ini.ReadString(gen, QStringLiteral("email"), QString());
  // The value the struct starts with serves as the default, so an absent key leaves it as it was.
  s.titleInt = ini.ReadString(gen, QStringLiteral("titleInt"), s.titleInt);
  const QString mail = QStringLiteral("Mail");
  s.smtpHost = ini.ReadString(mail, QStringLiteral("host"), QString());
  s.smtpPort = ini.ReadInteger(mail, QStringLiteral("port"), 587);
  s.smtpUser = ini.ReadString(mail, QStringLiteral("user"), QString());
  s.shopAddress = ini.ReadString(mail, QStringLiteral("shop"), QString());
  s.senderName = ini.ReadString(mail, QStringLiteral("name"), QString());
  s.organisation = ini.ReadString(mail, QStringLiteral("organisation"), QString());
  s.caFile = ini.ReadString(mail, QStringLiteral("cafile"), QString());
  // A value out of range is pulled to the nearer bound: 0 becomes 5 and 1000 becomes 600.
  s.mailTimeout = std::clamp(ini.ReadInteger(mail, QStringLiteral("timeout"), s.mailTimeout), 5, 600);
  s.shopAddress = s.shopAddress.trimmed();
  const QString fonts = QStringLiteral("Fonts");
  s.titleFont = ini.ReadString(fonts, QStringLiteral("title"), s.titleFont);
  s.textFont = ini.ReadString(fonts, QStringLiteral("text"), s.textFont);
  s.smallFont = ini.ReadString(fonts, QStringLiteral("small"), s.smallFont);
  s.scriptFont = ini.ReadString(fonts, QStringLiteral("script"), s.scriptFont);
  s.editorFont = ini.ReadString(fonts, QStringLiteral("editor"), s.editorFont);
  return s;
}

bool WriteOrderToolSetting(const TOrderToolSettings& s, const QString& key, const QString& value) {
  return WriteIniValue(s.IniPath(), QStringLiteral("Gen"), key, value);
}

// When the file cannot be opened, neither output is touched; `utf8` may be null, `text` may not.
bool ReadToolText(const QString& path, QString* text, bool* utf8) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  QStringDecoder dec(QStringDecoder::Utf8);
  *text = dec.decode(bytes);
  const bool isUtf8 = !dec.hasError();
  // Latin-1 gives every byte a character, so this second decoding cannot fail.
  if (!isUtf8) *text = QString::fromLatin1(bytes);
  if (utf8) *utf8 = isUtf8;
  return true;
}

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColourOfValue(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

TSignColours ReadSignColours(const QString& path) {
  TSignColours out;
  // Slot 0 stays grey too; Of() answers with it for a sign outside 1..12.
  out.colours.fill(QColor(128, 128, 128));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
  QTextStream in(&f);
  int read = 0;
  for (int sign = 1; sign <= 12 && !in.atEnd(); ++sign) {
    QString line = in.readLine().trimmed();
    // The hexadecimal conversion accepts a "0x" prefix but not "$".
    if (line.startsWith(u'$')) line.remove(0, 1);
    bool ok = false;
    const quint32 v = line.toUInt(&ok, 16);
    // An unreadable line still uses up its sign, so later colours keep their places; with one such
    // line `read` ends at 11 and `complete` stays false.
    if (!ok) continue;
    out.colours[sign] = ColourOfValue(v);
    ++read;
  }
  out.complete = read == 12;
  return out;
}
