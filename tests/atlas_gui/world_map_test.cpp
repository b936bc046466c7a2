// The world maps as a user meets them: the picture the program draws (land where Paris
// is, sea in the Atlantic), the modal map opened from the city panel's globe button with
// the town's name intact on the page and its marker where the projection puts it, the
// dialog's place kept in app.ini, its map kept when the atlas comes back to the town shown
// and brought forward on its key, and the zone history of a town.
#include "../shared/one_country_fixture.h"

#include "atlas/WorldMapRenderer.h"
#include "atlas/gui/CityPanel.h"
#include "atlas/gui/WorldMap.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace one_country;

namespace {

constexpr int kWait = 60000;

// The page's answer to a script, as text.
QString PageValue(TBrowserView* browser, const QString& script) {
  const std::optional<QVariant> v = browser->Page()->RunScriptAndWait(script);
  return v ? v->toString() : QString();
}

// app.ini without its map section, put back as it was after the test.
class TMapSectionReset {
public:
  TMapSectionReset() {
    QFile f(AppIniPath());
    if (f.open(QIODevice::ReadOnly)) kept_ = f.readAll();
    QStringList out;
    bool inMap = false;
    for (const QString& line : QString::fromUtf8(kept_).split('\n')) {
      const QString t = line.trimmed();
      if (t.startsWith('[')) inMap = t.compare(QStringLiteral("[WinWMap]"), Qt::CaseInsensitive) == 0;
      if (!inMap) out << line;
    }
    SaveStrToFile(AppIniPath(), out.join('\n'));
  }
  ~TMapSectionReset() {
    QFile f(AppIniPath());
    if (f.open(QIODevice::WriteOnly)) f.write(kept_);
  }

private:
  QByteArray kept_;
};

class WorldMapTest : public OneCountryTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    OneCountryTest::SetUp();
  }
};

}  // namespace

TEST(WorldMapPicture, LandAndSeaWhereTheyAre) {
  ASSERT_TRUE(InitDataPaths());
  const QSize size(1440, 720);
  TWorldMapRenderer& renderer = WorldMapRenderer();
  ASSERT_TRUE(renderer.HasData()) << qPrintable(WorldMapDataPath());
  const QImage& map = renderer.Picture(size);
  ASSERT_EQ(map.size(), size);
  // Paris 48.8566 N 2.3522 E: x = 182.35 / 360 × 1440 = 729.4, y = 41.14 / 180 × 720 = 164.6.
  const QPointF paris = TWorldMapRenderer::Project(48.8566, 2.3522, size);
  EXPECT_NEAR(paris.x(), 729.41, 0.01);
  EXPECT_NEAR(paris.y(), 164.57, 0.01);
  EXPECT_EQ(QColor(map.pixel(paris.toPoint())), TWorldMapRenderer::LandColor);
  // Places on land and at sea far from any coast or graticule line.
  struct Place {
    const char* name;
    double lat, lon;
    bool land;
  };
  const Place places[] = {{"Atlantic 0 N 30 W", 0.5, -29.5, false}, {"Sahara", 28.5, 2.5, true},
                          {"Pacific", -20.5, -140.5, false}, {"Siberia", 62.5, 100.5, true},
                          {"Brazil", -10.5, -50.5, true}, {"Indian Ocean", -30.5, 80.5, false},
                          // Rings across the antimeridian and around the pole: no band of land
                          // across the Norwegian Sea, the pole's land filled.
                          {"Chukotka", 66.5, 176.5, true}, {"Norwegian Sea", 71.0, -4.0, false},
                          {"Antarctica", -85.5, 0.5, true}};
  for (const Place& p : places) {
    const QColor c(map.pixel(TWorldMapRenderer::Project(p.lat, p.lon, size).toPoint()));
    EXPECT_EQ(c, p.land ? TWorldMapRenderer::LandColor : TWorldMapRenderer::SeaColor) << p.name;
  }
  // Written as a PNG of the language folder, read back the same; a file an earlier run
  // left there (drawn without the outlines) is drawn again, not shown.
  QImage stale(size, QImage::Format_RGB32);
  stale.fill(TWorldMapRenderer::SeaColor);
  ASSERT_TRUE(stale.save(QDir(LanguageFolder()).filePath(QStringLiteral("__tempfile__worldmap1440x720.png")), "PNG"));
  const QString png = renderer.PngFile(size, LanguageFolder());
  ASSERT_FALSE(png.isEmpty());
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), map);
}

