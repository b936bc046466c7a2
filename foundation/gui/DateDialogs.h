#pragma once
// The two date dialogs: TDlgDateHm "Saisie de la date" (date, hour and
// minutes on the date-and-time panel) and TDlgDate "Indiquer la date" (day,
// month and year in three fields that roll over when stepped), with AskDateJulDay.
// Object names are the forms' component names, so that the table `dialogs`
// translates them by name.

#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class TDateControl;
class TUpDownEdit;

class TDlgDateHm : public QDialog {
  Q_OBJECT
public:
  // The hour and calendar formats come from the options record.
  TDlgDateHm(QWidget* owner, int day, int month, int year, int hour, int minutes);

  // Filled by OK.
  int Day = 0, Month = 0, Year = 0, Hour = 0, Minutes = 0;

  TDateControl* DateControl1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

private:
  void OKBtnClick();
  QLabel* Image1 = nullptr;
  QFrame* Bevel1 = nullptr;
};

class TDlgDate : public QDialog {
  Q_OBJECT
public:
  // With the calendar format 1 the first field holds the month.
  TDlgDate(QWidget* owner, int day, int month, int year);
  // The dialog opened on a date (day, month, year), owned by the caller.
  static std::unique_ptr<TDlgDate> CreateWithDate(QWidget* owner, int day, int month, int year);

  // Filled by OK; the hour, minutes and seconds stay 0.
  int Day = 0, Month = 0, Year = 0, Hour = 0, Minutes = 0, Seconds = 0;

  // Each field with its up-down buttons.
  TUpDownEdit* Edit1 = nullptr;
  TUpDownEdit* Edit2 = nullptr;
  TUpDownEdit* Edit3 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // A step of one field: the three fields are read, the date brought into range and
  // shown again. OK takes a typed date as typed, or refuses one that does not exist.
  void UpDown1Click();
  void UpDown2Click();
  void UpDown3Click();
  void OKBtnClick();

private:
  void ReadFields();
  void Normalize();
  QLabel* Image1 = nullptr;
  QFrame* Bevel1 = nullptr;
};

// Shows TDlgDate with that caption and date; on OK, `jd` takes the Julian day
// (0h) of the date chosen and the answer is true; else `jd` is left as it was.
bool AskDateJulDay(QWidget* owner, const QString& caption, int day, int month, int year, double& jd);
