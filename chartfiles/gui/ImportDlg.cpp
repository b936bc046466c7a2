#include "chartfiles/gui/ImportDlg.h"
#include "foundation/gui/FileDialogs.h"

#include "chartfiles/ChartFile.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// "Desc|*.a;*.b|Desc2|…" to the filters of a file dialog.
QStringList QtFilters(const QString& pipes) {
  const QStringList p = pipes.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < p.size(); i += 2) {
    QString patterns = p[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << p[i].trimmed().section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out;
}

}  // namespace

TDlgImportTxtThms::TDlgImportTxtThms(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgImportTxtThms"));
  setWindowTitle(QStringLiteral("Importer des thèmes"));
  resize(640, 470);
  import_ = std::make_unique<TChartImport>(*this);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 8, 8, 140, 27);
  Button1->setText(QStringLiteral("Choisir fichiers"));
  Button2 = NewFormChild<QPushButton>(this, "Button2", 8, 8, 140, 27);
  Button2->setText(QStringLiteral("Choisir fichiers"));
  Button2->hide();
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 390, 434, 75, 27);
  OKBtn->setText(QStringLiteral("Importer"));
  OKBtn->setDefault(true);
  OKBtn->setEnabled(false);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 472, 434, 75, 27);
  CancelBtn->setText(QStringLiteral("Annuler"));
  HelpBtn = NewFormChild<QPushButton>(this, "HelpBtn", 554, 434, 75, 27);
  HelpBtn->setText(QStringLiteral("Aide"));
  ProgressBar1 = NewFormChild<QProgressBar>(this, "ProgressBar1", 156, 10, 474, 22);
  Label4 = NewFormChild<QLabel>(this, "Label4", 156, 36, 474, 18);
  Label3 = NewFormChild<QLabel>(this, "Label3", 8, 36, 140, 18);
  Label3->setToolTip(QStringLiteral("Champ sélectionné"));
  SrcLabel = NewFormChild<QLabel>(this, "SrcLabel", 8, 60, 190, 18);
  SrcLabel->setText(QStringLiteral("Champs disponibles :"));
  DstLabel = NewFormChild<QLabel>(this, "DstLabel", 240, 60, 190, 18);
  DstLabel->setText(QStringLiteral("Champs utilisés :"));
  SrcList = NewFormChild<QListWidget>(this, "SrcList", 8, 80, 190, 300);
  SrcList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SrcList->setMouseTracking(true);
  DstList = NewFormChild<QListWidget>(this, "DstList", 240, 80, 190, 300);
  DstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 436, 80, 194, 300);
  IncludeBtn = NewFormChild<QPushButton>(this, "IncludeBtn", 204, 110, 30, 26);
  IncludeBtn->setText(QStringLiteral(">"));
  IncludeBtn->setToolTip(QStringLiteral("Inclure le champ sélectionné"));
  ExcludeBtn = NewFormChild<QPushButton>(this, "ExcludeBtn", 204, 142, 30, 26);
  ExcludeBtn->setText(QStringLiteral("<"));
  ExcludeBtn->setToolTip(QStringLiteral("Exclure le champ sélectionné"));
  ExAllBtn = NewFormChild<QPushButton>(this, "ExAllBtn", 204, 174, 30, 26);
  ExAllBtn->setText(QStringLiteral("<<"));
  ExAllBtn->setToolTip(QStringLiteral("Enlever tous les champs"));
  SpeedButton1 = NewFormChild<QPushButton>(this, "SpeedButton1", 436, 384, 30, 24);
  SpeedButton1->setText(QStringLiteral("\u2191"));
  SpeedButton1->setToolTip(QStringLiteral("Déplacer le champ vers le haut"));
  SpeedButton2 = NewFormChild<QPushButton>(this, "SpeedButton2", 470, 384, 30, 24);
  SpeedButton2->setText(QStringLiteral("\u2193"));
  SpeedButton2->setToolTip(QStringLiteral("Déplacer le champ vers le bas"));
  Label1 = NewFormChild<QLabel>(this, "Label1", 8, 384, 420, 18);
  Label1->setText(QStringLiteral("Les champs des 2e et 3e listes doivent être alignés"));
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 8, 406, 300, 22);
  CheckBox1->setText(QStringLiteral("Le fichier inclut une ligne d'entête"));
  CheckBox1->setChecked(true);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 8, 434, 90, 27);
  Button3->setText(QStringLiteral("Vérifier valeurs"));
  Button4 = NewFormChild<QPushButton>(this, "Button4", 102, 434, 90, 27);
  Button4->setText(QStringLiteral("Sauver configuration"));
  Button5 = NewFormChild<QPushButton>(this, "Button5", 196, 434, 90, 27);
  Button5->setText(QStringLiteral("Charger configuration"));
  Button6 = NewFormChild<QPushButton>(this, "Button6", 290, 434, 95, 27);
  Button6->setText(QStringLiteral("Restituer tous les champs"));
  TranslateForm(this);

  connect(Button1, &QPushButton::clicked, this, &TDlgImportTxtThms::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TDlgImportTxtThms::Button1Click);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgImportTxtThms::OKBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::ImportCharts); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(IncludeBtn, &QPushButton::clicked, this, &TDlgImportTxtThms::IncludeBtnClick);
  connect(ExcludeBtn, &QPushButton::clicked, this, &TDlgImportTxtThms::ExcludeBtnClick);
  connect(ExAllBtn, &QPushButton::clicked, this, &TDlgImportTxtThms::ExcAllBtnClick);
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { MoveKind(-1); });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] { MoveKind(1); });
  connect(Button3, &QPushButton::clicked, this, &TDlgImportTxtThms::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TDlgImportTxtThms::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TDlgImportTxtThms::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TDlgImportTxtThms::Button6Click);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { import_->HeadingLine = on; });
  auto showField = [this](QListWidgetItem* item) {
    Label3->setText(item ? FormatResText(QStringLiteral("it80"), SrcList->row(item)) : QString());
  };
  connect(SrcList, &QListWidget::itemEntered, this, showField);
  connect(SrcList, &QListWidget::itemClicked, this, showField);
  RefreshLists();
}

