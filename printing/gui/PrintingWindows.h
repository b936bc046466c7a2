#pragma once
// The printing's commands as the main window builds them into its frame: the mail of the
// chart, its print and picture submenus, the print and mail links of the pages and the
// printer set-up.
class TWindowRegistry;

void RegisterPrintingWindows(TWindowRegistry& registry);
