#include "mainwindow/AspectTableCommands.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/MidPointTrees.h"
#include "ephemerides/PlanetaryChains.h"
#include "ephemerides/gui/DrawAstronomicalEphemeris.h"
#include "ephemerides/gui/TabAspects.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"

bool OpenAspectTable(TMyrel_Astro_2& window, int mode, const QString& caption) {
  TThemesList& list = window.Windows();
  if (!window.CheckDocumentOpening(mode == TabModeAspects, mode == TabModeInterAspects)) return false;
  TAstroEvent* current = list.GetChartEvent(-1);
  if (!current) return false;
  // The table of the chart shown is one window; the inter-aspects of a chosen pair are not.
  if (mode != TabModeInterAspects && window.ReuseChartWindow(TTabAspects::KindName(mode))) return true;
  TAstroEvent pair;
  pair.LoadEphems(&current->Chart, &current->Second, current->Wheel3, current->Wheel4, current->Wheel5);
  if (mode == TabModeInterAspects) {
    TEphem a, b;
    if (!window.ChooseTwoCharts(a, b)) return false;
    pair.LoadEphems(&a, &b, nullptr, nullptr, nullptr);
  }
  QString title = caption;
  title.remove(u'&');
  std::unique_ptr<TTabAspects> table = TTabAspects::Create(pair, title, mode);
  if (!table) return false;
  TTabAspects* w = table.get();
  TEphem& c = w->Event->Chart;
  const QString date = FormatTrueDateJulDay(c.Date, 2, c.Date.GetTrueJulDay());
  QString registered;
  switch (mode) {
    case TabModeAspects:
      registered = QStringLiteral("%1, %2, %3 ").arg(GetResText(QStringLiteral("tabAsp")), c.Names[D_nom], date);
      break;
    case TabModeInterAspects:
      registered = QStringLiteral("%1 %2, %3 ").arg(GetResText(QStringLiteral("tabIAsp")), c.Names[D_nom], date);
      break;
    case TabModeMidPoints:
      registered = QStringLiteral("%1 %2, %3 ").arg(GetResText(QStringLiteral("tabMPoint")), c.Names[D_nom], date);
      break;
    default:
      registered = GetResTextNum(2803) + QStringLiteral(" %1, %2").arg(c.Names[D_nom], date);
  }
  const QString description = ChartDescription(&current->Chart);
  const int index = list.AddWindowInSlot(registered, SlotTabAspects, TTabAspects::KindName(mode),
                                         PathToFileUrl(w->RegisteredPage()), std::move(table));
  if (!window.ShowDocumentWindow(index, *w, description)) return false;
  window.setWindowTitle(w->CaptionText);
  QString script = w->CheckBoxScript();
  if (mode != TabModeInterAspects) script += QStringLiteral(" $(\"#cb2\").hide(); $(\"#labelcb2\").hide();");
  RunScriptInMain(script);
  return true;
}

bool OpenMidPointTrees(TMyrel_Astro_2& window, const QString& caption) {
  TThemesList& list = window.Windows();
  if (!window.CheckDocumentOpening(false, false)) return false;
  if (window.ReuseChartWindow(QStringLiteral("MidPointsTree"))) return true;
  TAstroEvent* current = list.GetChartEvent(-1);
  if (!current) return false;
  QString title = caption;
  title.remove(u'&');
  std::unique_ptr<TMidPointTrees> trees = TMidPointTrees::Create(*current, title);
  if (!trees) return false;
  TMidPointTrees* w = trees.get();
  const QString description = ChartDescription(&current->Chart);
  const int index = list.AddWindowInSlot(title, SlotMidPointTrees, QStringLiteral("MidPointsTree"),
                                         PathToFileUrl(w->RegisteredPage()), std::move(trees));
  if (!window.ShowDocumentWindow(index, *w, description)) return false;
  QString chartData;
  w->Event->ChartDataHtml(w->Event->Chart, false, false, chartData);
  list.Record(index).ChartData = chartData;
  RunScriptInMain(w->DocumentScript());
  return true;
}

bool OpenPlanetaryChains(TMyrel_Astro_2& window, const QString& caption) {
  TThemesList& list = window.Windows();
  if (!window.CheckDocumentOpening(false, false)) return false;
  if (window.ReuseChartWindow(QStringLiteral("Rulers"))) return true;
  TAstroEvent* current = list.GetChartEvent(-1);
  if (!current) return false;
  QString title = caption;
  title.remove(u'&');
  std::unique_ptr<TDocPlanetaryChains> chains = TDocPlanetaryChains::Create(*current, title);
  if (!chains) return false;
  TDocPlanetaryChains* w = chains.get();
  const QString description = ChartDescription(&current->Chart);
  const int index = list.AddWindowInSlot(title, SlotPlanetaryChains, QStringLiteral("Rulers"),
                                         PathToFileUrl(w->RegisteredPage()), std::move(chains));
  if (!window.ShowDocumentWindow(index, *w, description)) return false;
  QString chartData;
  w->Event->ChartDataHtml(w->Event->Chart, false, false, chartData);
  list.Record(index).ChartData = chartData;
  // The explanation beside the chains opens on the first planet.
  w->HandleCommand(QStringLiteral("openchain_0"));
  return true;
}

bool OpenDeclinationGraph(TMyrel_Astro_2& window, const QString& caption) {
  TThemesList& list = window.Windows();
  if (!window.IsNatalChartWindow()) return false;
  if (window.ReuseChartWindow(QStringLiteral("AstronomicalFM"))) return true;
  TAstroEvent* current = list.GetChartEvent(-1);
  if (!current) return false;
  QString title = caption;
  title.remove(u'&');
  std::unique_ptr<TDrawAstronomicalEphemeris> graph = TDrawAstronomicalEphemeris::Create(*current, title);
  if (!graph) return false;
  TDrawAstronomicalEphemeris* w = graph.get();
  const QString description = ChartDescription(&current->Chart);
  const int index = list.AddWindowInSlot(title, SlotAstronomicalEphemeris, QStringLiteral("AstronomicalFM"),
                                         PathToFileUrl(w->RegisteredPage()), std::move(graph));
  if (!window.ShowDocumentWindow(index, *w, description)) return false;
  QString chartData;
  w->Event->ChartDataHtml(w->Event->Chart, false, false, chartData);
  list.Record(index).ChartData = chartData;
  return true;
}

TTableSelection& TableSelection() {
  static TTableSelection selection;
  return selection;
}

bool KeepTableSelection(const QVariantMap& request) {
  if (!request.contains(QStringLiteral("table"))) return false;
  TTableSelection& s = TableSelection();
  s.SelectedBody1 = request.value(QStringLiteral("first")).toInt();
  s.SelectedBody2 = request.value(QStringLiteral("second")).toInt();
  s.SelectionArg3 = -1;
  s.SelectionArg4 = -1;
  s.SelectedIsAspect = 1;
  s.SelectedChartName1 = request.value(QStringLiteral("title1")).toString();
  s.SelectedChartName2 = request.value(QStringLiteral("title2")).toString();
  return true;
}
