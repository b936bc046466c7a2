#pragma once
// The counters of the divisional-chart texts in the source "dc". Divisions are
// numbered as the division menu: 1 D2, 2 D3, 3 D4, 4 D5, 5 D6, 6 D7, 7 D8, 8 D9,
// 9 D10, 10 D11, 11 D12, 12 D16, 13 D20, 14 D24, 15 D27, 16 D30.
//
// Where the first numbering of these texts gave one number to two texts, one of
// them took a free number: the conditions of the nodes in D5 (200 + 3 × (node -
// 10) + level, the old ones were the D5 Ascendant signs 5, 6, 8, 9), the planets
// in D7 (300 + offset, the old ones were the D7 houses of the Ascendant's ruler
// and the first planets of D9), the chart's Ascendant sign (320 + sign, the old
// ones were the planets of D10), the positive ruler row of D7 (17, the old one
// was the negative row of D6), and the house-1 texts of D5 on the Ascendant's
// page, which read the texts of the divisional notes.

namespace DcCounter {

// The divisions whose planet texts are numbered from a base; the others use 3n.
constexpr bool HasPlanetBase(int division) {
  return division == 4 || division == 6 || division == 8 || division == 9;
}
constexpr int PlanetBase(int division) {
  return division == 4 ? 50 : division == 6 ? 300 : division == 8 ? 131 : division == 9 ? 163 : 0;
}
// The offset of a planet (0..6, nodes 10 and 11) in the blocks of D7, D9 and D10:
// two texts each, the second for a negative score.
constexpr int PlanetOffset(int point, bool negative) {
  return (point >= 10 ? 2 * (point - 3) : 2 * point) + (negative ? 1 : 0);
}
// The D5 block: three texts each (well placed, in fall, in house 6, 8 or 12).
constexpr int D5Offset(int point, int level) { return (point <= 6 ? 3 * point : 3 * point - 9) + level; }
// A planet in house 1 of any other division n: 3n - 2 (the Ascendant's ruler in the
// rising sign), 3n - 1 (positive), 3n (negative).
constexpr int OtherDivision(int n, int row) { return 3 * n - 2 + row; }
// The Ascendant's ruler as the page's planet in D7, D9, D10.
constexpr int RulerRow(int division, bool negative) {
  return division == 6 ? (negative ? 18 : 17) : division == 8 ? (negative ? 24 : 23) : (negative ? 27 : 26);
}
constexpr int AscendantSignD5(int sign) { return 106 + sign; }
constexpr int RulerHouseD7(int house) { return 118 + house; }
constexpr int ChartAscendantSign(int sign) { return 320 + sign; }
constexpr int MoonSignD9(int sign) { return 150 + sign; }
constexpr int AscendantSignD10(int sign) { return 182 + sign; }
// The Ascendant's ruler in D5: 0 well placed, 1 in fall, 2 in house 6, 8 or 12.
constexpr int RulerConditionD5(int level) { return 77 + level; }
// The Ascendant's ruler in D9: 0 in dignity, 1 in fall or in house 6, 8 or 12.
constexpr int RulerConditionD9(int level) { return 149 + level; }
// A planet in house 1 of D5 (the notes): level 1 in fall, else 0.
constexpr int HouseOneD5(int point, int level) { return 50 + D5Offset(point, level); }
// A planet's condition in D5: level 1 in dignity, 2 in fall or in house 6, 8 or 12.
constexpr int ConditionD5(int point, int level) {
  return point <= 6 ? 3 * point + 80 + level : 200 + 3 * (point - 10) + level;
}

}  // namespace DcCounter
