#include "chartfiles/TextImport.h"

#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/ForeignChartFiles.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// A value that cannot be read ends the record; the message names the line and the field.
struct TFieldError {
  QString text;
};

int IntOf(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) throw TFieldError{text};
  return v;
}

// The first ":" else the first "/" (the separators of the program's date and time texts).
qsizetype TimeSeparatorIn(const QString& text) {
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  return colon >= 0 ? colon : -1;
}

struct TZoneRow {
  const char* abbreviation;
  double hours;
};
// Hours west of Greenwich; the first equal row wins. The last three rows leave the zone to
// the atlas (24 lies outside the offsets a chart may fix).
constexpr TZoneRow kZoneRows[] = {
    {"HST", 10.5}, {"HT", 10.5}, {"H", 10.5},  {"CAT", 10},  {"AHS", 10},  {"HDT", 9.5}, {"AHD", 9},   {"YST", 9},
    {"YT", 9},     {"Y", 9},     {"YDT", 8},   {"PST", 8},   {"PT", 8},    {"P", 8},     {"PDT", 7},   {"PWT", 7},
    {"MST", 7},    {"MT", 7},    {"M", 7},     {"MDT", 6},   {"MWT", 6},   {"CST", 6},   {"CT", 6},    {"C", 6},
    {"CDT", 5},    {"CWT", 5},   {"EST", 5},   {"ET", 5},    {"E", 5},     {"EDT", 4},   {"EWT", 4},   {"AST", 4},
    {"AT", 4},     {"A", 4},     {"ADT", 3},   {"AWT", 3},   {"BST", 3},   {"BT", 3},    {"B", 3},     {"BDT", 2},
    {"WAT", 1},    {"GMT", 0},   {"GT", 0},    {"G", 0},     {"WET", 0},   {"CET", -1},  {"EET", -2},  {"UZ3", -4},
    {"UZ4", -5},   {"IST", -5.5}, {"IT", -5.5}, {"I", -5.5}, {"UZ5", -6},  {"NST", -6.5}, {"SST", -7},  {"CCT", -8},
    {"JST", -9},   {"JT", -9},   {"J", -9},    {"SAS", -9.5}, {"GST", -10}, {"UZ1", -11}, {"NZT", -11.5}, {"ZT", -11.5},
    {"Z", -11.5},  {"IDL", -12}, {"LMT", 24},  {"LT", 24},   {"L", 24}};
static_assert(std::size(kZoneRows) == 69);

// The rows of ID_LandsUS: name or state code (columns 1-18), atlas number (26-32) and
// abbreviation (44-46).
struct TLandRow {
  QString name, abbreviation;
  int number = 0;
};
const std::vector<TLandRow>& LandRows() {
  static const std::vector<TLandRow> rows = [] {
    std::vector<TLandRow> out;
    QStringList lines;
    LoadTextResource(QStringLiteral("ID_LandsUS"), lines);
    for (const QString& l : lines) {
      if (l.size() < 32) continue;
      bool ok = false;
      const int n = l.mid(25, 7).trimmed().toInt(&ok);
      if (!ok) continue;
      out.push_back({l.left(18).trimmed().toUpper(), l.mid(43, 3).trimmed().toUpper(), n});
    }
    return out;
  }();
  return rows;
}

QChar FirstLetter(const char* key) {
  const QString t = GetResText(QString::fromLatin1(key)).trimmed();
  return t.isEmpty() ? QLatin1Char(' ') : t.front().toUpper();
}

// The shared part of the two angle readers: the first separator found among the given
// one, "/", ":" and the three letters. -1 when none, or at the very start.
qsizetype FirstAngleSeparator(const QString& t, QChar separator, QChar l1, QChar l2, QChar l3) {
  for (QChar c : {separator, QChar(u'/'), QChar(u':'), l1, l2, l3}) {
    const qsizetype p = t.indexOf(c);
    if (p >= 0) return p;
  }
  return -1;
}

// The value of a date or angle part after its first two characters: the digits that follow.
int TrailingNumber(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && !text[b].isDigit() && text[b] != QLatin1Char('-')) ++b;
  while (e > b && !text[e - 1].isDigit()) --e;
  return b == e ? 0 : IntOf(text.mid(b, e - b));
}

}  // namespace

const std::vector<int>& FieldKindKeys() {
  // In the order in which labels are matched (the first equal key applies).
  static const std::vector<int> keys = {5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 69, 18, 19,
                                        20, 21, 22, 23, 24, 25, 26, 27, 28, 34, 29, 30, 31, 32, 33, 43,
                                        35, 36, 37, 38, 39, 41, 40, 42, 44, 45, 46, 47, 48, 49, 61, 54,
                                        50, 60, 51, 52, 53, 55, 56, 57, 58, 59, 62, 63, 64, 65, 66};
  return keys;
}

int FieldKindOfLabel(const QString& label) {
  const QString l = label.trimmed();
  if (l.isEmpty() || l == QLatin1String("-")) return 0;
  // The labels of the edition, read once per language (every field of every record asks).
  static int language = -1;
  static QHash<QString, int> kinds;
  if (language != Language()) {
    language = Language();
    kinds.clear();
    for (int k : FieldKindKeys()) {
      const QString text = GetResText(QStringLiteral("it%1").arg(k)).trimmed();
      if (!kinds.contains(text)) kinds.insert(text, k);  // the first equal key applies
    }
  }
  return kinds.value(l, 0);
}

