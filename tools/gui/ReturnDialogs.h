#pragma once
// The small dialogs asked before a return or a list of dates is computed: how returns are
// cast (zodiac, topocentric positions), which of the computed dates to open, which dating
// technique to run, and a year.

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Options de calcul des révolutions": the returns' zodiac (0 tropical, 1 sidereal, 2 the
// current mode) and their topocentric positions, stored in the settings on OK exactly as
// chosen. The caller recomputes an open return chart afterwards.
class TDlgOptionsRs : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOptionsRs(QWidget* owner);
  // What the help button shows (the main window's tip on returns).
  std::function<void()> HelpAction;

  QLabel* Image1;
  QGroupBox* RadioGroup1;
  QRadioButton* RadioButtons[3];
  QCheckBox* CheckBox1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

private:
  void FollowZodiac();
  void OKBtnClick();
};

// "Sélection des dates": several of the given dates (universal julian days) may be ticked;
// dates equal to 0 are left out of the list.
class TDlgDatesEvent : public QDialog {
  Q_OBJECT
public:
  TDlgDatesEvent(QWidget* owner, const std::vector<double>& dates);
  // The dates of the ticked rows, in list order.
  std::vector<double> SelectedDates() const;

  QLabel* Image1;
  QLabel* Label1;
  QListWidget* ListBox1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

private:
  std::vector<double> dates_;
};

// "Choisir le calcul": the technique that dates a year's periods; Kind() is 178 (solar
// precession), 172 (progressed dates of the return) or 212 (24-hour progressions) after
// OK, -1 until then.
class TDlgChooseCalc : public QDialog {
  Q_OBJECT
public:
  explicit TDlgChooseCalc(QWidget* owner);
  int Kind() const { return kind_; }

  QLabel* Image1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

private:
  int kind_ = -1;
};

// "Saisir l'année": a year from -5400 to 5400, the up-down wrapping at both ends.
class TDlgSaisieAnnee : public QDialog {
  Q_OBJECT
public:
  TDlgSaisieAnnee(QWidget* owner, int year);
  int Year() const;

  QLabel* Image1;
  QLabel* Label1;
  QSpinBox* Edit1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

inline constexpr int InputYearFirst = -5400;
inline constexpr int InputYearLast = 5400;
// Asks a year starting from `year`; on OK stores it and returns true, else leaves it.
bool InputYear(int16_t& year);
bool InputYear(int32_t& year);
