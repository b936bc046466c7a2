#pragma once
// "Choisir un signe": the sign (or, where the technique allows it, the house) of a chart
// built on an ingress. The caller reads Choice and IsSign after OK; Choice 0 means the
// astrologer chose nothing.

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TDlg_ChoixSignesMaisons : public QDialog {
  Q_OBJECT
public:
  // Without houses allowed the "Maisons" button is hidden and only signs are offered;
  // mode 3 opens on the houses at once and keeps them.
  TDlg_ChoixSignesMaisons(QWidget* owner, bool housesAllowed, int mode = 0);

  int Choice = 0;      // 1..12, 0 when nothing was chosen
  bool IsSign = true;  // Choice is a sign (else a house)

  QLabel* Image1;
  QGroupBox* GroupBox1;
  std::array<QRadioButton*, 12> RadioButtons{};
  QPushButton* Button1;    // toggles signs and houses
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // The form shows the houses.
  bool ShowsHouses() const { return showsHouses_; }

private:
  void ShowSigns();
  void ShowHouses();
  void Button1Click();
  void OKBtnClick();
  void CancelBtnClick();

  bool showsHouses_ = false;
};
