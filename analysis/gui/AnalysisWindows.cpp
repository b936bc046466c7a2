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
  // The analysis of the return shown, in the panel, from the information pages of the views
  // menu after the planetary drawings.
  TWindowRegistration returnAnalysis;
  returnAnalysis.MenuCommands = {{QStringLiteral("Anlyserdelarvolution1"), QStringLiteral("Infos1"),
                                  [](const QString&) { ShowReturnAnalysis(); }, true,
                                  {.After = QStringLiteral("Dessinsplantaires1")}}};
  registry.Register(std::move(returnAnalysis));

  // The best place for a solar return, and the places of the natal chart itself.
  TWindowRegistration bestPlace;
  bestPlace.Kinds = {QStringLiteral("Localization")};
  bestPlace.MenuCommands = {
      {QStringLiteral("Localisateurdelameilleurervolution1"), QStringLiteral("Rvolutions1"),
       [](const QString& caption) { BestReturnPlaceClick(caption); }, true},
      {QStringLiteral("Localisation1"), QStringLiteral("Autrescalculs1"),
       [](const QString& caption) { NatalLocationClick(caption); }, true,
       {.After = QStringLiteral("Astro_Cartographie1")}},
  };
  bestPlace.Messages = {{WM_BESTCITYSTEP, HandleBestPlaceMessage},
                        {WM_RSANALYSISPROGRESS, HandleBestPlaceMessage},
                        {WM_TOGGLEPRECOPTION, HandleBestPlaceMessage}};
  bestPlace.PageRoute = {true, 5, false, true};
  registry.Register(std::move(bestPlace));

  // The synastry documents of two open charts, after the comparison with many charts; the
  // documents' titles take the captions without their accelerator marks.
  TWindowRegistration synastry;
  synastry.Kinds = {QStringLiteral("AnaSyn"), QStringLiteral("TabCompare")};
  const QString twoCharts = QStringLiteral("Comparerdeuxthmes1");
  synastry.MenuCommands = {
      {QStringLiteral("Analysedelasynastrie1"), twoCharts, [](const QString&) { Analysedelasynastrie1Click(); }, true,
       {.After = QStringLiteral("Comparer_un_theme_a_plusieurs_autres1")}},
      {QStringLiteral("Tableaudecomparaison1"), twoCharts,
       [](const QString& caption) { Tableaudecomparaison1Click(QString(caption).remove(u'&')); }, true},
      {QStringLiteral("Tableaudescompatibilites1"), twoCharts,
       [](const QString& caption) { Tableaudescompatibilites1Click(QString(caption).remove(u'&')); }, true},
  };
  registry.Register(std::move(synastry));
}
