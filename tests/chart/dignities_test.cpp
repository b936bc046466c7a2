#include "chart/Dignities.h"
#include "chart/IndianTables.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

int PlanetByAbbrev(const QString& a) {
  static const QStringList names = {"Su", "Mo", "Me", "Ve", "Ma", "Ju", "Sa"};
  if (a == "NN") return 10;
  if (a == "SN") return 11;
  if (a == "-") return 31;
  return int(names.indexOf(a));
}

// William Lilly, Christian Astrology (1647), book I, "A Table of the Essential
// Dignities of the Planets according to Ptolomy": house (domicile), exaltation,
// triplicity by day and by night, terms (ruler and end degree), faces, detriment, fall.
struct LillyRow {
  const char* domicile;
  const char* exaltation;
  const char* dayTrip;
  const char* nightTrip;
  const char* terms;  // "Ju6 Ve14 ..." : ruler and the degree where its term ends
  const char* faces;
  const char* detriment;
  const char* fall;
};
const LillyRow kLilly[12] = {
    {"Ma", "Su", "Su", "Ju", "Ju6 Ve14 Me21 Ma26 Sa30", "Ma Su Ve", "Ve", "Sa"},
    {"Ve", "Mo", "Ve", "Mo", "Ve8 Me15 Ju22 Sa26 Ma30", "Me Mo Sa", "Ma", "-"},
    {"Me", "NN", "Sa", "Me", "Me7 Ju14 Ve21 Sa25 Ma30", "Ju Ma Su", "Ju", "-"},
    {"Mo", "Ju", "Ma", "Ma", "Ma6 Ju13 Me20 Ve27 Sa30", "Ve Me Mo", "Sa", "Ma"},
    {"Su", "-", "Su", "Ju", "Sa6 Me13 Ve19 Ju25 Ma30", "Sa Ju Ma", "Sa", "-"},
    {"Me", "Me", "Ve", "Mo", "Me7 Ve13 Ju18 Sa24 Ma30", "Su Ve Me", "Ju", "Ve"},
    {"Ve", "Sa", "Sa", "Me", "Sa6 Ve11 Ju19 Me24 Ma30", "Mo Sa Ju", "Ma", "Su"},
    {"Ma", "-", "Ma", "Ma", "Ma6 Ju14 Ve21 Me27 Sa30", "Ma Su Ve", "Ve", "Mo"},
    {"Ju", "SN", "Su", "Ju", "Ju8 Ve14 Me19 Sa25 Ma30", "Me Mo Sa", "Me", "-"},
    {"Sa", "Ma", "Ve", "Mo", "Ve6 Me12 Ju19 Ma25 Sa30", "Ju Ma Su", "Mo", "Ju"},
    {"Sa", "-", "Sa", "Me", "Sa6 Me12 Ve20 Ju25 Ma30", "Ve Me Mo", "Su", "-"},
    {"Ju", "Ve", "Ma", "Ma", "Ve8 Ju14 Me20 Ma26 Sa30", "Sa Ju Ma", "Me", "Me"},
};

TEST(ClassicalTables, MatchLillysTableOfEssentialDignities) {
  for (int s = 1; s <= 12; ++s) {
    SCOPED_TRACE(s);
    const LillyRow& row = kLilly[s - 1];
    const TSignDignities& d = SignDignities(s);
    EXPECT_EQ(d.domicile, PlanetByAbbrev(row.domicile));
    EXPECT_EQ(d.exaltation, PlanetByAbbrev(row.exaltation));
    EXPECT_EQ(d.dayTriplicity, PlanetByAbbrev(row.dayTrip));
    EXPECT_EQ(d.nightTriplicity, PlanetByAbbrev(row.nightTrip));
    EXPECT_EQ(d.detriment, PlanetByAbbrev(row.detriment));
    EXPECT_EQ(d.fall, PlanetByAbbrev(row.fall));
    const QStringList terms = QString(row.terms).split(' ');
    double start = (s - 1) * 30.0;
    for (int k = 0; k < 5; ++k) {
      const int ruler = PlanetByAbbrev(terms[k].left(2));
      const double end = (s - 1) * 30.0 + terms[k].mid(2).toDouble();
      EXPECT_EQ(TermBoundary(s, k + 1), end);
      EXPECT_EQ(TermRulerAt(start), ruler) << "term start " << start;
      EXPECT_EQ(TermRulerAt(end - 1e-9), ruler) << "term end " << end;
      start = end;
    }
    const QStringList faces = QString(row.faces).split(' ');
    for (int k = 0; k < 3; ++k) EXPECT_EQ(FaceRulerAt((s - 1) * 30.0 + k * 10 + 5), PlanetByAbbrev(faces[k]));
  }
}

