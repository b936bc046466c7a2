#include "foundation/LegacyPointSets.h"

#include "foundation/BodyGlyphs.h"

namespace {
constexpr int kLegacyPointCount = 40;
}  // namespace

void WidenLegacyPointSet(std::array<uint8_t, 6>& set) {
  std::array<uint8_t, 6> out{};
  for (int k = 0; k < kLegacyPointCount; ++k)
    if (set[k / 8] & (1u << (k % 8))) {
      const int n = GlyphBodyIndex(k);
      out[n / 8] |= uint8_t(1u << (n % 8));
    }
  set = out;
}

void WidenLegacyPointFlags(std::array<uint8_t, PointCount>& flags) {
  std::array<uint8_t, PointCount> out{};
  for (int k = 0; k < kLegacyPointCount; ++k) out[GlyphBodyIndex(k)] = flags[k];
  out[13] = out[14] = flags[12];
  flags = out;
}
