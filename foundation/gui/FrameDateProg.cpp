/*
 * Turns three spin fields into a Julian day and back, keeping the last good day in jd_. User input
 * goes through Validate, which has GetJulDay read the fields and then writes the resulting date
 * back, while SetJulDay goes the other way, from a day to the fields. The flag updating_ is raised
 * during writes so that a half-written date is never converted. TakeTyped checks the raw fields
 * and must run before GetJulDay, which would already have corrected them.
 */
#include "foundation/gui/FrameDateProg.h"

#include "foundation/DateControlCalc.h"
#include "foundation/JulianDate.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/Spins.h"

#include <QPalette>

namespace {
// The last date any frame converted, with its Julian day: typing and stepping
// read the same triple again and again.
struct TConvertedDate {
  // Stays false until a first conversion, so that fields reading 0, 0, 0 do not match the empty
  // entry.
  bool set = false;
  int day = 0, month = 0, year = 0;
  double jd = 0;
} gLastConverted;

void Remember(int day, int month, int year, double jd) { gLastConverted = {true, day, month, year, jd}; }
}  // namespace

TFrameDateProg::TFrameDateProg(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("FrameDateProg"));
  setFixedSize(152, 22);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));  // silver
  setPalette(p);
  struct Field {
    TSpinsEdit** edit;
    const char* name;
    int left, width;
  };
  const Field fields[3] = {{&FDEdit1, "FDEdit1", 0, 38}, {&FDEdit2, "FDEdit2", 40, 38}, {&FDEdit3, "FDEdit3", 80, 52}};
  for (const Field& f : fields) {
    // The frame is the parent and so deletes the fields with itself.
    auto* edit = new TSpinsEdit(this);
    edit->setObjectName(QString::fromLatin1(f.name));
    edit->setGeometry(f.left, 0, f.width, 22);
    // A step is checked at once: the date rolls over while the user steps.
    edit->OnTest = [this](QObject*) { Validate(); };
    *f.edit = edit;
  }
}

void TFrameDateProg::SetDateFormat(TCalFormat value) {
  if (value == format_)
    return;
  format_ = value;
  const bool europe = format_ == TCalFormat::Europe;
  // The maximum is one past the calendar limit so that a step from 31 to 32 reaches GetJulDay,
  // which does the rollover.
  FDEdit1->MaxValue = europe ? 32 : 13;
  FDEdit2->MaxValue = europe ? 13 : 32;
}

bool TFrameDateProg::AllFieldsHoldText() const {
  return !FDEdit1->text().isEmpty() && !FDEdit2->text().isEmpty() && !FDEdit3->text().isEmpty();
}

void TFrameDateProg::WriteFields(int day, int month, int year) {
  // The earlier value is restored at the end, not false: SetJulDay has already raised the flag and
  // needs it to stay up.
  const bool was = updating_;
  updating_ = true;
  const bool europe = format_ == TCalFormat::Europe;
  const int first = europe ? day : month, second = europe ? month : day;
  if (FDEdit1->Value() != first)
    FDEdit1->SetValue(first);
  if (FDEdit2->Value() != second)
    FDEdit2->SetValue(second);
  if (FDEdit3->Value() != year)
    FDEdit3->SetValue(year);
  updating_ = was;
}

void TFrameDateProg::FireChange() {
  if (AllFieldsHoldText())
    emit OnChange();
}

