/*
 * Lets the user pick an older database, tick text files found in it and import them. A chosen path
 * goes to OpenSource, which either refuses it at once or starts a reading that runs while the
 * dialog stays responsive. The end of that reading arrives as a signal and leads to ShowRows on
 * success or ShowRefusal on failure. Both outcomes set rows_ and the check list together, so the
 * ticked names refer to rows held in memory. The import then works from rows_ and does not open
 * the file again.
 */
#include "texts/gui/ImportText.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/DataModule.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "platform/MdbTables.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TDlgImportText::TDlgImportText(QWidget* owner, const QString& path) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgImportText"));
  setWindowTitle(GetResText(QStringLiteral("imptxt_caption")));
  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
  };
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // In a QDialog push buttons are auto-default, so Enter could press one of them, including the
    // import button; this turns that off.
    b->setAutoDefault(false);
    return b;
  };
  Label1 = label("Label1", QString());
  Label2 = label("Label2", GetResText(QStringLiteral("imptxt_path")));
  Label3 = label("Label3", GetResText(QStringLiteral("imptxt_select")));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Animate1 = new QProgressBar(this);
  Animate1->setObjectName(QStringLiteral("Animate1"));
  // A range of 0 to 0 makes QProgressBar a busy indicator, since the total number of rows is not
  // known in advance.
  Animate1->setRange(0, 0);
  Animate1->hide();
  Button1 = button("Button1", GetResText(QStringLiteral("imptxt_import")));
  Button2 = button("Button2", GetResText(QStringLiteral("imptxt_close")));
  Button3 = button("Button3", GetResText(QStringLiteral("imptxt_all")));
  Button4 = button("Button4", GetResText(QStringLiteral("imptxt_none")));
  BrowseButton = button("BrowseButton", GetResText(QStringLiteral("imptxt_browse")));
  StopButton = button("StopButton", GetResText(QStringLiteral("imptxt_stop")));
  StopButton->hide();
  reading_ = new TMdbReading(this);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(Label1);
  pathRow->addWidget(Edit1, 1);
  pathRow->addWidget(BrowseButton);
  auto* ticks = new QHBoxLayout;
  ticks->addWidget(Button3);
  ticks->addWidget(Button4);
  ticks->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Animate1, 1);
  bottom->addWidget(StopButton);
  bottom->addStretch();
  bottom->addWidget(Button1);
  bottom->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label2);
  layout->addLayout(pathRow);
  layout->addWidget(Label3);
  layout->addWidget(CheckListBox1, 2);
  layout->addLayout(ticks);
  layout->addWidget(Memo1, 2);
  layout->addLayout(bottom);
  resize(560, 520);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { close(); });
  connect(Button3, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(Button4, &QPushButton::clicked, this, [this] { CheckAll(false); });
  connect(BrowseButton, &QPushButton::clicked, this, [this] { Browse(); });
  connect(StopButton, &QPushButton::clicked, reading_, &TMdbReading::Stop);
  connect(reading_, &TMdbReading::progressed, this, [this](int rows) {
    Edit1->setText(FormatResText(QStringLiteral("imptxt_reading"), QDir::toNativeSeparators(readingPath_), rows));
  });
  connect(reading_, &TMdbReading::ended, this, [this] { ReadingEnded(); });

  // The earlier database is looked for only when the user asks (Browse): a file found on a
  // medium is never opened before the user chooses it.
  if (path.isEmpty()) {
    SetAvailable(false);
    Edit1->setText(GetResText(QStringLiteral("imptxt_askfile")));
  } else {
    // Comes last because OpenSource uses the widgets, reading_ and the connections to its signals
    // made above.
    OpenSource(path);
  }
}

// Switches the controls that need a readable source. BrowseButton and Button2 are left out, so the
// user can still choose another file or close the dialog after a refusal.
void TDlgImportText::SetAvailable(bool available) {
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Memo1, Edit1, Label1, CheckListBox1, Button3, Button4})
    w->setEnabled(available);
  QPalette palette = Edit1->palette();
  palette.setColor(QPalette::Text, available ? palette.color(QPalette::WindowText) : QColor(Qt::red));
  // The path line is itself disabled when nothing is available, so the red must also be set for
  // the disabled group or the message would appear in the usual grey.
  palette.setColor(QPalette::Disabled, QPalette::Text, available ? palette.color(QPalette::WindowText) : QColor(Qt::red));
  Edit1->setPalette(palette);
  Label1->setText(available ? QString() : QStringLiteral("<span style=\"color:red\">r</span>"));
}

