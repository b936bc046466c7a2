#include "analysis/gui/DlgOptionsRs.h"
#include "foundation/gui/FileDialogs.h"

#include "analysis/CityList.h"
#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"

#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kSection = QStringLiteral("ASTRO");

// The divisional charts of the nine favoured domains, in the dialog's order.
constexpr int kDomainCharts[9] = {9, 8, 5, 1, 3, 12, 6, 4, 16};

// The ISO 3166 codes of the countries of Europe the "Europe only" button ticks.
const QSet<QString>& EuropeCodes() {
  static const QSet<QString> codes = {
      "AD", "AL", "AT", "BA", "BE", "BG", "BY", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FO", "FR",
      "GB", "GI", "GR", "HR", "HU", "IE", "IM", "IS", "IT", "JE", "GG", "LI", "LT", "LU", "LV", "MC", "MD",
      "ME", "MK", "MT", "NL", "NO", "PL", "PT", "RO", "RS", "SE", "SI", "SK", "SM", "UA", "VA", "XK", "AX"};
  return codes;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

QString ListFolder() { return QFileInfo(LangResPath(QStringLiteral("x"))).absolutePath(); }

}  // namespace

TLocateRsSettings TLocateRsSettings::Read() {
  const TIniFile ini(ConfigAppIniPath());
  TLocateRsSettings s;
  s.ListFile = ini.ReadString(kSection, QStringLiteral("SpecialListCities_Loclisation"), s.ListFile);
  s.UseList = ini.ReadBool(kSection, QStringLiteral("UseSpecialList_Localisation"), s.UseList);
  s.Sidereal = ini.ReadBool(kSection, QStringLiteral("UseSideral_Localisation"), s.Sidereal);
  s.Tropical = ini.ReadBool(kSection, QStringLiteral("UseTropical_Localisation"), s.Tropical);
  s.ImportantOnly = ini.ReadBool(kSection, QStringLiteral("ImportantCities"), s.ImportantOnly);
  return s;
}

bool TLocateRsSettings::Write() const {
  TIniFile ini(ConfigAppIniPath());
  ini.WriteString(kSection, QStringLiteral("SpecialListCities_Loclisation"), ListFile);
  ini.WriteBool(kSection, QStringLiteral("UseSpecialList_Localisation"), UseList);
  ini.WriteBool(kSection, QStringLiteral("UseSideral_Localisation"), Sidereal);
  ini.WriteBool(kSection, QStringLiteral("UseTropical_Localisation"), Tropical);
  ini.WriteBool(kSection, QStringLiteral("ImportantCities"), ImportantOnly);
  return ini.UpdateFile();
}

bool EnsureDefaultCityList(const QString& path) {
  if (QFileInfo::exists(path)) return true;
  TDataModule2& atlas = DataModule2();
  if (!atlas.IsOpen()) return false;
  QStringList lines;
  const std::vector<TCountryRow> countries = atlas.Countries();
  for (const TCountryRow& country : countries) {
    if (!country.pctry) continue;
    atlas.SelectCountry(country.IndexCountry);
    atlas.QueryAllCities();
    for (const TCityRow& row : atlas.CityRows())
      if (row.PPL == QLatin1String("PPLC")) {
        QString name = row.NameCity.trimmed();
        name.replace(u',', QChar(0x00B8));
        lines << CityLineText(name, row.indx, country.IndexCountry);
      }
  }
  return !lines.isEmpty() && WriteCityListFile(path, lines);
}

// ---- Options ----

