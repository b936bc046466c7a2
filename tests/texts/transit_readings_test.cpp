// The readings of one aspect, of a transit chart and of a synastry on the program's
// corpus: the stored numbering of the pair texts, the aspect page's heading and
// substitute note, the transit page's sections.
#include "calculators/CalcHoraire.h"
#include "chart/AspectTypes.h"
#include "chart/ChartRoutines.h"
#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "analysis/Analyse.h"
#include "texts/InterpAspects.h"
#include "texts/InterpTransits.h"
#include "texts/TextServices.h"

#include "readings_fixture.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <set>

namespace {

class TransitReadingsTest : public TReadingServicesTest {
protected:
  void SetUp() override {
    SetLanguage(LangFrench);
    TReadingServicesTest::SetUp();
    natal = std::make_unique<TAstroEvent>();
    natal->Chart.Names[D_nom] = QStringLiteral("Isabelle Martin");
    natal->Chart.Sex = 1;
    ComputeParisChart2000(*natal);
  }
  // The transit chart of a moment over the natal chart, as the transit list opens it.
  std::unique_ptr<TAstroEvent> TransitChart(double jd) {
    auto t = std::make_unique<TAstroEvent>();
    t->LoadEphems(&natal->Chart, &natal->Chart, nullptr, nullptr, nullptr);
    HoraryChartAt(*t, jd);
    return t;
  }
  static QString Page(const QString& pathOrUrl) {
    const QString path = pathOrUrl.startsWith(QLatin1String("file:")) ? FileUrlToPath(pathOrUrl) : pathOrUrl;
    return DecodeHtmlRefs(LoadFileToStr(path));
  }
  static QString Text(const char* key) { return DecodeHtmlRefs(AccentsToHtml(GetResText(QLatin1String(key)))); }

  std::unique_ptr<TAstroEvent> natal;
};

TEST(AspectPairTextCounterTest, StoredNumberingOfPairs) {
  struct Case {
    int a, b, counter;
  };
  // The stored texts: Sun with points 0..12 from 13, each following point starting
  // where the previous one ended; Jupiter-Black Moon moved off Saturn-Saturn's 75.
  const Case cases[] = {
      {0, 0, 13},  {12, 0, 25},   {0, 12, 25}, {1, 1, 26},   {1, 2, 27},  {2, 2, 38},   {5, 11, 74},
      {6, 6, 75},  {5, 12, 103},  {12, 5, 103}, {7, 7, 82},  {12, 12, 102}, {11, 12, 101},
      {3, 13, -1}, {13, 14, -1},  {15, 2, -1},  {0, -1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(AspectPairTextCounter(c.a, c.b), c.counter) << c.a << "," << c.b;
  // Every pair of points 0..12 has its own number.
  std::set<int> seen;
  for (int a = 0; a <= 12; ++a)
    for (int b = a; b <= 12; ++b) EXPECT_TRUE(seen.insert(AspectPairTextCounter(a, b)).second) << a << "," << b;
}

TEST_F(TransitReadingsTest, AspectPageSaysWhenItsTextIsForAnotherPair) {
  const QString substitute = Text("k27");
  for (const int counter : {5, -5}) {
    QString path;
    {
      TInterpAspects writer(*natal, false, false, counter, false, QString());
      path = writer.OutputPath;
    }
    const QString page = Page(path);
    EXPECT_EQ(page.contains(substitute), counter < 0) << counter;
    QString stored;
    ASSERT_TRUE(ReadInterpretationText(5, QStringLiteral("TextF"), QStringLiteral("Aspects"), stored));
    // The text of the positive counter, with the subject's first name in it.
    EXPECT_TRUE(page.contains(stored.left(20))) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("</html>")));
  }
}

TEST_F(TransitReadingsTest, NatalAspectPageHeadingAndEitherOrder) {
  // An aspect of the chart between two planets: heading from its type and the names,
  // no transit labels, the same text whichever point comes first.
  const TAsp* found = nullptr;
  for (const TAsp& r : natal->Aspects)
    if (r.PairKind == 0 && r.Point1 < 10 && r.Point2 < 10) {
      found = &r;
      break;
    }
  ASSERT_NE(found, nullptr);
  const int lo = std::min(found->Point1, found->Point2), hi = std::max(found->Point1, found->Point2);
  int c1 = 0, c2 = 0;
  const QString page1 = Page(BuildAspectInterpretation(*natal, false, lo, hi, -1, c1, QString()));
  const QString page2 = Page(BuildAspectInterpretation(*natal, false, hi, lo, -1, c2, QString()));
  EXPECT_GT(c1, 0);
  EXPECT_EQ(c1, c2);
  QString key;
  AspectKey(found->AspectType, key);
  const QString heading = key + u' ' + PlanetName(lo) + QStringLiteral("/ ") + PlanetName(hi);
  EXPECT_TRUE(page1.contains(heading)) << qPrintable(heading);
  EXPECT_TRUE(page2.contains(heading));
  EXPECT_FALSE(page1.contains(Text("k37").trimmed()));
  EXPECT_FALSE(page1.contains(Text("k27")));
}

TEST_F(TransitReadingsTest, PairPageWarnsOutsideTheNumbering) {
  const size_t before = RecordingMessageBoxService()->requests.size();
  EXPECT_TRUE(BuildAspectPairInterpretation(*natal, 3, 13, false).isEmpty());
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), before + 1);
  const QString page = Page(BuildAspectPairInterpretation(*natal, 12, 5, true));
  QString stored;
  ASSERT_TRUE(ReadInterpretationText(103, QStringLiteral("TextF"), QStringLiteral("syn2"), stored));
  EXPECT_TRUE(page.contains(stored.left(20)));
}

