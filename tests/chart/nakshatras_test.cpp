#include "chart/Ashtakavarga.h"
#include "chart/Nakshatras.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

constexpr double dms(int d, int m, int s = 0) { return d + m / 60.0 + s / 3600.0; }

TEST(Nakshatras, TwentySevenMansionsInVimshottariOrder) {
  // Vimshottari lords from Ashwini: Ketu, Venus, Sun, Moon, Mars, Rahu, Jupiter,
  // Saturn, Mercury, repeated three times (Brihat Parashara Hora Shastra, ch. 46).
  const int lords[9] = {11, 3, 0, 1, 4, 10, 5, 6, 2};
  const int years[9] = {7, 20, 6, 10, 7, 18, 16, 19, 17};
  int total = 0;
  for (int n = 0; n < 27; ++n) {
    const double mid = n * 40.0 / 3.0 + 20.0 / 3.0 + 0.1;
    const TNakshatra k = NakshatraOfLongitude(mid, false);
    EXPECT_EQ(k.nakshatra, n + 1);
    EXPECT_EQ(k.lord, lords[n % 9]);
    EXPECT_EQ(k.quarter, 3);  // the midpoint opens the third pada
    if (n < 9) {
      EXPECT_EQ(VimshottariYears(lords[n]), years[n]);
      total += VimshottariYears(lords[n]);
    }
  }
  EXPECT_EQ(total, 120);
  EXPECT_EQ(NakshatraOfLongitude(0, false).name, "Ashwini");
  EXPECT_EQ(NakshatraOfLongitude(dms(13, 20), false).name, "Bharani");
  EXPECT_EQ(NakshatraOfLongitude(359.9, false).name, "Revati");
}

TEST(Nakshatras, BoundariesQuartersAndRounding) {
  struct Case {
    double x;
    bool rounded;
    int nakshatra, quarter, lord;
  };
  const Case cases[] = {
      {0, false, 1, 1, 11},
      {dms(13, 20), false, 2, 1, 3},
      {13.0, false, 1, 4, 11},
      {13.0, true, 2, 1, 3},
      {359.9, false, 27, 4, 2},
      {dms(3, 20), false, 1, 2, 11},
      {120.0, false, 10, 1, 11},  // Magha opens the second cycle at 0° Leo
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const TNakshatra k = NakshatraOfLongitude(c.x, c.rounded);
    EXPECT_EQ(k.nakshatra, c.nakshatra);
    EXPECT_EQ(k.quarter, c.quarter);
    EXPECT_EQ(k.lord, c.lord);
  }
  // The mansion ruler closes each mansion on its upper end.
  EXPECT_EQ(NakshatraRulerOfLongitude(0), 11);
  EXPECT_EQ(NakshatraRulerOfLongitude(13.4), 3);
  EXPECT_EQ(NakshatraRulerOfLongitude(120.5), 11);
  EXPECT_EQ(NakshatraRulerOfLongitude(360), 2);
  EXPECT_EQ(MansionOfLongitude(dms(13, 20)), 1);
}

