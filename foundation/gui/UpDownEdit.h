#pragma once
// An edit with its up-down buttons: the pair that date and time fields are
// made of. `stepped` tells a button or arrow-key step from typing.
#include <QSpinBox>

class TUpDownEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TUpDownEdit(QWidget* parent = nullptr);
  void stepBy(int steps) override;

  // Writes the value without raising valueChanged, and leaves the text alone
  // when it already shows it (so that typing is not disturbed).
  void SetValueQuietly(int value);

signals:
  void stepped();
};
