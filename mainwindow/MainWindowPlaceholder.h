#pragma once
// Stands where the main window will be until it is built: it says so plainly,
// takes the two requests of a later start (come to the front, open a file) and
// lists the files handed over, which it cannot open yet.

#include "platform/MessageQueue.h"

#include <QMainWindow>

class QListWidget;

class TMainWindowPlaceholder : public QMainWindow, public TMessageReceiver {
  Q_OBJECT
public:
  explicit TMainWindowPlaceholder(QWidget* parent = nullptr);

  void BringToFront();

protected:
  // WM_BRINGTOFRONT, and WM_OPENFILEATOM with the file name in l.
  qint64 HandleMessage(const TMessage& message) override;

private:
  QListWidget* handedOver_ = nullptr;
};
