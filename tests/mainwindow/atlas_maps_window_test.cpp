// The world maps and astro-cartography as a user meets them in the main window:
// "Astro-cartographie" draws the lines of the chart's active points on the program's own
// map and a click on the Venus line opens its reading; "Géographie astrale" shows the
// page of information kind 68 of the same chart; "Atlas géographique" opens one world
// map, which brings the atlas back to its town when its tab is activated; the toolbar
// strip of both modes opens their help, hands window commands to the main window and
// closes its tab; the natal-place search is greyed with a hint naming the window it
// waits for.
#include "anne_window.h"
#include "help_wait.h"
#include "when_modal.h"

#include "atlas/DataModule.h"
#include "atlas/gui/WorldMap.h"
#include "atlas/gui/maps/AstroCarto.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "mainwindow/MenuItems.h"
#include "platform/MessageQueue.h"
#include "printing/HtmlPrintPages.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QFile>
#include <QPointer>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

constexpr int kWait = 60000;

class AtlasMapsWindow : public TAnneWindowTest {
protected:
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  static QString PageValue(TBrowserView* b, const QString& script) {
    const std::optional<QVariant> v = b->Page()->RunScriptAndWait(script);
    return v ? v->toString() : QString();
  }
};

}  // namespace

TEST_F(AtlasMapsWindow, AstroCartographyDrawsTheLinesAndVenusGivesItsReading) {
  QAction* item = Item("Astro_Cartographie1");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled()) << qPrintable(item->statusTip());
  const int before = window->Windows().Count();
  item->trigger();
  ASSERT_EQ(window->Windows().Count(), before + 1);
  EXPECT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("AstroCartography"));
  auto* carto = window->findChild<TAstroCarto*>();
  ASSERT_NE(carto, nullptr);
  EXPECT_EQ(carto->Mode(), 0);
  TBrowserView* map = carto->EmbeddedWB2;
  // Every active point of 0..22 has its MC line once the data reached the page.
  int active = 0;
  for (int p = 0; p <= 22; ++p) active += IsActivePoint(p) ? 1 : 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return PageValue(map, QStringLiteral("document.querySelectorAll('line.mc').length")).toInt() == active; },
      kWait));
  EXPECT_EQ(PageValue(map, QStringLiteral("document.querySelectorAll('line.ic').length")).toInt(), active);
  EXPECT_GT(PageValue(map, QStringLiteral("document.querySelectorAll('path.as').length")).toInt(), 0);
  EXPECT_GT(PageValue(map, QStringLiteral("document.querySelectorAll('path.ds').length")).toInt(), 0);
  // The information line holds the chart's name as text.
  EXPECT_TRUE(PageValue(map, QStringLiteral("document.getElementById('infos').textContent")).startsWith(QStringLiteral("Anne ")));

  // A click on Venus's line opens what living on it brings, in the information dialog.
  bool shown = false;
  QString text;
  WhenModal<QDialog>([&](QDialog* dlg) {
    shown = true;
    // The dialog removes its temporary page once closed.
    text = HtmlToAccents(LoadFileToStr(carto->LineTextFile()));
    dlg->reject();
  });
  PageValue(map, QStringLiteral("document.querySelector('line.mc[data-point=\"3\"]').dispatchEvent(new MouseEvent('click')); 1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, kWait));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Ligne de Vénus"))) << qPrintable(text);
  EXPECT_FALSE(text.contains(QStringLiteral("(*secure*)")));
}

TEST_F(AtlasMapsWindow, AstralGeographyIsTheLocalSpacePageOfTheChart) {
  QAction* item = Item("Gographieastrale1");
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("AstroGeo"));
  auto* carto = window->findChild<TAstroCarto*>();
  ASSERT_NE(carto, nullptr);
  EXPECT_EQ(carto->Mode(), 1);
  const QString page = LoadFileToStr(carto->MapPage());
  ASSERT_FALSE(page.isEmpty());

  // The page of information kind 68 for the same chart, from the same builder.
  TConstructInfos infos;
  infos.SetChart(&carto->Chart());
  infos.SetFileName(LangResPath(QStringLiteral("__tempfile__kind68_test.htm")));
  ASSERT_TRUE(BuildInfoPageOfKind(infos, 68, 0));
  const QString kind68 = LoadFileToStr(infos.FileName);
  QFile::remove(infos.FileName);
  // Both name their compass page by the shared counter and draw their policy's nonce; the
  // rest is the same.
  const QRegularExpression compass(QStringLiteral("__tempfile__locals\\d+\\.htm|nonce[-=]\"?[A-Za-z0-9_-]+"));
  EXPECT_EQ(QString(page).replace(compass, QStringLiteral("X")), QString(kind68).replace(compass, QStringLiteral("X")));

  // A second request from the chart opens a second tab.
  const int count = window->Windows().Count();
  window->ActivateDocTab(0);
  item->trigger();
  EXPECT_EQ(window->Windows().Count(), count + 1);
}

