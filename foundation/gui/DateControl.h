#pragma once
// The date-and-time panel: three date fields (day and month in the order of the
// calendar format, then the year) over three time fields (hour, minutes,
// seconds) with an A.M./P.M. label. It holds a Julian day. A step (the up-down
// buttons, the arrow keys, the wheel) may run a field one unit outside its
// range and the overflow carries into the next unit. Digits typed are kept as
// typed until their row (the date row, the time row) is left or the dialog is
// accepted; the row is then read whole, and a date or time that does not exist
// is refused, never rolled over.

#include <QWidget>

#include "foundation/DateControlCalc.h"

class QLabel;
class TUpDownEdit;

class TDateControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int FormatHour READ FormatHour WRITE SetFormatHour)
  Q_PROPERTY(int FormatDate READ FormatDate WRITE SetFormatDate)
  Q_PROPERTY(double Jjulien READ Jjulien WRITE SetJjulien)
  Q_PROPERTY(double Time READ GetTime)
  Q_PROPERTY(bool Border READ Border WRITE SetBorder)
public:
  explicit TDateControl(QWidget* parent = nullptr);

  // The value: the last one stepped, set or taken from the typed fields.
  double Jjulien() const { return jd_; }
  // Shows the value without raising OnChange; digits being typed are dropped.
  void SetJjulien(double jd);
  // Hours of the day of the value.
  double GetTime() const;

  // Takes in the digits typed (a dialog calls it before it reads the value on OK):
  // true when nothing was typed or the typed fields name a date and time that exist,
  // which become the value (OnChange then fires). False when they do not: the user is
  // told why in the edition's words, the field at fault gets the focus with its text
  // selected, and the fields and the value stay as they were.
  bool TakeTyped();
  // True while some field holds typed digits not yet taken in.
  bool HasTyped() const;

  // 0 24-hour clock, any other value 12-hour.
  int FormatHour() const { return formatHour_; }
  void SetFormatHour(int value);
  // 0 day first, 1 month first.
  int FormatDate() const { return formatDate_; }
  void SetFormatDate(int value);
  bool Border() const { return border_; }
  void SetBorder(bool value);

  // The fields, in the order hour, minutes, seconds, first date field, second
  // date field, year.
  TUpDownEdit* Field(int index) const { return fields_[index]; }
  QString AmPmText() const;

signals:
  void OnChange();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void FieldChanged(int index);
  void FocusMoved(QWidget* old, QWidget* now);
  int RowOf(const QWidget* w) const;
  TDateControlFields FieldsShown() const;
  void ApplyFields(const TDateControlFields& fields);
  void ShowValue();
  void SetDateMaxima();

  TUpDownEdit* fields_[6] = {};
  QLabel* amPm_ = nullptr;
  double jd_ = 0;
  int formatHour_ = 0;
  int formatDate_ = 0;
  bool updating_ = false;
  bool border_ = false;
};

// The words that refuse a typed date (`fault` Day, CalendarGap or Month; the date written
// in the fields' order, `formatDate` 1 month first) or a typed time (`fault` Hour,
// Minutes or Seconds, `value` the number typed in that field), in the edition's language.
QString TypedDateFaultText(TTypedFault fault, int day, int month, int year, int formatDate);
QString TypedTimeFaultText(TTypedFault fault, int value, int formatHour);
// Tells the user why (an error box) and puts the focus in the field at fault, its text
// selected, so that the next digits typed replace it.
void RefuseTypedField(QWidget* field, const QString& why);
