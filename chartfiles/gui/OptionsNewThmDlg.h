#pragma once
// "Options de construction du thème": the four options of chart entry, and a custom offset
// from Greenwich picked from a list of time-zone abbreviations or typed.
#include "foundation/ChartRecords.h"

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TTimePicker;

struct TZoneAbbreviation {
  const char* name;
  double hours;  // west of Greenwich: local time + hours = UT
};
// The 69 abbreviations; the first 66 are listed.
const std::vector<TZoneAbbreviation>& ZoneAbbreviations();
constexpr int kListedZoneAbbreviations = 66;
// "CET\t-01:00", "IST\t-05:30".
QString ZoneAbbreviationLine(const TZoneAbbreviation& zone);

class TDlgOptionsNewTHM : public QDialog {
  Q_OBJECT
public:
  // The items: 0 ClearDialog, 1 SaveThmAfterCreate, 2 UseEqTimeInCity, 3 custom offset.
  TDlgOptionsNewTHM(QWidget* owner, TEphem& chart);

  bool Checked(int item) const;
  void SetChecked(int item, bool on);
  // The offset of the dialog (hours west of Greenwich); the picker shows it.
  double Offset() const { return offset_; }
  void SetOffset(double hours);
  // The place's offset at the chart's moment, in hours.
  double CurrentOffset() const { return currentOffset_; }
  // Enables the zone list, its label and the picker as the fourth item says.
  void UpdateEnabling();

  QListWidget* CheckListBox1 = nullptr;
  QLabel* Label12 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLabel* Label1 = nullptr;
  TTimePicker* TTimePicker1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

private:
  double offset_ = 0;
  double currentOffset_ = 0;
};
