#pragma once
// The scope of the birthday search: every local disk, or only the charts folder (checked
// when the dialog opens). The radio buttons carry no caption; a click on a label inverts
// its button.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TDlgAnniversaires : public QDialog {
  Q_OBJECT
public:
  explicit TDlgAnniversaires(QWidget* owner);
  bool Everywhere() const;

  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The whole search after the dialog: the scope's chart files, the question before a
// search of every disk, and the list. False when the user ended it (cancel, or "no").
// `paths` receives the chart files to look at.
bool ChooseBirthdaySearchFiles(QWidget* owner, QStringList& paths);
