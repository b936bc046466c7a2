#include "atlas/DataModule.h"

#include "atlas/CityNames.h"
#include "atlas/SystemCheck.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <swephexp.h>

namespace {

// Table names come from the atlas's own countries table; anything else is refused.
bool IsSafeTableName(const QString& t) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,31}$"));
  return re.match(t).hasMatch();
}

class Stmt {
public:
  Stmt(sqlite3* db, const QString& sql) {
    if (db) sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st_, nullptr);
  }
  ~Stmt() { sqlite3_finalize(st_); }
  bool ok() const { return st_ != nullptr; }
  Stmt& bind(int i, const QVariant& v) {
    if (!st_) return *this;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: sqlite3_bind_int64(st_, i, v.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(st_, i, v.toDouble()); break;
    default: {
      const QByteArray b = v.toString().toUtf8();
      sqlite3_bind_text(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
    return *this;
  }
  bool next() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
  bool exec() { return st_ && sqlite3_step(st_) == SQLITE_DONE; }
  int i(int c) const { return sqlite3_column_int(st_, c); }
  double d(int c) const { return sqlite3_column_double(st_, c); }
  QString s(int c) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    return p ? QString::fromUtf8(p) : QString();
  }

private:
  sqlite3_stmt* st_ = nullptr;
};

const char* const kCityColumns = "NumPays, NameCity, Region, IndexCity, Kind, Elev, Lat, Lon, PPL, ISO, TimeZone, maj, indx";

TCityRow ReadCity(const Stmt& q) {
  TCityRow r;
  r.NumPays = q.i(0);
  r.NameCity = q.s(1);
  r.Region = q.s(2);
  r.IndexCity = q.i(3);
  r.Kind = q.s(4);
  r.Elev = q.d(5);
  r.Lat = q.d(6);
  r.Lon = q.d(7);
  r.PPL = q.s(8);
  r.ISO = q.s(9);
  r.TimeZone = q.s(10);
  r.maj = q.s(11);
  r.indx = q.i(12);
  return r;
}

// Stored coordinates keep a hair away from zero so that a sign survives every text round trip.
double AwayFromZero(double v) { return (v < 0 ? -1.0 : 1.0) * (std::fabs(v) + 1e-7); }

// The key text after the smallest one beginning with it: the end of a prefix range.
QString PrefixEnd(const QString& prefix) {
  QString end = prefix;
  end[end.size() - 1] = QChar(end.back().unicode() + 1);
  return end;
}

}  // namespace

TDataModule2& DataModule2() {
  static TDataModule2 module;
  return module;
}

TDataModule2::TDataModule2() = default;

TDataModule2::~TDataModule2() { DataModuleDestroy(); }

QString TDataModule2::DatabasePath() const { return dataFolder_ + QStringLiteral("atlas.db"); }

bool TDataModule2::DataModuleCreate(QString* error) {
  SetLanguageAndDataFolder();
  if (!SystemCheck(HasEnoughMemory(), SwapFileIsLargeEnough())) {
    if (error) *error = QStringLiteral("system check failed");
    return false;
  }
  if (!Open(AtlasDataFolder(), error)) return false;
  ApplyLanguage();
  return true;
}

bool TDataModule2::Open(const QString& dataFolder, QString* error) {
  DataModuleDestroy();
  destroying_ = false;
  dataFolder_ = dataFolder;
  if (!dataFolder_.isEmpty() && !dataFolder_.endsWith('/')) dataFolder_ += '/';
  tz_.DataFolder = dataFolder_;
  if (!tz_.LoadTzSources(error)) return false;
  const QString path = DatabasePath();
  if (!QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("no atlas database at %1").arg(path);
    return false;
  }
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  StartJulDay = swe_julday(1970, 1, 1, 0, SE_GREG_CAL) + double(QDateTime::currentSecsSinceEpoch()) / 86400.0 + 1e-5;
  LoadCountries();
  if (countries_.empty()) return false;
  // The dated place of the foundation reaches the atlas through this interface.
  InstallAtlasService(this);
  return true;
}

