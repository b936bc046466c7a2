#include "transits/gui/ConfigFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/SmallDialogs.h"
#include "transits/TransitOptions.h"

namespace {

const QString kForbidden = QStringLiteral(",.:;[]{}");

QString CutExtension(QString name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot >= 0 ? name.left(dot) : name;
}

QPushButton* NewButton(QWidget* owner, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, owner);
  b->setObjectName(QLatin1String(name));
  return b;
}

QLabel* NewLabel(QWidget* owner, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, owner);
  l->setObjectName(QLatin1String(name));
  return l;
}

// The background picture behind the controls, stretched over the form.
QLabel* NewBackground(QWidget* owner) {
  auto* image = new QLabel(owner);
  image->setObjectName(QStringLiteral("Image1"));
  image->setScaledContents(true);
  LoadFormBackground(image);
  image->lower();
  return image;
}

QString FolderFile(const QString& name, const QString& extension) { return LanguageFolder() + name + extension; }

// Sends a settings file to the desktop trash; a file the system keeps is said so.
bool MoveConfigToTrash(const QString& name, const QString& extension) {
  const QString path = FolderFile(name, extension);
  if (QFile::moveToTrash(path)) return true;
  ShowErrorBox(FormatResText(QStringLiteral("cfgnotrash"), name + extension));
  return false;
}

}  // namespace

namespace ConfigFileNames {

QString ReplaceForbidden(QString name) {
  for (QChar& c : name)
    if (kForbidden.contains(c)) c = u'_';
  return name;
}

QStringList Listed(const QString& mask) {
  QStringList names;
  for (const QFileInfo& fi : QDir(LanguageFolder()).entryInfoList({mask}, QDir::Files, QDir::Name))
    names << CutExtension(fi.fileName());
  return names;
}

bool AskAndRename(const QString& from, const QString& extension) {
  QString to = from;
  if (!InputQueryDlg(GetResText(QStringLiteral("renf")), GetResText(QStringLiteral("renn1")), to)) return false;
  to = ReplaceForbidden(to.trimmed());
  if (to.isEmpty() || to == from) return false;
  // The new name stays a plain name of the folder and never replaces another file.
  if (to.contains(u'/') || to.contains(u'\\') || to.startsWith(u'.')) {
    ShowErrorBox(FormatResText(QStringLiteral("cfgbadname"), to));
    return false;
  }
  if (QFileInfo::exists(FolderFile(to, extension))) {
    ShowErrorBox(FormatResText(QStringLiteral("cfgexists"), to + extension));
    return false;
  }
  if (!QFile::rename(FolderFile(from, extension), FolderFile(to, extension))) {
    ShowErrorBox(FormatResText(QStringLiteral("cfgnorename"), from + extension));
    return false;
  }
  return true;
}

}  // namespace ConfigFileNames

// ---- Save ----

TDlgSavePreferencesListTransits::TDlgSavePreferencesListTransits(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgSavePreferencesListTransits"));
  setWindowTitle(QStringLiteral("Sauver les préférences d'affichage de la liste des transits"));
  Image1 = NewBackground(this);
  Label1 = NewLabel(this, "Label1", QStringLiteral("Nom de configuration (au choix)"));
  Label2 = NewLabel(this, "Label2", QStringLiteral("Autre(s) fichier(s)  : "));
  Label3 = NewLabel(this, "Label3", QStringLiteral("Sauvegarde"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSortingEnabled(true);
  Button1 = NewButton(this, "Button1", QStringLiteral("OK"));
  Button1->setDefault(true);
  Button2 = NewButton(this, "Button2", QStringLiteral("Annuler"));
  Button4 = NewButton(this, "Button4", QStringLiteral("Renommer"));
  PDJButton1 = NewButton(this, "PDJButton1", QStringLiteral("Effacer"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label3, 0, 0, 1, 2);
  grid->addWidget(Label1, 1, 0, 1, 2);
  grid->addWidget(Edit1, 2, 0, 1, 2);
  grid->addWidget(Label2, 3, 0, 1, 2);
  grid->addWidget(ListBox1, 4, 0, 4, 1);
  grid->addWidget(Button1, 4, 1);
  grid->addWidget(Button2, 5, 1);
  grid->addWidget(Button4, 6, 1);
  grid->addWidget(PDJButton1, 7, 1);
  TranslateForm(this);

  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (item && item->text() != QLatin1String("defaut")) Edit1->setText(item->text());
  });
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString typed = ConfigFileNames::ReplaceForbidden(text);
    if (typed == text) return;
    const int at = Edit1->cursorPosition();
    Edit1->setText(typed);
    Edit1->setCursorPosition(at);
  });
  connect(Button1, &QPushButton::clicked, this, &TDlgSavePreferencesListTransits::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button4, &QPushButton::clicked, this, &TDlgSavePreferencesListTransits::Button4Click);
  connect(PDJButton1, &QPushButton::clicked, this, &TDlgSavePreferencesListTransits::PDJButton1Click);
}

