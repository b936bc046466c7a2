#include "analysis/gui/AnalysisWindows.h"

#include "analysis/gui/BestReturnPlace.h"
#include "analysis/gui/SynastryCommands.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"

namespace {

// "Analyser la révolution": the panel's analysis of the return shown; the user is told
// when the chart shown is no solar or lunar return.
void ShowReturnAnalysis() {
  TWindowService* main = WindowService();
  if (!main) return;
  const TAstroEvent* chart = main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  if (!chart || !(IsLunarReturn(*chart) || IsSolarReturn(*chart))) {
    ShowWarningBox(GetResText(QStringLiteral("Errnotcalc")));
    return;
  }
  main->ShowInfoPanelOfMenu(17);
}

}  // namespace

void RegisterAnalysisWindows(TWindowRegistry& registry) {
  // The analysis of the return shown, in the panel, from the views menu where the frame
  // places the item.
  TWindowRegistration returnAnalysis;
  returnAnalysis.MenuCommands = {
      {QStringLiteral("Anlyserdelarvolution1"), QString(), [](const QString&) { ShowReturnAnalysis(); }, true}};
  registry.Register(std::move(returnAnalysis));

  // The best place for a solar return, and the places of the natal chart itself.
  TWindowRegistration bestPlace;
  bestPlace.Kinds = {QStringLiteral("Localization")};
  bestPlace.MenuCommands = {
      {QStringLiteral("Localisateurdelameilleurervolution1"), QStringLiteral("Rvolutions1"),
       [](const QString& caption) { BestReturnPlaceClick(caption); }, true},
      {QStringLiteral("Localisation1"), QStringLiteral("Autrescalculs1"),
       [](const QString& caption) { NatalLocationClick(caption); }, true},
  };
  bestPlace.Messages = {{WM_BESTCITYSTEP, HandleBestPlaceMessage},
                        {WM_RSANALYSISPROGRESS, HandleBestPlaceMessage},
                        {WM_TOGGLEPRECOPTION, HandleBestPlaceMessage}};
  bestPlace.PageRoute = {true, 5, false, true};
  registry.Register(std::move(bestPlace));

  // The synastry documents of two open charts, placed by the frame among the two-chart
  // commands; the documents' titles take the captions without their accelerator marks.
  TWindowRegistration synastry;
  synastry.Kinds = {QStringLiteral("AnaSyn"), QStringLiteral("TabCompare")};
  const QString twoCharts = QStringLiteral("Comparerdeuxthmes1");
  synastry.MenuCommands = {
      {QStringLiteral("Analysedelasynastrie1"), twoCharts, [](const QString&) { Analysedelasynastrie1Click(); }, true},
      {QStringLiteral("Tableaudecomparaison1"), twoCharts,
       [](const QString& caption) { Tableaudecomparaison1Click(QString(caption).remove(u'&')); }, true},
      {QStringLiteral("Tableaudescompatibilites1"), twoCharts,
       [](const QString& caption) { Tableaudescompatibilites1Click(QString(caption).remove(u'&')); }, true},
  };
  registry.Register(std::move(synastry));
}
