#pragma once
// The city panel of every dialog that asks for a place: a country, the first letters of a
// city, the cities of that country that begin with them, and the chosen city's region,
// coordinates, flag and offset from Greenwich at the host's date; buttons add or modify a
// city, delete it, find one from coordinates and make it the default city.
//
// The panel keeps no city of its own: the chosen city is the atlas's current city (the data
// module's cities query and its current row), which a host reads with GetCity. Every panel and
// dialog moves that one shared position; hosts that must restore it locate their city again.

#include "foundation/TrueDate.h"

#include <QFrame>
#include <QHash>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// "GMT : 01:00", "GMT : -05:00" ("GMT: 01:00" in the English edition): an offset in hours
// (east positive) as the panel shows it; the minutes are rounded and never read 60.
QString GmtOffsetLabelText(double hours);
// Whole hours and rounded minutes of |hours|, 60 minutes carried into the hour.
void SplitHoursMinutes(double hours, int& wholeHours, int& minutes);

class TDBPanelCities : public QFrame {
  Q_OBJECT
public:
  explicit TDBPanelCities(QWidget* parent = nullptr);
  ~TDBPanelCities() override;

  // The atlas's current city.
  void GetCity(tcity& city) const;
  tcity City() const;
  // Shows a city: its country, its cities, the city itself made current.
  void ShowCity(const tcity& city, bool longitudeAsTime);
  // The day (julian day) of the offset shown; a change refreshes the label.
  void SetDateJD(double jd);
  double GetDateJD() const { return dateJd_; }
  void UpdateGmtLabel();
  // Reloads the current country's cities and searches the current city's name.
  void UpDateCities();
  bool ButtonsVisible() const { return buttonsVisible_; }
  void SetButtonsVisible(bool visible);
  // A special zone offset the host keeps here; the panel does not use it.
  double SpecialDec() const { return specialDec_; }
  void SetSpecialDec(double value) { specialDec_ = value; }
  // The text typed in the search field.
  QString SearchText() const;

  // The handlers, run by the controls and callable by hosts.
  void Edit1Change();       // country chosen or typed
  void ComboBox2Change();   // search text changed: the city search
  void ListBox1Click();     // a city of the list chosen
  void CheckBox1Click();    // longitude as time
  void SpeedButton1Click(); // add or modify a city
  void SpeedButton2Click(); // delete the city
  void PDJButton1Click();   // city from coordinates
  void SpeedButton3Click(); // the town on the world map, with its zone history
  void SpeedButton4Click(); // default city

  QComboBox* ComboBox1 = nullptr;   // countries in the interface language
  QLineEdit* Edit2 = nullptr;       // first letters of the city
  QListWidget* ListBox1 = nullptr;  // cities found: "name (region)"
  QCheckBox* CheckBox1 = nullptr;   // longitude as time
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton3 = nullptr;  // the town on the world map
  QToolButton* SpeedButton6 = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QLabel* Label1 = nullptr;    // offset from Greenwich
  QLabel* Label2 = nullptr;    // city - region
  QLabel* Label3 = nullptr;    // latitude
  QLabel* Label4 = nullptr;    // longitude
  QLabel* Label5 = nullptr;    // "Ville sélectionnée"
  QLabel* DBImage1 = nullptr;  // flag of the country

signals:
  // The current city changed through the panel (search, list, buttons, ShowCity).
  void cityChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillCountryCombo();
  void SelectCountryInCombo(const QString& name);
  void ReloadRegionNames();
  void ShowCityDetails();
  void ShowFlag();
  void CountryTyped(const QString& text);
  // Makes the listed city of that number current and selects it in the list.
  void SelectFoundCity(int indx);

  bool setup_ = true;
  bool buttonsVisible_ = true;
  bool fillingCombo_ = false;
  bool searching_ = false;
  double specialDec_ = -25.0;
  double dateJd_ = 2451543.5;
  QString promptText_;
  QString currentCountryName_;
  QHash<QString, QString> regionNames_;
  std::vector<int> foundIndexes_;
  // The offset label's cache: the day and city it shows.
  double cachedDay_ = 0;
  int cachedIndx_ = 0;
  bool cacheValid_ = false;
};

// Installs what the atlas's computing half asks of its dialogs (the confirmation of a place
// found on the web); the program calls it at start.
void InstallAtlasDialogs();