TEST(ClassicalTables, SectLettersAndTraditionalRulers) {
  const char* sect = "dndbbndndndn";
  const int rulers[12] = {4, 3, 2, 1, 0, 2, 3, 4, 5, 6, 6, 5};
  for (int s = 1; s <= 12; ++s) {
    EXPECT_EQ(SignSectLetter(s), sect[s - 1]);
    EXPECT_EQ(TraditionalRulerOf((s - 1) * 30 + 15), rulers[s - 1]);
  }
  EXPECT_EQ(TraditionalRulerOf(315), 6);  // Aquarius: Saturn
  EXPECT_EQ(TraditionalRulerOf(345), 5);  // Pisces: Jupiter
  EXPECT_EQ(TraditionalRulerOfSign(0), 0);
  EXPECT_EQ(TraditionalRulerOfSign(13), 0);
}

TEST(RulershipLookups, FirstMatchInPointOrder) {
  RulershipTable t = DefaultRulershipTable();
  const PointSet all = AllPoints;
  struct Case {
    double x;
    int domicile, second, exaltation, detriment, fall;
  };
  // Default table: traditional rulers first, Uranus, Neptune, Pluto on
  // Aquarius, Pisces, Scorpio (Mars's and Saturn's second signs stay theirs).
  const Case cases[] = {
      {5, 4, 31, 0, 3, 6},       // Aries
      {35, 31, 3, 1, 9, 31},     // Taurus: Venus second; detriment by Scorpio → Pluto first
      {65, 31, 2, 10, 5, 11},    // Gemini: the south node is exalted in Sagittarius
      {95, 1, 31, 5, 6, 4},      // Cancer: Capricorn has only a second domicile (Saturn)
      {125, 0, 31, 31, 6, 31},   // Leo
      {155, 2, 31, 2, 8, 3},     // Virgo: Neptune is Pisces's first domicile
      {185, 3, 31, 6, 4, 0},     // Libra
      {215, 9, 4, 31, 3, 1},     // Scorpio: Pluto first, Mars second
      {245, 5, 31, 11, 2, 10},   // Sagittarius: Gemini has Mercury as second domicile
      {275, 31, 6, 4, 1, 5},     // Capricorn
      {305, 6, 31, 31, 0, 31},   // Aquarius: Saturn before Uranus
      {335, 8, 5, 3, 2, 2},      // Pisces: Neptune first, Jupiter second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(DomicileRulerOf(c.x, t), c.domicile);
    EXPECT_EQ(SecondDomicileRulerOf(c.x, t), c.second);
    EXPECT_EQ(ExaltationRulerOf(c.x, t, all), c.exaltation);
    EXPECT_EQ(DetrimentRulerOf(c.x, t, false), c.detriment);
    EXPECT_EQ(DetrimentRulerOf(c.x, t, true), 31);
    EXPECT_EQ(FallRulerOf(c.x, t), c.fall);
  }
  // A table where Mars and Pluto both take Scorpio as first domicile answers the lower number.
  t[4] = {8, 1, 10};
  EXPECT_EQ(DomicileRulerOf(215, t), 4);
  // The exaltation look-up skips inactive points; the fall look-up does not.
  EXPECT_EQ(ExaltationRulerOf(5, t, all & ~PointSetOf({0})), 31);
  EXPECT_EQ(FallRulerOf(185, t), 0);
  EXPECT_EQ(ExaltationRulerOfSign(7.0, t, all), 6);
}

