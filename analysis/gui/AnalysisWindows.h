#pragma once
// The analysis's windows as the main window builds them into its frame.
class TWindowRegistry;

void RegisterAnalysisWindows(TWindowRegistry& registry);
