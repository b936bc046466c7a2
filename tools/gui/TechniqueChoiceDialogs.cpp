#include "tools/gui/TechniqueChoiceDialogs.h"

#include "calculators/gui/DialogButtons.h"
#include "tools/gui/DialogBackground.h"
#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/FrameDateProg.h"
#include "tools/DateSearchLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

QListWidgetItem* PointRow(QListWidget* list, int point, const QString& name) {
  auto* item = new QListWidgetItem(name, list);
  item->setData(Qt::UserRole, point);
  return item;
}

QFont GlyphFont(const QFont& base) {
  QFont f = base;
  f.setFamilies(AstroFontFamilies());
  return f;
}

}  // namespace

void TPointGlyphDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(option.rect, selected ? option.palette.highlight() : QBrush(Qt::white));
  const QVariant point = index.data(Qt::UserRole);
  QRect r = option.rect.adjusted(2, 0, 0, 0);
  painter->setPen(selected ? QColor(64, 86, 102) : QColor(Qt::black));
  if (point.isValid()) {
    painter->setFont(GlyphFont(option.font));
    painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, BodyGlyphText(point.toInt()));
  }
  painter->setFont(option.font);
  painter->drawText(r.adjusted(25, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
  painter->restore();
}

// --------------------------------------------------------------- TDlgPlanesEgales

TDlgPlanesEgales::TDlgPlanesEgales(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgPlanesEgales"));
  setWindowTitle(QStringLiteral("Choisir la planète"));
  setFixedSize(380, 360);
  Image1 = AddFormBackground(this);
  RadioGroup1 = NewFormChild<QListWidget>(this, "RadioGroup1", 12, 12, 260, 336);
  RadioGroup1->setItemDelegate(new TPointGlyphDelegate(RadioGroup1));
  const TDialogButtons b = AddDialogButtons(this, 282, "OKBtn", "CancelBtn", "HelpBtn");
  OKBtn = b.Ok;
  CancelBtn = b.Cancel;
  HelpBtn = b.Help;
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::EqualHousesPoint); });
  TranslateForm(this);
  if (Language() != 0) {
    OKBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(QStringLiteral("Cancel"));
    HelpBtn->setText(QStringLiteral("Help"));
  }
  Point = Vars.EGALS_SAVE;
  for (int p = 0; p <= 27; ++p) PointRow(RadioGroup1, p, PlanetName(p));
  RadioGroup1->setCurrentRow(Point >= 0 && Point <= 27 ? Point : 16);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    const QListWidgetItem* item = RadioGroup1->currentItem();
    if (item) Point = item->data(Qt::UserRole).toInt();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(RadioGroup1, &QListWidget::itemDoubleClicked, OKBtn, &QPushButton::click);
}

// ------------------------------------------------------------- TDlgDeriverMaison1

TDlgDeriverMaison1::TDlgDeriverMaison1(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgDeriverMaison1"));
  setWindowTitle(QStringLiteral("Dériver l'Ascendant à partir de "));
  setFixedSize(420, 330);
  Image1 = AddFormBackground(this);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 12, 140, 306);
  ListBox2 = NewFormChild<QListWidget>(this, "ListBox2", 160, 12, 150, 306);
  ListBox2->setItemDelegate(new TPointGlyphDelegate(ListBox2));
  const TDialogButtons b = AddDialogButtons(this, 322, "OKBtn", "CancelBtn", "Button1");
  OKBtn = b.Ok;
  CancelBtn = b.Cancel;
  Button1 = b.Help;
  connect(Button1, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::DerivedHouses); });
  TranslateForm(this);
  Button1->setText(GetResText(QStringLiteral("_30066")));
  for (int h = 0; h < 12; ++h) ListBox1->addItem(GetResTextNum(2749 + h));
  static constexpr int kPoints[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 15, 16};
  int row = -1;
  for (int i = 0; i < 11; ++i) {
    PointRow(ListBox2, kPoints[i], GetResTextNum(2761 + i));
    if (kPoints[i] == Vars.PlaneteDerivee) row = i;
  }
  ListBox1->setCurrentRow(Vars.MaisonDerivee >= 1 && Vars.MaisonDerivee <= 12 ? Vars.MaisonDerivee - 1 : 0);
  ListBox2->setCurrentRow(row >= 0 ? row : 10);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgDeriverMaison1::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgDeriverMaison1::OKBtnClick() {
  // Without a house and a point there is nothing to derive: the dialog stays.
  if (ListBox1->currentRow() < 0 || !ListBox2->currentItem()) return;
  House = ListBox1->currentRow() + 1;
  Point = ListBox2->currentItem()->data(Qt::UserRole).toInt();
  accept();
}

// ----------------------------------------------------------------- TPlaneChoice

