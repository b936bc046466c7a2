#pragma once
// The calendar and transit windows as the main window builds them into its frame.
class TWindowRegistry;

void RegisterTransitsWindows(TWindowRegistry& registry);

// The transit list's reading of one aspect, written by the texts' interpretation writers;
// installed at start-up with the pages' other services.
void InstallTransitAspectReader();
