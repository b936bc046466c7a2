// "Carte en html": the current chart leaves as an HTML document with its pictures and
// style sheet, as a zip archive, as files in a folder or as a zip archive by e-mail.
#include "chartfiles/gui/ChartFilesWindows.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/SmallDialogs.h"
#include "foundation/gui/WindowService.h"
#include "platform/gui/ShellOpen.h"
#include "printing/gui/PrintOutput.h"
#include "tools/gui/TechniqueChoiceDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

QString ChartHtmlBaseName(const TAstroEvent& chart) {
  // The date and time on the place's clock, as every chart file is named: a birth at 00:30
  // in Paris keeps its own day, not the evening before in universal time.
  return NameToFileName(chart.Chart.Names[D_nom]) + u' ' + ChartFileDateText(chart.Chart.Date.GetTrueJulDay());
}

void ChartHtmlExportClick() {
  TWindowService* service = WindowService();
  if (!service || !service->CurrentIsChartTab()) return;
  TAstroEvent* current = service->CurrentChart();
  if (!current) return;
  TAstroEvent& chart = *current;
  QWidget* const window = service->DialogParent();
  TPrintOutput output(window, false, chart);
  TDlgOptionsCreationHTML options(window);
  if (options.exec() != QDialog::Accepted) return;
  const QString base = ChartHtmlBaseName(chart);
  const int mode = options.SendIndex();
  QString target;
  switch (mode) {
    case 0: {
      TFileDialog save(window, GetResText(QStringLiteral("chtmzip")), InDocumentsFolder(),
                       GetResText(QStringLiteral("zipf")) + QStringLiteral(" (*.zip)"));
      save.setObjectName(QStringLiteral("SaveZipDialog"));
      save.setOption(QFileDialog::DontUseNativeDialog, true);
      save.setAcceptMode(QFileDialog::AcceptSave);
      save.setDefaultSuffix(QStringLiteral("zip"));
      save.selectFile(base + QStringLiteral(".zip"));
      if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty()) return;
      target = save.selectedFiles().first();
      break;
    }
    case 1: {
      TFileDialog folder(window, QString(), InDocumentsFolder());
      folder.setObjectName(QStringLiteral("FolderDialog"));
      folder.setOption(QFileDialog::DontUseNativeDialog, true);
      folder.setFileMode(QFileDialog::Directory);
      folder.setOption(QFileDialog::ShowDirsOnly, true);
      if (folder.exec() != QDialog::Accepted || folder.selectedFiles().isEmpty()) return;
      TDlgEdit name(window);
      name.setWindowTitle(GetResText(QStringLiteral("ded1")));
      name.Label1->setText(GetResText(QStringLiteral("upch28")));
      name.Edit1->setText(base);
      if (name.exec() != QDialog::Accepted) return;
      // The name alone: no folder of the user's typing, no accents in a file the mail may carry.
      QString file = MakeSafeFileName(QFileInfo(name.Edit1->text().trimmed()).fileName(), false);
      if (file.isEmpty()) return;
      target = QDir(folder.selectedFiles().first()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".htm"));
      break;
    }
    default:
      target = LangResPath(base + QStringLiteral(".zip"));
      break;
  }
  QString parts;
  for (int i = 0; i < 3; ++i) parts += options.PartChecked(i) ? u'x' : u' ';
  QString page, error;
  output.BuildChartHtmlPage(parts, mode, page, base, target, &error);
  if (page == QLatin1String(" ")) {
    ShowErrorBox(FormatResText(QStringLiteral("chtmerr"), error));
    return;
  }
  QString printPage;
  ResaveForPrint(page, printPage);
  if (mode == 1 && options.OpenAtEnd->isChecked()) {
    const QFileInfo t(target);
    ShellOpenUrl(QUrl::fromLocalFile(t.absoluteDir().filePath(t.completeBaseName() + QStringLiteral(".html"))));
  }
  ShowErrorBox(GetResText(QStringLiteral("chtm1")));
}