void TDataModule2::DataModuleDestroy() {
  destroying_ = true;
  if (AtlasService() == this) InstallAtlasService(nullptr);
  fs_.clear();
  cities_.clear();
  countries_.clear();
  cityPos_ = countryPos_ = fsPos_ = -1;
  cache_ = OffsetCache{};
  lastZoneIndex_ = lastZoneCountry_ = -1;
  rememberedCountryNumber_ = -1;
  rememberedCountryName_.clear();
  citiesTable_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool TDataModule2::TableExists(const QString& table) const {
  Stmt q(db_, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
  q.bind(1, table);
  return q.next();
}

void TDataModule2::LoadCountries() {
  const QString keep = countryPos_ >= 0 ? countries_[size_t(countryPos_)].tablename : QString();
  countries_.clear();
  Stmt q(db_, QStringLiteral("SELECT AbsoluteIndex, NameCountry, IndexCountry, EnName, ISO, pctry, usedInRS, "
                             "tablename, ABREV FROM countries"));
  while (q.next()) {
    TCountryRow r;
    r.AbsoluteIndex = q.i(0);
    r.NameCountry = q.s(1).trimmed();
    r.IndexCountry = q.i(2);
    r.EnName = q.s(3).trimmed();
    r.ISO = q.s(4);
    r.pctry = q.i(5) != 0;
    r.usedInRS = q.i(6) != 0;
    r.tablename = q.s(7).trimmed();
    r.ABREV = q.s(8);
    countries_.push_back(r);
  }
  // The order of the name index of the interface language, accents folded.
  const bool english = Language() == LangEnglish;
  std::stable_sort(countries_.begin(), countries_.end(), [english](const TCountryRow& a, const TCountryRow& b) {
    return NormalizeCityName(english ? a.EnName : a.NameCountry) <
           NormalizeCityName(english ? b.EnName : b.NameCountry);
  });
  countryPos_ = -1;
  for (size_t k = 0; k < countries_.size(); ++k)
    if (countries_[k].tablename == keep) countryPos_ = int(k);
  if (countryPos_ < 0 && !countries_.empty()) countryPos_ = 0;
}

void TDataModule2::ApplyLanguage() {
  LoadCountries();
  // GeoNames numbers of the default cities: London and Paris.
  if (Language() == LangEnglish) SelectCountryAndCity(QStringLiteral("United Kingdom"), QStringLiteral("London"), 2643743);
  else SelectCountryAndCity(QStringLiteral("France"), QStringLiteral("Paris"), 2988507);
}

// ---------------------------------------------------------------- countries

QString TDataModule2::CountryNameField() {
  return Language() == LangEnglish ? QStringLiteral("EnName") : QStringLiteral("NameCountry");
}

static QString NameOf(const TCountryRow& r) { return Language() == LangEnglish ? r.EnName : r.NameCountry; }

int TDataModule2::CurrentCountryIndex() const {
  return countryPos_ >= 0 ? countries_[size_t(countryPos_)].IndexCountry : 0;
}

QString TDataModule2::CurrentCountryName() const {
  return countryPos_ >= 0 ? NameOf(countries_[size_t(countryPos_)]).trimmed() : QString();
}

QString TDataModule2::CurrentCountryIso() const {
  return countryPos_ >= 0 ? countries_[size_t(countryPos_)].ISO : QString();
}

QString TDataModule2::CurrentCountryTableName() {
  if (countries_.empty() && db_) LoadCountries();
  return countryPos_ >= 0 ? countries_[size_t(countryPos_)].tablename : QString();
}

bool TDataModule2::LocateCountryIndex(int number) {
  if (countryPos_ >= 0 && countries_[size_t(countryPos_)].IndexCountry == number) return true;
  if (countries_.empty()) LoadCountries();
  for (size_t k = 0; k < countries_.size(); ++k) {
    if (countries_[k].IndexCountry == number) {
      countryPos_ = int(k);
      rememberedCountryNumber_ = number;
      return true;
    }
  }
  return false;
}

void TDataModule2::SelectCountry(int number) {
  if (number == rememberedCountryNumber_ && CurrentCountryIndex() == number) return;
  if (!LocateCountryIndex(number)) {
    OpenCountries();
    LocateCountryIndex(number);
  }
}

bool TDataModule2::LocateCountryName(const QString& name) {
  const QString wanted = NormalizeCityName(name.trimmed());
  if (wanted.isEmpty()) return false;
  if (countryPos_ >= 0 && NormalizeCityName(NameOf(countries_[size_t(countryPos_)]).trimmed()) == wanted) return true;
  // Folded comparison: "Venezuela" and "Vénézuela", "Taiwan" and "Taïwan" are one country.
  for (size_t k = 0; k < countries_.size(); ++k) {
    if (NormalizeCityName(NameOf(countries_[k])).startsWith(wanted)) {
      countryPos_ = int(k);
      return true;
    }
  }
  return false;
}

void TDataModule2::SelectCountryByName(const QString& name) {
  if (name == rememberedCountryName_ && !name.isEmpty()) return;
  QString n = name;
  if (Language() == LangFrench) {
    static const QList<QPair<QString, QString>> accented = {
        {"VENEZUELA", "Vénézuela"}, {"LIBERIA", "Libéria"}, {"SAMOA AMERICAIN", "Samoa Américain"},
        {"TAIWAN", "Taïwan"},       {"YEMEN", "Yémen"},     {"ZIMBABWE", "Zimbabwé"}};
    const QString folded = FoldCityName(n.trimmed().toUpper());
    for (const auto& [k, v] : accented)
      if (folded == k) n = v;
  }
  bool ok = LocateCountryName(n);
  if (!ok) {
    OpenCountries();
    ok = LocateCountryName(n);
  }
  if (ok) rememberedCountryName_ = name;
}

void TDataModule2::OpenCountries(const QString& name) {
  if (!name.isEmpty()) rememberedCountryName_ = name;
  if (countries_.empty() && db_) LoadCountries();
}

bool TDataModule2::CountryExists(const QString& name) const {
  const QString wanted = name.trimmed().toLower();
  return std::any_of(countries_.begin(), countries_.end(),
                     [&](const TCountryRow& r) { return NameOf(r).trimmed().toLower() == wanted; });
}

QString TDataModule2::FindCountryName(const QString& text) {
  OpenCountries();
  const QString wanted = NormalizeCityName(text.trimmed());
  if (wanted.isEmpty()) return {};
  for (const TCountryRow& r : countries_)
    if (NormalizeCityName(NameOf(r)).startsWith(wanted)) return NameOf(r).trimmed();
  return {};
}

QString TDataModule2::CountryName(int number) const {
  for (const TCountryRow& r : countries_)
    if (r.IndexCountry == number) return NameOf(r).trimmed();
  return {};
}

QString TDataModule2::SelectCountryName(int number) {
  SelectCountry(number);
  return CurrentCountryIndex() == number ? CurrentCountryName() : QString();
}

int TDataModule2::CountryIndexOfName(const QString& name) {
  const QString previous = CurrentCountryName();
  const int keepPos = countryPos_;
  const int keepRemembered = rememberedCountryNumber_;
  const QString keepName = rememberedCountryName_;
  rememberedCountryName_.clear();
  SelectCountryByName(name);
  const int number = LocateCountryName(name) ? CurrentCountryIndex() : -1;
  countryPos_ = keepPos;
  rememberedCountryNumber_ = keepRemembered;
  rememberedCountryName_ = keepName;
  Q_UNUSED(previous);
  return number;
}

QStringList TDataModule2::ListCountries() const {
  QStringList out;
  for (const TCountryRow& r : countries_) out << QString::number(r.IndexCountry) + "=" + NameOf(r);
  return out;
}

QStringList TDataModule2::CountryNames() const {
  QStringList out;
  for (const TCountryRow& r : countries_) out << NameOf(r).trimmed();
  return out;
}

void TDataModule2::LoadCountriesArray() {
  TArrayCountries.clear();
  for (const TCountryRow& r : countries_)
    if (r.pctry) TArrayCountries.push_back({NameOf(r), r.tablename, r.IndexCountry, r.usedInRS});
}

void TDataModule2::SaveCountriesUsedInRs() {
  for (const TRecCountries& rec : TArrayCountries) {
    if (rec.IndexCountry == 0) break;
    Stmt q(db_, QStringLiteral("UPDATE countries SET usedInRS=? WHERE %1=? AND IndexCountry=? AND tablename=?")
                    .arg(CountryNameField()));
    q.bind(1, rec.usedInRS ? 1 : 0).bind(2, rec.Name).bind(3, rec.IndexCountry).bind(4, rec.TableName);
    q.exec();
    for (TCountryRow& r : countries_)
      if (r.IndexCountry == rec.IndexCountry) r.usedInRS = rec.usedInRS;
  }
}

// ---------------------------------------------------------------- cities

bool TDataModule2::EnsureCountry() {
  if (!CurrentCountryTableName().isEmpty()) return true;
  if (!rememberedCountryName_.isEmpty()) SelectCountryByName(rememberedCountryName_);
  else if (rememberedCountryNumber_ >= 0) SelectCountry(rememberedCountryNumber_);
  return !CurrentCountryTableName().isEmpty();
}

void TDataModule2::RunCityQuery(const QString& sqlTail, const std::vector<QVariant>& binds) {
  cities_.clear();
  cityPos_ = -1;
  citiesTable_.clear();
  if (!EnsureCountry()) return;
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table)) return;
  Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 %3").arg(QLatin1String(kCityColumns), table, sqlTail));
  for (size_t k = 0; k < binds.size(); ++k) q.bind(int(k) + 1, binds[k]);
  while (q.next()) cities_.push_back(ReadCity(q));
  citiesTable_ = table;
  cityPos_ = cities_.empty() ? -1 : 0;
}

