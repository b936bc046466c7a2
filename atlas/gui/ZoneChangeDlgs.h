#pragma once
// The history of a time zone, edited in the user's database inside one transaction:
// "Création/modification de régimes" shows the zone's rows (offset, start date); "Saisie de la
// date" changes one row's date and offset; "Remplir les lignes" adds the summer-time rows of
// successive years. Editing a generated zone first copies its rows into the user's database,
// so that a rebuilt atlas keeps the edit; Cancel rolls everything back.
#include "atlas/DataModule.h"

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TBrowserView;
class TDateControl;

// The summer-time rows of successive years.
struct TZoneFill {
  int FirstYear = 1990;
  int Count = 1;
  int StartMonth = 4, EndMonth = 10;
  bool StartFirstSunday = false, EndFirstSunday = false;
  double StartTime = 2, EndTime = 3;        // hours of the local clock
  double StartOffset = -2, EndOffset = -1;  // hours west of Greenwich from then on
};
struct TZoneRowValue {
  double FromDate = 0;
  int decal = 0;
};
// Two rows a year, start then end; an end month before the start month falls in the next year.
std::vector<TZoneRowValue> ZoneFillRows(const TZoneFill& fill);
// The first or the last Sunday of a month, as a julian day at 0h.
double SundayOfMonth(int month, int year, bool first);
// "hh:mm" or "-hh:mm" as hours; nothing when it is not that.
std::optional<double> ParseHoursMinutes(const QString& text);
// "+hh:mm:ss" or "-hh:mm:ss" as hours; nothing when it is not that.
std::optional<double> ParseSignedHms(const QString& text);
QString SignedHmsText(double hours);

class TDlgInsertFus : public QDialog {
  Q_OBJECT
public:
  TDlgInsertFus(QWidget* owner, int firstYear);
  // The values after OK.
  TZoneFill Values() const { return values_; }
  void Button1Click();

  QSpinBox* UpDown1 = nullptr;  // number of years
  QSpinBox* UpDown2 = nullptr;  // first year
  QComboBox* ComboStart = nullptr;
  QComboBox* ComboEnd = nullptr;
  QRadioButton* RadioButton1 = nullptr;  // start: first Sunday
  QRadioButton* RadioButton2 = nullptr;  // start: last Sunday
  QRadioButton* RadioButton3 = nullptr;  // end: first Sunday
  QRadioButton* RadioButton4 = nullptr;  // end: last Sunday
  QLineEdit* StartTime = nullptr;
  QLineEdit* EndTime = nullptr;
  QLineEdit* StartOffset = nullptr;
  QLineEdit* EndOffset = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

private:
  TZoneFill values_;
};

class TDlgDateHm_tz : public QDialog {
  Q_OBJECT
public:
  TDlgDateHm_tz(QWidget* owner, int minutes, int hours, int year, int month, int day, double offsetHours);
  double JulDay() const { return jd_; }
  double Offset() const { return offset_; }
  void OKBtnClick();

  TDateControl* DateControl1 = nullptr;
  QLineEdit* MaskEdit1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  double jd_ = 0;
  double offset_ = 0;
};

class TDlgCreateFus : public QDialog {
  Q_OBJECT
public:
  TDlgCreateFus(QWidget* owner, const tcity& city);
  ~TDlgCreateFus() override;

  const std::vector<TZoneEditRow>& Rows() const { return rows_; }
  void Button6Click();  // fill lines
  void Button2Click();  // delete the current line
  void CancelBtnClick();  // "Accepter": commit, then a new transaction
  void Button3Click();  // "Annuler modifications": roll back
  void okbtnClick();    // "Fermer"
  // Edits the date and offset of a row (the button of its cells).
  void DBGrid1EditButtonClick(int row);

  QLabel* LabelCity = nullptr;
  QLabel* LabelCountry = nullptr;
  QLabel* DBImage1 = nullptr;
  QTableWidget* DBGrid1 = nullptr;
  TBrowserView* Browser = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* okbtn = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

private:
  void Reload();
  void FillGrid();
  bool EnsureFirstRow();

  tcity city_;
  int country_ = 0;
  std::vector<TZoneEditRow> rows_;
  bool closed_ = false;
};