TEST_F(WorldMapTest, GlobeButtonShowsTheTownIntactWhereItIs) {
  TMapSectionReset reset;
  TDataModule2& atlas = Atlas();
  // A town of the user's whose name holds what an address would cut.
  tcity town = atlas.GetCurrentCity();
  town.CityName = QString::fromUtf8("Saint-Jean-d'Angély & Co #2?");
  town.Indx = atlas.NextCityIndx();
  town.Latitude = 45.9464;
  town.Longitude = -0.5211;
  ASSERT_TRUE(atlas.InsertCity(town));
  ASSERT_TRUE(atlas.LocateCityInCountry(33, town.CityName, town.Indx));

  town = atlas.GetCurrentCity();
  TDBPanelCities panel;
  panel.ShowCity(town, false);
  ASSERT_TRUE(panel.SpeedButton3->isVisibleTo(&panel));

  QString shownName, shownJson;
  QPointF marker;
  QRect geometry;
  WhenShown<TdlgWorldMap>([&](TdlgWorldMap* dlg) {
    TBrowserView* map = dlg->View()->MapBrowser();
    const bool shown = QTest::qWaitFor(
        [&] { return PageValue(map, QStringLiteral("document.getElementById('city').textContent")) == town.CityName; },
        kWait);
    EXPECT_TRUE(shown);
    shownName = PageValue(map, QStringLiteral("document.getElementById('city').textContent"));
    marker = {PageValue(map, QStringLiteral("document.getElementById('marker').getAttribute('cx')")).toDouble(),
              PageValue(map, QStringLiteral("document.getElementById('marker').getAttribute('cy')")).toDouble()};
    shownJson = dlg->View()->LastRequest();
    geometry = dlg->geometry();
    dlg->setGeometry(QRect(120, 140, 760, 570));
    // The user looks at another town before closing.
    EXPECT_TRUE(DataModule2().LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
    dlg->View()->Button3->click();
  });
  QTest::mouseClick(panel.SpeedButton3, Qt::LeftButton);
  // The panel shows its own town again.
  EXPECT_EQ(panel.City().Indx, town.Indx);

  EXPECT_EQ(shownName, town.CityName);
  const QJsonObject o = QJsonDocument::fromJson(shownJson.toUtf8()).object();
  EXPECT_EQ(o.value(QStringLiteral("City")).toString(), town.CityName);
  EXPECT_EQ(o.value(QStringLiteral("Country")).toString(), QStringLiteral("France"));
  const QPointF expected = TWorldMapRenderer::Project(45.9464, -0.5211, QSize(1440, 720));
  EXPECT_NEAR(marker.x(), expected.x(), 0.02);
  EXPECT_NEAR(marker.y(), expected.y(), 0.02);
  // The first opening: 30, 50 in 760 × 570.
  EXPECT_EQ(geometry, QRect(30, 50, 760, 570));

  // Reopened where it was closed.
  QRect again;
  WhenShown<TdlgWorldMap>([&](TdlgWorldMap* dlg) {
    again = dlg->geometry();
    dlg->reject();
  });
  ShowCityOnWorldMap(town);
  EXPECT_EQ(again.topLeft(), QPoint(120, 140));
  EXPECT_EQ(again.size(), QSize(760, 570));
}

TEST_F(WorldMapTest, TheDialogKeepsItsMapOnTheTownShownAndComesForwardOnItsKey) {
  TMapSectionReset reset;
  TDataModule2& atlas = Atlas();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
  const tcity lyon = atlas.GetCurrentCity();
  bool loaded = false, active = false;
  int toParis = -1, backOnParis = -1, toLyon = -1;
  qint64 stray = -1, keyed = -1;
  QString region;
  WhenShown<TdlgWorldMap>([&](TdlgWorldMap* dlg) {
    TWorldMapView* view = dlg->View();
    loaded = QTest::qWaitFor(
        [&] {
          return PageValue(view->MapBrowser(), QStringLiteral("document.getElementById('city').textContent")) ==
                 lyon.CityName;
        },
        kWait);
    // Each move of the atlas onto another town hands it to the page; back onto the
    // town shown, nothing is sent again.
    QSignalSpy requests(view, &TWorldMapView::mapShown);
    DataModule2().LocateCityInCountry(33, QStringLiteral("Paris"), -1);
    toParis = int(requests.count());
    DataModule2().LocateCityInCountry(33, QStringLiteral("Paris"), -1);
    backOnParis = int(requests.count());
    DataModule2().LocateCityInCountry(33, QStringLiteral("Lyon"), -1);
    toLyon = int(requests.count());
    region = view->Label2->text();

    // Another window in front; a stray number leaves the map behind, its key brings it.
    QDialog other(dlg);
    other.show();
    other.activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, kWait);
    stray = SendWindowMessage(view->WindowId(), WM_RAISEMAPDIALOG, 7);
    keyed = SendWindowMessage(view->WindowId(), WM_RAISEMAPDIALOG, kRaiseMapDialogKey);
    active = QTest::qWaitFor([&] { return QApplication::activeWindow() == dlg; }, kWait);
    other.close();
    dlg->reject();
  });
  ShowCityOnWorldMap(lyon);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(toParis, 1);
  EXPECT_EQ(backOnParis, 1);
  EXPECT_EQ(toLyon, 2);
  // Lyon's region as the atlas names it.
  EXPECT_FALSE(region.isEmpty());
  EXPECT_EQ(region, DataModule2().RegionNamesOf(DataModule2().CurrentCountryTableName()).value(lyon.Region));
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(keyed, 1);
  EXPECT_TRUE(active);
}

