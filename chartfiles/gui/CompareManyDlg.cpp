#include "chartfiles/gui/CompareManyDlg.h"

#include "foundation/StringUtils.h"
#include "foundation/gui/PacedProgress.h"

#include "chartfiles/ChartFile.h"
#include "foundation/AtlasService.h"
#include "foundation/HelpTopics.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/gui/BrowserPage.h"
#include "printing/gui/HtmlPrinterObject.h"

#include <algorithm>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeView>

namespace {

constexpr int kItemHeight = 51;

QString PlaceText(const TEphem& chart) {
  QStringList parts;
  if (!chart.Date.City().CityName.trimmed().isEmpty()) parts << chart.Date.City().CityName.trimmed();
  const QString country = AtlasService() ? AtlasService()->CountryName(chart.Date.City().CountryNumber).trimmed() : QString();
  if (!country.isEmpty()) parts << country;
  return parts.join(QStringLiteral(", "));
}

// The start folder: the remembered one when it exists, else the charts folder; a path that
// does not begin with a drive letter or a "/" (a network path) takes the charts folder.
QString StartFolder() {
  QString folder = Vars.LastPathComparaisons;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = ChartsFolder();
  if (folder.startsWith(QStringLiteral("\\\\")) || folder.startsWith(QStringLiteral("//"))) {
    folder = ChartsFolder();
    Vars.LastPathComparaisons = folder;
  }
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

}  // namespace

QStringList TChartFileItemDelegate::ItemLines(TEphem& chart) {
  return {chart.Names[D_nom], FormatIn(chart.Date, 0, 2), PlaceText(chart)};
}

QSize TChartFileItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
}

void TChartFileItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  painter->setPen(selected ? Qt::black : option.palette.text().color());
  TEphem chart;
  const QString path = index.data(Qt::UserRole).toString();
  if (LoadChartFile(path, chart)) {
    QFont bold = option.font;
    bold.setBold(true);
    const QRect r = option.rect.adjusted(2, 0, -2, 0);
    const QStringList lines = ItemLines(chart);
    painter->setFont(bold);
    painter->drawText(r.adjusted(0, 0, 0, -34), Qt::AlignLeft | Qt::AlignTop, lines[0]);
    painter->setFont(option.font);
    painter->drawText(r.adjusted(0, 17, 0, -17), Qt::AlignLeft | Qt::AlignTop, lines[1]);
    painter->drawText(r.adjusted(0, 34, 0, 0), Qt::AlignLeft | Qt::AlignTop, lines[2]);
  } else {
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop, QFileInfo(path).fileName());
  }
  painter->restore();
}

