/*
 * Lets the user choose, name and delete chart designs, and choose a texture picture. The design
 * lists start in ReadDesignRows, which turns the chartsDesign table into rows of index and name.
 * Each list keeps the index beside the name, because a row number is not a design number. The
 * accept overrides put the result into a field, ChosenDesign or TextureFile, before they close the
 * dialog, so a caller reads it only after Accepted. Vars.ChartType, the design in use, is shared
 * state: it blocks a deletion, sets the starting row, and is written here only by the design
 * chooser.
 */
#include "drawing/gui/DesignDialogs.h"
#include "foundation/gui/FileDialogs.h"

#include "drawing/ChartDesigns.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/SaveFile.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The filters are fixed texts: no outside value reaches the statement.
QString DesignRowsSql(TDesignFilter filter) {
  // With no default label, a new filter value can be reported by compilers that check enum
  // switches. All leaves the switch and takes the unfiltered statement at the end.
  switch (filter) {
    case TDesignFilter::Restorable:
      // Design 5 passes the Choosable filter but not this one, and 2 passes this one but not the
      // other, so neither list contains the other.
      return QStringLiteral(
          "select indx, Name, EnName from chartsDesign where (indx<5 or indx=6 or indx=7 or (indx>=11 and indx<=14))");
    case TDesignFilter::Choosable:
      return QStringLiteral("select indx, Name, EnName from chartsDesign where ((indx<8 or indx>10) and indx<>2)");
    case TDesignFilter::All:
      break;
  }
  return QStringLiteral("select indx, Name, EnName from chartsDesign");
}

QString TexturesListPath() { return LangResPath(QStringLiteral("Texturesfilenames.txt")); }
// The trailing slash matters to path comparisons: LoadExternalTexture cleans it away before it
// compares this folder with the folder of a file.
QString TexturesFolder() { return LangResPath(QStringLiteral("images/")); }

// A file that cannot be opened gives an empty list, the same as an empty file, and the texture
// dialog then starts with its OK button disabled. Trimming removes the carriage return of Windows
// line ends, and the blank piece after the last newline is dropped.
QStringList ReadTextureLines(const QString& path) {
  QFile file(path);
  QStringList lines;
  if (!file.open(QIODevice::ReadOnly)) return lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString name = line.trimmed();
    if (!name.isEmpty()) lines << name;
  }
  return lines;
}

// The hash reads the file as a stream, so a large picture is not held in memory as a whole. The
// digest is empty when the file cannot be opened.
QByteArray FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result();
}

// The name under which an outside picture lies in `folder`: its own name when the
// folder has no file of that name or holds the same picture; otherwise the first of
// name_2, name_3 … that is free or holds the same picture.
QString TextureNameInFolder(const QString& source, const QString& folder, bool& copyNeeded) {
  const QFileInfo info(source);
  const QString base = info.completeBaseName().toLower();
  const QString suffix = info.suffix().toLower();
  const QByteArray digest = FileDigest(source);
  // The loop has no upper bound; it ends at the first name that is free or already holds the same
  // bytes. Example: for Wood.BMP, when the folder has a different wood.bmp, n = 1 fails and n = 2
  // tries wood_2.bmp. If that file is an earlier copy of the same picture, it is reused and
  // nothing is copied. Without a suffix the second name is just wood_2.
  for (int n = 1;; ++n) {
    const QString name = n == 1 ? info.fileName().toLower()
                                : QStringLiteral("%1_%2%3").arg(base).arg(n).arg(suffix.isEmpty() ? QString() : u'.' + suffix);
    const QString target = QDir(folder).filePath(name);
    if (!QFileInfo::exists(target)) {
      copyNeeded = true;
      return name;
    }
    if (FileDigest(target) == digest) {
      copyNeeded = false;
      return name;
    }
  }
}

QLabel* BackgroundLabel(QWidget* form) {
  auto* label = new QLabel(form);
  label->setObjectName(QStringLiteral("Image1Background"));
  LoadFormBackground(label);
  // Lowering the label puts it beneath its sibling widgets, so that the background does not cover
  // the controls.
  label->lower();
  return label;
}

}  // namespace