int LandCodeOfName(const QString& text) {
  const QString t = text.left(18).trimmed().toUpper();
  if (t.isEmpty()) return -1;
  for (const TLandRow& r : LandRows())
    if (r.name == t) return r.number;
  for (const TLandRow& r : LandRows())
    if (!r.abbreviation.isEmpty() && r.abbreviation == t) return r.number;
  return -1;
}

std::optional<double> ZoneHoursOfAbbreviation(const QString& abbreviation, bool solarFireRows) {
  const QString a = abbreviation.trimmed().toUpper();
  const size_t rows = solarFireRows ? 66 : std::size(kZoneRows);
  for (size_t i = 0; i < rows; ++i)
    if (a == QLatin1String(kZoneRows[i].abbreviation)) return kZoneRows[i].hours;
  return std::nullopt;
}

double ZoneHoursOfAbbrev(const QString& abbreviation) { return ZoneHoursOfAbbreviation(abbreviation, true).value_or(0.0); }

bool ParseDegMinSec(const QString& text, QChar separator, QChar l1, QChar l2, QChar l3, double& value, bool negate) {
  QString t = text.trimmed();
  bool hours = false;
  if (t.endsWith(QLatin1Char('H')) || t.endsWith(QLatin1Char('h'))) {
    hours = true;
    t.chop(1);
  }
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  t = t.toUpper();
  const qsizetype p = FirstAngleSeparator(t, separator, l1, l2, l3);
  if (p <= 0) {
    value = 0;
    return false;
  }
  const int degrees = IntOf(t.left(p));
  const bool negative = t.indexOf(l1, 1) >= 0;
  const QString rest = t.mid(p + 1);
  int minutes = 0, seconds = 0;
  if (rest.size() > 4 && rest.indexOf(separator) < 0 && t.indexOf(l2) < 0 && t.indexOf(l3) < 0) {
    value = degrees;
    return false;
  }
  minutes = rest.isEmpty() ? 0 : IntOf(rest.left(2));
  seconds = TrailingNumber(rest.mid(2));
  double v = std::abs(degrees) + minutes / 60.0 + seconds / 3600.0 + 1e-7;
  if (degrees < 0) v = -v;
  if (hours) v *= 15.0;
  if (negative) v = -v;
  if (negate) v = -v;
  value = v;
  return true;
}

bool ParseDegLetterMin(const QString& text, QChar separator, QChar l1, QChar l2, QChar l3, double& value, bool negate) {
  const QString t = text.trimmed().toUpper();
  const qsizetype p = FirstAngleSeparator(t, separator, l1, l2, l3);
  if (p <= 0) {
    value = 0;
    return false;
  }
  const int degrees = IntOf(t.left(p));
  qsizetype letter = t.indexOf(l1);
  const bool negative = letter >= 0;
  if (letter < 0) letter = t.indexOf(l2);
  if (letter < 0) letter = t.indexOf(l3);
  const QString rest = letter >= 0 ? t.mid(letter + 1) : t.mid(p + 1);
  if (rest.size() > 4 && FirstAngleSeparator(rest, separator, separator, separator, separator) < 0) {
    value = degrees;
    return false;
  }
  const int minutes = rest.isEmpty() ? 0 : IntOf(rest.left(2));
  double v = degrees + minutes / 60.0 + 1e-7;
  if (negative) v = -v;
  if (negate) v = -v;
  value = v;
  return true;
}

bool SettleImportedPlace(tcity& place) {
  TDataModule2& atlas = DataModule2();
  if (!atlas.IsOpen()) return false;
  if (place.CountryNumber <= 0) {
    // No country: the nearest atlas place gives it.
    const auto nearest = atlas.NearestCityOfAtlas(place.Longitude, place.Latitude);
    if (!nearest) return false;
    place.CountryNumber = nearest->CountryNumber;
    // A place without a name is named by its coordinates, never after a city it may lie far from.
    if (place.CityName.trimmed().isEmpty())
      place.CityName = LatitudeToStr(place.Latitude) + QLatin1Char(' ') + LongitudeToStr(place.Longitude);
  }
  if (place.Elevation == 0) place.Elevation = -9999;
  return SettlePlaceInAtlas(place);
}

QString ImportedChartFileName(const QString& folder, const TEphem& source) {
  TEphem chart = source;
  CleanImportedChart(chart);
  const QString dir = QDir::fromNativeSeparators(folder).endsWith(QLatin1Char('/'))
                          ? QDir::fromNativeSeparators(folder)
                          : QDir::fromNativeSeparators(folder) + QLatin1Char('/');
  const QString name = NameToFileName(chart.Names[D_nom]);
  const QString date = ChartFileDateText(chart.Date.TrueJulDay);
  QString path = dir + name + QLatin1Char(' ') + date + QLatin1String(kChartFileExtension);
  // A second chart of the same name and date gets a number; the extension stays ".astro",
  // which case-sensitive filters and scans see.
  for (int i = 0; QFileInfo::exists(path); ++i)
    path = dir + name + QString::number(i) + QLatin1Char(' ') + date + QLatin1String(kChartFileExtension);
  return path;
}

