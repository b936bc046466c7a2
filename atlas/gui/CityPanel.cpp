#include "atlas/gui/CityPanel.h"
#include "atlas/gui/WorldMap.h"

#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "atlas/WebPlaces.h"
#include "atlas/gui/AddModifyCityDlg.h"
#include "atlas/gui/CountryFlags.h"
#include "atlas/gui/SearchCoordsCityDlg.h"
#include "foundation/DatedPlace.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The name of the country whose cities were loaded last, shared by every panel: a panel that
// settles on the same country does not reload them.
QString g_lastLoadedCountry;

// The live panels, oldest first: the newest one's offset label follows the atlas.
std::vector<TDBPanelCities*>& LivePanels() {
  static std::vector<TDBPanelCities*> panels;
  return panels;
}

void HookNewestPanel() {
  TDataModule2& atlas = DataModule2();
  if (LivePanels().empty()) {
    atlas.OnCityChange = nullptr;
    atlas.OnCityChangeData = nullptr;
    return;
  }
  atlas.OnCityChange = [](void* data) { static_cast<TDBPanelCities*>(data)->UpdateGmtLabel(); };
  atlas.OnCityChangeData = LivePanels().back();
}

TDataModule2* OpenAtlas() {
  TDataModule2& atlas = DataModule2();
  return atlas.IsOpen() ? &atlas : nullptr;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& glyph, int x, int y) {
  auto* b = NewFormChild<QToolButton>(parent, name, x, y, 30, 26);
  b->setText(glyph);
  return b;
}

}  // namespace

void SplitHoursMinutes(double hours, int& wholeHours, int& minutes) {
  const TAngleParts a = SplitAngle(hours, TShownTo::Minute);
  wholeHours = a.Degrees;
  minutes = a.Minutes;
}

QString GmtOffsetLabelText(double hours) {
  int h = 0, m = 0;
  SplitHoursMinutes(hours, h, m);
  // French typography puts a space before the colon, English none.
  const QString colon = IsEnglish() ? QStringLiteral(":") : QStringLiteral(" :");
  return QStringLiteral("GMT") + colon + QString::asprintf(hours >= 0 ? " %.2d:%.2d" : " -%.2d:%.2d", h, m);
}

TDBPanelCities::TDBPanelCities(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("TDBPanelCities1"));
  setFrameShape(QFrame::StyledPanel);
  resize(262, 330);
  ComboBox1 = NewFormChild<QComboBox>(this, "ComboBox1", 4, 4, 206, 24);
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setCompleter(nullptr);
  DBImage1 = NewFormChild<QLabel>(this, "DBImage1", 216, 4, 40, 30);
  DBImage1->setAlignment(Qt::AlignCenter);
  Edit2 = NewFormChild<QLineEdit>(this, "Edit2", 4, 34, 206, 24);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 4, 62, 254, 118);
  Label5 = NewFormChild<QLabel>(this, "Label5", 4, 184, 254, 18);
  Label2 = NewFormChild<QLabel>(this, "Label2", 4, 202, 254, 18);
  Label2->setTextFormat(Qt::PlainText);  // a city name, shown as typed
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);
  Label3 = NewFormChild<QLabel>(this, "Label3", 4, 220, 254, 18);
  Label4 = NewFormChild<QLabel>(this, "Label4", 4, 238, 254, 18);
  Label1 = NewFormChild<QLabel>(this, "Label1", 4, 256, 254, 18);
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 4, 276, 254, 20);
  SpeedButton1 = MakeToolButton(this, "SpeedButton1", QStringLiteral("✎"), 4, 300);
  SpeedButton2 = MakeToolButton(this, "SpeedButton2", QStringLiteral("✕"), 38, 300);
  SpeedButton6 = MakeToolButton(this, "SpeedButton6", QStringLiteral("⌖"), 72, 300);
  SpeedButton3 = MakeToolButton(this, "SpeedButton3", QStringLiteral("◍"), 106, 300);
  SpeedButton4 = MakeToolButton(this, "SpeedButton4", QStringLiteral("⌂"), 228, 300);

  // 1. Creation.
  SpeedButton1->setToolTip(GetResText(QStringLiteral("addcityb")));
  SpeedButton2->setToolTip(GetResText(QStringLiteral("deldata")));
  SpeedButton3->setToolTip(GetResText(QStringLiteral("whecity")));
  SpeedButton6->setToolTip(GetResText(QStringLiteral("hintbtn6")));
  SpeedButton4->setToolTip(GetResText(QStringLiteral("defcity1")));
  Label5->setText(Language() == LangEnglish ? QStringLiteral("Selected city") : QStringLiteral("Ville sélectionnée"));
  SetButtonsVisible(false);
  FillCountryCombo();
  // The prompt stands in the empty search field rather than as text to be erased.
  promptText_ = GetResText(QStringLiteral("Edit1pc"));
  Edit2->setPlaceholderText(promptText_);
  CheckBox1->setText(GetResText(QStringLiteral("cb1pc")));
  CheckBox1->setChecked(LongitudeInHours);
  Edit2->installEventFilter(this);
  ListBox1->setMouseTracking(true);

  connect(ComboBox1, &QComboBox::textActivated, this, [this] { Edit1Change(); });
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TDBPanelCities::CountryTyped);
  connect(Edit2, &QLineEdit::textChanged, this, [this] { ComboBox2Change(); });
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
    if (!searching_) ListBox1Click();
  });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(SpeedButton6, &QToolButton::clicked, this, [this] { PDJButton1Click(); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });

  LivePanels().push_back(this);
  TDataModule2* atlas = OpenAtlas();
  if (!atlas) return;
  const tcity defaultCity = ToCity(Vars.VillePredefine);
  if (!atlas->LocateCountryIndex(defaultCity.CountryNumber)) return;  // stays in setup state
  currentCountryName_ = atlas->CurrentCountryName();
  atlas->QueryAllCities();
  atlas->LocateCityOfRecord(defaultCity);
  setup_ = false;
  UpDateCities();
  Edit2->setText(defaultCity.CityName.trimmed());
  HookNewestPanel();
  UpdateGmtLabel();
}

