#pragma once
// The atlas: countries, one city table per country, the zone-change tables and the zone
// rules, over the atlas database of the data folder. Every atlas operation works on a current
// country and a current city, which the operations move; callers read a city with
// GetCurrentCity after positioning it. One global instance (`DataModule2()`).
#include "atlas/AtlasPlace.h"
#include "atlas/TZ.h"
#include "foundation/AtlasService.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

// A row of table countries.
struct TCountryRow {
  int AbsoluteIndex = 0;
  QString NameCountry;  // French name
  int IndexCountry = 0; // the country number used everywhere
  QString EnName;
  QString ISO;
  bool pctry = true;
  bool usedInRS = false;
  QString tablename;    // the country's city table
  QString ABREV;
};

// A row of a city table.
struct TCityRow {
  int NumPays = 0;
  QString NameCity, Region;
  int IndexCity = 0;
  QString Kind;
  double Elev = 0, Lat = 0, Lon = 0;
  QString PPL, ISO, TimeZone, maj;
  int indx = 0;
};

// A row of a zone-change table.
struct TZoneChangeRow {
  int NumPaysFus = 0;
  int IndexFus = 0;
  double FromDate = 0;  // julian day of local clock time
  int decal = 0;        // west-positive offset in 4-second units (hours = decal / 900)
};

// One entry of the countries array (the countries flagged pctry, in table order).
struct TRecCountries {
  QString Name;
  QString TableName;
  int IndexCountry = 0;
  bool usedInRS = false;
};

// A place found by a search over the whole atlas.
struct TCityHit {
  QString tablename;
  TCityRow row;
};

// The answer of a search from coordinates: the nearest city of the country (-1 when none lies
// within 1000 km) and the rows to list (the window around the point, or every city of the country).
struct TCoordinateSearch {
  int chosenIndx = -1;
  std::vector<TCityRow> rows;
};

// The equation of time (days) at a julian day; the caller's setting decides whether it is 0.
using TEquationOfTime = TEquationOfTimeFn;

class TDataModule2 : public TAtlasService {
public:
  TDataModule2();
  ~TDataModule2() override;
  TDataModule2(const TDataModule2&) = delete;
  TDataModule2& operator=(const TDataModule2&) = delete;

  // --- start and stop ---
  // Language, data folder, system check, zone rules, database, default country and city.
  bool DataModuleCreate(QString* error = nullptr);
  // The same on a given data folder (tests, tools): zone rules and database only.
  bool Open(const QString& dataFolder, QString* error = nullptr);
  void DataModuleDestroy();
  bool IsOpen() const { return db_ != nullptr; }
  QString DataFolder() const { return dataFolder_; }
  QString DatabasePath() const;
  TTZ& Tz() { return tz_; }
  // Countries in the order of the interface language; default country and city of the edition.
  void ApplyLanguage();

  // --- countries ---
  void SelectCountry(int number);
  bool LocateCountryIndex(int number);
  void SelectCountryByName(const QString& name);
  bool LocateCountryName(const QString& name);
  void OpenCountries(const QString& name = QString());
  bool CountryExists(const QString& name) const;
  QString FindCountryName(const QString& text);
  QString CountryName(int number) const override;
  QString CountryNameSafe(int number) const { return CountryName(number); }
  QString SelectCountryName(int number);
  int CountryIndexOfName(const QString& name);
  int CurrentCountryIndex() const override;
  QString CurrentCountryName() const;
  QString CurrentCountryTableName();
  QString CurrentCountryIso() const;
  static QString CountryNameField();
  QStringList ListCountries() const;  // "IndexCountry=name", in index order
  QStringList CountryNames() const;   // the trimmed names, for a country combo box
  void LoadCountriesArray();
  void SaveCountriesUsedInRs();
  std::vector<TRecCountries> TArrayCountries;
  const std::vector<TCountryRow>& Countries() const { return countries_; }