TEST_F(WorldMapTest, ZoneHistoryStartsWithTheTownsOwnMeanTime) {
  // Paris is east of Greenwich: its local mean time, 2.3522 / 15 h = 0 h 09 min, is "-00:09".
  TDataModule2& atlas = Atlas();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Paris"), -1));
  const QString paris = ZoneHistoryRows(atlas.GetCurrentCity());
  EXPECT_TRUE(paris.contains(QStringLiteral(">-00:09</td>"))) << qPrintable(paris);
  // Lyon (4.85 E): "-00:19", its own longitude and not Paris's.
  ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
  const QString lyon = ZoneHistoryRows(atlas.GetCurrentCity());
  EXPECT_TRUE(lyon.contains(QStringLiteral(">-00:19</td>"))) << qPrintable(lyon);

  const QString page = WriteZoneHistoryPage(atlas.GetCurrentCity());
  ASSERT_FALSE(page.isEmpty());
  const QString text = LoadFileToStr(page);
  QFile::remove(page);
  EXPECT_TRUE(text.contains(QStringLiteral("aspectsLines1")));
  EXPECT_FALSE(text.contains(QStringLiteral("<!--body-->")));
}

TEST(WorldMapZones, NewYorkWestOfGreenwichHasNoMinusSign) {
  // The atlas of the build tree; New York's local mean time is 74.006 / 15 h west = 4 h 56 min.
  ASSERT_TRUE(InitDataPaths());
  QString error;
  ASSERT_TRUE(DataModule2().Open(DataFolder(), &error)) << qPrintable(error);
  TDataModule2& atlas = DataModule2();
  const std::vector<TCityHit> hits = atlas.SearchCitiesByPrefix(QStringLiteral("New York City"), 5);
  ASSERT_FALSE(hits.empty());
  ASSERT_TRUE(atlas.LocateCityInCountry(hits[0].row.NumPays, hits[0].row.NameCity, hits[0].row.indx));
  const QString rows = ZoneHistoryRows(atlas.GetCurrentCity());
  EXPECT_TRUE(rows.contains(QStringLiteral("> 04:56</td>"))) << qPrintable(rows);
  EXPECT_FALSE(rows.contains(QStringLiteral(">-04:56"))) << qPrintable(rows);
}

TEST_F(WorldMapTest, TabMapRequestsAndStripLinks) {
  // A stand-in main window records what the map posts to it.
  std::vector<TMessage> posted;
  const TWindowId main = RegisterMessageWindow([&](const TMessage& m) {
    posted.push_back(m);
    return 0;
  });
  const TWindowId keptMain = MainMessageWindow();
  SetMainMessageWindow(main);
  TDataModule2& atlas = Atlas();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
  {
    TwinWorldMap map(atlas.GetCurrentCity(), 0);
    map.resize(900, 600);
    map.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.FirstLoad(); }, kWait));
    // The same town by the message and by the button: only the decimals differ.
    SendWindowMessage(map.WindowId(), WM_SHOWCITYONMAP);
    const QJsonObject byMessage = QJsonDocument::fromJson(map.LastRequest().toUtf8()).object();
    map.Button1->click();
    const QJsonObject byButton = QJsonDocument::fromJson(map.LastRequest().toUtf8()).object();
    EXPECT_EQ(byMessage.value(QStringLiteral("Decimals")).toInt(), 4);
    EXPECT_EQ(byButton.value(QStringLiteral("Decimals")).toInt(), 5);
    EXPECT_EQ(byMessage.value(QStringLiteral("City")), byButton.value(QStringLiteral("City")));
    EXPECT_NEAR(byMessage.value(QStringLiteral("Latitude")).toDouble(), byButton.value(QStringLiteral("Latitude")).toDouble(), 1e-4);

    // A window-opening link of the strip goes to the main window, and the strip stays.
    TBrowserView* strip = map.StripBrowser();
    ASSERT_TRUE(strip->Page()->WaitLoaded(kWait));
    const QUrl before = strip->Page()->url();
    strip->Page()->RunScript(QStringLiteral("location.href = './openfname:/charts/a.astro';"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (const TMessage& m : posted)
            if (m.id == WM_RUNPAGECOMMAND && m.l.toString().contains(QStringLiteral("openfname:/charts/a.astro")))
              return true;
          return false;
        },
        kWait));
    EXPECT_EQ(strip->Page()->url(), before);
    EXPECT_TRUE(map.Frozen());
    // Activated again, it takes the atlas back to its town.
    ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Paris"), -1));
    map.TabActivated();
    EXPECT_FALSE(map.Frozen());
    EXPECT_EQ(atlas.GetCurrentCity().CityName, QStringLiteral("Lyon"));
  }
  SetMainMessageWindow(keptMain);
  UnregisterMessageWindow(main);
}
