#include "chartfiles/gui/DlgOpenFilethm.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/Infos.h"
#include "foundation/AppSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

// The order of the file list: folders first, then by name or by the chart's date.
class TChartFileSortModel : public QSortFilterProxyModel {
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  int mode = 0;

  void Forget() { dates_.clear(); }

  // The size, type and date columns in the edition's words and number forms, not in the
  // system's: Qt names a folder's type in English whatever its catalogue.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
      return QSortFilterProxyModel::data(index, role);
    auto* fs = static_cast<QFileSystemModel*>(sourceModel());
    const QFileInfo info = fs->fileInfo(mapToSource(index));
    const QLocale locale = IsEnglish() ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                       : QLocale(QLocale::French, QLocale::France);
    switch (index.column()) {
      case 1: return info.isDir() ? QString() : locale.formattedDataSize(info.size());
      case 2:
        if (info.isDir()) return GetResText(QStringLiteral("dgop_folder"));
        if (IsChartFileName(info.fileName())) return GetResText(QStringLiteral("dgop_chartfile"));
        return FormatResText(QStringLiteral("dgop_file"), info.suffix().toUpper());
      default: return locale.toString(info.lastModified(), QLocale::ShortFormat);
    }
  }

protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    auto* fs = static_cast<QFileSystemModel*>(sourceModel());
    const bool leftDir = fs->isDir(left), rightDir = fs->isDir(right);
    if (leftDir != rightDir) return leftDir;
    const QString a = fs->fileName(left), b = fs->fileName(right);
    if (mode == 1 && !leftDir) {
      const double da = DateOf(fs->filePath(left)), db = DateOf(fs->filePath(right));
      if (da != db) return da < db;
      return false;
    }
    const bool aChart = IsChartFileName(a);
    const bool bChart = IsChartFileName(b);
    if (!aChart || !bChart) return !aChart && bChart;
    return a.compare(b, Qt::CaseInsensitive) < 0;
  }

private:
  // The chart date of a file, read once per change of the file.
  double DateOf(const QString& path) const {
    const QDateTime modified = QFileInfo(path).lastModified();
    auto it = dates_.find(path);
    if (it != dates_.end() && it->first == modified) return it->second;
    const double jd = ChartFileJulDay(path);
    dates_.insert(path, {modified, jd});
    return jd;
  }
  mutable QHash<QString, std::pair<QDateTime, double>> dates_;
};

