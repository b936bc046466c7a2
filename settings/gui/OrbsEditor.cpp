/*
 * Edits aspect orbs, held in minutes of arc for an ordered pair of points and an aspect type, and
 * the configurations that tell which orb set serves which chart kinds. The main dialog keeps one
 * set in Orbs and one configuration in OrbConfig; choosing a configuration loads its slots,
 * choosing a slot loads its set, and the grid shows one pair of that set. Grid edits reach Orbs
 * through StorePairOrbs, which must run before the pair changes, and reach disk by a separate
 * save. Modified records unsaved orbs, and m_filling keeps changes made by code from being taken
 * for the user's. Page 3 edits values of Vars, which Confirm stores, and NotifyOrbsChanged tells
 * the main window.
 */
#include "settings/gui/OrbsEditor.h"
#include "foundation/gui/FileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>

#include "analysis/OrbListKinds.h"
#include "chart/AspectTypes.h"
#include "chart/ChartKindNames.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationPresets.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/SmallDialogs.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

namespace {

constexpr int kListEntries = 42;  // points 0-29 and 32-43
// The number of lines asked of OrbListIndexToKind, 0 to 56. Some may carry no chart kind and
// answer 255, so each loop over them has to test for that value.
constexpr int kKindListLines = 57;

template <typename W>
W* Named(W* w, const char* name) {
  // The object name is how a widget can be found or styled from outside. The pointer comes back
  // with its own type, so that creating, naming and storing fit in one expression.
  w->setObjectName(QLatin1String(name));
  return w;
}

QString ListPointName(int entry) {
  // Entry 29 is point 29 and goes to PlanetName; entry 30 is point 32 and becomes HouseName(1);
  // entry 41 is point 43 and becomes HouseName(12).
  const int p = OrbListPoint(entry);
  return p >= 32 ? HouseName(p - 31) : PlanetName(p);
}

void FillPointList(QListWidget* list) {
  for (int e = 0; e < kListEntries; ++e) list->addItem(ListPointName(e));
}

QString FilePart(const QString& name) { return QFileInfo(name).fileName(); }
QString BasePart(const QString& name) { return QFileInfo(name).completeBaseName(); }
QString LangFile(const QString& name) { return LanguageFolder() + name; }
// Drops the folder and whatever follows the last dot, then adds ext: "x/Set.orbv2" with ".ocnf"
// gives "Set.ocnf". A name typed without its extension but with a dot in it would lose its last
// part, so such a name should go through OrbSetFileNameFor first.
QString WithExt(const QString& name, const char* ext) { return BasePart(FilePart(name)) + QLatin1String(ext); }

// Both 0 and 255 mark an unused kind entry of a slot. This editor writes 255 when it frees an
// entry; a slot that was zeroed holds 0.
bool IsFreeKind(uint8_t k) { return k == 0 || k == 255; }

// The name a slot of the configuration holds, as stored.
QString StoredSlotName(const uint8_t* slot) {
  // A name that fills the whole field has no closing zero, so the length is bounded by the field
  // size; otherwise the read would run on into the kind bytes behind it.
  const char* p = reinterpret_cast<const char*>(slot);
  return QString::fromLatin1(p, int(strnlen(p, TOrbes::kSlotNameSize)));
}

// A set name the configuration can keep as typed, asked until one is given: a name it would
// keep cut short or changed (its slot would then find no file, and its chart kinds would
// silently take another set's orbs) is refused with the limit, and the typed text offered
// again. Empty when the user gives up.
QString AskKeepableOrbSetName(const QString& captionKey, const QString& promptKey, QString name) {
  for (;;) {
    if (!InputQueryDlg(GetResText(captionKey), GetResText(promptKey), name)) return {};
    // A blank name, or one that is nothing but an extension, counts as giving up. The test comes
    // before the name check, so that it ends the loop without an error box.
    if (QFileInfo(OrbSetFileNameFor(name)).completeBaseName().trimmed().isEmpty()) return {};
    if (CheckOrbSetName(name) == TOrbSetNameCheck::Ok) return name.trimmed();
    ShowErrorBox(FormatResText(QStringLiteral("orbname_refused"), name.trimmed(), kOrbSetNameMaxLength,
                               kOrbSetDottedNameMaxLength));
  }
}

// A cell's number; empty reads as 0, anything else that is no number stops the store.
bool CellNumber(const QTableWidgetItem* item, int& value) {
  const QString text = item ? item->text().trimmed() : QString();
  if (text.isEmpty()) {
    value = 0;
    return true;
  }
  bool ok = false;
  value = text.toInt(&ok);
  // A negative number is refused like a text, although the cell editor cannot produce one.
  return ok && value >= 0;
}

// The value cells take digits only, two or three characters.
class TOrbCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    // The expression also accepts an empty cell, which CellNumber then reads as 0. Three digits
    // let 999 through, so the upper limit is set by StorePairOrbs and not here.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit));
    return edit;
  }
};

}  // namespace

// Ties each grid row to the aspect types it edits. `first` is shown in columns 1 and 3, `second`
// in columns 5 and 7, and `partner` is not shown but receives the value of `first`; -1 means none.
// Row 3 is {7, 8, -1}, two separate values for 60 and 300 degrees, while row 7 is {11, -1, 12},
// one value stored for both types. Types 33 and 34 stand in no row; they change just in the loops
// that run over a whole range of types.
const std::array<TOrbGridRow, 26>& OrbGridRows() {
  static const std::array<TOrbGridRow, 26> rows{{
      {0, -1, -1},  {1, -1, -1},  {2, -1, -1},  {7, 8, -1},   {3, 4, -1},   {5, 6, -1},   {9, 10, -1},
      {11, -1, 12}, {13, -1, 14}, {43, -1, 44}, {25, -1, 26}, {31, -1, 32}, {23, -1, 24}, {21, -1, 22},
      {15, -1, 16}, {17, -1, 18}, {45, -1, 46}, {35, -1, 36}, {19, -1, 20}, {29, -1, 30}, {47, -1, 48},
      {27, -1, 28}, {39, -1, 40}, {37, -1, 38}, {41, -1, 42}, {49, -1, 50},
  }};
  return rows;
}

// The lists leave out points 30 and 31, so from entry 30 on a row and its point differ by two:
// entry 30 is point 32, entry 41 is point 43.
int OrbListPoint(int entry) { return entry <= 29 ? entry : entry + 2; }
// The inverse of OrbListPoint, for listed points alone: 43 gives 41. Points 30 and 31 have no row
// and would come out as 28 and 29, the rows of other points.
int OrbListEntry(int point) { return point <= 29 ? point : point - 2; }

// ---- TFrameDegMin ----

TFrameDegMin::TFrameDegMin(QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(1);
  // Builds one two-digit field. The validator accepts an empty field too, which GetMinutes counts
  // as 0.
  const auto edit = [this](const char* name) {
    auto* e = Named(new QLineEdit(QStringLiteral("00"), this), name);
    e->setMaxLength(2);
    e->setFixedWidth(26);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), e));
    return e;
  };
  Degrees = edit("EditDeg");
  Minutes = edit("EditMin");
  lay->addWidget(Degrees);
  lay->addWidget(new QLabel(QStringLiteral(" \u00b0"), this));
  lay->addWidget(Minutes);
  lay->addWidget(new QLabel(QStringLiteral(" '"), this));
  // The size is taken once the fields and signs are in the layout; asked earlier, the hint would
  // not include them.
  setFixedSize(sizeHint());
}

// Minutes are not held below 60: 1 and 90 give 150. The largest result, from 99 and 99, is 6039,
// which still fits the 16-bit cells of the orb table.
int TFrameDegMin::GetMinutes() const { return Degrees->text().toInt() * 60 + Minutes->text().toInt(); }

// Splits the minutes into two padded fields: 180 gives "03" and "00". The value must lie between 0
// and 5999, because from 100 degrees on the two-character limit of the field would cut the number.
void TFrameDegMin::SetMinutes(int value) {
  Degrees->setText(QStringLiteral("%1").arg(value / 60, 2, 10, QLatin1Char('0')));
  Minutes->setText(QStringLiteral("%1").arg(value % 60, 2, 10, QLatin1Char('0')));
}

// ---- TDlgCopyOrbs1 ----

TDlgCopyOrbs1::TDlgCopyOrbs1(QWidget* owner, int mode, const TOrbTable& orbs, int first, int second)
    : QDialog(owner), Orbs(orbs), Mode(mode), First(first), Second(second) {
  setObjectName(QStringLiteral("DlgCopyOrbs1"));
  setWindowTitle(mode == 1 ? GetResText(QStringLiteral("plcopy")) : GetResText(QStringLiteral("oe_copycaption")));
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("oe_copyfrom")), this), 0, 0);
  RadioGroup1 = Named(new QListWidget(this), "RadioGroup1");
  CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
  FillPointList(RadioGroup1);
  FillPointList(CheckListBox1);
  for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
  // Starts on the first point of the pair being copied. Another row may be chosen, which changes
  // the point whose orbs are written but not the pair they are taken from.
  RadioGroup1->setCurrentRow(OrbListEntry(first));
  lay->addWidget(RadioGroup1, 1, 0);
  CopyButton = Named(new QPushButton(QStringLiteral("\u2192"), this), "CopyButton");
  CopyButton->setToolTip(GetResText(QStringLiteral("oe_copyhint")));
  lay->addWidget(CopyButton, 1, 1);
  lay->addWidget(CheckListBox1, 1, 2);
  auto* all = Named(new QPushButton(GetResText(QStringLiteral("oe_checkall")), this), "SelectAll");
  auto* none = Named(new QPushButton(GetResText(QStringLiteral("oe_uncheckall")), this), "UnselectAll");
  lay->addWidget(all, 2, 2);
  lay->addWidget(none, 3, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  lay->addWidget(buttons, 4, 0, 1, 3);
  connect(CopyButton, &QPushButton::clicked, this, &TDlgCopyOrbs1::CopyOrbs);
  connect(all, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Once a copy has been made OK closes at once. Without one the user is asked, and any answer
    // but yes keeps the dialog open.
    if (Changed || AskYesNo(GetResText(QStringLiteral("dorb3"))) == mrYes) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit HelpRequested(HelpTopic::OrbsGrid); });
}

