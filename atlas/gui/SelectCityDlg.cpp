#include "atlas/gui/SelectCityDlg.h"

#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "foundation/HelpTopics.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QPushButton>

TSelectCity::TSelectCity(QWidget* owner, const tcity& city) : QDialog(owner), given_(city) {
  setObjectName(QStringLiteral("SelectCity"));
  setFixedSize(390, 350);
  TDBPanelCities1 = new TDBPanelCities(this);
  TDBPanelCities1->move(8, 8);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 284, 8, 96, 26);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 284, 40, 96, 26);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 284, 72, 96, 26);
  Button1->setDefault(true);
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(city.CountryNumber);
  atlas.LocateTCity(city);
  TDBPanelCities1->ShowCity(city, !Vars.COORD_EN_DEGMIN);
  TDBPanelCities1->SetButtonsVisible(false);
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("dchot1")));
  Button1->setText(GetResText(QStringLiteral("_30064")));
  Button2->setText(GetResText(QStringLiteral("_30065")));
  Button3->setText(GetResText(QStringLiteral("_30066")));
  connect(Button3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::CityChoice); });
  connect(Button1, &QPushButton::clicked, this, &TSelectCity::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TSelectCity::reject);
}

void TSelectCity::Button1Click() {
  result_ = DataModule2().GetCurrentCity();
  accept();
}

void TSelectCity::PDJButton2Click() {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(given_.CountryNumber);
  atlas.LocateTCity(given_);
}

// Escape and the window's close button cancel as the Cancel button does.
void TSelectCity::reject() {
  PDJButton2Click();
  QDialog::reject();
}

bool ChooseCity(QWidget* owner, tcity& city) {
  TSelectCity dlg(owner, city);
  if (dlg.exec() != QDialog::Accepted) return false;
  city = dlg.Result();
  return true;
}
