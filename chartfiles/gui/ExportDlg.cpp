/*
 * A three-step wizard that writes chart files out as one text file: choose the charts, tick the
 * columns, run the export. The list on the first page is the only store of the chosen files; each
 * entry's text carries the file path along with what is drawn, and the export reads the paths back
 * from it. The column ticks start from the global export options and are written back to them when
 * the user moves on from the second page, before the export reads those options. Reaching the
 * third page starts the export at once. Button states depend on the current page and on the list,
 * so they are refreshed after a change to either.
 */
#include "chartfiles/gui/ExportDlg.h"
#include "foundation/gui/FileDialogs.h"

#include "chartfiles/ChartExport.h"
#include "chartfiles/ChartFile.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

// Separates the three fields packed into the text of one list entry: path, chart name, date.
// AddFiles joins them in this order; the delegate and ListedFiles rely on it.
constexpr QChar kFieldMark(0x00A6);

// An entry on three lines: the chart picture, the file name, the chart name in bold and
// the date.
class TChartEntryDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Splits the entry text at the field mark and draws the parts under each other. Only the file
  // name of the path is shown, though the whole path stays in the entry. value() gives an empty
  // string for a missing field, so a short entry leaves lines blank.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList f = index.data().toString().split(kFieldMark);
    p->save();
    if (option.state & QStyle::State_Selected) p->fillRect(option.rect, option.palette.highlight());
    QPixmap picture(LangResPath(QStringLiteral("carte1.bmp")));
    if (!picture.isNull()) {
      // Red is the transparent colour of the bitmap; without the mask the picture would show its
      // red background over the selection colour.
      picture.setMask(picture.createMaskFromColor(Qt::red));
      p->drawPixmap(option.rect.left() + 2, option.rect.top() + 4, picture);
    }
    const int x = option.rect.left() + 44;
    QFont font = option.font;
    p->setFont(font);
    p->drawText(x, option.rect.top() + 13, QFileInfo(f.value(0)).fileName());
    font.setBold(true);
    p->setFont(font);
    p->drawText(x, option.rect.top() + 27, f.value(1));
    font.setBold(false);
    p->setFont(font);
    p->drawText(x, option.rect.top() + 41, f.value(2));
    p->restore();
  }
  // The height has to hold the third text line, whose baseline lies 41 pixels below the top of the
  // entry.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {300, 46}; }
};

}  // namespace

