#include "analysis/OrbListKinds.h"

#include <array>

uint8_t OrbListIndexToKind(int index) {
  // Lines 40 to 45 are headings of the list: they name no kind.
  static constexpr std::array<uint8_t, 57> kKinds = {
      107, 109, 106, 180, 153, 154, 213, 156, 208, 158, 209, 206, 147, 148, 157, 210, 159, 211, 146,
      207, 151, 170, 162, 152, 131, 145, 155, 160, 212, 161, 163, 169, 164, 195, 196, 136, 137, 138,
      144, 143, 255, 255, 255, 255, 255, 255, 133, 132, 167, 166, 168, 91,  92,  93,  94,  186, 187};
  if (index < 0 || index >= int(kKinds.size())) return 255;
  return kKinds[size_t(index)];
}
