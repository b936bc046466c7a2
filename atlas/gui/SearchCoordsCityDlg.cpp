#include "atlas/gui/SearchCoordsCityDlg.h"

#include "atlas/DataModule.h"
#include "atlas/gui/CountryFlags.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

namespace {

QLineEdit* NumberEdit(QWidget* parent, const char* name, int x, int y, int digits) {
  auto* e = NewFormChild<QLineEdit>(parent, name, x, y, digits == 3 ? 40 : 30, 22);
  e->setMaxLength(digits);
  e->setValidator(new QIntValidator(0, digits == 3 ? 999 : 99, e));
  e->setText(digits == 3 ? QStringLiteral("000") : QStringLiteral("00"));
  return e;
}

int NumberOf(const QLineEdit* e) { return e->text().toInt(); }

void SetNumber(QLineEdit* e, int v) {
  if (NumberOf(e) != v || e->text().isEmpty()) e->setText(QString::asprintf(e->maxLength() == 3 ? "%.3d" : "%.2d", v));
}

QString ToleranceFile() { return LangResPath2(QStringLiteral("global.ini")); }

}  // namespace

int StoredCityTolerance() {
  return TIniFile(ToleranceFile()).ReadInteger(QStringLiteral("Global"), QStringLiteral("ToleranceCity"), 8);
}

void StoreCityTolerance(int arcMinutes) {
  WriteIniValue(ToleranceFile(), QStringLiteral("Global"), QStringLiteral("ToleranceCity"), QString::number(arcMinutes));
}

