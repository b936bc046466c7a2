#pragma once
// The order tool's command as the main window builds it into its frame ("CrerJPEGS1" in
// the charts menu), offered only where the tool is installed.
class TWindowRegistry;

void RegisterOrderToolWindows(TWindowRegistry& registry);

// The tool is installed: its resource folder is there. Its item and the line above it
// show only then.
bool OrderToolInstalled();
// The order tool of the web shop, modeless beside the main window.
void OpenOrderTool();
