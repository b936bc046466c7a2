/*
 * Serves places, regions and time-zone offsets from two SQLite databases joined on one connection:
 * the generated atlas, read only under the schema main, and the user's own file, attached as usr
 * and laid over it. Open must succeed first; then a country is selected, a city query fills the
 * loaded rows, and moving the position runs the change callbacks. Offsets are hours, west
 * positive, taken from zone rules, mean time or the zone-change tables. Many look-ups work by
 * moving the shared current country and city, so one caller's search changes what another sees.
 * Code that edits places or zone changes has to drop the cached offsets and histories.
 */
#include "atlas/DataModule.h"

#include "atlas/CityNames.h"
#include "atlas/SystemCheck.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <swephexp.h>

namespace {

// The United Kingdom between Great Britain's change to Greenwich time (1 December 1847) and
// Ireland's (21 May 1916, 2:00): Northern Ireland (region NIR, or a code beginning with R) kept
// Belfast's mean time, 0:23:40 west of Greenwich; a region whose code begins with T kept local
// mean time until 2 August 1880, 2:00; the rest of the country follows Europe/London.
constexpr double kGreenwichTimeInBritain = 2395996.5;
// A Julian day number begins at noon, so .5 is midnight and .58333 is 2:00 (0.5 + 2/24). These
// limits are compared with the clock day of the place, not with universal time.
constexpr double kIrelandToGreenwichTime = 2421004.5833333335;
constexpr double kLocalMeanTimeRegionEnd = 2407929.583333;
// 0:23:40 is 1420 seconds, and 1420 / 3600 = 0.39444.
constexpr double kBelfastMeanTime = 0.39444444444444443;  // hours, west positive

bool KeepsBelfastMeanTime(const QString& region) {
  return region.startsWith('R') || region == QLatin1String("NIR");
}

// Table names come from the atlas's own countries table; anything else is refused.
bool IsSafeTableName(const QString& t) {
  // SQL parameters stand for values, not for table names, so names are spliced into the statements
  // and have to pass here first. "FR" passes; "1A" and "A-B" do not, nor does a name longer than
  // 32 characters.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,31}$"));
  return re.match(t).hasMatch();
}

// A text matched literally by LIKE ... ESCAPE: its wildcards taken as letters.
QString LikeLiteral(QString text) {
  // The backslash is doubled first: done later, it would also double the ones put before % and _.
  // The text A_B% becomes A\_B\%.
  return text.replace(QLatin1String("\\"), QLatin1String("\\\\"))
      .replace(QLatin1String("%"), QLatin1String("\\%"))
      .replace(QLatin1String("_"), QLatin1String("\\_"));
}

// One prepared statement, finalized with its scope. When preparing fails, or there is no database,
// the statement stays null: bind then does nothing and next and exec return false, so callers can
// chain calls without testing. The column readers have no such guard and need a row from next()
// first. Parameters count from 1, columns from 0.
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
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is gone before the
      // statement runs. An empty string is bound as empty text, not as NULL; queries that look for
      // a missing ZoneKey have to accept both.
      sqlite3_bind_text(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
    return *this;
  }
  // An SQL error and the end of the rows both give false, so a loop over next() ends quietly on
  // either.
  bool next() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
  // True only for a statement that runs to its end without giving a row, so this is for writes and
  // ATTACH, not for SELECT.
  bool exec() { return st_ && sqlite3_step(st_) == SQLITE_DONE; }
  bool isNull(int c) const { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
  int i(int c) const { return sqlite3_column_int(st_, c); }
  qint64 l(int c) const { return sqlite3_column_int64(st_, c); }
  double d(int c) const { return sqlite3_column_double(st_, c); }
  QString s(int c) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    return p ? QString::fromUtf8(p) : QString();
  }

private:
  sqlite3_stmt* st_ = nullptr;
};

// ReadCity reads these columns by position and the second half of the view in CityView lists them
// again in the same order. A column added or moved here has to be changed in both places.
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

// Zone rows keep their day to four decimals, as the generated tables do.
double StoredZoneDay(double jd) { return std::round(jd * 1e4) / 1e4; }

// Stored coordinates keep a hair away from zero so that a sign survives every text round trip.
double AwayFromZero(double v) { return (v < 0 ? -1.0 : 1.0) * (std::fabs(v) + 1e-7); }

// The end of a prefix range: the prefix followed by the last code point, which sorts after
// every text that begins with the prefix. Raising the prefix's last letter instead fails
// under COLLATE NOCASE, where "METZ" folds to "metz" and the bound "MET[" sorts below it.
QString PrefixEnd(const QString& prefix) { return prefix + QString::fromUcs4(U"\U0010FFFF"); }

}  // namespace

// Affects just the longitude text of the city rows. Change it through SetLongitudeInHours, which
// also rewrites the texts of the rows already loaded.
bool LongitudeInHours = false;

// Gives the installed module when it is of this class; otherwise makes one and hands over its
// ownership. The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
// Only the texts database is opened here: the atlas itself still needs Open or DataModuleCreate.
TDataModule2& DataModule2() {
  if (auto* installed = dynamic_cast<TDataModule2*>(InstalledDataModule())) return *installed;
  auto module = std::make_unique<TDataModule2>();
  TDataModule2* m = module.get();
  InstallDataModule(std::move(module));
  if (!m->OpenDatabase()) qWarning("Database not opened: %s", qPrintable(m->Connection().LastError()));
  return *m;
}

int ShowAttentionBox(const QString& text) { return SysWarningBox(text); }

TDataModule2::TDataModule2() = default;

TDataModule2::~TDataModule2() { DataModuleDestroy(); }

QString TDataModule2::DatabasePath() const { return dataFolder_ + QStringLiteral("atlas.db"); }

namespace {
// An SQLite URI for a file, with the query given (mode=ro, mode=rwc).
QByteArray SqliteUri(const QString& path, const char* query) {
  // The path is percent-encoded except for its slashes, so that a blank, "?" or "#" in a folder
  // name is not read as part of the URI: "/a b/atlas.db" gives "file:/a%20b/atlas.db?mode=ro".
  return "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?" + query;
}
}  // namespace

// Start-up in its needed order: language and folders first, because the atlas folder is asked for
// afterwards, then the memory check, the databases, and last the country order and default city of
// the language. With no user folder ready an empty name is passed, and Open then keeps the user's
// database beside the atlas.
bool TDataModule2::DataModuleCreate(QString* error) {
  SetLanguageAndDataFolder();
  // Not enough memory: the report page is shown and the program ends at once.
  if (!SystemCheck(HasEnoughMemory(), SwapFileIsLargeEnough())) std::exit(0);
  const QString userFolder = DataPathsReady() ? UserDataFolder() : QString();
  if (!Open(AtlasDataFolder(), error, userFolder)) return false;
  ApplyLanguage();
  SetInterpFileName(QStringLiteral("maisons"));
  return true;
}

