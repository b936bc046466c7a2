#pragma once
// The settings' commands as the main window builds them into its frame: the ready-made
// configurations of the schools of astrology and a named configuration opened.
#include <QString>

class TWindowRegistry;

void RegisterSettingsWindows(TWindowRegistry& registry);

// The preset of menu item `item` (the items of "Paramtrages1"): the guard, the Indian
// chart-style question, the choice dialog, then its steps; the user's tip choices kept.
// Gives the dialog's choice (-1 none, 0 activate, 1 restore).
int RunConfigurationPreset(const QString& item);
// "Ouvrir une configuration" (and the second instance's request): a named configuration
// of the language folder becomes the current one for every open chart; false when none
// was loaded.
bool OpenNamedConfiguration();
// "Importer ancienne configuration": the file chosen, then ImportConfigurationFile.
void ImportOlderConfigurationClick();
// Loads a configuration (an older one converted), brings every window up to date and
// asks about the restart; false, the settings unchanged, when the file is refused.
bool ImportConfigurationFile(const QString& path);