void TDlgSavePreferencesListTransits::FillFileList(const QString& current, const QString& mask) {
  ListBox1->clear();
  ListBox1->addItems(ConfigFileNames::Listed(mask));
  if (current.isEmpty() || ListBox1->count() == 0) return;
  const QString name = CutExtension(QFileInfo(current).fileName());
  const QList<QListWidgetItem*> found = ListBox1->findItems(name, Qt::MatchFixedString);
  if (!found.isEmpty()) ListBox1->setCurrentItem(found.first());
  Edit1->setText(name);
}

bool TDlgSavePreferencesListTransits::IsReplaceable(const QString& name) const {
  const QString base = CutExtension(name.toLower());
  QStringList reserved = {QStringLiteral("defaut"), QStringLiteral("default"), QStringLiteral("orbesoccidentales"),
                          GetResText(QStringLiteral("charttypetrad")).toLower()};
  for (int i = 1; i <= 7; ++i) reserved << GetResText(QStringLiteral("crt%1").arg(i)).toLower();
  const QString ext = Extension.toLower();
  if (ext == QLatin1String(".cop"))
    reserved << QStringList{"orbes", "natal", "rs", "stat", "transits"};
  else if (ext == QLatin1String(".ptg"))
    reserved << QStringList{QStringLiteral("planètes classiques"), QStringLiteral("transits"), QStringLiteral("lentes")};
  // The program's own files of every kind, the month calendar's selection among them.
  if (!reserved.contains(base) && !TOptionsTransits::IsReservedConfig(name, Extension)) return true;
  ShowErrorBox(FormatResText(QStringLiteral("pref3"), name));
  return false;
}

void TDlgSavePreferencesListTransits::Button1Click() {
  if (Edit1->text().isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("pref1")));
    return;
  }
  QString name = Edit1->text().trimmed().toLower();
  const QString ext = Extension.toLower();
  if (!ext.isEmpty() && name.endsWith(ext)) name.chop(ext.size());
  if (name == QLatin1String("defaut") || name == QLatin1String("default")) {
    ShowErrorBox(GetResText(QStringLiteral("pref2")));
    Edit1->clear();
    return;
  }
  name = ConfigFileNames::ReplaceForbidden(name);
  // Slashes would name a file outside the folder.
  name.replace(u'/', u'_').replace(u'\\', u'_');
  ChosenName = name + Extension;
  accept();
}

void TDlgSavePreferencesListTransits::PDJButton1Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  const QString name = item->text();
  if (!IsReplaceable(name)) return;
  if (AskYesNo(FormatResText(QStringLiteral("inbin"), name)) != mrYes) return;
  MoveConfigToTrash(name, Extension);
  FillFileList(QString(), QStringLiteral("*") + Extension);
  Edit1->clear();
}

void TDlgSavePreferencesListTransits::Button4Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  const QString name = item->text();
  if (!IsReplaceable(name)) return;
  if (!ConfigFileNames::AskAndRename(name, Extension)) return;
  FillFileList(QString(), QStringLiteral("*") + Extension);
  Edit1->clear();
}

// ---- Load ----