TDlgSearchCoodsCity::TDlgSearchCoodsCity(QWidget* owner, const tcity& city, bool longitudeAsTime)
    : QDialog(owner), result_(city), saved_(city) {
  setObjectName(QStringLiteral("DlgSearchCoodsCity"));
  setWindowTitle(QStringLiteral("Rechercher le nom d'une ville à partir des coordonnées"));
  setFixedSize(560, 470);
  Label1 = NewFormChild<QLabel>(this, "Label1", 16, 10, 380, 22);
  Label1->setTextFormat(Qt::PlainText);  // a city name, shown as typed
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label5 = NewFormChild<QLabel>(this, "Label5", 16, 34, 380, 20);
  DBImage1 = NewFormChild<QLabel>(this, "DBImage1", 410, 10, 48, 36);
  Label2 = NewFormChild<QLabel>(this, "Label2", 16, 62, 150, 20);
  ElatDeg = NumberEdit(this, "ElatDeg", 170, 60, 2);
  ElatMin = NumberEdit(this, "ElatMin", 214, 60, 2);
  ElatSec = NumberEdit(this, "ElatSec", 258, 60, 2);
  NordSud = NewFormChild<QToolButton>(this, "NordSud", 302, 60, 70, 22);
  Label4 = NewFormChild<QLabel>(this, "Label4", 16, 92, 150, 20);
  Elong = NumberEdit(this, "Elong", 170, 90, 3);
  ElongMin = NumberEdit(this, "ElongMin", 214, 90, 2);
  ElongSec = NumberEdit(this, "ElongSec", 258, 90, 2);
  Label3 = NewFormChild<QToolButton>(this, "Label3", 302, 90, 70, 22);
  CheckBox2 = NewFormChild<QCheckBox>(this, "CheckBox2", 16, 120, 380, 20);
  Label7 = NewFormChild<QLabel>(this, "Label7", 16, 150, 150, 20);
  SpinsEdit1 = NewFormChild<QSpinBox>(this, "SpinsEdit1", 170, 148, 70, 22);
  SpinsEdit1->setRange(0, 360);
  SpinsEdit1->setValue(8);
  Button4 = NewFormChild<QPushButton>(this, "Button4", 260, 146, 112, 26);
  Button4->setText(QStringLiteral("⌕"));
  StringGrid1 = NewFormChild<QTableWidget>(this, "StringGrid1", 16, 182, 420, 270);
  StringGrid1->setColumnCount(3);
  StringGrid1->setColumnWidth(0, 208);
  StringGrid1->setColumnWidth(1, 103);
  StringGrid1->setColumnWidth(2, 95);
  StringGrid1->verticalHeader()->setVisible(false);
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 450, 182, 96, 26);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 450, 214, 96, 26);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 450, 246, 96, 26);
  Button1->setDefault(true);

  TranslateForm(this);
  Button2->setText(GetResText(QStringLiteral("_30056")));
  Button3->setText(GetResText(QStringLiteral("_30117")));
  Button1->setText(GetResText(QStringLiteral("_30057")));
  Button4->setToolTip(GetResText(QStringLiteral("ht001")));
  CheckBox2->setText(GetResText(QStringLiteral("_7064")));
  Label7->setText(GetResText(QStringLiteral("fcit_1")));
  Label2->setText(GetResText(QStringLiteral("_7066")));
  Label4->setText(GetResText(QStringLiteral("_7065")));
  StringGrid1->setHorizontalHeaderLabels(
      {GetResText(QStringLiteral("_2781")), GetResText(QStringLiteral("_2782")), GetResText(QStringLiteral("_2783"))});
  north_ = GetResTextKey(QStringLiteral("nord"));
  south_ = GetResTextKey(QStringLiteral("sud"));
  east_ = GetResTextKey(QStringLiteral("est"));
  west_ = GetResTextKey(QStringLiteral("ouest"));
  NordSud->setToolTip(GetResText(QStringLiteral("hintns")));
  Label3->setToolTip(GetResText(QStringLiteral("hintew")));
  connect(Button3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::CityFromCoordinates); });

  TDataModule2& atlas = DataModule2();
  Label1->setText(city.CityName);
  atlas.OpenCountries();
  atlas.QueryAllCities();
  atlas.LocateCityOfRecord(city);
  Label5->setText(GetResText(QStringLiteral("_2784")) + QStringLiteral(" : ") + atlas.CurrentCountryName());
  DBImage1->setPixmap(CountryFlag(atlas.CurrentCountryIso(), DBImage1->size()));
  NordSud->setText(north_);
  Label3->setText(east_);
  if (!city.CityName.isEmpty()) {
    const TAngleParts a = SplitAngle(city.Latitude, TShownTo::Second);
    SetNumber(ElatDeg, a.Degrees);
    NordSud->setText(a.Negative ? south_ : north_);
    SetNumber(ElatMin, a.Minutes);
    SetNumber(ElatSec, a.Seconds);
  }
  asTime_ = longitudeAsTime;
  CheckBox2->setChecked(longitudeAsTime);
  ShowLongitude(city.CityName.isEmpty() ? 0.0 : city.Longitude);
  // The tolerance of the last use, before the first search.
  SpinsEdit1->setValue(StoredCityTolerance());

  connect(NordSud, &QToolButton::clicked, this, [this] { NordSud->setText(NordSud->text() == north_ ? south_ : north_); });
  connect(Label3, &QToolButton::clicked, this, [this] { Label3->setText(Label3->text() == east_ ? west_ : east_); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(StringGrid1, &QTableWidget::itemSelectionChanged, this, [this] { StringGrid1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  BitBtn1Click();
}

TDlgSearchCoodsCity::~TDlgSearchCoodsCity() {
  if (result() != QDialog::Accepted) {
    TDataModule2& atlas = DataModule2();
    atlas.SelectCountry(saved_.CountryNumber);
    atlas.QueryAllCities();
    atlas.LocateCityOfRecord(saved_);
  }
  StoreCityTolerance(SpinsEdit1->value());
}

double TDlgSearchCoodsCity::LongitudeOfEdits() const {
  return NumberOf(Elong) + NumberOf(ElongMin) / 60.0 + NumberOf(ElongSec) / 3600.0 + 1e-8;
}

double TDlgSearchCoodsCity::ReadLongitude() const {
  double x = LongitudeOfEdits();
  if (asTime_) x *= 15.0;
  return Label3->text() == west_ ? -x : x;
}

double TDlgSearchCoodsCity::ReadLatitude() const {
  const double x = NumberOf(ElatDeg) + NumberOf(ElatMin) / 60.0 + NumberOf(ElatSec) / 3600.0 + 1e-8;
  return NordSud->text() == south_ ? -x : x;
}

void TDlgSearchCoodsCity::ShowLongitude(double degrees) {
  const TAngleParts v = SplitAngle(degrees / (asTime_ ? 15.0 : 1.0), TShownTo::Second);
  SetNumber(Elong, v.Degrees);
  SetNumber(ElongMin, v.Minutes);
  SetNumber(ElongSec, v.Seconds);
  Label3->setText(v.Negative ? west_ : east_);
}

// The longitude shown is read in the unit it was typed in and shown in the other.
void TDlgSearchCoodsCity::CheckBox2Click() {
  if (CheckBox2->isChecked() == asTime_) return;
  const double degrees = ReadLongitude();
  asTime_ = CheckBox2->isChecked();
  ShowLongitude(degrees);
}

void TDlgSearchCoodsCity::BitBtn1Click() {
  TDataModule2& atlas = DataModule2();
  const TCoordinateSearch found = atlas.SearchCitiesFromCoordinates(ReadLatitude(), ReadLongitude(), SpinsEdit1->value());
  chosenIndx_ = found.chosenIndx;
  rows_ = found.rows;
  FillResultGrid();
}

void TDlgSearchCoodsCity::FillResultGrid() {
  const QSignalBlocker block(StringGrid1);
  StringGrid1->clearContents();
  StringGrid1->setRowCount(int(rows_.size()));
  int current = rows_.empty() ? -1 : 0;
  for (int k = 0; k < int(rows_.size()); ++k) {
    const TCityRow& r = rows_[size_t(k)];
    StringGrid1->setItem(k, 0, new QTableWidgetItem(r.NameCity.trimmed()));
    StringGrid1->setItem(k, 1, new QTableWidgetItem(LatitudeText(r.Lat)));
    StringGrid1->setItem(k, 2, new QTableWidgetItem(LongitudeText(r.Lon)));
    if (r.indx == chosenIndx_) current = k;
  }
  if (current >= 0) {
    StringGrid1->selectRow(current);
    StringGrid1->scrollToItem(StringGrid1->item(current, 0));
    if (chosenIndx_ >= 0) Label1->setText(rows_[size_t(current)].NameCity.trimmed());
  }
}

void TDlgSearchCoodsCity::StringGrid1Click() {
  const int row = StringGrid1->currentRow();
  if (row < 0 || row >= int(rows_.size())) return;
  chosenIndx_ = rows_[size_t(row)].indx;
  Label1->setText(rows_[size_t(row)].NameCity.trimmed());
}

void TDlgSearchCoodsCity::Button1Click() {
  const int row = StringGrid1->currentRow();
  if (row >= 0 && row < int(rows_.size())) {
    const TCityRow& r = rows_[size_t(row)];
    result_.CityName = r.NameCity.trimmed();
    result_.Indx = r.indx;
    result_.CountryNumber = int16_t(r.NumPays);
    TDataModule2& atlas = DataModule2();
    atlas.QueryAllCities();
    atlas.LocateCity(r.NameCity, r.indx, r.NumPays);
  }
  accept();
}
