#pragma once
// "Sélectionner les thèmes à imprimer": the two charts of the two-chart page chosen
// among the wheels of a chart window.
#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;

class Tdlgchoosethm : public QDialog {
  Q_OBJECT
public:
  // Every label of `labels` in both groups, in order; none chosen.
  Tdlgchoosethm(QWidget* owner, const QStringList& labels);
  // The index chosen in each group; -1 none.
  int FirstChoice() const;
  int SecondChoice() const;

  QGroupBox* RadioGroup1 = nullptr;
  QGroupBox* RadioGroup2 = nullptr;

private:
  QButtonGroup* first_ = nullptr;
  QButtonGroup* second_ = nullptr;
};