TDlgImportTxtThms::~TDlgImportTxtThms() = default;

void TDlgImportTxtThms::RefreshLists() {
  DstList->clear();
  DstList->addItems(import_->UsedFields);
  ListBox1->clear();
  ListBox1->addItems(import_->Kinds);
  SetButtons();
}

void TDlgImportTxtThms::SetButtons() {
  IncludeBtn->setEnabled(SrcList->count() > 0);
  ExcludeBtn->setEnabled(DstList->count() > 0);
  ExAllBtn->setEnabled(DstList->count() > 0);
}

bool TDlgImportTxtThms::AskYes(const QString& text) { return PresetAnswers || AskYesNo(text) == mrYes; }

QString TDlgImportTxtThms::ChooseFolder(const QString& start) {
  if (!PresetFolder.isEmpty()) return PresetFolder;
  return AskExistingDirectory(this, QString(), start, QFileDialog::ShowDirsOnly);
}

void TDlgImportTxtThms::ShowError(const QString& text) { ShowErrorBox(text); }
void TDlgImportTxtThms::ShowInfo(const QString& text) { ShowInfoBox(text); }

void TDlgImportTxtThms::SetProgress(int position, int maximum) {
  ProgressBar1->setMaximum(std::max(1, maximum));
  ProgressBar1->setValue(std::clamp(position, 0, std::max(1, maximum)));
}

void TDlgImportTxtThms::SetProgressText(const QString& text) {
  Label4->setText(text);
  Label4->repaint();
}

void TDlgImportTxtThms::Button1Click() {
  QStringList filters{QStringLiteral("Win*Star (*.qck)")};
  filters << QtFilters(GetResText(QStringLiteral("it3")));
  TFileDialog dialog(this, GetResText(QStringLiteral("it2")));
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  CheckBox1->setChecked(true);
  if (dialog.exec() != QDialog::Accepted) return;
  const int filter = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  QStringList files = dialog.selectedFiles();
  if (filter != 5 && filter != 6 && !files.isEmpty()) files = files.mid(0, 1);
  HandleFiles(files, filter);
}

void TDlgImportTxtThms::HandleFiles(const QStringList& files, int filterIndex) {
  bool anyChart = false;
  for (qsizetype i = 0; i < files.size(); ++i) {
    bool ready = false;
    import_->ImportFile(files[i], filterIndex, i == 0, i == files.size() - 1, &ready);
    if (ready) OKBtn->setEnabled(true);
    if (import_->GamFlag) CheckBox1->setChecked(false);
    anyChart = anyChart || !import_->Written.isEmpty();
    if (!import_->NotImported.isEmpty()) {
      TDlgChartsNotImported list(this, import_->NotImported);
      list.exec();
      import_->NotImported.clear();
    }
  }
  if (!import_->SourceFile.isEmpty() && files.contains(import_->SourceFile)) FillSourceFields(import_->SourceFile);
  RefreshLists();
  if (anyChart) accept();
}

