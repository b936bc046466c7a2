#include "analysis/gui/AnalysisWindows.h"

#include "analysis/gui/BestReturnPlace.h"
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
}
