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
#include "texts/gui/ReadingMessages.h"
#include "texts/gui/ReferenceDocuments.h"
#include "texts/gui/TextsMenuCommands.h"
#include "texts/gui/WinInterp.h"

namespace {

// The panel pages of the views menu ("Représentations" and the submenus the frame makes
// in it), the kind of page each shows, and where each stands: after or before a neighbour,
// or (neither) right after the page listed before it in the same menu.
struct TPanelPage {
  const char* item;
  int kind;
  const char* menu;
  const char* after = nullptr;
  const char* before = nullptr;
};
constexpr TPanelPage kPanelPages[] = {
    {"Dessinsplantaires1", 30, "Infos1", "Ephmridesactuelles1"},
    {"Ephemeridesdescorpsparticuliers1", 31, "Informationsdiverses1", nullptr, "Gographieastrale1"},
    {"Valorisations1", 33, "Informationsdiverses1"},
    {"Dominantes_Volguine2", 29, "Dominantes1", nullptr, "VKChoudry1"},
    {"DominantesNicolas1", 28, "Dominantes1"},
    {"DominantesQVVaskor1", 36, "Dominantes1"},
    {"Analysedelapriode1", 20, "Astrologieindienne1", nullptr, "Priodesplantaires1"},
    {"Ashtakavarga_gochar", 39, "Astrologieindienne1"},
    {"VimsopakaBala1", 70, "Astrologieindienne1"},
    {"Chemindevie1", 42, "Calculs1", "Astrologieindienne1"},
};

}  // namespace

void RegisterTextsWindows(TWindowRegistry& registry) {
  // The panel pages of the views menu, on the chart shown.
  TWindowRegistration panelPages;
  for (const TPanelPage& p : kPanelPages) {
    const int kind = p.kind;
    panelPages.MenuCommands.push_back({QLatin1String(p.item), QLatin1String(p.menu),
                                       [kind](const QString&) {
                                         if (TWindowService* service = WindowService()) service->ShowInfoPanelOfMenu(kind);
                                       },
                                       true, {.After = QLatin1String(p.after), .Before = QLatin1String(p.before)}});
  }
  registry.Register(std::move(panelPages));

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
  // A chart then its reading, and a reading by its page keyword, as the menus give them.
  for (TMessageRoute& route : ReadingMessageRoutes()) readings.Messages.push_back(std::move(route));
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
  references.Kinds = {QStringLiteral("Course"), QStringLiteral("TabSymb"), QStringLiteral("Didact"),
                      QStringLiteral("QHelp")};
  for (const char* item : {"Coursdastrologie1", "Tableaudessymboles1", "Personnages_celebres1", "Didacticiel1",
                           "Problmesastrologiquesettechniques1"}) {
    const QString name = QLatin1String(item);
    references.MenuCommands.push_back(
        {name, QStringLiteral("MenuHelps"), [name](const QString&) { OpenReferenceDocument(name); }});
  }
  // The messages asking for a reading's page or the tutorial, ahead of the frame's own.
  references.Messages = {{WM_SHOWDOCUMENT, HandleReferenceMessage, {}, true},
                         {WM_SHOWTUTORIAL, HandleReferenceMessage, {}, true}};
  references.MenuCommands.front().Place.Before = QStringLiteral("AideAstrologique1");
  registry.Register(std::move(references));
  // The famous charts' page, a document of its own: every command is its list's, before the
  // document pages' rule.
  TWindowRegistration famous;
  famous.Kinds = {QStringLiteral("Famous")};
  famous.PageRoute = {.Routed = true, .Lower = true, .BeforeDocuments = true};
  registry.Register(std::move(famous));

  // The questions asked, a document of the help menu after the encyclopedia; the import of
  // the previous version's texts and the tips shown again, before the settings' submenu of
  // the options (the configuration's import comes before them); the about box after the
  // astrological help.
  TWindowRegistration questions;
  questions.Kinds = {QStringLiteral("FAQ")};
  const QString helps = QStringLiteral("MenuHelps");
  const QString options = QStringLiteral("Options1");
  questions.MenuCommands = {
      {QStringLiteral("QuestionsposesFAQ1"), helps, [](const QString&) { OpenQuestionsDocument(); }, false,
       {.After = QStringLiteral("Encyclopedie1")}},
      {QStringLiteral("Importerlestextesdelaversionprcdente1"), options, [](const QString&) { ImportPreviousTexts(); },
       false, {.Before = QStringLiteral("Paramtrage1")}},
      {QStringLiteral("fficherlesbotesdemessagesdinformations1"), options, [](const QString&) { ShowTipsAgain(); }},
      {QStringLiteral("Apropos1"), helps, [](const QString&) { ShowAboutBox(); }, false,
       {.After = QStringLiteral("AideAstrologique1")}},
  };
  registry.Register(std::move(questions));
}