namespace {

QToolButton* NewToolButton(QWidget* parent, const char* name, int left, QStyle::StandardPixmap icon,
                           const QString& hint) {
  auto* b = NewFormChild<QToolButton>(parent, name, left, 4, 28, 26);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

TDlgOpenFilethm::TDlgOpenFilethm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgOpenFilethm"));
  setWindowTitle(QStringLiteral("Ouvrir un thème"));
  resize(760, 520);

  MoveBackButton = NewToolButton(this, "MoveBackButton", 6, QStyle::SP_ArrowBack, GetResText("dgopl11"));
  MoveForwardButton = NewToolButton(this, "MoveForwardButton", 36, QStyle::SP_ArrowForward, GetResText("dgopl12"));
  ParentButton = NewToolButton(this, "ParentButton", 66, QStyle::SP_FileDialogToParent, GetResText("dgopl13"));
  NewFolderButton = NewToolButton(this, "NewFolderButton", 102, QStyle::SP_FileDialogNewFolder, GetResText("dgopl14"));
  DeleteButton = NewToolButton(this, "DeleteButton", 132, QStyle::SP_TrashIcon, GetResText("dgopl15"));
  PropertiesButton = NewToolButton(this, "PropertiesButton", 162, QStyle::SP_FileDialogInfoView, GetResText("dgopl16"));
  ListButton = NewToolButton(this, "ListButton", 198, QStyle::SP_FileDialogListView, GetResText("dgopl17"));
  ReportButton = NewToolButton(this, "ReportButton", 228, QStyle::SP_FileDialogDetailedView, GetResText("dgopl18"));
  ThumbnailsButton = NewToolButton(this, "ThumbnailsButton", 258, QStyle::SP_FileDialogContentsView, GetResText("dgopl19"));
  ToolButton3 = NewToolButton(this, "ToolButton3", 294, QStyle::SP_TitleBarUnshadeButton, GetResText("och1"));
  ToolButton4 = NewToolButton(this, "ToolButton4", 324, QStyle::SP_MessageBoxInformation, GetResText("och2"));
  ToolButton5 = NewToolButton(this, "ToolButton5", 354, QStyle::SP_DirHomeIcon, GetResText("och3"));

  SortMenu = new QMenu(this);
  SortMenu->setObjectName(QStringLiteral("SortMenu"));
  SortByName = SortMenu->addAction(QStringLiteral("Trier par nom"));
  SortByName->setObjectName(QStringLiteral("Trierparnom1"));
  SortByDate = SortMenu->addAction(QStringLiteral("Trier par date de naissance"));
  SortByDate->setObjectName(QStringLiteral("Trierpardate1"));
  ToolButton3->setMenu(SortMenu);
  ToolButton3->setPopupMode(QToolButton::InstantPopup);
  connect(SortByName, &QAction::triggered, this, [this] { SetSortMode(0); });
  connect(SortByDate, &QAction::triggered, this, [this] { SetSortMode(1); });

  // The folder tree.
  treeModel_ = new QFileSystemModel(this);
  treeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  treeModel_->setRootPath(QDir::rootPath());
  ShellTree = NewFormChild<QTreeView>(this, "ShellTree", 6, 36, 230, 330);
  ShellTree->setModel(treeModel_);
  for (int c = 1; c < treeModel_->columnCount(); ++c) ShellTree->hideColumn(c);
  ShellTree->setHeaderHidden(true);
  ShellTree->setContextMenuPolicy(Qt::CustomContextMenu);
  TreeViewPopup = new QMenu(this);
  TreeViewPopup->setObjectName(QStringLiteral("TreeViewPopup"));
  QAction* expand = TreeViewPopup->addAction(QStringLiteral("&Expand two Levels"));
  expand->setObjectName(QStringLiteral("Expand1"));
  QAction* collapse = TreeViewPopup->addAction(QStringLiteral("Full &Collapse"));
  collapse->setObjectName(QStringLiteral("Collapse1"));
  connect(ShellTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { TreeViewPopup->popup(ShellTree->viewport()->mapToGlobal(p)); });
  connect(expand, &QAction::triggered, this, [this] {
    const QModelIndex i = ShellTree->currentIndex();
    if (!i.isValid()) return;
    ShellTree->expand(i);
    for (int r = 0; r < treeModel_->rowCount(i); ++r) ShellTree->expand(treeModel_->index(r, 0, i));
  });
  connect(collapse, &QAction::triggered, this, [this] {
    const QModelIndex i = ShellTree->currentIndex();
    if (!i.isValid()) return;
    std::function<void(const QModelIndex&)> down = [&](const QModelIndex& n) {
      for (int r = 0; r < treeModel_->rowCount(n); ++r) down(treeModel_->index(r, 0, n));
      ShellTree->collapse(n);
    };
    down(i);
  });
  connect(ShellTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& i) { TreeFolderChanged(i); });

