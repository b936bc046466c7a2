/*
 * Two modal dialogs choose how charts are laid out, and three small functions open dialogs and
 * report whether the user accepted. The first dialog edits display mode, zoom, orientation, design
 * and the calculations of the outer charts. The second assigns a calculation to each chart of a
 * display mode. Both work on copies, Zooms and ModeTable, and write to Vars or to the table they
 * were given only in accept(). List rows serve directly as mode and calculation numbers, so the
 * line order of the language files carries meaning.
 */
#include "drawing/gui/ChartDisplayDialogs.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "drawing/gui/DesignDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// The file is read as UTF-8, one entry per line. Trimming also removes the carriage return of
// Windows line ends, and blank lines are dropped, so they take no row number. The fallback
// replaces the whole list, when the file cannot be opened or holds no text; a file that is merely
// shorter is used as it is. With a non-empty fallback the result is never empty.
QStringList LanguageFileLines(const QString& fileName, const QStringList& fallback) {
  QFile file(LangResPath(fileName));
  QStringList lines;
  if (file.open(QIODevice::ReadOnly))
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
      const QString text = line.trimmed();
      if (!text.isEmpty()) lines << text;
    }
  return lines.isEmpty() ? fallback : lines;
}

// The position of a name is its mode number: row 0 is side by side, rows 5 and 6 are three and
// four independent charts, as ChartsOfMode() counts them. A translated file must keep this order.
QStringList DisplayModeNames() {
  return LanguageFileLines(QStringLiteral("CartesDisponibles.txt"),
                           {QStringLiteral("Côte-à-côte"), QStringLiteral("Simple 1 niveau"),
                            QStringLiteral("Superposée 2 niveaux"), QStringLiteral("Superposée 3 niveaux"),
                            QStringLiteral("Superposée 4 niveaux"), QStringLiteral("3 cartes indépendantes"),
                            QStringLiteral("4 cartes indépendantes")});
}

// The row chosen here is what Triple_Chart and Quadruple_Chart store, and FillCalcs() turns the
// number back into a name. Reordering the lines would change the meaning of stored settings.
QStringList WheelCalculationNames() {
  return LanguageFileLines(QStringLiteral("calcswheels.txt"),
                           {QStringLiteral("Progressions secondaires"), QStringLiteral("Directions symboliques primaires"),
                            QStringLiteral("Directions Naibod"), QStringLiteral("Directions primaires"),
                            QStringLiteral("Progressions converses"), QStringLiteral("Transits actuels")});
}

