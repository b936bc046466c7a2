#pragma once
// "Choisir une ville": one city panel with OK and Cancel. OK gives the atlas's current city;
// Cancel puts the atlas back on the city the dialog was opened with.
#include "foundation/TrueDate.h"

#include <QDialog>

class QPushButton;
class TDBPanelCities;

class TSelectCity : public QDialog {
  Q_OBJECT
public:
  TSelectCity(QWidget* owner, const tcity& city);
  tcity Result() const { return result_; }
  void Button1Click();     // OK
  void PDJButton2Click();  // Cancel

  TDBPanelCities* TDBPanelCities1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

protected:
  void reject() override;

private:
  tcity given_, result_;
};

// Asks for a city, starting from `city`; true and `city` replaced on OK.
bool ChooseCity(QWidget* owner, tcity& city);