  // The file list of the folder: chart files and sub-folders, hidden files shown.
  listModel_ = new QFileSystemModel(this);
  listModel_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
  listModel_->setNameFilters({QStringLiteral("*.astro")});
  listModel_->setNameFilterDisables(false);
  listModel_->setReadOnly(false);
  sortModel_ = new TChartFileSortModel(this);
  sortModel_->setSourceModel(listModel_);
  sortModel_->setDynamicSortFilter(true);
  ShellList = NewFormChild<QTreeView>(this, "ShellList", 242, 36, 512, 330);
  ShellList->setModel(sortModel_);
  ShellList->setRootIsDecorated(false);
  ShellList->setItemsExpandable(false);
  ShellList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ShellList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ShellList->setEditTriggers(QAbstractItemView::EditKeyPressed);
  ShellList->setSortingEnabled(false);
  ShellList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  sortModel_->sort(0);
  connect(ShellList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& i) { ShowSummaryOf(i); });
  connect(ShellList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { ShellListDblClick(i); });
  connect(listModel_, &QFileSystemModel::directoryLoaded, this, [this] {
    sortModel_->sort(0);
    // A folder of one chart: that chart is the one to open.
    if (SelectedFiles().isEmpty()) {
      const QStringList only = OnlyListedChart();
      if (!only.isEmpty()) SelectFile(QFileInfo(only.first()).fileName(), false);
    }
  });

  // The search.
  Edit1 = NewFormChild<QLineEdit>(this, "Edit1", 6, 374, 230, 24);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 6, 402, 90, 26);
  Button1->setText(QStringLiteral("Chercher"));
  Button1->setAutoDefault(false);
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 102, 404, 200, 22);
  CheckBox1->setText(QStringLiteral("Chercher dans les fichiers"));
  CheckBox1->setToolTip(QStringLiteral("Chercher dans les fichiers, nom, date ou ville"));
  Label1 = NewFormChild<QLabel>(this, "Label1", 6, 432, 230, 20);
  search = NewFormChild<QTreeWidget>(this, "search", 242, 372, 512, 84);
  search->setColumnCount(2);
  search->setHeaderHidden(true);
  search->setRootIsDecorated(false);
  connect(Button1, &QPushButton::clicked, this, &TDlgOpenFilethm::Search);
  connect(search, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { SearchClick(item); });
  connect(search, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { SearchClick(item); });
  Edit1->installEventFilter(this);

  Button2 = NewFormChild<QPushButton>(this, "Button2", 512, 462, 75, 27);
  Button2->setText(QStringLiteral("OK"));
  Button2->setDefault(true);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 595, 462, 75, 27);
  Button3->setText(QStringLiteral("Annuler"));
  Button3->setAutoDefault(false);
  Button4 = NewFormChild<QPushButton>(this, "Button4", 678, 462, 75, 27);
  Button4->setText(QStringLiteral("Aide"));
  Button4->setAutoDefault(false);
  connect(Button2, &QPushButton::clicked, this, &TDlgOpenFilethm::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setGeometry(0, 496, 760, 24);
  StatusBar->setSizeGripEnabled(false);

  connect(MoveBackButton, &QToolButton::clicked, this, [this] { MoveInHistory(-1); });
  connect(MoveForwardButton, &QToolButton::clicked, this, [this] { MoveInHistory(1); });
  connect(ParentButton, &QToolButton::clicked, this, [this] {
    QDir d(CurrentFolder());
    if (d.cdUp()) GoToFolder(d.absolutePath());
  });
  connect(NewFolderButton, &QToolButton::clicked, this, &TDlgOpenFilethm::NewFolder);
  connect(DeleteButton, &QToolButton::clicked, this, &TDlgOpenFilethm::DeleteSelection);
  connect(PropertiesButton, &QToolButton::clicked, this, &TDlgOpenFilethm::ShowFileProperties);
  connect(ListButton, &QToolButton::clicked, this, [this] { SetView(0); });
  connect(ReportButton, &QToolButton::clicked, this, [this] { SetView(1); });
  connect(ThumbnailsButton, &QToolButton::clicked, this, [this] { SetView(2); });
  connect(ToolButton4, &QToolButton::clicked, this, &TDlgOpenFilethm::ToolButton4Click);
  connect(ToolButton5, &QToolButton::clicked, this, &TDlgOpenFilethm::ToolButton5Click);

  TranslateForm(this);
  if (Language() == LangEnglish && windowTitle().isEmpty()) setWindowTitle(QStringLiteral("Select a chart"));
  searchGrey_ = true;
  Edit1->setText(GetResText(QStringLiteral("dgoplsearch")));
  QPalette grey = Edit1->palette();
  grey.setColor(QPalette::Text, Qt::gray);
  Edit1->setPalette(grey);
  SetView(0);

  // The charts folder, else the documents folder.
  QString start = ChartsFolder();
  if (!QFileInfo(start).isDir()) start = GetMyDocumentsFolder();
  if (!QFileInfo(start).isDir()) start = QDir::homePath();
  if (!QFileInfo(start).isDir()) ShowErrorBox(FormatResText(QStringLiteral("PathNF"), start));
  GoToFolder(start);
}

