#pragma once
// The date-and-time panel: three date fields (day and month in the order of the
// calendar format, then the year) over three time fields (hour, minutes,
// seconds) with an A.M./P.M. label. It holds a Julian day; any field may run
// one step outside its range and the overflow carries into the next unit.

#include <QWidget>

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

  // The value, with the digits being typed in a field taken in.
  double Jjulien() const;
  // Shows the value without raising OnChange.
  void SetJjulien(double jd);
  // Hours of the day of the value.
  double GetTime() const;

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
  void FieldChanged();
  void SettleTyping() const;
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