void TDlgCopyOrbs1::SelectAll(bool checked) {
  for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Spreads the orbs of the pair First-Second over other pairs: the point chosen on the left with
// each point ticked on the right. With First 0, Second 1, point 4 chosen and point 5 ticked, the
// orbs of 0-1 are written to 4-5. It acts in mode 1 alone, after the user has confirmed.
void TDlgCopyOrbs1::CopyOrbs() {
  if (Mode != 1 || RadioGroup1->currentRow() < 0) return;
  const QString a = PlanetName(First);
  if (AskYesNo(FormatResText(QStringLiteral("dorb2"), a, PlanetName(Second), a)) != mrYes) return;
  const int from = OrbListPoint(RadioGroup1->currentRow());
  for (int e = 0; e < CheckListBox1->count(); ++e) {
    if (CheckListBox1->item(e)->checkState() != Qt::Checked) continue;
    const int p = OrbListPoint(e);
    // All 51 aspect types are copied, in the direction from-p alone; the cells of p-from keep
    // their values. When from and p are the source pair itself, the cells are written with their
    // own values.
    for (int t = 0; t <= 50; ++t) Orbs.At(from, t, p) = Orbs.At(First, t, Second);
  }
  Changed = true;
}

// ---- TDlgChooseFileOrb ----

TDlgChooseFileOrb::TDlgChooseFileOrb(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgChooseFileOrb"));
  setWindowTitle(GetResText(QStringLiteral("dcfo1")));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("dcfo1")), this));
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  QStringList seen;
  for (const QFileInfo& fi : QDir(LanguageFolder()).entryInfoList({QStringLiteral("*.orbv2")}, QDir::Files)) {
    QString name;
    // The list offers translated names, and Chosen later holds such a name and not a file name.
    // Two files that translate alike would look the same to the user, so the name is entered once.
    TranslateOrbSetName(fi.completeBaseName(), name);
    if (!seen.contains(name)) seen << name;
  }
  ListBox1->addItems(seen);
  lay->addWidget(ListBox1);
  auto* row = new QHBoxLayout;
  auto* ok = Named(new QPushButton(GetResText(QStringLiteral("_30057")), this), "ButtonOk");
  auto* cancel = Named(new QPushButton(GetResText(QStringLiteral("_30056")), this), "ButtonCancel");
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  lay->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &TDlgChooseFileOrb::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TDlgChooseFileOrb::Confirm);
}

// Serves both the OK button and a double click on a line. With nothing selected the dialog warns
// and stays open, so Chosen is filled whenever it was accepted through here.
void TDlgChooseFileOrb::Confirm() {
  if (!ListBox1->currentItem()) {
    SysWarningBox(GetResText(QStringLiteral("errwo1")));
    return;
  }
  Chosen = ListBox1->currentItem()->text();
  accept();
}

// ---- TDlgModifOrbesMyrel ----