void TDlgOpenFilethm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShellList->setFocus();
}

QString TDlgOpenFilethm::CurrentFolder() const {
  return listModel_->filePath(sortModel_->mapToSource(ShellList->rootIndex()));
}

void TDlgOpenFilethm::GoToFolder(const QString& folder) {
  const QString path = QDir(folder).absolutePath();
  if (!QFileInfo(path).isDir()) return;
  const QModelIndex source = listModel_->setRootPath(path);
  ShellList->setRootIndex(sortModel_->mapFromSource(source));
  ShellList->selectionModel()->clearSelection();
  // The tree starts at the user's home, where the charts folder is; a folder outside it
  // (the parent button, a charts folder elsewhere) shows the tree from the disk's root.
  const QString home = QDir::homePath();
  const bool inHome = path == home || path.startsWith(home.endsWith(u'/') ? home : home + u'/');
  const QModelIndex top = treeModel_->index(inHome ? home : QDir::rootPath());
  if (top.isValid() && ShellTree->rootIndex() != top) ShellTree->setRootIndex(top);
  const QModelIndex treeIndex = treeModel_->index(path);
  if (treeIndex.isValid() && treeIndex != top && ShellTree->currentIndex() != treeIndex) {
    ShellTree->setCurrentIndex(treeIndex);
    ShellTree->scrollTo(treeIndex);
  }
  if (!movingInHistory_ && (historyPos_ < 0 || history_[historyPos_] != path)) {
    history_ = history_.mid(0, historyPos_ + 1);
    history_ << path;
    historyPos_ = int(history_.size()) - 1;
  }
  UpdateTreeButtons();
}

void TDlgOpenFilethm::TreeFolderChanged(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QString path = treeModel_->filePath(index);
  StatusBar->showMessage(QDir::toNativeSeparators(path));
  if (CurrentFolder() != path) GoToFolder(path);
  UpdateTreeButtons();
}

void TDlgOpenFilethm::MoveInHistory(int step) {
  const int to = historyPos_ + step;
  if (to < 0 || to >= history_.size()) return;
  historyPos_ = to;
  movingInHistory_ = true;
  GoToFolder(history_[to]);
  movingInHistory_ = false;
  UpdateTreeButtons();
}

void TDlgOpenFilethm::UpdateTreeButtons() {
  MoveBackButton->setEnabled(historyPos_ > 0);
  MoveForwardButton->setEnabled(historyPos_ >= 0 && historyPos_ < history_.size() - 1);
  ParentButton->setEnabled(!QDir(CurrentFolder()).isRoot());
}

void TDlgOpenFilethm::SetSortMode(int mode) {
  sortMode_ = mode;
  sortModel_->mode = mode;
  sortModel_->invalidate();
  sortModel_->sort(0);
}

QStringList TDlgOpenFilethm::ListedNames() const {
  QStringList names;
  const QModelIndex root = ShellList->rootIndex();
  for (int r = 0; r < sortModel_->rowCount(root); ++r) names << sortModel_->index(r, 0, root).data().toString();
  return names;
}

QStringList TDlgOpenFilethm::SelectedFiles() const {
  // The selection model keeps the order in which the rows were selected.
  QStringList files;
  for (const QModelIndex& i : ShellList->selectionModel()->selection().indexes()) {
    if (i.column() != 0) continue;
    const QModelIndex s = sortModel_->mapToSource(i);
    if (listModel_->isDir(s)) continue;
    files << listModel_->filePath(s);
  }
  return files;
}

QStringList TDlgOpenFilethm::OnlyListedChart() const {
  QStringList charts;
  const QModelIndex root = ShellList->rootIndex();
  for (int r = 0; r < sortModel_->rowCount(root); ++r) {
    const QModelIndex s = sortModel_->mapToSource(sortModel_->index(r, 0, root));
    if (listModel_->isDir(s)) continue;
    const QString path = listModel_->filePath(s);
    if (IsChartFileName(QFileInfo(path).fileName())) charts << path;
  }
  return charts.size() == 1 ? charts : QStringList();
}

