// The main window's side of the world maps and astro-cartography: "Atlas géographique"
// (one world-map tab at most), "Astro-cartographie" and "Géographie astrale" (a tab of
// their own for the chart shown), and the two searches of the best place (their window is
// the analysis's, analysis/gui/BestReturnPlace.cpp). The maps are drawn by the program: nothing asks for a connection.
#include "mainwindow/MainWindow.h"

#include "atlas/gui/WorldMap.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/AstroCarto.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QVBoxLayout>

void TMyrel_Astro_2::AddHostedTab(int windowIndex, QWidget* host, TBrowserView* browser, TBrowserView* hostBrowser) {
  if (!m_list->IsValidIndex(windowIndex)) return;
  const TRecTheme& rec = m_list->Record(windowIndex);
  TWinBrowser tab;
  tab.Sheet = host->parentWidget();
  tab.Browser = browser;
  tab.HostBrowser = hostBrowser;
  tab.HostedWidget = host;
  // The strip shows the same row as every other tab; its page is loaded already.
  if (hostBrowser) {
    InstallTabRow(hostBrowser->Page());
    if (!hostBrowser->Page()->IsLoading()) hostBrowser->Page()->RunScript(TabRowScript());
  }
  tab.WindowId = rec.Id;
  tab.KindIndex = WindowKindIndex(rec.KindName);
  tab.PageUrl = PathToFileUrl(FileUrlToPath(rec.PageUrl));
  tab.Sheet->setWindowTitle(rec.Title);
  m_tabs.push_back(tab);
  m_pageControl->addWidget(tab.Sheet);
  m_currentBrowser = browser;
  m_pageControl->setCurrentWidget(tab.Sheet);
}

namespace {

// A sheet for a hosted window, the window filling it.
QWidget* NewHostSheet(QStackedWidget* pages) {
  auto* sheet = new QWidget(pages);
  sheet->setObjectName(QStringLiteral("TabSheet"));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  return sheet;
}

}  // namespace

void TMyrel_Astro_2::AtlasgeoClick() {
  // One world map at most: an open one comes to the front.
  for (int i = 0; i < m_list->Count(); ++i)
    if (m_list->Record(i).KindName == QLatin1String("WorldMap")) {
      ActivateDocTab(i);
      return;
    }
  TAstroEvent* chart = CurrentMenuContext().chartShown ? m_list->GetChartEvent(-1) : nullptr;
  const tcity place = chart ? chart->Chart.Date.City() : ToCity(Vars.VillePredefine);
  const QString page = LangResPath(QStringLiteral("wmap") + QString::number(QRandomGenerator::global()->bounded(38276)));
  const int index = m_list->AddPlainWindow(GetResTextKey(QStringLiteral("19039")), page, QStringLiteral("WorldMap"));
  m_list->SetCurrentIndex(index);
  QWidget* sheet = NewHostSheet(m_pageControl);
  auto* map = new TwinWorldMap(place, m_list->Record(index).Id, sheet);
  sheet->layout()->addWidget(map);
  AddHostedTab(index, map, map->MapBrowser(), map->StripBrowser());
  BuildTabBarPage();
  setWindowTitle(CurrentWindowTitle());
  m_list->NotifyMenus();
}

bool TMyrel_Astro_2::OpenAstroCarto(int mode, const QString& caption) {
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return false;
  // The astro-cartography of the chart shown is one window; astral geography opens a tab per request.
  if (mode == 0 && ReuseChartWindow(QStringLiteral("AstroCartography"))) return true;
  const QString title = GetResTextKey(mode == 0 ? QStringLiteral("19011") : QStringLiteral("19041"));
  QWidget* sheet = NewHostSheet(m_pageControl);
  auto* carto = new TAstroCarto(*this, sheet, mode, QString(caption).remove(QLatin1Char('&')), *chart);
  sheet->layout()->addWidget(carto);
  const int index = m_list->AddPlainWindow(title, carto->PageFile(),
                                           mode == 0 ? QStringLiteral("AstroCartography") : QStringLiteral("AstroGeo"));
  QString data;
  chart->ChartDataHtml(chart->Chart, true, false, data);
  m_list->SetDescription(index, ChartDescription(&chart->Chart), data);
  m_list->SetCurrentIndex(index);
  AddHostedTab(index, carto, carto->EmbeddedWB2, carto->EmbeddedWB1);
  BuildTabBarPage();
  setWindowTitle(CurrentWindowTitle());
  m_list->NotifyMenus();
  return true;
}

void TMyrel_Astro_2::BuildAtlasMapMenus() {
  const auto item = [this](const char* menuName, const char* name) -> QAction* {
    QMenu* menu = findChild<QMenu*>(QLatin1String(menuName));
    if (!menu) {
      menu = NamedSubmenu(this, menuName);
      if (QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"))) calcs->addMenu(menu);
    }
    return NamedMenuItem(menu, name);
  };
  // The maps' help links open the program's help.
  SetWorldMapHelp([main = QPointer<TMyrel_Astro_2>(this)](int topic) {
    if (main) main->ShowHelp(topic);
  });
  QAction* atlas = item("Autrescalculs1", "Atlasgeo");
  connect(atlas, &QAction::triggered, this, [this] { AtlasgeoClick(); });
  QAction* carto = item("Autrescalculs1", "Astro_Cartographie1");
  connect(carto, &QAction::triggered, this, [this, carto] { OpenAstroCarto(0, carto->text()); });
  m_chartActions.push_back(carto);
  QAction* geo = item("Informationsdiverses1", "Gographieastrale1");
  connect(geo, &QAction::triggered, this, [this, geo] { OpenAstroCarto(1, geo->text()); });
  m_chartActions.push_back(geo);
  // The best place (registered by the analysis) at its place in the menus.
  PlaceRegisteredItem(findChild<QMenu*>(QStringLiteral("Rvolutions1")), "Localisateurdelameilleurervolution1");
  PlaceRegisteredItem(findChild<QMenu*>(QStringLiteral("Autrescalculs1")), "Localisation1");
}
