// The main window as a user meets it, offscreen: it starts, opens the chart of the
// moment at the default city, its page loads with the wheel, the hot spots of the
// planets lie where the wheel draws them and pointing at one shows its hint.
#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "printing/ChartImages.h"
#include "private_base.h"

#include "page_wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MainWindowEndToEnd : public ::testing::TestWithParam<bool> {};

TEST_P(MainWindowEndToEnd, OpensTheChartOfTheMomentWithItsWheelAndHints) {
  const bool english = GetParam();
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(StartProgram(english, false));
  Vars.ouvrirthmjour = true;
  Vars.OptionChartDrawDecl = true;
  auto window = std::make_unique<TMyrel_Astro_2>(QStringList{});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  QSignalSpy shown(window.get(), &TMyrel_Astro_2::chartPageShown);
  // The start-up timer shows the window and opens the chart of the moment.
  ASSERT_TRUE(started.wait(30000));
  ASSERT_GE(shown.count(), 1);
  TThemesList& windows = window->Windows();
  ASSERT_EQ(windows.Count(), 1);
  ASSERT_TRUE(windows.IsFormChart(0));
  T_chartWin_* chart = windows.ChartWinAt(0);
  ASSERT_NE(chart, nullptr);
  TAstroEvent& event = *chart->Event;
  EXPECT_EQ(event.Chart.Kind, 109);
  EXPECT_EQ(event.Chart.Date.Place.CityName, english ? QStringLiteral("London") : QStringLiteral("Paris"));
  EXPECT_TRUE(window->isVisible());

  // The wheel picture of the page, complete and not empty.
  EXPECT_TRUE(QFileInfo(chart->ChartImageFile).fileName().startsWith(QLatin1String("__tempfile__chart_")));
  const QImage wheel(chart->ChartImageFile);
  ASSERT_FALSE(wheel.isNull()) << chart->ChartImageFile.toStdString();
  EXPECT_GT(wheel.width(), 100);
  EXPECT_GT(wheel.height(), 100);

  // The page loaded in the window's tab shows that picture.
  ASSERT_EQ(window->TabCount(), 1);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  EXPECT_EQ(QFileInfo(page->url().toLocalFile()).canonicalFilePath(), QFileInfo(chart->PageFile).canonicalFilePath());
  // The tab's browser was made at start on another page, so that its page process was
  // running by the time the chart was computed: going back leads nowhere all the same.
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->history()->count() == 1; }, 60000)) << page->history()->count();
  EXPECT_FALSE(page->history()->canGoBack());
  ASSERT_TRUE(PageSays(page, QStringLiteral("(function(){var i=document.getElementById('imgChart0');"
                                            "return i.complete && i.naturalWidth > 0;})()")));

  // The tab row holds the chart's button, the active one, under the chart's name.
  EXPECT_FALSE(event.Chart.Names[D_nom].trimmed().isEmpty());
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var t=document.getElementById('t0');"
                                            "return !!t && t.classList.contains('tabactive') && t.textContent.trim()===%1;})()")
                                 .arg(JsStringLiteral(event.Chart.Names[D_nom]))));

  // The map puts the Sun's spot where the wheel draws the Sun: at the angle of its
  // longitude less the rotation, seen from the wheel's centre.
  const QString key = ChartStateFileKey(0, 0, event, event.Chart.SelectedPoint, -1);
  QFile mapFile(LangResPath(QStringLiteral("__tempfile__") + key + QStringLiteral(".json")));
  ASSERT_TRUE(mapFile.open(QIODevice::ReadOnly)) << mapFile.fileName().toStdString();
  QJsonParseError error;
  const QJsonDocument map = QJsonDocument::fromJson(mapFile.readAll(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError);
  const QString sunId = FoldLowerForSearch(PlanetName(0)) + QStringLiteral("_0");
  QJsonObject sun;
  for (const QJsonValue& v : map.object().value("position").toArray())
    if (v.toObject().value("id").toString() == sunId) sun = v.toObject();
  ASSERT_FALSE(sun.isEmpty()) << sunId.toStdString();
  Tgraph graph;
  graph.ResetScale();
  const double s = graph.GetScale() * event.Work.ImageSize / 100.0;
  const double cx = 280 * s - LastImageTrimLeft, cy = 280 * s - LastImageTrimTop;
  const double x = sun.value("left").toInt() + sun.value("width").toInt() / 2.0 - cx;
  const double y = cy - (sun.value("top").toInt() + sun.value("height").toInt() / 2.0);
  const double drawn = std::atan2(y, x) * 180 / M_PI;
  const double expected = event.GetLongitude(0) - LastRotation;
  double diff = std::fmod(drawn - expected + 720.0, 360.0);
  if (diff > 180) diff -= 360;
  EXPECT_LT(std::fabs(diff), 8.0) << "drawn " << drawn << " expected " << expected;

  // Pointing at the Sun shows its hint.
  ASSERT_TRUE(PageSays(page, QStringLiteral("document.getElementById('%1').style.width !== ''").arg(sunId)));
  // The mouse moves over the middle of the spot, as the user's would.
  const auto where = page->RunScriptAndWait(
      QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                     "return [Math.round(r.left+r.width/2), Math.round(r.top+r.height/2)];})()")
          .arg(sunId),
      5000);
  ASSERT_TRUE(where.has_value());
  const QVariantList xy = where->toList();
  ASSERT_EQ(xy.size(), 2);
  QWidget* surface = window->CurrentBrowser()->focusProxy() ? window->CurrentBrowser()->focusProxy()
                                                             : static_cast<QWidget*>(window->CurrentBrowser());
  const QPoint spot(xy[0].toInt(), xy[1].toInt());
  QTest::mouseMove(surface, spot - QPoint(30, 30));
  QTest::mouseMove(surface, spot);
  ASSERT_TRUE(PageSays(page, QStringLiteral("(function(){var t=document.getElementById('tooltip');"
                                            "return t.style.display==='block' && t.innerHTML.length>0;})()")));

  RemoveMainWindowServices();
  window.reset();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, MainWindowEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "French"; });

// The start shows the window, whose resize ends while the first chart is being opened: the
// chart is drawn once, at the window's final size, and that resize does not draw it again
// under its first page. A resize afterwards finds nothing to change in it.
TEST(MainWindowStart, TheFirstChartIsDrawnOnceAtTheWindowsSize) {
  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
  ASSERT_NO_FATAL_FAILURE(StartOnTheChartOfTheMoment(window, false));
  const auto resizeOver = [&] {
    const QTimer* t = window->findChild<QTimer*>(QStringLiteral("TimerResize"));
    return !t || !t->isActive();
  };
  ASSERT_TRUE(QTest::qWaitFor(resizeOver, 60000));
  EXPECT_EQ(window->ChartPageUpdatesAfterResize(), 0);
  T_chartWin_* chart = window->Windows().ChartWinAt(0);
  ASSERT_NE(chart, nullptr);
  const int drawnAt = chart->Event->Work.ImageSize;
  const QSize picture = QImageReader(chart->ChartImageFile).size();
  ASSERT_GT(picture.width(), 100);
  const int updates = window->ChartPageUpdatesAfterResize();
  window->FormResize();
  EXPECT_EQ(window->ChartPageUpdatesAfterResize(), updates + 1);
  EXPECT_EQ(chart->Event->Work.ImageSize, drawnAt);
  EXPECT_EQ(QImageReader(chart->ChartImageFile).size(), picture);
  RemoveMainWindowServices();
  window.reset();
}

}  // namespace
