// The almuten tables of a known chart, worked by hand from the published rulers:
// domiciles and exaltations after Ptolemy, Dorothean triplicities, Egyptian terms
// (Ibn Ezra's table), Chaldean faces; house scores 12, 6, 3, 9, 7, 1, 10, 4, 5, 11, 8, 2.
//
// The chart: 2000-01-01 12:00 UT, Paris (48.8566 N, 2.3522 E), Placidus, a day chart.
//   Sun 280.369 (Cap 10, house 9)  Moon 223.324 (Sco 13, 7)  Mercury (Cap, 9)
//   Venus (Sag, 7)  Mars (Aqu, 11)  Jupiter (Ari, 12)  Saturn 40.396 (Tau 10, 1)
//   Ascendant 26.774 (Ari 26). The Moon is 303 degrees past the Sun (waning): the
//   prenatal syzygy is the full moon. Saturday: Saturn rules the day; 13:00 in Paris,
//   4 h 16 min after sunrise with day hours of 41.7 min, is the seventh hour, the Moon's.

#include "chart/AlmutenTables.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <memory>

namespace {

class AlmutenTables : public ::testing::Test {
 protected:
  void SetUp() override {
    kept = std::make_unique<TVariables>(Vars);
    SetUpPlacidusChartOptions();
    Vars.DignitiesMethod = 0;
    ComputeParisChart2000(ev);
  }
  void TearDown() override { Vars = *kept; }
  std::unique_ptr<TVariables> kept;
  TAstroEvent ev;
};

using Row = TAlmutenRow;

}  // namespace

TEST_F(AlmutenTables, HylegicalPlacesCountEveryTriplicityRuler) {
  int syzygy = 0;
  TAlmutenTable t;
  AlmutenTable(ev, syzygy, t);
  EXPECT_EQ(syzygy, 29);
  // Sun, Capricorn 10: Saturn 5, Mars 4 + 3 + face 1, Moon and Venus 3, Jupiter's term 2.
  EXPECT_EQ(t[0], (Row{0, 3, 0, 3, 8, 2, 5}));
  // Moon, Scorpio 13: Mars 5 + 3, Moon and Venus 3, Mercury's term 2, the Sun's face 1.
  EXPECT_EQ(t[1], (Row{1, 3, 2, 3, 8, 0, 0}));
  // Ascendant, Aries 26: Mars 5, Sun 4 + 3, Jupiter 3, Saturn 3 + term 2, Venus's face 1.
  EXPECT_EQ(t[2], (Row{7, 0, 0, 1, 5, 3, 5}));
  EXPECT_EQ(t[5], (Row{5, 10, 5, 10, 8, 2, 12}));
  EXPECT_EQ(t[6], (Row{0, 0, 0, 0, 0, 0, 7}));
  EXPECT_EQ(t[7], (Row{0, 6, 0, 0, 0, 0, 0}));
  for (int j = 0; j < 7; ++j) {
    int sum = 0;
    for (int r = 0; r < 8; ++r) sum += t[r][j];
    EXPECT_EQ(t[8][j], sum) << j;
  }
}

TEST_F(AlmutenTables, EveryPointWithTheDayTriplicityRuler) {
  TAlmutenAllPoints t;
  AlmutenAllPoints(ev, t);
  // By day Venus alone rules the earth and water triplicities.
  EXPECT_EQ(t[0], (Row{0, 0, 0, 3, 5, 2, 5}));
  // The Moon's own cell gains 6 as ruler of the hour.
  EXPECT_EQ(t[1], (Row{1, 6, 2, 3, 5, 0, 0}));
  // Saturn, Taurus 10: Venus 5 + 3, the Moon 4 + face 1, Mercury's term 2; its own cell 7 as day ruler.
  EXPECT_EQ(t[6], (Row{0, 5, 2, 8, 0, 0, 7}));
  EXPECT_EQ(t[31], (Row{5, 10, 5, 10, 8, 2, 12}));
  // The sums run over the active points only, never over the house row.
  Row sum{};
  for (int p = 0; p <= 30; ++p)
    if (IsActivePoint(p))
      for (int j = 0; j < 7; ++j) sum[j] += t[p][j];
  EXPECT_EQ(t[32], sum);
}

// The day's and the hour's rows follow the planetary day from the local sunrise, not the UT
// date. New York (UT - 5 h), Sunday 14 January 2024 at 21:00, Monday 02:00 in UT. swetest
// 2.10.03 -rise -p0 -at1000,14: sunset 14 January 21:51:41 UT, sunrise 15 January 12:18:09:
// Sunday's day (the Sun, 7), 248.3 minutes into a night of 72.2-minute hours, its 16th
// hour: Venus (6).
TEST_F(AlmutenTables, DayAndHourRowsFromTheLocalSunrise) {
  auto ny = NewChartAt(TestPlace(QStringLiteral("New York"), 40.7128, -74.006), swe_julday(2024, 1, 15, 2.0, SE_GREG_CAL),
                       107, 5.0);
  int syzygy = 0;
  TAlmutenTable t;
  AlmutenTable(*ny, syzygy, t);
  EXPECT_EQ(t[6], (Row{7, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t[7], (Row{0, 0, 0, 6, 0, 0, 0}));
}
