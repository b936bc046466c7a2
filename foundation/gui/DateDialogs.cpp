#include "foundation/gui/DateDialogs.h"

#include "foundation/DateControlCalc.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/UpDownEdit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// The dialogs' colours: background 15129815 and text 3952211 as colour values
// of the platform (blue in the high byte).
const QColor Background(0xD7, 0xDB, 0xE6);
const QColor Text(0x53, 0x4E, 0x3C);

void Dress(QDialog* dialog, int width, int height, QLabel*& image, QFrame*& bevel) {
  dialog->setFixedSize(width, height);
  QPalette p = dialog->palette();
  p.setColor(QPalette::Window, Background);
  p.setColor(QPalette::WindowText, Text);
  dialog->setPalette(p);
  dialog->setAutoFillBackground(true);
  QFont font(QStringLiteral("Arial"));
  dialog->setFont(font);
  image = NewFormChild<QLabel>(dialog, "Image1", 0, 0, width, height);
  image->setScaledContents(true);
  bevel = NewFormChild<QFrame>(dialog, "Bevel1", 8, 8, width - 100, height - 16);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
}

QPushButton* Button(QDialog* dialog, const char* name, int left, int top) {
  return NewFormChild<QPushButton>(dialog, name, left, top, 75, 25);
}
}  // namespace

TDlgDateHm::TDlgDateHm(QWidget* owner, int day, int month, int year, int hour, int minutes) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgDateHm"));
  Dress(this, 314, 121, Image1, Bevel1);
  LoadFormBackground(Image1);
  DateControl1 = new TDateControl(this);
  DateControl1->setObjectName(QStringLiteral("DateControl1"));
  DateControl1->move(24, 28);
  OKBtn = Button(this, "OKBtn", 226, 28);
  CancelBtn = Button(this, "CancelBtn", 226, 64);
  OKBtn->setDefault(true);
  DateControl1->SetFormatHour(Vars.FormatHour == 1 ? 1 : 0);
  DateControl1->SetFormatDate(Vars.FormatCalendar == 1 ? 1 : 0);
  setWindowTitle(GetResText(QStringLiteral("hmn2")));
  OKBtn->setText(GetResText(QStringLiteral("_30064")));
  CancelBtn->setText(GetResText(QStringLiteral("_30065")));
  // A hair over the minute, as the chart dialog gives it: the panel would show a value a
  // rounding below 15:05 as 15:04:59.
  DateControl1->SetJjulien(JulDayOfDateTime(day, month, year, hour, minutes, 0) + 1e-7);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgDateHm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgDateHm::OKBtnClick() {
  if (!DateControl1->TakeTyped())
    return;
  int32_t d, m, y, h, mi, s, w;
  // A hair over the value, as the chart dialog reads it: the panel's own conversion may land
  // a rounding below the minute it shows, which the split would truncate to the minute before.
  SplitJulDayInt(DateControl1->Jjulien() + 1e-7, d, m, y, h, mi, s, w);
  Day = d;
  Month = m;
  Year = y;
  Hour = h;
  Minutes = mi;
  accept();
}

TDlgDate::TDlgDate(QWidget* owner, int day, int month, int year) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgDate"));
  Dress(this, 316, 113, Image1, Bevel1);
  Label1 = NewFormChild<QLabel>(this, "Label1", 24, 20, 190, 20);
  struct Field {
    TUpDownEdit** edit;
    const char* name;
    int left, width, minimum, maximum;
  };
  const bool monthFirst = Vars.FormatCalendar == 1;
  const Field fields[3] = {{&Edit1, "Edit1", 24, 48, 0, monthFirst ? 13 : 32},
                           {&Edit2, "Edit2", 80, 48, 0, monthFirst ? 32 : 13},
                           {&Edit3, "Edit3", 136, 72, -5400, 5400}};
  for (const Field& f : fields) {
    auto* e = NewFormChild<TUpDownEdit>(this, f.name, f.left, 48, f.width, 22);
    e->setRange(f.minimum, f.maximum);
    e->setWrapping(true);
    *f.edit = e;
  }
  OKBtn = Button(this, "OKBtn", 228, 24);
  CancelBtn = Button(this, "CancelBtn", 228, 60);
  // Designed in French; the table `dialogs` gives the English edition's texts.
  setWindowTitle(QStringLiteral("Indiquer la date"));
  OKBtn->setText(QStringLiteral("OK"));
  CancelBtn->setText(QStringLiteral("Annuler"));
  OKBtn->setDefault(true);
  Day = day;
  Month = month;
  Year = year;
  Edit1->SetValueQuietly(monthFirst ? month : day);
  Edit2->SetValueQuietly(monthFirst ? day : month);
  Edit3->SetValueQuietly(year);
  // FormCreate: background, translation, then the order hint.
  LoadFormBackground(Image1);
  TranslateForm(this);
  Label1->setText(GetResText(monthFirst ? QStringLiteral("dg_da2") : QStringLiteral("dg_da1")));
  connect(Edit1, &TUpDownEdit::stepped, this, &TDlgDate::UpDown1Click);
  connect(Edit2, &TUpDownEdit::stepped, this, &TDlgDate::UpDown2Click);
  connect(Edit3, &TUpDownEdit::stepped, this, &TDlgDate::UpDown3Click);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgDate::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgDate::ReadFields() {
  const bool monthFirst = Vars.FormatCalendar == 1;
  (monthFirst ? Month : Day) = Edit1->value();
  (monthFirst ? Day : Month) = Edit2->value();
  Year = Edit3->value();
}

void TDlgDate::Normalize() {
  Hour = Minutes = Seconds = 0;
  NormalizeDateTime(Day, Month, Year, Hour, Minutes, Seconds);
  Hour = Minutes = Seconds = 0;
  const bool monthFirst = Vars.FormatCalendar == 1;
  Edit1->SetValueQuietly(monthFirst ? Month : Day);
  Edit2->SetValueQuietly(monthFirst ? Day : Month);
  Edit3->SetValueQuietly(Year);
}

// A step reads the three fields as they stand: a day typed before the month was stepped
// is the user's day, not the one the dialog held before.
void TDlgDate::UpDown1Click() {
  ReadFields();
  Normalize();
}
void TDlgDate::UpDown2Click() { UpDown1Click(); }
void TDlgDate::UpDown3Click() { UpDown1Click(); }
void TDlgDate::OKBtnClick() {
  ReadFields();
  // Steps keep the fields on a real date; what is left is a date typed, taken as typed or
  // refused, never rolled into another month.
  if (const TTypedFault fault = TypedDateFault(Day, Month, Year); fault != TTypedFault::None) {
    const bool monthFirst = Vars.FormatCalendar == 1;
    RefuseTypedField((fault == TTypedFault::Month) == monthFirst ? Edit1 : Edit2,
                     TypedDateFaultText(fault, Day, Month, Year, monthFirst ? 1 : 0));
    return;
  }
  Normalize();
  accept();
}

bool AskDateJulDay(QWidget* owner, const QString& caption, int day, int month, int year, double& jd) {
  TDlgDate dialog(owner, day, month, year);
  dialog.setWindowTitle(caption);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  jd = JulDayOf(dialog.Day, dialog.Month, dialog.Year);
  return true;
}

std::unique_ptr<TDlgDate> TDlgDate::CreateWithDate(QWidget* owner, int day, int month, int year) {
  return std::make_unique<TDlgDate>(owner, day, month, year);
}