TDlgModifOrbesMyrel::TDlgModifOrbesMyrel(QWidget* owner, int chartKind) : QDialog(owner), ChartKind(chartKind) {
  setObjectName(QStringLiteral("DlgModifOrbesMyrel"));
  setWindowTitle(GetResText(QStringLiteral("oe_caption")));
  // An all-zero table reads as a configuration without sets, since UsedSlotCount stops at an empty
  // name. The methods below can therefore run even when no configuration file can be loaded.
  std::memset(OrbConfig, 0, sizeof(OrbConfig));
  auto* main = new QVBoxLayout(this);

  // Head: configurations, orb sets of the configuration, kinds of the orb set.
  auto* head = new QGridLayout;
  head->addWidget(new QLabel(GetResText(QStringLiteral("oe_configs")), this), 0, 0);
  head->addWidget(new QLabel(GetResText(QStringLiteral("oe_setsinconf")), this), 0, 1);
  head->addWidget(new QLabel(GetResText(QStringLiteral("oe_kinds")), this), 0, 2);
  ListBox2 = Named(new QListWidget(this), "ListBox2");
  ListBox3 = Named(new QListWidget(this), "ListBox3");
  ListBoxKinds = Named(new QListWidget(this), "ListBoxKinds");
  for (QListWidget* l : {ListBox2, ListBox3, ListBoxKinds}) l->setMaximumHeight(110);
  head->addWidget(ListBox2, 1, 0);
  head->addWidget(ListBox3, 1, 1);
  head->addWidget(ListBoxKinds, 1, 2);
  LabelConfig = Named(new QLabel(GetResText(QStringLiteral("oe_none")), this), "LabelConfig");
  LabelOrbSet = Named(new QLabel(GetResText(QStringLiteral("oe_none")), this), "LabelOrbSet");
  head->addWidget(LabelConfig, 2, 0);
  head->addWidget(LabelOrbSet, 2, 1);
  main->addLayout(head);

  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  main->addWidget(PageControl1);

  // Page 1: the grid of one pair.
  auto* p1 = new QWidget(PageControl1);
  p1->setStyleSheet(QStringLiteral("background-color: #DDE7FD;"));
  auto* l1 = new QGridLayout(p1);
  l1->addWidget(new QLabel(GetResText(QStringLiteral("oe_aspects_of")), p1), 0, 0, 1, 2);
  FirstList = Named(new QListWidget(p1), "FirstPointList");
  SecondList = Named(new QListWidget(p1), "SecondPointList");
  FillPointList(FirstList);
  FillPointList(SecondList);
  l1->addWidget(FirstList, 1, 0, 6, 1);
  l1->addWidget(SecondList, 1, 1, 6, 1);
  Grid = Named(new QTableWidget(26, 9, p1), "StringGrid1");
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  const int widths[9] = {128, 33, 9, 30, 12, 29, 12, 31, 128};
  for (int c = 0; c < 9; ++c) Grid->setColumnWidth(c, widths[c]);
  for (int r = 0; r < 26; ++r) Grid->setRowHeight(r, 20);
  // The view does not take ownership of its delegate, so the grid is made its parent and deletes
  // it.
  Grid->setItemDelegate(new TOrbCellDelegate(Grid));
  Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  l1->addWidget(Grid, 1, 2, 6, 1);
  auto* copies = new QVBoxLayout;
  copies->addWidget(new QLabel(GetResText(QStringLiteral("oe_minorwith")), p1));
  MinorFrame = Named(new TFrameDegMin(p1), "FrameMinor");
  copies->addWidget(MinorFrame);
  auto* minor = Named(new QPushButton(GetResText(QStringLiteral("oe_copyminor")), p1), "ButtonCopyMinor");
  auto* minorAll = Named(new QPushButton(GetResText(QStringLiteral("oe_copyall")), p1), "ButtonCopyMinorAll");
  copies->addWidget(minor);
  copies->addWidget(minorAll);
  copies->addWidget(new QLabel(GetResText(QStringLiteral("oe_majorwith")), p1));
  MajorFrame = Named(new TFrameDegMin(p1), "FrameMajor");
  copies->addWidget(MajorFrame);
  auto* major = Named(new QPushButton(GetResText(QStringLiteral("oe_copymajor")), p1), "ButtonCopyMajor");
  auto* majorAll = Named(new QPushButton(GetResText(QStringLiteral("oe_copyall")), p1), "ButtonCopyMajorAll");
  copies->addWidget(major);
  copies->addWidget(majorAll);
  Simplified = Named(new QCheckBox(GetResText(QStringLiteral("oe_simplified")), p1), "CheckBoxSimplified");
  Solidary = Named(new QCheckBox(GetResText(QStringLiteral("oe_solidary")), p1), "CheckBoxSolidary");
  Simplified->setToolTip(GetResText(QStringLiteral("dmo1")));
  Solidary->setToolTip(GetResText(QStringLiteral("dmo2")));
  // The same orb both ways unless the user asks otherwise.
  Solidary->setChecked(true);
  copies->addWidget(Simplified);
  copies->addWidget(Solidary);
  CompleteButton = Named(new QPushButton(GetResText(QStringLiteral("oe_complete")), p1), "ButtonComplete");
  copies->addWidget(CompleteButton);
  auto* save1 = Named(new QPushButton(GetResText(QStringLiteral("oe_save")), p1), "ButtonSaveOrbs");
  copies->addWidget(save1);
  copies->addStretch();
  l1->addLayout(copies, 1, 3, 6, 1);
  PageControl1->addTab(p1, GetResText(QStringLiteral("Orbes_")));

  // Page 2: configurations.
  auto* p2 = new QWidget(PageControl1);
  p2->setStyleSheet(QStringLiteral("background-color: #DDE7FD;"));
  auto* l2 = new QGridLayout(p2);
  l2->addWidget(new QLabel(GetResText(QStringLiteral("oe_setsinconf")), p2), 0, 0);
  l2->addWidget(new QLabel(GetResText(QStringLiteral("oe_freekinds")), p2), 0, 1);
  l2->addWidget(new QLabel(GetResText(QStringLiteral("oe_setkinds")), p2), 0, 3);
  ListBox5 = Named(new QListWidget(p2), "ListBox5");
  FreeKinds = Named(new QListWidget(p2), "ListBoxFreeKinds");
  FreeKinds->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SetKinds = Named(new QListWidget(p2), "ListBoxSetKinds");
  l2->addWidget(ListBox5, 1, 0, 2, 1);
  l2->addWidget(FreeKinds, 1, 1, 2, 1);
  auto* addKinds = Named(new QPushButton(QStringLiteral("\u2192"), p2), "ButtonAddKinds");
  auto* removeKind = Named(new QPushButton(QStringLiteral("\u2190"), p2), "ButtonRemoveKind");
  addKinds->setToolTip(GetResText(QStringLiteral("oe_addkinds")));
  removeKind->setToolTip(GetResText(QStringLiteral("oe_removekind")));
  l2->addWidget(addKinds, 1, 2);
  l2->addWidget(removeKind, 2, 2);
  l2->addWidget(SetKinds, 1, 3, 2, 1);
  auto* b2 = new QGridLayout;
  const auto button2 = [&](const char* name, const QString& key, int r, int c) {
    auto* b = Named(new QPushButton(GetResText(key), p2), name);
    b2->addWidget(b, r, c);
    return b;
  };
  auto* addExisting = button2("ButtonAddExisting", QStringLiteral("oe_addexisting"), 0, 0);
  auto* removeSet = button2("ButtonRemoveSet", QStringLiteral("oe_removeset"), 0, 1);
  auto* createSet = button2("ButtonCreateSet", QStringLiteral("oe_createset"), 0, 2);
  auto* renameSet = button2("ButtonRenameSet", QStringLiteral("oe_renameset"), 0, 3);
  auto* createConf = button2("ButtonCreateConf", QStringLiteral("oe_createconf"), 1, 0);
  auto* renameConf = button2("ButtonRenameConf", QStringLiteral("oe_renameconf"), 1, 1);
  auto* deleteConf = button2("ButtonDeleteConf", QStringLiteral("oe_deleteconf"), 1, 2);
  deleteConf->setToolTip(GetResText(QStringLiteral("oe_deleteconf_h")));
  auto* importOld = button2("ButtonImportOld", QStringLiteral("oe_importold"), 1, 3);
  auto* save2 = button2("ButtonSaveConf", QStringLiteral("oe_save"), 2, 3);
  l2->addLayout(b2, 3, 0, 1, 4);
  PageControl1->addTab(p2, GetResText(QStringLiteral("dgot1")));

  // Page 3: the orb options.
  auto* p3 = new QWidget(PageControl1);
  p3->setStyleSheet(QStringLiteral("background-color: #DDE7FD;"));
  auto* l3 = new QGridLayout(p3);
  HousesBox = Named(new QCheckBox(GetResText(QStringLiteral("oe_houses")), p3), "CheckBoxHouses");
  l3->addWidget(HousesBox, 0, 0);
  auto* sepBox = new QGroupBox(GetResText(QStringLiteral("oe_sepapp")), p3);
  auto* sepLay = new QGridLayout(sepBox);
  SeparatingSpin = Named(new QSpinBox(sepBox), "UpDownSeparating");
  SeparatingSpin->setRange(0, 100);
  SeparatingLabel = Named(new QLabel(sepBox), "LabelSeparating");
  ApplyingLabel = Named(new QLabel(sepBox), "LabelApplying");
  DissociateSpin = Named(new QSpinBox(sepBox), "UpDownDissociate");
  DissociateSpin->setRange(0, 100);
  DissociateLabel = Named(new QLabel(sepBox), "LabelDissociate");
  sepLay->addWidget(SeparatingSpin, 0, 0);
  sepLay->addWidget(SeparatingLabel, 0, 1);
  sepLay->addWidget(ApplyingLabel, 0, 2);
  sepLay->addWidget(DissociateSpin, 1, 0);
  sepLay->addWidget(DissociateLabel, 1, 1);
  sepLay->addWidget(new QLabel(QStringLiteral("%"), sepBox), 1, 2);
  l3->addWidget(sepBox, 1, 0);
  auto* volBox = new QGroupBox(GetResText(QStringLiteral("oe_volume")), p3);
  auto* volLay = new QHBoxLayout(volBox);
  VolumeSpin = Named(new QSpinBox(volBox), "SpinVolume");
  VolumeSpin->setRange(100, 200);
  volLay->addWidget(VolumeSpin);
  l3->addWidget(volBox, 2, 0);
  Aspect3D = Named(new QCheckBox(GetResText(QStringLiteral("oe_3d")), p3), "CheckBox3D");
  l3->addWidget(Aspect3D, 3, 0);
  auto* aspBox = new QGroupBox(GetResText(QStringLiteral("oe_aspectsused")), p3);
  auto* aspLay = new QVBoxLayout(aspBox);
  AspectList = Named(new QListWidget(aspBox), "CheckListAspects");
  aspLay->addWidget(AspectList);
  l3->addWidget(aspBox, 0, 1, 5, 1);
  auto* plBox = new QGroupBox(GetResText(QStringLiteral("oe_aspected")), p3);
  auto* plLay = new QVBoxLayout(plBox);
  PlanetList = Named(new QListWidget(plBox), "CheckListPlanets");
  plLay->addWidget(PlanetList);
  l3->addWidget(plBox, 0, 2, 5, 1);
  auto* b3 = new QHBoxLayout;
  auto* restore = Named(new QPushButton(GetResText(QStringLiteral("oe_restore")), p3), "ButtonRestore");
  PreviewButton = Named(new QPushButton(GetResText(QStringLiteral("oe_preview")), p3), "ButtonPreview");
  auto* reset = Named(new QPushButton(GetResText(QStringLiteral("oe_resetorbs")), p3), "ButtonResetOrbs");
  auto* save3 = Named(new QPushButton(GetResText(QStringLiteral("oe_save")), p3), "ButtonSaveConf3");
  for (QPushButton* b : {restore, PreviewButton, reset, save3}) b3->addWidget(b);
  l3->addLayout(b3, 5, 0, 1, 3);
  PageControl1->addTab(p3, GetResText(QStringLiteral("dgot2")));

  auto* bottom = new QHBoxLayout;
  auto* ok = Named(new QPushButton(GetResText(QStringLiteral("_30057")), this), "ButtonOk");
  auto* cancel = Named(new QPushButton(GetResText(QStringLiteral("_30056")), this), "ButtonCancel");
  auto* help = Named(new QPushButton(GetResText(QStringLiteral("oe_help")), this), "ButtonHelp");
  ok->setDefault(true);
  bottom->addStretch();
  for (QPushButton* b : {ok, cancel, help}) bottom->addWidget(b);
  main->addLayout(bottom);

  // Grid labels and unit signs.
  m_filling = true;
  const char* angles[4] = {" 60\u00b0 - 300\u00b0", " 90\u00b0 - 270\u00b0", " 120\u00b0 - 240\u00b0", " 150\u00b0 - 210\u00b0"};
  // The types that give rows 3 to 6 their name. They belong to the row but are not always its
  // `first`: row 4 edits types 3 and 4 and is named after 4.
  const int majorLabelTypes[4] = {7, 4, 6, 10};
  for (int r = 0; r < 26; ++r) {
    QString label;
    // The aspect's name as the texts give it (AspectKey looks it up already).
    AspectKey(r >= 3 && r <= 6 ? majorLabelTypes[r - 3] : OrbGridRows()[size_t(r)].first, label);
    if (r >= 3 && r <= 6) label += QString::fromUtf8(angles[r - 3]);
    for (int c = 0; c < 9; ++c) {
      auto* item = new QTableWidgetItem;
      // Columns 1 and 3 hold degrees and minutes in every row; columns 5 and 7 do so in rows 3 to
      // 6 alone, the ones with a second angle. The other cells lose their selectable and editable
      // flags, so they cannot be typed into.
      const bool value = c == 1 || c == 3 || ((c == 5 || c == 7) && r >= 3 && r <= 6);
      if (!value) item->setFlags(Qt::ItemIsEnabled);
      if (c == 0) {
        item->setText(label);
        item->setBackground(QColor(0xEE, 0xEE, 0xEE));
      } else if (!value) {
        item->setBackground(QColor(0xE0, 0xFF, 0xFF));
        // Columns 2 and 6 leave a remainder of 2 when divided by 4 and get the degree sign;
        // columns 4 and 8 leave 0 and get the minute sign.
        if (c == 2 || c == 4 || ((c == 6 || c == 8) && r >= 3 && r <= 6)) item->setText(c % 4 == 2 ? QStringLiteral("\u00b0") : QStringLiteral("\u02bc"));
      }
      Grid->setItem(r, c, item);
    }
  }
  m_filling = false;
  // Starting values offered for the copy buttons: 60 minutes is 1 degree for the minor aspects,
  // and 180 below is 3 degrees for the major ones.
  MinorFrame->SetMinutes(60);
  MajorFrame->SetMinutes(180);
  m_savedHintTime = 0;

  // Configurations of the language folder; the one in use selected.
  FillConfigurationList(0, WithExt(Vars.FilenameConfigOrbes, ".ocnf"));
  // The last orb set that serves the chart kind.
  int slot = 0;
  // There is no early exit, so when several slots list the chart kind the last one wins. When none
  // does, slot stays 0 and the first set is shown. The row numbers of ListBox3 are the slot
  // numbers of OrbConfig.
  for (int s = 0; s < ListBox3->count(); ++s)
    for (int k = 0; k < TOrbes::kSlotKindCount; ++k)
      if (OrbConfig[s][TOrbes::kSlotNameSize + k] == chartKind) slot = s;
  if (ListBox3->count() > 0) {
    ListBox3->setCurrentRow(slot);
    SelectOrbSet(slot);
  }
  FirstList->setCurrentRow(0);
  SecondList->setCurrentRow(0);
  if (Language() == LangEnglish) importOld->hide();

  // Page 3 from the settings.
  HousesBox->setChecked(Vars.AspectHouses);
  Aspect3D->setChecked(Vars.UseAspect3D);
  SeparatingSpin->setValue(Vars.separatif);
  DissociateSpin->setValue(Vars.dissocie);
  // Called directly because the spin boxes are connected further down; without this the labels
  // would stay empty until a value is changed.
  WriteSeparatingLabels();
  VolumeSpin->setValue(Vars.VolumeAspects);
  for (int e = 0; e < kListEntries; ++e) {
    // Constructed with the list as parent, the item adds itself at the end. Row e is therefore
    // list entry e, which Confirm turns back into a point with OrbListPoint.
    auto* item = new QListWidgetItem(ListPointName(e), PlanetList);
    item->setCheckState(Vars.PlanesAspected[size_t(OrbListPoint(e))] ? Qt::Checked : Qt::Unchecked);
  }
  for (int t = 0; t <= 50; ++t) {
    QString label;
    OrbColumnLabel(t, label);
    // Row t of this list is aspect type t. StoreUsedAspects, RestoreAspects and Confirm index it
    // that way, so the list must be neither sorted nor filtered.
    auto* item = new QListWidgetItem(label, AspectList);
    item->setCheckState(Vars.AspectsUsed[size_t(t)] ? Qt::Checked : Qt::Unchecked);
  }
  // The aspects as they stood when the dialog opened, which RestoreAspects puts back in the list.
  SavedAspectsUsed = Vars.AspectsUsed;
  SavedAspectHouses = Vars.AspectHouses;
  // At 100 percent the button is off. The state is set here once because the handler that follows
  // the spin box is connected later.
  PreviewButton->setEnabled(VolumeSpin->value() != 100);
  PageControl1->setCurrentIndex(0);

  // Head and page 1.
  connect(ListBox2, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_filling && row >= 0) SelectConfiguration(row);
  });
  // itemClicked answers the user alone. Rows set by code do not raise it, so SelectOrbSet can move
  // the current row without starting itself again.
  connect(ListBox3, &QListWidget::itemClicked, this, [this] { SelectOrbSet(ListBox3->currentRow()); });
  connect(ListBox5, &QListWidget::itemClicked, this, [this] {
    const int row = ListBox5->currentRow();
    if (!SelectOrbSet(row)) ListBox5->setCurrentRow(ListBox3->currentRow());
  });
  // This list and SetKinds show the same kinds in the same order, and each passes its row on to
  // the other. The exchange ends by itself, because setting a row that is already current raises
  // no signal.
  connect(ListBoxKinds, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_filling) SetKinds->setCurrentRow(row);
  });
  connect(SetKinds, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_filling) ListBoxKinds->setCurrentRow(row);
  });
  connect(FirstList, &QListWidget::itemClicked, this, [this] { SelectPair(OrbListPoint(FirstList->currentRow()), SecondPoint); });
  connect(SecondList, &QListWidget::itemClicked, this, [this] { SelectPair(FirstPoint, OrbListPoint(SecondList->currentRow())); });
  // Setting a cell's text by code raises itemChanged as well; without the m_filling test, merely
  // showing a pair would mark the set as modified.
  connect(Grid, &QTableWidget::itemChanged, this, [this] {
    if (!m_filling) Modified = true;
  });
  // clicked is used and not toggled, since SetSimplified sets the box itself and would otherwise
  // be called again from inside.
  connect(Simplified, &QCheckBox::clicked, this, [this](bool on) { SetSimplified(on); });
  // Storing at once writes the pair back with the new state of the box; when it has just been
  // ticked, the reverse pair takes the same orbs immediately.
  connect(Solidary, &QCheckBox::clicked, this, [this] { StorePairOrbs(); });
  connect(minor, &QPushButton::clicked, this, [this] { CopyMinor(false); });
  connect(minorAll, &QPushButton::clicked, this, [this] { CopyMinor(true); });
  connect(major, &QPushButton::clicked, this, [this] { CopyMajor(false); });
  connect(majorAll, &QPushButton::clicked, this, [this] { CopyMajor(true); });
  connect(CompleteButton, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::CompletePlanet);
  connect(save1, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::SaveOrbSetClicked);
  // Page 2.
  connect(addExisting, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::AddExistingOrbSet);
  connect(removeSet, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::RemoveOrbSet);
  connect(createSet, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::CreateOrbSet);
  connect(renameSet, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::RenameOrbSet);
  connect(createConf, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::CreateConfiguration);
  connect(renameConf, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::RenameConfiguration);
  connect(deleteConf, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::DeleteConfiguration);
  connect(importOld, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::ImportOldOrbSet);
  connect(save2, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::SaveConfigurationClicked);
  connect(addKinds, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::AddSelectedKinds);
  connect(FreeKinds, &QListWidget::itemDoubleClicked, this, &TDlgModifOrbesMyrel::AddSelectedKinds);
  connect(removeKind, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::RemoveSelectedKind);
  // Page 3.
  connect(SeparatingSpin, &QSpinBox::valueChanged, this, &TDlgModifOrbesMyrel::WriteSeparatingLabels);
  connect(DissociateSpin, &QSpinBox::valueChanged, this, &TDlgModifOrbesMyrel::WriteSeparatingLabels);
  connect(VolumeSpin, &QSpinBox::valueChanged, this, [this](int v) { PreviewButton->setEnabled(v != 100); });
  connect(PreviewButton, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::Preview);
  connect(restore, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::RestoreAspects);
  connect(reset, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::ResetDefaultOrbs);
  connect(save3, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::SaveConfigurationClicked);
  connect(ok, &QPushButton::clicked, this, &TDlgModifOrbesMyrel::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { emit HelpRequested(HelpTopic::OrbsGrid); });
}

