#include "foundation/gui/UpDownEdit.h"

#include <QLineEdit>
#include <QSignalBlocker>

TUpDownEdit::TUpDownEdit(QWidget* parent) : QSpinBox(parent) {
  setGroupSeparatorShown(false);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Only the user's own edits raise textEdited: values written by the program do not.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
}

void TUpDownEdit::stepBy(int steps) {
  stepping_ = true;
  QSpinBox::stepBy(steps);
  stepping_ = false;
  // A step takes in what was typed: the field shows a value again.
  typed_ = false;
  emit stepped();
}

void TUpDownEdit::SetValueQuietly(int v) {
  typed_ = false;
  if (v == value() && text() == QString::number(v))
    return;
  const QSignalBlocker block(this);
  setValue(v);
}
