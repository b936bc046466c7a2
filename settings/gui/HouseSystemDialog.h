#pragma once
// The house-system dialog of the settings menu ("Domification…"): the system of the open
// charts and the point from which equal houses are counted.
#include <QDialog>

class QComboBox;

class THouseSystemDialog : public QDialog {
  Q_OBJECT
public:
  // Starts from the system in use and the equal houses' point of the settings.
  explicit THouseSystemDialog(QWidget* parent = nullptr);
  int HouseSystem() const;
  int EqualHousesPoint() const;

  QComboBox* Systems = nullptr;
  QComboBox* EqualFrom = nullptr;
};
