#include "texts/gui/TextsWindows.h"

#include "foundation/Folders.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"
#include "texts/gui/AngelsDocument.h"
#include "texts/gui/ChartDocuments.h"
#include "texts/gui/EncyclopediaCommand.h"
#include "texts/gui/InfoPanelCommands.h"
#include "texts/gui/PointReadings.h"
#include "texts/gui/ReferenceDocuments.h"
#include "texts/gui/WinInterp.h"

void RegisterTextsWindows(TWindowRegistry& registry) {
  // The information panel's own commands: the frame keeps them as its actions, reached by
  // the chart page's ephemeris button, the search button of its own page (kind 11) and the
  // chart page's menu; the current ephemeris also in the panel's pages of "Représentations".
  TWindowRegistration panel;
  panel.MenuCommands = {
      {QStringLiteral("Ephmridesactuelles1"), QStringLiteral("Infos1"), [](const QString&) { CurrentEphemerisClick(); },
       true, {.After = QStringLiteral("Comparaison1")}},
      {QStringLiteral("Informationssignesmaisonsplantes1"), QString(), [](const QString&) { SearchInfosClick(); },
       true},
  };
  // The pages asked of the panel by the chart page, the frame's commands and the tips: a
  // kind of page, the page of a file (59) or the introduction (57), written afresh from
  // the edition's copy.
  const auto show = [](int kind, const QString& page = QString()) {
    if (TWindowService* service = WindowService()) service->ShowInfoPanel(kind, page);
    return true;
  };
  panel.Messages = {
      {WM_SHOWINFOPANELKIND, [show](const TMessage& m) { return show(m.w.toInt(), m.l.toString()); }},
      {WM_SHOWINFOTEXT, [show](const TMessage& m) { return show(59, m.l.toString()); }},
      {WM_SHOWINFOPANEL65, [show](const TMessage&) { return show(65); }},
      {WM_SHOWINTROPAGE,
       [show](const TMessage&) {
         CopyFileOverwrite(LangResPath(QStringLiteral("page_intro.htm")),
                           LanguageFolder() + QStringLiteral("page_intro.txt"));
         return show(57);
       }},
  };
  registry.Register(std::move(panel));

  // The guardian angels of the current chart: a document tab, opened from the
  // interpretation menu after the frame's readings.
  TWindowRegistration angels;
  angels.Kinds = {QStringLiteral("Angels")};
  angels.MenuCommands = {{QStringLiteral("Anges1"), QStringLiteral("Interprter1"),
                          [](const QString&) { OpenAngelsDocument(); }, false,
                          {.After = QStringLiteral("Interprterlestransitsimportants1")}}};
  registry.Register(std::move(angels));

  // The documents made from the current chart: the life domains among the chart views,
  // the reading of the current planetary period after the angels.
  TWindowRegistration documents;
  documents.Kinds = {QStringLiteral("Domains")};
  documents.MenuCommands = {
      {QStringLiteral("Domainesdelexistence1"), QStringLiteral("Calculs1"),
       [](const QString&) { OpenLifeDomainsDocument(); }, true, {.After = QStringLiteral("Approfondirlesaspects1")}},
      {QStringLiteral("Spriodeplantaireactuelleduthmeactif1"), QStringLiteral("Interprter1"),
       [](const QString&) { OpenCurrentPeriodDocument(); }, true, {.After = QStringLiteral("Anges1")}},
  };
  registry.Register(std::move(documents));

  // The readings: a page sent to be read in a document tab of its own, and the chart
  // page's requests for the reading of a point, a dominant or a luminary in the information
  // panel (answered: 1 when a page was shown).
  TWindowRegistration readings;
  readings.Kinds = {QStringLiteral("Interpretations")};
  readings.Messages = {
      {WM_OPENINTERPFILE,
       [](const TMessage& m) {
         OpenInterpretationWindow(m.w.toString(), m.l.toString());
         return true;
       }},
      {WM_CALLINTERP, nullptr,
       [](const TMessage& m) -> qint64 { return ShowChartPointReading(m.w.toInt(), m.l.toInt()) ? 1 : 0; }},
      // A luminary's page in the panel (answered: 1 when it was shown).
      {WM_LUMINARYINFO, nullptr, [](const TMessage& m) -> qint64 { return ShowLuminaryPage(m.w.toInt()) ? 1 : 0; }},
  };
  registry.Register(std::move(readings));

  // The course of astrology in a tab of its own, from the help menu after the bibliography.
  TWindowRegistration encyclopedia;
  encyclopedia.Kinds = {QStringLiteral("Encyclo")};
  encyclopedia.MenuCommands = {
      {QStringLiteral("Encyclopedie1"), QStringLiteral("MenuHelps"), [](const QString&) { ShowEncyclopedia(); }, false,
       {.After = QStringLiteral("Bibliographie1")}}};
  registry.Register(std::move(encyclopedia));

  // The reference documents, from the help menu in this order before the astrological help.
  TWindowRegistration references;
  references.Kinds = {QStringLiteral("Course"), QStringLiteral("TabSymb"), QStringLiteral("Famous"),
                      QStringLiteral("Didact"), QStringLiteral("QHelp")};
  for (const char* item : {"Coursdastrologie1", "Tableaudessymboles1", "Personnages_celebres1", "Didacticiel1",
                           "Problmesastrologiquesettechniques1"}) {
    const QString name = QLatin1String(item);
    references.MenuCommands.push_back(
        {name, QStringLiteral("MenuHelps"), [name](const QString&) { OpenReferenceDocument(name); }});
  }
  references.MenuCommands.front().Place.Before = QStringLiteral("AideAstrologique1");
  registry.Register(std::move(references));
}
