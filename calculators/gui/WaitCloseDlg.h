#pragma once
// "Attendre": the borderless wait box of long computations, with a progress bar and a
// button that asks whether to stop; the computation polls the cancel request.

#include "chart/DerivedChartService.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TDlgWaitClose : public QDialog {
  Q_OBJECT
public:
  explicit TDlgWaitClose(QWidget* owner = nullptr);
  // The button, or Escape on it: "stop the operation?"; yes asks the computation to stop.
  void PDJButton1Click();
  bool CancelRequested() const { return cancelRequest; }

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* PDJButton1 = nullptr;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool cancelRequest = false;
};

// The wait box as the long searches use it: shown with the hourglass cursor, hidden
// and the cursor put back when destroyed.
class TWaitCloseBoxDlg : public TWaitCloseBox {
public:
  explicit TWaitCloseBoxDlg(int maximum);
  ~TWaitCloseBoxDlg() override;
  void SetPosition(int position) override;
  bool CancelRequested() const override;
  void ProcessMessages() override;
  TDlgWaitClose& Dialog() { return dialog; }

private:
  TDlgWaitClose dialog;
};