double TFrameDateProg::GetJulDay() {
  if (updating_ || !AllFieldsHoldText())
    return jd_;
  const bool europe = format_ == TCalFormat::Europe;
  int day = europe ? FDEdit1->Value() : FDEdit2->Value();
  int month = europe ? FDEdit2->Value() : FDEdit1->Value();
  int year = FDEdit3->Value();
  // The match is on the raw field values; a hit skips both rollover and correction.
  if (gLastConverted.set && gLastConverted.day == day && gLastConverted.month == month &&
      gLastConverted.year == year) {
    jd_ = gLastConverted.jd;
    return jd_;
  }
  // One step outside the range rolls over into the next unit.
  if (month > 12) {
    month = 1;
    ++year;
  }
  // Example: 32 December 2023 becomes day 1, month 13, then 1 January 2024.
  if (day >= 32) {
    day = 1;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  if (month == 0) {
    month = 12;
    --year;
  }
  if (day == 0) {
    if (--month < 1) {
      month = 12;
      --year;
    }
  }
  // Kept as the result when the day is 0, so the date held does not change.
  double jd = jd_;
  if (day != 0 && month != 0) {
    jd = JulDayOf(day, month, year);
    Remember(day, month, year, jd);
    const TSplitJulDay split = SplitJulDay(jd);
    // A day the month lacks comes back from the split as another date. The fields then name a real
    // day, so the nested Validate does not get here again.
    if (split.day != day || split.month != month || split.year != year) {
      // 31 April shows as 1 May.
      WriteFields(split.day, split.month, split.year);
      jd_ = jd;
      Validate();
      FireChange();
      Remember(split.day, split.month, split.year, jd);
    }
  } else {
    // A day stepped below 1 returns to the date shown before.
    const TSplitJulDay shown = SplitJulDay(jd_);
    WriteFields(shown.day, shown.month, shown.year);
    Remember(shown.day, shown.month, shown.year, jd_);
  }
  jd_ = jd;
  return jd_;
}

bool TFrameDateProg::TakeTyped() {
  if (!AllFieldsHoldText())
    return true;
  const bool europe = format_ == TCalFormat::Europe;
  const int day = europe ? FDEdit1->Value() : FDEdit2->Value();
  const int month = europe ? FDEdit2->Value() : FDEdit1->Value();
  const int year = FDEdit3->Value();
  const TTypedFault fault = TypedDateFault(day, month, year);
  if (fault == TTypedFault::None)
    return true;
  // The test picks the field by order: a month fault is in the second field for Europe and the
  // first for USA, any other fault the reverse.
  RefuseTypedField((fault == TTypedFault::Month) == europe ? FDEdit2 : FDEdit1,
                   TypedDateFaultText(fault, day, month, year, europe ? 0 : 1));
  return false;
}

void TFrameDateProg::Validate() {
  if (updating_)
    return;
  const double jd = GetJulDay();
  const TSplitJulDay split = SplitJulDay(jd);
  WriteFields(split.day, split.month, split.year);
}

// A date already shown returns early without OnChange, so a listener may set the same date again
// without looping.
void TFrameDateProg::SetJulDay(double jd) {
  const TSplitJulDay split = SplitJulDay(jd);
  const bool europe = format_ == TCalFormat::Europe;
  if (AllFieldsHoldText() && FDEdit1->Value() == (europe ? split.day : split.month) &&
      FDEdit2->Value() == (europe ? split.month : split.day) && FDEdit3->Value() == split.year)
    return;
  updating_ = true;
  // Set before the fields are written, because GetJulDay returns jd_ while updating_ is up.
  jd_ = jd;
  WriteFields(split.day, split.month, split.year);
  updating_ = false;
  FireChange();
}

void TFrameDateProg::ValidateThenChange() {
  // Read before Validate, which may itself fill the fields.
  const bool anyHeld = !FDEdit1->text().isEmpty() || !FDEdit2->text().isEmpty() || !FDEdit3->text().isEmpty();
  Validate();
  if (anyHeld)
    FireChange();
}

void TFrameDateProg::SpinEdit1Click() { ValidateThenChange(); }
void TFrameDateProg::SpinEdit1Change() { ValidateThenChange(); }
void TFrameDateProg::FDEdit1UpClick() { ValidateThenChange(); }

bool TFrameDateProg::FDEdit1KeyPress(int key) {
  // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter.
  if (key != Qt::Key_Return && key != Qt::Key_Enter)
    return false;
  ValidateThenChange();
  return true;
}
