// The chart files of other programs: Solar Fire (".sfcht" and both ".cht" layouts),
// Astrolog32 (".dat"), the chart lists of this program's earlier versions (".ths") and the
// single charts of the earlier product (".astrothm").
#include "chartfiles/ForeignChartFiles.h"

#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/DiskScan.h"
#include "chartfiles/TextImport.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>

double ExtendedToDouble(const unsigned char* b) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | b[i];
  const int exponent = (b[8] | (b[9] & 0x7F) << 8);
  const bool negative = b[9] & 0x80;
  double v;
  if (exponent == 0 && mantissa == 0) v = 0;
  else if (exponent == 0x7FFF) v = mantissa << 1 ? std::nan("") : INFINITY;
  else v = std::ldexp(double(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  return negative ? -v : v;
}

namespace {

// The record of a binary file: bounds-checked little-endian reads.
struct TRecord {
  QByteArray bytes;
  int u8(int at) const { return at < bytes.size() ? uint8_t(bytes[at]) : 0; }
  int i16(int at) const { return int16_t(uint16_t(u8(at) | u8(at + 1) << 8)); }
  int u16(int at) const { return uint16_t(u8(at) | u8(at + 1) << 8); }
  float f32(int at) const {
    uint32_t u = uint32_t(u8(at)) | uint32_t(u8(at + 1)) << 8 | uint32_t(u8(at + 2)) << 16 | uint32_t(u8(at + 3)) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double f64(int at) const {
    double d = 0;
    if (at + 8 <= bytes.size()) std::memcpy(&d, bytes.constData() + at, 8);
    return d;
  }
  double f80(int at) const {
    if (at + 10 > bytes.size()) return 0;
    return ExtendedToDouble(reinterpret_cast<const unsigned char*>(bytes.constData() + at));
  }
  // Fixed-width text in the Windows code page, up to its first NUL, trimmed.
  QString text(int at, int size) const {
    QByteArray b = bytes.mid(at, size);
    const qsizetype z = b.indexOf('\0');
    if (z >= 0) b.truncate(z);
    return DecodeWindows1252(b).trimmed();
  }
  QString shortString(int at, int maximum) const {
    const int n = std::min(u8(at), maximum);
    return DecodeWindows1252(bytes.mid(at + 1, n)).trimmed();
  }
};

// A place name of the atlas's spelling.
QString AtlasSpelling(QString city, bool sfcht) {
  const qsizetype bracket = city.indexOf(QLatin1Char('('));
  if (bracket >= 0) city.truncate(bracket);
  city = city.trimmed();
  city.replace(QLatin1Char('\''), QChar(0x00B4));
  city.replace(QLatin1String("-st-"), QLatin1String("-Saint-"), Qt::CaseInsensitive);
  if (sfcht) city.replace(QLatin1String("Petrobici"), QLatin1String("Petrovici"));
  else city.replace(QLatin1String("-ste-"), QLatin1String("-Sainte-"), Qt::CaseInsensitive);
  return city;
}

// The whole of a record file, refused with the reason when it can hold no chart: it cannot
// be read, it is empty, or it ends inside its header.
QByteArray ReadRecordBytes(const QString& fileName, int headerSize) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw TImportError{FormatResText(QStringLiteral("impo_noread"), f.errorString())};
  const QByteArray all = f.readAll();
  if (all.isEmpty()) throw TImportError{GetResText(QStringLiteral("impo_empty"))};
  if (all.size() < headerSize) throw TImportError{FormatResText(QStringLiteral("impo_cut"), int(all.size()))};
  return all;
}

// A file read to its end without a chart says so, rather than importing nothing silently.
void RefuseWithoutChart(int charts) {
  if (charts == 0) throw TImportError{GetResText(QStringLiteral("impo_none"))};
}

bool ValidDate(int day, int month, int year, int hour, int minutes, int seconds) {
  return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= -5400 && year <= 5400 && hour >= 0 &&
         hour <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
}

}  // namespace

void CleanImportedChart(TEphem& chart) {
  auto clean = [](QString text, bool keepLines) {
    text.removeIf([&](QChar c) { return (c.unicode() < 32 && !(keepLines && c == QLatin1Char('\n'))) || c.unicode() == 127; });
    return text;
  };
  chart.Names[D_nom] = clean(chart.Names[D_nom], false).trimmed();
  if (chart.Names[D_nom].isEmpty()) chart.Names[D_nom] = QStringLiteral("Pas de nom - No name");
  chart.Names[d_commentaire] = clean(chart.Names[d_commentaire], true);
  chart.Date.Place.CityName = clean(chart.Date.Place.CityName, false).trimmed();
}

int CountryNumberOfEnglishName(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty()) return 0;
  TDataModule2& atlas = DataModule2();
  if (atlas.IsOpen())
    for (const TCountryRow& c : atlas.Countries())
      if (c.EnName.trimmed().compare(n, Qt::CaseInsensitive) == 0) return c.IndexCountry;
  const int code = LandCodeOfName(n);
  return code > 0 ? code : 0;
}

