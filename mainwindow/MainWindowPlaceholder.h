#pragma once
// Stands where the main window will be until it is built: it says so plainly,
// takes the two requests of a later start (come to the front, open a file) and
// lists the files handed over, which it cannot open yet.

#include <QMainWindow>

class QListWidget;

class TMainWindowPlaceholder : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainWindowPlaceholder(QWidget* parent = nullptr);

  // A request of a later start (TSingleInstance message numbers).
  void HandleStartRequest(quint32 message, const QString& fileName);
  void BringToFront();

private:
  QListWidget* handedOver_ = nullptr;
};
