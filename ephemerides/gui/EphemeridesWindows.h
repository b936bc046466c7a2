#pragma once
// The ephemerides' windows as the main window builds them into its frame.
class TWindowRegistry;

void RegisterEphemeridesWindows(TWindowRegistry& registry);