TEST_F(AtlasMapsWindow, OneWorldMapThatKeepsItsTownWhenActivated) {
  QAction* atlasItem = Item("Atlasgeo");
  ASSERT_NE(atlasItem, nullptr);
  atlasItem->trigger();
  const int mapIndex = window->Windows().GetCurrentIndex();
  EXPECT_EQ(window->Windows().Record(mapIndex).KindName, QStringLiteral("WorldMap"));
  auto* map = window->findChild<TwinWorldMap*>();
  ASSERT_NE(map, nullptr);
  const tcity place = map->Place();
  // One map at most.
  const int count = window->Windows().Count();
  atlasItem->trigger();
  EXPECT_EQ(window->Windows().Count(), count);

  // Another window moves the atlas; the map's tab brings it back to the map's town.
  TDataModule2& atlas = DataModule2();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
  ASSERT_NE(atlas.GetCurrentCity().Indx, place.Indx);
  window->ActivateDocTab(0);
  window->ActivateDocTab(window->Windows().IndexOfId(window->Windows().Record(mapIndex).Id));
  ASSERT_TRUE(QTest::qWaitFor([&] { return atlas.GetCurrentCity().Indx == place.Indx; }, kWait));
  EXPECT_EQ(atlas.CurrentCountryIndex(), place.CountryNumber);
}

TEST_F(AtlasMapsWindow, ToolbarStripHelpsForwardsAndCloses) {
  struct TModeCase {
    const char* item;
    int mode, help;
  };
  for (const TModeCase c : {TModeCase{"Astro_Cartographie1", 0, HelpTopic::AstroCartoLines},
                            TModeCase{"Gographieastrale1", 1, HelpTopic::AstroGeography}}) {
    SCOPED_TRACE(c.item);
    window->ActivateDocTab(0);
    const QList<TAstroCarto*> before = window->findChildren<TAstroCarto*>();
    const int count = window->Windows().Count();
    // The chart's menu states follow the closed tab once the chart is current again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Item(c.item)->isEnabled(); }, kWait));
    Item(c.item)->trigger();
    ASSERT_EQ(window->Windows().Count(), count + 1);
    TAstroCarto* carto = nullptr;
    for (TAstroCarto* w : window->findChildren<TAstroCarto*>())
      if (!before.contains(w)) carto = w;
    ASSERT_NE(carto, nullptr);
    EXPECT_EQ(carto->Mode(), c.mode);
    TBrowserView* strip = carto->EmbeddedWB1;
    ASSERT_TRUE(strip->Page()->WaitLoaded(kWait));
    const QUrl stripUrl = strip->Page()->url();
    // The strip is headed by the mode's own name.
    EXPECT_EQ(PageValue(strip, QStringLiteral("document.querySelector('h1').textContent")),
              GetResTextKey(QLatin1String(c.mode == 0 ? "19011" : "19041")));
    const auto click = [&](const char* href) {
      PageValue(strip, QStringLiteral("document.querySelector('a[href=\"%1\"]').click(); 1").arg(QLatin1String(href)));
    };

    // Help: the topic of the mode.
    click("help");
    EXPECT_TRUE(HelpShows(*window, c.help));

    if (c.mode == 0 && QPrinterInfo::availablePrinterNames().isEmpty()) {
      // Printing: the map as drawn, each sheet headed by the chart's name, the title and
      // the moment; the user cancels the file of the sheets.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            return PageValue(carto->EmbeddedWB2, QStringLiteral("document.querySelectorAll('line.mc').length")).toInt() > 0;
          },
          kWait));
      bool asked = false;
      WhenModal<QFileDialog>([&](QFileDialog* dlg) {
        asked = true;
        dlg->reject();
      });
      click("print");
      THtmlPrinterObject* printer = nullptr;
      ASSERT_TRUE(QTest::qWaitFor([&] { return (printer = window->findChild<THtmlPrinterObject*>()) != nullptr; }, kWait));
      EXPECT_EQ(printer->Header(), PrintHeaderForTitle(carto->PrintHeader()));
      EXPECT_TRUE(carto->PrintHeader().startsWith(QStringLiteral("Anne; ")));
      EXPECT_TRUE(QTest::qWaitFor([&] { return asked; }, kWait));
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            return PageValue(printer->Browser(), QStringLiteral("document.querySelectorAll('line.mc').length")).toInt() > 0;
          },
          kWait));
      printer->close();
    }

    // A window command goes to the main window and the strip stays; it is caught here
    // before the main window acts on it.
    QString forwarded;
    SetMessageFilter([&](TWindowId to, const TMessage& m) {
      if (to != MainMessageWindow() || m.id != WM_RUNPAGECOMMAND) return true;
      if (!m.l.toString().contains(QStringLiteral("opentrutine:"))) return true;
      forwarded = m.l.toString();
      return false;
    });
    PageValue(strip, QStringLiteral("location.href = './opentrutine:7'; 1"));
    const bool seen = QTest::qWaitFor([&] { return !forwarded.isEmpty(); }, kWait);
    SetMessageFilter({});
    EXPECT_TRUE(seen);
    EXPECT_EQ(strip->Page()->url(), stripUrl);

    // "close" closes the map's own tab.
    const QPointer<TAstroCarto> alive(carto);
    click("close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == count; }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, kWait));
  }
}

