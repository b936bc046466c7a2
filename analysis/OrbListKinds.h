#pragma once
// The lines of the orbs editor's chart-kind list, and of the calculation chooser that
// offers the same list, each stand for one chart kind.
#include <cstdint>

// The chart kind of line `index` of the list; 255 for a line that names no chart kind.
uint8_t OrbListIndexToKind(int index);
