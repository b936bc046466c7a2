#pragma once
// The commands of the technique dialogs (tools/gui), registered with the main window.
class TWindowRegistry;

void RegisterToolsWindows(TWindowRegistry& registry);
