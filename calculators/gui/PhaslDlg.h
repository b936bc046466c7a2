#pragma once
// "Phase de la Lune": the lunar phase of a lunation chart.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TDlgPhasl : public QDialog {
  Q_OBJECT
public:
  explicit TDlgPhasl(QWidget* owner = nullptr);
  void OKBtnClick();
  void PDJButton4Click();
  // 0 new moon, 1 full moon, 2 first quarter, 3 last quarter.
  int Choice() const { return choice; }

  QLabel* Label1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* RadioItems[4] = {nullptr, nullptr, nullptr, nullptr};
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

private:
  int choice = 0;
};