TEST(Nakshatras, KrishnamurtiSubLordsMatchThePublishedTable) {
  // K. S. Krishnamurti, KP Reader I, table of sub-lords (degrees within the
  // zodiac, each row: end of the sub and its lord); 1e-9 degree.
  struct Sub {
    double end;
    int lord;
  };
  const Sub aries[] = {
      {dms(0, 46, 40), 11}, {dms(3, 0), 3},       {dms(3, 40), 0},      {dms(4, 46, 40), 1},
      {dms(5, 33, 20), 4},  {dms(7, 33, 20), 10}, {dms(9, 20), 5},      {dms(11, 26, 40), 6},
      {dms(13, 20), 2},     {dms(15, 33, 20), 3}, {dms(16, 13, 20), 0}, {dms(17, 20), 1},
      {dms(18, 6, 40), 4},  {dms(20, 6, 40), 10}, {dms(21, 53, 20), 5}, {dms(24, 0), 6},
      {dms(25, 53, 20), 2}, {dms(26, 40), 11},    {dms(27, 20), 0},     {dms(28, 26, 40), 1},
      {dms(29, 13, 20), 4}, {dms(30, 0), 10},     {dms(31, 13, 20), 10}, {dms(33, 0), 5},
      {dms(35, 6, 40), 6},  {dms(37, 0), 2},      {dms(37, 46, 40), 11}, {dms(40, 0), 3},
      {dms(90, 33, 20), 1}, {dms(91, 20), 4},     {dms(93, 20), 10},
  };
  double start = 0;
  for (const Sub& s : aries) {
    if (s.end > 90 && start < 90) start = 90;
    const double mid = (start + s.end) / 2;
    EXPECT_EQ(SubLordOf(mid), s.lord) << "sub ending at " << s.end;
    start = s.end;
  }
  const auto& fire = SubLordParts(0);
  ASSERT_EQ(fire.size(), 22u);
  EXPECT_NEAR(fire[0].to, dms(0, 46, 40), 1e-9);
  EXPECT_NEAR(fire[21].from, dms(29, 13, 20), 1e-9);
  EXPECT_NEAR(fire[21].to, 30.0, 1e-9);
  EXPECT_EQ(SubLordParts(1).size(), 19u);
  EXPECT_EQ(SubLordParts(2).size(), 21u);
  EXPECT_EQ(SubLordParts(3).size(), 21u);
  EXPECT_EQ(NakshatraOfLongitude(0, false).subLord, 11);
  EXPECT_EQ(NakshatraOfLongitude(13.0, true).subLord, 2);  // the sub-lord ignores rounding
}

TEST(Ashtakavarga, RowTotalsOfTheClassicalTable) {
  // Bindus per planet (B. V. Raman, Ashtakavarga System of Prediction):
  // Sun 48, Moon 49, Mercury 54, Venus 52, Mars 39, Jupiter 56, Saturn 39; 337 in all.
  const int expected[7] = {48, 49, 54, 52, 39, 56, 39};
  int sum = 0;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(AshtakavargaRowPlaceCount(i), expected[i]) << i;
    sum += AshtakavargaRowPlaceCount(i);
  }
  EXPECT_EQ(sum, 337);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(AshtakavargaPlaces(i, 7), 0);
  // Sun's own row from the Sun: 1, 2, 4, 7, 8, 9, 10, 11.
  EXPECT_EQ(AshtakavargaPlaces(0, 0), 0b111110010110);
  EXPECT_EQ(IndianPlanetPoint(7), 10);
  EXPECT_EQ(IndianPlanetPoint(8), 16);
  EXPECT_EQ(IndianPlanetPoint(9), 31);
}

TEST(Ashtakavarga, TotalsOfAnyChartSumToTheRowCounts) {
  const std::array<int, 9> charts[] = {
      {1, 1, 1, 1, 1, 1, 1, 1, 1}, {5, 9, 4, 6, 12, 3, 10, 2, 7}, {12, 11, 10, 9, 8, 7, 6, 5, 4}};
  for (const auto& signs : charts) {
    const TAshtakavarga a = ComputeAshtakavargaFromSigns(signs);
    int all = 0;
    for (int i = 0; i < 9; ++i) {
      int row = 0;
      for (int s = 1; s <= 12; ++s) {
        row += a.totals[i][s];
        EXPECT_LE(a.totals[i][s], 8);
      }
      EXPECT_EQ(row, AshtakavargaRowPlaceCount(i));
      if (i < 7) all += row;
    }
    EXPECT_EQ(all, 337);
  }
  // Sun in Leo: its own contribution marks Leo (place 1) and Virgo (2), not Libra (3).
  const TAshtakavarga a = ComputeAshtakavargaFromSigns({5, 9, 4, 6, 12, 3, 10, 2, 7});
  EXPECT_EQ(a.marks[0][0][5], 1);
  EXPECT_EQ(a.marks[0][0][6], 1);
  EXPECT_EQ(a.marks[0][0][7], 0);
  EXPECT_EQ(a.marks[0][0][4], 0);  // Cancer would be place 12, not in the Sun's own row
  EXPECT_EQ(a.marks[0][0][1], 1);  // Aries is place 9 from Leo
}

}  // namespace
