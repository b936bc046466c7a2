#pragma once
// The one options record of the program. Every computation and window reads and
// writes it directly; its fields bear the names of their configuration keys.
// The record starts zero-filled and grows with the configuration keys as the
// code that reads them arrives; the configuration files fill it.
#include <array>
#include <cstdint>

struct TVariables {
  // Date order of the date texts: 0 day/month/year, 1 month/day/year.
  uint8_t FormatCalendar = 0;
  // Clock of the time texts: 0 24 hours, 1 12 hours with A.M./P.M.
  uint8_t FormatHour = 0;
  // Ephemeris flags: geometric instead of apparent positions, nutation, parallax.
  bool TruePositions = false;
  bool UseNutation = false;
  bool UseTopocentricsPositions = false;
  bool UseTrueNodes = false;
  // The active point set, one flag per chart point 0..43.
  std::array<bool, 44> CorpsRecherches1{};
  // Midpoints on the shorter arc (else always in zodiac order).
  bool MidPointsMinDistance = false;
  // Year of the yearly event lists; a new chart record takes it.
  int16_t EventsYear = 0;
  // House system in use (15 marks the chart records made under it).
  int32_t UsedDomification = 0;
  // Places before their first recorded zone change keep local apparent time (else local mean time).
  bool UseEqTimeInCity = false;
};

// The program's one instance.
extern TVariables Vars;
