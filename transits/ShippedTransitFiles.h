#pragma once
// The transit settings files the program installs in its language folders, by their
// French and English names. The generator of those files (transits/configs/ptrgen)
// refuses a table that names any other, and the program refuses to delete or replace
// them, in either edition: a shipped file that is renamed here stays protected.
// Header only, with no dependency, so that the generator can read it too.

struct TShippedTransitFile {
  const char* french;   // UTF-8
  const char* english;
};

enum class TShippedTransit { DefaultSelection, MonthCalendarSelection, DefaultParameters };

inline constexpr TShippedTransitFile kShippedTransitFiles[] = {
    {"defaut.ptr", "default.ptr"},
    {"Transits calendrier mensuel.ptr", "Transits Month calendar.ptr"},
    {"defaut.ptg", "default.ptg"},
};

inline constexpr const TShippedTransitFile& ShippedTransitFile(TShippedTransit which) {
  return kShippedTransitFiles[static_cast<int>(which)];
}