bool TDlgOpenFilethm::SelectFile(const QString& fileName, bool add) {
  const QModelIndex root = ShellList->rootIndex();
  for (int r = 0; r < sortModel_->rowCount(root); ++r) {
    const QModelIndex i = sortModel_->index(r, 0, root);
    if (i.data().toString().compare(fileName, Qt::CaseSensitive) != 0) continue;
    const auto flags = (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                       QItemSelectionModel::Rows;
    ShellList->selectionModel()->setCurrentIndex(i, flags);
    ShellList->scrollTo(i);
    return true;
  }
  return false;
}

void TDlgOpenFilethm::ShowSummaryOf(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QString path = listModel_->filePath(sortModel_->mapToSource(index.siblingAtColumn(0)));
  if (!IsChartFileName(QFileInfo(path).fileName())) return;
  QString name, summary;
  ChartFileSummary(path, name, summary);
  StatusBar->showMessage(summary);
}

void TDlgOpenFilethm::ShellListDblClick(const QModelIndex& index) {
  const QModelIndex s = sortModel_->mapToSource(index.siblingAtColumn(0));
  if (listModel_->isDir(s)) {
    GoToFolder(listModel_->filePath(s));
    return;
  }
  const QStringList files = SelectedFiles();
  if (!files.isEmpty() && QFileInfo(files.first()).isFile()) Button2Click();
}

void TDlgOpenFilethm::Button2Click() {
  // Enter in the search edit searches.
  if (Edit1->hasFocus()) {
    Search();
    return;
  }
  results_.clear();
  QStringList files = SelectedFiles();
  // One chart listed: nothing to choose between.
  if (files.isEmpty()) files = OnlyListedChart();
  if (files.isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("ErrSelChart")));
    return;
  }
  results_ = files;
  Vars.nomdufichierthemes = files.first();
  accept();
}

void TDlgOpenFilethm::ClearGreySearchText() {
  if (!searchGrey_) return;
  searchGrey_ = false;
  Edit1->clear();
  QPalette p = Edit1->palette();
  p.setColor(QPalette::Text, palette().color(QPalette::WindowText));
  Edit1->setPalette(p);
}