TDBPanelCities::~TDBPanelCities() {
  auto& panels = LivePanels();
  panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
  if (DataModule2().OnCityChangeData == this || DataModule2().OnCityChangeData == nullptr) HookNewestPanel();
}

void TDBPanelCities::FillCountryCombo() {
  fillingCombo_ = true;
  ComboBox1->clear();
  if (TDataModule2* atlas = OpenAtlas()) {
    QStringList names = atlas->CountryNames();
    names.sort(Qt::CaseInsensitive);
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(ComboBox1->findText(atlas->CurrentCountryName()));
  }
  fillingCombo_ = false;
}

void TDBPanelCities::SelectCountryInCombo(const QString& name) {
  if (ComboBox1->currentText() == name) return;
  fillingCombo_ = true;
  const int k = ComboBox1->findText(name);
  if (k >= 0) ComboBox1->setCurrentIndex(k);
  else ComboBox1->setEditText(name);
  fillingCombo_ = false;
}

void TDBPanelCities::SetButtonsVisible(bool visible) {
  if (visible != buttonsVisible_) {
    buttonsVisible_ = visible;
    SpeedButton1->setVisible(visible);
    SpeedButton2->setVisible(visible);
    SpeedButton6->setVisible(visible);
    update();
  }
}

QString TDBPanelCities::SearchText() const { return Edit2->text(); }

void TDBPanelCities::GetCity(tcity& city) const {
  TDataModule2* atlas = OpenAtlas();
  city = atlas ? atlas->GetCurrentCity() : tcity{};
}

tcity TDBPanelCities::City() const {
  tcity c;
  GetCity(c);
  return c;
}

// Typing in the country box completes the typed beginning with the first country of the
// list (names in the edition's language, accents and case aside) that begins with it; the
// completed end stays selected, so that the next letter typed replaces it.
void TDBPanelCities::CountryTyped(const QString& text) {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas || fillingCombo_ || text.trimmed().isEmpty()) return;
  const QString wanted = NormalizeCityName(text);
  int found = -1;
  for (int k = 0; k < ComboBox1->count() && found < 0; ++k)
    if (NormalizeCityName(ComboBox1->itemText(k)).startsWith(wanted)) found = k;
  if (found < 0) return;
  const QString name = ComboBox1->itemText(found);
  fillingCombo_ = true;
  ComboBox1->setCurrentIndex(found);
  fillingCombo_ = false;
  Edit1Change();
  QLineEdit* edit = ComboBox1->lineEdit();
  fillingCombo_ = true;
  edit->setText(name);
  edit->setSelection(int(name.size()), int(text.size()) - int(name.size()));
  fillingCombo_ = false;
}