TDlgLoadPreferencesListTransits::TDlgLoadPreferencesListTransits(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgLoadPreferencesListTransits"));
  setWindowTitle(QStringLiteral("Charger des préférences de visualisation de la liste des transits"));
  Image1 = NewBackground(this);
  Label1 = NewLabel(this, "Label1", QStringLiteral("Charger les paramètres"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  s = NewButton(this, "s", QStringLiteral("OK"));
  s->setDefault(true);
  CancelBtn = NewButton(this, "CancelBtn", QStringLiteral("Annuler"));
  Button1 = NewButton(this, "Button1", QStringLiteral("Effacer"));
  Button1->setEnabled(false);
  Button4 = NewButton(this, "Button4", QStringLiteral("Renommer"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(ListBox1, 1, 0, 4, 1);
  grid->addWidget(s, 1, 1);
  grid->addWidget(CancelBtn, 2, 1);
  grid->addWidget(Button1, 3, 1);
  grid->addWidget(Button4, 4, 1);
  TranslateForm(this);
  ListBox1->setFocus();

  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { Button1->setEnabled(row >= 0); });
  connect(s, &QPushButton::clicked, this, &TDlgLoadPreferencesListTransits::OkClick);
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    ChosenFile.clear();
    reject();
  });
  connect(Button1, &QPushButton::clicked, this, &TDlgLoadPreferencesListTransits::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &TDlgLoadPreferencesListTransits::Button4Click);
}

void TDlgLoadPreferencesListTransits::FillFileList(const QString& mask) {
  Mask = mask;
  const bool hadSelection = ListBox1->currentRow() >= 0;
  ListBox1->clear();
  const bool parts = mask.compare(QLatin1String("*_parts*.cnf"), Qt::CaseInsensitive) == 0;
  for (const QFileInfo& fi : QDir(LanguageFolder()).entryInfoList({mask}, QDir::Files, QDir::Name)) {
    // The working copies of the Arabic-part files are not settings one chooses.
    if (parts && fi.fileName().contains(QLatin1String("_1.cnf"), Qt::CaseInsensitive)) continue;
    ListBox1->addItem(CutExtension(fi.fileName()));
  }
  if (hadSelection && ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

void TDlgLoadPreferencesListTransits::RefillList(const QString& current, const QString& mask) {
  Mask = mask;
  ListBox1->clear();
  ListBox1->addItems(ConfigFileNames::Listed(mask));
  if (current.isEmpty()) return;
  const QString name = CutExtension(QFileInfo(current).fileName());
  const QList<QListWidgetItem*> found = ListBox1->findItems(name, Qt::MatchFixedString);
  if (!found.isEmpty()) ListBox1->setCurrentItem(found.first());
}

bool TDlgLoadPreferencesListTransits::testfilename(const QString& name) const {
  if (!TOptionsTransits::IsReservedConfig(name, Extension)) return true;
  ShowErrorBox(FormatResText(QStringLiteral("cantdelete"), name));
  return false;
}

void TDlgLoadPreferencesListTransits::OkClick() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) {
    ShowErrorBox(GetResText(QStringLiteral("selname")));
    ChosenFile.clear();
    return;
  }
  ChosenFile = item->text() + Extension;
  accept();
}

void TDlgLoadPreferencesListTransits::Button1Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  const QString name = item->text();
  if (!testfilename(name)) return;
  if (AskYesNo(FormatResText(QStringLiteral("putbin"), name)) != mrYes) return;
  MoveConfigToTrash(name, Extension);
  FillFileList(Mask.isEmpty() ? QStringLiteral("*") + Extension : Mask);
}

void TDlgLoadPreferencesListTransits::Button4Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  const QString name = item->text();
  if (!testfilename(name)) return;
  if (!ConfigFileNames::AskAndRename(name, Extension)) return;
  FillFileList(Mask.isEmpty() ? QStringLiteral("*") + Extension : Mask);
}

void SetDeclinationGraphColors() {
  for (int p : {3, 5, 8, 10, 11, 15}) Vars.PlanesColors[size_t(p)] = 13;
  for (int p : {6, 12, 13, 14, 23, 24, 25}) Vars.PlanesColors[size_t(p)] = 7;
  for (int p : {16, 17}) Vars.PlanesColors[size_t(p)] = 14;
}

TDeclinationGraphColors::TDeclinationGraphColors() : kept_(Vars.PlanesColors) { SetDeclinationGraphColors(); }
