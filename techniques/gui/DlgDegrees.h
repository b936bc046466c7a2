#pragma once
// The two dialogs of the symbolic degrees: "Choisir un degré" (a degree of a sign) and
// "Configuration des degrés symboliques" (the degree systems of the language folder:
// which lists they show, saved as ".degree" files, the chosen one made active).
#include "texts/SymbolicDegrees.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

class TDlgChooseDeg : public QDialog {
  Q_OBJECT
public:
  TDlgChooseDeg(QWidget* owner, int degree);
  int Degree = 0;  // 0..359, set by OK
  QSpinBox* UpDown1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

class TDlgConfigDegrees : public QDialog {
  Q_OBJECT
public:
  explicit TDlgConfigDegrees(QWidget* owner);
  // The systems of the language folder listed again, the active one selected.
  void FillList();
  // Loads the check boxes from `SystemFile`.
  void LoadChecks();
  // The save dialog; on a name, the six boxes written there and `SystemFile` set.
  void Button1Click();
  void ListBox1Click();
  void OKBtnClick();
  // The answer to "save the changes?" (installed by tests; a yes/no box otherwise).
  bool AskSave();

  QString SystemFile;
  bool Modified = false;
  QListWidget* ListBox1 = nullptr;
  std::array<QCheckBox*, 6> Checks{};
  QPushButton* Button1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
};
