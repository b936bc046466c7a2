#include "calculators/gui/WaitCloseDlg.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

TDlgWaitClose::TDlgWaitClose(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("DlgWaitClose"));
  setFixedSize(300, 90);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 10, 240, 20);
  ProgressBar1 = NewFormChild<QProgressBar>(this, "ProgressBar1", 12, 40, 240, 18);
  ProgressBar1->setTextVisible(false);
  PDJButton1 = NewFormChild<QPushButton>(this, "PDJButton1", 262, 36, 26, 26);
  PDJButton1->setText(QStringLiteral("X"));
  // FormCreate.
  TranslateForm(this);
  Label1->setText(GetResText(QStringLiteral("pwait")));
  PDJButton1->setToolTip(GetResText(QStringLiteral("cancelop")));
  connect(PDJButton1, &QPushButton::clicked, this, &TDlgWaitClose::PDJButton1Click);
  // Centred on the monitor of the main window's remembered position, else the first one.
  QScreen* screen = QGuiApplication::screenAt(QPoint(Vars.MainWindowLeft + 10, Vars.MainWindowTop + 10));
  if (!screen && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().first();
  if (screen) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TDlgWaitClose::PDJButton1Click() { cancelRequest = AskYesNo(GetResText(QStringLiteral("ArretOp"))) == mrYes; }

void TDlgWaitClose::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    PDJButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

TWaitCloseBoxDlg::TWaitCloseBoxDlg(int maximum) {
  dialog.ProgressBar1->setRange(0, maximum);
  dialog.ProgressBar1->setValue(0);
  dialog.show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCloseBoxDlg::~TWaitCloseBoxDlg() {
  dialog.hide();
  QApplication::restoreOverrideCursor();
}

void TWaitCloseBoxDlg::SetPosition(int position) { dialog.ProgressBar1->setValue(position); }

bool TWaitCloseBoxDlg::CancelRequested() const { return dialog.CancelRequested(); }

void TWaitCloseBoxDlg::ProcessMessages() { QCoreApplication::processEvents(); }
