// The interpretation page of a chart: the page builder and the picture drawer are
// replaced by recording ones; the chart's date and variant come back untouched.
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "foundation/gui/SaveHtmlToFile.h"
#include "texts/gui/ChartInterpPage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kText = QStringLiteral("Le thème de Zoé : Vénus en Bélier, maîtresse de l'Ascendant, reçoit Mars.");

class RecordingPages : public TChartPageServices {
public:
  bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& pictureUrl, QString& pagePath,
                                int kind) override {
    kinds.push_back(kind);
    this->pictureUrl = pictureUrl;
    variantSeen = chart.Chart.VariantType;
    // A builder may move the chart while it writes.
    chart.Chart.Date.SetJjulien(chart.Chart.Date.Jjulien() + 100);
    chart.Chart.VariantType = 9;
    pagePath = FileToSendName();
    SaveStrToFile(pagePath, kText);
    title = QStringLiteral("Interprétation");
    return true;
  }
  double ChartRotationAngle(TAstroEvent&) override { return 30.0; }
  bool SaveChartImage(TAstroEvent&, const QString& file, int size, double rotation) override {
    ++pictures;
    lastSize = size;
    lastRotation = rotation;
    return SaveStrToFile(file, QStringLiteral("png"));
  }
  std::vector<int> kinds;
  QString pictureUrl;
  int variantSeen = -1;
  int pictures = 0;
  int lastSize = 0;
  double lastRotation = 0;
};

class ChartInterpPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetLanguage(LangFrench);
    saved = std::make_unique<TVariables>(Vars);
    ConfigurationEnvironment() = {};
    ConfigurationEnvironment().languageFolder = dir.path() + "/";
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    chart.Chart.Names[D_nom] = QStringLiteral("Zoé");
    chart.Chart.Date.SetJjulien(JulDayOfDateTime(21, 3, 1990, 10, 15, 0));
    chart.Chart.Date.Place.CityName = QStringLiteral("Lyon");
    chart.Chart.Date.Place.CountryNumber = 33;
    chart.Chart.Kind = 156;  // a solar return
    chart.Chart.VariantType = 3;
    InstallChartPageServices(&pages);
  }
  void TearDown() override {
    InstallChartPageServices(nullptr);
    ConfigurationEnvironment() = {};
    Vars = *saved;
  }
  QTemporaryDir dir;
  std::unique_ptr<TVariables> saved;
  TAstroEvent chart;
  RecordingPages pages;
};

TEST_F(ChartInterpPageTest, BuiltPageWithItsPicture) {
  const double jd = chart.Chart.Date.Jjulien();
  Vars.Opts[0] = false;
  const QString page = BuildChartInterpPage(chart, 100, QString(), true, QString());
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(page, FileToSendName());
  // Accented letters reach the browser as entities.
  EXPECT_EQ(LoadFileToStr(page), AccentsToHtml(kText));
  EXPECT_NE(LoadFileToStr(page), kText);
  EXPECT_EQ(InterpPageTitle(), QStringLiteral("Interprétation"));
  // A return's interpretation in the tropical zodiac is kind 4; the plain chart is read.
  ASSERT_EQ(pages.kinds.size(), 1u);
  EXPECT_EQ(pages.kinds[0], 4);
  EXPECT_EQ(pages.variantSeen, 0);
  EXPECT_EQ(chart.Chart.VariantType, 3);
  EXPECT_DOUBLE_EQ(chart.Chart.Date.Jjulien(), jd);
  // The picture: drawn once at size 80 with the wheel's rotation, and handed to the page export.
  const QString picture = ChartPictureFileName(chart.Chart);
  EXPECT_EQ(QFileInfo(picture).fileName(), QStringLiteral("__tempfile__ZOE_21-03-1990_10-15_Lyon_33.png"));
  EXPECT_EQ(CurrentChartPicture, picture);
  EXPECT_EQ(pages.pictureUrl, PathToFileUrl(picture));
  EXPECT_EQ(pages.pictures, 1);
  EXPECT_EQ(pages.lastSize, 80);
  EXPECT_DOUBLE_EQ(pages.lastRotation, 30.0);

  // In the sidereal zodiac, kind 21; the picture exists already and is not drawn again.
  Vars.Opts[0] = true;
  ASSERT_FALSE(BuildChartInterpPage(chart, 100, QString(), true, QString()).isEmpty());
  EXPECT_EQ(pages.kinds.back(), 21);
  EXPECT_EQ(pages.pictures, 1);
  // Other kinds, and kind 100 of a chart that is not a return, go as asked.
  chart.Chart.Kind = 107;
  ASSERT_FALSE(BuildChartInterpPage(chart, 100, QString(), false, QString()).isEmpty());
  EXPECT_EQ(pages.kinds.back(), 100);
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), 0u);
}

TEST_F(ChartInterpPageTest, GivenPageIsRewrittenInPlace) {
  const QString given = dir.filePath("ma page.htm");
  SaveStrToFile(given, kText);
  EXPECT_EQ(BuildChartInterpPage(chart, 3, given, false, QStringLiteral("Ma page")), given);
  EXPECT_EQ(LoadFileToStr(given), AccentsToHtml(kText));
  EXPECT_EQ(InterpPageTitle(), QStringLiteral("Ma page"));
  EXPECT_TRUE(pages.kinds.empty());
  EXPECT_EQ(pages.pictures, 0);
  // A page that does not exist becomes an empty page.
  const QString missing = dir.filePath("absente.htm");
  EXPECT_EQ(BuildChartInterpPage(chart, 3, missing, false, QString()), missing);
  EXPECT_TRUE(QFileInfo::exists(missing));
  EXPECT_EQ(QFileInfo(missing).size(), 0);
}

TEST_F(ChartInterpPageTest, WithoutThePageBuilderTheUserIsTold) {
  InstallChartPageServices(nullptr);
  EXPECT_TRUE(BuildChartInterpPage(chart, 100, QString(), true, QString()).isEmpty());
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].kind, TMessageKind::Error);
  EXPECT_EQ(chart.Chart.VariantType, 3);
}

}  // namespace