void TDataModule2::QueryAllCities() { RunCityQuery(QStringLiteral("ORDER BY NameCity"), {}); }

void TDataModule2::QueryCitiesByName(const QString& name) {
  lastQueriedName_ = name;
  // The stored search form is compared whole, as the name query always did (no wildcard).
  RunCityQuery(QStringLiteral("WHERE maj = ? ORDER BY NameCity"), {NormalizeCityName(name)});
}

void TDataModule2::QueryCityByIndx(int number) {
  RunCityQuery(QStringLiteral("WHERE indx = ? ORDER BY indx"), {number});
}

void TDataModule2::LocateCityRow(const QString& name, int number) {
  const QString key = NormalizeCityName(name);
  for (size_t k = 0; k < cities_.size(); ++k) {
    if (number < 0 ? cities_[k].maj == key : cities_[k].indx == number) {
      cityPos_ = int(k);
      return;
    }
  }
}

void TDataModule2::LocateCityByIndx(int number) {
  if (cities_.empty()) QueryAllCities();
  LocateCityRow(QString(), number);
}

void TDataModule2::LocateCityOfRecord(const tcity& city) { LocateCityRow(city.CityName, city.Indx); }

bool TDataModule2::LocateCityNoRefresh(const QString& name, int number, int country) {
  if (destroying_ || !db_) return false;
  const bool onIt = HasCurrentCity() && CurrentCountryIndex() == country &&
                    (number < 0 ? cities_[size_t(cityPos_)].maj == NormalizeCityName(name)
                                : cities_[size_t(cityPos_)].indx == number);
  if (onIt) return true;
  if (CurrentCountryIndex() != country) SelectCountry(country);
  if (number < 0) QueryCitiesByName(name);
  else QueryCityByIndx(number);
  const bool found = !cities_.empty();
  if (found) ZoneQueryForCurrentCity();
  return found;
}