TDlgModifOrbesMyrel::~TDlgModifOrbesMyrel() = default;

// One spin box sets both shares, which add up to 100: a value of 30 shows 30% for separating and
// 70% for applying. The dissociate percentage is independent of them.
void TDlgModifOrbesMyrel::WriteSeparatingLabels() {
  const int s = SeparatingSpin->value();
  SeparatingLabel->setText(FormatResText(QStringLiteral("oaps"), QString::number(s) + QStringLiteral("% ")));
  ApplyingLabel->setText(FormatResText(QStringLiteral("oapp"), QString::number(100 - s) + QStringLiteral("% ")));
  DissociateLabel->setText(FormatResText(QStringLiteral("oadi"), QString::number(DissociateSpin->value()) + QStringLiteral("% ")));
}

// ---- files ----

bool TDlgModifOrbesMyrel::LoadOrbFile(const QString& path) {
  const QString name = WithExt(path, ".orbv2");
  const QString full = LangFile(name);
  // A missing file gives false without a message, so that SelectOrbSet can try one name after
  // another. A file that exists but cannot be read is reported.
  if (!QFileInfo::exists(full)) return false;
  // The file is read into a table of its own. Orbs, OrbFileName and the label change together
  // after a full read, so a damaged file leaves the set on screen as it was.
  TOrbTable read;
  if (ReadOrbSetFile(full, read.Cells.data()) != TOrbFileRead::Ok) {
    ShowErrorBox(FormatResText(QStringLiteral("erroo"), name));
    return false;
  }
  Orbs = read;
  OrbFileName = full;
  LabelOrbSet->setText(name);
  return true;
}

// Writes Orbs to the language folder, whatever folder the name carries, because WithExt keeps the
// base name alone. On success OrbFileName points to this file and later saves go there; on failure
// it keeps its former value. Grid edits must have gone through StorePairOrbs before, as the cells
// are not read here.
bool TDlgModifOrbesMyrel::SaveOrbFile(const QString& name) {
  const QString file = WithExt(name, ".orbv2");
  const QString full = LangFile(file);
  if (!WriteOrbSetFile(full, Orbs.Cells.data())) {
    ShowErrorBox(FormatResText(QStringLiteral("errow"), file));
    return false;
  }
  OrbFileName = full;
  LabelOrbSet->setText(file);
  return true;
}

bool TDlgModifOrbesMyrel::LoadOrbConfig(const QString& name) {
  const QString file = WithExt(name, ".ocnf");
  // Read aside first: OrbConfig is replaced as a whole, or not at all when the file is refused, so
  // the slots and the lists that show them stay in step.
  uint8_t read[TOrbes::kSlotCount][TOrbes::kSlotSize];
  if (ReadOrbConfigFile(LangFile(file), &read[0][0]) != TOrbFileRead::Ok) {
    ShowErrorBox(FormatResText(QStringLiteral("oe_confread"), file));
    return false;
  }
  std::memcpy(OrbConfig, read, sizeof(OrbConfig));
  LabelConfig->setText(ConfigurationShownName(file, Language()));
  return true;
}