TExportThms::TExportThms(QWidget* owner, int /*mode*/, const QString& title) : QDialog(owner) {
  setObjectName(QStringLiteral("ExportThms"));
  resize(560, 440);
  // "~" in the current chart file separates the chart's name from its file.
  const qsizetype tilde = Vars.nomdufichierthemes.indexOf(QLatin1Char('~'));
  // With "Anna~anna.astro", the global chart name becomes "Anna" and the global file "anna.astro".
  // The name must be taken first, because the next line overwrites the text it is cut from.
  // Without a "~" both globals stay as they are.
  if (tilde >= 0) {
    Vars.nomdutheme = Vars.nomdufichierthemes.left(tilde);
    Vars.nomdufichierthemes = Vars.nomdufichierthemes.mid(tilde + 1);
  }
  // Created before the pages and buttons, so that these siblings are stacked above the picture and
  // not covered by it.
  auto* background = NewFormChild<QLabel>(this, "Image1", 0, 0, 560, 440);
  background->setScaledContents(true);
  LoadFormBackground(background);
  Pages = NewFormChild<QStackedWidget>(this, "PageControl1", 8, 8, 544, 384);

  // Page 1: the charts to export.
  auto* page1 = new QWidget;
  treeModel_ = new QFileSystemModel(this);
  treeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  treeModel_->setRootPath(QDir::rootPath());
  ShellTree = NewFormChild<QTreeView>(page1, "ShellTree", 0, 0, 200, 180);
  ShellTree->setModel(treeModel_);
  // Column 0 is the folder name; the model's other columns (size, type, date) are of no use in the
  // tree.
  for (int c = 1; c < treeModel_->columnCount(); ++c) ShellTree->hideColumn(c);
  ShellTree->setHeaderHidden(true);
  listModel_ = new QFileSystemModel(this);
  listModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  listModel_->setNameFilters({QStringLiteral("*.astro")});
  // Files that do not match the filter are hidden; by default the model would show them greyed
  // out.
  listModel_->setNameFilterDisables(false);
  ShellList = NewFormChild<QListView>(page1, "ShellList", 206, 0, 338, 180);
  ShellList->setModel(listModel_);
  ShellList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SpeedButton1 = NewFormChild<QPushButton>(page1, "SpeedButton1", 206, 186, 40, 28);
  SpeedButton1->setIcon(QIcon(LangResPath(QStringLiteral("Images/big_arrow_right_2_2glyph.bmp"))));
  SpeedButton1->setText(QStringLiteral("\u2193"));
  SpeedButton1->setToolTip(QStringLiteral("Placer le thème dans la liste"));
  SpeedButton2 = NewFormChild<QPushButton>(page1, "SpeedButton2", 252, 186, 40, 28);
  SpeedButton2->setIcon(QIcon(LangResPath(QStringLiteral("Images/big_arrow_left_2_2glyph.bmp"))));
  SpeedButton2->setText(QStringLiteral("\u2191"));
  SpeedButton2->setToolTip(QStringLiteral("Enlever le thème de la liste"));
  ListBox1 = NewFormChild<QListWidget>(page1, "ListBox1", 0, 220, 544, 164);
  ListBox1->setItemDelegate(new TChartEntryDelegate(ListBox1));
  Pages->addWidget(page1);
  // The selection model exists only once the view has its model, so this connection must come
  // after setModel. The two views use separate models: the folder passes between them as a path,
  // and the root index must come from listModel_.
  connect(ShellTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    ShellList->setRootIndex(listModel_->setRootPath(treeModel_->filePath(i)));
  });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] {
    QStringList files;
    for (const QModelIndex& i : ShellList->selectionModel()->selectedIndexes()) files << listModel_->filePath(i);
    AddFiles(files);
  });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] {
    // Deleting the item also takes it out of the list widget; with no current item this deletes
    // null, which does nothing. The refresh is needed because removing the last entry must disable
    // the Next button.
    delete ListBox1->currentItem();
    UpdateButtons();
  });

  // Page 2: the columns.
  auto* page2 = new QWidget;
  CheckListBox1 = NewFormChild<QListWidget>(page2, "CheckListBox1", 0, 0, 544, 384);
  // The order is fixed: the row number of these nine labels is the column number given to
  // ExportColumnTicked and SetExportColumnTicked.
  QStringList labels = {QStringLiteral("Nom"),
                        QStringLiteral("Date et heure"),
                        QStringLiteral("Ville (Nom, pays, etc.) "),
                        QStringLiteral("Décalage horaire"),
                        QStringLiteral("Sexe"),
                        QStringLiteral("Commentaire"),
                        QStringLiteral("Jour julien"),
                        QStringLiteral("Décalage au Point Vernal Sidéral"),
                        QStringLiteral("Temps Sidéral")};
  if (Language() == LangEnglish) {
    const auto text = ReadTextFile(LangResPath(QStringLiteral("dlgexport.txt")));
    QStringList english = text ? text->split(QLatin1Char('\n')) : QStringList();
    for (QString& l : english) l = l.trimmed();
    english.removeAll(QString());
    // The English labels replace the French ones only if the file gives at least nine non-empty
    // lines; further lines are ignored. A missing or short file leaves the French labels, so the
    // row count never changes.
    if (english.size() >= 9) labels = english.mid(0, 9);
  }
  // The planets take rows 9 to 31 and the houses rows 32 to 43, following the nine fixed columns.
  for (int p = 0; p <= 22; ++p) labels << PlanetName(p);
  for (int h = 1; h <= 12; ++h) labels << PlanetName(31 + h);
  const TOptionsExport& o = Vars.OptionsExport;
  for (int i = 0; i < labels.size(); ++i) {
    auto* item = new QListWidgetItem(labels[i], CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Row 9 reads Planes[0] and row 31 Planes[22]; row 32 reads maisons[1] and row 43 maisons[12],
    // as the houses are counted from 1. TicksToOptions uses the same limits, so both must change
    // together.
    bool ticked = i < 9 ? ExportColumnTicked(o, i) : i < 32 ? o.Planes[size_t(i - 9)] : o.maisons[size_t(i - 31)];
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
  Pages->addWidget(page2);

  // Page 3: the export.
  auto* page3 = new QWidget;
  Label1 = NewFormChild<QLabel>(page3, "Label1", 0, 120, 544, 20);
  Label1->setText(QStringLiteral("Exportation en cours..."));
  gauge1 = NewFormChild<QProgressBar>(page3, "gauge1", 0, 150, 544, 22);
  OKBtn = NewFormChild<QPushButton>(page3, "OKBtn", 0, 190, 240, 27);
  OKBtn->setText(QStringLiteral("&Exporter les thèmes sélectionnés"));
  OKBtn->hide();
  Pages->addWidget(page3);
  connect(OKBtn, &QPushButton::clicked, this, &TExportThms::OKBtnClick);

  Button1 = NewFormChild<QPushButton>(this, "Button1", 462, 404, 75, 27);
  Button1->setText(QStringLiteral("Suivant"));
  Button1->setEnabled(false);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 386, 404, 75, 27);
  Button2->setText(QStringLiteral("Précédent"));
  Button2->setEnabled(false);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 310, 404, 75, 27);
  Button3->setText(QStringLiteral("Fermer"));
  BitBtn3 = NewFormChild<QPushButton>(this, "BitBtn3", 8, 404, 75, 27);
  BitBtn3->setText(QStringLiteral("&Aide"));
  BitBtn3->setToolTip(QStringLiteral("Aide sur cette fonction"));
  connect(Button1, &QPushButton::clicked, this, &TExportThms::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TExportThms::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::ExportCharts); });
  TranslateForm(this);
  // Set after TranslateForm, so that these English texts are the ones that remain.
  if (Language() == LangEnglish) {
    Button1->setText(QStringLiteral("Next"));
    Button2->setText(QStringLiteral("Previous"));
    Button3->setText(QStringLiteral("Close"));
    BitBtn3->setText(QStringLiteral("Help"));
    BitBtn3->setToolTip(QStringLiteral("Show help"));
    Label1->setText(QStringLiteral("Exporting the charts"));
    OKBtn->setText(QStringLiteral("Export the selected charts"));
    SpeedButton1->setToolTip(QStringLiteral("Move the chart in the list"));
    SpeedButton2->setToolTip(QStringLiteral("Remove the chart from the list"));
  }
  setWindowTitle(title.isEmpty() ? GetResTextNum(2265) : title);

  QString start = ChartsFolder();
  // If the charts folder does not exist, a folder inside the user's documents is tried; if the
  // model does not know that one either, no folder is selected.
  if (!QFileInfo(start).isDir()) start = QDir(GetMyDocumentsFolder()).filePath(GetResTextNum(2561));
  const QModelIndex i = treeModel_->index(start);
  if (i.isValid()) {
    ShellTree->setCurrentIndex(i);
    ShellList->setRootIndex(listModel_->setRootPath(start));
  }
  // Comes last because it refreshes the navigation buttons, which must exist by then.
  ShowPage(0);
}