QString ThsChartFileName(const QString& folder, const TEphem& chart) {
  const QString dir = QDir::fromNativeSeparators(folder) + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"));
  const QString base = NameToFileName(chart.Names[D_nom]) + QLatin1Char(' ') + ChartFileDateText(chart.Date.TrueJulDay);
  QString path = dir + base + QLatin1String(kChartFileExtension);
  for (int i = 2; QFileInfo::exists(path); ++i)
    path = dir + base + QStringLiteral("(%1)").arg(i) + QLatin1String(kChartFileExtension);
  return path;
}

void TChartImport::ResolveCountryFromCityName(int number, QString& countryText) {
  tcity& place = Chart.Date.Place;
  if (number > 0) {
    place.CountryNumber = int16_t(number);
    return;
  }
  number = LandCodeOfName(countryText);
  if (number <= 0) {
    // "Austin TX": the last word of one or two letters is a state or country code.
    const qsizetype blank = place.CityName.trimmed().lastIndexOf(QLatin1Char(' '));
    const QString city = place.CityName.trimmed();
    if (blank > 0 && city.size() - blank - 1 <= 2) {
      countryText = city.mid(blank).trimmed();
      place.CityName = city.left(blank).trimmed();
      number = LandCodeOfName(countryText);
    }
  }
  place.CountryNumber = int16_t(std::max(number, 0));
}

bool TChartImport::SettleRecordPlace(double latitude, double longitude, QString& country) {
  tcity& place = Chart.Date.Place;
  place.Latitude = latitude;
  place.Longitude = longitude;
  place.Indx = -1;
  place.Elevation = -9999;
  if (place.CountryNumber <= 0) return SettleImportedPlace(place);
  if (SettleImportedPlace(place)) return true;
  // The country of the file may be wrong: the one its city name gives is tried.
  const int before = place.CountryNumber;
  ResolveCountryFromCityName(0, country);
  if (place.CountryNumber > 0 && place.CountryNumber != before) return SettleImportedPlace(place);
  place.CountryNumber = int16_t(before);
  return false;
}