TDlgOptionsLocateRS::TDlgOptionsLocateRS(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgOptionsLocateRS"));
  setWindowTitle(QString::fromUtf8("Localisation de la révolution solaire"));
  auto* root = new QVBoxLayout(this);
  Label1 = Named(new QLabel(QString::fromUtf8("Cette fonction analyse la révolution solaire et indique le lieu où "
                                              "passer l'anniversaire pour rendre l'année optimale, selon les "
                                              "priorités."),
                            this),
                 "Label1");
  Label1->setWordWrap(true);
  root->addWidget(Label1);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(Named(new QLabel(QString::fromUtf8("Pays à explorer"), this), "Label2"));
  CheckListBox2 = Named(new QListWidget(this), "CheckListBox2");
  left->addWidget(CheckListBox2);
  auto* countryButtons = new QHBoxLayout;
  Button4 = NamedButton(this, "Button4", QString::fromUtf8("Tout cocher"));
  Button5 = NamedButton(this, "Button5", QString::fromUtf8("Tout décocher"));
  Button6 = NamedButton(this, "Button6", QString::fromUtf8("Uniquement Europe"),
                        QString::fromUtf8("Sélectionner uniquement les pays d'Europe"));
  for (QPushButton* b : {Button4, Button5, Button6}) countryButtons->addWidget(b);
  left->addLayout(countryButtons);
  columns->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(Named(new QLabel(QString::fromUtf8("Domaines privilégiés"), this), "Label3"));
  CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
  right->addWidget(CheckListBox1);
  auto* yearRow = new QHBoxLayout;
  yearRow->addWidget(Named(new QLabel(QString::fromUtf8("Analyser la RS pour l'année"), this), "Label4"));
  UpDown1 = Named(new QSpinBox(this), "UpDown1");
  UpDown1->setRange(-5400, 5400);
  yearRow->addWidget(UpDown1);
  right->addLayout(yearRow);
  CheckBox1 = Named(new QCheckBox(QString::fromUtf8("Analyser en mode sidéral"), this), "CheckBox1");
  CheckBox2 = Named(new QCheckBox(QString::fromUtf8("Analyser en mode tropical"), this), "CheckBox2");
  CheckBox3 = Named(new QCheckBox(QString::fromUtf8("Utiliser une liste des villes "), this), "CheckBox3");
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  Button8 = NamedButton(this, "Button8", QString::fromUtf8("Editer"),
                        QString::fromUtf8("Editer la liste sélectionnée ou créer une nouvelle liste à partir des "
                                          "pays sélectionnés"));
  CheckBox4 = Named(new QCheckBox(QString::fromUtf8("Uniquement les villes importantes"), this), "CheckBox4");
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, CheckBox2, CheckBox3, ListBox1, Button8, CheckBox4})
    right->addWidget(w);
  columns->addLayout(right);
  root->addLayout(columns);
  auto* buttons = new QHBoxLayout;
  Button1 = NamedButton(this, "Button1", QStringLiteral("OK"));
  Button2 = NamedButton(this, "Button2", QStringLiteral("Annuler"));
  Button3 = NamedButton(this, "Button3", QStringLiteral("&Aide"));
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  root->addLayout(buttons);
  Button1->setDefault(true);

  connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // "Annuler" saves nothing.
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::BestPlace); });
  FormCreate();
}

void TDlgOptionsLocateRS::FormCreate() {
  TranslateForm(this);
  UpDown1->setValue(Vars.EventsYear);
  CheckListBox1->clear();
  for (int i = 0; i < 9; ++i) {
    auto* item = new QListWidgetItem(DivChartName(kDomainCharts[i]), CheckListBox1);
    item->setCheckState(Vars.LocateCityRsOptions[i] ? Qt::Checked : Qt::Unchecked);
  }
  TDataModule2& atlas = DataModule2();
  CheckListBox2->clear();
  if (atlas.IsOpen()) {
    atlas.LoadCountriesArray();
    for (const TRecCountries& c : atlas.TArrayCountries) {
      if (c.IndexCountry < 1) break;
      auto* item = new QListWidgetItem(c.Name.trimmed(), CheckListBox2);
      item->setData(Qt::UserRole, c.IndexCountry);
      item->setCheckState(c.usedInRS ? Qt::Checked : Qt::Unchecked);
    }
  }
  const TLocateRsSettings s = TLocateRsSettings::Read();
  ListFile = s.ListFile;
  CheckBox1->setChecked(s.Sidereal);
  CheckBox2->setChecked(s.Tropical);
  CheckBox3->setChecked(s.UseList);
  CheckBox4->setChecked(s.ImportantOnly);
  // The list is named as the list box names it, without the file's extension.
  CheckBox3->setText(FormatResText(QStringLiteral("dlgoprsul"), QFileInfo(ListFile).completeBaseName()));
  FillListNames();
  CheckBox3Click();
}

