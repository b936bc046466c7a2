#pragma once
// "Ajouter ou modifier une ville dans la base de données": a wizard of three pages. 1 the
// city's name, coordinates, elevation, time-zone name and region, with a look-up page that
// searches places (the web service when one is set, else the atlas); 2 an existing zone or a
// new one; 3 the nearby cities, whose zone the city takes, and the zone's history. OK changes
// the city it was opened on (by its own number) or adds a new one.
#include "atlas/DataModule.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TBrowserView;

// The answer of the look-up page: the part of its address after the last "/" before the
// first "&", its fields split at "&" (at most 19), percent-decoding each field.
struct TWebAnswer {
  bool isError = false;
  int errorCode = 0;  // 18, 19, 20: the service's request limits
  QStringList fields;
};
std::optional<TWebAnswer> ParseWebAnswer(const QString& address);

class TDlgAddModifiyCity : public QDialog {
  Q_OBJECT
public:
  TDlgAddModifiyCity(QWidget* owner, const tcity& city, bool longitudeAsTime);
  ~TDlgAddModifiyCity() override;

  const tcity& EditedCity() const { return edited_; }
  int ZoneIndex() const { return zoneIndex_; }
  // The page's answer, as its navigation gives it; true when it was one (and is taken).
  bool WebAnswer(const QString& address);
  // Runs the look-up of the text typed (the page's "Chercher").
  void Button8Click();

  void Button4Click();      // clear the fields
  void PDJButton2Click();   // page 1 "Suivant"
  void PDJButton3Click();   // page 2 "Suivant"
  void Button7Click();      // nearby cities
  void Button6Click();      // all cities
  void StringGrid1Click();
  void Button5Click();      // modify the zone
  void Button1Click();      // OK
  double ReadLongitude() const;
  void ShowLongitude(double degrees);

  QStackedWidget* PageControl1 = nullptr;
  QLabel* DBText1 = nullptr;
  QLabel* DBImage1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QSpinBox* SpinsEdit1 = nullptr;
  QSpinBox* SpinsEdit2 = nullptr;
  QSpinBox* SpinsEdit3 = nullptr;
  QToolButton* NordSud = nullptr;
  QSpinBox* SpinsLongDeg = nullptr;
  QSpinBox* SpinsLongMin = nullptr;
  QSpinBox* SpinsLongSec = nullptr;
  QToolButton* Label3 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QSpinBox* SpinsEdit4 = nullptr;
  QLineEdit* Edit2 = nullptr;  // time-zone name
  QLineEdit* Edit3 = nullptr;  // region
  QPushButton* Button4 = nullptr;
  TBrowserView* EmbeddedWB1 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QPushButton* Button8 = nullptr;
  QPushButton* PDJButton2 = nullptr;
  QLabel* Label9 = nullptr;
  QRadioButton* RadioExisting = nullptr;
  QRadioButton* RadioNew = nullptr;
  QPushButton* PDJButton4 = nullptr;
  QPushButton* PDJButton3 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label10 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  TBrowserView* EmbeddedWB2 = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* PDJButton6 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

private:
  void FillFields(const tcity& city);
  bool FillFromWebAnswer(const QStringList& fields);
  void FillCityGrid();
  void ShowZoneHistory();
  bool CreateNewZone();
  bool SaveNewZoneCity();
  void Edit1Change();
  void RunLookUp(const QString& text);

  tcity edited_;
  int country_ = 0;
  double longitude_ = 0;
  bool asTime_ = false;
  double radius_ = 0.2;
  int zoneIndex_ = 0;
  int highlighted_ = -1;
  bool setup_ = true;
  std::vector<TCityRow> rows_;
};

// The history page of a zone: its recorded changes, then its periods from the zone rules.
QString ZoneHistoryHtml(const tcity& city, int zoneIndex);
