#pragma once
// The texts' windows and commands as the main window builds them into its frame.
class TWindowRegistry;

void RegisterTextsWindows(TWindowRegistry& registry);