TEST(RulershipLookups, DignityCodesAndAlmutenScores) {
  const RulershipTable t = DefaultRulershipTable();
  struct Case {
    int point;
    double x;
    TDignityCode code;
  };
  const Case cases[] = {
      {0, 130, dcDomicile},       {0, 10, dcExaltation}, {0, 190, dcFall},       {0, 310, dcDetriment},
      {2, 70, dcSecondDomicile},  {2, 160, dcDomicile},  {4, 280, dcExaltation}, {5, 100, dcExaltation},
      {6, 10, dcFall},            {3, 100, dcNone},
  };
  for (const Case& c : cases) EXPECT_EQ(EssentialDignityCode(c.point, c.x, t, AllPoints, false), c.code) << c.x;
  EXPECT_EQ(EssentialDignityCode(0, 310, t, AllPoints, true), dcNone);
  // Mercury at 15° Virgo: domicile 5, exaltation 4, day triplicity (Venus) no,
  // term (Venus 7-13, Jupiter 13-18) no, face (Venus 10-20) no.
  EXPECT_EQ(AlmutenScore(2, 165, false), 9);
  // Sun at 1° Aries: exaltation 4, day triplicity 3, face (Mars) no, term Jupiter no.
  EXPECT_EQ(AlmutenScore(0, 1, false), 7);
  // Every fire triplicity ruler counts with all triplicities: Jupiter at 1° Aries: triplicity 3 + term 2.
  EXPECT_EQ(AlmutenScore(5, 1, true), 5);
  EXPECT_EQ(AlmutenScore(5, 1, false), 2);
  EXPECT_EQ(AlmutenScore(5, 1, false, true), 5);
  const int houseScores[12] = {12, 6, 3, 9, 7, 1, 10, 4, 5, 11, 8, 2};
  for (int h = 1; h <= 12; ++h) EXPECT_EQ(AlmutenHouseScore(h), houseScores[h - 1]);
}

TEST(SignArithmetic, SignCountAndDials) {
  EXPECT_EQ(SignCount(125, 5), 9);  // Leo to Aries
  EXPECT_EQ(SignCount(5, 5), 1);
  struct Case {
    double x, dial90;
  };
  const Case cases[] = {{0, 90}, {40, 250}, {359, 86}, {190, 130}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Dial90Of(c.x), c.dial90) << c.x;
  EXPECT_DOUBLE_EQ(Dial45Of(100), 10);
  EXPECT_EQ(SignNumberOf(360), 1);
  EXPECT_EQ(SignNumberOf(-0.5), 12);
}

TEST(IndianTables, RelationsAndOrders) {
  // Compound relation (Parashara): natural friend + temporary friend = great friend, etc.
  EXPECT_EQ(CompoundRelation(2, 2), 0);
  EXPECT_EQ(CompoundRelation(1, 2), 1);
  EXPECT_EQ(CompoundRelation(0, 2), 2);
  EXPECT_EQ(CompoundRelation(1, 0), 3);
  EXPECT_EQ(CompoundRelation(0, 0), 4);
  // Sun and Moon are natural friends; Moon in the 2nd sign from the Sun is a temporary friend.
  EXPECT_EQ(PlanetPairRelationOf(0, 1, 10, 40), 0);
  EXPECT_EQ(PlanetPairRelationOf(0, 1, 10, 10), 2);  // same sign: temporary enemy
  EXPECT_EQ(PlanetPairRelationOf(0, 6, 10, 130), 4);  // Saturn: natural enemy, 5th sign
  EXPECT_EQ(PlanetPairRelationOf(0, 7, 10, 40), 2);
  EXPECT_EQ(CompactPointIndex(10), 7);
  EXPECT_EQ(ExpandPointIndex(7), 10);
  EXPECT_EQ(CompactPointIndex(7), 7);
  EXPECT_EQ(CompactPointIndex(16), 8);
  for (int p : {0, 5, 22, 23, 30}) {
    EXPECT_EQ(IndianOrderPoint(p, false), p);
    EXPECT_EQ(IndianOrderPlanet(p, false), p);
  }
  EXPECT_EQ(IndianOrderPoint(0, true), 16);
  EXPECT_EQ(IndianOrderPointShort(0, true), 16);
  EXPECT_EQ(IndianOrderPointShort(15, true), 15);
  EXPECT_EQ(IndianOrderPlanet(0, true), 0);
  EXPECT_EQ(IndianOrderPlanet(2, true), 4);
  EXPECT_EQ(IndianOrderPoint(23, true), 23);
  EXPECT_TRUE(IsInMoolatrikona(0, 130));
  EXPECT_FALSE(IsInMoolatrikona(0, 141));
  EXPECT_FALSE(IsInMoolatrikona(7, 130));
}

}  // namespace
