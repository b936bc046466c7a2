#pragma once
// "Créer un thème événementiel": the target date, year (or age) and place of an
// event chart, with its options dialog "Options des événements" (anlunar base year,
// daily progressions, natal houses kept, zodiac of returns). Object names are the
// forms' component names, so that the table `dialogs` translates them; each date
// field is an edit with its up-down buttons.

#include "foundation/ChartRecords.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDBPanelCities;
class TUpDownEdit;

class Tdlg_OptionsEvents : public QDialog {
  Q_OBJECT
public:
  explicit Tdlg_OptionsEvents(QWidget* owner = nullptr);
  void HelpBtnClick();
  // The zodiac of returns chosen: 0 tropical, 1 sidereal, 2 the zodiac in use.
  int RadioIndex() const;
  void SetRadioIndex(int index);

  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label1 = nullptr;
  TUpDownEdit* Edit4 = nullptr;  // the anlunar base year, -5399..5399
  QLabel* Label2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;  // daily secondary progressions
  QLabel* Label15 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* CheckBox4 = nullptr;  // keep the natal houses
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* RadioItems[3] = {nullptr, nullptr, nullptr};
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
};

class TDlgDateNewThm1 : public QDialog {
  Q_OBJECT
public:
  explicit TDlgDateNewThm1(QWidget* owner = nullptr);
  ~TDlgDateNewThm1() override;

  // Fills the dialog for the chart record (edited in place, not owned) of a kind.
  void Setup(TEphem* chart, int kind, int natalYear, bool precession, bool daily, int shownYear, int rememberedYear,
             int month, int day);
  // Reads the up-downs, brings the date into the calendar and shows it again.
  void SyncDate();
  void SetDayMonthEnabled(bool on);

  void Button1Click();  // OK
  void Button2Click();  // Cancel
  void Button3Click();  // Help
  void PDJButton1Click();  // Options
  void SjDown1Click();     // any of the four up-downs
  void Edit1Change();
  // What OK of the options dialog changes here.
  void ApplyOptions(const Tdlg_OptionsEvents& options);

  // The daily-progression choice (IsDailyDate) after the dialog.
  bool DailyProgressions() const { return daily; }
  bool KeepNatalHouses() const { return keepNatalHouses; }
  int StoredDay() const { return day; }
  int StoredMonth() const { return month; }
  int StoredYear() const { return year; }

  TUpDownEdit* EJ = nullptr;     // day (month with the American date order)
  TUpDownEdit* EM = nullptr;     // month (day with the American date order)
  TUpDownEdit* EA = nullptr;     // year, -5000..3000
  TUpDownEdit* Edit1 = nullptr;  // age
  TDBPanelCities* TDBPanelCities1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Labelanlunar = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* PDJButton1 = nullptr;

private:
  TUpDownEdit* DayEdit() const;
  TUpDownEdit* MonthEdit() const;
  void RefreshAnlunarLabel();
  void PlaceYearEdit();

  int day = 10000, month = 10000, year = 10000;
  bool inUpdate = false;
  bool settingUp = false;
  TEphem* chart = nullptr;
  std::unique_ptr<TEphem> backup;
  int kind = 0;
  double firstJulDay = 0;
  int natalYear = 0;
  bool keepNatalHouses = false;
  bool progressionKind = false;
  bool precession = false;
  bool daily = false;
  int yearLeft = 0;
  int sentDay = -1, sentMonth = -1, sentYear = -1;
};
