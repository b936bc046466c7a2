#pragma once
// "Taille de l'image": the size of a saved chart picture, in percent of the wheel's
// own size (the setting ZoomBitmap).
#include <QDialog>

class QSpinBox;

class TDlgSizeBitmap : public QDialog {
  Q_OBJECT
public:
  TDlgSizeBitmap(QWidget* owner, int percent);
  int Percent() const;
  QSpinBox* SpinEdit1 = nullptr;
};
