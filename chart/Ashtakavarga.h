#pragma once
// The Ashtakavarga tables of Indian astrology: for each planet (and the node
// and the Ascendant) the places, counted from each contributor's sign, where
// that contributor gives a benefic point (bindu).

#include <array>
#include <cstdint>

// Contributor / row index 0..8 → chart point: 0..6 the planets, 7 the north
// node (10), 8 the Ascendant (16); anything else 31.
int IndianPlanetPoint(int index);

// Benefic places of row i from contributor column j, as a bit set of places
// 1..12 (bit k for place k); column 7 is empty in every row.
uint16_t AshtakavargaPlaces(int row, int column);
// Number of benefic places of a row over all contributors (Sun 48, Moon 49,
// Mercury 54, Venus 52, Mars 39, Jupiter 56, Saturn 39).
int AshtakavargaRowPlaceCount(int row);

struct TAshtakavarga {
  // marks[row][column][sign 1..12] = 1 where the contributor marks the sign.
  std::array<std::array<std::array<uint8_t, 13>, 9>, 9> marks{};
  // totals[row][sign 1..12]: contributors marking the sign.
  std::array<std::array<int32_t, 13>, 9> totals{};
};
// Tables from the signs (1..12) of the nine contributors.
TAshtakavarga ComputeAshtakavargaFromSigns(const std::array<int, 9>& contributorSigns);

// The first reduction of a planet's bindus (trikona shodhana): in each triangle of signs
// of one element (Aries, Leo, Sagittarius; Taurus, Virgo, Capricorn; ...) the smallest of
// the three counts is taken from each. Entry k is sign k + 1.
std::array<int32_t, 12> TrikonaReduced(const std::array<int32_t, 12>& bindus);
