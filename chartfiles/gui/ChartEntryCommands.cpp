#include "chartfiles/gui/ChartEntryCommands.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/TipsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

namespace {

// `name` ending in the chart files' extension: added, or put in place of another suffix.
QString WithChartSuffix(const QString& name) {
  const QString ext = QLatin1String(kChartFileExtension);
  if (name.endsWith(ext, Qt::CaseInsensitive)) return name;
  return QFileInfo(name).suffix().isEmpty() ? name + ext : QFileInfo(name).path() + QLatin1Char('/') +
                                                               QFileInfo(name).completeBaseName() + ext;
}

}  // namespace

QString AskChartFileToSave(QWidget* owner, const QString& proposed, const QString& caption) {
  // A folder that is gone would leave the dialog wherever the process happens to stand:
  // the chart folder instead, made when it is missing.
  QString folder = QFileInfo(proposed).absolutePath();
  if (!QFileInfo(folder).isDir()) {
    folder = ChartsFolder();
    QDir().mkpath(folder);
  }
  TFileDialog dlg(owner, caption, folder);
  dlg.setObjectName(QStringLiteral("SaveThemes1"));
  // The program's own dialog: the same on every desktop, and driven alike by the tests.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilter(QStringLiteral("*") + QLatin1String(kChartFileExtension));
  dlg.setDefaultSuffix(QString(QLatin1String(kChartFileExtension)).mid(1));
  dlg.selectFile(QFileInfo(proposed).fileName());
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
  return WithChartSuffix(dlg.selectedFiles().first());
}

void EnterSeveralCharts() {
  TWindowService* main = WindowService();
  QWidget* owner = main ? main->DialogParent() : nullptr;
  if (Vars.InfosSaisieMultiple) {
    try {
      const std::unique_ptr<TDlgAstuces> tip = TDlgAstuces::Create(owner, QStringLiteral("idmulti"), false);
      if (tip->exec() != QDialog::Accepted) return;
      Vars.InfosSaisieMultiple = !tip->CheckBox1->isChecked();
    } catch (...) {
      // A tip that cannot be shown does not stand in the way of the entry.
    }
  }
  TFileDialog folderDialog(owner, GetResText(QStringLiteral("multifold")), ChartsFolder());
  folderDialog.setObjectName(QStringLiteral("FolderDialog1"));
  folderDialog.setOption(QFileDialog::DontUseNativeDialog, true);
  folderDialog.setFileMode(QFileDialog::Directory);
  folderDialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (folderDialog.exec() != QDialog::Accepted || folderDialog.selectedFiles().isEmpty()) return;
  QString folder = folderDialog.selectedFiles().first();
  if (folder.isEmpty()) return;
  if (!folder.endsWith(u'/')) folder += u'/';
  const TAstroEvent* shown = main && main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  TEphem copy;
  if (shown) copy = shown->Second;
  copy.Kind = 107;
  if (!shown) {
    copy.Date.SetCity(ToCity(Vars.VillePredefine));
    copy.Date.SetJjulien(NowAtPlace(copy.Date));
    copy.Date.SetTrueJulDay(copy.Date.Jjulien());
  }
  // Each chart entered is saved, none opened; Cancel ends the entry.
  for (;;) {
    const std::optional<TEphem> entered =
        AskNewChart(owner, copy, false, QString(), nullptr, nullptr, HelpTopic::NewChart);
    if (main) main->EnableMainMenus(true);
    if (!entered) return;
    copy = *entered;
    copy.FileName.clear();
    const QString proposed = DefaultChartFileName(folder + StripPathChars(copy.Names[D_nom]), copy);
    QString file = AskChartFileToSave(owner, proposed, GetResText(QStringLiteral("dlgsave2")));
    if (file.isEmpty()) continue;
    if (!file.endsWith(QLatin1String(kChartFileExtension), Qt::CaseInsensitive))
      file += QLatin1String(kChartFileExtension);
    QString error;
    if (!SaveChartFile(file, copy, true, &error)) ShowErrorBox(error);
  }
}