TSelectThmListDlg::TSelectThmListDlg(QWidget* owner, const TEphem& base, const QString& caption)
    : QDialog(owner), base_(base) {
  setObjectName(QStringLiteral("SelectThmListDlg"));
  resize(760, 520);
  Pages = new QStackedWidget(this);
  Pages->setGeometry(0, 0, 760, 470);
  auto* page1 = new QWidget;
  auto* explain = NewFormChild<QLabel>(page1, "Label1", 12, 6, 736, 20);
  explain->setText(GetResText(QStringLiteral("dcmpt1")));
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setRootPath(QDir::rootPath());
  JamShellTree1 = NewFormChild<QTreeView>(page1, "JamShellTree1", 12, 30, 230, 430);
  JamShellTree1->setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) JamShellTree1->hideColumn(c);
  auto* srcTitle = NewFormChild<QLabel>(page1, "Label2", 252, 30, 220, 20);
  srcTitle->setText(GetResText(QStringLiteral("dcmpt3")));
  auto* dstTitle = NewFormChild<QLabel>(page1, "Label3", 528, 30, 220, 20);
  dstTitle->setText(GetResText(QStringLiteral("dcmpt4")));
  SrcList = NewFormChild<QListWidget>(page1, "SrcList", 252, 52, 220, 408);
  DstList = NewFormChild<QListWidget>(page1, "DstList", 528, 52, 220, 408);
  for (QListWidget* list : {SrcList, DstList}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setItemDelegate(new TChartFileItemDelegate(list));
    list->setUniformItemSizes(true);
  }
  SrcList->setSortingEnabled(true);
  IncludeBtn = NewFormChild<QPushButton>(page1, "IncludeBtn", 480, 120, 40, 28);
  IncAllBtn = NewFormChild<QPushButton>(page1, "IncAllBtn", 480, 156, 40, 28);
  ExcludeBtn = NewFormChild<QPushButton>(page1, "ExcludeBtn", 480, 220, 40, 28);
  ExcAllBtn = NewFormChild<QPushButton>(page1, "ExcAllBtn", 480, 256, 40, 28);
  IncludeBtn->setText(QStringLiteral("\u2192"));
  IncAllBtn->setText(QStringLiteral("\u21D2"));
  ExcludeBtn->setText(QStringLiteral("\u2190"));
  ExcAllBtn->setText(QStringLiteral("\u21D0"));
  Pages->addWidget(page1);
  auto* page2 = new QWidget;
  auto* wait = NewFormChild<QLabel>(page2, "WaitLabel", 12, 160, 736, 24);
  wait->setText(GetResText(QStringLiteral("dcmpt5")));
  ProgressBar1 = NewFormChild<QProgressBar>(page2, "ProgressBar1", 12, 200, 736, 24);
  ProgressBar1->setRange(0, 100);
  Pages->addWidget(page2);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 528, 480, 100, 28);
  NextBtn = NewFormChild<QPushButton>(this, "NextBtn", 640, 480, 108, 28);
  CancelBtn->setText(GetResText(QStringLiteral("_30056")));
  NextBtn->setText(GetResText(QStringLiteral("nextc")));
  TranslateForm(this);
  setWindowTitle(caption.isEmpty() ? GetResText(QStringLiteral("dcmpt2")) : caption);

  connect(JamShellTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { FillSource(model_->filePath(current)); });
  connect(IncludeBtn, &QPushButton::clicked, this, &TSelectThmListDlg::IncludeBtnClick);
  connect(IncAllBtn, &QPushButton::clicked, this, &TSelectThmListDlg::IncAllBtnClick);
  connect(ExcludeBtn, &QPushButton::clicked, this, &TSelectThmListDlg::ExcludeBtnClick);
  connect(ExcAllBtn, &QPushButton::clicked, this, &TSelectThmListDlg::ExcAllBtnClick);
  connect(NextBtn, &QPushButton::clicked, this, &TSelectThmListDlg::NextClick);
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    stop_ = true;
    reject();
  });
  SelectFolder(StartFolder());
}

void TSelectThmListDlg::SelectFolder(const QString& path) {
  const QModelIndex index = model_->index(QDir::cleanPath(path));
  if (index.isValid()) {
    JamShellTree1->setCurrentIndex(index);
    JamShellTree1->scrollTo(index);
  }
  FillSource(path);
}

void TSelectThmListDlg::FillSource(const QString& path) {
  QString folder = path;
  if (folder.contains(QStringLiteral(".astro"), Qt::CaseInsensitive) && QFileInfo(folder).isFile())
    folder = QFileInfo(folder).path();
  if (folder == folder_ && SrcList->count() > 0) return;
  folder_ = folder;
  SrcList->clear();
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.astro")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& f : files) {
    auto* item = new QListWidgetItem(f.absoluteFilePath());
    item->setData(Qt::UserRole, f.absoluteFilePath());
    SrcList->addItem(item);
  }
  UpdateButtons();
}

namespace {

bool ListHas(const QListWidget* list, const QString& path) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() == path) return true;
  return false;
}

void AddPath(QListWidget* list, const QString& path) {
  auto* item = new QListWidgetItem(path);
  item->setData(Qt::UserRole, path);
  list->addItem(item);
}

int FirstSelected(const QListWidget* list) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) return i;
  return 0;
}

}  // namespace

void TSelectThmListDlg::Refocus(QListWidget* list, int index) {
  list->setFocus();
  if (list->count() == 0) return;
  list->clearSelection();
  list->setCurrentRow(std::min(index, list->count() - 1));
}

