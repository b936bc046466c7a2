#pragma once
// "Rechercher le nom d'une ville à partir des coordonnées": the cities of the current country
// near a typed latitude and longitude, within a tolerance in arc minutes kept in global.ini;
// the one chosen is the dialog's result. Cancel puts the atlas back on the city it was opened on.
#include "foundation/TrueDate.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
struct TCityRow;

class TDlgSearchCoodsCity : public QDialog {
  Q_OBJECT
public:
  TDlgSearchCoodsCity(QWidget* owner, const tcity& city, bool longitudeAsTime);
  ~TDlgSearchCoodsCity() override;

  // After OK: the given city with the chosen city's name, number and country.
  tcity ResultCity() const { return result_; }
  // The longitude typed, in degrees (east positive), and the latitude.
  double ReadLongitude() const;
  double ReadLatitude() const;
  // The search with the typed coordinates and tolerance.
  void BitBtn1Click();
  void StringGrid1Click();
  void Button1Click();
  void CheckBox2Click();
  // The chosen city's number, -1 when none.
  int ChosenIndx() const { return chosenIndx_; }

  QLabel* Label1 = nullptr;  // the chosen city
  QLabel* Label5 = nullptr;  // country
  QLabel* Label2 = nullptr;
  QLineEdit* ElatDeg = nullptr;
  QLineEdit* ElatMin = nullptr;
  QLineEdit* ElatSec = nullptr;
  QToolButton* NordSud = nullptr;  // north/south, switched by a click
  QLabel* Label4 = nullptr;
  QLineEdit* Elong = nullptr;
  QLineEdit* ElongMin = nullptr;
  QLineEdit* ElongSec = nullptr;
  QToolButton* Label3 = nullptr;  // east/west, switched by a click
  QCheckBox* CheckBox2 = nullptr; // longitude as time
  QLabel* Label7 = nullptr;
  QSpinBox* SpinsEdit1 = nullptr; // tolerance, arc minutes
  QLabel* DBImage1 = nullptr;
  QPushButton* Button4 = nullptr; // search
  QTableWidget* StringGrid1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

private:
  void ShowLongitude(double degrees);
  void FillResultGrid();
  double LongitudeOfEdits() const;

  tcity result_, saved_;
  QString north_, south_, east_, west_;
  bool asTime_ = false;  // the unit the longitude edits show
  int chosenIndx_ = -1;
  std::vector<TCityRow> rows_;
};

// The tolerance of the search from coordinates (arc minutes) kept in global.ini.
int StoredCityTolerance();
void StoreCityTolerance(int arcMinutes);
