#pragma once
// "Directions primaires": the method of the primary directions and whether the points
// keep their celestial latitudes. OK writes both settings; the caller then opens the chart.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

class TDlgDirPrim : public QDialog {
  Q_OBJECT
public:
  explicit TDlgDirPrim(QWidget* owner = nullptr);

  void OKBtnClick();

  QRadioButton* RadioButton1 = nullptr;  // Placidus (method 1)
  QRadioButton* RadioButton2 = nullptr;  // Campanus/Regiomontanus (method 0)
  QRadioButton* RadioButton3 = nullptr;  // simplified (method 2)
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
};