void TDBPanelCities::Edit1Change() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas || fillingCombo_) return;
  const QString text = ComboBox1->currentText();
  if (!text.isEmpty() && NormalizeCityName(text) != NormalizeCityName(currentCountryName_))
    currentCountryName_ = NormalizeCityName(text);
  if (!atlas->Countries().empty() && atlas->LocateCountryByPrefix(currentCountryName_)) {
    currentCountryName_ = atlas->CurrentCountryName();
    SelectCountryInCombo(currentCountryName_);
    if (currentCountryName_ != g_lastLoadedCountry) {
      UpDateCities();
      g_lastLoadedCountry = currentCountryName_;
      Edit2->blockSignals(true);
      Edit2->clear();
      Edit2->blockSignals(false);
      ListBox1->clear();
      foundIndexes_.clear();
    }
  }
  ReloadRegionNames();
  ShowFlag();
  ShowCityDetails();
  UpdateGmtLabel();
  emit cityChanged();
}

void TDBPanelCities::ReloadRegionNames() {
  TDataModule2* atlas = OpenAtlas();
  regionNames_ = atlas ? atlas->RegionNamesOf(atlas->CurrentCountryTableName()) : QHash<QString, QString>{};
}

void TDBPanelCities::UpDateCities() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas || atlas->CurrentCountryTableName().isEmpty()) return;
  const tcity keep = atlas->GetCurrentCity();
  atlas->QueryAllCities();
  atlas->LocateCityOfRecord(keep);
  ReloadRegionNames();
  ShowFlag();
  Edit2->setText(atlas->CurrentCityName().trimmed());
}

void TDBPanelCities::ComboBox2Change() {
  TDataModule2* atlas = OpenAtlas();
  const QString text = Edit2->text();
  const QString folded = NormalizeCityName(text);
  if (!atlas || folded.isEmpty() || text == promptText_ || searching_) return;
  searching_ = true;
  atlas->QueryCitiesByPrefix(folded);
  ListBox1->setUpdatesEnabled(false);
  ListBox1->clear();
  foundIndexes_.clear();
  for (const TCityRow& row : atlas->CityRows()) {
    foundIndexes_.push_back(row.indx);
    const QString entry = row.NameCity.trimmed() + QStringLiteral(" (") + regionNames_.value(row.Region) + QLatin1Char(')');
    auto* item = new QListWidgetItem(entry, ListBox1);
    item->setToolTip(entry);
  }
  ListBox1->setUpdatesEnabled(true);
  Edit2->setCursorPosition(Edit2->text().size());
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  searching_ = false;
  ListBox1Click();
}

void TDBPanelCities::ListBox1Click() {
  TDataModule2* atlas = OpenAtlas();
  const int row = ListBox1->currentRow();
  if (atlas && row >= 0 && row < int(foundIndexes_.size())) atlas->LocateCityByIndx(foundIndexes_[size_t(row)]);
  ShowCityDetails();
  UpdateGmtLabel();
  emit cityChanged();
}

void TDBPanelCities::ShowCityDetails() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas || !atlas->HasCurrentCity()) {
    Label2->clear();
    Label3->clear();
    Label4->clear();
    return;
  }
  const tcity c = atlas->GetCurrentCity();
  atlas->RegionLabelOfCurrentCity();
  Label2->setText(c.CityName + QStringLiteral(" - ") + atlas->CurrentRegionName());
  Label3->setText(LatitudeToStr(c.Latitude));
  Label4->setText(CheckBox1->isChecked() ? LongitudeHoursStr(c.Longitude) : LongitudeToStr(c.Longitude));
}

void TDBPanelCities::ShowFlag() {
  TDataModule2* atlas = OpenAtlas();
  DBImage1->setPixmap(atlas ? CountryFlag(atlas->CurrentCountryIso(), DBImage1->size()) : QPixmap());
}

void TDBPanelCities::SetDateJD(double jd) {
  if (jd == dateJd_) return;
  dateJd_ = jd;
  UpdateGmtLabel();
}

void TDBPanelCities::UpdateGmtLabel() {
  TDataModule2* atlas = OpenAtlas();
  if (setup_ || !atlas || !atlas->HasCurrentCity()) return;
  const double day = std::max(dateJd_, 1721057.5);
  const tcity city = atlas->GetCurrentCity();
  if (cacheValid_ && day == cachedDay_ && city.Indx == cachedIndx_) return;
  // -30: no special zone applies.
  const double hours = atlas->ZoneOffsetOfCity(city, EqTimeOfJulDay, -30.0, day);
  if (!std::isfinite(hours)) return;
  // The atlas counts west positive; the label shows the offset east positive.
  const QString text = GmtOffsetLabelText(-hours);
  if (Label1->text() != text) Label1->setText(text);
  cachedDay_ = day;
  cachedIndx_ = city.Indx;
  cacheValid_ = true;
}

