#pragma once
// "Créer un thème": the name, sex, comment, date and time (a Julian month calendar beside the
// date fields) and place of a chart, entered or corrected on a copy of a chart record. The
// caller loads a chart (LoadChart), shows the dialog, and on OK reads the working record.
#include "foundation/ChartRecords.h"
#include "foundation/HelpTopics.h"

#include <QDialog>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDBPanelCities;
class TDateControl;
class TJulianCalendar;

// False: the dialog keeps the chart's place and hides the city panel. Callers set it before
// creating the dialog; the dialog's destruction sets it back to true.
extern bool CityChoiceAllowed;
// True while a new-chart dialog exists.
extern bool NewChartDialogOpen;

class TDlgDateNewThm : public QDialog {
  Q_OBJECT
public:
  explicit TDlgDateNewThm(QWidget* owner = nullptr);
  ~TDlgDateNewThm() override;

  // Fills the dialog from a chart; with `clear` the entry fields start empty.
  void LoadChart(const TEphem& chart, bool clear);
  // The chart being edited: the entered chart after OK, the loaded one after Cancel.
  const TEphem& Chart() const { return *work_; }

  // The options: the callers read the first two after the dialog and keep them in the
  // settings (SaveThmAfterCreate may be set before showing it).
  bool ClearDialog = false;
  bool SaveThmAfterCreate = false;
  bool UseEqTimeInCity = false;
  bool CustomOffset = false;
  // The help topic of the dialog where the chart's kind does not choose one.
  int HelpContext = HelpTopic::ChartEntry;
  // The chart loaded was a horary chart (kind 109).
  bool Horary() const { return horary_; }
  // The custom offset (hours west of Greenwich); -23 for none.
  double RememberedOffset() const { return customOffset_; }

  void Button1Click();        // OK
  void Button2Click();        // Cancel
  void PDJchangeHour1Click(); // now
  void PDJButton2Click();     // default city
  void PDJButton7Click();     // options
  void ButtonHelpClick();     // help: the date of transits or of an horary chart, else HelpContext
  void JulianCalendar1Change();
  void DateDlgChange();
  void SexeClick(QRadioButton* clicked);

  QLineEdit* Edit1 = nullptr;  // name
  QPlainTextEdit* Comment = nullptr;
  QFrame* PanelSexe = nullptr;
  QRadioButton* SexeM = nullptr;
  QRadioButton* SexeF = nullptr;
  TJulianCalendar* JulianCalendar1 = nullptr;
  QLabel* CalendarMonth = nullptr;  // the month and year the calendar shows
  TDateControl* DateControl1 = nullptr;
  TDBPanelCities* DBPanelCities1 = nullptr;
  QToolButton* PDJchangeHour1 = nullptr;
  QToolButton* PDJButton2 = nullptr;
  QPushButton* PDJButton7 = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Button1 = nullptr;  // Annuler
  QPushButton* ButtonHelp = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* LabelComment = nullptr;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

private:
  void FollowDate(double jd);
  // Enter pressed over `watched`: a list or a drop-down chooses its item, a plain field
  // validates the dialog once a place is chosen. True when the key was taken.
  bool EnterPressed(QObject* watched);
  // The city shown is the one the search field names: the user chose a place.
  bool PlaceChosen() const;

  std::unique_ptr<TEphem> undo_;
  std::unique_ptr<TEphem> work_;
  tcity place_;
  double customOffset_ = -23.0;
  bool horary_ = false;
  bool savedUseEqTime_ = false;
  bool loading_ = false;
  bool closing_ = false;
};

// The new-chart command's dialog for the main window: shows "Créer un thème" with `caption`
// on a copy of `start` (entry fields empty with `clear`), and on OK gives the entered chart;
// `clearDialog` and `saveAfterCreate` then hold the dialog's two options, to be kept in the
// settings (ClearDialog, SaveThmAfterCreate). Nothing while a new-chart dialog is open.
std::optional<TEphem> AskNewChart(QWidget* owner, const TEphem& start, bool clear, const QString& caption,
                                  bool* clearDialog = nullptr, bool* saveAfterCreate = nullptr,
                                  int helpContext = HelpTopic::ChartEntry);
