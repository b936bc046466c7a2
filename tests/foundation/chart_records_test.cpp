#include "foundation/ChartRecords.h"
#include "foundation/LegacyPointSets.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ChartRecords, NewRecordAndCopyRule) {
  const TVariables saved = Vars;
  Vars.EventsYear = 2031;
  Vars.UsedDomification = 15;
  auto a = std::make_unique<TEphem>();
  Vars = saved;
  EXPECT_EQ(a->EventsYear, 2031);
  EXPECT_TRUE(a->HouseMode15);
  for (const TPointEntry& p : a->Points) {
    EXPECT_EQ(p.ListCode, 4);
    EXPECT_EQ(p.Longitude, 0.0);
    EXPECT_FALSE(p.Computed);
  }
  EXPECT_EQ(a->UranianList[7].Index, 7);
  EXPECT_EQ(a->UranianList[7].ListCode, 1);
  EXPECT_EQ(a->ExtraList2[2].ListCode, 2);
  EXPECT_EQ(a->ExtraList2[0].ListCode, 0);
  EXPECT_EQ(a->ExtraList3[9].Index, 9);

  a->Points[P_Moon].Longitude = 123.5;
  a->Points[P_Moon].Computed = true;
  a->Date.SetJjulien(2451545.0);
  a->Label = "natal";
  a->States[3].StateText = "fort";
  a->Health.Text = "source health";
  a->Scratch[0] = 7;
  a->MarkedPoint = 12;
  a->HelioView = true;

  auto b = std::make_unique<TEphem>();
  b->Health.Text = "kept";
  b->Scratch[0] = 9;
  b->MarkedPoint = 31;
  *b = *a;
  EXPECT_DOUBLE_EQ(b->Points[P_Moon].Longitude, 123.5);
  EXPECT_TRUE(b->Points[P_Moon].Computed);
  EXPECT_DOUBLE_EQ(b->Date.Jjulien(), 2451545.0);
  EXPECT_EQ(b->Label, "natal");
  EXPECT_EQ(b->States[3].StateText, "fort");
  EXPECT_EQ(b->Health.Text, "kept");
  EXPECT_EQ(b->Scratch[0], 9);
  EXPECT_EQ(b->MarkedPoint, 31);
  EXPECT_FALSE(b->HelioView);

  // A copy made fresh starts its uncopied fields from a new record.
  TEphem c(*a);
  EXPECT_EQ(c.MarkedPoint, 0);
  EXPECT_TRUE(c.Health.Text.isEmpty());
  EXPECT_EQ(c.Label, "natal");
}

TEST(ChartRecords, AspectStrengthNeverNegative) {
  TAsp asp;
  asp.SetStrength(-3.5);
  EXPECT_EQ(asp.Strength, 0.0);
  asp.SetStrength(87);
  EXPECT_EQ(asp.Strength, 87.0);
}

TEST(ChartRecords, TrueDateAssignTakesThePlaceRecord) {
  TTrueDate a;
  EXPECT_EQ(a.SpecialZone, -24.0);
  EXPECT_EQ(a.TrueJulDay, 0.0);
  tcity paris{"Paris", 7, 48.85, 2.35, "Ile-de-France", 1, 35, 1, "Europe/Paris"};
  a.SetCity(paris);
  a.PlaceLatitude = 10;  // computed elsewhere than the named city
  a.SetJjulien(2451545.25);
  a.TrueJulDay = 2451545.2;
  TTrueDate b;
  b.Assign(&a);
  EXPECT_EQ(b.City(), paris);
  EXPECT_DOUBLE_EQ(b.PlaceLatitude, 48.85);
  EXPECT_DOUBLE_EQ(b.TrueJulDay, 2451545.2);
  EXPECT_DOUBLE_EQ(b.Jjulien(), 2451545.25);
  TJulianDate plain;
  plain.SetJjulien(2400000.5);
  b.Assign(&plain);
  EXPECT_DOUBLE_EQ(b.Jjulien(), 2400000.5);
  EXPECT_EQ(b.City(), paris);
}

// Old layout of 40 points: 0..12, Priapus at 21... the mapping widens to 44.
TEST(ChartRecords, WideningOfTheOlderPointLayout) {
  std::array<uint8_t, PointCount> bytes{};
  for (int i = 0; i < 40; ++i) bytes[i] = uint8_t(100 + i);
  WidenPointBytes(bytes);
  struct Case { int newPoint, oldPoint; };
  const Case cases[] = {{0, 0},   {12, 12}, {13, 12}, {14, 12}, {15, 13}, {22, 20}, {23, 21},
                        {24, 23}, {25, 23}, {26, 22}, {27, 23}, {43, 39}};
  for (const Case& c : cases) EXPECT_EQ(bytes[c.newPoint], 100 + c.oldPoint) << c.newPoint;

  std::array<TPointTriple, 33> triples{};
  for (int i = 0; i < 33; ++i) triples[i] = {i, i, i};
  WidenPointTriples(triples);
  EXPECT_EQ(triples[26].a, 22);
  EXPECT_EQ(triples[31].a, 27);
  EXPECT_EQ(triples[14].a, 12);

  std::bitset<48> old;
  old[12] = true;
  old[22] = true;
  const std::bitset<48> wide = WidenPointSet(old);
  EXPECT_TRUE(wide[12] && wide[13] && wide[14] && wide[26]);
  EXPECT_EQ(wide.count(), 4u);
}

// The transit settings' legacy numbering maps by GlyphBodyIndex: no copies into the true
// and corrected Priapus, copies of the one Black Moon only in the switch arrays.
TEST(ChartRecords, WideningOfTheLegacyTransitPointSets) {
  std::array<uint8_t, 6> set{};
  for (int old : {0, 12, 13, 21, 22, 39}) set[old / 8] |= uint8_t(1u << (old % 8));
  WidenLegacyPointSet(set);
  std::bitset<48> bits;
  for (int n = 0; n < 48; ++n) bits[n] = (set[n / 8] >> (n % 8)) & 1u;
  std::bitset<48> expected;
  for (int n : {0, 12, 15, 23, 26, 43}) expected[n] = true;
  EXPECT_EQ(bits, expected);

  std::array<uint8_t, PointCount> flags{};
  for (int i = 0; i < 43; ++i) flags[i] = uint8_t(100 + i);
  WidenLegacyPointFlags(flags);
  struct Case { int point, value; };
  const Case cases[] = {{0, 100}, {12, 112}, {13, 112}, {14, 112}, {15, 113}, {23, 121},
                        {24, 0},  {25, 0},   {26, 122}, {43, 139}};
  for (const Case& c : cases) EXPECT_EQ(flags[c.point], c.value) << c.point;
}

}  // namespace
