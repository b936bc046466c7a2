#pragma once
// The date dialog of the biorhythms: the first month of the period (day, month, year)
// and the number of months drawn, 1 to 4.
#include "foundation/gui/DateDialogs.h"

class QLabel;
class TUpDownEdit;

class TDlgDateBio1 : public TDlgDate {
  Q_OBJECT
public:
  TDlgDateBio1(QWidget* owner, int day, int month, int year);

  QLabel* Label2 = nullptr;
  TUpDownEdit* Edit4 = nullptr;  // the number of months
};
