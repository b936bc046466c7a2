#pragma once
// The place of an event chart: a country, the beginning of a city's name and the
// cities of that country that begin with it, with the chosen city's region,
// coordinates and offset from Greenwich at the chart's date. The panel keeps no city
// of its own: the chosen city is the atlas's current city.
//
// It offers what the event-chart dialog asks of the atlas's city panel; the panel's
// atlas-editing buttons (add, delete, map, default city) are not part of it.

#include "foundation/TrueDate.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class TEventCityPanel : public QFrame {
  Q_OBJECT
public:
  explicit TEventCityPanel(QWidget* parent = nullptr);

  // Shows the place (made the atlas's current city when the atlas knows it);
  // `degreesMinutes` shows the coordinates in degrees and minutes.
  void ShowCity(const tcity& city, bool degreesMinutes);
  // The chosen place: the atlas's current city, or the place shown when the atlas
  // does not know it and no city was picked.
  void GetCity(tcity& city) const;
  // The day whose offset from Greenwich the panel shows.
  void SetDateJD(double jd);
  double GetDateJD() const { return dateJd; }
  // A fixed zone (hours) in place of the atlas's; -24 none.
  void SetSpecialDec(double hours);
  // Refills the country list and the cities of the current country.
  void ComboBox2Change();
  // Applies the list's selection: that city becomes the current one.
  void ListBox1Click();
  // The coordinates shown in decimal degrees (checked) or degrees and minutes.
  bool DecimalDegrees() const;

  QComboBox* ComboBox2 = nullptr;  // countries
  QLineEdit* Edit1 = nullptr;      // the beginning of the city's name
  QListWidget* ListBox1 = nullptr; // "name (region)" of the matching cities
  QLabel* LabelPlace = nullptr;    // region and coordinates
  QLabel* LabelGmt = nullptr;      // offset from Greenwich at the date
  QCheckBox* CheckBox1 = nullptr;  // coordinates in decimal degrees

private:
  void CountryChosen();
  void NameTyped();
  void FillCities(const QString& prefix);
  void UpdateLabels();
  // The list entry of a city: its name and, when known, its region in brackets.
  QString EntryOf(const QString& name, const QString& region) const;

  tcity shown;
  // The atlas's current city is the chosen one (the place shown was found in the
  // atlas, or a city was picked from the list).
  bool fromAtlas = false;
  double dateJd = 0;
  double specialZone = -24.0;
  bool filling = false;
  std::vector<int> rowNumbers;  // the city number of each list entry
};