// Writes the slots, that is the set names and their chart kinds. The orbs themselves are in the
// files of the sets and are not saved by this.
bool TDlgModifOrbesMyrel::SaveOrbConfig(const QString& name) {
  const QString file = WithExt(name, ".ocnf");
  if (!WriteOrbConfigFile(LangFile(file), &OrbConfig[0][0])) {
    ShowErrorBox(FormatResText(QStringLiteral("oe_confwrite"), file));
    return false;
  }
  LabelConfig->setText(ConfigurationShownName(file, Language()));
  return true;
}

void TDlgModifOrbesMyrel::NotifyOrbsChanged() {
  // The configuration in use may have been rewritten: the chart computation reads it again.
  Orbes().LoadConfig(Vars.FilenameConfigOrbes);
  // The reload above and this reset come before the message, so the main window is told when the
  // new configuration is in place. The file read is the one named in Vars, which is not
  // necessarily the one selected in this dialog.
  ResetLastComputation();
  SendToMain(WM_ORBSCHANGED);
}

// Relies on row t of the list being aspect type t. It writes to Vars directly, so Preview, which
// needs the values for a moment, has to put the old ones back.
void TDlgModifOrbesMyrel::StoreUsedAspects() {
  for (int t = 0; t <= 50 && t < AspectList->count(); ++t)
    Vars.AspectsUsed[size_t(t)] = AspectList->item(t)->checkState() == Qt::Checked;
}

// ---- grid ----

void TDlgModifOrbesMyrel::ShowPairOrbs() {
  // Fills the grid from Orbs for the current pair, with m_filling set so that the texts do not
  // count as edits.
  m_filling = true;
  const auto put = [this](int r, int c, int value) {
    // Whole degrees in column c and the remaining minutes two columns further: 450 is shown as 7
    // and 30.
    Grid->item(r, c)->setText(QString::number(value / 60));
    Grid->item(r, c + 2)->setText(QString::number(value % 60));
  };
  for (int r = 0; r < 26; ++r) {
    const TOrbGridRow& row = OrbGridRows()[size_t(r)];
    put(r, 1, Orbs.At(FirstPoint, row.first, SecondPoint));
    // Rows without a second type keep columns 5 to 8 empty. A partner type is not read, since
    // storing the row gives it the value of `first`.
    if (row.second >= 0) put(r, 5, Orbs.At(FirstPoint, row.second, SecondPoint));
  }
  m_filling = false;
}

// Moves the grid into Orbs for the pair FirstPoint-SecondPoint and, depending on the two boxes,
// into the reverse pair or into all pairs. False means that a cell held no usable number and
// nothing was stored. The grid is not refreshed afterwards.
bool TDlgModifOrbesMyrel::StorePairOrbs() {
  // Every cell is read first: a cell that holds no number leaves the orbs as they were.
  std::array<int, 26> firstValue{};
  std::array<int, 26> secondValue{};
  for (int r = 0; r < 26; ++r) {
    int d = 0, m = 0;
    if (!CellNumber(Grid->item(r, 1), d) || !CellNumber(Grid->item(r, 3), m)) return false;
    // Minutes above 59 simply carry over: 1 and 90 are stored as 150 and appear as 2 and 30 the
    // next time the pair is shown.
    firstValue[size_t(r)] = d * 60 + m;
    if (OrbGridRows()[size_t(r)].second >= 0) {
      if (!CellNumber(Grid->item(r, 5), d) || !CellNumber(Grid->item(r, 7), m)) return false;
      secondValue[size_t(r)] = d * 60 + m;
    }
  }
  const bool simplified = Simplified->isChecked();
  // Orbs stop at 180 degrees, 10800 minutes. The limit also protects the 16-bit cell: three digits
  // in both fields can reach 999 * 60 + 999 = 60939, which would not fit.
  const auto cell = [](int v) { return int16_t(std::min(v, 180 * 60)); };
  for (int r = 0; r < 26; ++r) {
    const TOrbGridRow& row = OrbGridRows()[size_t(r)];
    const int16_t v = cell(firstValue[size_t(r)]);
    Orbs.At(FirstPoint, row.first, SecondPoint) = v;
    // In simplified mode the second column is greyed and cannot be edited, so its old numbers are
    // ignored and both angles take the first value.
    if (row.second >= 0) Orbs.At(FirstPoint, row.second, SecondPoint) = simplified ? v : cell(secondValue[size_t(r)]);
    if (row.partner >= 0) Orbs.At(FirstPoint, row.partner, SecondPoint) = v;
  }
  // The pair just stored is copied over the whole table, and the orbs set for other pairs are
  // lost. When the loop reaches the source pair it writes the same values back, so the source
  // stays intact during the copy.
  if (simplified) {
    for (int a = 0; a < TOrbes::kPointCount; ++a)
      for (int b = 0; b < TOrbes::kPointCount; ++b)
        for (int t = 0; t <= 50; ++t) Orbs.At(a, t, b) = Orbs.At(FirstPoint, t, SecondPoint);
  } else if (Solidary->isChecked()) {
    // An orb between two points is one orb: Sun-Mars and Mars-Sun alike, every aspect.
    for (int t = 0; t <= 50; ++t) Orbs.At(SecondPoint, t, FirstPoint) = Orbs.At(FirstPoint, t, SecondPoint);
  }
  return true;
}

void TDlgModifOrbesMyrel::SelectPair(int first, int second) {
  // The grid still shows the pair being left, and StorePairOrbs writes to FirstPoint and
  // SecondPoint. Changing these two first would store the old pair's numbers under the new pair.
  StorePairOrbs();
  FirstPoint = first;
  SecondPoint = second;
  FirstList->setCurrentRow(OrbListEntry(first));
  SecondList->setCurrentRow(OrbListEntry(second));
  ShowPairOrbs();
}

void TDlgModifOrbesMyrel::SaveOrbSetClicked() {
  // The cells go into Orbs first, since SaveOrbFile writes the table and not the grid. A cell that
  // cannot be read stops the save before the file is touched.
  if (!StorePairOrbs()) return;
  // Before a set has been loaded or created there is no file name, and nothing is written. When
  // the write fails, Modified is kept, so the user is still asked before leaving the set.
  if (OrbFileName.isEmpty() || !SaveOrbFile(OrbFileName)) return;
  ShowTimedInfoBox(GetResText(QStringLiteral("osv")));
  Modified = false;
  // The open chart follows the orbs at once.
  NotifyOrbsChanged();
}

// Writes one orb into a range of grid rows, then stores the pair. With `everywhere` it also goes
// to every pair of points for a range of types. The rows and the types have to describe the same
// aspects, because the grid is filled by row and the table by type.
void TDlgModifOrbesMyrel::CopyFrameValue(int value, int firstRow, int lastRow, int firstType, int lastType,
                                         bool everywhere) {
  if (everywhere) StorePairOrbs();
  m_filling = true;
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c : {1, 5}) {
      // Rows without a second type have no value cells in columns 5 and 7.
      if (c == 5 && OrbGridRows()[size_t(r)].second < 0) continue;
      Grid->item(r, c)->setText(QString::number(value / 60));
      Grid->item(r, c + 2)->setText(QString::number(value % 60));
    }
  m_filling = false;
  // Stores the grid through the usual path, so partner types and the reverse pair follow the boxes
  // as they do for typed values.
  StorePairOrbs();
  if (everywhere)
    for (int a = 0; a < TOrbes::kPointCount; ++a)
      for (int b = 0; b < TOrbes::kPointCount; ++b)
        for (int t = firstType; t <= lastType; ++t) Orbs.At(a, t, b) = int16_t(value);
  // The cells were filled with m_filling set, so their change handler did not note the edit.
  Modified = true;
}

// Grid rows 7 to 25 are the minor aspects, types 11 to 50.
void TDlgModifOrbesMyrel::CopyMinor(bool everywhere) { CopyFrameValue(MinorFrame->GetMinutes(), 7, 25, 11, 50, everywhere); }

// Grid row 0 (the parallels) keeps its value.
void TDlgModifOrbesMyrel::CopyMajor(bool everywhere) { CopyFrameValue(MajorFrame->GetMinutes(), 1, 6, 1, 10, everywhere); }

// Opens the copy dialog on the pair shown, after passing the current set through
// SaveOrbSetClicked. The copies come back to Orbs on acceptance alone and are then unsaved edits;
// a cancelled dialog leaves the table as it was.
void TDlgModifOrbesMyrel::CompletePlanet() {
  SaveOrbSetClicked();
  TDlgCopyOrbs1 dlg(this, 1, Orbs, FirstPoint, SecondPoint);
  connect(&dlg, &TDlgCopyOrbs1::HelpRequested, this, &TDlgModifOrbesMyrel::HelpRequested);
  if (dlg.exec() != QDialog::Accepted) return;
  Orbs = dlg.Orbs;
  ShowPairOrbs();
  Modified = true;
}