TEST_F(AtlasMapsWindow, MapTabsNameTheirPageAndChartAndAnOpenMapComesForward) {
  TThemesList& windows = window->Windows();
  const QString anne = ChartDescription(&windows.GetChartEvent(0)->Chart);
  struct TTabCase {
    const char* item;
    const char* kind;
    bool ofChart;
  };
  for (const TTabCase c : {TTabCase{"Astro_Cartographie1", "AstroCartography", true},
                           TTabCase{"Gographieastrale1", "AstroGeo", true}, TTabCase{"Atlasgeo", "WorldMap", false}}) {
    SCOPED_TRACE(c.item);
    window->ActivateDocTab(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Item(c.item)->isEnabled(); }, kWait));
    const int count = windows.Count();
    Item(c.item)->trigger();
    ASSERT_EQ(windows.Count(), count + 1);
    const int index = windows.GetCurrentIndex();
    const TRecTheme& rec = windows.Record(index);
    EXPECT_EQ(rec.KindName, QLatin1String(c.kind));
    // The tab row tells the chart's maps by the chart they were drawn for.
    EXPECT_EQ(rec.Description, c.ofChart ? anne : QString());
    const int tab = window->FindDocTab(index);
    ASSERT_GE(tab, 0);
    QWidget* host = window->Tab(tab).HostedWidget;
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->parentWidget(), window->Tab(tab).Sheet);
    // Its sheet is the one in front.
    auto* pages = qobject_cast<QStackedWidget*>(window->Tab(tab).Sheet->parentWidget());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentWidget(), window->Tab(tab).Sheet);
    // The record names the page the window showed first: the chart's strip (known once
    // the window is built) or the world map's own page.
    if (auto* carto = qobject_cast<TAstroCarto*>(host)) {
      ASSERT_FALSE(carto->PageFile().isEmpty());
      EXPECT_EQ(rec.PageUrl, carto->PageFile());
    } else {
      EXPECT_TRUE(rec.PageUrl.startsWith(LangResPath(QStringLiteral("wmap")))) << qPrintable(rec.PageUrl);
    }
  }
  // The world map is open: asked again from the chart, it comes to the front.
  const int mapIndex = windows.GetCurrentIndex();
  window->ActivateDocTab(0);
  ASSERT_EQ(windows.GetCurrentIndex(), 0);
  const int count = windows.Count();
  Item("Atlasgeo")->trigger();
  EXPECT_EQ(windows.Count(), count);
  EXPECT_EQ(windows.GetCurrentIndex(), mapIndex);
}

TEST_F(AtlasMapsWindow, AHostedWindowThatCouldNotBeBuiltLeavesNoTab) {
  TWindowService* service = WindowService();
  ASSERT_NE(service, nullptr);
  TThemesList& windows = window->Windows();
  const int count = windows.Count();
  const int current = windows.GetCurrentIndex();
  TNewTab tab;
  tab.KindName = QStringLiteral("WorldMap");
  tab.Title = QStringLiteral("Map");
  QPointer<QWidget> sheet;
  TWindowId made = 0;
  EXPECT_EQ(service->OpenHostedTab(tab,
                                   [&](QWidget* s, TWindowId id) {
                                     sheet = s;
                                     made = id;
                                     return THostedWindow{};
                                   }),
            TWindowId(0));
  ASSERT_NE(made, TWindowId(0));
  EXPECT_TRUE(sheet.isNull());
  EXPECT_EQ(windows.Count(), count);
  EXPECT_EQ(windows.GetCurrentIndex(), current);
  EXPECT_LT(windows.IndexOfId(made), 0);
  EXPECT_FALSE(service->ActivateWindow(made));
}