void TDBPanelCities::ShowCity(const tcity& city, bool longitudeAsTime) {
  TDataModule2* atlas = OpenAtlas();
  if (CheckBox1->isChecked() != longitudeAsTime) {
    CheckBox1->setChecked(longitudeAsTime);
    if (atlas) atlas->SetLongitudeInHours(longitudeAsTime);
  }
  if (!atlas) return;
  atlas->OpenCountries();
  atlas->SelectCountry(city.CountryNumber);
  currentCountryName_ = atlas->CurrentCountryName();
  g_lastLoadedCountry = currentCountryName_;
  SelectCountryInCombo(currentCountryName_);
  UpDateCities();
  Edit2->blockSignals(true);
  Edit2->setText(city.CityName);
  Edit2->blockSignals(false);
  ComboBox2Change();
  SelectFoundCity(city.Indx);
}

void TDBPanelCities::SelectFoundCity(int indx) {
  TDataModule2* atlas = OpenAtlas();
  if (atlas && indx >= 0) {
    // The city itself, even when several share its name.
    atlas->LocateCityRow(QString(), indx);
    const auto it = std::find(foundIndexes_.begin(), foundIndexes_.end(), indx);
    if (it != foundIndexes_.end()) {
      searching_ = true;
      ListBox1->setCurrentRow(int(it - foundIndexes_.begin()));
      searching_ = false;
    }
  }
  ShowCityDetails();
  UpdateGmtLabel();
  emit cityChanged();
}

void TDBPanelCities::CheckBox1Click() {
  if (TDataModule2* atlas = OpenAtlas()) atlas->SetLongitudeInHours(CheckBox1->isChecked());
  UpdateGmtLabel();
  ShowCityDetails();
}

void TDBPanelCities::SpeedButton1Click() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas) return;
  const tcity a = atlas->GetCurrentCity();
  TDlgAddModifiyCity dlg(this, a, false);
  if (dlg.exec() == QDialog::Accepted) {
    tcity b = dlg.EditedCity();
    if (b.CountryNumber <= 0) b.CountryNumber = int16_t(atlas->CurrentCountryIndex());
    g_lastLoadedCountry.clear();
    ShowCity(b, CheckBox1->isChecked());
  } else {
    ShowCity(a, CheckBox1->isChecked());
  }
}

void TDBPanelCities::SpeedButton2Click() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas || !atlas->HasCurrentCity()) return;
  const tcity c = atlas->GetCurrentCity();
  if (AskYesNo(FormatResText(QStringLiteral("DBEraseCity"), c.CityName)) != mrYes) return;
  // The city's zone history is left as it is: other cities may follow the same zone.
  if (!atlas->DeleteCity(c.Indx)) return;
  g_lastLoadedCountry.clear();
  UpDateCities();
  emit cityChanged();
}

void TDBPanelCities::SpeedButton3Click() {
  // The map is drawn by the program itself: no connection is needed.
  if (!DataModule2().HasCurrentCity()) return;
  const tcity shown = City();
  ShowCityOnWorldMap(shown, window());
  // The map moves the atlas: the panel shows its own town again.
  ShowCity(shown, CheckBox1->isChecked());
}

void TDBPanelCities::PDJButton1Click() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas) return;
  TDlgSearchCoodsCity dlg(this, atlas->GetCurrentCity(), CheckBox1->isChecked());
  if (dlg.exec() == QDialog::Accepted) {
    const tcity found = dlg.ResultCity();
    Edit2->setText(found.CityName);
    SelectFoundCity(found.Indx);
  }
}

void TDBPanelCities::SpeedButton4Click() {
  TDataModule2* atlas = OpenAtlas();
  if (!atlas || !atlas->HasCurrentCity()) return;
  if (AskYesNo(GetResText(QStringLiteral("defaultcity"))) != mrYes) return;
  Vars.VillePredefine = FromCity(atlas->GetCurrentCity());
}

bool TDBPanelCities::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit2 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
    ListBox1->setFocus();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void InstallAtlasDialogs() {
  // A place found on the web and missing from the atlas is confirmed in the add-a-city dialog.
  InstallNewCityConfirmation([](tcity& city) {
    TDlgAddModifiyCity dlg(QApplication::activeWindow(), city, false);
    if (dlg.exec() != QDialog::Accepted) return false;
    city = dlg.EditedCity();
    return true;
  });
}
