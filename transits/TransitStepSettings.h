#pragma once
// The step settings of animated transits: how long a tick lasts, how large a step is, whether
// time runs forward, and which bodies move. They are the animation record of the options
// (`Vars.RecTransChart`) and are kept in named ".trcfg" files of the language folder, one
// [TRANS] section each.
#include "foundation/Variables.h"

#include <QString>

using TransitStepSettings = TRecTransChart;

// The points the animation moves when a file names none: Sun to south node (0-11) and the
// true Black Moon (13).
inline constexpr uint64_t kDefaultTransitStepPoints = 0xFFFull | (1ull << 13);
// The highest point a settings file writes (0 … 25).
inline constexpr int kLastTransitStepPoint = 25;
inline constexpr int kTransitStepCount = 12;

// The size of step `pas` (0 one minute … 11 a century), in minutes; 0 for any other index.
int TransitStepMinutes(int pas);
// The days the animation adds to the chart's date at one tick (negative when time runs back).
double TransitStepDays(const TransitStepSettings& s);

// Reads the file of that name from the language folder into `s`; missing keys take their
// defaults (1000 ms, not running, one day, forward, the default points). False when the file
// does not exist (`s` then holds the defaults).
bool LoadTransitStepSettings(const QString& fileName, TransitStepSettings& s);
// The same from a full path.
bool LoadTransitStepSettingsFile(const QString& path, TransitStepSettings& s);
// The file in use (the setting RecTransitsChart.config, "Default.trcfg" when none is set)
// read into the animation record `Vars.RecTransChart`: at start-up and when an animation starts.
bool LoadCurrentTransitStepSettings();
// Writes the settings to a full path (replaced atomically); false when it cannot be written.
bool SaveTransitStepSettings(const QString& path, const TransitStepSettings& s);
