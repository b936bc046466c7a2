#pragma once
// The printing's commands as the main window builds them into its frame: the mail of the
// chart, its print and picture submenus and the print and mail links of the pages.
class TWindowRegistry;

void RegisterPrintingWindows(TWindowRegistry& registry);
