/*
 * Keeps an INI text in memory as a list of lines and answers each question by scanning them again,
 * so a value just written is seen by the next read. Typed readers go through Value and FindKey,
 * typed writers through WriteString, which changes or adds a line. The disk is touched when an
 * object is built from a path and again in UpdateFile; changes not followed by that call are lost
 * with the object.
 */
#include "foundation/IniFile.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/TextCodec.h"
#include "platform/FileReplace.h"

#include <QFile>

namespace {

bool IsSectionLine(const QString& trimmed) { return trimmed.startsWith(QLatin1Char('[')); }

// The name ends at the first "]", and what follows is ignored: "[ Main ] x" gives "Main". Without
// a "]" the rest of the line is the name.
QString SectionName(const QString& trimmed) {
  QString name = trimmed.mid(1);
  const qsizetype end = name.indexOf(QLatin1Char(']'));
  if (end >= 0) name.truncate(end);
  return name.trimmed();
}

// Blanks outside the quotes go, blanks inside stay. The size test keeps a value that is a single
// quote character from being taken for a pair.
QString Unquoted(QString value) {
  value = value.trimmed();
  if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
      value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

TIniFile::TIniFile(const QString& path) : path_(path) {
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) SetBytes(f.readAll());
}

TIniFile TIniFile::OfBytes(const QByteArray& bytes) {
  TIniFile ini;
  ini.SetBytes(bytes);
  return ini;
}

void TIniFile::SetBytes(const QByteArray& bytes) {
  // Splitting at LF and then dropping a final CR reads both kinds of line end. Empty lines at the
  // end are removed, so that UpdateFile can close the text with one line break.
  lines_ = DecodeSettingsText(bytes).split(QLatin1Char('\n'));
  for (QString& l : lines_)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  while (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

// A section is entered at its first key line, not at its header, so one without keys stays out. If
// it occurs twice, the first spelling stands.
QStringList TIniFile::SectionsWithKeys() const {
  QStringList sections;
  QString current;
  bool inSection = false;
  for (const QString& line : lines_) {
    const QString t = line.trimmed();
    if (IsSectionLine(t)) {
      current = SectionName(t);
      inSection = true;
      continue;
    }
    // A key line as FindKey takes it: a name before its "=".
    if (inSection && t.indexOf(QLatin1Char('=')) > 0 && !sections.contains(current, Qt::CaseInsensitive))
      sections << current;
  }
  return sections;
}

// The first match wins, and a section that occurs several times is searched in all its places. Key
// lines above the first header belong to no section and are not found.
qsizetype TIniFile::FindKey(const QString& section, const QString& key) const {
  bool inSection = false;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const QString t = lines_[i].trimmed();
    if (IsSectionLine(t)) {
      inSection = SectionName(t).compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection) continue;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

std::optional<QString> TIniFile::Value(const QString& section, const QString& key) const {
  const qsizetype i = FindKey(section, key);
  if (i < 0) return std::nullopt;
  // The cut is at the first "=", so "a=b=c" gives "b=c".
  const QString& line = lines_[i];
  return Unquoted(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  return Value(section, key).value_or(fallback);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
  const auto v = Value(section, key);
  if (!v) return fallback;
  bool ok = false;
  int n = 0;
  // "$1F" and "0x1F" both give 31.
  if (v->startsWith(QLatin1Char('$'))) n = v->mid(1).toInt(&ok, 16);
  else if (v->startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = v->mid(2).toInt(&ok, 16);
  else n = v->toInt(&ok, 10);
  return ok ? n : fallback;
}

// The value must be a number: a word such as "true" does not parse and gives the fallback.
bool TIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double fallback) const {
  auto v = Value(section, key);
  if (!v) return fallback;
  // Files written under a locale with a decimal comma still read.
  const qsizetype comma = v->indexOf(QLatin1Char(','));
  if (comma >= 0) (*v)[comma] = QLatin1Char('.');
  return ParseConfigReal(*v).value_or(fallback);
}

namespace {
// The value as it stands on its line, so that the reader gives it back: a line
// break would end the line (and start another key), so it becomes a blank; a
// value the reader would trim or unquote is written inside the quotes it strips.
QString StoredValue(QString value) {
  // CR LF is replaced before the single characters, so that it becomes one blank and not two.
  value.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
  // A value that itself stands in quotes gets a second pair; the reader strips the outer one and
  // returns the inner pair intact.
  if (value != value.trimmed() || value != Unquoted(value)) value = QLatin1Char('"') + value + QLatin1Char('"');
  return value;
}
}  // namespace

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + StoredValue(value);
  const qsizetype i = FindKey(section, key);
  if (i >= 0) {
    lines_[i] = line;
    return;
  }
  // After the last key line of the section, or a new section at the end.
  qsizetype insertAt = -1;
  bool inSection = false;
  for (qsizetype j = 0; j < lines_.size(); ++j) {
    const QString t = lines_[j].trimmed();
    if (IsSectionLine(t)) {
      inSection = SectionName(t).compare(section, Qt::CaseInsensitive) == 0;
      // The header counts as a place too, so a section without keys gets its first one directly
      // below it.
      if (inSection) insertAt = j + 1;
      continue;
    }
    // Blank lines do not move the place: the new key goes above those that separate the section
    // from the next.
    if (inSection && !t.isEmpty()) insertAt = j + 1;
  }
  if (insertAt < 0) {
    lines_ << QLatin1Char('[') + section + QLatin1Char(']');
    lines_ << line;
  } else {
    lines_.insert(insertAt, line);
  }
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
  WriteString(section, key, FormatConfigReal(value));
}

bool TIniFile::UpdateFile() const {
  QByteArray bytes;
  bytes = TextFileBytes(lines_.join(QLatin1String("\r\n")));
  if (!lines_.isEmpty()) bytes += "\r\n";
  return ReplaceFileContents(path_, bytes);
}

std::optional<QString> ReadIniValue(const QString& path, const QString& section, const QString& key) {
  return TIniFile(path).Value(section, key);
}

// Reads and rewrites the whole file for one value; for several values, one TIniFile with a single
// UpdateFile does less work.
bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
  TIniFile ini(path);
  ini.WriteString(section, key, value);
  return ini.UpdateFile();
}
