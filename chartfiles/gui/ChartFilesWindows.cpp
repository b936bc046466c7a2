#include "chartfiles/gui/ChartFilesWindows.h"

#include "chartfiles/gui/ChartEntryCommands.h"
#include "chartfiles/gui/ChartFileSearches.h"
#include "chartfiles/gui/ExportDlg.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "foundation/gui/WindowRegistry.h"

void RegisterChartFilesWindows(TWindowRegistry& registry) {
  // Commands that open no window of their own, in the "Thèmes" menu on either side of the
  // frame's line above the import: the chart's HTML document after the print menus.
  TWindowRegistration files;
  files.MenuCommands = {
      {QStringLiteral("Importerdesthmes1"), QStringLiteral("Thmes1"), [](const QString&) { ImportChartsClick(); },
       false, {.After = QStringLiteral("BarreImport")}},
      {QStringLiteral("Carteenhtml1"), QStringLiteral("Thmes1"), [](const QString&) { ChartHtmlExportClick(); },
       false, {.Before = QStringLiteral("BarreImport")}},
  };
  registry.Register(std::move(files));

  // The searches over chart files, in the "Thèmes" menu after the horary chart (the
  // comparison with many charts below the line of the two-chart commands).
  TWindowRegistration searches;
  searches.MenuCommands = {
      {QStringLiteral("Anniversaires1"), QStringLiteral("Thmes1"),
       [](const QString&) { ShowComingBirthdays(); }, false, {.After = QStringLiteral("Thmehoraire1")}},
      {QStringLiteral("Statistiques1"), QStringLiteral("Thmes1"),
       [](const QString&) { ShowChartStatistics(); }, false},
      {QStringLiteral("Comparer_un_theme_a_plusieurs_autres1"), QStringLiteral("Comparerdeuxthmes1"),
       [](const QString&) { CompareChartWithMany(); }, true, {.After = QStringLiteral("BarreComparaisons")}},
  };
  registry.Register(std::move(searches));

  // The export of charts, before the order tool's line near the quit item.
  TWindowRegistration exports;
  exports.MenuCommands = {{QStringLiteral("Exporter_1"), QStringLiteral("Thmes1"),
                           [](const QString&) { ExportChartsClick(); }, false,
                           {.Before = QStringLiteral("Nbar_1")}}};
  registry.Register(std::move(exports));

  // The entry of several charts saved to a folder, in the "Thèmes" menu after the closing
  // of the event charts.
  TWindowRegistration entry;
  entry.MenuCommands = {{QStringLiteral("Saisiedeplusieursthmes1"), QStringLiteral("Thmes1"),
                         [](const QString&) { EnterSeveralCharts(); }, false,
                         {.After = QStringLiteral("Fermertouteslescartesevenementielles1")}}};
  registry.Register(std::move(entry));
}

void ExportChartsClick() {
  TWindowService* main = WindowService();
  // Freed on every path, an error included.
  auto dialog = std::make_unique<TExportThms>(main ? main->DialogParent() : nullptr, 1, GetResTextNum(2265));
  try {
    dialog->exec();
  } catch (...) {
  }
}
