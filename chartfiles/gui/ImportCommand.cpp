// Importing charts from other programs' files, announced by its explanatory tip.
#include "chartfiles/gui/ChartFilesWindows.h"

#include "chartfiles/gui/ImportDlg.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/TipsDialog.h"

void ImportChartsClick() {
  QWidget* parent = WindowService() ? WindowService()->DialogParent() : nullptr;
  // The tip's check box switches it off for later imports; anything but "Continuer" stops here.
  if (!ConfirmWithTip(parent, QStringLiteral("astu_impor"), Vars.ConvertionThsTrucAstuces)) return;
  TDlgImportTxtThms dialog(parent);
  dialog.exec();
}