void TDlgImportText::OpenSource(const QString& path) {
  rows_.clear();
  CheckListBox1->clear();
  // A folder is refused here as well as a missing file, because isFile() is true only for an
  // existing file. Any earlier reading is stopped first, and the empty reason selects the "no
  // file" message.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    reading_->Stop();
    ShowRefusal(path, QString());
    emit sourceRead(false);
    return;
  }
  // The file is read by the Jet reader while the dialog's events go on: the dialog shows
  // that it reads and offers to stop (a damaged file may keep the reader up to its limit).
  readingPath_ = path;
  // Set before Start, so that the reading state is already in place for ReadingEnded to take back,
  // however soon the end is reported.
  SetReading(true);
  Edit1->setText(FormatResText(QStringLiteral("imptxt_reading"), QDir::toNativeSeparators(path), 0));
  reading_->Start(path, OldTextsTable());
}

bool TDlgImportText::Reading() const { return reading_->Running(); }

// SetReading(false) only puts back the progress bar, StopButton and BrowseButton. The list, the
// memo and the other buttons get their state from the ShowRows or ShowRefusal call that follows,
// so each path out of here must make one of them.
void TDlgImportText::ReadingEnded() {
  SetReading(false);
  std::optional<TMdbTable> table = reading_->TakeTable();
  if (!table) {
    // A file that is there but cannot be read is named, with why.
    ShowRefusal(readingPath_, MdbErrorText(reading_->Error()));
    emit sourceRead(false);
    return;
  }
  ShowRows(readingPath_, OldTextRows(*table));
  emit sourceRead(true);
}

void TDlgImportText::ShowRefusal(const QString& path, const QString& reason) {
  rows_.clear();
  CheckListBox1->clear();
  Edit1->setText(reason.isEmpty() ? GetResText(QStringLiteral("imptxt_nofile"))
                                  : FormatResText(QStringLiteral("imptxt_unreadable"), QDir::toNativeSeparators(path), reason));
  SetAvailable(false);
}

void TDlgImportText::SetReading(bool reading) {
  if (reading) {
    // Nothing to tick or import while the file is read; the path line says what goes on.
    SetAvailable(true);
    // SetAvailable(true) has just removed the red and enabled the whole group; disabling these
    // five again leaves only the path line and its label active.
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button3, Button4, CheckListBox1, Memo1})
      w->setEnabled(false);
  }
  Animate1->setVisible(reading);
  StopButton->setVisible(reading);
  StopButton->setEnabled(reading);
  BrowseButton->setEnabled(!reading);
}

// Accepting, rejecting and closing a visible dialog all pass through done(), which makes it the
// one place to stop the reader.
void TDlgImportText::done(int result) {
  // A dialog closed while it reads leaves no reader behind.
  reading_->Stop();
  QDialog::done(result);
}

void TDlgImportText::ShowRows(const QString& path, std::vector<TOldTextRow> rows) {
  rows_ = std::move(rows);
  CheckListBox1->clear();
  Edit1->setText(QDir::toNativeSeparators(path));
  // The names are taken from rows_, after the move, because the parameter no longer holds the
  // rows.
  for (const QString& file : OldTextFiles(rows_)) {
    auto* item = new QListWidgetItem(file, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An item shows no check box until it has a check state, so the user-checkable flag alone
    // would not be enough.
    item->setCheckState(Qt::Unchecked);
  }
  SetAvailable(true);
}

// A database found automatically only sets the starting folder and the preselected name.
// Cancelling returns before OpenSource, which leaves the present rows and ticks untouched.
void TDlgImportText::Browse() {
  const QString found = FindPreviousVersionDatabase();
  TFileDialog dialog(this, GetResText(QStringLiteral("imptxt_choose")),
                     found.isEmpty() ? QDir::homePath() : QFileInfo(found).absolutePath(),
                     GetResText(QStringLiteral("imptxt_filter")));
  dialog.setObjectName(QStringLiteral("ImportTextFileDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!found.isEmpty()) dialog.selectFile(found);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenSource(dialog.selectedFiles().first());
}

void TDlgImportText::CheckAll(bool checked) {
  for (int i = 0; i < CheckListBox1->count(); ++i)
    CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Gives the names in list order, the same strings OldTextFiles produced, so they can be matched
// against rows_ at import.
QStringList TDlgImportText::TickedFiles() const {
  QStringList files;
  for (int i = 0; i < CheckListBox1->count(); ++i)
    if (CheckListBox1->item(i)->checkState() == Qt::Checked) files << CheckListBox1->item(i)->text();
  return files;
}

// Imports the ticked files one after another within this call, so the dialog handles its clicks
// again only when the last is done. Answering anything but yes leaves the previous report in the
// memo.
void TDlgImportText::Button1Click() {
  if (AskYesNo(GetResText(QStringLiteral("imptxt_question"))) != mrYes) return;
  Animate1->show();
  Memo1->clear();
  QStringList report;
  for (const QString& file : TickedFiles()) {
    ImportOldTextFile(DataModule().Connection(), rows_, file, report);
    // One report list serves the whole run and its full text replaces the memo's after each file:
    // with two files ticked the memo is set twice, the second time from the list both imports were
    // given.
    Memo1->setPlainText(report.join(u'\n'));
  }
  Animate1->hide();
}