bool CopyPictureIntoFolder(const QString& source, const QString& folder, QString& name) {
  // A picture of the same name already in the folder is used only when it is the
  // same picture; a different one keeps its place and the new one takes a free name.
  bool copyNeeded = false;
  // The name is set before the copy is tried, so it is filled in even when the function returns
  // false. A folder that does not exist yet has no clashing file, so the first name is taken and
  // mkpath then creates the folder.
  name = TextureNameInFolder(source, folder, copyNeeded);
  QDir().mkpath(folder);
  // QFile::copy does not overwrite an existing file, which is why the name has to be free here.
  // When the same picture is already there, the result is true without a copy.
  return !copyNeeded || QFile::copy(source, QDir(folder).filePath(name));
}

std::vector<TDesignRow> ReadDesignRows(TDesignFilter filter) {
  std::vector<TDesignRow> rows;
  SqlQuery query(DataModule().Connection());
  if (!query.Prepare(DesignRowsSql(filter)) || !query.Open()) return rows;
  // The statements fetch both Name and EnName because the column to show is decided at run time;
  // the field named here has to be one of those selected.
  const QString nameField = ChartDesignNameField();
  for (; !query.Eof(); query.Next()) rows.push_back({query.Field(0).toInt(), query.FieldText(nameField)});
  return rows;
}

QPixmap DesignPreview(int indx) {
  SqlQuery query(DataModule().Connection());
  QPixmap picture;
  if (!query.Prepare(QStringLiteral("select Bitmap from chartsDesign where indx = ?1"))) return picture;
  query.Bind(1, indx);
  // The pixmap stays null when the statement fails, the design has no row, the Bitmap column is
  // null or the data cannot be decoded. Callers need only test isNull.
  if (query.Open() && !query.Eof() && !query.FieldIsNull(0)) picture.loadFromData(query.Field(0).toByteArray());
  return picture;
}

bool DeleteDesignAsked(int indx, const QString& name) {
  // The design in use would leave every chart tab without its elements.
  if (indx == int(Vars.ChartType)) {
    ShowErrorBox(GetResText(QStringLiteral("ddes2")));
    return false;
  }
  if (AskYesNo(FormatResText(QStringLiteral("ddes1"), name)) != mrYes) return false;
  if (!Chartsdatas().DeleteDesign(indx)) {
    ShowErrorBox(GetResText(QStringLiteral("ddes3")));
    return false;
  }
  // Both steps follow only a successful deletion: the design names are loaded again and the
  // version counter moves on. After a refusal or a failure neither changes.
  Chartsdatas().LoadDesignNames();
  ++DesignVersion();
  return true;
}

// ---- The design list with its preview ----

