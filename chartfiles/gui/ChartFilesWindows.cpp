#include "chartfiles/gui/ChartFilesWindows.h"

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
}
