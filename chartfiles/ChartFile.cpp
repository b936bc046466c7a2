#include "chartfiles/ChartFile.h"

#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartKinds.h"
#include "chart/ChartRoutines.h"
#include "chartfiles/DiskScan.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisRange.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/KeptValue.h"
#include "foundation/Variables.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

const QString kChart = QStringLiteral("CHART");
const QString kChart2 = QStringLiteral("CHART2");


// Days since 30 December 1899, the creation-date unit of the chart record.
double DateTimeToDays(const QDateTime& t) {
  static const QDate origin(1899, 12, 30);
  return double(origin.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// The shortest text that reads back the same double, with ".".
QString RealText(double v) {
  if (v == 0) return QStringLiteral("0");
  return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> ParseReal(QString text) {
  text = text.trimmed();
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  return ParseConfigReal(text);
}

std::optional<int> ParseInt(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  if (!ok || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return int(v);
}

// A comment is one INI value: line breaks become "\n" and a backslash is doubled, so that a
// comment line can never be read as a key of its own.
QString EscapeComment(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\\')) {
      out += QLatin1String("\\\\");
    } else if (c == QLatin1Char('\r')) {
      out += QLatin1String("\\n");
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      out += QLatin1String("\\n");
    } else {
      out += c;
    }
  }
  return out;
}

QString UnescapeComment(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\\') && i + 1 < text.size()) {
      const QChar n = text[i + 1];
      if (n == QLatin1Char('\\')) {
        out += QLatin1Char('\\');
        ++i;
        continue;
      }
      if (n == QLatin1Char('n')) {
        out += QLatin1Char('\n');
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// One line of text for a single-line field.
QString OneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// The message goes to a box, which shows it as text.
QString ErrorText(const QString& key, const QString& file) {
  return FormatResText(key, QDir::toNativeSeparators(file));
}

QString KindErrorText(const QString& file, const QString& kind) {
  return FormatResText(QStringLiteral("cferr_kind"), QDir::toNativeSeparators(file), kind);
}

QString RangeErrorText(const QString& file, double jd) {
  return FormatResText(QStringLiteral("cferr_range"), QDir::toNativeSeparators(file), EphemerisJulDayRefusal(jd));
}

// What a chart file says, before anything is handed to a chart.
struct TChartFileContent {
  QString name, comment, cityName;
  int kind = ChartKind::Natal;
  tcity place;
  bool rewrite = false;
  double specialZone = -24.0;
  double trueJulDay = 0;
  double creationDays = 0;
  bool creationWasZero = false;
  bool eastOfGreenwich = true;
  bool otherLongitude = false;
  uint8_t sex = 0;
};

// Reads and checks the file; false with the reason when the name, the date or the place
// cannot be read.
bool ReadChartFileContent(const QString& path, TChartFileContent& c, QString* reason) {
  const TIniFile ini(path);
  auto fail = [&](const char* key) {
    if (reason) *reason = ErrorText(QLatin1String(key), path);
    return false;
  };
  c.name = OneLine(ini.ReadString(kChart, QStringLiteral("nom"), QString())).trimmed();
  if (c.name.isEmpty()) return fail("cferr_name");
  c.comment = UnescapeComment(ini.ReadString(kChart, QStringLiteral("commentaire"), QString()));
  // The kind: files of older versions wrote 0 to 10 (or nothing) for a birth chart. A number
  // that names no kind this program knows is a damaged or foreign file, never read as
  // another kind.
  const QString calcText = ini.ReadString(kChart, QStringLiteral("Calc"), QString()).trimmed();
  const std::optional<int> calc = calcText.isEmpty() ? std::optional<int>(0) : ParseInt(calcText);
  c.kind = calc && *calc >= 0 && *calc <= 10 ? ChartKind::Natal : calc.value_or(-1);
  if (!IsKnownChartKind(c.kind)) {
    if (reason) *reason = KindErrorText(path, calcText);
    return false;
  }
  c.place.CityName = ini.ReadString(kChart, QStringLiteral("City"), QString()).trimmed();
  c.place.Elevation = -9999;  // unknown until the file or the atlas gives it

  // The three forms of the coordinates.
  const auto chart2Lat = ini.Value(kChart2, QStringLiteral("lat"));
  const QString chartLat = ini.ReadString(kChart, QStringLiteral("lat"), QStringLiteral("0")).trimmed();
  std::optional<double> lat, lon;
  int indexCity = 0;
  if (!chart2Lat && chartLat.size() >= 2 && !chartLat.contains(QLatin1Char('.'))) {
    // Oldest form: integer arc minutes, longitude positive west.
    const auto la = ParseInt(chartLat);
    const auto lo = ParseInt(ini.ReadString(kChart, QStringLiteral("long"), QStringLiteral("0")));
    if (la) lat = *la / 60.0;
    if (lo) lon = -*lo / 60.0;
    indexCity = ParseInt(ini.ReadString(kChart, QStringLiteral("indexcity"), QStringLiteral("0"))).value_or(0);
    c.place.Indx = -1;
    c.rewrite = true;
  } else {
    // Current form: degrees in CHART2. Intermediate form (no CHART2): degrees in CHART. A
    // current file at the equator keeps its CHART2 latitude 0: CHART holds arc minutes there.
    const QString section = chart2Lat ? kChart2 : kChart;
    lat = ParseReal(ini.ReadString(section, QStringLiteral("lat"), QStringLiteral("0")));
    lon = ParseReal(ini.ReadString(section, QStringLiteral("long"), QStringLiteral("0")));
    const QString index = ini.ReadString(kChart2, QStringLiteral("indexcity"),
                                         ini.ReadString(kChart, QStringLiteral("indexcity"), QStringLiteral("0")));
    indexCity = int(std::trunc(ParseReal(index).value_or(0.0)));
    const auto indx = ini.Value(kChart, QStringLiteral("indx"));
    c.place.Indx = indx ? ParseInt(*indx).value_or(-1) : 10000000;
    if (c.place.Indx == 10000000 || c.place.Indx < -1) {
      // A file without atlas number is brought to the current form.
      c.place.Indx = -1;
      c.rewrite = true;
    }
    const auto elev = ini.Value(kChart, QStringLiteral("elev"));
    if (elev) {
      if (const auto e = ParseInt(*elev); e && *e >= -9000) {
        c.place.Elevation = *e;
      }
    }
  }
  if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0) return fail("cferr_place");
  c.place.Latitude = *lat;
  c.place.Longitude = *lon;
  c.place.IndexCity = indexCity;
  int pays = ParseInt(ini.ReadString(kChart, QStringLiteral("pays"), QStringLiteral("0"))).value_or(0);
  pays = int(int16_t(uint16_t(pays & 0xFFFF)));
  if (pays == 243) pays = 242;
  c.place.CountryNumber = int16_t(pays);

  c.specialZone = ParseReal(ini.ReadString(kChart, QStringLiteral("SpecialTimeZone"), QStringLiteral("-24")))
                      .value_or(-24.0);
  const auto hloc = ParseReal(ini.ReadString(kChart, QStringLiteral("Hloc"), QString()));
  if (!hloc) return fail("cferr_date");
  // A day of no year the ephemeris covers is a damaged file, not a chart: its message names it.
  if (!IsEphemerisJulDay(*hloc)) {
    if (reason) *reason = RangeErrorText(path, *hloc);
    return false;
  }
  c.trueJulDay = *hloc;

  // Creation date "dd/MM/yyyy" (older files wrote "dd.MM.yyyy").
  QString created = ini.ReadString(kChart, QStringLiteral("DateCreationThm"), QString()).trimmed();
  created.replace(QLatin1Char('.'), QLatin1Char('/'));
  const QStringList parts = created.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
  QDate date;
  if (parts.size() == 3) {
    const auto d = ParseInt(parts[0]), m = ParseInt(parts[1]);
    auto y = ParseInt(parts[2]);
    if (y && parts[2].trimmed().size() <= 2) *y += *y < 50 ? 2000 : 1900;
    if (d && m && y) date = QDate(*y, *m, *d);
  }
  if (!date.isValid()) {
    c.creationDays = DateTimeToDays(QDateTime::currentDateTime());
  } else if (date == QDate(1899, 12, 30)) {
    c.creationDays = DateTimeToDays(QDateTime::currentDateTime());
    c.creationWasZero = true;
  } else {
    c.creationDays = DateTimeToDays(QDateTime(date, QTime(0, 0)));
  }
  c.eastOfGreenwich = ini.ReadBool(kChart, QStringLiteral("sestdegreenwich"), true);
  c.otherLongitude = ini.ReadBool(kChart, QStringLiteral("sAutreLongitude"), false);
  c.sex = uint8_t(ParseInt(ini.ReadString(kChart, QStringLiteral("sexe"), QStringLiteral("0"))).value_or(0) & 0xFF);
  return true;
}

TChartCityChooser& CityChooser() {
  static TChartCityChooser chooser;
  return chooser;
}

// Writes the chart's keys into the INI text in the order of a new file.
// TIniFile::WriteString quotes a value that its reader would otherwise trim or unquote.
void WriteChartKeys(TIniFile& ini, const QString& path, TEphem& chart) {
  const tcity& place = chart.Date.Place;
  ini.WriteString(kChart, QStringLiteral("Version"), QString::fromLatin1(kChartFileVersion));
  ini.WriteString(kChart, QStringLiteral("nom"), OneLine(chart.Names[D_nom]));
  ini.WriteString(kChart, QStringLiteral("commentaire"), EscapeComment(chart.Names[d_commentaire]));
  ini.WriteInteger(kChart, QStringLiteral("Calc"), chart.Kind);
  ini.WriteString(kChart, QStringLiteral("City"), OneLine(place.CityName));
  ini.WriteString(kChart2, QStringLiteral("lat"), RealText(place.Latitude));
  ini.WriteString(kChart2, QStringLiteral("long"), RealText(place.Longitude));
  // Arc minutes truncated toward zero, for the readers of the oldest form.
  ini.WriteInteger(kChart, QStringLiteral("lat"), int(std::trunc(place.Latitude * 60.0)));
  ini.WriteInteger(kChart, QStringLiteral("long"), int(std::trunc(place.Longitude * 60.0)));
  ini.WriteInteger(kChart, QStringLiteral("elev"), place.Elevation);
  ini.WriteInteger(kChart, QStringLiteral("indexcity"), place.IndexCity);
  ini.WriteInteger(kChart, QStringLiteral("pays"), place.CountryNumber);
  ini.WriteInteger(kChart, QStringLiteral("indx"), place.Indx);
  ini.WriteString(kChart, QStringLiteral("SpecialTimeZone"), RealText(chart.Date.SpecialZone));
  ini.WriteString(kChart, QStringLiteral("Hloc"), RealText(chart.Date.TrueJulDay));
  const QDateTime now = QDateTime::currentDateTime();
  chart.CreationDate = DateTimeToDays(now);
  ini.WriteString(kChart, QStringLiteral("DateCreationThm"), now.date().toString(QStringLiteral("dd/MM/yyyy")));
  ini.WriteBool(kChart, QStringLiteral("sestdegreenwich"), chart.EastOfGreenwich);
  ini.WriteBool(kChart, QStringLiteral("sAutreLongitude"), chart.OtherLongitude);
  ini.WriteInteger(kChart, QStringLiteral("sexe"), chart.Sex);
  ini.WriteString(kChart, QStringLiteral("Filename"), path);
  ini.WriteString(kChart, QStringLiteral("nomdufichierthemes"), path);
}

QString WithChartExtension(const QString& fileName) {
  QString path = fileName;
  const QFileInfo info(path);
  const QString suffix = info.suffix();
  if (!suffix.isEmpty() && !suffix.contains(QLatin1Char(' ')) && !suffix.contains(QLatin1Char('/')))
    path.chop(suffix.size() + 1);
  return path + QLatin1String(kChartFileExtension);
}

// The folder (with "/") and the base name of a chart file name; only ".astro" counts as
// an extension, so that "J.-P. Nicola" keeps its name.
void SplitChartFileName(const QString& fileName, QString& folder, QString& base) {
  const QString p = QDir::fromNativeSeparators(fileName);
  folder = FilePathOf(p);
  base = p.mid(folder.size());
  if (base.endsWith(QLatin1String(kChartFileExtension), Qt::CaseInsensitive))
    base.chop(int(qstrlen(kChartFileExtension)));
}

}  // namespace

bool IsChartFileName(const QString& fileName) {
  return fileName.endsWith(QLatin1String(kChartFileExtension), Qt::CaseInsensitive);
}

bool BaseNameCarriesDate(const QString& baseName) {
  for (qsizetype i = baseName.indexOf(QLatin1Char('-')); i >= 0; i = baseName.indexOf(QLatin1Char('-'), i + 1)) {
    const QString next = baseName.mid(i + 1, 4);
    if (next.isEmpty()) return false;
    if (next.size() >= 3 && next[0].isDigit() && next[1].isDigit() && next[2] == QLatin1Char('-')) return true;
    if (next.size() < 3) return false;
  }
  return false;
}

QStringList& ChartsNotImported() {
  static QStringList list;
  return list;
}

void InstallChartCityChooser(TChartCityChooser chooser) { CityChooser() = std::move(chooser); }

bool SettlePlaceInAtlas(tcity& place) {
  TDataModule2& atlas = DataModule2();
  auto finishElevation = [&](const tcity& atlasCity) {
    if (place.Elevation < -9000) place.Elevation = atlasCity.Elevation >= -9000 ? atlasCity.Elevation : 200;
  };
  if (!atlas.IsOpen() || place.CountryNumber <= 0) {
    if (place.Elevation < -9000) place.Elevation = 200;
    return false;
  }
  atlas.SelectCountry(place.CountryNumber);
  if (atlas.CurrentCountryIndex() != place.CountryNumber) {
    if (place.Elevation < -9000) place.Elevation = 200;
    return false;
  }
  const QString key = NormalizeCityName(place.CityName);
  const double rad = M_PI / 180.0;
  auto distance = [&](const TCityRow& r) {
    return DistanceKm(place.Longitude * rad, place.Latitude * rad, r.Lon * rad, r.Lat * rad);
  };
  auto matches = [&](const TCityRow& r) {
    const double d = distance(r);
    return !key.isEmpty() && r.maj == key && d >= 0 && d <= 10.0;
  };
  int matched = -1;
  if (place.Indx >= 0) {
    atlas.QueryCityByIndx(place.Indx);
    if (atlas.HasCurrentCity() && matches(atlas.CityRows()[size_t(atlas.CityPosition())])) matched = place.Indx;
  }
  if (matched < 0 && !key.isEmpty()) {
    atlas.QueryCitiesByName(place.CityName);
    double best = 1e9;
    for (const TCityRow& r : atlas.CityRows())
      if (matches(r) && distance(r) < best) {
        best = distance(r);
        matched = r.indx;
      }
  }
  if (matched >= 0) {
    atlas.QueryCityByIndx(matched);
    const tcity a = atlas.GetCurrentCity();
    place.Indx = a.Indx;
    place.IndexCity = a.IndexCity;
    place.TimeZone = a.TimeZone;
    place.Region = a.Region;
    finishElevation(a);
    return true;
  }
  // The zone of the nearest place of the country; the place keeps its name and coordinates.
  place.Indx = -1;
  if (atlas.NearestCityIndx(place.Longitude, place.Latitude) >= 0) {
    const tcity a = atlas.GetCurrentCity();
    place.IndexCity = a.IndexCity;
    place.TimeZone = a.TimeZone;
    place.Region = a.Region;
    finishElevation(a);
  } else if (place.Elevation < -9000) {
    place.Elevation = 200;
  }
  return false;
}

bool SaveChartFile(const QString& fileName, TEphem& chart, bool addToRecent, QString* error) {
  const QString path = WithChartExtension(fileName).trimmed();
  TIniFile ini(path);
  WriteChartKeys(ini, WithChartExtension(fileName), chart);
  if (!ini.UpdateFile()) {
    if (error) *error = ErrorText(QStringLiteral("cferr_write"), path);
    return false;
  }
  chart.Modified = false;
  if (addToRecent) {
    const QString current = Vars.nomdufichierthemes;
    const QStringList& h = HistoryList();
    if (!current.isEmpty() && std::none_of(h.begin(), h.end(), [&](const QString& e) { return SameHistoryEntry(e, current); }))
      HistoryList().prepend(current);
  }
  HistoryChanged() = true;
  return true;
}

namespace {

// A place as a file gives it, whole, as the key of the places a run has settled.
QString PlaceKey(const tcity& p) {
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
      .arg(p.CityName)
      .arg(p.CountryNumber)
      .arg(p.Indx)
      .arg(p.Latitude, 0, 'g', 17)
      .arg(p.Longitude, 0, 'g', 17)
      .arg(p.Elevation)
      .arg(p.IndexCity)
      .arg(p.Region, p.TimeZone);
}

}  // namespace

void TChartRunReader::Settle(tcity& place) {
  const QString key = PlaceKey(place);
  const auto it = settled_.constFind(key);
  if (it != settled_.constEnd()) {
    place = *it;
    return;
  }
  SettlePlaceInAtlas(place);
  settled_.insert(key, place);
}

bool TChartRunReader::Load(const QString& fileName, TEphem& chart, QString* reason, double* fileZone) {
  return LoadChartFileFor(fileName, chart, reason, this, fileZone);
}

bool LoadChartFile(const QString& fileName, TEphem& chart, QString* reason) {
  return LoadChartFileFor(fileName, chart, reason, nullptr, nullptr);
}

bool LoadChartFileFor(const QString& fileName, TEphem& chart, QString* reason, TChartRunReader* run, double* fileZone) {
  const QString path = QDir::fromNativeSeparators(fileName.trimmed());
  if (!QFileInfo(path).isFile()) {
    if (reason) *reason = ErrorText(QStringLiteral("cferr_nofile"), path);
    return false;
  }
  TChartFileContent c;
  if (!ReadChartFileContent(path, c, reason)) return false;

  // The place as the file gives it, settled in the atlas.
  const tcity asRead = c.place;
  bool placeChosen = false;
  if (c.place.CountryNumber == 0) {
    ShowErrorBox(FormatResText(QStringLiteral("cferr_country"), c.place.CityName, LatitudeToStr(c.place.Latitude),
                               LongitudeToStr(c.place.Longitude), c.name));
    tcity chosen = c.place;
    // The chooser is a dialog: not while a run over many files collects its messages.
    const bool canAsk = IsWindowThread() && !TWorkerMessageScope::Current();
    if (canAsk && CityChooser() && CityChooser()(chosen, c.name)) {
      c.place = chosen;
      c.rewrite = true;
      placeChosen = true;
    }
  }
  if (run)
    run->Settle(c.place);
  else
    SettlePlaceInAtlas(c.place);

  TTrueDate date = chart.Date;
  date.SetCity(c.place);
  date.SpecialZone = c.specialZone;
  date.SetTrueJulDay(c.trueJulDay);
  if (run) {
    // The clock fixed at its offset, as GetLocalJulDay turns it into UT; the zone's rules
    // depend on the place only, which needs no positioning of the atlas.
    const double offset = ClockOffsetHours(date, false);
    date.SpecialZone = offset;
    date.LastLocalJulDay = date.TrueJulDay + offset / 24.0;
    date.SetJjulien(date.LastLocalJulDay);
  } else {
    date.SetJjulien(GetLocalJulDay(date));
  }
  // The clock time may lie within the range and its UT not (a place west of Greenwich on
  // the range's last day): refused as well, by the UT it gives, the chart left as it was.
  if (!IsEphemerisJulDay(date.Jjulien())) {
    if (reason) *reason = RangeErrorText(path, date.Jjulien());
    return false;
  }
  if (run && fileZone) *fileZone = c.specialZone;
  chart.Names[D_nom] = c.name;
  chart.Names[d_commentaire] = c.comment;
  chart.Kind = uint8_t(c.kind);
  chart.Date = date;
  chart.CreationDate = c.creationDays;
  chart.EastOfGreenwich = c.eastOfGreenwich;
  chart.OtherLongitude = c.otherLongitude;
  chart.Sex = c.sex;
  // The file that was read, wherever it was written from: a copied file saves to itself.
  Vars.nomdufichierthemes = path;
  chart.FileName = path;
  chart.Modified = false;

  if (c.rewrite) {
    // The current form of what was read: the file's own place, not a relocated one.
    TEphem upgraded = chart;
    tcity kept = placeChosen ? c.place : asRead;
    kept.Indx = c.place.Indx;
    kept.IndexCity = c.place.IndexCity;
    kept.Elevation = c.place.Elevation;
    upgraded.Date.PutCityRecord(kept);
    SaveChartFile(path, upgraded, false);
    chart.CreationDate = upgraded.CreationDate;
  } else if (c.creationWasZero) {
    WriteIniValue(path, kChart, QStringLiteral("DateCreationThm"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  }
  HistoryChanged() = true;
  return true;
}

bool LoadLegacyChartFile(const QString& fileName, TEphem& chart, QString* reason) {
  QString path = fileName;
  path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
  path = QDir::fromNativeSeparators(path);
  auto fail = [&](const char* key) {
    if (reason) *reason = ErrorText(QLatin1String(key), path);
    return false;
  };
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return fail("cferr_nofile");
  static const QByteArray header("Kestarine 5.00 - Files", 22);
  const QByteArray head = f.read(22);
  if (head.size() < 16 || head.left(16) != header.left(16)) return fail("cferr_legacy");
  const QByteArray r = f.read(900);
  if (r.size() < 900) return fail("cferr_legacy");
  auto u8 = [&](int at) { return uint8_t(r[at]); };
  auto i16 = [&](int at) { return int16_t(uint16_t(u8(at)) | uint16_t(u8(at + 1)) << 8); };
  auto u32 = [&](int at) {
    return uint32_t(u8(at)) | uint32_t(u8(at + 1)) << 8 | uint32_t(u8(at + 2)) << 16 | uint32_t(u8(at + 3)) << 24;
  };
  auto f64 = [&](int at) {
    double v;
    std::memcpy(&v, r.constData() + at, 8);
    return v;
  };
  auto zeroText = [&](int at, int size) {
    QByteArray b = r.mid(at, size);
    const qsizetype z = b.indexOf('\0');
    if (z >= 0) b.truncate(z);
    return DecodeWindows1252(b).trimmed();
  };
  const int nameLength = std::min<int>(u8(0), 50);
  const QString name = DecodeWindows1252(r.mid(1, nameLength)).trimmed();
  const double trueJulDay = f64(51);
  const double specialZone = f64(116);
  if (name.isEmpty()) return fail("cferr_name");
  if (!std::isfinite(trueJulDay)) return fail("cferr_date");
  if (!IsEphemerisJulDay(trueJulDay)) {
    if (reason) *reason = RangeErrorText(path, trueJulDay);
    return false;
  }
  tcity place;
  place.CityName = zeroText(67, 24);
  place.Latitude = i16(91) / 60.0;
  place.Longitude = -i16(93) / 60.0;
  place.CountryNumber = i16(97);
  place.Indx = -1;
  place.Elevation = -9999;
  if (std::fabs(place.Latitude) > 90.0 || std::fabs(place.Longitude) > 180.0) return fail("cferr_place");

  const int kind = u8(891) <= 10 ? ChartKind::Natal : u8(891);
  if (!IsKnownChartKind(kind)) {
    if (reason) *reason = KindErrorText(path, QString::number(u8(891)));
    return false;
  }

  chart.Names[D_nom] = name;
  chart.Names[d_commentaire] = zeroText(124, 512);
  chart.Kind = uint8_t(kind);
  chart.Sex = u8(100);
  chart.EastOfGreenwich = u32(104) != 0;
  chart.OtherLongitude = u32(108) != 0;
  chart.Date.SpecialZone = std::isfinite(specialZone) ? specialZone : -24.0;
  chart.Date.SetTrueJulDay(trueJulDay);
  const double created = f64(892);
  chart.CreationDate = std::isfinite(created) && std::fabs(created) < 1e6 ? created : 0.0;
  chart.FileName = path;
  Vars.nomdufichierthemes = path;
  chart.Modified = false;
  HistoryChanged() = true;
  if (place.CountryNumber == 0) {
    chart.Date.SetCity(place);
    ChartsNotImported().append(path);
    return fail("cferr_legacycountry");
  }
  SettlePlaceInAtlas(place);
  chart.Date.SetCity(place);
  chart.Date.SetJjulien(GetLocalJulDay(chart.Date));
  if (!IsEphemerisJulDay(chart.Date.Jjulien())) {
    if (reason) *reason = RangeErrorText(path, chart.Date.Jjulien());
    return false;
  }
  return true;
}

int OneChartKind(int kind) {
  // Transits over the natal houses: transits with their own houses.
  if (kind == ChartKind::TransitsInNatalHouses) return ChartKind::Transits;
  // The fifteen-month and fifteen-year charts take the natal chart's houses: the moment alone.
  if (kind == ChartKind::FifteenMonths || kind == ChartKind::FifteenYears) return ChartKind::Natal;
  return kind;
}

bool LoadAndComputeChart(const QString& fileName, TAstroEvent& chart, QString* reason) {
  TEphem record;
  if (!LoadChartFile(fileName, record, reason)) return false;
  chart.Chart = record;
  chart.SetDateAndPlace(record.Date.Place, record.Date.TrueJulDay, record.Date.SpecialZone);
  // A file is read alone: a kind that takes its houses from a second chart, which there is
  // not, is computed with houses of its own (they would be nothing at all).
  chart.SetChartKind(OneChartKind(record.Kind));
  {
    const TKeptValue<bool> natalHouses(Vars.NatalDomif);
    Vars.NatalDomif = false;
    chart.Compute();
  }
  return ChartPointsGiven(chart.Chart, QDir::toNativeSeparators(fileName), reason);
}

double ChartFileJulDay(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return 0;
  const auto v = ParseReal(TIniFile(fileName).ReadString(kChart, QStringLiteral("Hloc"), QStringLiteral("0")));
  return v && IsEphemerisJulDay(*v) ? *v : 0.0;
}

bool ChartFileSummary(const QString& fileName, QString& name, QString& summary) {
  if (!QFileInfo(fileName).isFile()) return false;
  const TIniFile ini(fileName);
  name = OneLine(ini.ReadString(kChart, QStringLiteral("nom"), QString())).trimmed();
  const QString city = ini.ReadString(kChart, QStringLiteral("City"), QString()).trimmed();
  const auto jd = ParseReal(ini.ReadString(kChart, QStringLiteral("Hloc"), QStringLiteral("0")));
  summary.clear();
  if (!jd || !IsEphemerisJulDay(*jd)) return true;
  const int pays = ParseInt(ini.ReadString(kChart, QStringLiteral("pays"), QStringLiteral("0"))).value_or(0);
  const QString country = DataModule2().IsOpen() ? DataModule2().CountryName(pays == 243 ? 242 : pays) : QString();
  summary = QStringLiteral("%1 - %2 (%3, %4)").arg(name, FormatJulDayText(2, *jd), city, country.trimmed());
  return true;
}

QString DefaultChartFileName(const QString& fileName, const TEphem& chart) {
  QString folder, base;
  SplitChartFileName(fileName, folder, base);
  // The base name alone is made safe: the folder may hold any character.
  QString safe = MakeSafeFileName(base + QLatin1String(kChartFileExtension), true);
  safe.chop(int(qstrlen(kChartFileExtension)));
  if (BaseNameCarriesDate(base)) return folder + safe + QLatin1String(kChartFileExtension);
  return folder + safe + QLatin1Char(' ') + ChartFileDateText(chart.Date.TrueJulDay) +
         QLatin1String(kChartFileExtension);
}

QString MakeChartFileName(const QString& fileName) {
  const QString path = QDir::fromNativeSeparators(fileName);
  if (!QFileInfo(path).isFile()) return path;
  QString folder, base;
  SplitChartFileName(path, folder, base);
  if (BaseNameCarriesDate(base)) return path;
  const auto jd = ParseReal(TIniFile(path).ReadString(kChart, QStringLiteral("Hloc"), QStringLiteral("0")));
  const QString target = folder + base + QLatin1Char(' ') + ChartFileDateText(jd.value_or(0.0)) +
                         QLatin1String(kChartFileExtension);
  // Never over another file: the chart keeps its name then.
  if (QFileInfo::exists(target) || !QFile::rename(path, target)) return path;
  return target;
}

QString DefaultChartsFolder() {
  QString docs = GetMyDocumentsFolder();
  if (docs.isEmpty()) docs = QDir::homePath();
  return QDir(docs).filePath(GetResTextNum(2561)) + QLatin1Char('/');
}

QString ChartsFolder() {
  const QString set = AppSettings().PathDocuments.trimmed();
  if (set.isEmpty()) return DefaultChartsFolder();
  QString p = QDir::fromNativeSeparators(set);
  if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
  return p;
}

void RenameChartFilesWithDate() {
  QStringList files;
  const QString ext = QString::fromLatin1(kChartFileExtension).mid(1);
  ScanDrivesForFiles(files, ext, ChartsFolder());
  if (QDir::cleanPath(DefaultChartsFolder()) != QDir::cleanPath(ChartsFolder()))
    ScanDrivesForFiles(files, ext, DefaultChartsFolder());
  files.removeDuplicates();
  for (const QString& f : files) MakeChartFileName(f);
}
