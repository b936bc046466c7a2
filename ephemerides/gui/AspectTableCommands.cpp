#include "ephemerides/gui/AspectTableCommands.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/MidPointTrees.h"
#include "ephemerides/PlanetaryChains.h"
#include "ephemerides/gui/DocumentWindowTab.h"
#include "ephemerides/gui/DrawAstronomicalEphemeris.h"
#include "ephemerides/gui/TabAspects.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/gui/WindowService.h"

bool OpenAspectTable(int mode, const QString& caption) {
  TWindowService* window = WindowService();
  if (!window || !window->CheckDocumentOpening(mode == TabModeAspects, mode == TabModeInterAspects)) return false;
  TAstroEvent* current = window->CurrentChart();
  if (!current) return false;
  // The table of the chart shown is one window; the inter-aspects of a chosen pair are not.
  if (mode != TabModeInterAspects && window->BringForward(TTabAspects::KindName(mode))) return true;
  TAstroEvent pair;
  pair.LoadEphems(&current->Chart, &current->Second, current->Wheel3, current->Wheel4, current->Wheel5);
  if (mode == TabModeInterAspects) {
    TEphem a, b;
    if (!window->ChooseTwoCharts(a, b)) return false;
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
  const QString kind = TTabAspects::KindName(mode);
  if (!window->OpenWindowTab(std::move(table), DocumentWindowTab(*w, SlotTabAspects, kind, registered, description),
                             AttachDocumentWindow(*w)))
    return false;
  window->SetCaption(w->CaptionText);
  QString script = w->CheckBoxScript();
  if (mode != TabModeInterAspects) script += QStringLiteral(" $(\"#cb2\").hide(); $(\"#labelcb2\").hide();");
  RunScriptInMain(script);
  return true;
}

namespace {

// A document of the current chart in a tab of its own, its chart's data in the tab row.
template <class TDocument>
TDocument* ShowChartDocument(std::unique_ptr<TDocument> document, const QString& title, int slot,
                             const QString& kind, TAstroEvent& current) {
  TDocument* w = document.get();
  const QString description = ChartDescription(&current.Chart);
  QString chartData;
  w->Event->ChartDataHtml(w->Event->Chart, false, false, chartData);
  if (!WindowService()->OpenWindowTab(std::move(document),
                                     DocumentWindowTab(*w, slot, kind, title, description, chartData),
                                     AttachDocumentWindow(*w)))
    return nullptr;
  return w;
}

}  // namespace

bool OpenMidPointTrees(const QString& caption) {
  TWindowService* window = WindowService();
  if (!window || !window->CheckDocumentOpening(false, false)) return false;
  if (window->BringForward(QStringLiteral("MidPointsTree"))) return true;
  TAstroEvent* current = window->CurrentChart();
  if (!current) return false;
  QString title = caption;
  title.remove(u'&');
  std::unique_ptr<TMidPointTrees> trees = TMidPointTrees::Create(*current, title);
  if (!trees) return false;
  TMidPointTrees* w =
      ShowChartDocument(std::move(trees), title, SlotMidPointTrees, QStringLiteral("MidPointsTree"), *current);
  if (!w) return false;
  RunScriptInMain(w->DocumentScript());
  return true;
}

bool OpenPlanetaryChains(const QString& caption) {
  TWindowService* window = WindowService();
  if (!window || !window->CheckDocumentOpening(false, false)) return false;
  if (window->BringForward(QStringLiteral("Rulers"))) return true;
  TAstroEvent* current = window->CurrentChart();
  if (!current) return false;
  QString title = caption;
  title.remove(u'&');
  std::unique_ptr<TDocPlanetaryChains> chains = TDocPlanetaryChains::Create(*current, title);
  if (!chains) return false;
  TDocPlanetaryChains* w =
      ShowChartDocument(std::move(chains), title, SlotPlanetaryChains, QStringLiteral("Rulers"), *current);
  if (!w) return false;
  // The explanation beside the chains opens on the first planet.
  w->HandleCommand(QStringLiteral("openchain_0"));
  return true;
}

bool OpenDeclinationGraph(const QString& caption) {
  TWindowService* window = WindowService();
  if (!window || !window->IsNatalChartWindow()) return false;
  if (window->BringForward(QStringLiteral("AstronomicalFM"))) return true;
  TAstroEvent* current = window->CurrentChart();
  if (!current) return false;
  QString title = caption;
  title.remove(u'&');
  std::unique_ptr<TDrawAstronomicalEphemeris> graph = TDrawAstronomicalEphemeris::Create(*current, title);
  if (!graph) return false;
  return ShowChartDocument(std::move(graph), title, SlotAstronomicalEphemeris, QStringLiteral("AstronomicalFM"),
                           *current) != nullptr;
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