TChartImport::TChartImport(TImportHost& host) : host_(host) {
  Kinds = KindListOfEdition();
  Chart.Date.SpecialZone = -24.0;
}

QStringList TChartImport::KindListOfEdition() {
  QStringList lines;
  const QString text = LoadFileToStr(LangResPath(DefaultWord() + QStringLiteral(".filter")));
  for (const QString& l : text.split(QLatin1Char('\n'))) {
    const QString t = l.trimmed();
    if (!t.isEmpty()) lines << t;
  }
  return lines;
}

QStringList TChartImport::ReadFieldGrid(int& stride, QList<int>* lines) const {
  QFile f(SourceFile);
  QStringList grid;
  stride = 0;
  if (lines) lines->clear();
  if (!f.open(QIODevice::ReadOnly)) return grid;
  QString text = DecodeTextBytes(f.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  std::vector<QStringList> rows;
  int number = 0;
  for (QString line : text.split(QLatin1Char('\n'))) {
    ++number;
    // Surrounding blanks and control characters go, and one trailing comma.
    qsizetype b = 0, e = line.size();
    while (b < e && (line[b].isSpace() || line[b].unicode() < 32) && line[b] != QLatin1Char('\t')) ++b;
    while (e > b && (line[e - 1].isSpace() || line[e - 1].unicode() < 32)) --e;
    line = line.mid(b, e - b);
    if (line.endsWith(QLatin1Char(','))) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const QChar sep = line.contains(QLatin1Char('\t')) ? QChar(u'\t') : QChar(u',');
    QStringList fields;
    SplitToList(line, sep, fields);
    stride = std::max(stride, int(fields.size()));
    rows.push_back(fields);
    if (lines) lines->append(number);
  }
  for (QStringList& r : rows) {
    while (r.size() < stride) r << QString();
    grid << r;
  }
  return grid;
}

int TChartImport::ColumnIndexOf(const QString& entry) {
  // Scanning from the end: "(" followed by a digit and by a digit or ")".
  for (qsizetype i = entry.size() - 2; i >= 0; --i) {
    if (entry[i] != QLatin1Char('(') || !entry[i + 1].isDigit()) continue;
    if (i + 2 < entry.size() && !entry[i + 2].isDigit() && entry[i + 2] != QLatin1Char(')')) continue;
    const qsizetype close = entry.indexOf(QLatin1Char(')'), i);
    if (close < 0) return -1;
    bool ok = false;
    const int n = entry.mid(i + 1, close - i - 1).toInt(&ok);
    return ok ? n : -1;
  }
  return -1;
}

void TChartImport::SortUsedFields() {
  std::stable_sort(UsedFields.begin(), UsedFields.end(),
                   [](const QString& a, const QString& b) { return ColumnIndexOf(a) < ColumnIndexOf(b); });
}

void TChartImport::IncludeField(const QString& columnName, int index) {
  UsedFields << QStringLiteral("%1 (%2)").arg(columnName).arg(index);
  if (index >= 0 && index <= 100) Used[size_t(index)] = true;
  SortUsedFields();
  ConfigurationModified = true;
}

void TChartImport::ExcludeField(int entry) {
  if (entry < 0 || entry >= UsedFields.size()) return;
  const int index = ColumnIndexOf(UsedFields[entry]);
  if (index >= 0 && index <= 100) Used[size_t(index)] = false;
  UsedFields.removeAt(entry);
  ConfigurationModified = true;
}

void TChartImport::ExcludeAll() {
  UsedFields.clear();
  Used.fill(false);
  ConfigurationModified = true;
}

bool TChartImport::LoadConfiguration(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QString text = DecodeTextBytes(f.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  Kinds.clear();
  UsedFields.clear();
  Used.fill(false);
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const QString entry = UnscrambleConfigLine(lines[i]);
    UsedFields << entry;
    const int n = ColumnIndexOf(entry);
    if (n >= 0 && n <= 100) Used[size_t(n)] = true;
    Kinds << UnscrambleConfigLine(lines[i + 1]);
  }
  // Kinds stay paired with the entries they were saved with.
  std::vector<std::pair<QString, QString>> pairs;
  for (qsizetype i = 0; i < UsedFields.size(); ++i) pairs.emplace_back(UsedFields[i], Kinds[i]);
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return ColumnIndexOf(a.first) < ColumnIndexOf(b.first); });
  UsedFields.clear();
  Kinds.clear();
  for (const auto& [entry, kind] : pairs) {
    UsedFields << entry;
    Kinds << kind;
  }
  ConfigurationModified = false;
  return true;
}