int& LastReturnPlanet() {
  static int planet = 5;
  return planet;
}

TPlaneChoice::TPlaneChoice(QWidget* owner, int initialPlanet) : QDialog(owner) {
  setObjectName(QStringLiteral("PlaneChoice"));
  setFixedSize(260, 330);
  LastReturnPlanet() = initialPlanet;
  setWindowTitle(GetResTextNum(30096));
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 12, 236, 270);
  ListBox1->setItemDelegate(new TPointGlyphDelegate(ListBox1));
  for (int p = FirstReturnPoint; p <= LastReturnPoint; ++p) PointRow(ListBox1, p, PlanetName(p));
  if (initialPlanet >= FirstReturnPoint && initialPlanet <= LastReturnPoint)
    ListBox1->setCurrentRow(initialPlanet - FirstReturnPoint);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 70, 292, 86, 25);
  OKBtn->setText(GetResText(QStringLiteral("_30057")));
  OKBtn->setDefault(true);
  PDJButton2 = NewFormChild<QPushButton>(this, "PDJButton2", 162, 292, 86, 25);
  PDJButton2->setText(GetResText(QStringLiteral("_30056")));
  connect(OKBtn, &QPushButton::clicked, this, &TPlaneChoice::OKBtnClick);
  connect(PDJButton2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TPlaneChoice::OKBtnClick);
}

void TPlaneChoice::OKBtnClick() {
  const QListWidgetItem* item = ListBox1->currentItem();
  Planet = item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 31;
  LastReturnPlanet() = Planet;
  accept();
}

void TPlaneChoice::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return OKBtnClick();
  QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- TDlgCyclesRev

TDlgCyclesRev::TDlgCyclesRev(QWidget* owner, int year, int planet) : QDialog(owner), planet_(planet) {
  setObjectName(QStringLiteral("DlgCyclesRev"));
  setFixedSize(400, 260);
  Image1 = AddFormBackground(this);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 8, 280, 20);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 32, 280, 180);
  Edit1 = NewFormChild<QSpinBox>(this, "Edit1", 12, 32, 120, 24);
  Edit1->setRange(-5400, 5400);
  Edit1->setGroupSeparatorShown(false);
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 12, 222, 280, 22);
  const TDialogButtons b = AddDialogButtons(this, 302, "OKBtn", "CancelBtn", "HelpBtn");
  OKBtn = b.Ok;
  CancelBtn = b.Cancel;
  HelpBtn = b.Help;
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::ReturnCycle); });
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("drp1")));
  OKBtn->setText(GetResText(QStringLiteral("_30064")));
  CancelBtn->setText(GetResText(QStringLiteral("_30065")));
  HelpBtn->setText(GetResText(QStringLiteral("_30066")));
  Label1->setText(GetResTextNum(2718).arg(PlanetName(planet)));
  const bool byYear = ReturnAskedByYear(planet);
  ListBox1->setVisible(!byYear);
  Edit1->setVisible(byYear);
  Edit1->setValue(year);
  for (const TReturnCycle& c : ReturnCycles(planet)) {
    auto* item = new QListWidgetItem(GetResTextNum(2719).arg(c.years), ListBox1);
    item->setData(Qt::UserRole, c.offsetDays);
  }
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  const bool blackMoon = (planet >= 12 && planet <= 14) || (planet >= 23 && planet <= 25);
  CheckBox1->setVisible(blackMoon);
  if (blackMoon) CheckBox1->setText(PlanetName(planet));
  connect(OKBtn, &QPushButton::clicked, this, &TDlgCyclesRev::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TDlgCyclesRev::OKBtnClick);
}

void TDlgCyclesRev::OKBtnClick() {
  if (ReturnAskedByYear(planet_)) {
    Offset = Edit1->value();
  } else {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item) return;
    Offset = item->data(Qt::UserRole).toDouble();
  }
  Variant = CheckBox1->isVisible() && CheckBox1->isChecked();
  accept();
}

void TDlgCyclesRev::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return OKBtnClick();
  QDialog::keyPressEvent(e);
}

// -------------------------------------------------------------- TPointUpDown

TPointUpDown::TPointUpDown(QWidget* parent) : QSpinBox(parent) { setRange(0, 31); }

void TPointUpDown::stepBy(int steps) {
  const int dir = steps > 0 ? 1 : -1;
  int p = value();
  for (int n = 0; n < std::abs(steps); ++n) {
    int next = p + dir;
    while (next >= 0 && next <= 31 && !IsActivePoint(next)) next += dir;
    // None further that way: the nearest active point the other way.
    if (next < 0 || next > 31) {
      next = p;
      break;
    }
    p = next;
  }
  setValue(p);
}

QString TPointUpDown::textFromValue(int value) const { return PlanetName(value); }

