#pragma once
// The transit settings of earlier versions numbered 40 points and mapped them to the
// current 44 by GlyphBodyIndex (legacy 13..21 give 15..23, 22..39 give 26..43), without
// the copies that WidenPointSet makes for the other settings files.
#include <array>
#include <cstdint>

#include "foundation/ChartRecords.h"

// A 6-byte point set (bit n of byte n div 8) of the legacy numbering becomes one of the
// 48-point numbering; the true and corrected Black Moon and Priapus stay out.
void WidenLegacyPointSet(std::array<uint8_t, 6>& set);
// A per-point switch array whose first 43 bytes hold the legacy numbering becomes the
// 44-entry one: each legacy entry moves to its current point, entries 13 and 14 copy
// entry 12, entries 24 and 25 are cleared.
void WidenLegacyPointFlags(std::array<uint8_t, PointCount>& flags);
