#include "foundation/gui/DateControl.h"

#include "foundation/DateControlCalc.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/UpDownEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {
enum { Hour, Minutes, Seconds, Date1, Date2, Year };
enum { DateRow, TimeRow };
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
    // Typing follows the user's digits: a leading "0" read at once is a value below the
    // field's range, and a day read before its month and year is judged against the wrong
    // month. The arrows and the wheel still step at once.
    edit->setKeyboardTracking(false);
    connect(edit, &QSpinBox::valueChanged, this, [this, i] { FieldChanged(i); });
    connect(edit, &TUpDownEdit::stepped, this, [this] {
      if (updating_)
        ApplyFields(FieldsShown());
    });
    fields_[i] = edit;
  }
  // A row whose digits were typed is read whole when the focus leaves it.
  connect(qApp, &QApplication::focusChanged, this, &TDateControl::FocusMoved);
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

void TDateControl::SetJjulien(double jd) {
  if (jd == jd_ && !HasTyped())
    return;
  jd_ = jd;
  ShowValue();
}

double TDateControl::GetTime() const {
  const TDateParts p = DateControlSplit(jd_);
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

TDateControlFields TDateControl::FieldsShown() const {
  TDateControlFields f;
  f.hourShown = fields_[Hour]->value();
  f.minutes = fields_[Minutes]->value();
  f.seconds = fields_[Seconds]->value();
  f.date1 = fields_[Date1]->value();
  f.date2 = fields_[Date2]->value();
  f.year = fields_[Year]->value();
  f.amPm = amPm_->text();
  return f;
}

// The change routine: the fields read against the value held before (so that a 12-hour
// hour is judged as one step from the hour shown), brought into range and shown.
void TDateControl::ApplyFields(const TDateControlFields& fields) {
  jd_ = DateControlChange(jd_, fields, formatHour_, formatDate_);
  ShowValue();
  emit OnChange();
}

void TDateControl::FieldChanged(int index) {
  // A step is taken when it has run (`stepped`); typed digits wait for their row to be left.
  // What is left is a value the program wrote into the field.
  if (!updating_ || fields_[index]->Stepping() || fields_[index]->Typed())
    return;
  ApplyFields(FieldsShown());
}

bool TDateControl::HasTyped() const {
  for (const TUpDownEdit* field : fields_)
    if (field->Typed())
      return true;
  return false;
}

int TDateControl::RowOf(const QWidget* w) const {
  // The focus is on a field or on its own line edit.
  for (; w && w != this; w = w->parentWidget())
    for (int i = 0; i < 6; ++i)
      if (w == fields_[i])
        return i <= Seconds ? TimeRow : DateRow;
  return -1;
}

void TDateControl::FocusMoved(QWidget* old, QWidget* now) {
  const int row = RowOf(old);
  if (row < 0 || RowOf(now) == row)
    return;
  // The window closing or losing the focus judges nothing; nor does a press on a button:
  // OK takes the typed fields itself, Cancel forgets them.
  if (!now || now->window() != window() || qobject_cast<QPushButton*>(now))
    return;
  const int first = row == DateRow ? Date1 : Hour;
  if (fields_[first]->Typed() || fields_[first + 1]->Typed() || fields_[first + 2]->Typed())
    TakeTyped();
}

bool TDateControl::TakeTyped() {
  if (!HasTyped())
    return true;
  // The digits still in the field being typed in are read as they stand.
  for (TUpDownEdit* field : fields_)
    if (field->Typed())
      field->interpretText();
  const TDateControlFields f = FieldsShown();
  const bool monthFirst = formatDate_ == 1;
  const int day = monthFirst ? f.date2 : f.date1, month = monthFirst ? f.date1 : f.date2;
  if (const TTypedFault fault = TypedDateFault(day, month, f.year); fault != TTypedFault::None) {
    const bool monthAtFault = fault == TTypedFault::Month;
    RefuseTypedField(fields_[monthAtFault == monthFirst ? Date1 : Date2],
                     TypedDateFaultText(fault, day, month, f.year, formatDate_));
    return false;
  }
  if (const TTypedFault fault = TypedTimeFault(f.hourShown, f.minutes, f.seconds, formatHour_);
      fault != TTypedFault::None) {
    const int field = fault == TTypedFault::Hour ? Hour : fault == TTypedFault::Minutes ? Minutes : Seconds;
    RefuseTypedField(fields_[field], TypedTimeFaultText(fault, fields_[field]->value(), formatHour_));
    return false;
  }
  ApplyFields(f);
  return true;
}

QString TypedDateFaultText(TTypedFault fault, int day, int month, int year, int formatDate) {
  const QString date = formatDate == 1 ? QString::asprintf("%.2d/%.2d/%d", month, day, year)
                                       : QString::asprintf("%.2d/%.2d/%d", day, month, year);
  switch (fault) {
  case TTypedFault::Month: return FormatResText(QStringLiteral("typed_month"), month);
  case TTypedFault::CalendarGap: return FormatResText(QStringLiteral("typed_gap"), date);
  default: return FormatResText(QStringLiteral("typed_day"), date, MonthLengthOf(month, year));
  }
}

QString TypedTimeFaultText(TTypedFault fault, int value, int formatHour) {
  switch (fault) {
  case TTypedFault::Minutes: return FormatResText(QStringLiteral("typed_minutes"), value);
  case TTypedFault::Seconds: return FormatResText(QStringLiteral("typed_seconds"), value);
  default:
    return FormatResText(formatHour != 0 ? QStringLiteral("typed_hour12") : QStringLiteral("typed_hour"), value);
  }
}

void RefuseTypedField(QWidget* field, const QString& why) {
  ShowErrorBox(why);
  field->setFocus(Qt::OtherFocusReason);
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
    spin->selectAll();
  else if (auto* edit = qobject_cast<QLineEdit*>(field))
    edit->selectAll();
}
