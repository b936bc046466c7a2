#pragma once
// An edit with its up-down buttons: the pair that date and time fields are
// made of. `stepped` tells a button, arrow-key or wheel step from typing, and
// Typed() says that the field holds digits the user typed since its value was
// last set or stepped.
#include <QSpinBox>

class TUpDownEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TUpDownEdit(QWidget* parent = nullptr);
  void stepBy(int steps) override;

  // Writes the value without raising valueChanged, and leaves the text alone
  // when it already shows it (so that typing is not disturbed). The field no
  // longer counts as typed.
  void SetValueQuietly(int value);

  // Digits typed by the user since the value was last set or stepped.
  bool Typed() const { return typed_; }
  // True while a step runs (its valueChanged is a step's, not typing's).
  bool Stepping() const { return stepping_; }

signals:
  void stepped();

private:
  bool typed_ = false;
  bool stepping_ = false;
};
