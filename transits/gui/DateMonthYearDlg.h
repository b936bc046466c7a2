#pragma once
// The month and year dialog ("Date") that the month calendar and the three-month
// transits ask before they compute: the twelve months in a list, the year in a spin box
// from -3000 to 5400, the current month and year chosen when it opens.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class TDglDateMA : public QDialog {
  Q_OBJECT
 public:
  explicit TDglDateMA(QWidget* owner = nullptr);
  // The choice once the dialog is accepted: month 1..12 and the year.
  int Month() const;
  int Year() const;

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLabel* Label2 = nullptr;
  QSpinBox* UpDown1 = nullptr;  // the year field with its arrows
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
};

// Asks the month and the year (false: cancelled): what the month-calendar command of the
// main window hands to OpenMonthCalendar.
bool AskMonthAndYear(int& month, int& year);
