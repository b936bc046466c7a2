// Rulers of a zodiac degree and the year lengths, against published tables and formulas.

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/DegreeDignities.h"
#include "chart/YearLengths.h"
#include "foundation/ChartRecordsUnit.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <memory>
#include <set>

namespace {

int Planet(const QString& a) {
  static const QStringList names = {"Su", "Mo", "Me", "Ve", "Ma", "Ju", "Sa"};
  return a == "-" ? 31 : int(names.indexOf(a));
}

// Terms written "Ju6 Ve12 ...": ruler and the degree of the sign where its term ends.
struct TermCase {
  int ruler;
  int start, end;
};
std::vector<TermCase> Terms(const char* text) {
  std::vector<TermCase> out;
  int start = 0;
  for (const QString& t : QString::fromLatin1(text).split(' ')) {
    const int end = t.mid(2).toInt();
    out.push_back({Planet(t.left(2)), start, end});
    start = end;
  }
  return out;
}

// The Egyptian terms: Ibn Ezra, The Beginning of Wisdom, ch. 2 (the same
// table as Dorotheus and Vettius Valens), one line per sign from Aries, with the
// program's two differences: Leo's first term ends at 7 (Ibn Ezra: 6) and the last
// term of Aquarius is Jupiter's (Ibn Ezra: Saturn's).
const char* const kEgyptianTerms[12] = {
    "Ju6 Ve12 Me20 Ma25 Sa30", "Ve8 Me14 Ju22 Sa27 Ma30", "Me6 Ju12 Ve17 Ma24 Sa30", "Ma7 Ve13 Me19 Ju26 Sa30",
    "Ju7 Ve11 Sa18 Me24 Ma30", "Me7 Ve17 Ju21 Ma28 Sa30", "Sa6 Me14 Ju21 Ve28 Ma30", "Ma7 Ve11 Me19 Ju24 Sa30",
    "Ju12 Ve17 Me21 Sa26 Ma30", "Me7 Ju14 Ve22 Sa26 Ma30", "Me7 Ve13 Ju20 Ma25 Ju30", "Ve12 Ju16 Me19 Ma28 Sa30",
};
// Ptolemy's terms as William Lilly prints them, Christian Astrology (1647), p. 104.
const char* const kPtolemyTerms[12] = {
    "Ju6 Ve14 Me21 Ma26 Sa30", "Ve8 Me15 Ju22 Sa26 Ma30", "Me7 Ju14 Ve21 Sa25 Ma30", "Ma6 Ju13 Me20 Ve27 Sa30",
    "Sa6 Me13 Ve19 Ju25 Ma30", "Me7 Ve13 Ju18 Sa24 Ma30", "Sa6 Ve11 Ju19 Me24 Ma30", "Ma6 Ju14 Ve21 Me27 Sa30",
    "Ju8 Ve14 Me19 Sa25 Ma30", "Ve6 Me12 Ju19 Ma25 Sa30", "Sa6 Me12 Ve20 Ju25 Ma30", "Ve8 Ju14 Me20 Ma26 Sa30",
};
// Domiciles and exaltations (Ptolemy, Tetrabiblos I.17 and I.19); triplicity
// rulers by day and night after Dorotheus of Sidon (Carmen Astrologicum I.1),
// and after Ptolemy as Lilly gives them (Mars for the watery signs by day and night).
const char* const kDomicile[12] = {"Ma", "Ve", "Me", "Mo", "Su", "Me", "Ve", "Ma", "Ju", "Sa", "Sa", "Ju"};
const char* const kExaltation[12] = {"Su", "Mo", "-", "Ju", "-", "Me", "Sa", "-", "-", "Ma", "-", "Ve"};
const char* const kDorotheanDayNight[4][2] = {{"Su", "Ju"}, {"Ve", "Mo"}, {"Sa", "Me"}, {"Ve", "Ma"}};
const char* const kLillyDayNight[4][2] = {{"Su", "Ju"}, {"Ve", "Mo"}, {"Sa", "Me"}, {"Ma", "Ma"}};
// The faces (decans) as Lilly lists them, three per sign from Aries.
const char* const kFaces =
    "Ma Su Ve Me Mo Sa Ju Ma Su Ve Me Mo Sa Ju Ma Su Ve Me Mo Sa Ju Ma Su Ve Me Mo Sa Ju Ma Su Ve Me Mo Sa Ju Ma";

class DegreeDignities : public ::testing::Test {
 protected:
  void SetUp() override { kept = std::make_unique<TVariables>(Vars); }
  void TearDown() override {
    Vars = *kept;
    ForgetDegreeRulerTable();
  }
  // Checks every term of every sign (inside each term and at its two ends) against a table.
  void CheckTable(const char* const terms[12], const char* const dayNight[4][2]) {
    const QStringList faces = QString::fromLatin1(kFaces).split(' ');
    for (int s = 0; s < 12; ++s) {
      for (const TermCase& t : Terms(terms[s])) {
        for (const bool night : {false, true}) {
          const double x = 30.0 * s + t.start + 0.5;
          const TDignities d = DignitiesOfDegree(x, night);
          EXPECT_EQ(d.Term, t.ruler) << x;
          EXPECT_EQ(d.Domicile, Planet(kDomicile[s])) << x;
          EXPECT_EQ(d.Exaltation, Planet(kExaltation[s])) << x;
          EXPECT_EQ(d.Triplicity, Planet(dayNight[s % 4][night ? 1 : 0])) << x;
          EXPECT_EQ(d.Face, Planet(faces[int(x / 10)])) << x;
        }
      }
    }
  }
  std::unique_ptr<TVariables> kept;
};

TEST_F(DegreeDignities, BuiltInTablesAreIbnEzrasDignities) {
  Vars.DignitiesMethod = 0;
  CheckTable(kEgyptianTerms, kDorotheanDayNight);
  // A boundary degree belongs to the earlier term: 6 Aries is Jupiter's, 6.5 Venus's.
  EXPECT_EQ(DignitiesOfDegree(6.0, false).Term, 5);
  EXPECT_EQ(DignitiesOfDegree(6.5, false).Term, 3);
  EXPECT_EQ(DignitiesOfDegree(126.5, false).Term, 5);  // 6.5 Leo: still Jupiter's, to 7
  EXPECT_EQ(DignitiesOfDegree(127.5, false).Term, 3);  // then Venus's
  EXPECT_EQ(DignitiesOfDegree(329.0, false).Term, 5);  // the last term of Aquarius is Jupiter's
}

TEST_F(DegreeDignities, AlmutenCollectsTheWeightsOfTheFiveRulers) {
  Vars.DignitiesMethod = 0;
  // 15 Aries by day: Sun exaltation 4 + triplicity 3 + face 1 = 8 against Mars's 5.
  const TDignities day = DignitiesOfDegree(15.0, false);
  EXPECT_EQ(day.Triplicity, 0);
  EXPECT_EQ(day.Face, 0);
  EXPECT_EQ(day.Term, 2);
  EXPECT_EQ(day.Almuten, 0);
  EXPECT_EQ(day.CoAlmuten, 31);
  // By night Jupiter holds the triplicity: Sun 4 + 1 = 5 ties with Mars's domicile 5.
  const TDignities night = DignitiesOfDegree(15.0, true);
  EXPECT_EQ(night.Triplicity, 5);
  EXPECT_EQ((std::set<int>{night.Almuten, night.CoAlmuten}), (std::set<int>{0, 4}));
  // 5 Taurus by day: Venus domicile 5 + triplicity 3 + term 2 = 10, nobody else close.
  const TDignities taurus = DignitiesOfDegree(35.0, false);
  EXPECT_EQ(taurus.Almuten, 3);
  EXPECT_EQ(taurus.CoAlmuten, 31);
  // The order of tied points is the same every time.
  for (int i = 0; i < 3; ++i) {
    const TDignities again = DignitiesOfDegree(15.0, true);
    EXPECT_EQ(again.Almuten, night.Almuten);
    EXPECT_EQ(again.CoAlmuten, night.CoAlmuten);
  }
}

TEST_F(DegreeDignities, PtolemysTableComesFromTheLanguageFolder) {
  Vars.DignitiesMethod = 1;
  ForgetDegreeRulerTable();  // read lazily from the base folder's "maitres.csv"
  CheckTable(kPtolemyTerms, kLillyDayNight);
  // Both shipped editions carry the same table.
  const QString src = qEnvironmentVariable("MYREL_SOURCE_DIR");
  ASSERT_FALSE(src.isEmpty());
  for (const char* lang : {"FR", "EN"}) {
    ASSERT_TRUE(LoadDegreeRulerTable(src + "/resources/" + lang + "/maitres.csv")) << lang;
    CheckTable(kPtolemyTerms, kLillyDayNight);
  }
}

TEST_F(DegreeDignities, UserTableRowsFacesAndFaults) {
  Vars.DignitiesMethod = 1;
  QTemporaryDir dir;
  const QString path = dir.filePath("maitres.csv");
  auto write = [&](const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // Row 0 covers 0..10 by day, row 60 the same by night; their face column (1) is ignored.
  QByteArray rows;
  for (int n = 0; n < 120; ++n) {
    if (n == 0) rows += "0\t0\t10\t4\t0\t6\t2\t1\t99\r\n";
    else if (n == 60) rows += "60\t0\t10\t4\t0\t5\t6\t1\r\n";
    else rows += "\n";
  }
  write(rows);
  ASSERT_TRUE(LoadDegreeRulerTable(path));
  const TDignities day = DignitiesOfDegree(5.0, false);
  EXPECT_EQ(day.Domicile, 4);
  EXPECT_EQ(day.Triplicity, 6);
  EXPECT_EQ(day.Term, 2);
  EXPECT_EQ(day.Face, 4);  // Chaldean: the first decan of Aries is Mars's
  EXPECT_EQ(DignitiesOfDegree(5.0, true).Term, 6);
  // The last degree of a row is excluded, and a degree no row covers has no rulers.
  const TDignities outside = DignitiesOfDegree(10.0, false);
  EXPECT_EQ(outside.Domicile, 31);
  EXPECT_EQ(outside.Term, 31);
  EXPECT_EQ(outside.Face, 4);

  write("0\t0\tten\t4\n");
  EXPECT_FALSE(LoadDegreeRulerTable(path));
  EXPECT_EQ(DignitiesOfDegree(5.0, false).Domicile, 31);
}

TEST_F(DegreeDignities, PointsTakeTheSectOfTheirChart) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  SetUpStandardChartOptions();
  Vars.DignitiesMethod = 0;
  Vars.Maitrises = DefaultRulershipTable();
  const tcity paris = TestPlace(QStringLiteral("Paris"), 48.85, 2.35);
  for (const double hour : {12.0, 0.0}) {
    TAstroEvent ev;
    const double jd = swe_julday(2000, 6, 10, hour, SE_GREG_CAL);
    ComputeChartAt(ev, paris, jd);
    Vars.CalcNightFortuna = false;  // the sect of a degree does not depend on this option
    const bool night = hour == 0.0;
    ASSERT_EQ(IsNightChartForced(ev), night);
    TDignities d;
    DignitiesOfDegree(ev, d, 15.0);
    EXPECT_EQ(d.Triplicity, night ? 5 : 0);
    DignitiesOfPoint(ev, 0, d);  // the Sun in Gemini: air triplicity
    EXPECT_EQ(d.Domicile, 2);
    EXPECT_EQ(d.Triplicity, night ? 2 : 6);
  }
}

// Newcomb's tropical year, 365.24219879 - 0.00000614 T days (T in Julian
// centuries from 1900 January 0.5), the formula the program uses; 1e-9 day.
TEST(YearLengths, FormulasAndChoice) {
  struct Case {
    double jd, tropical, sidereal;
  };
  const Case cases[] = {
      {2415020.0, 365.242198781, 365.25636273},
      {2451545.0, 365.242192643, 365.25636260300},
      {2378495.0, 365.242204919, 365.25636285700},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TropicalYearLength(c.jd), c.tropical, 1e-9);
    EXPECT_NEAR(SiderealYearLength(c.jd), c.sidereal, 1e-9);
    EXPECT_EQ(YearLengthAt(c.jd), TropicalYearLength(c.jd));
  }
  EXPECT_NEAR(TropicalYearLength(2415020.0), 365.24219879, 1e-8);
  const int kept = VazDaysByYear;
  VazDaysByYear = 1;
  EXPECT_EQ(YearLength(2451545.0), TropicalYearLength(2451545.0));
  VazDaysByYear = 2;
  EXPECT_EQ(YearLength(2451545.0), SiderealYearLength(2451545.0));
  for (int other : {0, 3, -1}) {
    VazDaysByYear = other;
    EXPECT_EQ(YearLength(2451545.0), 365.25);
  }
  VazDaysByYear = kept;
}

TEST(YearLengths, PrecessionCorrectionFollowsTheReturnZodiac) {
  const TVariables kept = Vars;
  struct Case {
    int mode;
    bool sidereal, on;
    int modeAfter;
  };
  const Case cases[] = {{0, true, false, 0}, {1, false, true, 1}, {2, false, false, 2},
                        {2, true, true, 2},  {5, true, true, 2},  {7, false, false, 2}};
  for (const Case& c : cases) {
    Vars.ZodUsedRSRL = c.mode;
    Vars.Opts[0] = c.sidereal;
    EXPECT_EQ(PrecessionCorrectionOn(), c.on) << c.mode;
    EXPECT_EQ(Vars.ZodUsedRSRL, c.modeAfter);
  }
  Vars = kept;
}

}  // namespace