void TDlgOptionsLocateRS::FillListNames() {
  const QString defaultList = QDir(ListFolder()).filePath(DefaultCityListName());
  EnsureDefaultCityList(defaultList);
  ListBox1->blockSignals(true);
  ListBox1->clear();
  const QStringList files = QDir(ListFolder()).entryList({QStringLiteral("*.ListLocate")}, QDir::Files, QDir::Name);
  // The names are shown without extension; a stored name with one matches too.
  const QString wanted = QFileInfo(ListFile).completeBaseName();
  for (const QString& f : files) {
    auto* item = new QListWidgetItem(QFileInfo(f).completeBaseName(), ListBox1);
    if (item->text() == wanted) ListBox1->setCurrentItem(item);
  }
  ListBox1->blockSignals(false);
}

void TDlgOptionsLocateRS::CheckBox3Click() {
  const bool list = CheckBox3->isChecked();
  ListBox1->setEnabled(list);
  for (QWidget* w : std::initializer_list<QWidget*>{Button4, Button5, Button6, CheckBox4, CheckListBox2})
    w->setEnabled(!list);
}

void TDlgOptionsLocateRS::ListBox1Click() {
  if (!ListBox1->currentItem()) return;
  ListFile = ListBox1->currentItem()->text();
  CheckBox3->setText(FormatResText(QStringLiteral("dlgoprsul"), ListFile));
}

void TDlgOptionsLocateRS::Button4Click() {
  for (int i = 0; i < CheckListBox2->count(); ++i) CheckListBox2->item(i)->setCheckState(Qt::Checked);
}

void TDlgOptionsLocateRS::Button5Click() {
  for (int i = 0; i < CheckListBox2->count(); ++i) CheckListBox2->item(i)->setCheckState(Qt::Unchecked);
}