bool TChartImport::SaveConfiguration(const QString& baseName, const QString& folder) {
  const QString dir = folder.isEmpty() ? LanguageFolder() : QDir::fromNativeSeparators(folder);
  const QString path = QDir(dir).filePath(QFileInfo(baseName).completeBaseName() + QStringLiteral(".filter"));
  QStringList lines;
  for (qsizetype i = 0; i < UsedFields.size(); ++i) {
    lines << ScrambleConfigLine(UsedFields[i]) << ScrambleConfigLine(i < Kinds.size() ? Kinds[i] : QStringLiteral("-"));
  }
  if (!WriteTextFile(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) return false;
  ConfigurationModified = false;
  return true;
}

void TChartImport::ResetRecord() {
  countryText_.clear();
  latSign_ = lonSign_ = zoneSign_ = -10000;
  Chart.Names[D_nom].clear();
  Chart.Names[d_commentaire].clear();
  Chart.Sex = 0;
  Chart.Kind = 107;
  Chart.Date.TrueJulDay = 0;
  Chart.Date.SetJjulien(0);
  Chart.Date.Place = tcity{};
  Chart.Date.Place.CountryNumber = -1;
  Chart.Date.SpecialZone = -24.0;
  // Nothing of a record's zone reaches the next record.
  pendingZone_.reset();
  recordZone_.reset();
  placeFound_ = false;
  Day = Month = 1;
  Year = 2000;
  Hour = Minutes = Seconds = 0;
  for (QString& s : fieldsSet_) s.clear();
  latLabel_.clear();
  lonLabel_.clear();
}

bool TChartImport::ApplyCity(const QString& value) {
  tcity& place = Chart.Date.Place;
  if (place.CountryNumber <= 0 || placeFound_) {
    if (!placeFound_) place.CityName = value;
    return true;
  }
  tcity candidate = place;
  candidate.CityName = value;
  placeFound_ = SettleImportedPlace(candidate);
  place = candidate;
  return true;
}

void TChartImport::ApplyCountry(QString value) {
  tcity& place = Chart.Date.Place;
  if (value.isEmpty()) {
    countryText_.clear();
    place.CountryNumber = 0;
    return;
  }
  if (placeFound_) return;
  for (const char* word : {" OUEST", " EST"}) {
    const qsizetype at = value.indexOf(QLatin1String(word));
    if (at >= 0) value.remove(at + 1, 10);
  }
  if (value.startsWith(QLatin1String("USA "))) {
    const QString usa = GetResText(QStringLiteral("it81"));
    value.insert(usa.size(), QLatin1Char(','));
    const qsizetype at = value.indexOf(usa);
    if (!usa.isEmpty() && at >= 0) value.remove(at, usa.size());
  }
  if (value.contains(QLatin1String("vietnam"), Qt::CaseInsensitive)) value.truncate(7);
  const QString lead = GetResTextNum(2794);
  if (!lead.isEmpty() && value.startsWith(lead) && value.size() > 6) value.truncate(6);
  value = value.trimmed();
  while (!value.isEmpty() && (value.back().isSpace() || value.back().isDigit())) value.chop(1);
  TDataModule2& atlas = DataModule2();
  if (atlas.IsOpen()) {
    int n = atlas.CountryIndexOfName(value);
    if (n <= 0) n = LandCodeOfName(value);
    if (n > 0) {
      place.CountryNumber = int16_t(n);
      if (!place.CityName.trimmed().isEmpty()) placeFound_ = SettleImportedPlace(place);
    }
  }
  countryText_ = value;
}

void TChartImport::ApplyUsState(const QString& value) {
  const QString code = value.trimmed().toUpper();
  if (code.isEmpty()) return;
  const QString text = LoadFileToStr(LangResPath(QStringLiteral("EtatsUsa.txt")));
  for (const QString& l : text.split(QLatin1Char('\n'))) {
    if (l.left(2) != code) continue;
    const QString state = l.mid(4).trimmed();
    int n = DataModule2().IsOpen() ? DataModule2().CountryIndexOfName(state) : -1;
    if (n <= 0) n = LandCodeOfName(code);
    if (n > 0) {
      Chart.Date.Place.CountryNumber = int16_t(n);
      if (!Chart.Date.Place.CityName.trimmed().isEmpty()) placeFound_ = SettleImportedPlace(Chart.Date.Place);
    }
    return;
  }
}

bool TChartImport::ApplyField(const QString& kindLabel, const QString& rawValue) {
  const QString v = rawValue.trimmed();
  const int kind = FieldKindOfLabel(kindLabel);
  label_ = kindLabel;
  tcity& place = Chart.Date.Place;
  auto warn = [&](const char* key) { host_.ShowError(FormatResText(QString::fromLatin1(key), kindLabel)); };
  auto set = [&](int part, int value) {
    (part == 0 ? Day : part == 1 ? Month : part == 2 ? Year : part == 3 ? Hour : part == 4 ? Minutes : Seconds) = value;
    fieldsSet_[part] = kindLabel;
  };
  auto setLatitude = [&](double x) {
    place.Latitude = x;
    latLabel_ = kindLabel;
  };
  auto setLongitude = [&](double x) {
    place.Longitude = x;
    lonLabel_ = kindLabel;
  };
  // The hemisphere letters of the edition, read once per language.
  static int letterLanguage = -1;
  static QChar south, north, east, west;
  if (letterLanguage != Language()) {
    letterLanguage = Language();
    south = FirstLetter("sud");
    north = FirstLetter("nord");
    east = FirstLetter("Est");
    west = FirstLetter("Ouest");
  }
  const QString upper = UpperNoAccents(v);
  try {
    switch (kind) {
      case 5:
      case 6:
        Chart.Names[D_nom] = Chart.Names[D_nom].isEmpty() ? v : v + QLatin1Char(' ') + Chart.Names[D_nom];
        break;
      case 7:
        Chart.Names[d_commentaire] = v;
        break;
      case 8:
        ApplyCity(v);
        break;
      case 9: {
        const qsizetype gt = v.indexOf(QLatin1Char('>'));
        place.CityName = gt > 0 ? v.left(gt) : v;
        break;
      }
      case 10:
        ApplyUsState(v);
        break;
      case 11:
        ApplyCountry(v);
        break;
      case 12: set(0, IntOf(v)); break;
      case 13: set(1, IntOf(v)); break;
      case 14: set(2, IntOf(v)); break;
      case 15: set(3, IntOf(v)); break;
      case 16: set(4, IntOf(v)); break;
      case 17: {
        const qsizetype p = TimeSeparatorIn(v);
        if (p < 0) {
          warn("it68");
          break;
        }
        set(3, IntOf(v.left(p)));
        set(4, IntOf(v.mid(p + 1, 2)));
        break;
      }
      case 69: {
        const QStringList parts = v.split(QLatin1Char(':'));
        if (parts.size() < 2) {
          warn("it70");
          break;
        }
        set(3, IntOf(parts[0]));
        set(4, IntOf(parts[1]));
        set(5, parts.size() > 2 ? IntOf(parts[2]) : 0);
        break;
      }
      case 18:
      case 19: {
        QString date = v, time;
        if (kind == 19) {
          const qsizetype blank = v.indexOf(QLatin1Char(' '), v.lastIndexOf(QLatin1Char('/')));
          date = blank < 0 ? v : v.left(blank);
          time = blank < 0 ? QString() : v.mid(blank + 1).trimmed();
        }
        const QStringList parts = date.split(QLatin1Char('/'));
        if (parts.size() < 3) {
          warn("it71");
          break;
        }
        set(0, IntOf(parts[0]));
        set(1, IntOf(parts[1]));
        set(2, IntOf(parts[2]));
        if (kind == 19) {
          const qsizetype p = TimeSeparatorIn(time);
          if (p < 0) {
            warn("it71");
            break;
          }
          set(3, IntOf(time.left(p)));
          set(4, IntOf(time.mid(p + 1)));
        }
        break;
      }
      case 20: {
        // A julian day of clock time: the whole date and time.
        bool ok = false;
        const double jd = v.toDouble(&ok);
        if (!ok || !std::isfinite(jd)) throw TFieldError{v};
        const TSplitJulDay s = SplitJulDay(jd + 1e-7);
        set(0, s.day);
        set(1, s.month);
        set(2, s.year);
        set(3, s.hour);
        set(4, s.minutes);
        set(5, s.seconds);
        break;
      }
      case 21: {
        // YYYYMMDDHH, then optional MM and SS.
        if (v.size() < 10) throw TFieldError{v};
        set(2, IntOf(v.mid(0, 4)));
        set(1, IntOf(v.mid(4, 2)));
        set(0, IntOf(v.mid(6, 2)));
        set(3, IntOf(v.mid(8, 2)));
        set(4, v.size() >= 12 ? IntOf(v.mid(10, 2)) : 0);
        set(5, v.size() >= 14 ? IntOf(v.mid(12, 2)) : 0);
        break;
      }
      case 22:
      case 23: latSign_ = IntOf(v) < 0 ? -1 : 1; break;
      case 24: latSign_ = IntOf(v) == 1 ? 1 : -1; break;
      case 25: latSign_ = IntOf(v) != 0 ? -1 : 1; break;
      case 26: latSign_ = upper == QLatin1String("N") ? 1 : -1; break;
      case 27: latSign_ = upper == QLatin1String("S") ? -1 : 1; break;
      case 28: latSign_ = IntOf(v) != 0 ? 1 : -1; break;
      case 34: setLatitude(StrToFloatOrZero(v)); break;
      case 29:
        if (!placeFound_ && IntOf(v) <= 60) setLatitude(place.Latitude + IntOf(v) / 60.0);
        break;
      case 30:
        if (!placeFound_) setLatitude(place.Latitude + IntOf(v) / 60.0);
        break;
      case 31: {
        if (placeFound_) break;
        const qsizetype p = TimeSeparatorIn(v);
        if (p < 0) {
          warn("it71");
          break;
        }
        setLatitude(IntOf(v.left(p)) + IntOf(v.mid(p + 1)) / 60.0);
        break;
      }
      case 32:
      case 33: {
        double x = 0;
        const bool ok = kind == 32 ? ParseDegMinSec(v, QChar(u':'), south, north, QChar(u'?'), x, false)
                                   : ParseDegLetterMin(v, QChar(u':'), south, north, QChar(u'?'), x, false);
        if (!ok) warn("it4");
        else setLatitude(x);
        break;
      }
      case 43: setLongitude(StrToFloatOrZero(v)); break;
      case 35:
      case 36:
        if (!placeFound_) setLongitude(place.Longitude + IntOf(v) / 60.0);
        break;
      case 37: {
        const qsizetype p = TimeSeparatorIn(v);
        if (p < 0) {
          warn("it71");
          break;
        }
        setLongitude(-(IntOf(v.left(p)) + IntOf(v.mid(p + 1)) / 60.0));
        break;
      }
      case 38: {
        const QStringList parts = v.split(QLatin1Char(':'));
        if (parts.size() < 2) {
          warn("it71");
          break;
        }
        setLongitude(-15.0 * (IntOf(parts[0]) + IntOf(parts[1]) / 60.0 + (parts.size() > 2 ? IntOf(parts[2]) : 0) / 3600.0));
        break;
      }
      case 39:
      case 41:
      case 40:
      case 42: {
        double x = 0;
        const bool ok = (kind == 39 || kind == 41) ? ParseDegMinSec(v, QChar(u':'), east, west, QChar(u'W'), x, true)
                                                   : ParseDegLetterMin(v, QChar(u':'), east, west, QChar(u'W'), x, true);
        if (!ok) warn("it4");
        else setLongitude(kind == 40 ? 15.0 * x : x);
        break;
      }
      case 44: lonSign_ = IntOf(v) < 0 ? -1 : 1; break;
      case 45: lonSign_ = IntOf(v) < 0 ? 1 : -1; break;
      case 46: lonSign_ = upper == UpperNoAccents(GetResText(QStringLiteral("Est"))).trimmed() ? 1 : -1; break;
      case 47: lonSign_ = IntOf(v) != 0 ? 1 : -1; break;
      case 48: lonSign_ = upper == QLatin1String("W") ? -1 : 1; break;
      case 49: lonSign_ = v == GetResText(QStringLiteral("Ouest")).trimmed() ? -1 : 1; break;
      case 61: {
        double x = 0;
        if (!ParseDegLetterMin(v, QChar(u':'), east, west, QChar(u'W'), x, false)) warn("it4");
        else pendingZone_ = x;
        break;
      }
      case 54:
      case 50: {
        const qsizetype p = TimeSeparatorIn(v);
        bool ok = false;
        if (p < 0) {
          const int h = v.toInt(&ok);
          if (!ok) {
            host_.ShowError(FormatResText(QStringLiteral("it71"), GetResText(QStringLiteral("it50"))));
            return false;
          }
          recordZone_ = h;
        } else {
          const int h = IntOf(v.left(p)), m = IntOf(v.mid(p + 1));
          const bool minus = v.startsWith(QLatin1Char('-'));
          recordZone_ = h + (minus ? -m : m) / 60.0;
        }
        break;
      }
      case 60: recordZone_ = StrToFloatOrZero(v); break;
      case 51:
        if (const auto h = ZoneHoursOfAbbreviation(upper, false)) recordZone_ = *h;
        break;
      case 52: recordZone_ = recordZone_.value_or(0.0) + IntOf(v); break;
      case 53: recordZone_ = recordZone_.value_or(0.0) + IntOf(v) / 60.0; break;
      case 55:
        if (v == QLatin1String("-")) zoneSign_ = -1;
        break;
      case 56:
        if (v == QLatin1String("+")) zoneSign_ = 1;
        break;
      case 57:
        if (IntOf(v) != 0) zoneSign_ = -1;
        break;
      case 58:
        if (IntOf(v) < 0) zoneSign_ = -1;
        break;
      case 59:
        if (IntOf(v) == 0) zoneSign_ = -1;
        break;
      case 62: {
        QString s = upper;
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        Chart.Sex = s == QLatin1String("M") ? 0 : 1;
        break;
      }
      case 63:
        if (upper == QLatin1String("H")) Chart.Sex = 0;
        break;
      case 64:
        if (upper == QLatin1String("F")) Chart.Sex = 1;
        break;
      case 65:
        if (IntOf(v) == 0) Chart.Sex = 0;
        break;
      case 66:
        if (IntOf(v) != 0) Chart.Sex = 0;
        break;
      default:
        break;
    }
  } catch (const TFieldError& e) {
    host_.ShowError(FormatResText(QStringLiteral("impo9"), line_, kindLabel, e.text));
    return false;
  }
  return true;
}

bool TChartImport::FinishRecord(bool forCheck) {
  tcity& place = Chart.Date.Place;
  // A record without its date would become a chart of 1 January 2000: it is refused with
  // its line.
  if (fieldsSet_[0].isEmpty() || fieldsSet_[1].isEmpty() || fieldsSet_[2].isEmpty()) {
    host_.ShowError(FormatResText(QStringLiteral("impo_nodate"), line_));
    return false;
  }
  // Values out of range are refused with their line and field.
  struct Range {
    int value, low, high;
    const QString& label;
  };
  const Range ranges[] = {{Day, 1, 31, fieldsSet_[0]},   {Month, 1, 12, fieldsSet_[1]},  {Hour, 0, 23, fieldsSet_[3]},
                          {Minutes, 0, 59, fieldsSet_[4]}, {Seconds, 0, 59, fieldsSet_[5]}, {Year, -5400, 5400, fieldsSet_[2]}};
  for (const Range& r : ranges)
    if (r.value < r.low || r.value > r.high) {
      host_.ShowError(FormatResText(QStringLiteral("impo_range"), line_, r.label, QString::number(r.value)));
      return false;
    }
  if (Day > QDate(Year > 0 ? Year : 2000, Month, 1).daysInMonth() && !(Month == 2 && Day == 29)) {
    host_.ShowError(FormatResText(QStringLiteral("impo_range"), line_, fieldsSet_[0], QString::number(Day)));
    return false;
  }
  const double jd = JulDayOfDateTime(Day, Month, Year, Hour, Minutes, Seconds);
  Chart.Date.TrueJulDay = jd;
  Chart.Date.SetJjulien(jd);
  if (latSign_ != -10000) place.Latitude *= latSign_;
  if (lonSign_ != -10000) place.Longitude = std::fabs(place.Longitude) * lonSign_;
  if (std::fabs(place.Latitude) > 90.0 || !std::isfinite(place.Latitude)) {
    host_.ShowError(FormatResText(QStringLiteral("impo_range"), line_, latLabel_, QString::number(place.Latitude)));
    return false;
  }
  if (std::fabs(place.Longitude) > 180.0 || !std::isfinite(place.Longitude)) {
    host_.ShowError(FormatResText(QStringLiteral("impo_range"), line_, lonLabel_, QString::number(place.Longitude)));
    return false;
  }
  if (!countryText_.isEmpty() && place.CountryNumber <= 0) {
    int n = DataModule2().IsOpen() ? DataModule2().CountryIndexOfName(countryText_.trimmed()) : -1;
    if (n <= 0) n = LandCodeOfName(countryText_);
    if (n > 0) place.CountryNumber = int16_t(n);
  }
  if (!placeFound_) {
    // Without the atlas's city, only the record's own coordinates place the chart: none
    // would put it at 0°N 0°E.
    if (latLabel_.isEmpty() || lonLabel_.isEmpty()) {
      host_.ShowError(FormatResText(QStringLiteral("impo_noplace"), line_));
      return false;
    }
    if (place.CountryNumber < 0) place.CountryNumber = 0;
    placeFound_ = SettleImportedPlace(place);
  }
  Chart.Names[D_nom] = Chart.Names[D_nom].trimmed();
  if (Chart.Names[D_nom].isEmpty()) Chart.Names[D_nom] = QStringLiteral("Pas de nom - No name");
  Chart.Date.PlaceLatitude = place.Latitude;
  Chart.Date.PlaceLongitude = place.Longitude;
  if (forCheck) return true;

  // The record's zone: the one written directly, else the pending one; the zone sign
  // applies to it. It is kept only where it differs from the atlas's at that moment.
  std::optional<double> zone = pendingZone_ ? pendingZone_ : recordZone_;
  if (zone && zoneSign_ != -10000) *zone = std::fabs(*zone) * zoneSign_;
  Chart.Date.SpecialZone = -24.0;
  if (zone && std::fabs(*zone) <= 12.0) {
    TTrueDate atlasDate = Chart.Date;
    atlasDate.SpecialZone = -24.0;
    const double atlasHours = ZoneOffsetAt(atlasDate, jd) * 24.0;
    if (place.CityName.trimmed().isEmpty() || std::fabs(atlasHours - *zone) > 1.0 / 60.0 + 1e-9)
      Chart.Date.SpecialZone = *zone;
  }
  Chart.Date.SetJjulien(GetLocalJulDay(Chart.Date));
  return true;
}

QString TChartImport::CheckReport() {
  QStringList lines;
  TTrueDate& d = Chart.Date;
  lines << FormatResText(QStringLiteral("it72"), Chart.Names[D_nom], Chart.Names[d_commentaire], d.TrueDay(), d.TrueMonth(),
                         d.TrueYear(), d.TrueHour(), d.TrueMin(), d.TrueSec());
  const tcity& p = d.Place;
  TDataModule2& atlas = DataModule2();
  if (atlas.IsOpen() && p.Indx >= 0 && atlas.CityRecordExists(p)) {
    lines << FormatResText(QStringLiteral("it73"), p.CityName, atlas.CountryName(p.CountryNumber));
    const TAngleParts lat = SplitAngle(p.Latitude, TShownTo::Minute), lon = SplitAngle(p.Longitude, TShownTo::Minute);
    lines << FormatResText(QStringLiteral("it74"), lat.Degrees, lat.Negative ? QStringLiteral("S") : QStringLiteral("N"),
                           lat.Minutes, lon.Degrees, lon.Negative ? QStringLiteral("W") : QStringLiteral("E"), lon.Minutes);
  } else {
    lines << FormatResText(QStringLiteral("it75"), p.CityName);
  }
  TTrueDate atlasDate = d;
  atlasDate.SpecialZone = -24.0;
  const TAngleParts h = SplitAngle(ZoneOffsetAt(atlasDate, d.TrueJulDay) * 24.0, TShownTo::Minute);
  lines << FormatResText(QStringLiteral("it76"), h.Negative ? -h.Degrees : h.Degrees, h.Minutes);
  QString text = lines.join(QStringLiteral("\r\n"));
  text.replace(QLatin1String("/n"), QLatin1String("\r\n"));
  return text;
}

bool TChartImport::WriteChart(const QString& path) {
  CleanImportedChart(Chart);
  Chart.FileName = path;
  QString error;
  if (!SaveChartFile(path, Chart, false, &error)) {
    host_.ShowError(error);
    return false;
  }
  Written << path;
  return true;
}

int TChartImport::ImportRecords(const QString& folder) {
  Written.clear();
  LastFolder = folder;
  const QStringList kinds = Kinds;
  if (kinds.size() < UsedFields.size()) {
    host_.ShowError(GetResText(QStringLiteral("it78")));
    return 0;
  }
  int stride = 0;
  QList<int> fileLines;
  const QStringList grid = ReadFieldGrid(stride, &fileLines);
  const int records = stride == 0 ? 0 : int(grid.size()) / stride;
  if (records <= (HeadingLine ? 1 : 0)) {
    ShowNoRecord();
    return 0;
  }
  host_.SetProgress(0, records);
  QDir().mkpath(folder);
  int written = 0;
  for (int r = HeadingLine ? 1 : 0; r < records; ++r) {
    line_ = fileLines.value(r, r + 1);
    QStringList values;
    for (int c = 0; c < stride && c <= 100; ++c)
      if (Used[size_t(c)]) values << grid[r * stride + c];
    if (values.isEmpty()) break;
    ResetRecord();
    for (qsizetype i = 0; i < values.size() && i < kinds.size(); ++i) {
      if (kinds[i] == QLatin1String("-") || values[i].trimmed().isEmpty()) continue;
      if (!ApplyField(kinds[i], values[i])) return written;
    }
    if (!FinishRecord(false)) return written;
    if (!WriteChart(ImportedChartFileName(folder, Chart))) return written;
    ++written;
    host_.SetProgress(r + 1, records);
    host_.SetProgressText(FormatResText(QStringLiteral("impo11"), written));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return written;
}

// Nothing to import is said, never passed over in silence.
void TChartImport::ShowNoRecord() {
  host_.ShowError(GetResText(QStringLiteral("impo8")) +
                  FormatText(GetResText(QStringLiteral("impo6")), {QDir::toNativeSeparators(SourceFile)}) +
                  QStringLiteral("\r\n") + GetResText(QStringLiteral("impo_none")));
}

QString TChartImport::Check() {
  if (Kinds.size() < UsedFields.size()) {
    host_.ShowError(GetResText(QStringLiteral("it78")));
    return QString();
  }
  int stride = 0;
  QList<int> fileLines;
  const QStringList grid = ReadFieldGrid(stride, &fileLines);
  const int first = HeadingLine ? 1 : 0;
  if (stride == 0 || grid.size() < (first + 1) * stride) {
    ShowNoRecord();
    return QString();
  }
  line_ = fileLines.value(first, first + 1);
  QStringList values;
  for (int c = 0; c < stride && c <= 100; ++c)
    if (Used[size_t(c)]) values << grid[first * stride + c];
  ResetRecord();
  for (qsizetype i = 0; i < values.size() && i < Kinds.size(); ++i) {
    if (Kinds[i] == QLatin1String("-")) continue;
    if (values[i].trimmed().isEmpty()) continue;
    if (!ApplyField(Kinds[i], values[i])) return QString();
  }
  if (!FinishRecord(true)) return QString();
  Chart.Date.TrueJulDay = JulDayOfDateTime(Day, Month, Year, Hour, Minutes, Seconds);
  return CheckReport();
}

QString TChartImport::AskFolder() {
  const QString folder = host_.ChooseFolder(ChartsFolder());
  if (!folder.isEmpty()) {
    LastFolder = folder;
    QDir().mkpath(folder);
  }
  return folder;
}

bool TChartImport::ImportFile(const QString& fileName, int filterIndex, bool firstOfSelection, bool lastOfSelection,
                              bool* textListReady) {
  // The destination of chart lists is asked once for the files chosen together.
  if (firstOfSelection) thsDestination_.clear();
  const QString lower = QDir::fromNativeSeparators(fileName).toLower();
  const char* format = "impo4";
  bool textStep = true;
  try {
    if (lower.contains(QLatin1String(".qck"))) ImportQuickChartFile(fileName);
    if (lower.contains(QLatin1String(".cht"))) ImportChtFile(fileName);
    if (lower.contains(QLatin1String(".sfcht"))) ImportSfchtFile(fileName);
    if (lower.contains(QLatin1String(".dat"))) {
      format = "impo5";
      ImportAstrologFolder(fileName);
    }
    if (lower.contains(QLatin1String(".astrothm"))) {
      format = "impo7";
      textStep = false;
      ImportAstrothmFolder(fileName);
    }
    if (lower.contains(QLatin1String(".ths"))) {
      format = "impo6";
      ImportThsFiles(fileName, thsDestination_);
      if (lastOfSelection) textStep = false;
    }
  } catch (const TImportError& e) {
    QString text = GetResText(QStringLiteral("impo8")) + GetResText(QString::fromLatin1(format));
    text = FormatText(text, {QDir::toNativeSeparators(fileName)});
    if (!e.text.isEmpty()) text += QStringLiteral("\r\n") + e.text;
    host_.ShowError(text);
    if (textListReady) *textListReady = false;
    return false;
  }
  bool ready = false;
  if (filterIndex == 4) {
    LoadConfiguration(LangResPath(QStringLiteral("goravani.filter")));
    GamFlag = false;
    ready = true;
  }
  if (lower.contains(QLatin1String(".gam"))) {
    LoadConfiguration(LangResPath(QStringLiteral("gam.filter")));
    GamFlag = true;
    HeadingLine = false;
    ready = true;
  }
  if (textStep) SourceFile = fileName;
  if (textListReady) *textListReady = ready;
  return true;
}