bool TDataModule2::LocateCity(const QString& name, int number, int country) {
  if (!db_ || destroying_) return false;
  OpenCountries();
  if (name.isEmpty() && number == 0 && country == 0) return false;
  if (country == 1033) return false;
  return LocateCityNoRefresh(name, number, country);
}

tcity TDataModule2::LocateCityRecord(const QString& name, int number, int country) {
  LocateCityNoRefresh(name, number, country);
  return GetCurrentCity();
}

bool TDataModule2::LocateCityInCountry(int country, const QString& name, int number) {
  SelectCountry(country);
  return LocateCity(name, number, country);
}

bool TDataModule2::LocateTCity(const tcity& city) {
  return LocateCityInCountry(city.CountryNumber, city.CityName, city.Indx);
}

void TDataModule2::SelectCountryAndCity(const QString& countryName, const QString& cityName, int number) {
  const QString name = FindCountryName(countryName);
  if (name.isEmpty()) return;
  LocateCountryName(name);
  LocateCityInCountry(CurrentCountryIndex(), cityName, number);
}

bool TDataModule2::CityExists(int country, int number, const QString& name) {
  SelectCountry(country);
  const int keepIndx = HasCurrentCity() ? cities_[size_t(cityPos_)].indx : -1;
  const QString keepName = HasCurrentCity() ? cities_[size_t(cityPos_)].NameCity : QString();
  bool found = LocateCity(name, number, country);
  if (!found) {
    SelectCountry(country);
    found = LocateCity(name, number, country);
  }
  const int nowIndx = HasCurrentCity() ? cities_[size_t(cityPos_)].indx : -1;
  if (nowIndx != keepIndx && keepIndx >= 0) LocateCity(keepName, keepIndx, country);
  return found;
}

bool TDataModule2::CityNameRegionExists(int country, const tcity& city) {
  SelectCountry(country);
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table)) return false;
  Stmt q(db_, QStringLiteral("SELECT 1 FROM %1 WHERE maj LIKE ? AND region LIKE ?").arg(table));
  q.bind(1, NormalizeCityName(city.CityName)).bind(2, city.Region);
  return q.next();
}

tcity TDataModule2::GetCurrentCity() const {
  tcity c;
  if (!HasCurrentCity()) return c;
  const TCityRow& r = cities_[size_t(cityPos_)];
  c.CityName = r.NameCity.trimmed();
  c.Latitude = r.Lat;
  c.Longitude = r.Lon;
  c.Indx = r.indx;
  c.Elevation = r.Elev < -2000 ? 10 : int32_t(std::lround(r.Elev));
  c.IndexCity = r.IndexCity;
  c.CountryNumber = int16_t(r.NumPays);
  c.TimeZone = r.TimeZone;
  c.Region = r.Region;
  return c;
}

QString TDataModule2::CurrentCityName() const {
  return HasCurrentCity() ? cities_[size_t(cityPos_)].NameCity : QString();
}

QString TDataModule2::RegionLabelOfCurrentCity() {
  if (!HasCurrentCity()) return CurrentCountryName();
  Stmt q(db_, QStringLiteral("SELECT Region FROM AdminCodes WHERE \"Index\"=?"));
  q.bind(1, CurrentCountryTableName() + "." + cities_[size_t(cityPos_)].Region);
  return q.next() ? cities_[size_t(cityPos_)].Region : CurrentCountryName();
}

