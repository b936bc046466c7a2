#pragma once
// "Choisir une planète": the point whose natal daily motion gives the yearly step of a
// progression, among the active points 0 to 29.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TDlgPlanes : public QDialog {
  Q_OBJECT
public:
  explicit TDlgPlanes(QWidget* owner = nullptr);
  void OKBtnClick();
  void HelpBtnClick();
  // The point chosen by OK: the point whose name is the selected item; 0 when none is.
  int Result() const { return result; }

  QLabel* Label1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

private:
  int result = 0;
};
