#pragma once
// The technique windows and documents as the main window builds them into its frame.
class TWindowRegistry;

void RegisterTechniquesWindows(TWindowRegistry& registry);