int TDataModule2::NextCityIndx() {
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table)) return 1;
  Stmt q(db_, QStringLiteral("SELECT indx FROM %1 ORDER BY indx DESC LIMIT 1").arg(table));
  return q.next() ? q.i(0) + 1 : 1;
}

bool TDataModule2::InsertCity(const tcity& city) {
  if (!EnsureCountry()) return false;
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table)) return false;
  const int indx = NextCityIndx();
  Stmt q(db_, QStringLiteral("INSERT INTO %1 (NumPays, NameCity, Region, IndexCity, Kind, Elev, Lat, Lon, PPL, ISO, "
                             "TimeZone, maj, indx) VALUES (?,?,?,?,'P',?,?,?,'PPL',?,?,?,?)")
                  .arg(table));
  const double elev = city.Elevation < -2000 ? 10.0 : double(city.Elevation);
  q.bind(1, int(city.CountryNumber)).bind(2, city.CityName).bind(3, city.Region).bind(4, city.IndexCity);
  q.bind(5, std::round(elev * 100) / 100).bind(6, AwayFromZero(city.Latitude)).bind(7, AwayFromZero(city.Longitude));
  q.bind(8, CurrentCountryIso()).bind(9, city.TimeZone).bind(10, NormalizeCityName(city.CityName)).bind(11, indx);
  const bool ok = q.exec();
  if (ok) {
    Stmt idx(db_, QStringLiteral("INSERT INTO CityIndex (maj, tablename, indx) VALUES (?,?,?)"));
    idx.bind(1, NormalizeCityName(city.CityName)).bind(2, table).bind(3, indx);
    idx.exec();
  }
  QueryAllCities();
  return ok;
}

bool TDataModule2::UpdateCity(const tcity& city) {
  if (city.CountryNumber == 0) return false;
  SelectCountry(city.CountryNumber);
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table) || CurrentCountryIndex() != city.CountryNumber) return false;
  const double elev = city.Elevation < -2000 ? 10.0 : double(city.Elevation);
  // The row is the city's own (its number), never the first one sharing its old name and region.
  Stmt q(db_, QStringLiteral("UPDATE %1 SET NumPays=?, NameCity=?, Region=?, IndexCity=?, Elev=?, Lat=?, Lon=?, "
                             "TimeZone=?, maj=? WHERE indx=?")
                  .arg(table));
  q.bind(1, int(city.CountryNumber)).bind(2, city.CityName).bind(3, city.Region).bind(4, city.IndexCity);
  q.bind(5, std::round(elev * 100) / 100).bind(6, AwayFromZero(city.Latitude)).bind(7, AwayFromZero(city.Longitude));
  q.bind(8, city.TimeZone).bind(9, NormalizeCityName(city.CityName)).bind(10, city.Indx);
  const bool ran = q.exec();
  const int changed = ran ? sqlite3_changes(db_) : 0;
  if (changed == 1) {
    Stmt idx(db_, QStringLiteral("UPDATE CityIndex SET maj=? WHERE tablename=? AND indx=?"));
    idx.bind(1, NormalizeCityName(city.CityName)).bind(2, table).bind(3, city.Indx);
    idx.exec();
  } else {
    ShowErrorBox(Language() == LangEnglish
                     ? QStringLiteral("The city %1 (number %2) could not be updated: %3 rows changed.")
                           .arg(city.CityName).arg(city.Indx).arg(changed)
                     : QStringLiteral("La ville %1 (numéro %2) n'a pas pu être modifiée : %3 lignes changées.")
                           .arg(city.CityName).arg(city.Indx).arg(changed));
  }
  cache_.valid = false;
  QueryAllCities();
  LocateCityRow(city.CityName, city.Indx);
  return changed == 1;
}

// ---------------------------------------------------------------- finders

int TDataModule2::NearestCityIndx(double longitude, double latitude) {
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table)) return -1;
  const double rad = M_PI / 180.0;
  double best = 1000.0;
  int bestIndx = -1;
  Stmt q(db_, QStringLiteral("SELECT indx, Lat, Lon FROM %1").arg(table));
  while (q.next()) {
    const double d = DistanceKm(longitude * rad, latitude * rad, q.d(2) * rad, q.d(1) * rad);
    if (d >= 0 && d < best) {
      best = d;
      bestIndx = q.i(0);
    }
  }
  // The nearest place becomes the current city.
  if (bestIndx >= 0) QueryCityByIndx(bestIndx);
  return bestIndx;
}

