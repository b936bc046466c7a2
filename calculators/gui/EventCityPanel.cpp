#include "calculators/gui/EventCityPanel.h"

#include "atlas/DataModule.h"
#include "foundation/DatedPlace.h"
#include "foundation/ResTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

namespace {

TDataModule2* OpenAtlas() {
  TDataModule2& atlas = DataModule2();
  return atlas.IsOpen() ? &atlas : nullptr;
}

// "48° 51' N" in degrees and minutes, or "48.8534" in decimal degrees.
QString Coordinate(double x, bool latitude, bool decimal) {
  if (decimal) return QString::number(x, 'f', 4);
  return latitude ? LatitudeText(x) : LongitudeText(x);
}

}  // namespace

TEventCityPanel::TEventCityPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("TDBPanelCities1"));
  setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(this);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  LabelPlace = new QLabel(this);
  LabelPlace->setObjectName(QStringLiteral("LabelPlace"));
  LabelGmt = new QLabel(this);
  LabelGmt->setObjectName(QStringLiteral("LabelGmt"));
  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  grid->addWidget(ComboBox2, 0, 0);
  grid->addWidget(Edit1, 1, 0);
  grid->addWidget(ListBox1, 2, 0);
  grid->addWidget(LabelPlace, 3, 0);
  grid->addWidget(LabelGmt, 4, 0);
  grid->addWidget(CheckBox1, 5, 0);
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling) CountryChosen();
  });
  connect(Edit1, &QLineEdit::textEdited, this, [this] { NameTyped(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
    if (!filling) ListBox1Click();
  });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { UpdateLabels(); });
  ComboBox2Change();
}

bool TEventCityPanel::DecimalDegrees() const { return CheckBox1->isChecked(); }

void TEventCityPanel::ComboBox2Change() {
  filling = true;
  ComboBox2->clear();
  if (TDataModule2* atlas = OpenAtlas()) {
    const QStringList names = atlas->CountryNames();
    const auto& rows = atlas->Countries();
    for (int k = 0; k < names.size() && k < int(rows.size()); ++k) ComboBox2->addItem(names[k], rows[size_t(k)].IndexCountry);
    const int current = ComboBox2->findData(atlas->CurrentCountryIndex());
    if (current >= 0) ComboBox2->setCurrentIndex(current);
  }
  filling = false;
  FillCities(Edit1->text());
}

void TEventCityPanel::CountryChosen() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas) return;
  atlas->SelectCountry(ComboBox2->currentData().toInt());
  FillCities(Edit1->text());
}

void TEventCityPanel::NameTyped() { FillCities(Edit1->text()); }

QString TEventCityPanel::EntryOf(const QString& name, const QString& region) const {
  if (region.isEmpty()) return name;
  return name + QStringLiteral(" (") + region + QLatin1Char(')');
}

void TEventCityPanel::FillCities(const QString& prefix) {
  filling = true;
  ListBox1->clear();
  rowNumbers.clear();
  TDataModule2* atlas = OpenAtlas();
  const QString text = prefix.trimmed();
  if (atlas && !text.isEmpty()) {
    const int country = ComboBox2->currentData().toInt();
    const QString table = atlas->CurrentCountryTableName();
    for (const TCityHit& hit : atlas->SearchCitiesByPrefix(text, 2000)) {
      if (hit.row.NumPays != country) continue;
      const QString region = atlas->RegionName(table, hit.row.Region);
      ListBox1->addItem(EntryOf(hit.row.NameCity.trimmed(), region.isEmpty() ? hit.row.Region : region));
      rowNumbers.push_back(hit.row.indx);
      if (rowNumbers.size() >= 200) break;
    }
  }
  filling = false;
}

void TEventCityPanel::ListBox1Click() {
  const int row = ListBox1->currentRow();
  TDataModule2* atlas = OpenAtlas();
  if (!atlas || row < 0 || row >= int(rowNumbers.size())) return;
  const QString entry = ListBox1->item(row)->text();
  const int bracket = entry.indexOf(QStringLiteral(" ("));
  const QString name = bracket >= 0 ? entry.left(bracket) : entry;
  if (atlas->LocateCityInCountry(ComboBox2->currentData().toInt(), name, rowNumbers[size_t(row)])) {
    shown = atlas->GetCurrentCity();
    fromAtlas = true;
  }
  filling = true;
  Edit1->setText(name);
  filling = false;
  UpdateLabels();
}

void TEventCityPanel::ShowCity(const tcity& city, bool degreesMinutes) {
  shown = city;
  CheckBox1->setChecked(!degreesMinutes);
  TDataModule2* atlas = OpenAtlas();
  fromAtlas = atlas && atlas->LocateTCity(city) && atlas->HasCurrentCity();
  if (fromAtlas) shown = atlas->GetCurrentCity();
  filling = true;
  if (atlas) {
    const int country = ComboBox2->findData(int(shown.CountryNumber));
    if (country >= 0) ComboBox2->setCurrentIndex(country);
  }
  Edit1->setText(shown.CityName);
  filling = false;
  FillCities(shown.CityName);
  // The place's own entry is selected, as a click on it would.
  for (int k = 0; k < int(rowNumbers.size()); ++k)
    if (rowNumbers[size_t(k)] == shown.Indx) {
      filling = true;
      ListBox1->setCurrentRow(k);
      filling = false;
      break;
    }
  UpdateLabels();
}

void TEventCityPanel::GetCity(tcity& city) const {
  TDataModule2* atlas = OpenAtlas();
  city = fromAtlas && atlas && atlas->HasCurrentCity() ? atlas->GetCurrentCity() : shown;
}

void TEventCityPanel::SetDateJD(double jd) {
  if (jd == dateJd) return;
  dateJd = jd;
  UpdateLabels();
}

void TEventCityPanel::SetSpecialDec(double hours) {
  specialZone = hours;
  UpdateLabels();
}

void TEventCityPanel::UpdateLabels() {
  tcity city;
  GetCity(city);
  const bool decimal = DecimalDegrees();
  LabelPlace->setText(city.Region + QStringLiteral("  ") + Coordinate(city.Latitude, true, decimal) +
                      QStringLiteral("  ") + Coordinate(city.Longitude, false, decimal));
  if (city.CityName.isEmpty() || dateJd == 0) {
    LabelGmt->clear();
    return;
  }
  TTrueDate date;
  date.PutCityRecord(city);
  date.SpecialZone = specialZone;
  date.SetJjulien(dateJd);
  LabelGmt->setText(QStringLiteral("GMT") + StrDecalageGMT(date));
}
