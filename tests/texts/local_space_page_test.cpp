// The local-space page: the direction of each body from the birthplace against
// swetest's horizontal coordinates, the texts by the body's nature, and the compass
// page written beside it.
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/LocalSpacePage.h"
#include "texts/TextServices.h"

#include "../shared/graded_bodies.h"
#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <tuple>

namespace {

class LocalSpacePageTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    InstallTextServices();
    SetLanguage(LangEnglish);
    ComputeParisChart2000(chart);
  }
  void TearDown() override {
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
  // The page of kind 68 through the information-panel dispatcher; its text.
  QString BuildPage() {
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(LangResPath(QStringLiteral("__tempfile__localspace_test.htm")));
    EXPECT_TRUE(BuildInfoPageOfKind(infos, 68, 0));
    const QString page = LoadFileToStr(infos.FileName);
    QFile::remove(infos.FileName);
    return page;
  }
  // The compass page the local-space page shows, read and removed.
  static QString MapOf(const QString& page) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("src=\"(__tempfile__locals\\d+\\.htm)\"")).match(page);
    if (!m.hasMatch()) return {};
    const QString path = LangResPath(m.captured(1));
    const QString map = LoadFileToStr(path);
    QFile::remove(path);
    return map;
  }
  TAstroEvent chart;
};

TEST_F(LocalSpacePageTest, DirectionsMatchSwetestsAzimuths) {
  // swetest 2.10 -b1.1.2000 -ut12:00 -p0123456789 -fPi -geopos2.3522,48.8566,0: azimuths
  // counted from the south through the west, so a compass reads them 180 degrees on.
  // Tolerance 0.02 degree (the same geocentric apparent places).
  const QList<double> south = SwetestNumbers(
      {QStringLiteral("-b1.1.2000"), QStringLiteral("-ut12:00"), QStringLiteral("-p0123456789"),
       QStringLiteral("-fi"), QStringLiteral("-geopos2.3522,48.8566,0")});
  ASSERT_EQ(south.size(), 10);
  for (int p = 0; p < 10; ++p)
    EXPECT_LT(ArcBetween(CompassAzimuth(chart, p), south[p] + 180.0), 0.02) << qPrintable(PlanetName(p));
  // The Sun just past the meridian: a little west of south.
  EXPECT_NEAR(CompassAzimuth(chart, 0), 181.48, 0.01);
}

TEST_F(LocalSpacePageTest, PageHasATextPerActiveBodyAndTheCompassItsLines) {
  // Pluto left out of the chart's points: no text and no line for it.
  ActivePointSet() &= ~(TPointSet(1) << 9);
  const QString page = BuildPage();
  EXPECT_TRUE(page.contains(QStringLiteral("Astral geography: local space")));
  EXPECT_TRUE(page.contains(QStringLiteral("Sun line:")));
  EXPECT_TRUE(page.contains(QStringLiteral("Saturn line:")));
  EXPECT_FALSE(page.contains(QStringLiteral("Pluto line:")));
  EXPECT_FALSE(page.contains(QStringLiteral("(*secure*)")));
  // Each text ends on the nature of its body in this chart.
  const QStringList natures = {GetResText(QStringLiteral("geo3")), GetResText(QStringLiteral("geo4")),
                               GetResText(QStringLiteral("geo5")), GetResText(QStringLiteral("geo6")),
                               GetResText(QStringLiteral("geo7"))};
  const QString sunNature = natures[chart.Chart.States[0].Nature == Neutre ? 0
                                    : chart.Chart.States[0].Nature == Benefique ? 1
                                    : chart.Chart.States[0].Nature == Malefique ? 2
                                    : chart.Chart.States[0].Nature == MMP ? 3 : 4];
  const int sun = int(page.indexOf(QStringLiteral("Sun line:")));
  const QString sunParagraph = page.mid(sun, page.indexOf(QStringLiteral("</p>"), sun) - sun);
  EXPECT_TRUE(sunParagraph.contains(AccentsToHtml(sunNature))) << qPrintable(sunParagraph);

  const QString map = MapOf(page);
  ASSERT_FALSE(map.isEmpty());
  EXPECT_FALSE(map.contains(QStringLiteral("/*arrays*/")));
  EXPECT_TRUE(map.contains(QStringLiteral("var coords = [48.857, 2.352];")));
  const QRegularExpressionMatch azi1 = QRegularExpression(QStringLiteral("var azi1=new Array\\(([^)]*) \\);")).match(map);
  ASSERT_TRUE(azi1.hasMatch());
  const QStringList values = azi1.captured(1).split(QStringLiteral(", "));
  int lines = 0;
  for (int p = 0; p <= 22; ++p)
    if (IsActivePoint(p) && chart.Chart.Points[size_t(p)].Computed) ++lines;
  ASSERT_EQ(values.size(), lines);
  EXPECT_EQ(values[0], QString::number(CompassAzimuth(chart, 0), 'f', 3));
  EXPECT_TRUE(map.contains(QStringLiteral("pla: 8, title: \"Neptune\"")));
  EXPECT_FALSE(map.contains(QStringLiteral("pla: 9,")));
  // The opposite directions, half a turn on.
  EXPECT_TRUE(map.contains(QStringLiteral("var azi2=new Array(") +
                           QString::number(std::fmod(CompassAzimuth(chart, 0) + 180.0, 360.0), 'f', 3)));
}