// Each file is loaded to get the chart's name and date for its entry. Paths that are not files and
// charts that fail to load are skipped without a message. Duplicates are not filtered: a file
// added twice gets two entries.
void TExportThms::AddFiles(const QStringList& files) {
  for (const QString& file : files) {
    if (!QFileInfo(file).isFile()) continue;
    TEphem chart;
    if (!LoadChartFile(file, chart)) continue;
    ListBox1->addItem(file + kFieldMark + chart.Names[D_nom] + kFieldMark + chart.Date.TrueDateTimeText());
  }
  UpdateButtons();
}

// Returns the path field of each entry, in list order, which is also the order handed to the
// export.
QStringList TExportThms::ListedFiles() const {
  QStringList files;
  for (int i = 0; i < ListBox1->count(); ++i) files << ListBox1->item(i)->text().section(kFieldMark, 0, 0);
  return files;
}

int TExportThms::Page() const { return Pages->currentIndex(); }

// The reverse of the filling of the tick list in the constructor, with the same row ranges. It
// writes straight into the global options, so the ticks outlast the dialog.
void TExportThms::TicksToOptions() {
  TOptionsExport& o = Vars.OptionsExport;
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    const bool on = CheckListBox1->item(i)->checkState() == Qt::Checked;
    if (i < 9) SetExportColumnTicked(o, i, on);
    else if (i < 32) o.Planes[size_t(i - 9)] = on;
    else o.maisons[size_t(i - 31)] = on;
  }
}

