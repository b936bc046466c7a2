#pragma once
// The one-time start-up initialisation of the main window, and its counterpart at
// exit: the settings of app.ini, the configuration named there, the global
// settings, the chart-design names, the dialog flags, the ephemeris files, the
// texture sprites, the fixed-star catalogue and the orb configuration, in the
// order in which a value held by several files keeps the one read last.

#include <QString>

// Runs once, when the main window is created, after NewFileToSendName. A missing
// configuration falls back to the edition's default one; a missing orb
// configuration to "Vaskor.ocnf".
void StartupInit();

// What the main window writes when it closes: app.ini (settings and sort order),
// the global settings, the dialog flags; the texture sprites are freed. False when
// a file could not be written.
bool WriteSettingsAtExit();

// The orb configuration named by FilenameConfigOrbes (its file name only kept), or
// "Vaskor.ocnf" when that file is missing, with its orb set 0.
void LoadOrbConfiguration();

// The ephemeris path the start-up gives the library: the data folder first (files
// the installation adds), then the Swiss Ephemeris data folder.
QString StartupEphemerisPath();
