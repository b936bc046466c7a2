#include "foundation/gui/UpDownEdit.h"

#include <QSignalBlocker>

TUpDownEdit::TUpDownEdit(QWidget* parent) : QSpinBox(parent) {
  setGroupSeparatorShown(false);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TUpDownEdit::stepBy(int steps) {
  QSpinBox::stepBy(steps);
  emit stepped();
}

void TUpDownEdit::SetValueQuietly(int v) {
  if (v == value() && text() == QString::number(v))
    return;
  const QSignalBlocker block(this);
  setValue(v);
}