// Pages count from 0, so 1 is the column page. At least one column must be ticked to leave it, and
// only this step stores the ticks; going back or closing the dialog there does not.
void TExportThms::Button1Click() {
  if (Page() == 1) {
    bool any = false;
    for (int i = 0; i < CheckListBox1->count(); ++i) any = any || CheckListBox1->item(i)->checkState() == Qt::Checked;
    if (!any) {
      ShowErrorBox(GetResText(QStringLiteral("oe1")));
      return;
    }
    TicksToOptions();
  }
  ShowPage(std::min(Page() + 1, 2));
  // The page is switched first, so the progress bar is the current page when the export starts.
  if (Page() == 2) OKBtnClick();
}

void TExportThms::Button2Click() { ShowPage(std::max(Page() - 1, 0)); }

void TExportThms::ShowPage(int page) {
  Pages->setCurrentIndex(page);
  UpdateButtons();
}

// The first page lets the user go on only with at least one chart listed. On the last page Next is
// hidden and the other two move one place to the right: Close from 310 to 386, Previous from 386
// to 462, where Next was.
void TExportThms::UpdateButtons() {
  const bool last = Page() == 2;
  Button1->setVisible(!last);
  Button1->setEnabled(Page() != 0 || ListBox1->count() > 0);
  Button3->move(last ? 386 : 310, Button3->y());
  Button2->move(last ? 386 + 76 : 386, Button2->y());
  Button2->setEnabled(Page() > 0);
}

// An empty list gives a message and leaves the dialog open. A path in PresetOutput skips the file
// question; an empty answer to that question counts as cancelling and closes the dialog as
// rejected.
void TExportThms::OKBtnClick() {
  const QStringList files = ListedFiles();
  if (files.isEmpty()) {
    ShowErrorBox(GetResTextNum(2793));
    return;
  }
  QString output = PresetOutput;
  if (output.isEmpty())
    output = AskSaveFileName(this, GetResText(QStringLiteral("saveas")), InDocumentsFolder(),
                             GetResText(QStringLiteral("fdlgtext")) + QStringLiteral(" (*.txt)"));
  if (output.isEmpty()) {
    reject();
    return;
  }
  // "charts" becomes "charts.txt", while "charts.csv" keeps its own extension.
  if (QFileInfo(output).suffix().isEmpty()) output += QStringLiteral(".txt");
  // One step of the bar stands for one file; the export's callback sets the value.
  gauge1->setMaximum(int(files.size()));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ExportCharts(files, output, Vars.OptionsExport, [this](int done) { gauge1->setValue(done); }, &Exported);
  // The normal cursor is restored before a possible error box, which would otherwise appear under
  // the wait cursor.
  QApplication::restoreOverrideCursor();
  if (!ok) ShowErrorBox(FormatResText(QStringLiteral("cferr_write"), QDir::toNativeSeparators(output)));
  accept();
}