void TSelectThmListDlg::IncludeBtnClick() {
  const int first = FirstSelected(SrcList);
  for (int i = 0; i < SrcList->count(); ++i)
    if (SrcList->item(i)->isSelected() && !ListHas(DstList, SrcList->item(i)->data(Qt::UserRole).toString()))
      AddPath(DstList, SrcList->item(i)->data(Qt::UserRole).toString());
  Refocus(SrcList, first);
  UpdateButtons();
}

void TSelectThmListDlg::IncAllBtnClick() {
  for (int i = 0; i < SrcList->count(); ++i)
    if (!ListHas(DstList, SrcList->item(i)->data(Qt::UserRole).toString()))
      AddPath(DstList, SrcList->item(i)->data(Qt::UserRole).toString());
  Refocus(SrcList, 0);
  UpdateButtons();
}

void TSelectThmListDlg::ExcludeBtnClick() {
  const int first = FirstSelected(DstList);
  for (int i = DstList->count() - 1; i >= 0; --i)
    if (DstList->item(i)->isSelected()) {
      const QString path = DstList->item(i)->data(Qt::UserRole).toString();
      if (!ListHas(SrcList, path) && QFileInfo(path).path() == QFileInfo(folder_ + u'/').path()) AddPath(SrcList, path);
      delete DstList->takeItem(i);
    }
  Refocus(DstList, first);
  UpdateButtons();
}

void TSelectThmListDlg::ExcAllBtnClick() {
  for (int i = 0; i < DstList->count(); ++i) {
    const QString path = DstList->item(i)->data(Qt::UserRole).toString();
    if (!ListHas(SrcList, path) && QFileInfo(path).path() == QFileInfo(folder_ + u'/').path()) AddPath(SrcList, path);
  }
  DstList->clear();
  Refocus(DstList, 0);
  UpdateButtons();
}

void TSelectThmListDlg::UpdateButtons() {
  IncludeBtn->setEnabled(SrcList->count() > 0);
  IncAllBtn->setEnabled(SrcList->count() > 0);
  ExcludeBtn->setEnabled(DstList->count() > 0);
  ExcAllBtn->setEnabled(DstList->count() > 0);
  NextBtn->setEnabled(DstList->count() > 0 || Pages->currentIndex() == 1);
}

void TSelectThmListDlg::NextClick() {
  if (running_) return;
  if (Pages->currentIndex() == 1) {
    Pages->setCurrentIndex(0);
    UpdateButtons();
    return;
  }
  if (!folder_.isEmpty()) Vars.LastPathComparaisons = folder_;
  QStringList files;
  for (int i = 0; i < DstList->count(); ++i) files << DstList->item(i)->data(Qt::UserRole).toString();
  Pages->setCurrentIndex(1);
  NextBtn->setEnabled(false);
  running_ = true;
  stop_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TWorkerMessages messages;
  TPacedProgress progress(ProgressBar1, files.size());
  results_ = CompareChartWithFiles(
      base_, files,
      [this, &progress](int done) {
        progress.Step(done);
        return !stop_;
      },
      Threads, &messages);
  QApplication::restoreOverrideCursor();
  running_ = false;
  // What the files' reading and computation met, once, when the run has ended.
  ShowRunMessages(messages);
  if (stop_) return;
  accept();
}

