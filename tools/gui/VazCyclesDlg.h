#pragma once
// "Thèmes cycliques": the astrologer picks one date of the 15-year or 15-month cycle of the
// natal chart; the main window then opens the cyclic chart of that date.

#include <QDialog>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class TdlgVAZCycles : public QDialog {
  Q_OBJECT
public:
  TdlgVAZCycles(QWidget* owner, double referenceJulDay);
  // True while the 15-year cycle is chosen (the main window opens kind 187, else 186).
  bool YearCycleChosen() const;
  // The julian day of the selected item of the list in use; 0 when nothing is selected.
  double ChosenDate() const;

  QLabel* Image1;
  QGroupBox* RadioGroup1;  // "Cycles"
  QRadioButton* RadioButton1;  // 15 years
  QRadioButton* RadioButton2;  // 15 months
  QListWidget* ListBox1;       // 15-year dates
  QListWidget* ListBox2;       // 15-month dates
  QPushButton* Button1;        // OK
  QPushButton* Button2;        // Cancel
  QPushButton* Button3;        // Help: no help page for this dialog

private:
  void EnableChosenList();
  std::vector<double> dates_;
};