bool TDataModule2::FindCityForImport(tcity& city, double longitude, double latitude) {
  std::vector<int> numbers;
  if (city.CountryNumber != 0) numbers.push_back(city.CountryNumber);
  else
    for (const TCountryRow& r : countries_) numbers.push_back(r.IndexCountry);
  const double rad = M_PI / 180.0;
  bool found = false;
  double lastDistance = 1000.0;
  for (int number : numbers) {
    SelectCountry(number);
    if (CurrentCountryIndex() != number) continue;
    const QString table = CurrentCountryTableName();
    if (!IsSafeTableName(table)) continue;
    QString key = NormalizeCityName(city.CityName);
    std::optional<TCityRow> best, last;
    double smallest = 10000.0;
    if (!key.isEmpty()) {
      key.remove(QRegularExpression(QStringLiteral("[0-9]")));
      const int bracket = key.indexOf('(');
      if (bracket >= 0) key.truncate(bracket);
      if (key.size() >= 2 && key[key.size() - 2] == ' ') key.chop(2);
      Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE maj LIKE ? ESCAPE '\\'").arg(QLatin1String(kCityColumns), table));
      QString pattern = key;
      pattern.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
      q.bind(1, "%" + pattern + "%");
      while (q.next()) {
        const TCityRow r = ReadCity(q);
        last = r;
        lastDistance = DistanceKm(longitude * rad, latitude * rad, r.Lon * rad, r.Lat * rad);
        if (lastDistance < smallest) {
          smallest = lastDistance;
          if (smallest <= 8000) best = r;
        }
      }
      if (smallest < 10 && best) {
        QueryCityByIndx(best->indx);
        city = GetCurrentCity();
        return true;
      }
    }
    if (lastDistance > 2) {
      Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE (lat BETWEEN ? AND ?) AND (lon BETWEEN ? AND ?) ORDER BY lon")
                      .arg(QLatin1String(kCityColumns), table));
      q.bind(1, latitude - 1).bind(2, latitude + 1).bind(3, longitude - 1).bind(4, longitude + 1);
      smallest = 1000.0;
      bool marked = false;
      while (q.next()) {
        const TCityRow r = ReadCity(q);
        lastDistance = DistanceKm(longitude * rad, latitude * rad, r.Lon * rad, r.Lat * rad);
        if (lastDistance <= smallest) {
          marked = true;
          smallest = lastDistance;
          best = r;
          if (smallest < 9) {
            if (r.maj == key) break;
            if (key.startsWith("SOUK ") && key.size() > 3) {
              QString q4 = key;
              q4[3] = 'Q';
              if (r.maj == q4) break;
            }
          }
        }
      }
      if (marked && best) {
        QueryCityByIndx(best->indx);
        if (HasCurrentCity()) city = GetCurrentCity();
        else city.CityName.clear();
        return true;
      }
    } else if (last) {
      QueryCityByIndx(last->indx);
      city = GetCurrentCity();
      found = true;
    }
  }
  return found;
}

std::vector<TCityHit> TDataModule2::SearchCitiesByPrefix(const QString& text, int limit) const {
  std::vector<TCityHit> hits;
  const QString key = NormalizeCityName(text);
  if (key.isEmpty() || !db_) return hits;
  Stmt q(db_, QStringLiteral("SELECT tablename, indx FROM CityIndex WHERE maj >= ? AND maj < ? ORDER BY maj, Population DESC LIMIT ?"));
  q.bind(1, key).bind(2, PrefixEnd(key)).bind(3, limit);
  while (q.next()) {
    const QString table = q.s(0);
    if (!IsSafeTableName(table)) continue;
    Stmt row(db_, QStringLiteral("SELECT %1 FROM %2 WHERE indx=?").arg(QLatin1String(kCityColumns), table));
    row.bind(1, q.i(1));
    if (row.next()) hits.push_back({table, ReadCity(row)});
  }
  return hits;
}

std::vector<TCityRow> TDataModule2::CitiesNearCoordinates(double latitude, double longitude, double toleranceArcMin) {
  std::vector<TCityRow> rows;
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table)) return rows;
  const double e = toleranceArcMin / 60.0;
  const double lat1 = std::min(latitude - e, latitude + e), lat2 = std::max(latitude - e, latitude + e);
  const double lon1 = std::min(longitude - 2 * e, longitude + 2 * e), lon2 = std::max(longitude - 2 * e, longitude + 2 * e);
  Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE (lat >= ? AND lat <= ? AND lon >= ? AND lon <= ?) "
                             "ORDER BY lat ASC, Lon ASC")
                  .arg(QLatin1String(kCityColumns), table));
  // The window's bounds are those the search shows, to four decimals.
  auto r4 = [](double v) { return std::round(v * 1e4) / 1e4; };
  q.bind(1, r4(lat1)).bind(2, r4(lat2)).bind(3, r4(lon1)).bind(4, r4(lon2));
  while (q.next()) rows.push_back(ReadCity(q));
  return rows;
}