void TDlgImportTxtThms::FillSourceFields(const QString& fileName) {
  SrcList->clear();
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return;
  QString first = DecodeTextBytes(f.readLine(4097 * 4)).left(4097);
  while (first.endsWith(QLatin1Char('\n')) || first.endsWith(QLatin1Char('\r'))) first.chop(1);
  const QChar sep = first.contains(QLatin1Char('\t')) ? QChar(u'\t') : QChar(u',');
  SrcList->addItems(first.split(sep));
  SetButtons();
}

void TDlgImportTxtThms::IncludeBtnClick() {
  for (QListWidgetItem* item : SrcList->selectedItems()) import_->IncludeField(item->text(), SrcList->row(item));
  RefreshLists();
  SrcList->setFocus();
}

void TDlgImportTxtThms::ExcludeBtnClick() {
  QList<int> rows;
  for (QListWidgetItem* item : DstList->selectedItems()) rows << DstList->row(item);
  std::sort(rows.rbegin(), rows.rend());
  for (int r : rows) import_->ExcludeField(r);
  RefreshLists();
  DstList->setFocus();
  if (DstList->count() > 0) DstList->setCurrentRow(std::min(rows.isEmpty() ? 0 : rows.last(), DstList->count() - 1));
}

void TDlgImportTxtThms::ExcAllBtnClick() {
  for (const QString& entry : import_->UsedFields) SrcList->addItem(entry);
  import_->ExcludeAll();
  RefreshLists();
}

void TDlgImportTxtThms::MoveKind(int step) {
  const int row = ListBox1->currentRow();
  const int to = row + step;
  if (row < 0 || to < 0 || to >= import_->Kinds.size()) return;
  import_->Kinds.swapItemsAt(row, to);
  import_->ConfigurationModified = true;
  RefreshLists();
  ListBox1->setCurrentRow(to);
}

void TDlgImportTxtThms::Button3Click() {
  const QString report = import_->Check();
  if (report.isEmpty()) return;
  TDlgMemo memo(this);
  memo.Memo1->setPlainText(report);
  memo.exec();
}

void TDlgImportTxtThms::Button4Click() {
  const QString name = AskSaveFileName(this, QStringLiteral("Sauver une configuration d'importation"),
                                                    LanguageFolder(), QStringLiteral("*.filter"));
  if (name.isEmpty()) return;
  if (!import_->SaveConfiguration(name))
    ShowErrorBox(FormatResText(QStringLiteral("cferr_write"), QDir::toNativeSeparators(name)));
}

void TDlgImportTxtThms::Button5Click() {
  const QString name = AskOpenFileName(this, QStringLiteral("Ouvrir une configuration d'importation"),
                                                    LanguageFolder(), QStringLiteral("*.filter"));
  if (name.isEmpty()) return;
  import_->LoadConfiguration(name);
  RefreshLists();
}

void TDlgImportTxtThms::Button6Click() {
  import_->Kinds = TChartImport::KindListOfEdition();
  import_->ConfigurationModified = true;
  RefreshLists();
}

void TDlgImportTxtThms::OKBtnClick() {
  OKBtn->setEnabled(false);
  const QString folder = ChooseFolder(ChartsFolder());
  if (!folder.isEmpty()) {
    import_->ImportRecords(folder);
    ShowInfo(GetResText(QStringLiteral("impo10")));
  }
  OKBtn->setEnabled(true);
  if (import_->ConfigurationModified && AskYes(GetResText(QStringLiteral("it79")))) Button4Click();
  if (!folder.isEmpty()) accept();
}

TDlgChartsNotImported::TDlgChartsNotImported(QWidget* parent, const QStringList& files) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgChartsNotImported"));
  resize(460, 320);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 8, 8, 444, 266);
  for (const QString& f : files) ListBox1->addItem(QDir::toNativeSeparators(f));
  auto* ok = NewFormChild<QPushButton>(this, "OKBtn", 377, 284, 75, 27);
  ok->setText(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("impo12")));
}

TDlgMemo::TDlgMemo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgMemo"));
  setWindowTitle(QStringLiteral("Vérification des données"));
  resize(460, 320);
  auto* background = NewFormChild<QLabel>(this, "Image1", 0, 0, 460, 320);
  background->setScaledContents(true);
  LoadFormBackground(background);
  Memo1 = NewFormChild<QPlainTextEdit>(this, "Memo1", 8, 8, 444, 266);
  Memo1->setReadOnly(true);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 377, 284, 75, 27);
  Button1->setText(QStringLiteral("Fermer"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  TranslateForm(this);
}
