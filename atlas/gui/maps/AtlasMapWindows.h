#pragma once
// The world maps and astro-cartography as the main window builds them into its frame.
class TWindowRegistry;

void RegisterAtlasMapWindows(TWindowRegistry& registry);
