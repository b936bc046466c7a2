#pragma once
// The atlas's commands as the main window builds them into its frame: a new city entered
// into the atlas.
class TWindowRegistry;

void RegisterAtlasWindows(TWindowRegistry& registry);
// "Insérer une nouvelle ville": a city chosen (from the current chart's place, else the
// settings' default city), then entered anew in the city dialog.
void InsertNewCity();
