#pragma once
// A date in three spin fields (day and month in the calendar order, then the
// year) holding a Julian day at 0h. A field may run one step outside its range
// and the date rolls over (day 32 is the 1st of the next month, month 0 December
// of the year before); a day stepped below 1 returns to the date shown before.

#include <QFrame>

class TSpinsEdit;

enum class TCalFormat : int { Europe = 0, USA = 1 };

class TFrameDateProg : public QFrame {
  Q_OBJECT
public:
  explicit TFrameDateProg(QWidget* parent = nullptr);

  TCalFormat DateFormat() const { return format_; }
  void SetDateFormat(TCalFormat value);

  // The date shown, brought into range (the fields are rewritten when it had to be).
  double GetJulDay();
  // A dialog's OK asks it before GetJulDay: true when the fields name a day that exists
  // (or one is empty: the date held stands); false, with the user told why and the field
  // at fault focused, when the date typed does not exist (31 April is not 1 May).
  bool TakeTyped();
  void SetJulDay(double jd);

  TSpinsEdit* FDEdit1 = nullptr;
  TSpinsEdit* FDEdit2 = nullptr;
  TSpinsEdit* FDEdit3 = nullptr;

  // Handlers a host may attach to the fields: validation, then OnChange when at
  // least one field already held its value. Enter in FDEdit1KeyPress does the
  // same and is swallowed.
  void SpinEdit1Click();
  void SpinEdit1Change();
  void FDEdit1UpClick();
  // True when the key was Enter (and taken).
  bool FDEdit1KeyPress(int key);

signals:
  void OnChange();

private:
  void Validate();
  void WriteFields(int day, int month, int year);
  void FireChange();
  bool AllFieldsHoldText() const;
  void ValidateThenChange();

  TCalFormat format_ = TCalFormat::Europe;
  bool updating_ = false;
  double jd_ = 0;
};
