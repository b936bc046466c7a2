#include "analysis/gui/AnalysisWindows.h"

#include "analysis/gui/BestReturnPlace.h"
#include "analysis/gui/SynastryCommands.h"
#include "foundation/gui/WindowRegistry.h"
#include "platform/WindowMessages.h"

void RegisterAnalysisWindows(TWindowRegistry& registry) {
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
