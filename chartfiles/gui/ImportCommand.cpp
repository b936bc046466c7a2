// Importing charts from other programs' files, announced by its explanatory tip.
#include "mainwindow/MainWindow.h"

#include "chartfiles/gui/ImportDlg.h"
#include "foundation/Variables.h"
#include "texts/gui/TipsDialog.h"

#include <QAction>
#include <QMenu>

void TMyrel_Astro_2::BuildImportAction() {
  QMenu* charts = findChild<QMenu*>(QStringLiteral("Thmes1"));
  if (!charts) return;
  auto* import = new QAction(charts);
  import->setObjectName(QStringLiteral("Importerdesthmes1"));
  import->setText(QStringLiteral("Importerdesthmes1"));
  QAction* quit = findChild<QAction*>(QStringLiteral("Quitter1"));
  charts->insertAction(quit, import);
  charts->insertSeparator(quit);
  connect(import, &QAction::triggered, this, [this] { Importerdesthmes1Click(); });
}

void TMyrel_Astro_2::Importerdesthmes1Click() {
  // The tip's check box switches it off for later imports; anything but "Continuer" stops here.
  if (!ConfirmWithTip(this, QStringLiteral("astu_impor"), Vars.ConvertionThsTrucAstuces)) return;
  TDlgImportTxtThms dialog(this);
  dialog.exec();
}
