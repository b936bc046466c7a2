#pragma once
// "Progression avec un pas choisi": a yearly step in degrees, minutes and seconds, and
// whether the house cusps move with the points.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TUpDownEdit;

class TDlgProgDiv : public QDialog {
  Q_OBJECT
public:
  // The dialog opened on a step in degrees.
  static TDlgProgDiv* CreateWithStep(QWidget* owner, double degrees);
  explicit TDlgProgDiv(QWidget* owner = nullptr);

  // The step d + m / 60 + s / 3600; the fields show its whole degrees, minutes and
  // seconds again unless OK is being handled.
  void SetStep(int degrees, int minutes, int seconds);
  void UpDown1Click();
  void Button1Click();
  void Button3Click();
  double Step() const { return step; }

  QLabel* Label2 = nullptr;
  TUpDownEdit* Edit1 = nullptr;  // degrees 0..720
  TUpDownEdit* Edit2 = nullptr;  // minutes -1..60
  TUpDownEdit* Edit3 = nullptr;  // seconds -1..60
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

private:
  double step = 0;
  bool updating = false;
};
