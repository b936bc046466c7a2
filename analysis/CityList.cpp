#include "analysis/CityList.h"

#include "foundation/Language.h"

#include "foundation/TextCodec.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

QString WithCityListExtension(const QString& fileName) {
  if (fileName.isEmpty()) return fileName;
  const QFileInfo info(fileName);
  const QString base = info.completeSuffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
  return base + QLatin1String(kCityListExtension);
}

QString DefaultCityListName() {
  return IsEnglish() ? QStringLiteral("Capitals.ListLocate") : QStringLiteral("Capitales.ListLocate");
}

std::optional<TCityListText> ReadCityListText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  TCityListText r;
  QString text;
  if (bytes.startsWith("\xFF\xFE")) {
    text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    r.Encoding = TCityListEncoding::Utf16LE;
  } else if (bytes.startsWith("\xFE\xFF")) {
    text = QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    r.Encoding = TCityListEncoding::Utf16BE;
  } else {
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8(bom ? bytes.mid(3) : bytes);
    r.Encoding = bom ? TCityListEncoding::Utf8Bom : TCityListEncoding::Utf8;
    // Older lists are 8-bit, in the Windows-1252 code page.
    if (utf8.hasError()) {
      text = DecodeWindows1252(bytes);
      r.Encoding = TCityListEncoding::Windows1252;
    }
  }
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  r.Lines = text.split(u'\n');
  while (!r.Lines.isEmpty() && r.Lines.last().trimmed().isEmpty()) r.Lines.removeLast();
  return r;
}

std::optional<QStringList> ReadCityListFile(const QString& path) {
  std::optional<TCityListText> text = ReadCityListText(path);
  if (!text) return std::nullopt;
  return std::move(text->Lines);
}

namespace {

// The text in the Windows code page; nothing when a character has no byte there.
std::optional<QByteArray> Windows1252Bytes(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (const QChar c : text) {
    const std::optional<char> b = Windows1252Byte(c);
    if (!b) return std::nullopt;
    bytes += *b;
  }
  return bytes;
}

}  // namespace

bool WriteCityListFile(const QString& path, const QStringList& lines, QString* error, TCityListEncoding encoding) {
  TSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QString text;
  for (const QString& line : lines) text += line + QLatin1String("\r\n");
  QByteArray bytes;
  switch (encoding) {
    case TCityListEncoding::Utf16LE:
      bytes = QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE)(text);
      break;
    case TCityListEncoding::Utf16BE:
      bytes = QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringEncoder::Utf16BE)(text);
      break;
    case TCityListEncoding::Utf8Bom:
      bytes = QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
      break;
    case TCityListEncoding::Utf8:
      bytes = text.toUtf8();
      break;
    case TCityListEncoding::Windows1252:
      bytes = Windows1252Bytes(text).value_or(text.toUtf8());
      break;
  }
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

std::optional<TCityLine> ParseCityLine(const QString& line) {
  const QStringList parts = line.split(u',');
  if (parts.size() != 3 || parts[0].trimmed().isEmpty()) return std::nullopt;
  bool ok1 = false, ok2 = false;
  TCityLine r;
  r.Name = parts[0];
  r.CityIndex = parts[1].trimmed().toInt(&ok1);
  r.CountryNumber = parts[2].trimmed().toInt(&ok2);
  if (!ok1 || !ok2) return std::nullopt;
  return r;
}

QString CityLineText(const QString& name, int cityIndex, int countryNumber) {
  return name + u',' + QString::number(cityIndex) + u',' + QString::number(countryNumber);
}

TCityListConversion ConvertOlderCityList(const QStringList& lines,
                                         const std::function<std::optional<QString>(const QString&, int)>& findCity,
                                         const std::function<std::optional<int>(const QString&)>& countryOfName) {
  TCityListConversion r;
  r.Lines = lines;
  if (lines.isEmpty() || lines.first().split(u',').size() >= 3) return r;
  r.Older = true;
  for (QString& line : r.Lines) {
    const QStringList parts = line.split(u',');
    if (parts.size() != 2) {
      r.Kept << line;
      continue;
    }
    const QString name = parts[0].trimmed(), country = parts[1].trimmed();
    bool numeric = false;
    int number = country.toInt(&numeric);
    if (!numeric) {
      const std::optional<int> n = countryOfName(country);
      if (!n) {
        r.Kept << line;
        continue;
      }
      number = *n;
    }
    const std::optional<QString> found = findCity(name, number);
    if (!found) {
      r.Kept << line;
      continue;
    }
    line = *found;
    ++r.Converted;
  }
  return r;
}
