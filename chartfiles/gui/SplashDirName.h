#pragma once
// The splash of a folder scan: a small borderless window centred on the screen that names
// the folder being scanned and turns a progress bar every tenth folder. The scans of the
// chart files reach it by WM_SCANFOLDERNAME; InstallScanSplash makes every scan show one.
#include "chartfiles/DiskScan.h"
#include "platform/MessageQueue.h"

#include <QWidget>

class QLabel;
class QProgressBar;

class TSplashDirName : public QWidget, public TMessageReceiver {
  Q_OBJECT
public:
  explicit TSplashDirName(QWidget* parent = nullptr);
  int FolderCount() const { return count_; }
  QLabel* Panel1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

protected:
  qint64 HandleMessage(const TMessage& message) override;

private:
  int count_ = 0;
};

// Makes every folder scan show a TSplashDirName while it runs.
void InstallScanSplash();