  // --- cities (on the current country's table) ---
  void QueryAllCities();
  void QueryCitiesByName(const QString& name);
  void QueryCityByIndx(int number);
  void LocateCityRow(const QString& name, int number);
  void LocateCityByIndx(int number);
  void LocateCityOfRecord(const tcity& city);
  bool LocateCity(const QString& name, int number, int country);
  bool LocateCityNoRefresh(const QString& name, int number, int country);
  tcity LocateCityRecord(const QString& name, int number, int country);
  bool LocateCityInCountry(int country, const QString& name, int number);
  bool LocateTCity(const tcity& city) override;
  void SelectCountryAndCity(const QString& countryName, const QString& cityName, int number);
  bool CityExists(int country, int number, const QString& name);
  bool CityRecordExists(const tcity& city) { return CityExists(city.CountryNumber, city.Indx, city.CityName); }
  bool CityNameRegionExists(int country, const tcity& city);
  tcity GetCurrentCity() const override;
  bool HasCurrentCity() const { return cityPos_ >= 0 && cityPos_ < int(cities_.size()); }
  QString CurrentCityName() const;
  QString RegionLabelOfCurrentCity();
  int NextCityIndx();
  bool InsertCity(const tcity& city);
  // Changes the row with the city's own number; false unless exactly one row changed.
  bool UpdateCity(const tcity& city);
  bool UpdateCityValue(const tcity& city) { return UpdateCity(city); }
  const std::vector<TCityRow>& CityRows() const { return cities_; }
  int CityPosition() const { return cityPos_; }

  // --- finders ---
  int NearestCityIndx(double longitude, double latitude);
  bool FindCityForImport(tcity& city, double longitude, double latitude);
  // Places of the whole atlas whose search form begins with the folded text, by name.
  std::vector<TCityHit> SearchCitiesByPrefix(const QString& text, int limit = 100) const;
  // Places of the current country within a tolerance (arc minutes) of a point: the latitude
  // window ±t, the longitude window ±2t, by latitude then longitude.
  std::vector<TCityRow> CitiesNearCoordinates(double latitude, double longitude, double toleranceArcMin);
  std::vector<TCityRow> AllCitiesByLatitude();
  // The search of a place from coordinates; with no city within reach it says so and lists all.
  TCoordinateSearch SearchCitiesFromCoordinates(double latitude, double longitude, double toleranceArcMin);

  // --- zone offset of a place ---
  // Hours to add to the local clock time to get UT at that local julian day (Paris in summer -2).
  double ZoneOffsetOfCity(const tcity& city, TEquationOfTime equationOfTime, double specialZone, double jd) override;
  bool ZoneFromRules(const tcity& city, double jd) const;
  QString ZoneChangeTableName();
  static QString ZoneChangeTableNameOf(const QString& cityTable);
  bool InsertZoneChange(int country, int zone, int decal, double fromDate);
  // The zone query of the current city: its history up to now, positioned on the change in force.
  const std::vector<TZoneChangeRow>& ZoneChanges() const { return fs_; }
  int ZoneChangePosition() const { return fsPos_; }
  // The history of a zone of the current country, whole.
  std::vector<TZoneChangeRow> ZoneHistory(int indexFus);
  double StartJulDay = 0;

private:
  struct OffsetCache {
    bool valid = false;
    tcity city;
    TEquationOfTime eq = nullptr;
    double jd = 0;
    double eqValue = 0;  // the equation of time used, when the answer is local mean time
    bool usedEq = false;
    double result = 0;
  };
  bool EnsureCountry();
  void LoadCountries();
  void RunCityQuery(const QString& sqlTail, const std::vector<QVariant>& binds);
  void ZoneQueryForCurrentCity();
  double LocalMeanTime(double longitude, TEquationOfTime eq, double jd, OffsetCache& c) const;
  void ReportUnknownZone(const QString& zone);
  bool TableExists(const QString& table) const;

  sqlite3* db_ = nullptr;
  QString dataFolder_;
  TTZ tz_;
  std::vector<TCountryRow> countries_;
  int countryPos_ = -1;
  std::vector<TCityRow> cities_;
  int cityPos_ = -1;
  QString citiesTable_;  // the table of the rows in cities_
  std::vector<TZoneChangeRow> fs_;
  int fsPos_ = -1;
  QString rememberedCountryName_;
  int rememberedCountryNumber_ = -1;
  QString lastQueriedName_;
  int lastZoneIndex_ = -1, lastZoneCountry_ = -1;
  OffsetCache cache_;
  QSet<QString> reportedZones_;
  bool destroying_ = false;
};

// The one atlas of the program.
TDataModule2& DataModule2();
