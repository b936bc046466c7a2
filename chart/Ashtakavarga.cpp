#include "chart/Ashtakavarga.h"

#include <algorithm>

#include <initializer_list>

namespace {

constexpr uint16_t P(std::initializer_list<int> places) {
  uint16_t m = 0;
  for (int k : places) m |= uint16_t(1u << k);
  return m;
}

// Rows: Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, node, Ascendant.
// Columns: the same contributors; column 7 (the node) gives nothing.
const uint16_t kPlaces[9][9] = {
    {P({1, 2, 4, 7, 8, 9, 10, 11}), P({3, 6, 10, 11}), P({3, 5, 6, 9, 10, 11, 12}), P({6, 7, 12}),
     P({1, 2, 4, 7, 8, 9, 10, 11}), P({5, 6, 9, 11}), P({1, 2, 4, 7, 8, 9, 10, 11}), 0, P({3, 4, 6, 10, 11, 12})},
    {P({3, 6, 7, 8, 10, 11}), P({1, 3, 6, 7, 10, 11}), P({1, 3, 4, 5, 7, 8, 10, 11}), P({3, 4, 5, 7, 9, 10, 11}),
     P({2, 3, 5, 6, 9, 10, 11}), P({1, 4, 7, 8, 10, 11, 12}), P({3, 5, 6, 11}), 0, P({3, 6, 10, 11})},
    {P({5, 6, 9, 11, 12}), P({2, 4, 6, 8, 10, 11}), P({1, 3, 5, 6, 9, 10, 11, 12}), P({1, 2, 3, 4, 5, 8, 9, 11}),
     P({1, 2, 4, 7, 8, 9, 10, 11}), P({6, 8, 11, 12}), P({1, 2, 4, 7, 8, 9, 10, 11}), 0, P({1, 2, 4, 6, 8, 10, 11})},
    {P({8, 11, 12}), P({1, 2, 3, 4, 5, 8, 9, 11, 12}), P({3, 5, 6, 9, 11}), P({1, 2, 3, 4, 5, 8, 9, 10, 11}),
     P({3, 5, 6, 9, 11, 12}), P({5, 8, 9, 10, 11}), P({3, 4, 5, 8, 9, 10, 11}), 0, P({1, 2, 3, 4, 5, 8, 9, 11})},
    {P({3, 5, 6, 10, 11}), P({3, 6, 11}), P({3, 5, 6, 11}), P({6, 8, 11, 12}), P({1, 2, 4, 7, 8, 10, 11}),
     P({6, 10, 11, 12}), P({1, 4, 7, 8, 9, 10, 11}), 0, P({1, 3, 6, 10, 11})},
    {P({1, 2, 3, 4, 7, 8, 9, 10, 11}), P({2, 5, 7, 9, 11}), P({1, 2, 4, 5, 6, 9, 10, 11}), P({2, 5, 6, 9, 10, 11}),
     P({1, 2, 4, 7, 8, 10, 11}), P({1, 2, 3, 4, 7, 8, 10, 11}), P({3, 5, 6, 12}), 0, P({1, 2, 4, 5, 6, 7, 9, 10, 11})},
    {P({1, 2, 4, 7, 8, 10, 11}), P({3, 6, 11}), P({6, 8, 9, 10, 11, 12}), P({6, 11, 12}), P({3, 5, 6, 10, 11, 12}),
     P({5, 6, 11, 12}), P({3, 5, 6, 11}), 0, P({1, 3, 4, 6, 10, 11})},
    {P({1, 2, 3, 5, 7, 8, 10}), P({1, 3, 5, 7, 8, 9, 10}), P({2, 4, 7, 8, 12}), P({6, 7, 11, 12}), P({2, 3, 5, 12}),
     P({1, 3, 4, 6, 8}), P({3, 5, 7, 10, 11, 12}), 0, P({3, 4, 5, 9, 12})},
    {P({3, 4, 6, 10, 11, 12}), P({3, 6, 10, 11, 12}), P({1, 2, 4, 6, 8, 10, 11, 12}), P({1, 2, 3, 4, 5, 8, 9}),
     P({1, 3, 6, 10, 11}), P({1, 2, 4, 5, 6, 7, 9, 10, 11}), P({1, 3, 4, 6, 10, 11}), 0, P({3, 6, 10, 11})},
};

}  // namespace

int IndianPlanetPoint(int index) {
  if (index >= 0 && index <= 6) return index;
  if (index == 7) return 10;
  if (index == 8) return 16;
  return 31;
}

uint16_t AshtakavargaPlaces(int row, int column) {
  if (row < 0 || row > 8 || column < 0 || column > 8) return 0;
  return kPlaces[row][column];
}

int AshtakavargaRowPlaceCount(int row) {
  int n = 0;
  for (int j = 0; j < 9; ++j)
    for (int k = 1; k <= 12; ++k)
      if (AshtakavargaPlaces(row, j) >> k & 1u) ++n;
  return n;
}

TAshtakavarga ComputeAshtakavargaFromSigns(const std::array<int, 9>& contributorSigns) {
  TAshtakavarga r;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      const int base = contributorSigns[j];
      if (base < 1 || base > 12) continue;
      for (int k = 1; k <= 12; ++k) {
        if (!(kPlaces[i][j] >> k & 1u)) continue;
        int s = base + k - 1;
        if (s > 12) s -= 12;
        r.marks[i][j][s] = 1;
      }
    }
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int s = 1; s <= 12; ++s) r.totals[i][s] += r.marks[i][j][s];
  return r;
}

std::array<int32_t, 12> TrikonaReduced(const std::array<int32_t, 12>& bindus) {
  std::array<int32_t, 12> r = bindus;
  for (int first = 0; first < 4; ++first) {
    const int32_t low = std::min({bindus[first], bindus[first + 4], bindus[first + 8]});
    for (int k = first; k < 12; k += 4) r[k] -= low;
  }
  return r;
}
