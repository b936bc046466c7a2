#include "chartfiles/gui/OptionsNewThmDlg.h"
#include "foundation/HelpTopics.h"

#include "chartfiles/gui/TimePicker.h"
#include "foundation/DatedPlace.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

const std::vector<TZoneAbbreviation>& ZoneAbbreviations() {
  static const std::vector<TZoneAbbreviation> zones = {
      {"HST", 10.5}, {"HT", 10.5},  {"H", 10.5},   {"CAT", 10},   {"AHS", 10},   {"HDT", 9.5},  {"AHD", 9},
      {"YST", 9},    {"YT", 9},     {"Y", 9},      {"YDT", 8},    {"PST", 8},    {"PT", 8},     {"P", 8},
      {"PDT", 7},    {"PWT", 7},    {"MST", 7},    {"MT", 7},     {"M", 7},      {"MDT", 6},    {"MWT", 6},
      {"CST", 6},    {"CT", 6},     {"C", 6},      {"CDT", 5},    {"CWT", 5},    {"EST", 5},    {"ET", 5},
      {"E", 5},      {"EDT", 4},    {"EWT", 4},    {"AST", 4},    {"AT", 4},     {"A", 4},      {"ADT", 3},
      {"AWT", 3},    {"BST", 3},    {"BT", 3},     {"B", 3},      {"BDT", 2},    {"WAT", 1},    {"GMT", 0},
      {"GT", 0},     {"G", 0},      {"WET", 0},    {"CET", -1},   {"EET", -2},   {"UZ3", -4},   {"UZ4", -5},
      {"IST", -5.5}, {"IT", -5.5},  {"I", -5.5},   {"UZ5", -6},   {"NST", -6.5}, {"SST", -7},   {"CCT", -8},
      {"JST", -9},   {"JT", -9},    {"J", -9},     {"SAS", -9.5}, {"GST", -10},  {"UZ1", -11},  {"NZT", -11.5},
      {"ZT", -11.5}, {"Z", -11.5},  {"IDL", -12},  {"LMT", 24},   {"LT", 24},    {"L", 24}};
  return zones;
}

QString ZoneAbbreviationLine(const TZoneAbbreviation& zone) {
  // The table counts west positive (CET -1); the line shows east positive (CET 01:00).
  return QString::fromLatin1(zone.name) + QLatin1Char('\t') + ZoneOffsetClockText(-zone.hours);
}

TDlgOptionsNewTHM::TDlgOptionsNewTHM(QWidget* owner, TEphem& chart) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgOptionsNewTHM"));
  setFixedSize(520, 380);
  CheckListBox1 = NewFormChild<QListWidget>(this, "CheckListBox1", 12, 12, 380, 96);
  Label12 = NewFormChild<QLabel>(this, "Label12", 12, 118, 240, 20);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 140, 240, 228);
  Label1 = NewFormChild<QLabel>(this, "Label1", 268, 140, 120, 20);
  TTimePicker1 = new TTimePicker(this);
  TTimePicker1->move(268, 164);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 410, 12, 96, 26);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 410, 44, 96, 26);
  HelpBtn = NewFormChild<QPushButton>(this, "HelpBtn", 410, 76, 96, 26);
  OKBtn->setDefault(true);
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("ntop1")));
  for (const char* key : {"ntop2", "ntop3", "ntop4", "ntop5"}) {
    auto* item = new QListWidgetItem(GetResText(QString::fromLatin1(key)), CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  Label12->setText(GetResText(QStringLiteral("ntop6")));
  Label1->setText(GetResText(QStringLiteral("ntop7")));
  OKBtn->setText(GetResText(QStringLiteral("_30064")));
  CancelBtn->setText(GetResText(QStringLiteral("_30065")));
  HelpBtn->setText(GetResText(QStringLiteral("_30066")));
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::NewChart); });

  TTrueDate& date = chart.Date;
  if (date.TrueJulDay == 0) date.TrueJulDay = date.Jjulien();
  currentOffset_ = 24.0 * ZoneOffsetAt(date, date.TrueJulDay);
  const auto& zones = ZoneAbbreviations();
  int selected = -1;
  for (int k = 0; k < kListedZoneAbbreviations; ++k) {
    ListBox1->addItem(ZoneAbbreviationLine(zones[size_t(k)]));
    if (std::fabs(zones[size_t(k)].hours - currentOffset_) < 1e-4 || std::fabs(zones[size_t(k)].hours - date.SpecialZone) < 1e-4)
      selected = k;
  }
  UpdateEnabling();
  if (selected >= 0) {
    ListBox1->setCurrentRow(selected);
    SetOffset(zones[size_t(selected)].hours);
  }
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { UpdateEnabling(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < kListedZoneAbbreviations) SetOffset(ZoneAbbreviations()[size_t(row)].hours);
  });
  connect(TTimePicker1, &TTimePicker::OnChange, this, [this] { offset_ = -TTimePicker1->Hours(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDlgOptionsNewTHM::Checked(int item) const {
  const QListWidgetItem* i = CheckListBox1->item(item);
  return i && i->checkState() == Qt::Checked;
}

void TDlgOptionsNewTHM::SetChecked(int item, bool on) {
  if (QListWidgetItem* i = CheckListBox1->item(item)) i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  UpdateEnabling();
}

void TDlgOptionsNewTHM::UpdateEnabling() {
  const bool custom = Checked(3);
  TTimePicker1->SetPickerEnabled(custom);
  TTimePicker1->setEnabled(custom);
  ListBox1->setEnabled(custom);
  Label12->setEnabled(custom);
  Label1->setEnabled(custom);
}

void TDlgOptionsNewTHM::SetOffset(double hours) {
  offset_ = hours;
  // Shown east positive, as every offset of the program; kept west positive.
  if (TTimePicker1->Hours() != -hours) TTimePicker1->SetHours(-hours);
}