// ------------------------------------------------------- TDlgSearchPlaneReadings

TDlgSearchPlaneReadings::TDlgSearchPlaneReadings(QWidget* owner, bool withDegree)
    : QDialog(owner), withDegree_(withDegree) {
  setObjectName(QStringLiteral("DlgSearchPlaneReadings"));
  setWindowTitle(QStringLiteral("Chercher une planète dans un signe ou une maison"));
  setFixedSize(470, 250);
  Image1 = AddFormBackground(this);
  PaintBox1 = NewFormChild<QLabel>(this, "PaintBox1", 12, 12, 40, 40);
  PaintBox1->setAlignment(Qt::AlignCenter);
  PaintBox1->setFont(GlyphFont(font()));
  UpDown1 = NewFormChild<TPointUpDown>(this, "UpDown1", 60, 20, 200, 24);
  RadioButton1 = NewFormChild<QRadioButton>(this, "RadioButton1", 12, 64, 100, 22);
  RadioButton1->setText(QStringLiteral("Maison"));
  ComboBox1 = NewFormChild<QComboBox>(this, "ComboBox1", 120, 64, 140, 24);
  RadioButton2 = NewFormChild<QRadioButton>(this, "RadioButton2", 12, 96, 100, 22);
  RadioButton2->setText(QStringLiteral("Signe"));
  ComboBox2 = NewFormChild<QComboBox>(this, "ComboBox2", 120, 96, 140, 24);
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 12, 128, 160, 22);
  CheckBox1->setText(QStringLiteral("Degré particulier"));
  Edit1 = NewFormChild<QLineEdit>(this, "Edit1", 180, 128, 36, 24);
  Edit2 = NewFormChild<QLineEdit>(this, "Edit2", 222, 128, 36, 24);
  Edit3 = NewFormChild<QLineEdit>(this, "Edit3", 264, 128, 36, 24);
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setValidator(new QIntValidator(0, 59, e));
  Edit1->setValidator(new QIntValidator(0, 29, Edit1));
  Label3 = NewFormChild<QLabel>(this, "Label3", 12, 156, 300, 20);
  Label3->setText(QStringLiteral("Degré, minutes et secondes dans le signe"));
  FrameDate = NewFormChild<TFrameDateProg>(this, "FrameDate", 12, 190, 250, 40);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 372, 12, 86, 25);
  Button1->setDefault(true);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 372, 44, 86, 25);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 372, 76, 86, 25);
  connect(Button3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::PassageSearch); });
  TranslateForm(this);
  Button1->setText(GetResText(QStringLiteral("_30064")));
  Button2->setText(GetResText(QStringLiteral("_30065")));
  Button3->setText(GetResText(QStringLiteral("_30066")));
  for (int h = 1; h <= 12; ++h) ComboBox1->addItem(HouseNameText(h));
  for (int s = 0; s < 12; ++s) ComboBox2->addItem(GetResTextNum(30082 + s));
  if (!withDegree_) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, CheckBox1, Label3}) w->hide();
    FrameDate->SetDateFormat(TCalFormat(Vars.FormatCalendar == 1 ? 1 : 0));
  }
  ComboBox1->setCurrentIndex(qBound(0, int(Vars.Dlg_SearchPos_Mais), 11));
  ComboBox2->setCurrentIndex(qBound(0, int(Vars.Dlg_SearchPos_Signes), 11));
  FrameDate->SetJulDay(Vars.Dlg_SearchPos_Date > 0 ? Vars.Dlg_SearchPos_Date : 2451544.5);
  const int op = withDegree_ ? Vars.Dlg_SearchPos_Op : std::min(1, int(Vars.Dlg_SearchPos_Op));
  (op == 0 ? RadioButton1 : RadioButton2)->setChecked(true);
  CheckBox1->setChecked(op == 2);
  int point = std::min(31, int(Vars.Dlg_SearchPos_Plane));
  if (op != 2)
    while (point < 31 && !IsActivePoint(point)) ++point;
  UpDown1->setValue(point);
  const TAngleParts within = SplitAngle(std::fmod(std::max(0.0, Vars.Dlg_SearchPos_Degre), 30.0), TShownTo::Second);
  Edit1->setText(QString::number(within.Degrees));
  Edit2->setText(QString::number(within.Minutes));
  Edit3->setText(QString::number(within.Seconds));
  FollowChoice();
  ShowPoint();
  connect(RadioButton1, &QRadioButton::toggled, this, &TDlgSearchPlaneReadings::FollowChoice);
  connect(CheckBox1, &QCheckBox::toggled, this, &TDlgSearchPlaneReadings::FollowChoice);
  connect(UpDown1, &QSpinBox::valueChanged, this, &TDlgSearchPlaneReadings::ShowPoint);
  connect(Button1, &QPushButton::clicked, this, &TDlgSearchPlaneReadings::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgSearchPlaneReadings::FollowChoice() {
  const bool house = RadioButton1->isChecked();
  ComboBox1->setEnabled(house);
  ComboBox2->setEnabled(!house);
  CheckBox1->setEnabled(!house);
  const bool degree = !house && CheckBox1->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Label3}) w->setEnabled(degree);
}

