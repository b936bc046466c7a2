#pragma once
// The transit options dialog: which bodies move and, for each moving body, which natal and
// moving points it may aspect, with which aspects, which house cusps and signs it reports
// entering; the list's columns; stations, eclipses and the period-lords filter; and the
// named configurations (".ptr" files of the language folder) chosen, saved, opened and
// deleted. Every edit goes straight into the record it was opened on.
#include <QDialog>
#include <QString>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;
class TOptionsTransits;

class TDlgOptionsTrans : public QDialog {
  Q_OBJECT
 public:
  TDlgOptionsTrans(QWidget* owner, TOptionsTransits& options);
  ~TDlgOptionsTrans() override;

  // The modes of the radio group.
  enum TMode { ModePlanets = 0, ModeHouses, ModeSigns, ModeAspects, ModeColumns };
  int Mode() const;
  void SetMode(int mode);

  void FillConfigList();
  // The lists of the current mode from the record, for CurrentBody.
  void ShowMode();
  // The lists into the record (nothing while the period-lords filter is ticked).
  void StoreEditedBody();
  // Makes `body` the one whose settings the lists show (what was shown is stored first).
  void SelectBody(int body);
  // The previous (up) or next ticked moving body, wrapping around.
  void StepBody(bool up);

  void CopyTickedBodies();                       // Button4
  void TickAllForEveryBody(bool list3, bool on);  // PDJButton3..6
  void TickWholeList(bool list3, bool on);        // PDJButton8..11
  void SaveConfigClick();                         // PDJButton1
  void OpenConfigClick();                         // PDJButton2
  void DeleteConfigClick();                       // PDJButton7
  void ConfigDoubleClick();                       // double click in ListBox1
  void OkClick();                                 // Button1
  void CancelClick();                             // Button2

  // The moving bodies offered in list 1, and the points of lists 2 and 3 in mode 0.
  static const QVector<int>& MovingPoints();
  static const QVector<int>& TargetPoints();

  QListWidget* CheckListBox1;
  QListWidget* CheckListBox2;
  QListWidget* CheckListBox3;
  QGroupBox* RadioGroup1;
  QRadioButton* ModeButtons[5];
  QListWidget* ListBox1;
  QWidget* UpDown1;
  QToolButton* UpButton;
  QToolButton* DownButton;
  QWidget* PaintBox1;
  QLabel* Label1;  // over list 1
  QLabel* Label2;  // over list 2
  QLabel* Label3;  // over list 3
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QCheckBox* CheckBox1;
  QCheckBox* Eclipses;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* PDJButton1;
  QPushButton* PDJButton2;
  QPushButton* PDJButton3;
  QPushButton* PDJButton4;
  QPushButton* PDJButton5;
  QPushButton* PDJButton6;
  QPushButton* PDJButton7;
  QPushButton* PDJButton8;
  QPushButton* PDJButton9;
  QPushButton* PDJButton10;
  QPushButton* PDJButton11;

  TOptionsTransits& Options;
  int CurrentBody = 0;
  int List2Width = 0;
  uint8_t Modified = 0;
  QString OpenedConfigName;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillList(QListWidget* list, const QStringList& lines, const QVector<bool>& ticks);
  void ShowConfigName();
  void SelectConfigInList();
  void EnableForPeriodFilter();
  // The distinct aspect key names of types 0..50, in type order.
  QStringList AspectNames() const;
  void ListTickChanged(QListWidget* list, QListWidgetItem* item);
  void ListClicked(QListWidget* list, QListWidgetItem* item);
  // Asks whether to save unsaved edits; true for yes.
  bool AskToSave();
  bool filling_ = false;
};

// Opens the dialog modally on `options`; true when the user confirmed. Installed as the
// editor the month calendar opens on its engine's options.
bool EditTransitOptions(TOptionsTransits& options, QWidget* owner = nullptr);
void InstallTransitOptionsDialog();
