#pragma once
// The calendar and transit windows as the main window builds them into its frame.
class TWindowRegistry;

void RegisterTransitsWindows(TWindowRegistry& registry);