bool TChartImport::ReadRecordFile(const QByteArray& all, int headerSize, int recordSize, bool sfcht) {
  const QString folder = LastFolder;
  const int total = std::max(0, int((all.size() - headerSize) / recordSize));
  host_.SetProgress(0, total);
  int count = 0;
  for (qsizetype at = headerSize; all.size() - at >= 20; at += recordSize) {
    const TRecord r{all.mid(at, recordSize)};
    ResetRecord();
    Chart.Names[D_nom] = r.text(0, 50);
    tcity& place = Chart.Date.Place;
    place.CityName = r.text(50, 20);
    QString country = r.text(70, 20);
    int number = 0;
    if (country.size() == 2 && country.compare(QLatin1String("UK"), Qt::CaseInsensitive) != 0 &&
        country.compare(QLatin1String("GB"), Qt::CaseInsensitive) != 0) {
      // A two-letter country is a US state: the atlas country of table "US" + code.
      const QString table = QStringLiteral("US") + FoldCityName(country);
      if (DataModule2().IsOpen())
        for (const TCountryRow& c : DataModule2().Countries())
          if (c.tablename.compare(table, Qt::CaseInsensitive) == 0) {
            number = c.IndexCountry;
            country = DataModule2().CountryName(number);
          }
      if (number == 0) number = CountryNumberOfEnglishName(country);
    } else {
      if (country.compare(QLatin1String("UK"), Qt::CaseInsensitive) == 0 ||
          country.compare(QLatin1String("GB"), Qt::CaseInsensitive) == 0)
        country = QStringLiteral("Great Britain");
      number = CountryNumberOfEnglishName(country);
    }
    ResolveCountryFromCityName(number, country);
    const double pending = ZoneHoursOfAbbrev(r.text(109, 5));
    const int sexByte = r.u8(115);
    Chart.Sex = sfcht ? ((sexByte == 0 || sexByte == 2) ? 1 : 0) : (sexByte == 2 ? 1 : 0);
    Chart.Names[d_commentaire] = r.text(118, 30);
    const int year = r.i16(98), month = r.u8(100), day = r.u8(101), hour = r.u8(102), minutes = r.u8(103),
              seconds = r.u8(104);
    const double lat = r.f32(94), lon = -double(r.f32(90));
    if (Chart.Names[D_nom].isEmpty()) Chart.Names[D_nom] = QStringLiteral("Pas de nom - No name");
    if (!ValidDate(day, month, year, hour, minutes, seconds) || !std::isfinite(lat) || !std::isfinite(lon) ||
        std::fabs(lat) > 90 || std::fabs(lon) > 180)
      throw TImportError{FormatResText(QStringLiteral("impo_record"), count + 1)};
    Chart.Date.TrueJulDay = JulDayOfDateTime(day, month, year, hour, minutes, seconds);
    if (place.CountryNumber > 0) place.CityName = AtlasSpelling(place.CityName, sfcht);
    if (!sfcht && country == QLatin1String("USAK")) country = QStringLiteral("USAR");
    const bool found = SettleRecordPlace(lat, lon, country);
    Chart.Date.SpecialZone = found ? -24.0 : pending;
    Chart.Date.PlaceLatitude = place.Latitude;
    Chart.Date.PlaceLongitude = place.Longitude;
    if (!WriteChart(ImportedChartFileName(folder, Chart))) return false;
    ++count;
    host_.SetProgress(count, total);
    host_.SetProgressText(FormatResText(QStringLiteral("impor14"), count));
  }
  RefuseWithoutChart(count);
  return true;
}

bool TChartImport::ImportSfchtFile(const QString& fileName) {
  Written.clear();
  // A file that can hold no chart is refused before anything is asked.
  const QByteArray all = ReadRecordBytes(fileName, 88);
  if (!host_.AskYes(FormatResText(QStringLiteral("it1"), QDir::toNativeSeparators(fileName)))) return true;
  if (AskFolder().isEmpty()) return true;
  return ReadRecordFile(all, 88, 300, true);
}

bool TChartImport::ImportCht292(const QString& fileName) {
  return ReadRecordFile(ReadRecordBytes(fileName, 294), 294, 292, false);
}

bool TChartImport::ImportChtFile(const QString& fileName) {
  Written.clear();
  const QByteArray all = ReadRecordBytes(fileName, 115);
  if (!host_.AskYes(FormatResText(QStringLiteral("it1"), QDir::toNativeSeparators(fileName)))) return true;
  if (AskFolder().isEmpty()) return true;
  const int total = std::max(0, int((all.size() - 114) / 110 / (GamFlag ? 13 : 1)));
  host_.SetProgress(0, total);
  int count = 0;
  for (qsizetype at = 115; all.size() - at >= 20; at += 110) {
    const TRecord r{all.mid(at, 110)};
    const QByteArray rawName = r.bytes.left(30);
    const QString name = r.text(0, 30);
    bool control = false;
    for (char c : rawName.left(rawName.indexOf('\0') < 0 ? 30 : rawName.indexOf('\0')))
      if (uint8_t(c) < 32) control = true;
    if (name.isEmpty() || control) return ImportCht292(fileName);
    ResetRecord();
    Chart.Names[D_nom] = name;
    tcity& place = Chart.Date.Place;
    place.CityName = r.text(30, 20);
    QString country = r.text(50, 20);
    ResolveCountryFromCityName(CountryNumberOfEnglishName(country), country);
    const double pending = r.f32(70);
    const int day = r.u8(79), month = r.u8(80), year = r.i16(81), hour = r.u8(83), minutes = r.u8(84), seconds = r.u8(85);
    double lon = r.u8(87) + r.u8(88) / 60.0, lat = r.u8(91) + r.u8(92) / 60.0;
    if (r.u8(86) != 1) lon = -lon;
    if (r.u8(90) != 1) lat = -lat;
    if (!ValidDate(day, month, year, hour, minutes, seconds) || std::fabs(lat) > 90 || std::fabs(lon) > 180 ||
        !std::isfinite(pending))
      throw TImportError{FormatResText(QStringLiteral("impo_record"), count + 1)};
    Chart.Date.TrueJulDay = JulDayOfDateTime(day, month, year, hour, minutes, seconds);
    const bool found = SettleRecordPlace(lat, lon, country);
    Chart.Date.SpecialZone = found || std::fabs(pending) > 12 ? -24.0 : pending;
    Chart.Date.PlaceLatitude = lat;
    Chart.Date.PlaceLongitude = lon;
    if (!WriteChart(ImportedChartFileName(LastFolder, Chart))) return false;
    ++count;
    host_.SetProgress(count, total);
  }
  RefuseWithoutChart(count);
  return true;
}