std::vector<TCityRow> TDataModule2::AllCitiesByLatitude() {
  std::vector<TCityRow> rows;
  const QString table = CurrentCountryTableName();
  if (!IsSafeTableName(table)) return rows;
  Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 ORDER BY lat ASC, Lon ASC").arg(QLatin1String(kCityColumns), table));
  while (q.next()) rows.push_back(ReadCity(q));
  return rows;
}

TCoordinateSearch TDataModule2::SearchCitiesFromCoordinates(double latitude, double longitude, double toleranceArcMin) {
  TCoordinateSearch r;
  r.chosenIndx = NearestCityIndx(longitude, latitude);
  if (r.chosenIndx == -1) {
    ShowErrorBox(Language() == LangEnglish ? QStringLiteral("Impossible to localise exactly this coordinates.")
                                           : QStringLiteral("Impossible de localiser exactement les corrdonnées"));
    r.rows = AllCitiesByLatitude();
    return r;
  }
  r.rows = CitiesNearCoordinates(latitude, longitude, toleranceArcMin);
  return r;
}

// ---------------------------------------------------------------- zone changes

QString TDataModule2::ZoneChangeTableNameOf(const QString& cityTable) {
  static const QHash<QString, QString> shared = {
      {"GE", "RU"}, {"BYR", "RU"}, {"KZ", "RU"}, {"AZ", "RU"}, {"TJ", "RU"}, {"AM", "RU"}, {"KG", "RU"}, {"MD", "RU"},
      {"UZ", "RU"}, {"UA", "RU"},  {"EE", "RU"}, {"LV", "RU"}, {"LT", "RU"}, {"TM", "RU"}, {"BA", "YU"}, {"HR", "YU"},
      {"MK", "YU"}, {"ME", "YU"},  {"RS", "YU"}, {"SI", "YU"}, {"SK", "CZ"}, {"AW", "AN"}, {"PS", "IL"}};
  return QStringLiteral("fs") + shared.value(cityTable, cityTable);
}

QString TDataModule2::ZoneChangeTableName() { return ZoneChangeTableNameOf(CurrentCountryTableName()); }

bool TDataModule2::InsertZoneChange(int country, int zone, int decal, double fromDate) {
  const QString fs = ZoneChangeTableName();
  if (!IsSafeTableName(fs)) return false;
  Stmt q(db_, QStringLiteral("INSERT INTO %1 (NumPaysFus, IndexFus, FromDate, Decal) VALUES (?,?,?,?)").arg(fs));
  q.bind(1, country).bind(2, zone).bind(3, std::round(fromDate * 1e4) / 1e4).bind(4, decal);
  cache_.valid = false;
  lastZoneIndex_ = -1;
  return q.exec();
}

std::vector<TZoneChangeRow> TDataModule2::ZoneHistory(int indexFus) {
  std::vector<TZoneChangeRow> rows;
  const QString fs = ZoneChangeTableName();
  if (!IsSafeTableName(fs) || !TableExists(fs)) return rows;
  Stmt q(db_, QStringLiteral("SELECT NumPaysFus, IndexFus, FromDate, decal FROM %1 WHERE IndexFus=? ORDER BY FromDate").arg(fs));
  q.bind(1, indexFus);
  while (q.next()) rows.push_back({q.i(0), q.i(1), q.d(2), q.i(3)});
  return rows;
}

void TDataModule2::ZoneQueryForCurrentCity() {
  if (!HasCurrentCity()) return;
  const TCityRow& r = cities_[size_t(cityPos_)];
  if (r.IndexCity == lastZoneIndex_ && r.NumPays == lastZoneCountry_) return;
  lastZoneIndex_ = r.IndexCity;
  lastZoneCountry_ = r.NumPays;
  fs_ = ZoneHistory(r.IndexCity);
  fsPos_ = -1;
  for (size_t k = 0; k < fs_.size(); ++k)
    if (fs_[k].FromDate <= StartJulDay) fsPos_ = int(k);
  if (fsPos_ < 0 && !fs_.empty()) fsPos_ = 0;
}

void TDataModule2::ReportUnknownZone(const QString& zone) {
  if (reportedZones_.contains(zone)) return;
  reportedZones_.insert(zone);
  const QString shown = zone.isEmpty() ? QStringLiteral("\"\"") : zone;
  ShowWarningBox(Language() == LangEnglish
                     ? QStringLiteral("Unknown time zone %1: the place's zone-change history or its local mean time is used.")
                           .arg(shown)
                     : QStringLiteral("Fuseau horaire inconnu %1 : l'historique des changements d'heure du lieu ou son "
                                      "heure locale moyenne est utilisé.")
                           .arg(shown));
}

