// The Arabic parts of a chart from the formula files, as the information panel and
// the parts window read them.
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "tools/ArabicParts.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kBar = QString(QChar(0x00A6));

class ArabicPartsTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    ComputeParisChart2000(chart);
  }
  // The parts of a formula file made of these lines.
  TCalcParts PartsOf(const QStringList& lines) {
    const QString file = dir.filePath(QStringLiteral("test_partsD.cnf"));
    EXPECT_TRUE(WriteTextFile(file, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return TCalcParts(chart, file, true);
  }
  double Lon(int p) { return chart.GetLongitude(p); }
  static double Mod(double x) { return std::fmod(std::fmod(x, 360.0) + 360.0, 360.0); }

  QTemporaryDir dir;
  TAstroEvent chart;
};

TEST_F(ArabicPartsTest, FormulasOfEveryOperandForm) {
  struct Case {
    QString formula;
    std::array<int, 3> points;
    double expected;  // computed from the chart's own longitudes below
    bool textsFilled;
  };
  const Case cases[] = {
      {"C1+P1-P0", {32, 1, 0}, Mod(Lon(32) + Lon(1) - Lon(0)), true},
      {"P16+P1-P0", {16, 1, 0}, Mod(Lon(16) + Lon(1) - Lon(0)), true},
      {"16+1-0", {16, 1, 0}, Mod(Lon(16) + Lon(1) - Lon(0)), false},
      {"p16+p1-p0", {16, 1, 0}, Mod(Lon(16) + Lon(1) - Lon(0)), true},
      {"P0+30.5°-P0", {0, kPartNoPoint, 0}, 30.5, true},
      {"P0+12°30-P0", {0, kPartNoPoint, 0}, 12.0, true},
      {"P0+abc°-P0", {0, kPartNoPoint, 0}, 0.0, true},
      {"P0+360°-P1", {0, kPartNoPoint, 1}, Mod(Lon(0) + 360.0 - Lon(1)), true},  // the whole circle is still a degree of it
      {"P1+0°-P1", {1, kPartNoPoint, 1}, 0.0, true},
      {"P6+C8-P1", {6, 39, 1}, Mod(Lon(6) + Lon(39) - Lon(1)), true},
      // Two terms: the third is left out and adds nothing.
      {"P16+P1", {16, 1, kPartNoTerm}, Mod(Lon(16) + Lon(1)), true},
      // Any operator but "+" subtracts.
      {"P16-P1-P0", {16, 1, 0}, Mod(Lon(16) - Lon(1) - Lon(0)), true},
  };
  for (const Case& c : cases) {
    const TCalcParts parts = PartsOf({"Essai" + kBar + "essai" + kBar + c.formula});
    ASSERT_TRUE(parts.Ok()) << qPrintable(c.formula) << " " << qPrintable(parts.Error());
    ASSERT_EQ(parts.Parts.size(), 1u);
    const Tpart& part = parts.Parts[0];
    EXPECT_EQ(part.Points, c.points) << qPrintable(c.formula);
    EXPECT_NEAR(part.Longitude, c.expected, 1e-9) << qPrintable(c.formula);
    EXPECT_EQ(!part.OperandTexts[0].isEmpty(), c.textsFilled) << qPrintable(c.formula);
  }
}

TEST_F(ArabicPartsTest, PartsReferToPartsAbove) {
  const TCalcParts parts = PartsOf({
      "Base" + kBar + "BASE" + kBar + "P0+10°-P0",
      "Suivante" + kBar + "suite" + kBar + "base+5°-ulterieur",  // small letters find BASE; a later name adds 0
      "Ultérieur" + kBar + "ulterieur" + kBar + "P0+1°-P0",
      "Père" + kBar + "pere" + kBar + "P0+2°-P0",
      "Fils" + kBar + "fils" + kBar + "pere+0°-P0",  // a name starting with P is a name, not a point
  });
  ASSERT_TRUE(parts.Ok()) << qPrintable(parts.Error());
  ASSERT_EQ(parts.Parts.size(), 5u);
  EXPECT_NEAR(parts.Parts[1].Longitude, 15.0, 1e-9);
  EXPECT_EQ(parts.Parts[1].Points, (std::array<int, 3>{kPartNoPoint, kPartNoPoint, 0}));
  EXPECT_NEAR(parts.Parts[4].Longitude, Mod(2.0 - Lon(0)), 1e-9);
}

TEST_F(ArabicPartsTest, LinesAndLimitsOfTheFile) {
  // A line with a single separator is no part and takes no index.
  const TCalcParts three = PartsOf({"Un" + kBar + "un" + kBar + "P16+P1-P0", "Deux" + kBar + "P16+P0-P1",
                                    "Trois" + kBar + "trois" + kBar + "C1+P0-P1" + kBar + "ignored"});
  ASSERT_EQ(three.Parts.size(), 2u);
  EXPECT_EQ(three.Parts[1].Name, QStringLiteral("Trois"));
  EXPECT_EQ(three.PartsUsingPoint(1), (std::vector<int>{0, 1}));
  EXPECT_EQ(three.PartsUsingPoint(32), (std::vector<int>{1}));
  EXPECT_TRUE(three.PartsUsingPoint(5).empty());

  QStringList many;
  for (int i = 0; i < 250; ++i) many << QStringLiteral("P%1").arg(i) + kBar + QStringLiteral("x%1").arg(i) + kBar + "P16+P1-P0";
  EXPECT_EQ(PartsOf(many).Parts.size(), size_t(TCalcParts::kMaxParts));
}

TEST_F(ArabicPartsTest, AnUnreadableLineNamesItselfAndTheOthersAreComputed) {
  const QString formulas[] = {"Cx+P1-P0", "P1.5+P1-P0", "12.5+P1-P0", "+P1-P0", "P1++P0", "P16+P1-",
                              "P50+P1-P0", "C13+P1-P0", "M0+P1-P0", "P16",
                              // Degree values beyond the circle: their sum is no longitude.
                              "1e308°+1e308°-P0", "P0+1e308°+1e308°", "P0+360.5°-P0", "P0+99999999999999999999°-P1"};
  for (const QString& formula : formulas) {
    const TCalcParts parts = PartsOf({"Bon" + kBar + "bon" + kBar + "P16+P1-P0", "Mauvais" + kBar + "m" + kBar + formula,
                                      "Apres" + kBar + "apres" + kBar + "P16+P0-P1"});
    EXPECT_FALSE(parts.Ok()) << qPrintable(formula);
    ASSERT_EQ(parts.Parts.size(), size_t(3)) << qPrintable(formula);
    EXPECT_TRUE(parts.Parts[0].IsValid());
    EXPECT_NEAR(parts.Parts[0].Longitude, Mod(Lon(16) + Lon(1) - Lon(0)), 1e-9);
    EXPECT_FALSE(parts.Parts[1].IsValid()) << qPrintable(formula);
    EXPECT_TRUE(parts.Parts[1].Error.contains(formula)) << qPrintable(parts.Parts[1].Error);
    EXPECT_TRUE(parts.Parts[1].Error.contains(QStringLiteral("2"))) << qPrintable(parts.Parts[1].Error);
    EXPECT_EQ(parts.Parts[1].Name, QStringLiteral("Mauvais"));
    EXPECT_TRUE(parts.Parts[2].IsValid());
    EXPECT_NEAR(parts.Parts[2].Longitude, Mod(Lon(16) + Lon(0) - Lon(1)), 1e-9);
    EXPECT_TRUE(parts.Error().contains(formula)) << qPrintable(parts.Error());
    // The unreadable part is built on no point.
    EXPECT_EQ(parts.PartsUsingPoint(1), std::vector<int>({0, 2})) << qPrintable(formula);
  }
  // A part that names an unreadable one cannot be computed either, and says so.
  const TCalcParts chained = PartsOf({"Mauvais" + kBar + "m" + kBar + "P1++P0", "Suite" + kBar + "s" + kBar + "m+P1-P0"});
  ASSERT_EQ(chained.Parts.size(), size_t(2));
  EXPECT_FALSE(chained.Parts[1].IsValid());
  EXPECT_TRUE(chained.Parts[1].Error.contains(QStringLiteral("m+P1-P0")));
  const TCalcParts missing(chart, dir.filePath(QStringLiteral("none.cnf")), true);
  EXPECT_FALSE(missing.Ok());
  EXPECT_TRUE(missing.Parts.empty());
}

// The configuration's own files, installed from the program's defaults on first
// use: Fortune by day is Ascendant + Moon - Sun, by night Ascendant + Sun - Moon.
// Reference: swetest 2.10.03, Placidus at Paris (48.8566 N, 2.3522 E), within 1e-5°.
TEST_F(ArabicPartsTest, FortuneByDayAndByNightFromTheDefaultFiles) {
  const QString keptConfig = AppSettings().ConfigFilename;
  AppSettings().ConfigFilename = QStringLiteral("ArabicPartsTestConfig.cfgo2");
  const auto removeFiles = [] {
    QFile::remove(TCalcParts::PartsFileName(true));
    QFile::remove(TCalcParts::PartsFileName(false));
  };
  removeFiles();
  Vars.CalcNightFortuna = true;
  struct Case {
    const char* time;
    bool night;
  };
  for (const Case c : {Case{"12:00", false}, Case{"0:00", true}}) {
    for (const int lang : {int(LangFrench), int(LangEnglish)}) {
      SetLanguage(lang);
      removeFiles();
      const double hour = c.night ? 0.0 : 12.0;
      ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522),
                     swe_julday(2000, 1, 1, hour, SE_GREG_CAL));
      const QList<double> v = SwetestNumbers({"-b1.1.2000", QStringLiteral("-ut") + c.time, "-p01", "-fl",
                                              "-house2.3522,48.8566,P"});
      ASSERT_GE(v.size(), 15);
      const double sun = v[0], moon = v[1], asc = v[14];
      const TCalcParts parts(chart);
      ASSERT_TRUE(parts.Ok()) << qPrintable(parts.Error());
      EXPECT_EQ(parts.IsDay, !c.night);
      ASSERT_GE(parts.Parts.size(), 14u);
      const Tpart& fortune = parts.Parts[0];
      const double expected = c.night ? asc + sun - moon : asc + moon - sun;
      EXPECT_LT(ArcBetween(fortune.Longitude, Mod(expected)), 1e-5) << c.time;
      // Spirit is Fortune mirrored about the Ascendant.
      EXPECT_LT(ArcBetween(parts.Parts[1].Longitude, Mod(2 * asc - expected)), 1e-5) << c.time;
      // The chart's own Part of Fortune agrees.
      EXPECT_LT(ArcBetween(fortune.Longitude, chart.GetLongitude(15)), 1e-9) << c.time;
    }
  }
  removeFiles();
  SetLanguage(LangFrench);
  AppSettings().ConfigFilename = keptConfig;
}

}  // namespace
