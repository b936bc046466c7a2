#pragma once
// An offset or a time of day as hours, minutes and seconds. A negative value shows its sign
// on the hours, with unsigned minutes and seconds ("-05", 30, 00 for -5.5 h).
#include <QFrame>

class TSpinsEdit;

class TTimePicker : public QFrame {
  Q_OBJECT
public:
  explicit TTimePicker(QWidget* parent = nullptr);

  double Hours() const { return hours_; }
  // Shows the value; OnChange fires in every case.
  void SetHours(double x);
  void SetPickerEnabled(bool on);

  TSpinsEdit* SpinsEdit1 = nullptr;  // hours
  TSpinsEdit* SpinsEdit2 = nullptr;  // minutes
  TSpinsEdit* SpinsEdit3 = nullptr;  // seconds

signals:
  void OnChange();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  void EditChanged();

  double hours_ = 0;
  bool updating_ = false;
};