void TDlgOptionsLocateRS::Button6Click() {
  TDataModule2& atlas = DataModule2();
  QSet<int> europe;
  for (const TCountryRow& c : atlas.Countries())
    if (EuropeCodes().contains(c.ISO.trimmed().toUpper())) europe.insert(c.IndexCountry);
  for (int i = 0; i < CheckListBox2->count(); ++i) {
    QListWidgetItem* item = CheckListBox2->item(i);
    item->setCheckState(europe.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  }
}

int TDlgOptionsLocateRS::Year() const { return UpDown1->value(); }

int TDlgOptionsLocateRS::TickedCountries() const {
  int n = 0;
  for (int i = 0; i < CheckListBox2->count(); ++i) n += CheckListBox2->item(i)->checkState() == Qt::Checked;
  return n;
}

TLocateRsSettings TDlgOptionsLocateRS::Settings() const {
  TLocateRsSettings s;
  s.UseList = CheckBox3->isChecked();
  s.ListFile = s.UseList ? WithCityListExtension(ListFile) : QString();
  s.Sidereal = CheckBox1->isChecked();
  s.Tropical = CheckBox2->isChecked();
  s.ImportantOnly = CheckBox4->isChecked();
  return s;
}

void TDlgOptionsLocateRS::Button1Click() {
  bool anyDomain = false;
  for (int i = 0; i < CheckListBox1->count(); ++i) anyDomain |= CheckListBox1->item(i)->checkState() == Qt::Checked;
  // Nothing is written when the search cannot run.
  if (!anyDomain) {
    ShowErrorBox(GetResText(QStringLiteral("loc_nodomain")));
    return;
  }
  if (!CheckBox3->isChecked() && TickedCountries() == 0) {
    ShowErrorBox(GetResText(QStringLiteral("loc_nocountry")));
    return;
  }
  Vars.EventsYear = int16_t(UpDown1->value());
  for (int i = 0; i < 9; ++i) Vars.LocateCityRsOptions[i] = CheckListBox1->item(i)->checkState() == Qt::Checked;
  TDataModule2& atlas = DataModule2();
  if (atlas.IsOpen()) {
    for (int i = 0; i < CheckListBox2->count() && i < int(atlas.TArrayCountries.size()); ++i)
      atlas.TArrayCountries[i].usedInRS = CheckListBox2->item(i)->checkState() == Qt::Checked;
    atlas.SaveCountriesUsedInRs();
  }
  Settings().Write();
  accept();
}

void TDlgOptionsLocateRS::Button8Click() {
  TDlgEditCityList editor(this);
  if (CheckBox3->isChecked() && !ListFile.isEmpty()) {
    editor.LoadFrom(QDir(ListFolder()).filePath(WithCityListExtension(ListFile)));
  } else {
    editor.FilePath = QDir(ListFolder()).filePath(GetResText(QStringLiteral("loc_newlist")) + kCityListExtension);
    editor.Label1->setText(QFileInfo(editor.FilePath).fileName());
    if (CheckBox4->isChecked()) {
      TDataModule2& atlas = DataModule2();
      for (int i = 0; i < CheckListBox2->count(); ++i) {
        if (CheckListBox2->item(i)->checkState() != Qt::Checked) continue;
        const int country = CheckListBox2->item(i)->data(Qt::UserRole).toInt();
        atlas.SelectCountry(country);
        atlas.QueryAllCities();
        for (const TCityRow& row : atlas.CityRows())
          if (row.PPL == QLatin1String("PPLC") || row.PPL == QLatin1String("PPLA") || row.PPL == QLatin1String("PPLA2"))
            editor.ListBox1->addItem(CityLineText(row.NameCity.trimmed(), row.indx, country));
      }
      editor.Modified = editor.ListBox1->count() > 0;
    }
  }
  // The list the editor wrote, by "Ok" or by the save that "Annuler" asks for a modified
  // list, becomes the chosen one; a list left unsaved changes nothing.
  editor.exec();
  if (!editor.Saved) return;
  ListFile = QFileInfo(editor.FilePath).completeBaseName();
  CheckBox3->setChecked(true);
  CheckBox3->setText(FormatResText(QStringLiteral("dlgoprsul"), ListFile));
  FillListNames();
}

// ---- City-list editor ----

TDlgEditCityList::TDlgEditCityList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgEditCityList"));
  setWindowTitle(QStringLiteral("Liste des villes"));
  auto* root = new QVBoxLayout(this);
  auto* top = Named(new QFrame(this), "Panel1");
  auto* topRow = new QHBoxLayout(top);
  Label1 = Named(new QLabel(top), "Label1");
  topRow->addWidget(Label1, 1);
  Button1 = NamedButton(top, "Button1", QStringLiteral("Sauver"), QStringLiteral("Sauvegarder la liste des villes"));
  Button2 = NamedButton(top, "Button2", QStringLiteral("Trier par pays"), QString::fromUtf8("Trier en fonction du nom du pays"));
  Button4 = NamedButton(top, "Button4", QStringLiteral("Effacer de la liste"),
                        QString::fromUtf8("Effacer la ou les villes sélectionnées"));
  Button5 = NamedButton(top, "Button5", QString::fromUtf8("▲"), QString::fromUtf8("Déplacer la ligne vers le haut"));
  Button6 = NamedButton(top, "Button6", QString::fromUtf8("▼"), QString::fromUtf8("Déplacer la ligne vers le bas"));
  Button3 = NamedButton(top, "Button3", QStringLiteral("Ajouter ville"),
                        QString::fromUtf8("Ajouter la ville sélectionnée ci-dessous"));
  Button7 = NamedButton(top, "Button7", QStringLiteral("Vider la liste"), QString::fromUtf8("Vider la liste entière"));
  for (QPushButton* b : {Button1, Button2, Button4, Button5, Button6, Button3, Button7}) topRow->addWidget(b);
  root->addWidget(top);
  auto* middle = new QHBoxLayout;
  TDBPanelCities1 = Named(new TDBPanelCities(this), "TDBPanelCities1");
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  middle->addWidget(TDBPanelCities1);
  middle->addWidget(ListBox1, 1);
  root->addLayout(middle);
  auto* bottom = Named(new QFrame(this), "Panel2");
  auto* bottomRow = new QHBoxLayout(bottom);
  Button8 = NamedButton(bottom, "Button8", QStringLiteral("Annuler"));
  Button9 = NamedButton(bottom, "Button9", QStringLiteral("Ok"));
  bottomRow->addStretch();
  bottomRow->addWidget(Button8);
  bottomRow->addWidget(Button9);
  root->addWidget(bottom);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(Button8, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  TranslateForm(this);
  if (DataModule2().IsOpen()) CountryNames = DataModule2().ListCountries();
}

TDlgEditCityList::~TDlgEditCityList() = default;

void TDlgEditCityList::LoadFrom(const QString& path) {
  FilePath = path;
  Label1->setText(QFileInfo(path).fileName());
  ListBox1->clear();
  if (const std::optional<QStringList> lines = ReadCityListFile(path)) ListBox1->addItems(*lines);
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  Modified = false;
}

void TDlgEditCityList::ListBox1Click() {
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item || !DataModule2().IsOpen()) return;
  const std::optional<TCityLine> line = ParseCityLine(item->text());
  if (!line) return;
  // The city of the line in the panel: its country, its cities, the city itself made the
  // atlas's current one (the line's index tells it from others of the same name). Names
  // of lists built from the atlas carry "¸" where the atlas has a comma.
  tcity city;
  city.CityName = QString(line->Name).replace(QChar(0x00B8), u',').trimmed();
  city.Indx = line->CityIndex;
  city.CountryNumber = int16_t(line->CountryNumber);
  TDBPanelCities1->ShowCity(city, TDBPanelCities1->CheckBox1->isChecked());
}

