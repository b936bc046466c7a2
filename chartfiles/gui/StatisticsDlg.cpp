#include "chartfiles/gui/StatisticsDlg.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/gui/PacedProgress.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "chartfiles/ChartFile.h"
#include "foundation/AtlasService.h"
#include "foundation/FileUtils.h"
#include "foundation/HelpTopics.h"
#include "foundation/JulianDate.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "printing/gui/HtmlPrinterObject.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <memory>

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 110) {
  auto* b = NewFormChild<QPushButton>(parent, name, x, y, w, 28);
  b->setText(text);
  return b;
}

// The chart file shortened for the list: the folder loses its leading folders while it is
// longer than 15 characters.
QString ShortListName(const QString& path) {
  const QFileInfo info(path);
  QString folder = info.path();
  QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
  bool cut = false;
  while (parts.join(u'/').size() > 15 && !parts.isEmpty()) {
    parts.removeFirst();
    cut = true;
  }
  const QString rest = parts.join(u'/');
  folder = cut ? (rest.isEmpty() ? QStringLiteral("...") : QStringLiteral("/.../") + rest + u'/') : folder + u'/';
  return folder + info.fileName();
}

}  // namespace

TStat::TStat(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Stat"));
  setWindowTitle(GetResText(QStringLiteral("dstat1")));
  resize(640, 480);
  options_ = LoadOrCreateStatOptions(StatOptionsPath());
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, 640, 480);

  auto* page1 = new QWidget;
  ListBox2 = NewFormChild<QListWidget>(page1, "ListBox2", 12, 12, 400, 400);
  AddBtn = Button(page1, "AddBtn", GetResText(QStringLiteral("dstatadd")), 424, 12);
  RemoveBtn = Button(page1, "RemoveBtn", GetResText(QStringLiteral("dstatremove")), 424, 46);
  InfoLabel = NewFormChild<QLabel>(page1, "InfoLabel", 424, 90, 206, 200);
  InfoLabel->setWordWrap(true);
  InfoLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  InfoLabel->setText(GetResText(QStringLiteral("dstataddplease")));
  Next1 = Button(page1, "Next1", GetResText(QStringLiteral("nextc")), 520, 436);
  PageControl1->addWidget(page1);

  auto* page2 = new QWidget;
  const char* typeKeys[5] = {"dstattype0", "dstattype1", "dstattype2", "dstattype3", "dstattype4"};
  for (int t = 0; t < 5; ++t) {
    TypeButtons[t] = NewFormChild<QRadioButton>(page2, "TypeButton", 12, 12 + 26 * t, 300, 24);
    TypeButtons[t]->setText(GetResText(QString::fromLatin1(typeKeys[t])));
  }
  CheckListBox1 = NewFormChild<QListWidget>(page2, "CheckListBox1", 320, 12, 308, 410);
  CheckAllBtn = Button(page2, "CheckAllBtn", GetResText(QStringLiteral("dstatall")), 12, 160, 140);
  UncheckAllBtn = Button(page2, "UncheckAllBtn", GetResText(QStringLiteral("dstatnone")), 160, 160, 140);
  Prev2 = Button(page2, "Prev2", GetResText(QStringLiteral("prevc")), 12, 436);
  Next2 = Button(page2, "Next2", GetResText(QStringLiteral("nextc")), 520, 436);
  PageControl1->addWidget(page2);

  auto* page3 = new QWidget;
  auto* wait = NewFormChild<QLabel>(page3, "WaitLabel", 12, 160, 600, 24);
  wait->setText(GetResText(QStringLiteral("dstatwait")));
  ProgressBar1 = NewFormChild<QProgressBar>(page3, "ProgressBar1", 12, 200, 616, 24);
  ProgressBar1->setRange(0, 100);
  Prev3 = Button(page3, "Prev3", GetResText(QStringLiteral("prevc")), 12, 436);
  ShowResultsBtn = Button(page3, "ShowResultsBtn", GetResText(QStringLiteral("dstatcalc")), 440, 436, 188);
  PageControl1->addWidget(page3);

  auto* page4 = new QWidget;
  Memo1 = NewFormChild<QPlainTextEdit>(page4, "Memo1", 12, 12, 616, 410);
  Memo1->setReadOnly(true);
  Prev4 = Button(page4, "Prev4", GetResText(QStringLiteral("prevc")), 12, 436, 90);
  HelpBtn = Button(page4, "HelpBtn", GetResText(QStringLiteral("_30117")), 108, 436, 90);
  PrintBtn = Button(page4, "PrintBtn", GetResText(QStringLiteral("printlist")), 250, 436, 120);
  CopyBtn = Button(page4, "CopyBtn", GetResText(QStringLiteral("bclipb")), 376, 436, 120);
  CloseBtn = Button(page4, "CloseBtn", GetResText(QStringLiteral("close_Win")), 520, 436, 108);
  PageControl1->addWidget(page4);

  BuildCheckList();
  ShowOptions();
  TranslateForm(this);
  UpdateButtons();

  connect(AddBtn, &QPushButton::clicked, this, [this] {
    const QStringList files = AskOpenFileNames(this, GetResText(QStringLiteral("dstatchoose")), ChartsFolder(),
                                                            GetResText(QStringLiteral("dstatfilter")) + QStringLiteral(" (*.astro)"));
    for (const QString& f : files) AddFile(f);
  });
  connect(RemoveBtn, &QPushButton::clicked, this, [this] {
    delete ListBox2->takeItem(ListBox2->currentRow());
    UpdateButtons();
  });
  connect(ListBox2, &QListWidget::currentRowChanged, this, [this] { ShowChartInfo(); });
  connect(Next1, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(1); });
  connect(Prev2, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(0); });
  connect(Next2, &QPushButton::clicked, this, [this] { Run(); });
  connect(CheckAllBtn, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Checked);
  });
  connect(UncheckAllBtn, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
  });
  connect(Prev3, &QPushButton::clicked, this, [this] {
    stop_ = true;
    PageControl1->setCurrentIndex(1);
  });
  connect(ShowResultsBtn, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(3); });
  connect(Prev4, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(2); });
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::ChartStatistics); });
  connect(CopyBtn, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(ResultsText()); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] {
    QString html = ResultsText().toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("</p><p>"));
    const QString path = LangResPath(QStringLiteral("__TempFile___stat.html"));
    if (SaveStrToFile(path, QStringLiteral("<p>") + html)) PrintHtmlDocument(this, path, false, windowTitle());
  });
}