// Switches the controls between one orb per aspect for all pairs and separate orbs per pair. The
// table itself is not changed here: the copy to all pairs takes place in StorePairOrbs, the next
// time the grid is stored.
void TDlgModifOrbesMyrel::SetSimplified(bool on) {
  if (on && Vars.SimplifiedOrbsAstuce) {
    // The tip, with its box "do not show again".
    QDialog tip(this);
    tip.setWindowTitle(GetResText(QStringLiteral("oe_tipcaption")));
    auto* lay = new QVBoxLayout(&tip);
    auto* text = new QLabel(GetResText(QStringLiteral("astu_simpo")), &tip);
    text->setWordWrap(true);
    lay->addWidget(text);
    auto* never = Named(new QCheckBox(GetResText(QStringLiteral("oe_nomoretip")), &tip), "CheckBox1");
    lay->addWidget(never);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &tip);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &tip, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &tip, &QDialog::reject);
    const bool accepted = tip.exec() == QDialog::Accepted;
    // The choice about the tip is kept even when the tip is cancelled.
    Vars.SimplifiedOrbsAstuce = !never->isChecked();
    if (!accepted) {
      // The click has already ticked the box, so refusing the tip has to untick it. The other
      // controls have not been touched yet and need no undoing.
      Simplified->setChecked(false);
      return;
    }
  }
  Simplified->setChecked(on);
  // In simplified mode every pair has the same orbs, so choosing a pair, mirroring it or copying
  // it to others has no meaning and these controls are switched off.
  Solidary->setEnabled(!on);
  FirstList->setEnabled(!on);
  SecondList->setEnabled(!on);
  CompleteButton->setEnabled(!on);
  const QColor grey(0xCC, 0xCC, 0xCC);
  // Rows 3 to 6 are the ones with a second angle. Their second values are greyed and locked while
  // StorePairOrbs ignores them, and become editable again afterwards.
  for (int r = 3; r <= 6; ++r)
    for (int c : {5, 7}) {
      QTableWidgetItem* item = Grid->item(r, c);
      item->setForeground(on ? QBrush(grey) : QBrush());
      item->setFlags(on ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
}

// ---- head ----

void TDlgModifOrbesMyrel::FillConfigurationList(int selectIndex, const QString& selectName) {
  // Rebuilds the list, then selects and loads one configuration. A name that is found wins over
  // selectIndex; the comparison ignores case. With an empty folder the list stays empty and
  // nothing is loaded.
  m_filling = true;
  ListBox2->clear();
  // Each configuration under the name the edition gives it; the item keeps its file's name.
  for (const QFileInfo& fi : QDir(LanguageFolder()).entryInfoList({QStringLiteral("*.ocnf")}, QDir::Files, QDir::Name)) {
    auto* item = new QListWidgetItem(ConfigurationShownName(fi.fileName(), Language()), ListBox2);
    item->setData(Qt::UserRole, fi.fileName());
  }
  // The inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
  // After the last of four configurations is deleted, index 3 becomes 2, the new last row.
  int row = std::clamp(selectIndex, 0, std::max(0, ListBox2->count() - 1));
  if (!selectName.isEmpty())
    for (int i = 0; i < ListBox2->count(); ++i)
      if (ConfigFileAt(i).compare(selectName, Qt::CaseInsensitive) == 0) row = i;
  m_filling = false;
  if (ListBox2->count() == 0) return;
  // The row is set with the handler silenced and SelectConfiguration is then called by hand, so
  // the configuration is loaded exactly once, also when the row was already current and no signal
  // would come.
  m_filling = true;
  ListBox2->setCurrentRow(row);
  m_filling = false;
  SelectConfiguration(row);
}

// Gives the real file name, as the text of the line may be a translated one. A row outside the
// list, such as -1, gives an empty string.
QString TDlgModifOrbesMyrel::ConfigFileAt(int row) const {
  const QListWidgetItem* item = ListBox2->item(row);
  return item ? item->data(Qt::UserRole).toString() : QString();
}

// Used slots lie together at the start of the table, and the first one whose name begins with a
// zero byte ends them. A gap would hide the sets behind it, which is why RemoveOrbSet closes up
// the slots.
int TDlgModifOrbesMyrel::UsedSlotCount() const {
  int n = 0;
  while (n < TOrbes::kSlotCount && OrbConfig[n][0] != 0) ++n;
  return n;
}

// List rows and slot numbers are the same, so the row can be used directly once it is checked; -1
// stands for no selection.
int TDlgModifOrbesMyrel::SelectedSlot() const {
  const int row = ListBox3->currentRow();
  return row >= 0 && row < UsedSlotCount() ? row : -1;
}

// Fills both lists in slot order, so that a row is a slot number. Clearing them also loses the
// current row, and callers select a set again afterwards.
void TDlgModifOrbesMyrel::FillOrbSetLists() {
  m_filling = true;
  ListBox3->clear();
  ListBox5->clear();
  for (int s = 0; s < UsedSlotCount(); ++s) {
    const QString name = BasePart(StoredSlotName(OrbConfig[s]));
    ListBox3->addItem(name);
    ListBox5->addItem(name);
  }
  m_filling = false;
}

// Settles unsaved orbs first, because loading the first set of the new configuration replaces
// Orbs. A configuration without sets has nothing to select, so the kind lists alone are refreshed:
// the set's kinds become empty and the kinds on offer appear as free.
void TDlgModifOrbesMyrel::SelectConfiguration(int index) {
  if (index < 0 || index >= ListBox2->count()) return;
  if (!AskSaveBeforeLeaving()) return;
  if (!LoadOrbConfig(ConfigFileAt(index))) {
    // The lists keep the configuration that was read before.
    return;
  }
  FillOrbSetLists();
  if (ListBox3->count() > 0) {
    ListBox3->setCurrentRow(0);
    SelectOrbSet(0);
  } else {
    FillKindLists();
  }
}

void TDlgModifOrbesMyrel::FillKindLists() {
  m_filling = true;
  ListBoxKinds->clear();
  SetKinds->clear();
  const int slot = SelectedSlot();
  if (slot >= 0) {
    for (int i = 0; i < kKindListLines; ++i) {
      const int kind = OrbListIndexToKind(i);
      // 255 is also the filler of free kind entries. Without this test a line that has no kind
      // would match each free entry of the slot and add a name for it.
      if (kind == 255) continue;
      for (int k = 0; k < TOrbes::kSlotKindCount; ++k)
        if (OrbConfig[slot][TOrbes::kSlotNameSize + k] == kind) {
          // Both lists are filled in the same step. Their rows have to agree, since a selection in
          // one is passed to the other by row number.
          ListBoxKinds->addItem(ChartKindName(kind));
          SetKinds->addItem(ChartKindName(kind));
        }
    }
  }
  m_filling = false;
  ListFreeKinds();
}

// Lists the chart kinds that no used slot of the configuration serves yet. It reads OrbConfig as
// it stands in memory, so it must run again after a slot or one of its kinds has changed.
void TDlgModifOrbesMyrel::ListFreeKinds() {
  FreeKinds->clear();
  QStringList names;
  for (int i = 0; i < kKindListLines; ++i) {
    const int kind = OrbListIndexToKind(i);
    if (kind == 255) continue;
    bool listed = false;
    for (int s = 0; s < UsedSlotCount() && !listed; ++s)
      for (int k = 0; k < TOrbes::kSlotKindCount; ++k)
        if (OrbConfig[s][TOrbes::kSlotNameSize + k] == kind) listed = true;
    const QString name = ChartKindName(kind);
    // Kinds that share a name give one line. AddSelectedKinds makes up for this by adding every
    // kind that bears the chosen name.
    if (!listed && !names.contains(name)) names << name;
  }
  FreeKinds->addItems(names);
}

// Called before the loaded set is replaced; true means the caller may go on. After a yes or a no
// Modified is cleared, so a second call on the same path, for example from SelectOrbSet, does not
// ask again.
bool TDlgModifOrbesMyrel::AskSaveBeforeLeaving() {
  if (!Modified) return true;
  // Unsaved grid edits are never dropped silently.
  const int answer = AskYesNoCancel(GetResText(QStringLiteral("oe_savefirst")));
  if (answer == mrCancel) return false;
  if (answer == mrYes) {
    // A cell that cannot be read or a failed write counts as a refusal to leave, so the edits
    // remain on screen.
    if (!StorePairOrbs() || !SaveOrbFile(OrbFileName)) return false;
  }
  Modified = false;
  return true;
}

// Makes slot `index` current in both set lists, shows its kinds and loads its orbs into the grid.
// It returns false when the index is outside the used slots or when the user chooses to stay with
// unsaved edits.
bool TDlgModifOrbesMyrel::SelectOrbSet(int index) {
  if (index < 0 || index >= UsedSlotCount()) return false;
  if (!AskSaveBeforeLeaving()) {
    ListBox3->setCurrentRow(std::max(0, ListBox5->currentRow()));
    return false;
  }
  m_filling = true;
  ListBox3->setCurrentRow(index);
  ListBox5->setCurrentRow(index);
  m_filling = false;
  FillKindLists();
  // The set is found by the name its slot holds; the English edition's default sets also by
  // their translated names.
  const QString file = OrbSetFileOfSlotName(StoredSlotName(OrbConfig[index]), LanguageFolder());
  if (file.isEmpty() || !LoadOrbFile(QFileInfo(file).fileName())) {
    QString name;
    // Reached when the slot's name leads to no file that loads: the translated name is tried next,
    // and the name as listed last.
    TranslateOrbSetName(ListBox3->item(index)->text(), name);
    if (!LoadOrbFile(name)) LoadOrbFile(ListBox3->item(index)->text());
  }
  ShowPairOrbs();
  Modified = false;
  return true;
}

// ---- page 2 ----

bool TDlgModifOrbesMyrel::AppendSlot(const QString& name) {
  // Adds a slot behind the used ones, in memory alone: the configuration file changes when the
  // user saves it. False means that all slots are taken. The lists are rebuilt without a
  // selection, which is left to the caller.
  const int n = UsedSlotCount();
  if (n >= TOrbes::kSlotCount) {
    ShowErrorBox(GetResText(QStringLiteral("no20c")));
    return false;
  }
  TOrbes names;
  // The name is written through SetSlotName of a temporary TOrbes, so that its form in the slot is
  // decided in one place; then just the name bytes are copied.
  names.SetSlotName(0, name);
  std::memcpy(OrbConfig[n], names.Slots[0], TOrbes::kSlotNameSize);
  // Every kind entry starts free, so a new set serves no chart kind until some are added to it.
  std::memset(OrbConfig[n] + TOrbes::kSlotNameSize, 255, TOrbes::kSlotKindCount);
  FillOrbSetLists();
  return true;
}

void TDlgModifOrbesMyrel::AddExistingOrbSet() {
  TDlgChooseFileOrb dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  // A set whose file name the configuration cannot keep would never be found again.
  if (CheckOrbSetName(dlg.Chosen) != TOrbSetNameCheck::Ok) {
    ShowErrorBox(FormatResText(QStringLiteral("orbname_refused"), dlg.Chosen, kOrbSetNameMaxLength,
                               kOrbSetDottedNameMaxLength));
    return;
  }
  // Chosen is a shown name without extension, while a slot holds a file name.
  if (!AppendSlot(OrbSetFileNameFor(dlg.Chosen))) return;
  SelectOrbSet(UsedSlotCount() - 1);
}

// Takes the set out of the configuration in memory; the file of the set stays in the folder and
// can be added again.
void TDlgModifOrbesMyrel::RemoveOrbSet() {
  const int slot = SelectedSlot();
  if (slot < 0) return;
  const int n = UsedSlotCount();
  // Closes the gap, as used slots must be contiguous. With four sets and slot 1 removed, slot 2
  // moves to 1 and slot 3 to 2.
  for (int s = slot; s < n - 1; ++s) std::memcpy(OrbConfig[s], OrbConfig[s + 1], TOrbes::kSlotSize);
  // After the shift the last slot is a second copy of the one before it. Zeroing it ends the used
  // range there.
  std::memset(OrbConfig[n - 1], 0, TOrbes::kSlotSize);
  FillOrbSetLists();
  Modified = false;
  if (ListBox3->count() > 0) SelectOrbSet(0);
  else FillKindLists();
}

void TDlgModifOrbesMyrel::CreateOrbSet() {
  QString name = AskKeepableOrbSetName(QStringLiteral("Orbes_"), QStringLiteral("nameor"), QString());
  if (name.isEmpty()) return;
  // Asked before the slot is added and Orbs is replaced; a cancel here leaves everything as it
  // was.
  if (!AskSaveBeforeLeaving()) return;
  name = OrbSetFileNameFor(name);
  if (!AppendSlot(name)) return;
  const int slot = UsedSlotCount() - 1;
  // The rows are set by hand and not through SelectOrbSet, which would look for the orbs in a file
  // that has yet to be written.
  m_filling = true;
  ListBox3->setCurrentRow(slot);
  ListBox5->setCurrentRow(slot);
  m_filling = false;
  FillKindLists();
  // The new set starts from a freshly constructed table, which is then written under the new name,
  // so the slot has a file when it is next selected.
  Orbs = TOrbTable();
  SaveOrbFile(name);
  ShowPairOrbs();
  Modified = false;
}

void TDlgModifOrbesMyrel::CreateConfiguration() {
  QString name;
  if (!InputQueryDlg(GetResText(QStringLiteral("cfg")), GetResText(QStringLiteral("cfgna")), name) || BasePart(name).trimmed().isEmpty()) return;
  if (!AskSaveBeforeLeaving()) return;
  const QString file = WithExt(name.trimmed(), ".ocnf");
  // A copy of the current slots, because OrbConfig itself is emptied to write the new file. If the
  // write fails they are put back, and the configuration on screen stays usable.
  uint8_t kept[TOrbes::kSlotCount][TOrbes::kSlotSize];
  std::memcpy(kept, OrbConfig, sizeof(kept));
  // An empty name makes the slot unused, and 255 marks each of its kind entries as free.
  for (auto& slot : OrbConfig) {
    std::memset(slot, 0, TOrbes::kSlotNameSize);
    std::memset(slot + TOrbes::kSlotNameSize, 255, TOrbes::kSlotKindCount);
  }
  if (!SaveOrbConfig(file)) {
    std::memcpy(OrbConfig, kept, sizeof(kept));
    return;
  }
  // The new configuration is found in the list by its file name and read back from disk, which
  // also refreshes the lists.
  FillConfigurationList(0, file);
}

// Gives the selected free kinds to the current set, in memory. The user is asked about unsaved
// orbs first, since SelectOrbSet at the end reloads the set from its file.
void TDlgModifOrbesMyrel::AddSelectedKinds() {
  const int slot = SelectedSlot();
  if (FreeKinds->selectedItems().isEmpty()) {
    ShowWarningBox(GetResText(QStringLiteral("selcaj")));
    return;
  }
  if (slot < 0) return;
  if (!AskSaveBeforeLeaving()) return;
  for (const QListWidgetItem* line : FreeKinds->selectedItems())
    for (int i = 0; i < kKindListLines; ++i) {
      const int kind = OrbListIndexToKind(i);
      // The list gives names and not numbers, so every kind with the chosen name is taken, not
      // just the first.
      if (kind == 255 || ChartKindName(kind) != line->text()) continue;
      uint8_t* kinds = OrbConfig[slot] + TOrbes::kSlotNameSize;
      bool present = false;
      for (int k = 0; k < TOrbes::kSlotKindCount; ++k) present = present || kinds[k] == kind;
      // A kind already in the slot is not entered twice.
      if (present) continue;
      // The first free entry takes the kind, and the break keeps it from filling the others too. A
      // slot with no free entry stays as it is.
      for (int k = 0; k < TOrbes::kSlotKindCount; ++k)
        if (IsFreeKind(kinds[k])) {
          kinds[k] = uint8_t(kind);
          break;
        }
    }
  SelectOrbSet(slot);
}

// Finds which entry of the current slot the selected line stands for. The row cannot be used, as
// the list follows the order of the kind lines and not that of the slot, so the entry is searched
// by name and the first match is taken. On failure entry is -1.
bool TDlgModifOrbesMyrel::FindSelectedKind(int& slot, int& entry) const {
  slot = SelectedSlot();
  entry = -1;
  if (slot < 0 || !SetKinds->currentItem()) return false;
  const QString name = SetKinds->currentItem()->text();
  for (int k = 0; k < TOrbes::kSlotKindCount; ++k) {
    const uint8_t kind = OrbConfig[slot][TOrbes::kSlotNameSize + k];
    // Free entries are passed over before their value is handed to ChartKindName, since 0 and 255
    // are markers here.
    if (!IsFreeKind(kind) && ChartKindName(kind) == name) {
      entry = k;
      return true;
    }
  }
  return false;
}

void TDlgModifOrbesMyrel::RemoveSelectedKind() {
  int slot = -1, entry = -1;
  if (!FindSelectedKind(slot, entry)) return;
  uint8_t* kinds = OrbConfig[slot] + TOrbes::kSlotNameSize;
  // Moves the following kinds one entry down and stops once a free one has moved. Removing entry 0
  // from 5, 7, 9, 255 gives 7, 9, 255.
  for (int i = entry; i < TOrbes::kSlotKindCount - 1; ++i) {
    kinds[i] = kinds[i + 1];
    if (IsFreeKind(kinds[i])) break;
  }
  // Needed for a full slot: there the loop reaches the end and leaves the last kind standing
  // twice.
  kinds[TOrbes::kSlotKindCount - 1] = 255;
  FillKindLists();
}

void TDlgModifOrbesMyrel::SaveConfigurationClicked() {
  if (!ListBox2->currentItem()) {
    ShowWarningBox(GetResText(QStringLiteral("sllc1")));
    return;
  }
  // Writes to the file name kept with the line, not to the text shown, which may be a translated
  // name.
  if (!SaveOrbConfig(ConfigFileAt(ListBox2->currentRow()))) return;
  ShowTimedInfoBox(GetResText(QStringLiteral("cfgsv")));
  NotifyOrbsChanged();
}

void TDlgModifOrbesMyrel::RenameOrbSet() {
  const int slot = SelectedSlot();
  if (slot < 0) {
    ShowWarningBox(GetResText(QStringLiteral("sllu")));
    return;
  }
  const QString name = AskKeepableOrbSetName(QStringLiteral("Orbes_"), QStringLiteral("chnam"), ListBox3->item(slot)->text());
  if (name.isEmpty()) return;
  // Settled before the file is renamed, while OrbFileName still names the file that the edits
  // belong to.
  if (!AskSaveBeforeLeaving()) return;
  // The file the slot stands for, also when an older save kept its name cut short.
  QString from = OrbSetFileOfSlotName(StoredSlotName(OrbConfig[slot]), LanguageFolder());
  if (from.isEmpty()) from = LangFile(OrbSetFileNameFor(StoredSlotName(OrbConfig[slot])));
  const QString to = LangFile(OrbSetFileNameFor(name));
  // An unchanged name passes straight through. An existing target is refused and not overwritten,
  // and a failed rename returns before the slot is touched, so the slot keeps pointing to the old
  // file.
  if (from != to && (QFileInfo::exists(to) || !QFile::rename(from, to))) {
    ShowErrorBox(FormatResText(QStringLiteral("oe_renamefail"), QFileInfo(from).fileName(), QFileInfo(to).fileName()));
    return;
  }
  // The slot gets the new name in memory, in the same form AppendSlot gives it. The configuration
  // file follows when it is saved.
  TOrbes names;
  names.SetSlotName(0, OrbSetFileNameFor(name));
  std::memcpy(OrbConfig[slot], names.Slots[0], TOrbes::kSlotNameSize);
  FillOrbSetLists();
  // Loads the set again under its new name, so that OrbFileName and the label no longer refer to
  // the old file.
  SelectOrbSet(slot);
}

void TDlgModifOrbesMyrel::RenameConfiguration() {
  QListWidgetItem* item = ListBox2->currentItem();
  if (!item) {
    ShowWarningBox(GetResText(QStringLiteral("sllc1")));
    return;
  }
  const QString old = ConfigFileAt(ListBox2->currentRow());
  // The question starts from the real file name, which can differ from the text in the list.
  QString name = old;
  if (!InputQueryDlg(GetResText(QStringLiteral("Orbes_")), GetResText(QStringLiteral("sllc")), name) || BasePart(name).trimmed().isEmpty()) return;
  const QString from = LangFile(old);
  const QString file = WithExt(name.trimmed(), ".ocnf");
  const QString to = LangFile(file);
  // As for sets, an existing file is not overwritten, and a failure leaves both the list and the
  // settings unchanged.
  if (from != to && (QFileInfo::exists(to) || !QFile::rename(from, to))) {
    ShowErrorBox(FormatResText(QStringLiteral("oe_renamefail"), old, file));
    return;
  }
  // The configuration in use follows its new name.
  if (QString::compare(WithExt(Vars.FilenameConfigOrbes, ".ocnf"), old, Qt::CaseInsensitive) == 0)
    Vars.FilenameConfigOrbes = file;
  // Rebuilds the list and finds the configuration by its new name, as its place in the
  // alphabetical order may have changed.
  FillConfigurationList(ListBox2->currentRow(), file);
}

void TDlgModifOrbesMyrel::DeleteConfiguration() {
  QListWidgetItem* item = ListBox2->currentItem();
  if (!item) return;
  const int row = ListBox2->currentRow();
  const QString file = ConfigFileAt(row);
  if (AskYesNo(FormatResText(QStringLiteral("oe_deleteask"), item->text())) != mrYes) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool removed = QFile::remove(LangFile(file));
  QApplication::restoreOverrideCursor();
  if (!removed) {
    ShowErrorBox(FormatResText(QStringLiteral("oe_deletefail"), file));
    return;
  }
  Modified = false;
  // The same row number now holds the next configuration. If the last one was deleted, the number
  // is brought back to the new last row.
  FillConfigurationList(row, QString());
}

void TDlgModifOrbesMyrel::ImportOldOrbSet() {
  // The earlier version's sets are picked where the user keeps them; no drive is searched.
  const QString path = AskOpenFileName(this, GetResText(QStringLiteral("oe_oldcaption")), QDir::homePath(),
                                                    GetResText(QStringLiteral("oe_oldfilter")) + QStringLiteral(" (*.orb)"));
  if (!path.isEmpty()) ImportOldOrbFile(path);
}

void TDlgModifOrbesMyrel::ImportOldOrbFile(const QString& path) {
  // Checked before the conversion, so that no converted set is made that the configuration has no
  // room for.
  if (UsedSlotCount() >= TOrbes::kSlotCount) {
    ShowErrorBox(GetResText(QStringLiteral("no20c")));
    return;
  }
  QString converted;
  // Each failure has its own message and ends the import before the configuration is changed.
  switch (ConvertOrbFileToV2In(path, LanguageFolder(), converted)) {
    case TOrbFileRead::Ok:
      break;
    case TOrbFileRead::WrongSize: {
      // The sizes of the earlier version's two layouts are the only ones it wrote.
      const QLocale numbers(Language() == LangEnglish ? QLocale::English : QLocale::French);
      ShowErrorBox(FormatResText(QStringLiteral("oe_oldsize"), QFileInfo(path).fileName(),
                                 numbers.toString(QFileInfo(path).size())));
      return;
    }
    case TOrbFileRead::OutOfRange:
      ShowErrorBox(FormatResText(QStringLiteral("orbv1_refused"), QFileInfo(path).fileName()));
      return;
    case TOrbFileRead::Unreadable:
      ShowErrorBox(FormatResText(QStringLiteral("erroo"), QFileInfo(path).fileName()));
      return;
  }
  // A conversion that succeeds without naming its result is treated as a failure, since the slot
  // would have no file to point to.
  if (converted.isEmpty()) {
    ShowErrorBox(FormatResText(QStringLiteral("erroo"), QFileInfo(path).fileName()));
    return;
  }
  if (!AskSaveBeforeLeaving()) return;
  if (!AppendSlot(QFileInfo(converted).fileName())) return;
  SelectOrbSet(UsedSlotCount() - 1);
}

// ---- page 3 ----

void TDlgModifOrbesMyrel::Preview() {
  // Shows the chart with the volume, aspects and houses chosen on page 3, without accepting them.
  // The old values are kept here and put back after the notification, so a later cancel finds Vars
  // as before the preview.
  const int volume = Vars.VolumeAspects;
  const std::array<bool, 51> used = Vars.AspectsUsed;
  const bool houses = Vars.AspectHouses;
  Vars.VolumeAspects = VolumeSpin->value();
  Vars.AspectHouses = HousesBox->isChecked();
  StoreUsedAspects();
  NotifyOrbsChanged();
  Vars.VolumeAspects = volume;
  Vars.AspectsUsed = used;
  Vars.AspectHouses = houses;
}

// Goes back to a volume of 100 and to the aspects ticked when the dialog opened, then has the
// chart drawn that way. Preview is called directly, as its button is disabled at 100.
void TDlgModifOrbesMyrel::RestoreAspects() {
  VolumeSpin->setValue(100);
  for (int t = 0; t <= 50; ++t) AspectList->item(t)->setCheckState(SavedAspectsUsed[size_t(t)] ? Qt::Checked : Qt::Unchecked);
  Vars.AspectHouses = SavedAspectHouses;
  Preview();
}

void TDlgModifOrbesMyrel::ResetDefaultOrbs() {
  if (AskYesNo(GetResText(QStringLiteral("relorb")) + QStringLiteral("\r\n") + GetResText(QStringLiteral("looseo")) + QStringLiteral("\r\n") +
               GetResText(QStringLiteral("continue"))) != mrYes)
    return;
  // The shipped sets are copied from here over files of the same name in the language folder. Sets
  // that the user created under other names are left alone.
  const QString from = PresetRestoreFolder(DataFolder(), Language());
  QStringList failed;
  for (const QFileInfo& fi : QDir(from).entryInfoList({QStringLiteral("*.orbv2")}, QDir::Files)) {
    TOrbTable set;
    // The write is attempted after a good read alone, so a damaged shipped file does not replace
    // the user's. One failure does not stop the rest; the names are collected and reported
    // together.
    if (ReadOrbSetFile(fi.absoluteFilePath(), set.Cells.data()) != TOrbFileRead::Ok ||
        !WriteOrbSetFile(LangFile(fi.fileName()), set.Cells.data()))
      failed << fi.fileName();
  }
  if (!failed.isEmpty()) ShowErrorBox(FormatResText(QStringLiteral("errow"), failed.join(QStringLiteral(", "))));
}

// Accepts the dialog. The orbs are offered for saving first; after that nothing is stored in Vars
// until at least one aspect is ticked, so a refused OK leaves the settings unchanged and opens
// page 3, tab index 2.
void TDlgModifOrbesMyrel::Confirm() {
  if (Modified && AskYesNo(GetResText(QStringLiteral("oe_saveorbs"))) == mrYes) SaveOrbSetClicked();
  bool any = false;
  for (int t = 0; t <= 50; ++t) any = any || AspectList->item(t)->checkState() == Qt::Checked;
  if (!any) {
    ShowErrorBox(GetResText(QStringLiteral("noaspsel")));
    PageControl1->setCurrentIndex(2);
    return;
  }
  EnsurePartsConfigFiles(AppSettings().ConfigFilename);
  Vars.AspectHouses = HousesBox->isChecked();
  // The spin boxes are limited to 0 to 100, so the values fit into one byte.
  Vars.separatif = uint8_t(SeparatingSpin->value());
  Vars.dissocie = uint8_t(DissociateSpin->value());
  Vars.UseAspect3D = Aspect3D->isChecked();
  Vars.VolumeAspects = VolumeSpin->value();
  for (int e = 0; e < kListEntries; ++e)
    Vars.PlanesAspected[size_t(OrbListPoint(e))] = PlanetList->item(e)->checkState() == Qt::Checked;
  StoreUsedAspects();
  // The configuration selected at the top becomes the one in use at this point, and
  // NotifyOrbsChanged then reads it from its file. With an empty list the former name is kept.
  if (ListBox2->currentItem()) Vars.FilenameConfigOrbes = ConfigFileAt(ListBox2->currentRow());
  // Accepting hides the dialog but does not leave this method, so the notification still runs,
  // with all settings already stored.
  accept();
  NotifyOrbsChanged();
}
