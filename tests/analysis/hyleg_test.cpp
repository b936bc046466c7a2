// The hyleg and the alcocoden of birth charts at Paris (48.8566 N, 2.3522 E), Placidus
// houses; the places come from swetest 2.10.03 (-house2.3522,48.8566,P -fPlj: the
// longitude and the house position of each body).
#include "analysis/HylegAlcocoden.h"
#include "chart/AstroEvent.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

using Hyleg = TStandardChartTest;

}  // namespace

TEST_F(Hyleg, TheSunOrTheMoonByTheirHousesAndSigns) {
  SetUpPlacidusChartOptions();
  struct Case {
    const char* label;
    int year, month, day;
    double hourUt;
    int hyleg;
  };
  const Case cases[] = {
      // Sun 280.33° (Capricorn, an even sign) in house 10.66: the Sun, whatever its sign.
      {"Sun in house 10", 2000, 1, 1, 11.0, 0},
      // Sun 224.31° (Scorpio, even) in house 7.18 is passed over; Moon 110.49° (Cancer,
      // its own sign) in house 4.21: the Moon at once.
      {"Moon in Cancer in house 4", 2001, 11, 6, 16.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto ev = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522),
                         swe_julday(c.year, c.month, c.day, c.hourUt, SE_GREG_CAL));
    ev->Work.AspectRefresh = -1;
    ev->ComputeAspects();
    int hyleg = -1, alcocoden = -1;
    FindHylegAndAlcocoden(*ev, hyleg, alcocoden);
    EXPECT_EQ(hyleg, c.hyleg);
    // The alcocoden is a point the hyleg aspects (or none when it has no aspect).
    bool aspected = alcocoden == 31;
    for (const TAsp& a : ev->AspectList())
      if ((a.Point1 == hyleg && a.Point2 == alcocoden) || (a.Point2 == hyleg && a.Point1 == alcocoden)) aspected = true;
    EXPECT_TRUE(aspected) << alcocoden;
  }
}

// The cascade worked by hand from swetest's places (-fPlj, Paris, Placidus) and the
// program's dignity tables (Scorpio: Mars, no exaltation, Venus by day and Mars by night;
// Aquarius: Saturn, Mercury by night, its last term Jupiter's).
TEST_F(Hyleg, CascadeAndAlcocodenWorkedByHand) {
  SetUpPlacidusChartOptions();
  const tcity paris = TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522);
  struct Case {
    const char* label;
    double jd;
    bool clearAspects;  // no aspect at all, or only one of Mercury's, to `mercuryTo`
    int mercuryTo;      // -1: none
    double moon;        // the Moon moved there (0: where it is)
    int hyleg, alcocoden;
  };
  const Case cases[] = {
      // Day chart. Sun 280.37 Capricorn (even) in house 9: no. Moon 223.32 (13°19' Scorpio)
      // in house 7: not its sign; Mars (327.96), Venus (241.57) and the term's Mercury
      // (271.89) make no major aspect to it; but Scorpio is watery and house 7 not
      // excluded: the Moon. In its place Mars 5, Venus 3, Mercury 2, the face the Sun's
      // (13° Scorpio): of the Moon's partners only the Sun (sextile, 2.95°) scores: the Sun.
      {"Moon by a watery sign, day", swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL), false, -1, 0, 1, 0},
      // Night chart. Sun 289.16 in house 2: no. Moon 326.40 (26°24' Aquarius, odd) in
      // house 3: Saturn (40.29) and Mercury (285.53) make no aspect; the term's Jupiter
      // (25.73) is sextile within 0.67°: the Moon. In its place Saturn 5, Mercury 3,
      // Jupiter 2, the Moon's own face: Jupiter alone scores.
      {"Moon by its term ruler, night", swe_julday(2000, 1, 10, 3.0, SE_GREG_CAL), false, -1, 0, 1, 5},
      // The same chart without aspects: no step holds (the Moon 37° ahead of the Sun, the
      // prenatal new moon is taken, and no ruler of the Ascendant or of it aspects).
      {"no hyleg", swe_julday(2000, 1, 10, 3.0, SE_GREG_CAL), true, -1, 0, 31, 31},
      // Only Mercury sextile the Ascendant (228.02, 18° Scorpio: Mars, Mars, Mercury's
      // term): after a new moon, the Ascendant's first ruler in aspect, Mercury. Nothing
      // of Mercury's place (Capricorn 15°: Saturn, Mars, the Moon, Saturn, Mars) is the
      // Ascendant: its weakest aspect gives the alcocoden, the Ascendant.
      {"Ascendant's ruler after a new moon", swe_julday(2000, 1, 10, 3.0, SE_GREG_CAL), true, 16, 0, 2, 16},
      // The Moon moved to 200° (20° Libra, odd, not watery, 271° ahead of the Sun: after a
      // full moon). The Part of Fortune by the day rule, 228.02 - 289.16 + 200 = 138.86,
      // 18°52' Leo: the Sun, Jupiter by night, Mercury's term; the list keeps an aspect of
      // Mercury's to it alone.
      {"Part of Fortune's ruler after a full moon", swe_julday(2000, 1, 10, 3.0, SE_GREG_CAL), true, 15, 200, 2, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Vars.CalcNightFortuna = false;
    auto ev = NewChartAt(paris, c.jd);
    if (c.moon != 0) ev->Chart.Points[1].Longitude = c.moon;
    ev->RecomputeAspects();
    if (c.moon != 0) { ASSERT_NEAR(ev->GetLongitude(15), 138.86, 0.01); }
    if (c.clearAspects) {
      ev->Aspects.clear();
      if (c.mercuryTo >= 0) {
        TAsp a;
        a.Point1 = 2;
        a.Point2 = c.mercuryTo;
        a.AspectType = a.AspectType2 = 7;
        a.Strength = 50;
        ev->Aspects.push_back(a);
      }
      ev->Work.AspectCount = int(ev->Aspects.size());
    }
    int hyleg = -1, alcocoden = -1;
    FindHylegAndAlcocoden(*ev, hyleg, alcocoden);
    EXPECT_EQ(hyleg, c.hyleg);
    EXPECT_EQ(alcocoden, c.alcocoden);
  }
}

TEST_F(Hyleg, RecordOfEachWheel) {
  auto ev = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
  EXPECT_EQ(GetEphemOfWheel(*ev, 0), &ev->Chart);
  EXPECT_EQ(GetEphemOfWheel(*ev, 1), &ev->Second);
  EXPECT_EQ(GetEphemOfWheel(*ev, 2), nullptr);  // no third wheel
  EXPECT_EQ(GetEphemOfWheel(*ev, 3), nullptr);
  EXPECT_EQ(GetEphemOfWheel(*ev, 7), &ev->Chart);
  TEphem third;
  ev->Wheel3 = &third;
  EXPECT_EQ(GetEphemOfWheel(*ev, 2), &third);
  ev->Wheel3 = nullptr;
}