TDlgOptsComparaisons::TDlgOptsComparaisons(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgOptsComparaisons"));
  setFixedSize(440, 340);
  setWindowTitle(GetResText(QStringLiteral("dcmptopts")));
  CheckListBox1 = NewFormChild<QListWidget>(this, "CheckListBox1", 12, 12, 416, 270);
  for (int i = 0; i < 11; ++i) {
    auto* item = new QListWidgetItem(GetResText(QStringLiteral("dcmptpref%1").arg(i)), CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Vars.ComparisonPriorities[size_t(i)] ? Qt::Checked : Qt::Unchecked);
  }
  auto* help = NewFormChild<QPushButton>(this, "HelpBtn", 12, 298, 100, 28);
  auto* ok = NewFormChild<QPushButton>(this, "OKBtn", 220, 298, 100, 28);
  auto* cancel = NewFormChild<QPushButton>(this, "CancelBtn", 328, 298, 100, 28);
  help->setText(GetResText(QStringLiteral("_30117")));
  ok->setText(QStringLiteral("OK"));
  cancel->setText(GetResText(QStringLiteral("_30056")));
  connect(help, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::CompareWithMany); });
  ok->setDefault(true);
  TranslateForm(this);
  connect(ok, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < 11; ++i) Vars.ComparisonPriorities[size_t(i)] = CheckListBox1->item(i)->checkState() == Qt::Checked;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TRecherchesFichiers::TRecherchesFichiers(QWidget* owner, const TEphem& base, std::vector<TComparisonResult> results)
    : QDialog(owner), base_(base), results_(std::move(results)) {
  setObjectName(QStringLiteral("RecherchesFichiers"));
  setWindowTitle(TextWithName(GetResTextNum(1190), base_.Names[D_nom]));
  resize(700, 520);
  if (results_.size() > 10 && owner) resize(700, std::max(300, owner->height() - 50));
  browser_ = new TBrowserView(this);
  browser_->setGeometry(0, 40, 700, height() - 40);
  auto* close = NewFormChild<QPushButton>(this, "SpeedButton1", 8, 6, 90, 28);
  auto* print = NewFormChild<QPushButton>(this, "SpeedButton3", 104, 6, 90, 28);
  auto* copy = NewFormChild<QPushButton>(this, "SpeedButton4", 200, 6, 90, 28);
  auto* options = NewFormChild<QPushButton>(this, "PDJButton2", 296, 6, 90, 28);
  auto* help = NewFormChild<QPushButton>(this, "SpeedButton5", 392, 6, 90, 28);
  help->setText(GetResText(QStringLiteral("_30117")));
  help->setToolTip(GetResText(QStringLiteral("_30117")));
  connect(help, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::CompareWithMany); });
  close->setText(GetResText(QStringLiteral("close_Win")));
  print->setText(GetResText(QStringLiteral("printlist")));
  copy->setText(GetResText(QStringLiteral("bclipb")));
  options->setText(GetResText(QStringLiteral("dcmptopts")));
  TranslateForm(this);
  // Each button as wide as its words in the edition's language, side by side.
  int x = 8;
  for (QPushButton* b : {close, print, copy, options, help}) {
    const int w = std::max(90, b->sizeHint().width() + 8);
    b->setGeometry(x, 6, w, 28);
    x += w + 6;
  }
  if (x + 2 > width()) resize(x + 2, height());
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(print, &QPushButton::clicked, this, [this] { PrintHtmlDocument(this, page_, false, windowTitle()); });
  connect(copy, &QPushButton::clicked, this, [this] {
    browser_->page()->triggerAction(QWebEnginePage::SelectAll);
    browser_->page()->triggerAction(QWebEnginePage::Copy);
    browser_->page()->triggerAction(QWebEnginePage::Unselect);
  });
  connect(options, &QPushButton::clicked, this, [this] {
    TDlgOptsComparaisons dialog(this);
    if (dialog.exec() == QDialog::Accepted) SortBy(column_);
  });
  browser_->Page()->SetCommandHandler([this](const QUrl& url) { return HandleNavigation(url); });
  connect(browser_, &QWebEngineView::loadFinished, this, [this] { emit pageShown(); });
  SortBy(3);
}

void TRecherchesFichiers::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (browser_) browser_->setGeometry(0, 40, width(), height() - 40);
}

bool TRecherchesFichiers::HandleNavigation(const QUrl& url) {
  const QString address = url.toString();
  for (int c = 1; c <= 3; ++c)
    if (address.contains(QStringLiteral("col%1").arg(c))) {
      SortBy(c);
      return true;
    }
  return false;
}

void TRecherchesFichiers::SortBy(int column) {
  column_ = column;
  SortComparisonResults(results_, column);
  BuildPage();
}

void TRecherchesFichiers::BuildPage() {
  const QString previous = page_;
  page_ = WriteComparisonPage(windowTitle(), base_, results_);
  browser_->Page()->LoadFile(page_);
  if (!previous.isEmpty()) QFile::remove(previous);
}
