#pragma once
// What the finder controls search: a data set with a current record, its fields read as text,
// an optional filter and a locate over one or several fields. The atlas gives two of them over
// the data module (its countries, and the cities of its current country) so that a control
// typed into moves the atlas itself, and a move made elsewhere shows in the control.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// Options of a locate: case ignored, value matching the beginning of the field.
enum TLocateOption : int { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// What a finder control does to its data set's filter before it searches.
enum class TFilterMode { fmIgnoreFilter, fmApplyFilter, fmRemoveFilter };

// Wrong use of a finder control at run time (no field, a data set that cannot be opened…).
class EDBFinderError : public std::runtime_error {
public:
  explicit EDBFinderError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromStdString(what()); }
};

class TFinderDataSet : public QObject {
  Q_OBJECT
public:
  enum class State { Inactive, Browse, Edit, Insert };
  using QObject::QObject;

  virtual QString Name() const = 0;
  virtual State DataState() const = 0;
  bool Active() const { return DataState() != State::Inactive; }
  // Opens the data set when it can; Active() tells whether it did.
  virtual void Open() = 0;
  virtual void Close() {}
  virtual bool HasField(const QString& field) const = 0;
  virtual int RecordCount() const = 0;
  // The shown text of a field of a record (0 … RecordCount()-1).
  virtual QString FieldTextAt(int record, const QString& field) const = 0;
  // The current record, -1 when none.
  virtual int CurrentRecord() const = 0;
  // Whether a character typed may go into a field (a numeric field refuses letters).
  virtual bool AcceptsChar(const QString& field, QChar c) const;
  QString FieldText(const QString& field) const;

  // The filter: a predicate over records, applied while Filtered() is on.
  void SetFilter(std::function<bool(int record)> filter) { filter_ = std::move(filter); }
  void SetFiltered(bool on) { filtered_ = on; }
  bool Filtered() const { return filtered_; }
  bool Passes(int record) const { return !filtered_ || !filter_ || filter_(record); }
  void ApplyFilterMode(TFilterMode mode);

  // Moves to the first record (filter applied) whose fields match the values, one value per
  // field; true when one was found. A found record is announced even when it was current.
  virtual bool Locate(const QStringList& fields, const QStringList& values, TLocateOptions options);

  // While disabled (counted), moves are not announced; enabling again announces a move made
  // meanwhile.
  void DisableControls() { ++disabled_; }
  void EnableControls();
  bool ControlsDisabled() const { return disabled_ > 0; }

signals:
  // The current record moved or its values changed.
  void dataChanged();

protected:
  virtual bool MoveTo(int record) = 0;
  void Announce() {
    if (disabled_ == 0) emit dataChanged();
    else pending_ = true;
  }

private:
  std::function<bool(int)> filter_;
  bool filtered_ = false;
  int disabled_ = 0;
  bool pending_ = false;
};

class TDataModule2;

// The countries of the atlas, in the data module's order; the current record is the current
// country. Fields: "NameCountry", "IndexCountry", "EnName", "ISO", "tablename", "ABREV". Its
// filter keeps the countries offered in searches (pctry).
class TAtlasCountriesDataSet : public TFinderDataSet {
  Q_OBJECT
public:
  explicit TAtlasCountriesDataSet(TDataModule2& atlas, QObject* parent = nullptr);
  ~TAtlasCountriesDataSet() override;
  QString Name() const override { return QStringLiteral("countries"); }
  State DataState() const override;
  void Open() override;
  bool HasField(const QString& field) const override;
  int RecordCount() const override;
  QString FieldTextAt(int record, const QString& field) const override;
  int CurrentRecord() const override;
  bool AcceptsChar(const QString& field, QChar c) const override;

protected:
  bool MoveTo(int record) override;

private:
  TDataModule2& atlas_;
  int listener_ = 0;
};

// The cities of the data module's current cities query (the current country); the current
// record is the current city. Fields: "NameCity", "Region", "IndexCity", "Kind", "Elev", "Lat",
// "Lon", "TimeZone", "indx", "StrLat", "StrLongMin".
class TAtlasCitiesDataSet : public TFinderDataSet {
  Q_OBJECT
public:
  explicit TAtlasCitiesDataSet(TDataModule2& atlas, QObject* parent = nullptr);
  ~TAtlasCitiesDataSet() override;
  QString Name() const override { return QStringLiteral("cities"); }
  State DataState() const override;
  void Open() override;
  bool HasField(const QString& field) const override;
  int RecordCount() const override;
  QString FieldTextAt(int record, const QString& field) const override;
  int CurrentRecord() const override;
  bool AcceptsChar(const QString& field, QChar c) const override;

protected:
  bool MoveTo(int record) override;

private:
  TDataModule2& atlas_;
  int listener_ = 0;
};