TStat::~TStat() {
  stop_ = true;
  StoreOptions();
  WriteStatOptions(StatOptionsPath(), options_);
}

void TStat::AddCheck(const QString& text, std::vector<int> bytes) {
  auto* item = new QListWidgetItem(text, CheckListBox1);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  rowBytes_.push_back(std::move(bytes));
}

void TStat::BuildCheckList() {
  groupStart_[0] = CheckListBox1->count();
  for (int s = 1; s <= 12; ++s) AddCheck(ZodiacSignName(s), {kStatSignByte + s});
  groupStart_[1] = CheckListBox1->count();
  for (int h = 1; h <= 12; ++h) AddCheck(GetResTextNum(56) + u' ' + HouseName(h), {kStatHouseByte + h});
  groupStart_[2] = CheckListBox1->count();
  // One box per aspect name, every type of the name behind it.
  QStringList names;
  std::vector<std::vector<int>> types;
  for (int a = 0; a <= 50; ++a) {
    QString name;
    AspectKey(a, name);
    if (name.trimmed().isEmpty()) continue;
    const int at = int(names.indexOf(name));
    if (at >= 0) types[size_t(at)].push_back(kStatAspectByte + a);
    else {
      names << name;
      types.push_back({kStatAspectByte + a});
    }
  }
  for (int i = 0; i < names.size(); ++i) AddCheck(names[i], types[size_t(i)]);
  groupStart_[3] = CheckListBox1->count();
  for (int p = 0; p <= 22; ++p)
    if (p != 16 && p != 17) AddCheck(FormatResText(QStringLiteral("dstat3"), PlanetName(p)), {kStatFirstPointByte + p});
  groupStart_[4] = CheckListBox1->count();
  for (int p = 0; p <= 22; ++p) AddCheck(FormatResText(QStringLiteral("dstat4"), PlanetName(p)), {kStatSecondPointByte + p});
  groupStart_[5] = CheckListBox1->count();
  for (int h = 1; h <= 12; ++h) AddCheck(FormatResText(QStringLiteral("dstat5"), HouseName(h)), {kStatSecondPointByte + 31 + h});
  groupStart_[6] = CheckListBox1->count();
  for (int d = 1; d <= 16; ++d) AddCheck(FormatResText(QStringLiteral("dstat6"), DivChartName(d)), {kStatDivisionByte + d});
}