TDesignPicker::TDesignPicker(QWidget* parent, int deletableAbove, const QString& deleteCaption)
    : QWidget(parent), deletableAbove_(deletableAbove) {
  Grid = new QListWidget(this);
  Grid->setObjectName(QStringLiteral("DBGrid1"));
  Grid->setMinimumWidth(220);
  Preview = new QLabel(this);
  Preview->setObjectName(QStringLiteral("DBImage1"));
  Preview->setFixedSize(220, 220);
  Preview->setAlignment(Qt::AlignCenter);
  DeleteButton = new QPushButton(deleteCaption, this);
  // TDlgChoose_Chart renames this button, since its own help button uses the name Button4.
  DeleteButton->setObjectName(QStringLiteral("Button4"));
  DeleteButton->setEnabled(false);
  auto* right = new QVBoxLayout;
  right->addWidget(Preview);
  right->addWidget(DeleteButton);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Grid);
  layout->addLayout(right);
  connect(Grid, &QListWidget::currentRowChanged, this, [this] { DesignRowChanged(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
}

void TDesignPicker::Fill(const std::vector<TDesignRow>& rows, int indx) {
  // Clearing the list and setting the row would each emit currentRowChanged and load previews on
  // the way. Signals are blocked, and DesignRowChanged is called once at the end, which also
  // covers an empty list.
  const QSignalBlocker blocker(Grid);
  Grid->clear();
  int current = rows.empty() ? -1 : 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* item = new QListWidgetItem(rows[i].Name, Grid);
    // The index travels with the item because rows have gaps: in a list of designs 0, 1 and 3, the
    // third row stands for design 3, not 2.
    item->setData(Qt::UserRole, rows[i].Indx);
    if (rows[i].Indx == indx) current = int(i);
  }
  Grid->setCurrentRow(current);
  DesignRowChanged();
}

void TDesignPicker::OpenDesignList(int indx) { Fill(ReadDesignRows(TDesignFilter::Choosable), indx); }

int TDesignPicker::CurrentDesign() const {
  const QListWidgetItem* item = Grid->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TDesignPicker::DesignRowChanged() {
  const int indx = CurrentDesign();
  // With a limit of 12, design 13 enables the button and design 12 does not. An empty list gives
  // -1, which also leaves it disabled.
  DeleteButton->setEnabled(indx > deletableAbove_);
  const QPixmap picture = indx < 0 ? QPixmap() : DesignPreview(indx);
  // Clearing removes the picture of the row shown before when this design has none. Otherwise the
  // picture is fitted with its proportions kept: 440 x 220 becomes 220 x 110.
  if (picture.isNull())
    Preview->clear();
  else
    Preview->setPixmap(picture.scaled(Preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TDesignPicker::DeleteCurrent() {
  const QListWidgetItem* item = Grid->currentItem();
  if (!item) return;
  // The index is copied out before the list is refilled. Fill clears the grid, which deletes its
  // items, so the item pointer must not be used after that call.
  const int indx = item->data(Qt::UserRole).toInt();
  if (!DeleteDesignAsked(indx, item->text())) return;
  // After a deletion the list shows every design, as the designer's own list does.
  Fill(ReadDesignRows(TDesignFilter::All), -1);
}

// ---- Texture chooser ----

TDlgTextures::TDlgTextures(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgTextures"));
  setWindowTitle(GetResText(QStringLiteral("dtex1")));
  BackgroundLabel(this);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(160, 160);
  // The texture is stretched to the full 160 x 160 square, whatever its proportions, unlike the
  // preview in the file dialog, which keeps them.
  Image1->setScaledContents(true);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  UpDown1 = new QSpinBox(this);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  Button1 = new QPushButton(GetResText(QStringLiteral("dtex2")), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(GetResText(QStringLiteral("_30057")), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setDefault(true);
  Button3 = new QPushButton(GetResText(QStringLiteral("_30056")), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Image1, 0, Qt::AlignHCenter);
  layout->addWidget(Label1, 0, Qt::AlignHCenter);
  layout->addWidget(UpDown1, 0, Qt::AlignHCenter);
  layout->addLayout(buttons);

  TextureList = ReadTextureLines(TexturesListPath());
  // The max keeps the range valid for an empty list: it becomes 0 to 0 instead of 0 to -1.
  // Position 0 is then outside the list, and ShowTexture clears the picture and the name.
  UpDown1->setRange(0, std::max(0, int(TextureList.size()) - 1));
  UpDown1->setValue(0);
  // Without a listed texture there is nothing to return until one is loaded.
  Button2->setEnabled(!TextureList.isEmpty());
  // Connected after the range and value are set, so the setup draws nothing; the call at the end
  // of the constructor shows the first texture.
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { ShowTexture(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  ShowTexture();
}

void TDlgTextures::ShowTexture() {
  const int position = UpDown1->value();
  if (position < 0 || position >= TextureList.size()) {
    Image1->clear();
    Label1->clear();
    return;
  }
  const QString entry = TextureList.at(position);
  QImageReader reader(QDir(TexturesFolder()).filePath(entry));
  // A listed file that cannot be read gives an empty picture, but its name is still shown below.
  Image1->setPixmap(QPixmap::fromImage(reader.read()));
  Label1->setText(entry);
}

void TDlgTextures::Button1Click() {
  TFileDialog dialog(this, GetResText(QStringLiteral("dtex3")), TexturesFolder(),
                     QStringLiteral("Bitmaps (*.bmp);;Gifs (*.gif);;Jpeg (*.jpg *.jpeg);;Png (*.png)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the preview pane needs Qt's own dialog
  dialog.setFileMode(QFileDialog::ExistingFile);
  auto* preview = new QLabel(&dialog);
  preview->setFixedSize(160, 160);
  preview->setAlignment(Qt::AlignCenter);
  // Qt's own file dialog arranges its widgets in a grid. The preview goes into a new column at the
  // right, from the second row down to the last; with any other layout it is not placed in one.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
  connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
    QImageReader reader(path);
    // The size is set before reading, so the reader delivers the image already scaled: 640 x 320
    // comes out as 160 x 80.
    reader.setScaledSize(reader.size().scaled(preview->size(), Qt::KeepAspectRatio));
    preview->setPixmap(QPixmap::fromImage(reader.read()));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  if (!LoadExternalTexture(dialog.selectedFiles().constFirst())) ShowErrorBox(GetResText(QStringLiteral("dtex4")));
}

bool TDlgTextures::LoadExternalTexture(const QString& path) {
  const QFileInfo info(path);
  const QString folder = TexturesFolder();
  QString name = info.fileName().toLower();
  // A file already in the images folder is not copied. Both paths are cleaned and lowered so that
  // a trailing slash or a difference in case does not make the same folder look foreign. When a
  // copy fails, the method returns before the list, the position or TextureFile changes.
  if (QDir::cleanPath(info.absolutePath()).toLower() != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toLower() &&
      !CopyPictureIntoFolder(path, folder, name))
    return false;
  TextureFile = name;
  bool listed = false;
  for (const QString& line : TextureList)
    if (line.compare(name, Qt::CaseInsensitive) == 0) listed = true;
  if (!listed) TextureList << name;
  UpDown1->setRange(0, int(TextureList.size()) - 1);
  {
    // The signal is blocked and ShowTexture is called directly, so the picture is drawn exactly
    // once. A signal alone would not be enough: the first texture added to an empty list leaves
    // the value at 0, and an unchanged value emits nothing.
    const QSignalBlocker blocker(UpDown1);
    UpDown1->setValue(int(TextureList.size()) - 1);
  }
  Button2->setEnabled(true);
  ShowTexture();
  return true;
}

void TDlgTextures::accept() {
  const int position = UpDown1->value();
  if (position < 0 || position >= TextureList.size()) return;
  // The result comes from the current position, so it replaces what LoadExternalTexture stored if
  // the user has moved on since.
  TextureFile = TextureList.at(position);
  // The list is written only here, so a cancelled dialog leaves the list file as it was, although
  // a picture copied in the meantime stays in the folder. If the file cannot be opened, the dialog
  // still closes with its result.
  TSaveFile file(TexturesListPath());
  if (file.open(QIODevice::WriteOnly)) {
    file.write((TextureList.join(u'\n') + u'\n').toUtf8());
    file.commit();
  }
  QDialog::accept();
}

// ---- Designs that can be restored ----

namespace {

// The OK and Cancel row of the list dialogs, named as the tests find them.
QDialogButtonBox* DesignOkCancelButtons(QDialog* dialog) {
  auto* box = new QDialogButtonBox(dialog);
  box->addButton(GetResText(QStringLiteral("_30057")), QDialogButtonBox::AcceptRole)->setObjectName("Button1");
  box->addButton(GetResText(QStringLiteral("_30056")), QDialogButtonBox::RejectRole)->setObjectName("Button2");
  // accept is virtual, so this connection reaches the override of each dialog, with its checks,
  // although it names QDialog::accept.
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

}  // namespace

TDlgRestoreChart::TDlgRestoreChart(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgRestoreChart"));
  setWindowTitle(GetResText(QStringLiteral("drcm2")));
  auto* label = new QLabel(GetResText(QStringLiteral("drcm1")), this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setWordWrap(true);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  auto* box = DesignOkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(ListBox1);
  layout->addWidget(box);
  // rows_ and ListBox1 are filled in the same order and must stay parallel, because accept uses
  // the row number of the list as an index into rows_.
  rows_ = ReadDesignRows(TDesignFilter::Restorable);
  for (const TDesignRow& row : rows_) ListBox1->addItem(row.Name);
}

void TDlgRestoreChart::accept() {
  const int k = ListBox1->currentRow();
  // A list can have a current row that is not selected, so both are tested. Without a selection
  // the dialog shows the message and stays open, with ChosenDesign still -1.
  if (k < 0 || k >= int(rows_.size()) || !ListBox1->currentItem()->isSelected()) {
    ShowErrorBox(GetResText(QStringLiteral("errdlsc1")));
    return;
  }
  ChosenDesign = rows_[size_t(k)].Indx;
  QDialog::accept();
}

// ---- Name of a saved or new design ----

TDlgSave_Chart::TDlgSave_Chart(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgSave_Chart"));
  BackgroundLabel(this);
  auto* label1 = new QLabel(GetResText(QStringLiteral("dlsc_1")), this);
  label1->setObjectName(QStringLiteral("Label1"));
  auto* label2 = new QLabel(GetResText(QStringLiteral("dlsc_2")), this);
  label2->setObjectName(QStringLiteral("Label2"));
  auto* label3 = new QLabel(GetResText(QStringLiteral("TCC_Newm")), this);
  label3->setObjectName(QStringLiteral("Label3"));
  label3->setWordWrap(true);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  auto* box = DesignOkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1);
  layout->addWidget(ListBox1);
  layout->addWidget(label3);
  layout->addWidget(label2);
  layout->addWidget(Edit1);
  layout->addWidget(box);

  rows_ = ReadDesignRows(TDesignFilter::All);
  int current = rows_.empty() ? -1 : 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    ListBox1->addItem(rows_[i].Name);
    // The design in use becomes the starting row. The search goes on only while current is 0, so
    // the first match after row 0 is kept; with no match the first row stays.
    if (rows_[i].Indx == int(Vars.ChartType) && current == 0) current = int(i);
  }
  // Setting the current row also selects it, so OK works at once without a click. In an empty
  // table the row is -1 and accept shows its warning.
  ListBox1->setCurrentRow(current);
  // Only a click copies the name into the edit field; the starting row and moves with the keyboard
  // leave the field as it is. ChosenDesign follows the list row, not the typed text, so a caller
  // has to read Edit1 separately.
  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Edit1->setText(item->text()); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void TDlgSave_Chart::accept() {
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item || !item->isSelected()) {
    ShowWarningBox(GetResText(QStringLiteral("errdlsc1")));
    return;
  }
  // The first row of that name in table order, as the list shows names only.
  for (const TDesignRow& row : rows_)
    if (row.Name == item->text()) {
      ChosenDesign = row.Indx;
      break;
    }
  QDialog::accept();
}

// ---- Design chooser ----

TDlgChoose_Chart::TDlgChoose_Chart(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgChoose_Chart"));
  setWindowTitle(GetResText(QStringLiteral("chch1")));
  BackgroundLabel(this);
  // Taken before anything in the dialog can run, since reject puts this value back.
  SavedDesign = Vars.ChartType;
  // Designs 0-12 are the program's own; only the astrologer's designs can go.
  Picker = new TDesignPicker(this, 12, GetResText(QStringLiteral("chch2")));
  Picker->DeleteButton->setObjectName(QStringLiteral("Button1"));
  auto* box = new QDialogButtonBox(this);
  box->addButton(GetResText(QStringLiteral("_30064")), QDialogButtonBox::AcceptRole)->setObjectName("Button2");
  box->addButton(GetResText(QStringLiteral("_30065")), QDialogButtonBox::RejectRole)->setObjectName("Button3");
  box->addButton(GetResText(QStringLiteral("_30066")), QDialogButtonBox::HelpRole)->setObjectName("Button4");
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Help only emits the signal with its topic; the dialog stays open.
  connect(box, &QDialogButtonBox::helpRequested, this, [this] { emit HelpRequested(HelpTopic::ChartDesigns); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Picker);
  layout->addWidget(box);
  // If the saved design is not among the choosable ones, such as design 2, the first row becomes
  // current instead.
  Picker->OpenDesignList(SavedDesign);
}

void TDlgChoose_Chart::accept() {
  const int indx = Picker->CurrentDesign();
  // With an empty list there is nothing to choose, so the dialog stays open and the setting is
  // untouched.
  if (indx < 0) return;
  // The setting is written before the dialog closes, so it already holds the new design when exec
  // returns. The cast keeps one byte, so design indexes have to stay within 0 to 255.
  Vars.ChartType = uint8_t(indx);
  ChosenDesign = indx;
  QDialog::accept();
}

// Escape and closing the window also end here, as QDialog routes both through reject, so every way
// out other than OK restores the design that was set at opening.
void TDlgChoose_Chart::reject() {
  Vars.ChartType = uint8_t(SavedDesign);
  QDialog::reject();
}
