#include "calculators/gui/PlanesDlg.h"
#include "calculators/gui/DialogButtons.h"

#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TDlgPlanes::TDlgPlanes(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgPlanes"));
  setWindowTitle(QStringLiteral("Choisir une planète"));
  setFixedSize(380, 300);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 8, 260, 36);
  Label1->setWordWrap(true);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 48, 260, 240);
  const TDialogButtons buttons = AddDialogButtons(this, 284, "OKBtn", "CancelBtn", "HelpBtn");
  OKBtn = buttons.Ok;
  CancelBtn = buttons.Cancel;
  HelpBtn = buttons.Help;
  // FormCreate.
  TranslateForm(this);
  Label1->setText(GetResText(QStringLiteral("paschoisi")));
  for (int p = 0; p <= 29; ++p)
    if (IsActivePoint(p)) ListBox1->addItem(PlanetName(p));
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgPlanes::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TDlgPlanes::HelpBtnClick);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TDlgPlanes::OKBtnClick);
}

void TDlgPlanes::OKBtnClick() {
  result = 0;
  if (const QListWidgetItem* item = ListBox1->currentItem()) {
    for (int p = 0; p <= 29; ++p)
      if (IsActivePoint(p) && PlanetName(p) == item->text()) {
        result = p;
        break;
      }
  }
  accept();
}

void TDlgPlanes::HelpBtnClick() { RequestHelpTopic(HelpTopic::ChoosePoint); }