void TDlgSearchPlaneReadings::ShowPoint() {
  const int p = UpDown1->value();
  PaintBox1->setText(p > 30 ? HouseName(p - 31) : BodyGlyphText(p));
}

void TDlgSearchPlaneReadings::Button1Click() {
  if (!FrameDate->TakeTyped()) return;
  Point = UpDown1->value();
  Vars.Dlg_SearchPos_Plane = uint8_t(Point);
  StartDate = FrameDate->GetJulDay();
  Vars.Dlg_SearchPos_Date = StartDate;
  if (RadioButton1->isChecked()) {
    if (ComboBox1->currentIndex() < 0) {
      ShowErrorBox(GetResTextNum(2717));
      return;
    }
    House = ComboBox1->currentIndex() + 1;
    Vars.Dlg_SearchPos_Op = 0;
    Vars.Dlg_SearchPos_Mais = ComboBox1->currentIndex();
  } else {
    if (ComboBox2->currentIndex() < 0) {
      ShowErrorBox(GetResText(QStringLiteral("errNoSign")));
      return;
    }
    Sign = ComboBox2->currentIndex() + 1;
    Vars.Dlg_SearchPos_Op = 1;
    Vars.Dlg_SearchPos_Signes = ComboBox2->currentIndex();
    if (withDegree_ && CheckBox1->isChecked()) {
      Degree = Edit1->text().toInt() + Edit2->text().toInt() / 60.0 + Edit3->text().toInt() / 3600.0 + 30.0 * (Sign - 1);
      Vars.Dlg_SearchPos_Degre = Degree;
      Vars.Dlg_SearchPos_Op = 2;
    }
  }
  accept();
}

// ------------------------------------------------------ TDlgOptionsCreationHTML

THtmlCreationChoice& HtmlCreationChoice() {
  static THtmlCreationChoice choice;
  return choice;
}

TDlgOptionsCreationHTML::TDlgOptionsCreationHTML(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgOptionsCreationHTML"));
  setFixedSize(420, 290);
  Image1 = AddFormBackground(this);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 8, 300, 20);
  CheckListBox1 = NewFormChild<QListWidget>(this, "CheckListBox1", 12, 32, 300, 84);
  RadioGroup1 = NewFormChild<QGroupBox>(this, "RadioGroup1", 12, 126, 300, 120);
  const TDialogButtons b = AddDialogButtons(this, 322, "OKBtn", "CancelBtn", "HelpBtn");
  OKBtn = b.Ok;
  CancelBtn = b.Cancel;
  HelpBtn = b.Help;
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::HtmlChartOptions); });
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("chtm2")));
  Label1->setText(GetResText(QStringLiteral("chtm3")));
  for (int i = 0; i < 3; ++i) {
    auto* item = new QListWidgetItem(GetResText(QStringLiteral("chtm%1").arg(4 + i)), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool on = i == 0 || Vars.Opts[0];
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  RadioGroup1->setTitle(GetResText(QStringLiteral("chtm7")));
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "RadioButton" + QByteArray::number(i + 1);
    RadioButtons[i] = NewFormChild<QRadioButton>(RadioGroup1, name.constData(), 10, 22 + 30 * i, 280, 22);
    RadioButtons[i]->setText(GetResText(QStringLiteral("chtm%1").arg(8 + i)));
  }
  RadioButtons[qBound(0, HtmlCreationChoice().send, 2)]->setChecked(true);
  OpenAtEnd = NewFormChild<QCheckBox>(this, "CheckBox1", 12, 254, 390, 22);
  OpenAtEnd->setText(GetResText(QStringLiteral("chtmopen")));
  OKBtn->setText(GetResText(QStringLiteral("_30064")));
  CancelBtn->setText(GetResText(QStringLiteral("_30065")));
  HelpBtn->setText(GetResText(QStringLiteral("_30066")));
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    THtmlCreationChoice& c = HtmlCreationChoice();
    for (int i = 0; i < 3; ++i) c.parts[i] = PartChecked(i);
    c.send = SendIndex();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDlgOptionsCreationHTML::PartChecked(int i) const {
  return i >= 0 && i < 3 && CheckListBox1->item(i)->checkState() == Qt::Checked;
}

int TDlgOptionsCreationHTML::SendIndex() const {
  for (int i = 0; i < 3; ++i)
    if (RadioButtons[i]->isChecked()) return i;
  return 0;
}
