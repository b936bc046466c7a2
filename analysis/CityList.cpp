#include "analysis/CityList.h"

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

std::optional<QStringList> ReadCityListFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  QString text;
  if (bytes.startsWith("\xFF\xFE")) {
    text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
  } else if (bytes.startsWith("\xFE\xFF")) {
    text = QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
  } else {
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    // Lists written by older programs are in the Windows code page.
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
  }
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

bool WriteCityListFile(const QString& path, const QStringList& lines, QString* error) {
  TSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QString text;
  for (const QString& line : lines) text += line + QLatin1String("\r\n");
  QByteArray bytes("\xFF\xFE", 2);
  bytes += QStringEncoder(QStringEncoder::Utf16LE)(text);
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
