#pragma once
// The interpretation pages as the main window's chart-page services: the
// interpretation writers of texts/ build the page of a chart, the chart picture is
// drawn by printing/ChartImages. Installed once the application object exists: it also sets
// the pages' font sizes from the screen's resolution.
//
// What the menu "&Interprétations" needs to show a page is in texts/gui/InterpretationDocuments.h.

void InstallTextPageServices();

