#include "atlas/FinderDataSet.h"

#include "atlas/DataModule.h"

bool TFinderDataSet::AcceptsChar(const QString&, QChar) const { return true; }

QString TFinderDataSet::FieldText(const QString& field) const {
  const int record = CurrentRecord();
  return record < 0 ? QString() : FieldTextAt(record, field);
}

void TFinderDataSet::ApplyFilterMode(TFilterMode mode) {
  if (mode == TFilterMode::fmApplyFilter) SetFiltered(true);
  else if (mode == TFilterMode::fmRemoveFilter) SetFiltered(false);
}

void TFinderDataSet::EnableControls() {
  if (disabled_ > 0 && --disabled_ == 0 && pending_) {
    pending_ = false;
    emit dataChanged();
  }
}

bool TFinderDataSet::Locate(const QStringList& fields, const QStringList& values, TLocateOptions options) {
  if (!Active() || fields.isEmpty() || fields.size() != values.size()) return false;
  const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  const bool partial = options & loPartialKey;
  const auto matches = [&](int record) {
    for (qsizetype k = 0; k < fields.size(); ++k) {
      const QString text = FieldTextAt(record, fields[k]);
      if (partial ? !text.startsWith(values[k], cs) : text.compare(values[k], cs) != 0) return false;
    }
    return true;
  };
  const int n = RecordCount();
  for (int record = 0; record < n; ++record) {
    if (!Passes(record) || !matches(record)) continue;
    // Moving announces the record; staying on it must announce it too, as the finder that
    // searched waits for the announcement of its own search.
    if (record == CurrentRecord()) {
      Announce();
      return true;
    }
    return MoveTo(record);
  }
  return false;
}

namespace {

bool IsNumericChar(QChar c, bool decimals) {
  return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || (decimals && c == QLatin1Char('.'));
}

}  // namespace

// ---------------------------------------------------------------- countries

TAtlasCountriesDataSet::TAtlasCountriesDataSet(TDataModule2& atlas, QObject* parent)
    : TFinderDataSet(parent), atlas_(atlas) {
  listener_ = atlas_.AddMoveListener([this](bool countryMoved) {
    if (countryMoved) Announce();
  });
  SetFilter([this](int record) { return atlas_.Countries()[size_t(record)].pctry; });
}

TAtlasCountriesDataSet::~TAtlasCountriesDataSet() { atlas_.RemoveMoveListener(listener_); }

TFinderDataSet::State TAtlasCountriesDataSet::DataState() const {
  return atlas_.IsOpen() && !atlas_.Countries().empty() ? State::Browse : State::Inactive;
}

void TAtlasCountriesDataSet::Open() {
  if (atlas_.IsOpen() && atlas_.Countries().empty()) atlas_.OpenCountries();
}

bool TAtlasCountriesDataSet::HasField(const QString& field) const {
  static const QStringList fields = {QStringLiteral("NameCountry"), QStringLiteral("IndexCountry"),
                                     QStringLiteral("EnName"),      QStringLiteral("ISO"),
                                     QStringLiteral("tablename"),   QStringLiteral("ABREV")};
  return fields.contains(field);
}

int TAtlasCountriesDataSet::RecordCount() const { return int(atlas_.Countries().size()); }

QString TAtlasCountriesDataSet::FieldTextAt(int record, const QString& field) const {
  if (record < 0 || record >= RecordCount()) return {};
  const TCountryRow& r = atlas_.Countries()[size_t(record)];
  if (field == QLatin1String("NameCountry")) return r.NameCountry.trimmed();
  if (field == QLatin1String("IndexCountry")) return QString::number(r.IndexCountry);
  if (field == QLatin1String("EnName")) return r.EnName.trimmed();
  if (field == QLatin1String("ISO")) return r.ISO;
  if (field == QLatin1String("tablename")) return r.tablename;
  if (field == QLatin1String("ABREV")) return r.ABREV;
  return {};
}