void TStat::StoreOptions() {
  for (int t = 0; t < 5; ++t)
    if (TypeButtons[t]->isChecked()) options_.Bytes[0] = uint8_t(t);
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    const uint8_t on = CheckListBox1->item(i)->checkState() == Qt::Checked ? 1 : 0;
    for (int b : rowBytes_[size_t(i)]) options_.Bytes[size_t(b)] = on;
  }
}

void TStat::ShowOptions() {
  TypeButtons[std::min<int>(options_.Type(), 4)]->setChecked(true);
  for (int i = 0; i < CheckListBox1->count(); ++i)
    CheckListBox1->item(i)->setCheckState(options_.Bytes[size_t(rowBytes_[size_t(i)].front())] ? Qt::Checked : Qt::Unchecked);
}

bool TStat::AddFile(const QString& path) {
  const QString full = QFileInfo(path).absoluteFilePath();
  for (const QString& f : Files())
    if (f == full) {
      ShowWarningBox(FormatResText(QStringLiteral("dstat2"), QFileInfo(full).fileName()));
      return false;
    }
  auto* item = new QListWidgetItem(ShortListName(full));
  item->setData(Qt::UserRole, full);
  int row = 0;
  while (row < ListBox2->count() && ListBox2->item(row)->data(Qt::UserRole).toString() < full) ++row;
  ListBox2->insertItem(row, item);
  UpdateButtons();
  return true;
}

QStringList TStat::Files() const {
  QStringList files;
  for (int i = 0; i < ListBox2->count(); ++i) files << ListBox2->item(i)->data(Qt::UserRole).toString();
  return files;
}

void TStat::ShowChartInfo() {
  const int row = ListBox2->currentRow();
  if (row < 0) return;
  TEphem chart;
  if (!LoadChartFile(Files()[row], chart)) return;
  QString country;
  if (AtlasService()) country = AtlasService()->CountryName(chart.Date.City().CountryNumber);
  InfoLabel->setText(QStringList{chart.Names[D_nom], FormatIn(chart.Date, 2, 2), chart.Date.City().CityName, country}.join(u'\n'));
}

void TStat::UpdateButtons() {
  Next1->setEnabled(ListBox2->count() > 0);
  RemoveBtn->setEnabled(ListBox2->count() > 0);
}

QString TStat::ResultsText() const { return Memo1->toPlainText(); }

void TStat::Run() {
  if (running_) return;
  StoreOptions();
  PageControl1->setCurrentIndex(2);
  stop_ = false;
  const QStringList files = Files();
  if (files.isEmpty()) return;
  running_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ProgressBar1->setValue(0);
  Memo1->clear();
  TStatistics statistics(options_);
  // The charts are computed on every core; they are counted here in the list's order.
  int examined = 0;
  TPacedProgress progress(ProgressBar1, files.size());
  statistics.AddFiles(files, Threads, [this, &examined, &progress](int done) {
    examined = done;
    progress.Step(done);
    return !stop_;
  });
  statistics.Finish();
  // A run stopped before the last file shows what it counted, said so first.
  QString text = statistics.Text();
  if (stop_ && examined < files.size())
    text = FormatResText(QStringLiteral("dstatstopped"), examined, int(files.size())) + u'\n' + text;
  Memo1->setPlainText(text);
  ProgressBar1->setValue(0);
  QApplication::restoreOverrideCursor();
  Orbes().SelectForKind(107, true);
  running_ = false;
  stop_ = false;
  PageControl1->setCurrentIndex(3);
  // What the files' reading and computation met, once, when the run has ended.
  ShowRunMessages(statistics.Messages());
}