namespace {

// QDialog::accept is virtual, so the accept button reaches the accept() override of the dialog
// passed in, with its checks. The help signal is left to the caller to connect.
QDialogButtonBox* OkCancelHelp(QDialog* dialog) {
  auto* box = new QDialogButtonBox(dialog);
  box->addButton(GetResText(QStringLiteral("_30064")), QDialogButtonBox::AcceptRole)->setObjectName("Button1");
  box->addButton(GetResText(QStringLiteral("_30065")), QDialogButtonBox::RejectRole)->setObjectName("Button2");
  box->addButton(GetResText(QStringLiteral("_30066")), QDialogButtonBox::HelpRole)->setObjectName("Button3");
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

// The designs whose pictures cannot stand side by side with the Ascendant turned:
// the heliocentric chart, the dial and the square Indian charts.
bool DesignAllowsOrientation(int design) {
  return design != 2 && design != 4 && design != 6 && design != 7 && design != 8;
}

// Charts per display mode in the chart-options dialog.
int ChartsOfMode(int mode) {
  // Modes 1 to 4 take the default, since superposed levels form one chart. The largest result, 4,
  // stays below the five entries per mode that SelectedEntry() admits.
  switch (mode) {
    case 0: return 2;
    case 5: return 3;
    case 6: return 4;
    default: return 1;
  }
}

}  // namespace

// ---- Multiple-chart dialog ----

TDlgChrtMultiples::TDlgChrtMultiples(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgChrtMultiples"));
  setWindowTitle(GetResText(QStringLiteral("dgwc6")));
  // One zoom per mode, edited in this copy and written back as a whole by accept().
  Zooms = Vars.arrayResizeCharts;
  Pages = new QTabWidget(this);

  // Event charts: the mode, its preview and zoom, the orientation of side-by-side charts.
  auto* page1 = new QWidget;
  ListBox1 = new QListWidget(page1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->addItems(DisplayModeNames());
  Image2 = new QLabel(page1);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setFixedSize(391, 303);
  Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* label1 = new QLabel(GetResText(QStringLiteral("dgwc13")), page1);
  label1->setWordWrap(true);
  auto* orientationGroup = new QButtonGroup(this);
  auto* grid1 = new QGridLayout(page1);
  grid1->addWidget(label1, 0, 0, 1, 2);
  grid1->addWidget(ListBox1, 1, 0);
  grid1->addWidget(Image2, 1, 1);
  // Button i stands for the value i of the orientation setting and takes its text from dgwc8 to
  // dgwc10. accept() stores the index of the checked button.
  for (int i = 0; i < 3; ++i) {
    // The button carries its text, so a click on the words selects it too.
    Orientation[size_t(i)] = new QRadioButton(GetResText(QStringLiteral("dgwc%1").arg(8 + i)), page1);
    Orientation[size_t(i)]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    orientationGroup->addButton(Orientation[size_t(i)], i);
    grid1->addWidget(Orientation[size_t(i)], 2 + i, 0, 1, 2);
  }
  SpinEdit1 = new QSpinBox(page1);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setRange(30, 150);
  SpinEdit1->setValue(100);
  SpinEdit1->setSuffix(QStringLiteral(" %"));
  auto* label5 = new QLabel(GetResText(QStringLiteral("dgwc11")), page1);
  label5->setToolTip(GetResText(QStringLiteral("dgwc12")));
  label5->setWordWrap(true);
  grid1->addWidget(label5, 5, 0);
  grid1->addWidget(SpinEdit1, 5, 1, Qt::AlignLeft);

  // The chart design.
  auto* page2 = new QWidget;
  Picker = new TDesignPicker(page2, 16, GetResText(QStringLiteral("dgcw7")));
  (new QVBoxLayout(page2))->addWidget(Picker);

  // Calculations of the third and fourth charts.
  auto* page3 = new QWidget;
  ListBox2 = new QListWidget(page3);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  ListBox3 = new QListWidget(page3);
  ListBox3->setObjectName(QStringLiteral("ListBox3"));
  const QStringList calculations = WheelCalculationNames();
  ListBox2->addItems(calculations);
  ListBox3->addItems(calculations);
  auto* label8 = new QLabel(GetResText(QStringLiteral("dgwc14")), page3);
  label8->setWordWrap(true);
  auto* grid3 = new QGridLayout(page3);
  grid3->addWidget(new QLabel(GetResText(QStringLiteral("dgwc1")), page3), 0, 0);
  grid3->addWidget(new QLabel(GetResText(QStringLiteral("dgwc2")), page3), 0, 1);
  grid3->addWidget(ListBox2, 1, 0);
  grid3->addWidget(ListBox3, 1, 1);
  grid3->addWidget(label8, 2, 0, 1, 2);

  Pages->addTab(page1, GetResText(QStringLiteral("dgwc5")));
  Pages->addTab(page2, GetResText(QStringLiteral("dgwc4")));
  Pages->addTab(page3, GetResText(QStringLiteral("dgwc3")));
  auto* box = OkCancelHelp(this);
  connect(box, &QDialogButtonBox::helpRequested, this, [this] { emit HelpRequested(HelpTopic::ChartDesigns); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  layout->addWidget(box);

  // The state of the settings.
  const int orientation = Vars.OrientSidebySideChartOnLeftChart;
  // A stored value above 2 checks no button, and accept() then leaves the setting untouched unless
  // the user picks one.
  if (orientation <= 2) Orientation[size_t(orientation)]->setChecked(true);
  // The index in PreviewFiles is the mode number, one less than the number in the file name: mode
  // 0 shows Chart1.jpg, mode 6 Chart7.jpg.
  for (int i = 1; i <= 7; ++i) PreviewFiles << LangResPath(QStringLiteral("images/Chart%1.jpg").arg(i));
  // The stored mode must be one of 0 to 6 and also have a row, because item(mode) is dereferenced
  // below. With a names file of five lines, a stored 6 falls back to row 0.
  const int mode = Vars.Charts_kind >= 0 && Vars.Charts_kind <= 6 && Vars.Charts_kind < ListBox1->count() ? Vars.Charts_kind : 0;
  ListBox1->setCurrentRow(mode);
  InitialMode = mode;
  ChosenMode = mode;
  ShowPreview();
  // The spin box clips to 30..150, but its signal is not connected yet, so Zooms keeps the stored
  // number: a 0 is shown as 100 and stays 0 until the user changes the zoom.
  SpinEdit1->setValue(Zooms[size_t(mode)] > 0 ? Zooms[size_t(mode)] : 100);
  // Orientation concerns side-by-side charts, so the mode is compared with the text of row 0, and
  // the stored design must allow it too.
  EnableOrientation(ListBox1->item(mode)->text() == ListBox1->item(0)->text() &&
                    DesignAllowsOrientation(Vars.ChartType));
  SavedDesign = Vars.ChartType;
  Picker->OpenDesignList(SavedDesign);
  ListBox2->setCurrentRow(Vars.Triple_Chart >= 0 && Vars.Triple_Chart < ListBox2->count() ? Vars.Triple_Chart : 0);
  // The fourth chart falls back to row 1, where the third falls back to row 0, so the two defaults
  // differ. The minimum keeps the row valid when the file has a single line.
  ListBox3->setCurrentRow(Vars.Quadruple_Chart >= 0 && Vars.Quadruple_Chart < ListBox3->count()
                              ? Vars.Quadruple_Chart
                              : std::min(1, ListBox3->count() - 1));
  Pages->setCurrentIndex(1);

  // The connections come after the initial state is set, so filling the controls neither runs
  // ListBox1Click() nor writes to Zooms.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // The value goes to the mode selected at that moment, so each mode keeps its own zoom while the
  // user moves between rows.
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) {
    const int row = ListBox1->currentRow();
    if (row >= 0 && row < int(Zooms.size())) Zooms[size_t(row)] = value;
  });
}

void TDlgChrtMultiples::EnableOrientation(bool enabled) {
  for (QRadioButton* button : Orientation) button->setEnabled(enabled);
}

void TDlgChrtMultiples::ShowPreview() {
  const int row = std::max(0, ListBox1->currentRow());
  // A missing preview leaves the pane empty.
  QImageReader reader(row < PreviewFiles.size() ? PreviewFiles.at(row) : QString());
  const QImage picture = reader.read();
  // Clearing matters when the previous mode had a picture, which would otherwise stay on show
  // beside the wrong row.
  if (picture.isNull())
    Image2->clear();
  else
    Image2->setPixmap(QPixmap::fromImage(picture));
}

void TDlgChrtMultiples::ListBox1Click() {
  const int row = ListBox1->currentRow();
  if (row < 0) return;
  EnableOrientation(row == 0);
  ShowPreview();
  if (row < int(Zooms.size())) {
    // Without the blocker, setValue() would write the displayed number into Zooms for the new row:
    // a stored 0 would become 100, and a stored 200 would be clipped to 150, merely by selecting
    // the mode.
    const QSignalBlocker blocker(SpinEdit1);
    SpinEdit1->setValue(Zooms[size_t(row)] > 0 ? Zooms[size_t(row)] : 100);
  }
}

void TDlgChrtMultiples::accept() {
  const int row = ListBox1->currentRow();
  // The current row can exist without being selected, so both are tested. The row test comes first
  // because currentItem() is null when there is no current row.
  if (row < 0 || !ListBox1->currentItem()->isSelected()) {
    ShowErrorBox(GetResText(QStringLiteral("ErrChartT")));
    return;
  }
  // Every check comes before the first write, so a dialog that stays open has
  // changed no setting.
  const int design = Picker->CurrentDesign();
  // A missing calculation or a negative design number keeps the dialog open without a message.
  if (ListBox2->currentRow() < 0 || ListBox3->currentRow() < 0 || design < 0) return;
  // The names file may hold more than seven lines; a row past 6 has no mode of its own and counts
  // as 0.
  ChosenMode = row <= 6 ? row : 0;
  for (int i = 0; i < 3; ++i)
    if (Orientation[size_t(i)]->isChecked()) Vars.OrientSidebySideChartOnLeftChart = uint8_t(i);
  // The zooms of all modes are stored, including those changed before another mode was chosen.
  Vars.arrayResizeCharts = Zooms;
  Vars.ChartType = uint8_t(design);
  ChosenDesign = design;
  Vars.Triple_Chart = ListBox2->currentRow();
  Vars.Quadruple_Chart = ListBox3->currentRow();
  QDialog::accept();
}

// ---- Chart-options dialog ----

Tdlg_select_chart::Tdlg_select_chart(QWidget* parent, TDrawDefaults& table, const TAstroEvent* chart)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("dlg_select_chart"));
  setWindowTitle(GetResText(QStringLiteral("dopt1")));
  RadioChart = new QListWidget(this);
  RadioChart->setObjectName(QStringLiteral("RadioChart"));
  RadioChart->addItems(DisplayModeNames());
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  RadioCalcs = new QListWidget(this);
  RadioCalcs->setObjectName(QStringLiteral("RadioCalcs"));
  CheckBox1 = new QCheckBox(GetResText(QStringLiteral("dopt2")), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setToolTip(GetResText(QStringLiteral("dopt3")));
  CheckBox2 = new QCheckBox(GetResText(QStringLiteral("dopt4")), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(GetResText(QStringLiteral("dopt5")), this), 0, 0);
  grid->addWidget(new QLabel(GetResText(QStringLiteral("dopt6")), this), 0, 1);
  grid->addWidget(new QLabel(GetResText(QStringLiteral("dopt7")), this), 0, 2);
  grid->addWidget(RadioChart, 1, 0);
  grid->addWidget(ListBox2, 1, 1);
  grid->addWidget(RadioCalcs, 1, 2);
  grid->addWidget(CheckBox1, 2, 1, 1, 2);
  grid->addWidget(CheckBox2, 3, 0, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  auto* box = OkCancelHelp(this);
  layout->addWidget(box);

  // Edits go to this copy, so leaving the dialog without accepting drops them.
  ModeTable = table_;
  if (chart) {
    // The first two numbers are chart kinds, the last two are rows of the wheel calculations.
    // FillCalcs() names them by position, so this order must stay.
    Calcs = {chart->Chart.Kind, chart->Second.Kind, Vars.Triple_Chart, Vars.Quadruple_Chart};
    const bool third = chart->Wheel3 != nullptr, fourth = chart->Wheel4 != nullptr;
    // Modes 0 to 2 stay available. Modes 3 and 5 need the third wheel, modes 4 and 6 the fourth: a
    // chart with Wheel3 but no Wheel4 offers 3 and 5 and disables 4 and 6.
    ModeDisabled = {false, false, false, !third, !fourth, !third, !fourth};
  }
  // Without a third wheel only the two chart kinds can be assigned.
  CalcCount = ModeDisabled[3] ? 2 : 4;
  for (int m = 0; m < RadioChart->count(); ++m)
    if (m < 7 && ModeDisabled[size_t(m)]) RadioChart->item(m)->setFlags(Qt::NoItemFlags);

  if (Vars.Charts_kind >= 0 && Vars.Charts_kind < RadioChart->count()) {
    // A mode the chart cannot show is selected all the same: its lists stay empty.
    RadioChart->item(Vars.Charts_kind)->setSelected(true);
    RadioChart->setCurrentRow(Vars.Charts_kind, QItemSelectionModel::SelectCurrent);
  }
  // Called by hand, because the selection above was made before the signals were connected.
  ModeClick();
  connect(RadioChart, &QListWidget::currentRowChanged, this, [this] { ModeClick(); });
  connect(CheckBox2, &QCheckBox::clicked, this, [this] { ModeClick(); });
  connect(ListBox2, &QListWidget::currentRowChanged, this, [this] {
    int m = 0, k = 0;
    if (!SelectedEntry(m, k)) return;
    const QSignalBlocker blocker(CheckBox1);
    CheckBox1->setChecked(ModeTable[size_t(m)][size_t(k)].WithNatal != 0);
  });
  // A click is used rather than a change of row, so that refilling the list assigns nothing and
  // clicking the row that is already current still does.
  connect(RadioCalcs, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { RadioCalcsClick(RadioCalcs->row(item)); });
  // clicked comes from the user alone, not from setChecked(), so showing another entry's state
  // never writes to the table.
  connect(CheckBox1, &QCheckBox::clicked, this, [this](bool checked) {
    int m = 0, k = 0;
    if (SelectedEntry(m, k)) ModeTable[size_t(m)][size_t(k)].WithNatal = checked ? 1 : 0;
  });
}

void Tdlg_select_chart::FillChartList(int n) {
  // Clearing and refilling would otherwise run the row handler in between; ModeClick() sets
  // CheckBox1 itself afterwards. The texts count from 1, the rows from 0.
  const QSignalBlocker blocker(ListBox2);
  ListBox2->clear();
  for (int i = 1; i <= n; ++i) ListBox2->addItem(FormatResText(QStringLiteral("dopt8"), i));
  ListBox2->setCurrentRow(0);
}

void Tdlg_select_chart::FillCalcs() {
  RadioCalcs->clear();
  // The first two are chart kinds; the third and fourth name lines of the wheel calculations.
  const QStringList lines = WheelCalculationNames();
  // Row c shows Calcs[c], which RadioCalcsClick() relies on. A number without a line in the names
  // file is shown as the number itself.
  for (int c = 0; c < CalcCount; ++c) {
    const int value = Calcs[size_t(c)];
    RadioCalcs->addItem(c < 2 ? ChartKindName(value)
                              : (value >= 0 && value < lines.size() ? lines.at(value) : QString::number(value)));
  }
}

void Tdlg_select_chart::ModeClick() {
  const int m = RadioChart->currentRow();
  if (m < 0 || m >= 7 || ModeDisabled[size_t(m)]) return;
  // The chart list must be filled first: it selects row 0, which SelectedEntry() reads below to
  // show that entry's check mark.
  FillChartList(ChartsOfMode(m));
  FillCalcs();
  CheckBox1->setEnabled(m != 1);
  int mode = 0, k = 0;
  if (SelectedEntry(mode, k)) CheckBox1->setChecked(ModeTable[size_t(mode)][size_t(k)].WithNatal != 0);
}

bool Tdlg_select_chart::SelectedEntry(int& mode, int& chart) const {
  // Both outputs are written even when the result is false and may then be -1, so callers must
  // test the result before indexing ModeTable, which is used as 7 modes of 5 entries.
  mode = RadioChart->currentRow();
  chart = ListBox2->currentRow();
  return mode >= 0 && mode < 7 && !ModeDisabled[size_t(mode)] && chart >= 0 && chart < 5;
}

void Tdlg_select_chart::RadioCalcsClick(int c) {
  int m = 0, k = 0;
  if (c < 0 || c >= CalcCount || !SelectedEntry(m, k)) return;
  auto& layout = ModeTable[size_t(m)];
  const int32_t chosen = Calcs[size_t(c)];
  const int32_t old = layout[size_t(k)].Kind;
  // The entries of one mode stay distinct: the entry that held the chosen
  // calculation takes the one given up.
  for (int i = 0; i < 5; ++i)
    if (i != k && layout[size_t(i)].Kind == chosen) {
      layout[size_t(i)].Kind = old;
      break;
    }
  layout[size_t(k)].Kind = chosen;
}

void Tdlg_select_chart::accept() {
  // The table is replaced on every acceptance; CheckBox2 decides only whether it is also passed on
  // as the saved defaults.
  table_ = ModeTable;
  if (CheckBox2->isChecked()) WriteSavedDrawDefaults(table_);
  QDialog::accept();
}

// ---- Openers for the menus ----

bool OpenMultipleChartDialog(QWidget* parent) {
  TDlgChrtMultiples dialog(parent);
  // exec() returns after accept() has written the settings, so on true the caller already finds
  // the new values in Vars.
  return dialog.exec() == QDialog::Accepted;
}

bool OpenChartOptionsDialog(QWidget* parent, TDrawDefaults& table, const TAstroEvent* chart) {
  // The dialog works on the caller's table, which must stay alive until exec() returns; it changes
  // only when the result is true.
  Tdlg_select_chart dialog(parent, table, chart);
  return dialog.exec() == QDialog::Accepted;
}

bool OpenDesignChooser(QWidget* parent) {
  TDlgChoose_Chart dialog(parent);
  return dialog.exec() == QDialog::Accepted;
}