int TAtlasCountriesDataSet::CurrentRecord() const {
  const int number = atlas_.CurrentCountryIndex();
  const auto& rows = atlas_.Countries();
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k].IndexCountry == number) return int(k);
  return -1;
}

bool TAtlasCountriesDataSet::AcceptsChar(const QString& field, QChar c) const {
  return field != QLatin1String("IndexCountry") || IsNumericChar(c, false);
}

bool TAtlasCountriesDataSet::MoveTo(int record) {
  if (record < 0 || record >= RecordCount()) return false;
  return atlas_.LocateCountryIndex(atlas_.Countries()[size_t(record)].IndexCountry);
}

// ---------------------------------------------------------------- cities

TAtlasCitiesDataSet::TAtlasCitiesDataSet(TDataModule2& atlas, QObject* parent) : TFinderDataSet(parent), atlas_(atlas) {
  // A new country runs a new cities query, which announces its first city.
  listener_ = atlas_.AddMoveListener([this](bool countryMoved) {
    if (!countryMoved) Announce();
  });
}

TAtlasCitiesDataSet::~TAtlasCitiesDataSet() { atlas_.RemoveMoveListener(listener_); }

TFinderDataSet::State TAtlasCitiesDataSet::DataState() const {
  return atlas_.IsOpen() && atlas_.CurrentCountryIndex() > 0 ? State::Browse : State::Inactive;
}

void TAtlasCitiesDataSet::Open() {
  if (atlas_.IsOpen() && atlas_.CityRows().empty()) atlas_.QueryAllCities();
}

bool TAtlasCitiesDataSet::HasField(const QString& field) const {
  static const QStringList fields = {
      QStringLiteral("NameCity"), QStringLiteral("Region"), QStringLiteral("IndexCity"), QStringLiteral("Kind"),
      QStringLiteral("Elev"),     QStringLiteral("Lat"),    QStringLiteral("Lon"),       QStringLiteral("TimeZone"),
      QStringLiteral("indx"),     QStringLiteral("StrLat"), QStringLiteral("StrLongMin")};
  return fields.contains(field);
}

int TAtlasCitiesDataSet::RecordCount() const { return int(atlas_.CityRows().size()); }

QString TAtlasCitiesDataSet::FieldTextAt(int record, const QString& field) const {
  if (record < 0 || record >= RecordCount()) return {};
  const TCityRow& r = atlas_.CityRows()[size_t(record)];
  if (field == QLatin1String("NameCity")) return r.NameCity;
  if (field == QLatin1String("Region")) return r.Region;
  if (field == QLatin1String("IndexCity")) return QString::number(r.IndexCity);
  if (field == QLatin1String("Kind")) return r.Kind;
  if (field == QLatin1String("Elev")) return QString::number(r.Elev);
  if (field == QLatin1String("Lat")) return QString::number(r.Lat, 'f', 4);
  if (field == QLatin1String("Lon")) return QString::number(r.Lon, 'f', 4);
  if (field == QLatin1String("TimeZone")) return r.TimeZone;
  if (field == QLatin1String("indx")) return QString::number(r.indx);
  if (field == QLatin1String("StrLat")) return r.StrLat;
  if (field == QLatin1String("StrLongMin")) return r.StrLongMin;
  return {};
}

int TAtlasCitiesDataSet::CurrentRecord() const { return atlas_.HasCurrentCity() ? atlas_.CityPosition() : -1; }

bool TAtlasCitiesDataSet::AcceptsChar(const QString& field, QChar c) const {
  if (field == QLatin1String("IndexCity") || field == QLatin1String("indx") || field == QLatin1String("Elev"))
    return IsNumericChar(c, false);
  if (field == QLatin1String("Lat") || field == QLatin1String("Lon")) return IsNumericChar(c, true);
  return true;
}

bool TAtlasCitiesDataSet::MoveTo(int record) {
  if (record < 0 || record >= RecordCount()) return false;
  atlas_.MoveToCityRow(record);
  return true;
}