bool ImportThsFile(TImportHost& host, const QString& destination, const QString& fileName, TEphem& chart,
                   QStringList& written) {
  const QByteArray all = ReadRecordBytes(fileName, 48);
  const QString folder = QDir(destination).filePath(QFileInfo(fileName).completeBaseName());
  host.SetProgress(0, int(all.size()));
  int record = 0, charts = 0;
  for (qsizetype at = 48; all.size() - at >= 20; at += 253) {
    ++record;
    const TRecord r{all.mid(at, 253)};
    const QString name = r.shortString(0, 50);
    if (name.isEmpty()) continue;
    const int day = r.i16(102), month = r.i16(104), year = r.i16(106);
    const double hours = r.f80(169), zone = r.f80(179);
    if (!ValidDate(day, month, year, 0, 0, 0) || !std::isfinite(hours) || hours < 0 || hours >= 24 ||
        !std::isfinite(zone))
      throw TImportError{FormatResText(QStringLiteral("impo_record"), record)};
    chart = TEphem();
    chart.Names[D_nom] = name;
    chart.Names[d_commentaire] = r.shortString(51, 50);
    chart.Date.TrueJulDay = JulDayOf(day, month, year) + hours / 24.0;
    const double special = r.f64(194);
    chart.Date.SpecialZone = zone >= -12 || !std::isfinite(special) || std::fabs(special) > 12 ? -24.0 : special;
    chart.Sex = uint8_t(r.u8(167));
    chart.EastOfGreenwich = r.u8(191) == 1;
    chart.OtherLongitude = r.u8(192) == 1;
    chart.Kind = 107;
    tcity place;
    place.CityName = r.text(134, 24);
    place.CountryNumber = int16_t(r.u16(164));
    place.Latitude = r.i16(158) / 60.0;
    place.Longitude = -(r.i16(160) / 60.0);
    place.Indx = -1;
    place.Elevation = -9999;
    if (std::fabs(place.Latitude) > 90 || std::fabs(place.Longitude) > 180)
      throw TImportError{FormatResText(QStringLiteral("impo_record"), record)};
    SettleImportedPlace(place);
    chart.Date.SetCity(place);
    CleanImportedChart(chart);
    // The sub-folder is made for the first chart: a file without one leaves none behind.
    if (charts == 0 && !QDir().mkpath(folder))
      throw TImportError{FormatResText(QStringLiteral("impo_folder"), QDir::toNativeSeparators(folder))};
    const QString path = ThsChartFileName(folder, chart);
    chart.FileName = path;
    QString error;
    if (!SaveChartFile(path, chart, false, &error)) throw TImportError{error};
    written << path;
    ++charts;
    host.SetProgress(int(std::min<qsizetype>(at + 253, all.size())), int(all.size()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  RefuseWithoutChart(charts);
  return true;
}

bool TChartImport::ImportThsFiles(const QString& fileName, QString& destination) {
  ReadRecordBytes(fileName, 48);  // nothing is asked for a file that can hold no chart
  if (destination.isEmpty()) {
    Written.clear();
    if (!host_.AskYes(GetResText(QStringLiteral("impo1")) + QStringLiteral("\r\n") + GetResText(QStringLiteral("impo2"))))
      return true;
    destination = AskFolder();
    if (destination.isEmpty()) return true;
  }
  TEphem chart;
  return ImportThsFile(host_, destination, fileName, chart, Written);
}

bool TChartImport::ImportAstrothmFolder(const QString& fileName) {
  Written.clear();
  if (!host_.AskYes(GetResText(QStringLiteral("impo3")) + QStringLiteral("\r\n") + GetResText(QStringLiteral("impo2"))))
    return true;
  const QString folder = AskFolder();
  if (folder.isEmpty()) return true;
  QStringList files;
  ScanFolderForFiles(files, QFileInfo(fileName).absolutePath(), QStringLiteral("astrothm"));
  ChartsNotImported().clear();
  for (const QString& file : files) {
    TEphem chart;
    if (!LoadLegacyChartFile(file, chart)) continue;
    CleanImportedChart(chart);
    const QString base = MakeSafeFileName(StripPathChars(chart.Names[D_nom]) + QLatin1Char(' ') +
                                              ChartFileDateText(chart.Date.TrueJulDay) + QLatin1String(kChartFileExtension),
                                          true);
    const QString path = QDir(folder).filePath(base);
    chart.FileName = path;
    QString error;
    if (!SaveChartFile(path, chart, false, &error)) throw TImportError{error};
    Written << path;
  }
  NotImported = ChartsNotImported();
  return true;
}

bool TChartImport::ImportAstrologFolder(const QString& fileName) {
  Written.clear();
  if (!host_.AskYes(GetResText(QStringLiteral("it82")))) return true;
  const QString folder = AskFolder();
  if (folder.isEmpty()) return true;
  QStringList files;
  ScanDrivesForFiles(files, QStringLiteral("dat"), QFileInfo(fileName).absolutePath());
  static const char* const skipped[] = {"/local settings/", "/cookies/", "ntuser.dat", "autorite nt", "application data"};
  int count = 0;
  host_.SetProgress(0, int(files.size()));
  for (const QString& file : files) {
    const QString lower = QDir::fromNativeSeparators(file).toLower();
    if (std::any_of(std::begin(skipped), std::end(skipped), [&](const char* s) { return lower.contains(QLatin1String(s)); }))
      continue;
    QFile f(file);
    if (f.size() > 1 << 20 || !f.open(QIODevice::ReadOnly)) continue;
    const QString text = DecodeTextBytes(f.readAll());
    if (!text.contains(QLatin1String("astrolog32 chart info"), Qt::CaseInsensitive)) continue;
    TEphem chart;
    if (!ReadAstrologChart(text, chart)) throw TImportError{QDir::toNativeSeparators(file)};
    CleanImportedChart(chart);
    const QString path = ImportedChartFileName(folder, chart);
    chart.FileName = path;
    QString error;
    if (!SaveChartFile(path, chart, false, &error)) throw TImportError{error};
    Written << path;
    ++count;
    host_.SetProgress(count, int(files.size()));
    host_.SetProgressText(FormatResText(QStringLiteral("impor14"), count));
  }
  return true;
}

namespace {

// Runs of digits, a sign where allowed, anything else separating them.
class TNumberScanner {
public:
  explicit TNumberScanner(const QString& text, qsizetype from = 0) : t_(text), at_(from) {}
  std::optional<int> Next(bool signedNumber) {
    while (at_ < t_.size() && !t_[at_].isDigit()) ++at_;
    if (at_ >= t_.size()) return std::nullopt;
    const bool minus = signedNumber && at_ > 0 && t_[at_ - 1] == QLatin1Char('-');
    negative_ = minus;
    const qsizetype start = at_;
    while (at_ < t_.size() && t_[at_].isDigit()) ++at_;
    if (at_ - start > 9) return std::nullopt;
    const int v = t_.mid(start, at_ - start).toInt();
    return minus ? -v : v;
  }
  bool LastNegative() const { return negative_; }
  QChar After() const { return at_ < t_.size() ? t_[at_].toUpper() : QChar(); }
  qsizetype Position() const { return at_; }
  void Skip(qsizetype to) { at_ = std::max(at_, to); }

private:
  const QString& t_;
  qsizetype at_;
  bool negative_ = false;
};

// An angle "deg min sec" followed by its letter; a letter straight after the degrees
// ("151E13:00") is taken as well.
std::optional<double> AstrologAngle(TNumberScanner& s, QChar positiveLetter, QChar negativeLetter, bool& negative) {
  const auto d = s.Next(false);
  if (!d) return std::nullopt;
  const QChar middle = s.After();
  const auto m = s.Next(false);
  if (!m) return std::nullopt;
  int sec = 0;
  QChar letter;
  if (s.After() == QLatin1Char(':')) {
    const auto x = s.Next(false);
    if (!x) return std::nullopt;
    sec = *x;
  }
  letter = s.After();
  if (middle.isLetter()) letter = middle;
  negative = letter == negativeLetter || (positiveLetter != QChar() && letter != positiveLetter);
  return *d + *m / 60.0 + sec / 3600.0;
}

}  // namespace

bool ReadAstrologChart(const QString& text, TEphem& chart) {
  bool dated = false;
  double zoneHours = -24.0;
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    const qsizetype qb = line.indexOf(QLatin1String("/qb"));
    const qsizetype zi = line.indexOf(QLatin1String("/zi"));
    if (qb >= 0) {
      const qsizetype blank = line.indexOf(QLatin1Char(' '), qb);
      if (blank < 0) return false;
      TNumberScanner s(line, blank);
      const auto month = s.Next(false), day = s.Next(false), year = s.Next(true);
      const auto hour = s.Next(false), minutes = s.Next(false);
      if (!month || !day || !year || !hour || !minutes) return false;
      int seconds = 0;
      if (s.After() == QLatin1Char(':')) seconds = s.Next(false).value_or(0);
      if (!ValidDate(*day, *month, *year, *hour, *minutes, seconds)) return false;
      const QString upper = line.toUpper();
      const qsizetype dt = upper.indexOf(QLatin1String("DT"), s.Position());
      const qsizetype st = upper.indexOf(QLatin1String("ST"), s.Position());
      const qsizetype mark = st >= 0 && (dt < 0 || st < dt) ? st : dt;
      const bool daylight = mark >= 0 && mark == dt;
      if (mark >= 0) s.Skip(mark + 2);
      const auto zh = s.Next(true);
      if (!zh) return false;
      const bool zoneNegative = s.LastNegative();
      int zm = 0;
      if (s.After() == QLatin1Char(':')) zm = s.Next(false).value_or(0);
      // Hours west of Greenwich, the sign of the hours applying to the minutes.
      double zone = std::abs(*zh) + zm / 60.0;
      if (zoneNegative) zone = -zone;
      if (daylight) zone -= 1.0;
      bool west = false, south = false;
      const auto lon = AstrologAngle(s, QLatin1Char('E'), QChar(), west);
      const auto lat = AstrologAngle(s, QChar(), QLatin1Char('S'), south);
      if (!lon || !lat || *lon > 180 || *lat > 90 || std::fabs(zone) > 24) return false;
      chart.Date.TrueJulDay = JulDayOfDateTime(*day, *month, *year, *hour, *minutes, seconds);
      chart.Date.SetJjulien(chart.Date.TrueJulDay + zone / 24.0);
      chart.Date.PlaceLongitude = west ? -*lon : *lon;
      chart.Date.PlaceLatitude = south ? -*lat : *lat;
      zoneHours = zone;
      dated = true;
    } else if (zi >= 0) {
      const qsizetype q1 = line.indexOf(QLatin1Char('"'), zi);
      const qsizetype q2 = q1 < 0 ? -1 : line.indexOf(QLatin1Char('"'), q1 + 1);
      if (q2 < 0) continue;
      chart.Names[D_nom] = line.mid(q1 + 1, q2 - q1 - 1).trimmed();
      const qsizetype q3 = line.indexOf(QLatin1Char('"'), q2 + 1);
      QStringList pieces;
      if (q3 >= 0) {
        QString rest = line.mid(q3 + 1);
        pieces = rest.split(QLatin1Char(','));
        while (pieces.size() > 5) pieces.removeLast();
        for (QString& p : pieces) p = p.remove(QLatin1Char('"')).trimmed();
      }
      chart.Date.Place.CityName = pieces.size() > 1 && !pieces[1].isEmpty() && pieces[0].isEmpty() ? pieces[1]
                                  : pieces.isEmpty()                                             ? QString()
                                                                                                 : pieces[0];
    }
  }
  if (!dated) return false;
  if (chart.Names[D_nom].isEmpty()) chart.Names[D_nom] = QStringLiteral("Pas de nom - No name");
  tcity place;
  place.CityName = chart.Date.Place.CityName;
  place.Latitude = chart.Date.PlaceLatitude;
  place.Longitude = chart.Date.PlaceLongitude;
  place.Indx = -1;
  place.Elevation = -9999;
  const bool found = SettleImportedPlace(place);
  chart.Date.SetCity(place);
  // Where the atlas did not settle the place, the file's zone stays the chart's.
  chart.Date.SpecialZone = found ? -24.0 : zoneHours;
  chart.Kind = 107;
  return true;
}