TEST_F(TransitReadingsTest, TransitPageSections) {
  // 25 March 2024 12:00 UT over the Paris chart of 2000.
  auto chart = TransitChart(swe_julday(2024, 3, 25, 12.0, SE_GREG_CAL));
  ASSERT_EQ(chart->GetChartKind(), 106);
  QString path;
  {
    TInterpTransits writer(*chart, QString(), false);
    path = writer.OutputPath;
  }
  const QString page = Page(path);
  EXPECT_TRUE(page.contains(Text("k19")));
  EXPECT_TRUE(page.contains(DecodeHtmlRefs(AccentsToHtml(GetResTextNum(2920)))));
  // The South Node has no section of its own.
  EXPECT_FALSE(page.contains(QStringLiteral("<h1>") + PlanetName(11)));
  // Each planet's passage through its natal house, from the rows the month calendar reads too.
  const int sunHouse = HouseOfPoint(*chart, 0);
  QString stored;
  ASSERT_TRUE(ReadInterpretationText(sunHouse - 1, QStringLiteral("TextF"), QStringLiteral("Transits"), stored));
  EXPECT_TRUE(page.contains(stored.left(30))) << qPrintable(stored);
  // Two Black Moons in one natal house: the second gets the short note, not the text again.
  if (IsActivePoint(12) && IsActivePoint(13) && HouseOfPoint(*chart, 12) == HouseOfPoint(*chart, 13)) {
    EXPECT_TRUE(page.contains(Text("k18")));
  }
}

TEST_F(TransitReadingsTest, PeriodPageWritesTheLords) {
  auto chart = TransitChart(swe_julday(2024, 3, 25, 12.0, SE_GREG_CAL));
  QString path;
  {
    TInterpTransits writer(*chart, QString(), true);
    path = writer.OutputPath;
  }
  const QString page = Page(path);
  EXPECT_TRUE(page.contains(Text("k45")));
  // At least one period lord gets its heading and its dasha text.
  EXPECT_TRUE(page.contains(QStringLiteral("<h1>")));
  EXPECT_TRUE(page.contains(QStringLiteral("#FCFDBD"))) << "no period sentence";
}

}  // namespace