bool TDlgEditCityList::SaveTo(const QString& path) {
  QStringList lines;
  for (int i = 0; i < ListBox1->count(); ++i) lines << ListBox1->item(i)->text();
  QString error;
  if (!WriteCityListFile(path, lines, &error)) {
    ShowErrorBox(error);
    return false;
  }
  FilePath = path;
  Label1->setText(QFileInfo(path).fileName());
  Modified = false;
  Saved = true;
  return true;
}

void TDlgEditCityList::Button1Click() {
  const QString path = AskSaveFileName(this, windowTitle(), FilePath,
                                                    GetResText(QStringLiteral("loc_listfilter")) + " (*.ListLocate)");
  if (!path.isEmpty()) SaveTo(WithCityListExtension(path));
}

void TDlgEditCityList::Button2Click() {
  auto countryOf = [this](const QString& line) {
    const std::optional<TCityLine> l = ParseCityLine(line);
    const QString prefix = QString::number(l ? l->CountryNumber : 0) + u'=';
    for (const QString& c : CountryNames)
      if (c.startsWith(prefix)) return c.mid(prefix.size());
    return QString();
  };
  QStringList lines;
  for (int i = 0; i < ListBox1->count(); ++i) lines << ListBox1->item(i)->text();
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) {
    return collator.compare(countryOf(a) + u'-' + a.section(u',', 0, 0), countryOf(b) + u'-' + b.section(u',', 0, 0)) < 0;
  });
  ListBox1->clear();
  ListBox1->addItems(lines);
  Modified = true;
}

void TDlgEditCityList::Button3Click() {
  const tcity city = DataModule2().GetCurrentCity();
  if (city.CityName.isEmpty()) return;
  const QString line = CityLineText(city.CityName, city.Indx, city.CountryNumber);
  const int row = ListBox1->currentRow();
  if (row < 0)
    ListBox1->addItem(line);
  else
    ListBox1->insertItem(row, line);
  Modified = true;
}

void TDlgEditCityList::Button4Click() {
  for (int i = ListBox1->count() - 1; i >= 0; --i)
    if (ListBox1->item(i)->isSelected()) delete ListBox1->takeItem(i);
  Modified = true;
}

void TDlgEditCityList::Button5Click() {
  const int row = ListBox1->currentRow();
  if (row > 0) {
    ListBox1->insertItem(row - 1, ListBox1->takeItem(row));
    ListBox1->setCurrentRow(row - 1);
  }
  Modified = true;
}

void TDlgEditCityList::Button6Click() {
  const int row = ListBox1->currentRow();
  if (row >= 0 && row < ListBox1->count() - 1) {
    ListBox1->insertItem(row + 1, ListBox1->takeItem(row));
    ListBox1->setCurrentRow(row + 1);
  }
  Modified = true;
}

void TDlgEditCityList::Button7Click() {
  ListBox1->clear();
  Modified = true;
}

void TDlgEditCityList::Button9Click() {
  if (SaveTo(FilePath)) accept();
}

void TDlgEditCityList::reject() {
  if (Modified) Button1Click();
  QDialog::reject();
}