double TDataModule2::LocalMeanTime(double longitude, TEquationOfTime eq, double jd, OffsetCache& c) const {
  c.usedEq = eq != nullptr;
  c.eqValue = eq ? eq(jd) : 0.0;
  return -longitude / 15.0 - c.eqValue * 24.0;
}

bool TDataModule2::ZoneFromRules(const tcity& city, double jd) const {
  int32 y = 0, m = 0, d = 0;
  double h = 0;
  swe_revjul(jd, SE_JUL_CAL, &y, &m, &d, &h);
  const int n = city.CountryNumber;
  if (y >= 1970 || (y > 1945 && city.TimeZone.startsWith(QLatin1String("Europe"))) ||
      (y > 1953 && n >= 2001 && n <= 2052) || (y > 1953 && n == 2))
    return true;
  if (n == 44 && jd >= 2395996.5) {
    if (city.Region.startsWith('R') && jd < 2421004.5833333335) return true;  // a fixed offset
    if (city.Region.startsWith('T') && jd < 2407929.583333) return false;     // local mean time
    return true;
  }
  if ((n == 82 || n == 1271) && jd >= 2411368.5) return true;
  return n == 33 && jd > 2431821.5;
}

double TDataModule2::ZoneOffsetOfCity(const tcity& city, TEquationOfTime eq, double specialZone, double jd) {
  if (specialZone >= -12.0 && specialZone <= 12.0) return specialZone;
  jd += 1e-7;
  if (city.CountryNumber < 0) return 0;
  // The cache holds the place itself and the equation of time it used.
  if (cache_.valid && cache_.jd == jd && cache_.eq == eq && cache_.city == city &&
      (!cache_.usedEq || (eq ? eq(jd) : 0.0) == cache_.eqValue))
    return cache_.result;
  OffsetCache c;
  c.valid = true;
  c.city = city;
  c.eq = eq;
  c.jd = jd;
  auto answer = [&](double v) {
    c.result = v;
    cache_ = c;
    return v;
  };
  if (city.CityName.isEmpty()) return answer(0.0);

  auto fromRules = [&](const QString& zone) -> std::optional<double> {
    const auto off = tz_.ZoneOffsetAtLocal(zone, jd);
    if (!off) {
      ReportUnknownZone(zone);
      return std::nullopt;
    }
    return -*off;
  };

  int32 y = 0, m = 0, d = 0;
  double h = 0;
  swe_revjul(jd, SE_JUL_CAL, &y, &m, &d, &h);  // the Julian-calendar year decides, as it always has
  const int n = city.CountryNumber;
  if (y >= 1970 || (y > 1945 && city.TimeZone.startsWith(QLatin1String("Europe"))) ||
      (y > 1953 && n >= 2001 && n <= 2052) || (y > 1953 && n == 2)) {
    if (const auto v = fromRules(city.TimeZone)) return answer(*v);
  } else if (n == 44 && jd >= 2395996.5) {
    if (city.Region.startsWith('R') && jd < 2421004.5833333335) return answer(-0.39444444444444443);
    if (city.Region.startsWith('T') && jd < 2407929.583333) return answer(LocalMeanTime(city.Longitude, eq, jd, c));
    if (const auto v = fromRules(QStringLiteral("Europe/London"))) return answer(*v);
  } else if (n == 82 || n == 1271) {
    if (jd < 2411368.5) return answer(LocalMeanTime(city.Longitude, eq, jd, c));
    if (const auto v = fromRules(n == 82 ? QStringLiteral("Asia/Seoul") : QStringLiteral("Asia/Pyongyang"))) return answer(*v);
  } else if (n == 33 && jd > 2431821.5) {
    if (const auto v = fromRules(QStringLiteral("Europe/Paris"))) return answer(*v);
  }

  // The zone-change history of the place's zone in its country's table.
  SelectCountry(n);
  if (CurrentCountryIndex() == n) {
    const double upTo = std::max(jd, 1721057.5);
    const QString fs = ZoneChangeTableName();
    lastZoneIndex_ = city.IndexCity;
    lastZoneCountry_ = n;
    if (IsSafeTableName(fs) && TableExists(fs)) {
      Stmt q(db_, QStringLiteral("SELECT decal FROM %1 WHERE IndexFus=? AND FromDate<=? ORDER BY FromDate").arg(fs));
      q.bind(1, city.IndexCity).bind(2, upTo);
      int rows = 0, decal = 0;
      while (q.next()) {
        ++rows;
        decal = q.i(0);
      }
      // The first row of a zone (year 0) stands for local mean time; only later rows give an offset.
      if (rows >= 2) return answer(decal / 900.0);
    }
  }
  return answer(LocalMeanTime(city.Longitude, eq, jd, c));
}
