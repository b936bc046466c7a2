#include "chartfiles/gui/TimePicker.h"

#include "foundation/JulianDate.h"
#include "foundation/ShownAngles.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/Spins.h"

#include <QKeyEvent>

#include <cmath>

namespace {

void WriteIfDifferent(TSpinsEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

TTimePicker::TTimePicker(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("TTimePicker1"));
  resize(150, 26);
  SpinsEdit1 = NewFormChild<TSpinsEdit>(this, "SpinsEdit1", 0, 0, 48, 24);
  SpinsEdit2 = NewFormChild<TSpinsEdit>(this, "SpinsEdit2", 50, 0, 48, 24);
  SpinsEdit3 = NewFormChild<TSpinsEdit>(this, "SpinsEdit3", 100, 0, 48, 24);
  SpinsEdit1->MinValue = -24;
  SpinsEdit1->MaxValue = 24;
  for (TSpinsEdit* e : {SpinsEdit2, SpinsEdit3}) {
    e->MinValue = 0;
    e->MaxValue = 60;
  }
  for (TSpinsEdit* e : {SpinsEdit1, SpinsEdit2, SpinsEdit3}) {
    e->setText(QStringLiteral("0"));
    e->installEventFilter(this);
    connect(e, &QLineEdit::textChanged, this, &TTimePicker::EditChanged);
  }
  setFocusProxy(SpinsEdit1);
}

void TTimePicker::SetPickerEnabled(bool on) {
  for (TSpinsEdit* e : {SpinsEdit1, SpinsEdit2, SpinsEdit3}) e->setEnabled(on);
}

void TTimePicker::SetHours(double x) {
  if (!updating_) {
    updating_ = true;
    hours_ = x;
    const TAngleParts a = SplitAngle(x, TShownTo::Second);
    WriteIfDifferent(SpinsEdit1, (a.Negative ? QStringLiteral("-") : QString()) + QString::number(a.Degrees));
    WriteIfDifferent(SpinsEdit2, QString::number(a.Minutes));
    WriteIfDifferent(SpinsEdit3, QString::number(a.Seconds));
    updating_ = false;
  }
  emit OnChange();
}

void TTimePicker::EditChanged() {
  if (updating_) return;
  auto* edit = qobject_cast<TSpinsEdit*>(sender());
  // A sign alone stands for nothing yet: 0.
  if (edit && (edit->text() == QStringLiteral("+") || edit->text() == QStringLiteral("-"))) {
    if (edit != SpinsEdit1) {
      edit->setText(QStringLiteral("0"));
      return;
    }
  }
  const QString h = SpinsEdit1->text(), m = SpinsEdit2->text(), s = SpinsEdit3->text();
  if (h.isEmpty() || m.isEmpty() || s.isEmpty()) return;
  const bool negative = h.startsWith(u'-');
  const double a = std::abs(h.toInt()) + std::abs(m.toInt()) / 60.0 + std::abs(s.toInt()) / 3600.0 + 1e-10;
  const double value = negative ? -a : a;
  if (value != hours_) {
    updating_ = true;
    hours_ = value;
    updating_ = false;
    emit OnChange();
  }
}

bool TTimePicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (!text.isEmpty()) {
      const QChar c = text.at(0);
      const bool editing = c == u'\b' || c == u'\t' || c == u'\r';
      if (!editing && !c.isDigit() && c != u'+' && c != u'-') return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TTimePicker::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  SpinsEdit1->setFocus();
}
