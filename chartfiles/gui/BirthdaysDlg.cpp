/*
 * Asks where the birthday search should look, then collects the chart files found there.
 * ChooseBirthdaySearchFiles runs the dialog modally, reads the scope from Everywhere() once it is
 * accepted, and fills the caller's list from a scan of the drives or of the charts folder. Inside
 * the dialog an event filter on the two labels passes their clicks on to the radio buttons.
 */
#include "chartfiles/gui/BirthdaysDlg.h"

#include "chartfiles/ChartFile.h"
#include "chartfiles/DiskScan.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TDlgAnniversaires::TDlgAnniversaires(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgAnniversaires"));
  setFixedSize(420, 150);
  auto* background = NewFormChild<QLabel>(this, "Image1", 0, 0, 420, 150);
  background->setScaledContents(true);
  LoadFormBackground(background);
  RadioButton1 = NewFormChild<QRadioButton>(this, "RadioButton1", 16, 20, 20, 20);
  Label1 = NewFormChild<QLabel>(this, "Label1", 40, 20, 360, 20);
  RadioButton2 = NewFormChild<QRadioButton>(this, "RadioButton2", 16, 52, 20, 20);
  Label2 = NewFormChild<QLabel>(this, "Label2", 40, 52, 360, 20);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 200, 108, 96, 28);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 308, 108, 96, 28);
  setWindowTitle(QStringLiteral("Rechercher les anniversaires dans ..."));
  Label1->setText(QStringLiteral("Chercher partout"));
  Label2->setText(QStringLiteral("Chercher uniquement dans \"Mes documents\""));
  OKBtn->setText(QStringLiteral("OK"));
  CancelBtn->setText(QStringLiteral("Annuler"));
  TranslateForm(this);
  // One button has to be checked from the start: Everywhere() looks at RadioButton1 alone, and
  // eventFilter works out the other choice from the current one.
  RadioButton2->setChecked(true);
  OKBtn->setDefault(true);
  Label1->installEventFilter(this);
  Label2->installEventFilter(this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDlgAnniversaires::Everywhere() const { return RadioButton1->isChecked(); }

bool TDlgAnniversaires::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && (watched == Label1 || watched == Label2)) {
    // On a freshly opened dialog a click on Label2 finds RadioButton2 already checked, so it
    // checks RadioButton1 and widens the scope to every disk.
    QRadioButton* button = watched == Label1 ? RadioButton1 : RadioButton2;
    // Two buttons of one group: unchecking one checks the other.
    (button->isChecked() ? (button == RadioButton1 ? RadioButton2 : RadioButton1) : button)->setChecked(true);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool ChooseBirthdaySearchFiles(QWidget* owner, QStringList& paths) {
  TDlgAnniversaires dialog(owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (dialog.Everywhere()) {
    // Any answer but yes leaves before the scan, with `paths` untouched.
    if (AskYesNo(GetResTextNum(2056)) != mrYes) return false;
    ScanDrivesForFiles(paths, QStringLiteral("astro"), QString());
  } else {
    ScanFolderForFiles(paths, ChartsFolder(), QStringLiteral("astro"));
  }
  return true;
}
