#include "foundation/gui/DateControl.h"

#include "foundation/DateControlCalc.h"
#include "foundation/gui/UpDownEdit.h"

#include <QLabel>
#include <QPainter>

namespace {
enum { Hour, Minutes, Seconds, Date1, Date2, Year };
}

TDateControl::TDateControl(QWidget* parent) : QWidget(parent) {
  setFixedSize(162, 62);
  struct Layout {
    const char* name;
    int left, top, editWidth, minimum, maximum;
  };
  // The up-down of each field sits right of its edit (16 pixels).
  const Layout layout[6] = {
      {"HourEdit", 4, 30, 25, -1, 24},  {"MinutesEdit", 48, 30, 25, -1, 60}, {"SecondsEdit", 92, 30, 25, -1, 60},
      {"DateEdit1", 4, 2, 25, -1, 32},  {"DateEdit2", 48, 2, 25, -1, 13},    {"YearEdit", 92, 2, 50, -5400, 5400},
  };
  for (int i = 0; i < 6; ++i) {
    auto* edit = new TUpDownEdit(this);
    edit->setObjectName(QString::fromLatin1(layout[i].name));
    edit->setGeometry(layout[i].left, layout[i].top, layout[i].editWidth + 16, 21);
    edit->setRange(layout[i].minimum, layout[i].maximum);
    // Typing follows the user's digits and is read when the field is left (or on Enter): a
    // leading "0" read at once is a value below the field's range and would roll the date
    // over before the next digit came. The arrows and the wheel still step at once.
    edit->setKeyboardTracking(false);
    connect(edit, &QSpinBox::valueChanged, this, &TDateControl::FieldChanged);
    fields_[i] = edit;
  }
  // Tab order: the date row, then the time row.
  setTabOrder(fields_[Date1], fields_[Date2]);
  setTabOrder(fields_[Date2], fields_[Year]);
  setTabOrder(fields_[Year], fields_[Hour]);
  setTabOrder(fields_[Hour], fields_[Minutes]);
  setTabOrder(fields_[Minutes], fields_[Seconds]);
  amPm_ = new QLabel(this);
  amPm_->setObjectName(QStringLiteral("AmPmLabel"));
  amPm_->setGeometry(139, 30, 20, 20);
  jd_ = DateControlJulDay({1, 1, 1950, 12, 0, 0});
  ShowValue();
  updating_ = true;
}

double TDateControl::Jjulien() const {
  SettleTyping();
  return jd_;
}

void TDateControl::SettleTyping() const {
  // A value read while a field still holds digits being typed (a dialog accepted by its
  // shortcut, with the focus still in the field) is the value those digits give.
  for (TUpDownEdit* field : fields_)
    if (field->hasFocus()) field->interpretText();
}

void TDateControl::SetJjulien(double jd) {
  if (jd == jd_)
    return;
  jd_ = jd;
  ShowValue();
}

double TDateControl::GetTime() const {
  const TDateParts p = DateControlSplit(Jjulien());
  return p.hour + p.minutes / 60.0 + p.seconds / 3600.0;
}

QString TDateControl::AmPmText() const { return amPm_->text(); }

// Changing the clock or the date order shows the same value the new way: the
// fields still show it the old way and must not be read in the new one.
void TDateControl::SetFormatHour(int value) {
  if (value == formatHour_)
    return;
  formatHour_ = value;
  ShowValue();
  emit OnChange();
}

void TDateControl::SetFormatDate(int value) {
  if (value == formatDate_)
    return;
  formatDate_ = value;
  ShowValue();
  emit OnChange();
}

void TDateControl::SetDateMaxima() {
  fields_[Date1]->setMaximum(formatDate_ == 1 ? 13 : 32);
  fields_[Date2]->setMaximum(formatDate_ == 1 ? 32 : 13);
}

void TDateControl::SetBorder(bool value) {
  border_ = value;
  update();
}

void TDateControl::paintEvent(QPaintEvent*) {
  if (!border_)
    return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDateControl::ShowValue() {
  const bool was = updating_;
  updating_ = false;
  SetDateMaxima();
  const TDateControlFields f = DateControlFieldsOf(jd_, formatHour_, formatDate_);
  const int values[6] = {f.hourShown, f.minutes, f.seconds, f.date1, f.date2, f.year};
  for (int i = 0; i < 6; ++i)
    fields_[i]->SetValueQuietly(values[i]);
  amPm_->setText(f.amPm);
  updating_ = was;
}

void TDateControl::FieldChanged() {
  if (!updating_)
    return;
  TDateControlFields f;
  f.hourShown = fields_[Hour]->value();
  f.minutes = fields_[Minutes]->value();
  f.seconds = fields_[Seconds]->value();
  f.date1 = fields_[Date1]->value();
  f.date2 = fields_[Date2]->value();
  f.year = fields_[Year]->value();
  f.amPm = amPm_->text();
  jd_ = DateControlChange(jd_, f, formatHour_, formatDate_);
  ShowValue();
  emit OnChange();
}
