// The interpretation page of a chart through the services the program installs:
// the natal portrait written by the interpretation writers, with the wheel's picture.
#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "texts/gui/ChartInterpPage.h"
#include "texts/gui/TextPageServices.h"
#include "texts/gui/InterpretationDocuments.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <optional>
#include <gtest/gtest.h>

namespace {

class TextPageServicesTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallChartAnalysis();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangEnglish);
    InstallTextPageServices();
  }
  void TearDown() override {
    InstallChartPageServices(nullptr);
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
  TPageFilesLock pages;
};

TEST_F(TextPageServicesTest, NatalPortraitWithItsWheel) {
  TAstroEvent chart;
  chart.Chart.Names[D_nom] = QStringLiteral("Ada Lovelace");
  ComputeParisChart2000(chart);
  QFile::remove(ChartPictureFileName(chart.Chart));
  const QString page = BuildChartInterpPage(chart, 100, QString(), true, QString());
  ASSERT_FALSE(page.isEmpty());
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  const QString text = LoadFileToStr(page);
  EXPECT_TRUE(text.contains(QStringLiteral("Astrological portrait"))) << qPrintable(text.left(500));
  EXPECT_TRUE(text.contains(QStringLiteral("Ada</span>")));
  // The wheel's picture, drawn for the page.
  const QImage wheel(ChartPictureFileName(chart.Chart));
  ASSERT_FALSE(wheel.isNull());
  // Drawn by the chart-image export at the page's scale, cropped to the wheel: about
  // square, of a readable size.
  EXPECT_GT(wheel.width(), 300);
  EXPECT_NEAR(wheel.height(), wheel.width(), wheel.width() / 50);
  EXPECT_TRUE(text.contains(QFileInfo(ChartPictureFileName(chart.Chart)).fileName().toHtmlEscaped().left(20)));
  // A kind with no interpretation: the page builder tells the user, and only once.
  chart.Chart.Kind = 151;
  EXPECT_TRUE(BuildChartInterpPage(chart, 100, QString(), false, QString()).isEmpty());
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
}

TEST_F(TextPageServicesTest, EveryInterpretationMenuCommandGivesItsDocument) {
  TAstroEvent chart;
  chart.Chart.Names[D_nom] = QStringLiteral("Ada Lovelace");
  ComputeParisChart2000(chart);
  ASSERT_EQ(chart.GetChartKind(), 107);
  const auto& commands = InterpretationMenuCommands();
  ASSERT_EQ(commands.size(), 4u);
  for (const TInterpretationCommand& command : commands) {
    SCOPED_TRACE(command.MenuItem);
    const std::optional<TInterpretationDocument> document = PrepareInterpretationDocument(chart, command.Kind);
    ASSERT_TRUE(document.has_value());
    EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
    // The window's template brings the head: the page keeps its body only, with text.
    const QString body = LoadFileToStr(document->PageFile);
    EXPECT_FALSE(body.contains(QStringLiteral("<head"), Qt::CaseInsensitive)) << qPrintable(body.left(300));
    EXPECT_FALSE(body.contains(QStringLiteral("<body"), Qt::CaseInsensitive));
    EXPECT_GT(body.size(), 1000) << qPrintable(body);
    EXPECT_TRUE(document->Title.startsWith(QStringLiteral("Ada Lovelace \u2014 ") + InterpPageTitle().left(5)))
        << qPrintable(document->Title);
    EXPECT_FALSE(document->Name.isEmpty());
    EXPECT_TRUE(document->Template.endsWith(QStringLiteral("EN/baseInterp.htm"))) << qPrintable(document->Template);
  }
  // A chart kind no interpretation serves: nothing to open, the user told once.
  chart.Chart.Kind = 151;
  EXPECT_FALSE(PrepareInterpretationDocument(chart, 100).has_value());
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
}

}  // namespace