// Closes whatever was open, so it can be called again for another folder. The zone rules are
// loaded, the generated atlas opened and checked, the user's database attached, and only then are
// the countries read, since their query joins a table of the user's database. The module becomes
// the atlas service last, once there are countries to serve.
bool TDataModule2::Open(const QString& dataFolder, QString* error, const QString& userFolder) {
  DataModuleDestroy();
  // DataModuleDestroy has just set this flag, and the city look-ups refuse to work while it is
  // set.
  destroying_ = false;
  // The texts by key and the dialogs' translations (the base's database).
  if (!Connection().IsOpen() && !OpenDatabase())
    qWarning("Texts database not opened: %s", qPrintable(Connection().LastError()));
  dataFolder_ = dataFolder;
  if (!dataFolder_.isEmpty() && !dataFolder_.endsWith('/')) dataFolder_ += '/';
  tz_.DataFolder = dataFolder_;
  if (!tz_.LoadTzSources(error)) return false;
  const QString path = DatabasePath();
  if (!QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("no atlas database at %1").arg(path);
    return false;
  }
  // The generated atlas is only read; the user's database is attached for writing.
  if (sqlite3_open_v2(SqliteUri(path, "mode=ro").constData(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db_));
    // SQLite can hand back a connection even when opening fails. It carries the error message read
    // just above and still has to be closed.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // Another copy of the program adding a place holds the lock only briefly, but a
  // busy disk can stretch that to seconds: waiting beats refusing the user's place.
  sqlite3_busy_timeout(db_, 10000);
  // Zone names are matched to zone numbers through this table by both overlay views, so an atlas
  // without it is refused here rather than failing in later queries.
  if (!TableExists(QStringLiteral("ZoneIndex"))) {
    if (error) *error = QStringLiteral("the atlas database %1 is from an older build: rebuild it").arg(path);
    DataModuleDestroy();
    return false;
  }
  QString userDir = userFolder.isEmpty() ? dataFolder_ : userFolder;
  if (!userDir.endsWith('/')) userDir += '/';
  userDbPath_ = userDir + UserCitiesFileName();
  if (!OpenUserDatabase(error)) {
    DataModuleDestroy();
    return false;
  }
  // The present moment as a Julian day: the day number of 1 January 1970, 2440587.5, plus the
  // seconds since then over 86400, plus 1e-5 day (about 0.9 s). It is taken once per Open, and
  // ZoneQueryForCurrentCity uses it to find the zone change now in force.
  StartJulDay = swe_julday(1970, 1, 1, 0, SE_GREG_CAL) + double(QDateTime::currentSecsSinceEpoch()) / 86400.0 + 1e-5;
  LoadCountries();
  if (countries_.empty()) return false;
  // The dated place of the foundation reaches the atlas through this interface.
  InstallAtlasService(this);
  return true;
}

// Puts the module back to its unopened state; it may be called when nothing is open. The service
// is withdrawn first, and only if it is this module, so that another one installed since stays in
// place.
void TDataModule2::DataModuleDestroy() {
  destroying_ = true;
  if (AtlasService() == this) InstallAtlasService(nullptr);
  views_.clear();
  userCityTables_.clear();
  userZoneTables_.clear();
  regionName_.clear();
  fs_.clear();
  cities_.clear();
  countries_.clear();
  cityPos_ = countryPos_ = fsPos_ = -1;
  cache_ = OffsetCache{};
  zoneHistories_.clear();
  // The kept statement has to be finalized before the connection is closed: sqlite3_close refuses
  // a connection that still has statements. Finalizing null does nothing.
  sqlite3_finalize(dataVersionQuery_);
  dataVersionQuery_ = nullptr;
  lastZoneIndex_ = lastZoneCountry_ = -1;
  rememberedCountryNumber_ = -1;
  rememberedCountryName_.clear();
  citiesTable_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool TDataModule2::TableExists(const QString& table) const {
  // Looks only in the generated atlas. The name is a bound value here, so it needs no check of its
  // own.
  Stmt q(db_, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type='table' AND name=?"));
  q.bind(1, table);
  return q.next();
}

QString UserCitiesFileName() { return QStringLiteral("usercities.db"); }

QString UserCitiesSchemaName() { return QStringLiteral("usr"); }

// Run at every opening, hence IF NOT EXISTS throughout. The names carry the usr schema, so the
// file must already be attached. The primary key of UserCities is what lets INSERT OR REPLACE
// overwrite a place instead of doubling it; UserZoneChanges has no key of its own and its rows are
// edited by rowid.
const QString& UserCitiesSchemaScript() {
  // The places, zone changes and country choices of the user, laid over the generated tables.
  // A place keeps the name of the generated zone its zone number stood for (ZoneKey), so that a
  // rebuild that numbers the zones otherwise gives it back its zone.
  static const QString script = QStringLiteral(
      "CREATE TABLE IF NOT EXISTS usr.UserCities (tablename TEXT NOT NULL, NumPays INTEGER, NameCity TEXT, "
      "Region TEXT, IndexCity INTEGER, Kind TEXT, Elev REAL, Lat REAL, Lon REAL, PPL TEXT, ISO TEXT, TimeZone TEXT, "
      "maj TEXT COLLATE NOCASE, indx INTEGER NOT NULL, ZoneKey TEXT, Population INTEGER DEFAULT 0, "
      "PRIMARY KEY (tablename, indx));"
      "CREATE INDEX IF NOT EXISTS usr.idx_usercities_maj ON UserCities(maj);"
      "CREATE TABLE IF NOT EXISTS usr.UserZoneChanges (fstable TEXT NOT NULL, NumPaysFus INTEGER, IndexFus INTEGER, "
      "FromDate REAL, decal INTEGER, ZoneKey TEXT);"
      "CREATE INDEX IF NOT EXISTS usr.idx_userzones ON UserZoneChanges(fstable, IndexFus, FromDate);"
      "CREATE TABLE IF NOT EXISTS usr.UserCountries (IndexCountry INTEGER PRIMARY KEY, usedInRS INTEGER);"
      // Generated places the user deleted, and generated zones whose history the user rewrote
      // (their rows are then all in UserZoneChanges, under the zone's name).
      "CREATE TABLE IF NOT EXISTS usr.HiddenCities (tablename TEXT NOT NULL, indx INTEGER NOT NULL, "
      "PRIMARY KEY (tablename, indx));"
      "CREATE TABLE IF NOT EXISTS usr.UserZoneOverrides (fstable TEXT NOT NULL, ZoneKey TEXT NOT NULL, "
      "PRIMARY KEY (fstable, ZoneKey));");
  return script;
}

// Attaches the user's file to the atlas connection, so that one query can read both. The folder is
// made first because mode=rwc creates a missing file but not a missing folder. That mode also
// needs the main connection to have been opened with the read-write and create flags, although the
// atlas itself is mode=ro.
bool TDataModule2::OpenUserDatabase(QString* error) {
  QDir().mkpath(QFileInfo(userDbPath_).absolutePath());
  Stmt attach(db_, QStringLiteral("ATTACH DATABASE ? AS %1").arg(UserCitiesSchemaName()));
  attach.bind(1, QString::fromUtf8(SqliteUri(userDbPath_, "mode=rwc")));
  if (!attach.exec()) {
    if (error) *error = QStringLiteral("%1: %2").arg(userDbPath_, QString::fromUtf8(sqlite3_errmsg(db_)));
    return false;
  }
  const QByteArray schema = UserCitiesSchemaScript().toUtf8();
  char* err = nullptr;
  if (sqlite3_exec(db_, schema.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    if (error) *error = QStringLiteral("%1: %2").arg(userDbPath_, QString::fromUtf8(err));
    sqlite3_free(err);
    return false;
  }
  // These sets tell CityView and ZoneView which tables need an overlay. Hidden places count as
  // well as added ones: without them a table with only deletions would be read directly and show
  // the deleted places again.
  Stmt cities(db_, QStringLiteral("SELECT DISTINCT tablename FROM usr.UserCities"));
  while (cities.next()) userCityTables_.insert(cities.s(0));
  Stmt hidden(db_, QStringLiteral("SELECT DISTINCT tablename FROM usr.HiddenCities"));
  while (hidden.next()) userCityTables_.insert(hidden.s(0));
  Stmt zones(db_, QStringLiteral("SELECT DISTINCT fstable FROM usr.UserZoneChanges UNION SELECT fstable FROM usr.UserZoneOverrides"));
  while (zones.next()) userZoneTables_.insert(zones.s(0));
  return true;
}

// Name of what to read for a country's places: the generated table, or a temporary view that lays
// the user's changes over it, or empty when the name is refused or the view fails. In the view a
// user's row replaces the generated row with the same indx, and hidden rows drop out. Callers must
// test for the empty name before building SQL with it.
QString TDataModule2::CityView(const QString& table) const {
  if (!IsSafeTableName(table)) return {};
  // Most tables hold none of the user's places: they are read as they are, at full speed.
  if (!userCityTables_.contains(table)) return QStringLiteral("main.") + table;
  // For "FR" the view is uv_FR. It must be a temporary one: an ordinary view cannot join two
  // database files, and the atlas is read only. Being temporary it ends with the connection, which
  // is why DataModuleDestroy also clears views_.
  const QString view = QStringLiteral("uv_") + table;
  if (views_.contains(view)) return view;
  // The zone table may belong to another country's name, and ZoneIndex is keyed by that shared
  // name. A place saved with a ZoneKey gets the number the zone has now: if it was saved as zone
  // 12 and a rebuilt atlas numbers that zone 15, the view says 15. Without a match the stored
  // number stands.
  const QString fs = ZoneChangeTableNameOf(table);
  // The names are checked above (letters, digits, underscores); the values are the program's own.
  const QString sql =
      QStringLiteral(
          "CREATE TEMP VIEW IF NOT EXISTS %1 AS "
          "SELECT %2 FROM main.%3 WHERE indx NOT IN (SELECT indx FROM usr.UserCities WHERE tablename='%3') "
          "AND indx NOT IN (SELECT indx FROM usr.HiddenCities WHERE tablename='%3') "
          "UNION ALL SELECT NumPays, NameCity, Region, COALESCE((SELECT z.IndexFus FROM main.ZoneIndex z WHERE "
          "z.fstable='%4' AND z.ZoneName=u.ZoneKey), u.IndexCity), Kind, Elev, Lat, Lon, PPL, ISO, TimeZone, maj, indx "
          "FROM usr.UserCities u WHERE u.tablename='%3'")
          .arg(view, QLatin1String(kCityColumns), table, fs);
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return {};
  views_.insert(view);
  return view;
}

// The same overlay for zone changes. Generated rows are dropped only for zones marked in
// UserZoneOverrides; for other zones the user's rows are added to the generated ones. A country
// without a generated zone table gives an empty name.
QString TDataModule2::ZoneView(const QString& fsTable) const {
  if (!IsSafeTableName(fsTable) || !TableExists(fsTable)) return {};
  if (!userZoneTables_.contains(fsTable)) return QStringLiteral("main.") + fsTable;
  const QString view = QStringLiteral("uz_") + fsTable;
  if (views_.contains(view)) return view;
  const QString sql =
      QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT NumPaysFus, IndexFus, FromDate, decal FROM main.%2 g "
                     "WHERE NOT EXISTS (SELECT 1 FROM usr.UserZoneOverrides o JOIN main.ZoneIndex z ON "
                     "z.fstable=o.fstable AND z.ZoneName=o.ZoneKey WHERE o.fstable='%2' AND z.IndexFus=g.IndexFus) "
                     "UNION ALL SELECT NumPaysFus, COALESCE((SELECT z.IndexFus FROM main.ZoneIndex z WHERE "
                     "z.fstable='%2' AND z.ZoneName=u.ZoneKey), u.IndexFus), FromDate, decal "
                     "FROM usr.UserZoneChanges u WHERE u.fstable='%2'")
          .arg(view, fsTable);
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return {};
  views_.insert(view);
  return view;
}

QString TDataModule2::GeneratedZoneName(const QString& fsTable, int index) const {
  // Numbers from this bound up belong to zones the user made. They have no generated name, and the
  // empty result is what marks them as such for the callers.
  if (index >= kFirstUserZoneIndex) return {};
  Stmt q(db_, QStringLiteral("SELECT ZoneName FROM main.ZoneIndex WHERE fstable=? AND IndexFus=?"));
  q.bind(1, fsTable).bind(2, index);
  return q.next() ? q.s(0) : QString();
}

// ---------------------------------------------------------------- events

void TDataModule2::SetCountryPos(int pos) {
  countryPos_ = pos;
  CountriesAfterScroll();
}

void TDataModule2::SetCityPos(int pos) {
  cityPos_ = pos;
  Cities1AfterScroll();
}

void TDataModule2::CountriesAfterScroll() {
  if (OnCountryChange) OnCountryChange();
  NotifyMoveListeners(true);
}

void TDataModule2::Cities1AfterScroll() {
  // Called for its side effect: it refreshes regionName_ before the callbacks run, so that they
  // find the region of the new city.
  RegionLabelOfCurrentCity();
  if (OnCityChange) OnCityChange(OnCityChangeData);
  NotifyMoveListeners(false);
}

// The returned number is the handle for RemoveMoveListener. Numbers only go up, so a removed
// listener's number is not given to a later one. The listener is told true for a country move and
// false for a city move.
int TDataModule2::AddMoveListener(std::function<void(bool)> listener) {
  moveListeners_.emplace_back(nextMoveListener_, std::move(listener));
  return nextMoveListener_++;
}

void TDataModule2::RemoveMoveListener(int id) {
  std::erase_if(moveListeners_, [id](const auto& l) { return l.first == id; });
}

void TDataModule2::NotifyMoveListeners(bool countryMoved) {
  // A listener may add or remove listeners while it runs: call a copy.
  const auto listeners = moveListeners_;
  // Because the copy is walked, a listener removed by an earlier one in this round is still called
  // once more; what it captures has to outlive the round.
  for (const auto& l : listeners) l.second(countryMoved);
}

void TDataModule2::MoveToCityRow(int pos) {
  // -1 is allowed and means no current city. Other positions outside the loaded rows are ignored
  // and run no callback.
  if (pos < -1 || pos >= int(cities_.size())) return;
  SetCityPos(pos);
}

void TDataModule2::Cities1CalcFields(TCityRow& row) {
  row.StrLat = LatitudeText(row.Lat);
  row.StrLongMin = LongitudeInHours ? LongitudeHoursText(row.Lon) : LongitudeText(row.Lon);
}

void TDataModule2::SetLongitudeInHours(bool inHours) {
  LongitudeInHours = inHours;
  for (TCityRow& r : cities_) Cities1CalcFields(r);
}

void TDataModule2::LoadCountries() {
  // The table name is kept rather than the position, because the sort below gives another order in
  // another language.
  const QString keep = countryPos_ >= 0 ? countries_[size_t(countryPos_)].tablename : QString();
  countries_.clear();
  // The countries chosen for searches are the user's: kept in the user's database.
  Stmt q(db_, QStringLiteral("SELECT c.AbsoluteIndex, c.NameCountry, c.IndexCountry, c.EnName, c.ISO, c.pctry, "
                             "COALESCE(u.usedInRS, c.usedInRS), c.tablename, c.ABREV FROM main.countries c "
                             "LEFT JOIN usr.UserCountries u ON u.IndexCountry = c.IndexCountry"));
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
  // Sorted by the same folded form the name look-ups compare, so a whole name stands before longer
  // names that begin with it: NIGER comes before NIGERIA, and the first match of a prefix search
  // is the right one.
  std::stable_sort(countries_.begin(), countries_.end(), [english](const TCountryRow& a, const TCountryRow& b) {
    return NormalizeCityName(english ? a.EnName : a.NameCountry) <
           NormalizeCityName(english ? b.EnName : b.NameCountry);
  });
  int pos = -1;
  for (size_t k = 0; k < countries_.size(); ++k)
    if (countries_[k].tablename == keep) pos = int(k);
  if (pos < 0 && !countries_.empty()) pos = 0;
  // Runs the country callbacks even when the same country is found again, because its position may
  // have changed.
  SetCountryPos(pos);
}

// The countries are read again first, since their order and the name compared depend on the
// language. The country is then found by its name in that language and the city by its number.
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
  // Loads the list on first need, which also makes its first country the current one. An empty
  // result means that no country could be read.
  if (countries_.empty() && db_) LoadCountries();
  return countryPos_ >= 0 ? countries_[size_t(countryPos_)].tablename : QString();
}

bool TDataModule2::LocateCountryIndex(int number) {
  // Nothing moves and no callback runs when the country is already current.
  if (countryPos_ >= 0 && countries_[size_t(countryPos_)].IndexCountry == number) return true;
  if (countries_.empty()) LoadCountries();
  for (size_t k = 0; k < countries_.size(); ++k) {
    if (countries_[k].IndexCountry == number) {
      rememberedCountryNumber_ = number;
      SetCountryPos(int(k));
      return true;
    }
  }
  return false;
}

// An unknown number leaves the current country as it was and reports nothing. Callers that depend
// on the move compare CurrentCountryIndex() with the number afterwards.
void TDataModule2::SelectCountry(int number) {
  if (number == rememberedCountryNumber_ && CurrentCountryIndex() == number) return;
  if (!LocateCountryIndex(number)) {
    OpenCountries();
    LocateCountryIndex(number);
  }
}

// Accepts the beginning of a name in the interface language and takes the first country of the
// sorted list that fits. The current country is kept when its whole name fits, so no callback runs
// for it.
bool TDataModule2::LocateCountryName(const QString& name) {
  const QString wanted = NormalizeCityName(name.trimmed());
  if (wanted.isEmpty()) return false;
  if (countryPos_ >= 0 && NormalizeCityName(NameOf(countries_[size_t(countryPos_)]).trimmed()) == wanted) return true;
  // Folded comparison: "Venezuela" and "Vénézuela", "Taiwan" and "Taïwan" are one country.
  for (size_t k = 0; k < countries_.size(); ++k) {
    if (NormalizeCityName(NameOf(countries_[k])).startsWith(wanted)) {
      SetCountryPos(int(k));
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

// Compares whole names and ignores case only, so accents count here, unlike in FindCountryName,
// which folds both sides and also accepts the beginning of a name.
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

// The number is found by really selecting the country and then going back, so the country
// callbacks can run twice. -1 means no such country.
int TDataModule2::CountryIndexOfName(const QString& name) {
  const QString previous = CurrentCountryName();
  const int keepPos = countryPos_;
  const int keepRemembered = rememberedCountryNumber_;
  const QString keepName = rememberedCountryName_;
  // Emptied so that SelectCountryByName does not take its shortcut for a repeated name, which
  // would skip the search.
  rememberedCountryName_.clear();
  SelectCountryByName(name);
  const int number = LocateCountryName(name) ? CurrentCountryIndex() : -1;
  if (countryPos_ != keepPos) SetCountryPos(keepPos);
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
    // A record with number 0 ends the list; those after it are not saved.
    if (rec.IndexCountry == 0) break;
    // The row is the one with the record's name, number and table together.
    const auto row = std::find_if(countries_.begin(), countries_.end(), [&](const TCountryRow& r) {
      return NameOf(r) == rec.Name && r.IndexCountry == rec.IndexCountry && r.tablename == rec.TableName;
    });
    if (row == countries_.end()) continue;
    Stmt q(db_, QStringLiteral("INSERT OR REPLACE INTO usr.UserCountries (IndexCountry, usedInRS) VALUES (?,?)"));
    q.bind(1, rec.IndexCountry).bind(2, rec.usedInRS ? 1 : 0);
    // The loaded row follows only when the write succeeded, so memory and database stay in step.
    if (q.exec()) row->usedInRS = rec.usedInRS;
  }
}

// ---------------------------------------------------------------- cities

bool TDataModule2::EnsureCountry() {
  // A city query needs a country. Failing a current one, the last name asked for is tried, then
  // the last number, then the configured default.
  if (!CurrentCountryTableName().isEmpty()) return true;
  if (!rememberedCountryName_.isEmpty()) SelectCountryByName(rememberedCountryName_);
  else if (rememberedCountryNumber_ >= 0) SelectCountry(rememberedCountryNumber_);
  else SelectCountry(Vars.VillePredefine.pays);  // the configuration's default place
  return !CurrentCountryTableName().isEmpty();
}

// The one place where the loaded city rows are filled. The old rows go first, so a failure leaves
// an empty list and no current city rather than rows of another country. On success the first row
// becomes current and the callbacks run, also for an empty result (position -1). sqlTail is
// spliced into the SQL: values that come from the user belong in binds, in the order of their
// question marks.
void TDataModule2::RunCityQuery(const QString& sqlTail, const std::vector<QVariant>& binds) {
  cities_.clear();
  cityPos_ = -1;
  citiesTable_.clear();
  if (!EnsureCountry()) return;
  const QString table = CurrentCountryTableName();
  const QString view = CityView(table);
  if (view.isEmpty()) return;
  Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 %3").arg(QLatin1String(kCityColumns), view, sqlTail));
  for (size_t k = 0; k < binds.size(); ++k) q.bind(int(k) + 1, binds[k]);
  while (q.next()) {
    cities_.push_back(ReadCity(q));
    Cities1CalcFields(cities_.back());
  }
  citiesTable_ = table;
  SetCityPos(cities_.empty() ? -1 : 0);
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

// With a number of 0 or more only the number counts and the name is ignored; a negative number
// asks for the name in its folded form. Without a match the current city stays where it was.
void TDataModule2::LocateCityRow(const QString& name, int number) {
  const QString key = NormalizeCityName(name);
  for (size_t k = 0; k < cities_.size(); ++k) {
    if (number < 0 ? cities_[k].maj == key : cities_[k].indx == number) {
      SetCityPos(int(k));
      return;
    }
  }
}

void TDataModule2::LocateCityByIndx(int number) {
  // Only the loaded rows are searched. A list left by an earlier query is not widened, so a place
  // outside it is not found: call QueryCityByIndx first when that matters.
  if (cities_.empty()) QueryAllCities();
  LocateCityRow(QString(), number);
}

void TDataModule2::LocateCityOfRecord(const tcity& city) { LocateCityRow(city.CityName, city.Indx); }

// Returns at once when the wanted place is already current; otherwise selects the country and
// replaces the loaded rows with those that match. The first match becomes current and its zone
// history is loaded. A failed search leaves the list empty and no current city.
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

// The test is made by selecting the place, so the country and city callbacks can run although the
// question is only yes or no.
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
  const QString view = CityView(CurrentCountryTableName());
  if (view.isEmpty()) return false;
  // LIKE for the case of the letters only: "_" and "%" in a name are letters too.
  Stmt q(db_, QStringLiteral("SELECT 1 FROM %1 WHERE maj LIKE ? ESCAPE '\\' AND region LIKE ? ESCAPE '\\'").arg(view));
  q.bind(1, LikeLiteral(NormalizeCityName(city.CityName))).bind(2, LikeLiteral(city.Region));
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
  // An elevation below -2000 is given as 10. InsertCity and UpdateCity apply the same rule when
  // they store one.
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

QString TDataModule2::RegionName(const QString& cityTable, const QString& code) const {
  if (!db_) return {};
  // AdminCodes is keyed by the city table and the region code with a point between, as in "US.CA".
  // The column name is quoted because INDEX is an SQL keyword.
  Stmt q(db_, QStringLiteral("SELECT Region FROM main.AdminCodes WHERE \"Index\"=?"));
  q.bind(1, cityTable + "." + code);
  return q.next() ? q.s(0) : QString();
}

// Fills regionName_ with the region's full name but returns the short code. When there is no city,
// or the region is not known, the country's name is returned instead.
QString TDataModule2::RegionLabelOfCurrentCity() {
  regionName_.clear();
  if (!HasCurrentCity()) return CurrentCountryName();
  const QString& code = cities_[size_t(cityPos_)].Region;
  regionName_ = RegionName(CurrentCountryTableName(), code);
  return regionName_.isEmpty() ? CurrentCountryName() : code;
}

int TDataModule2::NextCityIndx() {
  const QString table = CurrentCountryTableName();
  if (CityView(table).isEmpty()) return kFirstUserCityIndx;
  // Every place of the user's database counts, also those another program of
  // the user added since this one looked (its view may not show them yet).
  Stmt q(db_, QStringLiteral("SELECT max(m) FROM (SELECT max(indx) AS m FROM main.%1 UNION ALL "
                             "SELECT max(indx) FROM usr.UserCities WHERE tablename=?)")
                  .arg(table));
  q.bind(1, table);
  // max() over no rows gives NULL, not an empty result, hence the isNull test. The lower bound in
  // the return keeps the user's places in a range of their own, which is how DeleteCity tells them
  // from generated ones.
  const int last = q.next() && !q.isNull(0) ? q.i(0) : 0;
  return std::max(last + 1, kFirstUserCityIndx);
}

// Adds the place to the current country under a new number; the number in `city` is not used.
// Afterwards all places of the country are loaded again, so the current city is the first of the
// list and not the new one.
bool TDataModule2::InsertCity(const tcity& city) {
  if (!EnsureCountry()) return false;
  const QString table = CurrentCountryTableName();
  if (CityView(table).isEmpty()) return false;
  // The number is taken inside the insert's write transaction: another program
  // of the user adding a place at the same moment waits for this one (up to the
  // busy time-out, then it is refused with its message), so no two places ever
  // get the same number.
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  QString failure;
  if (ok) {
    const int indx = NextCityIndx();
    const double elev = city.Elevation < -2000 ? 10.0 : double(city.Elevation);
    Stmt q(db_, QStringLiteral("INSERT INTO usr.UserCities (tablename, NumPays, NameCity, Region, IndexCity, Kind, "
                               "Elev, Lat, Lon, PPL, ISO, TimeZone, maj, indx, ZoneKey, Population) "
                               "VALUES (?,?,?,?,?,'P',?,?,?,'PPL',?,?,?,?,?,0)"));
    q.bind(1, table).bind(2, int(city.CountryNumber)).bind(3, city.CityName).bind(4, city.Region);
    q.bind(5, city.IndexCity).bind(6, std::round(elev * 100) / 100).bind(7, AwayFromZero(city.Latitude));
    q.bind(8, AwayFromZero(city.Longitude)).bind(9, CurrentCountryIso()).bind(10, city.TimeZone);
    q.bind(11, NormalizeCityName(city.CityName)).bind(12, indx);
    // The zone's generated name is stored beside its number, so that CityView can find the zone
    // again after it is renumbered. It is empty for a zone the user made.
    q.bind(13, GeneratedZoneName(ZoneChangeTableNameOf(table), city.IndexCity));
    ok = q.exec() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
      // The message is taken before the ROLLBACK, which would replace it with its own result.
      failure = QString::fromUtf8(sqlite3_errmsg(db_));
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  } else {
    failure = QString::fromUtf8(sqlite3_errmsg(db_));
  }
  if (ok) userCityTables_.insert(table);  // read through the view from now on
  if (!ok)
    ShowErrorBox(FormatResText(QStringLiteral("atlas_citysave"), city.CityName, failure));
  cache_.valid = false;
  QueryAllCities();
  return ok;
}

// Writes the place's new values as a row of the user's database, which hides the generated row in
// the view. The atlas is never written. The place must already exist in its country under
// city.Indx; the list is then reloaded and the place made current again.
bool TDataModule2::UpdateCity(const tcity& city) {
  if (city.CountryNumber == 0) return false;
  SelectCountry(city.CountryNumber);
  const QString table = CurrentCountryTableName();
  const QString view = CityView(table);
  if (view.isEmpty() || CurrentCountryIndex() != city.CountryNumber) return false;
  // The place is the city's own (its number), never the first one sharing its old name and region.
  std::vector<TCityRow> same;
  {
    Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE indx=?").arg(QLatin1String(kCityColumns), view));
    q.bind(1, city.Indx);
    while (q.next()) same.push_back(ReadCity(q));
  }
  // Anything but one row means the number is unknown or ambiguous, and nothing is written.
  bool ok = same.size() == 1;
  if (ok) {
    // Kept in the user's database with the place's kind and population, over the generated row.
    const TCityRow& was = same.front();
    userCityTables_.insert(table);
    const double elev = city.Elevation < -2000 ? 10.0 : double(city.Elevation);
    // The replacement removes the old user row, so its population is read within the same
    // statement: first from the generated index, then from the user's earlier row, else 0. Kind,
    // PPL and ISO come from the row read above because tcity does not bring them.
    Stmt q(db_, QStringLiteral("INSERT OR REPLACE INTO usr.UserCities (tablename, NumPays, NameCity, Region, IndexCity, "
                               "Kind, Elev, Lat, Lon, PPL, ISO, TimeZone, maj, indx, ZoneKey, Population) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,COALESCE((SELECT Population FROM "
                               "main.CityIndex WHERE tablename=? AND indx=?),(SELECT Population FROM "
                               "usr.UserCities WHERE tablename=? AND indx=?),0))"));
    q.bind(1, table).bind(2, int(city.CountryNumber)).bind(3, city.CityName).bind(4, city.Region).bind(5, city.IndexCity);
    q.bind(6, was.Kind).bind(7, std::round(elev * 100) / 100).bind(8, AwayFromZero(city.Latitude));
    q.bind(9, AwayFromZero(city.Longitude)).bind(10, was.PPL).bind(11, was.ISO).bind(12, city.TimeZone);
    q.bind(13, NormalizeCityName(city.CityName)).bind(14, city.Indx);
    q.bind(15, GeneratedZoneName(ZoneChangeTableNameOf(table), city.IndexCity));
    q.bind(16, table).bind(17, city.Indx).bind(18, table).bind(19, city.Indx);
    ok = q.exec();
    if (!ok)
      ShowErrorBox(FormatResText(QStringLiteral("atlas_citysave"), city.CityName, QString::fromUtf8(sqlite3_errmsg(db_))));
  } else {
    ShowErrorBox(FormatResText(QStringLiteral("atlas_cityupdate"), city.CityName, city.Indx, int(same.size())));
  }
  cache_.valid = false;
  QueryAllCities();
  LocateCityRow(city.CityName, city.Indx);
  return ok;
}

// ---------------------------------------------------------------- finders

int TDataModule2::NearestCityIndx(double longitude, double latitude) {
  const QString view = CityView(CurrentCountryTableName());
  if (view.isEmpty()) return -1;
  const double rad = M_PI / 180.0;
  // Only places of the current country nearer than 1000 km count; beyond that the answer is -1 and
  // the current city is left alone. Arguments are degrees, longitude first, while DistanceKm wants
  // radians and returns -1 on failure, which the d >= 0 test keeps from winning.
  double best = 1000.0;
  int bestIndx = -1;
  Stmt q(db_, QStringLiteral("SELECT indx, Lat, Lon FROM %1").arg(view));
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

// Finds the atlas place for an imported name and position. Each country is searched by name first
// and then by position. With country number 0 all loaded countries are tried in list order, and
// the first that yields a place wins, even if a later one has a nearer place. The country and city
// selected on the way stay selected.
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
    const QString table = CityView(CurrentCountryTableName());
    if (table.isEmpty()) continue;
    QString key = NormalizeCityName(city.CityName);
    std::optional<TCityRow> best, last;
    double smallest = 10000.0;
    if (!key.isEmpty()) {
      // Strips what imported names add to a town. "Paris 5e" is folded to "PARIS 5E", loses its
      // digit to become "PARIS E", and then loses the lone last letter with its blank, leaving
      // "PARIS". Anything from a bracket on is dropped as well.
      key.remove(QRegularExpression(QStringLiteral("[0-9]")));
      const int bracket = key.indexOf('(');
      if (bracket >= 0) key.truncate(bracket);
      if (key.size() >= 2 && key[key.size() - 2] == ' ') key.chop(2);
      Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE maj LIKE ? ESCAPE '\\'").arg(QLatin1String(kCityColumns), table));
      // The name may stand anywhere in the stored one, so many places can match; distance then
      // chooses among them.
      q.bind(1, "%" + LikeLiteral(key) + "%");
      while (q.next()) {
        const TCityRow r = ReadCity(q);
        last = r;
        lastDistance = DistanceKm(longitude * rad, latitude * rad, r.Lon * rad, r.Lat * rad);
        if (lastDistance < smallest) {
          smallest = lastDistance;
          if (smallest <= 8000) best = r;
        }
      }
      // A name match counts only within 10 km of the given position. Farther away it is taken for
      // another place of the same name and the search goes on by position.
      if (smallest < 10 && best) {
        QueryCityByIndx(best->indx);
        city = GetCurrentCity();
        return true;
      }
    }
    if (lastDistance > 2) {
      Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE (lat BETWEEN ? AND ?) AND (lon BETWEEN ? AND ?) ORDER BY lon")
                      .arg(QLatin1String(kCityColumns), table));
      // The second search ignores the name and takes a box of one degree to each side: for 48.5 N
      // 2.5 E, latitudes 47.5 to 49.5 and longitudes 1.5 to 3.5.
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
          // Among places within 9 km an equal name ends the search at once, even if a place not
          // yet read is nearer. Otherwise the nearest in the box wins.
          if (smallest < 9) {
            if (r.maj == key) break;
            if (key.startsWith("SOUK ") && key.size() > 3) {
              QString q4 = key;
              // Two spellings are tried as one: "SOUK AHRAS" also meets a row stored as "SOUQ
              // AHRAS".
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

// Searches all countries at once without moving the current country or city. The index gives table
// and number, and the full row is then read through CityView so that the user's changes and the
// present zone number apply. Places of the same name come with the most populous first.
std::vector<TCityHit> TDataModule2::SearchCitiesByPrefix(const QString& text, int limit) const {
  std::vector<TCityHit> hits;
  const QString key = NormalizeCityName(text);
  if (key.isEmpty() || !db_) return hits;
  // The generated places (less those the user changed) and the user's places.
  Stmt q(db_, QStringLiteral("SELECT tablename, indx FROM (SELECT maj, tablename, indx, Population FROM main.CityIndex c "
                             "WHERE maj >= ?1 AND maj < ?2 AND NOT EXISTS (SELECT 1 FROM usr.UserCities u WHERE "
                             "u.tablename = c.tablename AND u.indx = c.indx) AND NOT EXISTS (SELECT 1 FROM "
                             "usr.HiddenCities h WHERE h.tablename = c.tablename AND h.indx = c.indx) UNION ALL "
                             "SELECT maj, tablename, indx, Population FROM usr.UserCities WHERE maj >= ?1 AND maj < ?2) "
                             "ORDER BY maj COLLATE NOCASE, Population DESC LIMIT ?3"));
  // The range from the key to its end bound does the work of a prefix match and can use an index
  // on maj. The limit is applied before the rows are read back, so fewer hits than the limit can
  // be returned.
  q.bind(1, key).bind(2, PrefixEnd(key)).bind(3, limit);
  while (q.next()) {
    const QString table = q.s(0);
    const QString view = CityView(table);
    if (view.isEmpty()) continue;
    Stmt row(db_, QStringLiteral("SELECT %1 FROM %2 WHERE indx=?").arg(QLatin1String(kCityColumns), view));
    row.bind(1, q.i(1));
    if (row.next()) hits.push_back({table, ReadCity(row)});
  }
  return hits;
}

std::vector<TCityRow> TDataModule2::CitiesNearCoordinates(double latitude, double longitude, double toleranceArcMin) {
  std::vector<TCityRow> rows;
  const QString table = CityView(CurrentCountryTableName());
  if (table.isEmpty()) return rows;
  // The tolerance is in minutes of arc, and the window is twice as wide in longitude as in
  // latitude. With 30 around 48.5, 2.5, e is 0.5: latitudes 48 to 49 and longitudes 1.5 to 3.5.
  // Taking min and max keeps the bounds in order for a negative tolerance too.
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
  const QString table = CityView(CurrentCountryTableName());
  if (table.isEmpty()) return rows;
  Stmt q(db_, QStringLiteral("SELECT %1 FROM %2 ORDER BY lat ASC, Lon ASC").arg(QLatin1String(kCityColumns), table));
  while (q.next()) rows.push_back(ReadCity(q));
  return rows;
}

TCoordinateSearch TDataModule2::SearchCitiesFromCoordinates(double latitude, double longitude, double toleranceArcMin) {
  TCoordinateSearch r;
  // Note the turned order: this method takes latitude first, NearestCityIndx longitude first. The
  // nearest place also becomes the current city. When there is none, an error is shown and the
  // whole country is listed by latitude instead.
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
  // Some countries share one zone-change table: "SK" gives "fsCZ", while "FR", not listed, gives
  // "fsFR". Rows in the user's database are filed under the shared name, so adding a pair here
  // would leave rows saved under the old name unread.
  static const QHash<QString, QString> shared = {
      {"GE", "RU"}, {"BYR", "RU"}, {"KZ", "RU"}, {"AZ", "RU"}, {"TJ", "RU"}, {"AM", "RU"}, {"KG", "RU"}, {"MD", "RU"},
      {"UZ", "RU"}, {"UA", "RU"},  {"EE", "RU"}, {"LV", "RU"}, {"LT", "RU"}, {"TM", "RU"}, {"BA", "YU"}, {"HR", "YU"},
      {"MK", "YU"}, {"ME", "YU"},  {"RS", "YU"}, {"SI", "YU"}, {"SK", "CZ"}, {"AW", "AN"}, {"PS", "IL"}};
  return QStringLiteral("fs") + shared.value(cityTable, cityTable);
}

QString TDataModule2::ZoneChangeTableName() { return ZoneChangeTableNameOf(CurrentCountryTableName()); }

// Adds one change to a zone of the current country's table. `decal` is west positive with 900
// units to the hour, so one unit is 4 seconds and an offset of one hour east is -900.
bool TDataModule2::InsertZoneChange(int country, int zone, int decal, double fromDate) {
  const QString fs = ZoneChangeTableName();
  if (ZoneView(fs).isEmpty()) return false;
  userZoneTables_.insert(fs);
  Stmt q(db_, QStringLiteral("INSERT INTO usr.UserZoneChanges (fstable, NumPaysFus, IndexFus, FromDate, decal, ZoneKey) "
                             "VALUES (?,?,?,?,?,?)"));
  q.bind(1, fs).bind(2, country).bind(3, zone).bind(4, StoredZoneDay(fromDate)).bind(5, decal);
  q.bind(6, GeneratedZoneName(fs, zone));
  cache_.valid = false;
  zoneHistories_.clear();
  // Makes ZoneQueryForCurrentCity read the history again even if the current city has not changed.
  // The cached offset and the kept histories are dropped for the same reason.
  lastZoneIndex_ = -1;
  const bool ok = q.exec();
  if (!ok) ShowErrorBox(FormatResText(QStringLiteral("atlas_zonesave"), QString::fromUtf8(sqlite3_errmsg(db_))));
  return ok;
}

int TDataModule2::NextZoneIndex() {
  const QString view = ZoneView(ZoneChangeTableName());
  if (view.isEmpty()) return kFirstUserZoneIndex;
  Stmt q(db_, QStringLiteral("SELECT max(IndexFus) FROM %1").arg(view));
  const int last = q.next() && !q.isNull(0) ? q.i(0) : 0;
  // The lower bound keeps zones made by the user apart from generated ones; GeneratedZoneName
  // relies on that bound.
  return std::max(last + 1, kFirstUserZoneIndex);
}

QString TDataModule2::fsDateJMAGetText(const TZoneChangeRow& row) { return FormatJulDayText(1, row.FromDate); }

// With 900 units to the hour, a stored -900 gives +1.0 hour.
QString TDataModule2::fsStrDecGetText(const TZoneChangeRow& row) {
  // Stored west positive, shown east positive as every offset of the program.
  return ZoneOffsetClockText(-row.decal / 900.0);
}

QString TDataModule2::ChartsDesignCarteGetText(const QString& name, const QString& enName, const QString& portugais) {
  switch (Language()) {
  case LangFrench: return name;
  case LangEnglish: return enName;
  default: return portugais;
  }
}

// Reads the table of the current country, so that country has to be selected first. Rows come
// oldest first, an order ZoneQueryForCurrentCity depends on.
std::vector<TZoneChangeRow> TDataModule2::ZoneHistory(int indexFus) {
  std::vector<TZoneChangeRow> rows;
  const QString view = ZoneView(ZoneChangeTableName());
  if (view.isEmpty()) return rows;
  Stmt q(db_, QStringLiteral("SELECT NumPaysFus, IndexFus, FromDate, decal FROM %1 WHERE IndexFus=? ORDER BY FromDate").arg(view));
  q.bind(1, indexFus);
  while (q.next()) rows.push_back({q.i(0), q.i(1), q.d(2), q.i(3)});
  return rows;
}

void TDataModule2::ZoneQueryForCurrentCity() {
  if (!HasCurrentCity()) return;
  const TCityRow& r = cities_[size_t(cityPos_)];
  // Cities of the same zone and country share a history, so moving between them reads nothing.
  if (r.IndexCity == lastZoneIndex_ && r.NumPays == lastZoneCountry_) return;
  lastZoneIndex_ = r.IndexCity;
  lastZoneCountry_ = r.NumPays;
  fs_ = ZoneHistory(r.IndexCity);
  fsPos_ = -1;
  // The last row not later than StartJulDay is the one in force. When all rows lie in the future
  // the first is used, and an empty history leaves -1.
  for (size_t k = 0; k < fs_.size(); ++k)
    if (fs_[k].FromDate <= StartJulDay) fsPos_ = int(k);
  if (fsPos_ < 0 && !fs_.empty()) fsPos_ = 0;
}

void TDataModule2::ReportUnknownZone(const QString& zone) {
  // A zone name is reported once in the life of the module, since offsets are asked for again and
  // again and would otherwise raise the same box each time.
  if (reportedZones_.contains(zone)) return;
  reportedZones_.insert(zone);
  const QString shown = zone.isEmpty() ? QStringLiteral("\"\"") : zone;
  ShowWarningBox(FormatResText(QStringLiteral("atlas_unknownzone"), shown));
}

// East longitude is positive and the result west positive, at 15 degrees to the hour: 30 E gives
// -2.0. An equation of time, in days, turns this into true solar time: with 0.01 day the result is
// -2.24. Whether it was used, and its value, go into `c` so that the cache can tell later if the
// answer still holds.
double TDataModule2::LocalMeanTime(double longitude, TEquationOfTime eq, double jd, OffsetCache& c) const {
  c.usedEq = eq != nullptr;
  c.eqValue = eq ? eq(jd) : 0.0;
  return -longitude / 15.0 - c.eqValue * 24.0;
}

// Decides which source gives the offset of a place at a clock time; the first rule that fits wins,
// and Table is what remains. It looks nothing up, so ZoneOffsetOfCity and ZoneOffsetOfCityAtUt can
// both ask it and agree.
TDataModule2::TZonePath TDataModule2::ZonePathAt(const tcity& city, double jd) const {
  int32 y = 0, m = 0, d = 0;
  double h = 0;
  // In this century the Julian calendar runs 13 days behind the Gregorian, so the year 1970 begins
  // here on 14 January 1970 of the civil calendar. Changing the calendar would move births of
  // those days to another source.
  swe_revjul(jd, SE_JUL_CAL, &y, &m, &d, &h);  // the Julian-calendar year decides, as it always has
  const int n = city.CountryNumber;
  if (y >= 1970 || (y > 1945 && city.TimeZone.startsWith(QLatin1String("Europe"))) ||
      (y > 1953 && n >= 2001 && n <= 2052) || (y > 1953 && n == 2))
    return {TZonePath::Rules, city.TimeZone};
  // Earlier dates in this country match no rule here and go to the zone-change table. Belfast's
  // time is tested before the general answer, which would otherwise take those regions too.
  if (n == 44 && jd >= kGreenwichTimeInBritain) {
    if (KeepsBelfastMeanTime(city.Region) && jd < kIrelandToGreenwichTime) return {TZonePath::BelfastMeanTime, {}};
    if (city.Region.startsWith('T') && jd < kLocalMeanTimeRegionEnd) return {TZonePath::MeanTime, {}};
    return {TZonePath::Rules, QStringLiteral("Europe/London")};
  }
  if (n == 82 || n == 1271) {
    if (jd < 2411368.5) return {TZonePath::MeanTime, {}};
    return {TZonePath::Rules, n == 82 ? QStringLiteral("Asia/Seoul") : QStringLiteral("Asia/Pyongyang")};
  }
  if (n == 33 && jd > 2431821.5) return {TZonePath::Rules, QStringLiteral("Europe/Paris")};
  return {TZonePath::Table, {}};
}

// True where no zone-change table is consulted and the answer is not plain mean time; Belfast's
// fixed offset counts as a rule.
bool TDataModule2::ZoneFromRules(const tcity& city, double jd) const {
  const TZonePath::Kind kind = ZonePathAt(city, jd).kind;
  return kind == TZonePath::Rules || kind == TZonePath::BelfastMeanTime;
}

void TDataModule2::ForgetChangedZoneHistories() {
  if (!db_) return;
  // Reading the user's database's version brings in what another copy of the program wrote
  // there since; the version then counts this program's changes and the others' alike.
  if (!dataVersionQuery_) sqlite3_prepare_v2(db_, "PRAGMA usr.data_version", -1, &dataVersionQuery_, nullptr);
  if (dataVersionQuery_) {
    sqlite3_step(dataVersionQuery_);
    // The reset ends the read the step began, so the statement can be kept for next time without
    // holding a lock on the user's database.
    sqlite3_reset(dataVersionQuery_);
  }
  unsigned version = 0;
  sqlite3_file_control(db_, "usr", SQLITE_FCNTL_DATA_VERSION, &version);
  if (version != zoneHistoriesVersion_) {
    zoneHistories_.clear();
    zoneHistoriesVersion_ = version;
  }
}

// Gives the history of the place's zone, read once and kept by country and zone number; an empty
// history is kept too. The place's country must be the current one, since the table name comes
// from it. The reference points into zoneHistories_, so it must not be held across anything that
// clears that map.
const std::vector<TZoneChangeRow>& TDataModule2::ZoneChangesOfPlace(const tcity& city) {
  // Within one offset at a UT moment, the first history asked for checks for all the others.
  if (!zoneHistoriesChecked_) ForgetChangedZoneHistories();
  if (withinUtOffset_) zoneHistoriesChecked_ = true;
  const std::pair<int, int> key{city.CountryNumber, city.IndexCity};
  const auto kept = zoneHistories_.find(key);
  if (kept != zoneHistories_.end()) return kept->second;
  ++zoneHistoryReads_;
  std::vector<TZoneChangeRow>& rows = zoneHistories_[key];
  const QString view = ZoneView(ZoneChangeTableName());
  if (!view.isEmpty()) {
    Stmt q(db_, QStringLiteral("SELECT FromDate, decal FROM %1 WHERE IndexFus=? ORDER BY FromDate").arg(view));
    q.bind(1, city.IndexCity);
    while (q.next()) rows.push_back({city.CountryNumber, city.IndexCity, q.d(0), q.i(1)});
  }
  return rows;
}

// Offset in hours, west positive, at a clock time of the place. A fixed zone is returned as it is,
// and a negative country number or an empty city name gives 0. Otherwise ZonePathAt names the
// source; the table path selects the place's country and so can run the country callbacks.
double TDataModule2::ZoneOffsetOfCity(const tcity& city, TEquationOfTime eq, double specialZone, double jd) {
  if (IsFixedZone(specialZone)) return specialZone;
  // About 9 milliseconds, so that a time meant to fall exactly on a change, but stored a hair
  // below it, is counted as after it.
  jd += 1e-7;
  if (city.CountryNumber < 0) return 0;
  // The cache holds the place itself and the equation of time it used.
  if (cache_.valid && cache_.jd == jd && cache_.eq == eq && cache_.city == city &&
      (!cache_.usedEq || (eq ? eq(jd) : 0.0) == cache_.eqValue))
    return cache_.result;
  // Filled on the way to the answer. LocalMeanTime notes here the equation of time it used, and
  // the cache test above calls eq again, so that an equal function pointer giving a new value does
  // not bring back an old offset.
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

  const TZonePath path = ZonePathAt(city, jd);
  switch (path.kind) {
  case TZonePath::Rules:
    // The zone rules count east as positive, hence the sign change. An unknown zone name gives no
    // value; it is reported and the zone-change table is used instead.
    if (const auto off = tz_.ZoneOffsetAtLocal(path.zone, jd)) return answer(-*off);
    ReportUnknownZone(path.zone);  // the zone-change table answers
    break;
  case TZonePath::BelfastMeanTime: return answer(kBelfastMeanTime);
  case TZonePath::MeanTime: return answer(LocalMeanTime(city.Longitude, eq, jd, c));
  case TZonePath::Table: break;
  }
  const int n = city.CountryNumber;

  // The zone-change history of the place's zone in its country's table, read once.
  SelectCountry(n);
  // When the country could not be selected, its table must not be read under another country's
  // name; mean time answers below.
  if (CurrentCountryIndex() == n) {
    // Earlier days are looked up as this one. Only the look-up is limited: mean time is still
    // computed for jd itself.
    const double upTo = std::max(jd, 1721057.5);
    const std::vector<TZoneChangeRow>& rows = ZoneChangesOfPlace(city);
    // The fields are set as if this zone had been loaded by ZoneQueryForCurrentCity.
    lastZoneIndex_ = city.IndexCity;
    lastZoneCountry_ = n;
    // Finds the first change later than the moment; the one before it is in force. This needs the
    // rows ordered by FromDate, as ZoneChangesOfPlace reads them.
    const auto after = std::upper_bound(rows.begin(), rows.end(), upTo,
                                        [](double day, const TZoneChangeRow& r) { return day < r.FromDate; });
    const auto count = after - rows.begin();
    // The first row of a zone (year 0) stands for local mean time; only later rows give an offset.
    if (count >= 2) {
      const TZoneChangeRow& last = *std::prev(after);
      // A clock time the change skipped is read on the clock before it, as the zone rules read it.
      const double before = count == 2 ? LocalMeanTime(city.Longitude, eq, jd, c) : std::prev(after, 2)->decal / 900.0;
      const double offset = last.decal / 900.0;
      // When clocks go forward the west-positive offset falls, say from 0 to -1, and the hour
      // after the change does not exist: (0 + 1) / 24 day. With a change at 2:00, a clock time of
      // 2:30 still gets 0 and 3:00 gets -1. When clocks go back, the new offset applies at once.
      if (offset < before && jd < last.FromDate + (before - offset) / 24.0) return answer(before);
      return answer(offset);
    }
  }
  return answer(LocalMeanTime(city.Longitude, eq, jd, c));
}

// The same offset for a universal time. Since the choice of source depends on clock time, a first
// offset is taken as if ut were clock time, and only then is the source chosen.
double TDataModule2::ZoneOffsetOfCityAtUt(const tcity& city, TEquationOfTime eq, double specialZone, double ut) {
  if (IsFixedZone(specialZone) || city.CountryNumber < 0 || city.CityName.isEmpty())
    return ZoneOffsetOfCity(city, eq, specialZone, ut);
  // Where the zone rules give the offset, their own instants of change decide (exact, and
  // one look-up); elsewhere the clock answers of the zone-change tables or of mean time, the
  // table read once for the place and kept (ZoneChangesOfPlace).
  // The user's database is asked whether a history changed once, when the zone-change table
  // is first reached (never on the rules' path), not at each clock answer.
  const bool wasWithin = withinUtOffset_, wasChecked = zoneHistoriesChecked_;
  // Both flags are put back at the end, so that a call made within another one does not change
  // what the outer one has already checked.
  withinUtOffset_ = true;
  zoneHistoriesChecked_ = false;
  const double near = ZoneOffsetOfCity(city, eq, specialZone, ut);
  // Clock time is universal time minus the west-positive offset: with -1 it is one hour later. The
  // 1e-7 is the same nudge as in ZoneOffsetOfCity, so both choose the same source.
  const TZonePath path = ZonePathAt(city, ut - near / 24.0 + 1e-7);
  double offset = 0;
  const std::optional<double> byRules = path.kind == TZonePath::Rules ? tz_.ZoneOffsetAtUt(path.zone, ut) : std::nullopt;
  if (byRules) offset = -*byRules;
  else offset = TAtlasService::ZoneOffsetOfCityAtUt(city, eq, specialZone, ut);
  withinUtOffset_ = wasWithin;
  zoneHistoriesChecked_ = wasChecked;
  return offset;
}

// ---------------------------------------------------------------- the city panel and the editing dialogs

void TDataModule2::QueryCitiesByPrefix(const QString& folded) {
  // The user's text is a value: LIKE's own wildcards in it match themselves.
  QString pattern = folded;
  // The text must arrive in the search form of NormalizeCityName, because it is compared with maj
  // as it stands. The backslash goes first here too, or the escapes added after it would be
  // doubled.
  pattern.replace(QLatin1String("\\"), QLatin1String("\\\\"))
      .replace(QLatin1String("%"), QLatin1String("\\%"))
      .replace(QLatin1String("_"), QLatin1String("\\_"));
  RunCityQuery(QStringLiteral("WHERE maj LIKE ? ESCAPE '\\' ORDER BY maj, NameCity"), {pattern + QLatin1Char('%')});
}

// Region names of one table keyed by the bare code: the row "US.CA" is returned under "CA". The
// point belongs to the prefix, so a table whose name merely begins the same way is not mixed in.
QHash<QString, QString> TDataModule2::RegionNamesOf(const QString& cityTable) const {
  QHash<QString, QString> names;
  if (!db_ || cityTable.isEmpty()) return names;
  const QString prefix = cityTable + QLatin1Char('.');
  Stmt q(db_, QStringLiteral("SELECT \"Index\", Region FROM main.AdminCodes WHERE \"Index\" >= ? AND \"Index\" < ?"));
  q.bind(1, prefix).bind(2, PrefixEnd(prefix));
  while (q.next()) names.insert(q.s(0).mid(prefix.size()), q.s(1));
  return names;
}

// Finds a country while its name is being typed: a whole name first, then the beginning of a name
// in the interface language, then in the other one. When the match is already current no callback
// runs.
bool TDataModule2::LocateCountryByPrefix(const QString& text) {
  const QString wanted = NormalizeCityName(text.trimmed());
  if (wanted.isEmpty() || countries_.empty()) return false;
  const bool english = Language() == LangEnglish;
  // A whole name is that country, not a longer one that begins with it ("Niger", "Nigeria").
  for (size_t k = 0; k < countries_.size(); ++k)
    if (NormalizeCityName(NameOf(countries_[k])) == wanted) {
      if (int(k) != countryPos_) {
        rememberedCountryNumber_ = countries_[k].IndexCountry;
        SetCountryPos(int(k));
      }
      return true;
    }
  for (int pass = 0; pass < 2; ++pass) {
    // In pass 0 this gives the interface language and in pass 1 the other: with English it is true
    // then false, with another language false then true.
    const bool useEnglish = (pass == 0) == english;
    for (size_t k = 0; k < countries_.size(); ++k) {
      const TCountryRow& r = countries_[k];
      if (NormalizeCityName(useEnglish ? r.EnName : r.NameCountry).startsWith(wanted)) {
        if (int(k) != countryPos_) {
          rememberedCountryNumber_ = r.IndexCountry;
          SetCountryPos(int(k));
        }
        return true;
      }
    }
  }
  return false;
}

// Removes the user's row and, for a generated number, hides the atlas row. An edited generated
// place has both, so both steps are needed or the original would come back. The loaded city rows
// are not read again here: the place stays in that list until the next query.
bool TDataModule2::DeleteCity(int indx) {
  if (!EnsureCountry()) return false;
  const QString table = CurrentCountryTableName();
  if (CityView(table).isEmpty()) return false;
  // Inside a transaction the caller has opened, the deletion joins it and the caller decides its
  // end; otherwise the two steps get one of their own, so they succeed or fail together.
  const bool ownTransaction = !InUserTransaction();
  if (ownTransaction && !BeginUserTransaction()) return false;
  bool ok;
  {
    Stmt del(db_, QStringLiteral("DELETE FROM usr.UserCities WHERE tablename=? AND indx=?"));
    del.bind(1, table).bind(2, indx);
    ok = del.exec();
  }
  // A generated place cannot be removed from the generated atlas: it is hidden, so that a
  // rebuild does not bring it back.
  if (ok && indx < kFirstUserCityIndx) {
    Stmt hide(db_, QStringLiteral("INSERT OR IGNORE INTO usr.HiddenCities (tablename, indx) VALUES (?,?)"));
    hide.bind(1, table).bind(2, indx);
    ok = hide.exec();
  }
  if (ownTransaction) ok = ok ? CommitUserTransaction() : (RollbackUserTransaction(), false);
  if (!ok) {
    ShowErrorBox(FormatResText(QStringLiteral("atlas_citysave"), QString::number(indx), QString::fromUtf8(sqlite3_errmsg(db_))));
    return false;
  }
  userCityTables_.insert(table);
  cache_.valid = false;
  return true;
}

// SQLite switches autocommit off between BEGIN and the end of the transaction, so no flag of our
// own can get out of step.
bool TDataModule2::InUserTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

// SQLite does not nest transactions, so one still open is committed first: its changes can no
// longer be rolled back. IMMEDIATE takes the write lock now, so a conflict shows here and not at
// the first write.
bool TDataModule2::BeginUserTransaction() {
  if (!db_) return false;
  if (InUserTransaction() && !CommitUserTransaction()) return false;
  return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool TDataModule2::CommitUserTransaction() {
  // With nothing open there is nothing to save, which counts as success.
  if (!InUserTransaction()) return true;
  return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool TDataModule2::RollbackUserTransaction() {
  if (!InUserTransaction()) return true;
  const bool ok = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
  // What was read during the transaction may be gone.
  cache_.valid = false;
  zoneHistories_.clear();
  lastZoneIndex_ = -1;
  return ok;
}

// Rows of one zone for editing, with the rowid that UpdateZoneRow and DeleteZoneRow need. Asking
// is not a pure read: for a generated zone it can write to the user's database. A zone made by the
// user has no generated name and is found by its number instead.
std::vector<TZoneEditRow> TDataModule2::EditableZoneRows(int zone) {
  std::vector<TZoneEditRow> rows;
  const QString fs = ZoneChangeTableName();
  if (ZoneView(fs).isEmpty()) return rows;
  const QString key = GeneratedZoneName(fs, zone);
  if (!key.isEmpty()) {
    // The first edit of a generated zone copies its rows into the user's database, under the
    // zone's name: a rebuilt atlas then gives the zone the user's history, whatever its number.
    Stmt has(db_, QStringLiteral("SELECT 1 FROM usr.UserZoneOverrides WHERE fstable=? AND ZoneKey=?"));
    has.bind(1, fs).bind(2, key);
    // The copy is made once per zone. The mark then makes ZoneView drop the generated rows, so the
    // copy has to hold the whole history, and without the mark each change would appear twice.
    if (!has.next()) {
      Stmt copy(db_, QStringLiteral("INSERT INTO usr.UserZoneChanges (fstable, NumPaysFus, IndexFus, FromDate, decal, "
                                    "ZoneKey) SELECT ?, NumPaysFus, IndexFus, FromDate, decal, ? FROM main.%1 "
                                    "WHERE IndexFus=? ORDER BY FromDate")
                         .arg(fs));
      copy.bind(1, fs).bind(2, key).bind(3, zone);
      Stmt mark(db_, QStringLiteral("INSERT INTO usr.UserZoneOverrides (fstable, ZoneKey) VALUES (?,?)"));
      mark.bind(1, fs).bind(2, key);
      if (!copy.exec() || !mark.exec()) return rows;
      userZoneTables_.insert(fs);
    }
  }
  // A user's zone has its ZoneKey empty or NULL, and both are accepted. The rowid as second sort
  // key keeps changes of the same day in a steady order.
  Stmt q(db_, key.isEmpty()
                  ? QStringLiteral("SELECT rowid, NumPaysFus, FromDate, decal FROM usr.UserZoneChanges WHERE fstable=? "
                                   "AND IndexFus=? AND COALESCE(ZoneKey,'')='' ORDER BY FromDate, rowid")
                  : QStringLiteral("SELECT rowid, NumPaysFus, FromDate, decal FROM usr.UserZoneChanges WHERE fstable=? "
                                   "AND ZoneKey=? ORDER BY FromDate, rowid"));
  q.bind(1, fs);
  if (key.isEmpty()) q.bind(2, zone);
  else q.bind(2, key);
  while (q.next()) rows.push_back({q.l(0), q.i(1), zone, q.d(2), q.i(3)});
  return rows;
}

bool TDataModule2::UpdateZoneRow(qint64 rowid, double fromDate, int decal) {
  Stmt q(db_, QStringLiteral("UPDATE usr.UserZoneChanges SET FromDate=?, decal=? WHERE rowid=?"));
  q.bind(1, StoredZoneDay(fromDate)).bind(2, decal).bind(3, rowid);
  cache_.valid = false;
  zoneHistories_.clear();
  lastZoneIndex_ = -1;
  // The count of changed rows tells a rowid that no longer exists, for which SQLite reports
  // success all the same.
  return q.exec() && sqlite3_changes(db_) == 1;
}

bool TDataModule2::DeleteZoneRow(qint64 rowid) {
  Stmt q(db_, QStringLiteral("DELETE FROM usr.UserZoneChanges WHERE rowid=?"));
  q.bind(1, rowid);
  cache_.valid = false;
  zoneHistories_.clear();
  lastZoneIndex_ = -1;
  return q.exec() && sqlite3_changes(db_) == 1;
}

// Like NearestCityIndx, but over all loaded countries and without its 1000 km limit. The tables
// are scanned without selecting their countries, so callbacks run only at the end, for the place
// found. The whole atlas is read, which makes this much slower than a search in one country.
std::optional<tcity> TDataModule2::NearestCityOfAtlas(double longitude, double latitude) {
  const double rad = M_PI / 180.0;
  double best = 1e9;
  int bestCountry = -1, bestIndx = -1;
  for (const TCountryRow& c : countries_) {
    const QString view = CityView(c.tablename);
    if (view.isEmpty()) continue;
    Stmt q(db_, QStringLiteral("SELECT indx, Lat, Lon FROM %1").arg(view));
    while (q.next()) {
      const double d = DistanceKm(longitude * rad, latitude * rad, q.d(2) * rad, q.d(1) * rad);
      if (d >= 0 && d < best) {
        best = d;
        bestIndx = q.i(0);
        bestCountry = c.IndexCountry;
      }
    }
  }
  if (bestIndx < 0) return std::nullopt;
  SelectCountry(bestCountry);
  QueryCityByIndx(bestIndx);
  if (!HasCurrentCity()) return std::nullopt;
  return GetCurrentCity();
}
