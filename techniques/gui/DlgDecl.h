#pragma once
// The period of the declinations window: the kind of declinations (progressed,
// converse, in transit), where it starts (a year, or a whole date for transits) and
// how many steps it has (at most 120 years, or 366 days).
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TDlgDecl : public QDialog {
  Q_OBJECT
public:
  explicit TDlgDecl(QWidget* owner = nullptr);
  // Prepares the dialog for a chart of that kind on the given date; the charts that
  // count in years from birth get the year layout.
  void Initialise(int chartKind, int day, int year, int month);
  // Year layout (progressed, converse) or date layout (transits).
  void ComboBox1Change();
  // The typed date brought back into the calendar (day 32 is the 1st of the next month).
  void UpDown1Click();
  void OKBtnClick();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QComboBox* ComboBox1;
  QSpinBox* Edit1;  // day
  QSpinBox* Edit2;  // month
  QSpinBox* Edit3;  // year
  QSpinBox* SpinEdit1;
  QPushButton* OKBtn;
  QPushButton* Annuler;
  QPushButton* HelpBtn;

  int DeclKind = 0, DeclCount = 0, DeclDay = 0, DeclMonth = 0, DeclYear = 0;
  bool Initializing = false;
  int YearEditLeft = 0;
  std::function<void(int)> ShowHelpTopic;

private:
  void SetYearLayout(bool yearOnly);
};
