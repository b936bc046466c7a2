#include "chartfiles/gui/ChartFilesWindows.h"

#include "chartfiles/gui/ChartEntryCommands.h"
#include "chartfiles/gui/ChartFileSearches.h"
#include "chartfiles/gui/ExportDlg.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "foundation/gui/WindowRegistry.h"

void RegisterChartFilesWindows(TWindowRegistry& registry) {
  // Commands that open no window of their own; the frame places both items in the
  // "Thèmes" menu itself (beside the quit item and the print menus).
  TWindowRegistration files;
  files.MenuCommands = {
      {QStringLiteral("Importerdesthmes1"), QStringLiteral("Thmes1"), [](const QString&) { ImportChartsClick(); },
       false},
      {QStringLiteral("Carteenhtml1"), QStringLiteral("Thmes1"), [](const QString&) { ChartHtmlExportClick(); },
       false},
  };
  registry.Register(std::move(files));

  // The searches over chart files, placed by the frame in the "Thèmes" menu (the comparison
  // with many charts among the synastries).
  TWindowRegistration searches;
  searches.MenuCommands = {
      {QStringLiteral("Anniversaires1"), QStringLiteral("Thmes1"),
       [](const QString&) { ShowComingBirthdays(); }, false},
      {QStringLiteral("Statistiques1"), QStringLiteral("Thmes1"),
       [](const QString&) { ShowChartStatistics(); }, false},
      {QStringLiteral("Comparer_un_theme_a_plusieurs_autres1"), QStringLiteral("Comparerdeuxthmes1"),
       [](const QString&) { CompareChartWithMany(); }, true},
  };
  registry.Register(std::move(searches));

  // The export of charts, placed by the frame before the quit item.
  TWindowRegistration exports;
  exports.MenuCommands = {{QStringLiteral("Exporter_1"), QStringLiteral("Thmes1"),
                           [](const QString&) { ExportChartsClick(); }, false}};
  registry.Register(std::move(exports));

  // The entry of several charts saved to a folder, placed by the frame in the "Thèmes" menu.
  TWindowRegistration entry;
  entry.MenuCommands = {{QStringLiteral("Saisiedeplusieursthmes1"), QStringLiteral("Thmes1"),
                         [](const QString&) { EnterSeveralCharts(); }, false}};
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