bool TDlgOpenFilethm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && searchGrey_) {
    if (event->type() == QEvent::MouseButtonPress) ClearGreySearchText();
    if (event->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(event);
      if (!k->text().isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ClearGreySearchText();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDlgOpenFilethm::Search() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  search->clear();
  const bool inFiles = CheckBox1->isChecked();
  const QString text = searchGrey_ ? QString() : Edit1->text().trimmed();
  searchCounter_ = 1;
  searchText_ = text.toLower();
  const QStringList mask{inFiles ? QStringLiteral("*") : (text.isEmpty() ? QStringLiteral("*") : text)};
  QDirIterator it(CurrentFolder(), mask, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  int found = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    // Chart files only: a temporary of a save cut short ("x.astro.~saving.…") or a
    // user's "x.astro.bak" is not a chart.
    if (!IsChartFileName(info.fileName())) continue;
    if (inFiles) {
      QString name, summary;
      ChartFileSummary(path, name, summary);
      Label1->setText(FormatResText(QStringLiteral("dgopl1"), searchCounter_));
      Label1->repaint();
      ++searchCounter_;
      if (searchText_.isEmpty() || !summary.toLower().contains(searchText_)) continue;
    }
    auto* item = new QTreeWidgetItem(search, {info.fileName(), QDir::toNativeSeparators(info.absolutePath())});
    item->setData(0, Qt::UserRole, info.absoluteFilePath());
    ++found;
    if (found % 50 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  search->sortItems(0, Qt::AscendingOrder);
  Label1->setText(FormatResText(QStringLiteral("dgopl2"), found));
  QApplication::restoreOverrideCursor();
}

void TDlgOpenFilethm::SearchClick(QTreeWidgetItem* item) {
  if (!item) return;
  StatusBar->showMessage(item->text(0));
  const QFileInfo info(item->data(0, Qt::UserRole).toString());
  GoToFolder(info.absolutePath());
  // The folder may still be loading: select once it is there.
  const QString name = info.fileName();
  if (!SelectFile(name)) {
    auto* once = new QObject(this);
    connect(listModel_, &QFileSystemModel::directoryLoaded, once, [this, name, once] {
      sortModel_->sort(0);
      SelectFile(name);
      once->deleteLater();
    });
  }
}

void TDlgOpenFilethm::ToolButton4Click() {
  const QStringList files = SelectedFiles();
  if (files.isEmpty() || !IsChartFileName(files.first())) return;
  // The properties show the sidereal time and houses: the chart is computed first.
  TAstroEvent chart;
  QString reason;
  if (!LoadAndComputeChart(files.first(), chart, &reason)) {
    ShowErrorBox(reason);
    return;
  }
  TInfos infos(this);
  infos.BuildPropertiesHtml(chart.Chart);
  infos.exec();
}

void TDlgOpenFilethm::ToolButton5Click() {
  const QString chosen = AskExistingDirectory(this, GetResText(QStringLiteral("och3")), CurrentFolder(),
                                                           QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty()) return;
  AppSettings().PathDocuments = chosen;
  WriteAppSettings();
  GoToFolder(chosen);
}

void TDlgOpenFilethm::DeleteSelection() {
  QStringList paths;
  if (ShellTree->hasFocus()) {
    const QModelIndex i = ShellTree->currentIndex();
    if (i.isValid()) paths << treeModel_->filePath(i);
  } else {
    for (const QModelIndex& i : ShellList->selectionModel()->selectedRows())
      paths << listModel_->filePath(sortModel_->mapToSource(i));
  }
  if (paths.isEmpty()) return;
  QStringList names;
  for (const QString& p : paths) names << QFileInfo(p).fileName();
  if (AskYesNo(FormatResText(QStringLiteral("dgopldelete"), names.join(QStringLiteral(", ")))) != mrYes) return;
  for (const QString& p : paths)
    if (!QFile::moveToTrash(p)) ShowErrorBox(FormatResText(QStringLiteral("dgopltrashfail"), p));
}

void TDlgOpenFilethm::ShowFileProperties() {
  QStringList paths;
  if (ShellTree->hasFocus() && ShellTree->currentIndex().isValid()) paths << treeModel_->filePath(ShellTree->currentIndex());
  else
    for (const QModelIndex& i : ShellList->selectionModel()->selectedRows())
      paths << listModel_->filePath(sortModel_->mapToSource(i));
  if (paths.isEmpty()) return;
  const QFileInfo info(paths.first());
  ShowInfoBox(FormatResText(QStringLiteral("dgoplprops"), info.fileName(), QDir::toNativeSeparators(info.absolutePath()),
                            QString::number(info.size()), info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
}

void TDlgOpenFilethm::NewFolder() {
  const QString base = GetResText(QStringLiteral("dgoplnewfolder"));
  QString name = base;
  for (int n = 2; QFileInfo::exists(QDir(CurrentFolder()).filePath(name)); ++n) name = base + QStringLiteral(" (%1)").arg(n);
  const QModelIndex created = listModel_->mkdir(sortModel_->mapToSource(ShellList->rootIndex()), name);
  if (!created.isValid()) return;
  const QModelIndex shown = sortModel_->mapFromSource(created);
  ShellList->setCurrentIndex(shown);
  ShellList->edit(shown);
}

void TDlgOpenFilethm::SetView(int kind) {
  // List: names only; details: name, size, kind and date; thumbnails: large icons.
  for (int c = 1; c < listModel_->columnCount(); ++c) ShellList->setColumnHidden(c, kind != 1);
  ShellList->setHeaderHidden(kind != 1);
  ShellList->setIconSize(kind == 2 ? QSize(48, 48) : QSize(16, 16));
}