// The two modes of the options dialog ("Classique" and "Calcul linéaire"), by the rule of
// each, on the example worked by hand: a point stored at azimuth 10 (the chart's horizon
// wheel, east 0, north 90) is drawn at 80 and 260 in the classical mode (90 - 10, 270 - 10)
// and at 10 and 190 in the linear mode; the page's two arrays carry the same.
TEST_F(LocalSpacePageTest, ClassicalAndLinearModesOfTheCompass) {
  const struct {
    double azimuth;
    bool classical;
    double toward, away;
  } cases[] = {
      {10, true, 80, 260}, {10, false, 10, 190}, {100, true, 350, 170}, {200, false, 200, 20}, {0, true, 90, 270},
  };
  for (const auto& c : cases) {
    const TLocalSpaceDirections d = LocalSpaceDirections(c.azimuth, c.classical);
    EXPECT_NEAR(d.Toward, c.toward, 1e-9) << c.azimuth << c.classical;
    EXPECT_NEAR(d.Away, c.away, 1e-9) << c.azimuth << c.classical;
  }
  const bool kept = AppSettings().AstroGeoClassical;
  chart.Chart.Points[0].LocalAzimuth = 10;
  for (const auto& [classical, toward, away] : {std::tuple{true, "80.000", "260.000"}, std::tuple{false, "10.000", "190.000"}}) {
    SCOPED_TRACE(classical);
    AppSettings().AstroGeoClassical = classical;
    const QString map = MapOf(BuildPage());
    ASSERT_FALSE(map.isEmpty());
    EXPECT_TRUE(map.contains(QStringLiteral("var azi1=new Array(") + QLatin1String(toward) + u',')) << qPrintable(map.left(400));
    EXPECT_TRUE(map.contains(QStringLiteral("var azi2=new Array(") + QLatin1String(away) + u','));
  }
  AppSettings().AstroGeoClassical = kept;
}

// The nature each body's text ends on is the chart's own verdict, which grades the
// bodies against one another: the strongest reads "highly favourable", the weakest "badly
// afflicted", so the twelve bodies of a chart never all read "neutral".
TEST_F(LocalSpacePageTest, NaturesOfTheTwelveBodiesAreTheChartsVerdicts) {
  const QString page = BuildPage();
  ExpectBodiesGradedAgainstOneAnother(chart);
  EXPECT_TRUE(page.contains(AccentsToHtml(GetResText(QStringLiteral("geo7")))));
  EXPECT_TRUE(page.contains(AccentsToHtml(GetResText(QStringLiteral("geo6")))));
}

}  // namespace
