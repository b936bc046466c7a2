#pragma once
// The options of the search for the best place of a solar return (countries, favoured
// domains, year, sidereal and tropical ratings, city list) and the editor of a city list.
#include "analysis/CityList.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TDBPanelCities;

// Section "ASTRO" of app.ini.
struct TLocateRsSettings {
  QString ListFile = DefaultCityListName();
  bool UseList = true;
  bool Sidereal = true;
  bool Tropical = false;
  bool ImportantOnly = false;
  static TLocateRsSettings Read();
  bool Write() const;
  // 1 sidereal only (also when neither is ticked), 2 both, 3 tropical only.
  int Mode() const { return Sidereal && Tropical ? 2 : (!Sidereal && Tropical ? 3 : 1); }
};

// The default list (DefaultCityListName(): the capitals and the places of 500,000 people or
// more) is written by the build from the atlas database. When `path` does not exist (a list
// the user deleted), the capitals of the atlas are written there; false when it gives none.
bool EnsureDefaultCityList(const QString& path);

class TDlgOptionsLocateRS : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOptionsLocateRS(QWidget* parent = nullptr);

  void FormCreate();
  void CheckBox3Click();
  void ListBox1Click();
  void Button4Click();  // tick every country
  void Button5Click();  // untick every country
  void Button6Click();  // Europe only
  void Button1Click();  // OK
  void Button8Click();  // edit the list

  int Year() const;
  TLocateRsSettings Settings() const;
  int TickedCountries() const;

  QLabel* Label1 = nullptr;
  QListWidget* CheckListBox2 = nullptr;  // countries
  QListWidget* CheckListBox1 = nullptr;  // domains
  QPushButton *Button4 = nullptr, *Button5 = nullptr, *Button6 = nullptr;
  QSpinBox* UpDown1 = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
  QListWidget* ListBox1 = nullptr;  // list names
  QPushButton *Button8 = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
  QString ListFile;

private:
  void FillListNames();
};

class TDlgEditCityList : public QDialog {
  Q_OBJECT
public:
  explicit TDlgEditCityList(QWidget* parent = nullptr);
  ~TDlgEditCityList() override;

  void LoadFrom(const QString& path);
  bool SaveTo(const QString& path);
  void ListBox1Click();  // the selected line's city shown in the city panel
  void Button1Click();  // save as
  void Button2Click();  // sort by country
  void Button3Click();  // add the panel's city
  void Button4Click();  // delete the selected lines
  void Button5Click();  // up
  void Button6Click();  // down
  void Button7Click();  // empty
  void Button9Click();  // OK: save
  // "Annuler" or the window closed: a list still modified is not thrown away; the save
  // dialog asks where to keep it first.
  void reject() override;

  QLabel* Label1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  TDBPanelCities* TDBPanelCities1 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr,
              *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr;
  QString FilePath;
  bool Modified = false;
  bool Saved = false;  // the list was written to FilePath while the editor was open
  QStringList CountryNames;  // "IndexCountry=name"
};
