#pragma once
// The interpretation pages as the main window's chart-page services: the
// interpretation writers of texts/ build the page of a chart, the chart picture is
// drawn by printing/ChartImages. Installed once the application object exists: it also sets
// the pages' font sizes from the screen's resolution. Their printing and mailing
// (printing/gui/HtmlPrinterObject.h) and the transit list's aspect pages
// (transits/gui/TransitsWindows.h) are installed beside them, by the layers above.
//
// What the menu "&Interprétations" needs to show a page is in InterpretationDocuments.h.

void InstallTextPageServices();

