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

// The panel pages of the views menu ("Représentations" and its submenus, where the frame
// places the items) and the kind of page each shows.
struct TPanelPage {
  const char* item;
  int kind;
};
constexpr TPanelPage kPanelPages[] = {
    {"Dessinsplantaires1", 30},  {"Ephemeridesdescorpsparticuliers1", 31}, {"Valorisations1", 33},
    {"Dominantes_Volguine2", 29}, {"DominantesNicolas1", 28},             {"DominantesQVVaskor1", 36},
    {"Analysedelapriode1", 20},  {"Ashtakavarga_gochar", 39},              {"VimsopakaBala1", 70},
    {"Chemindevie1", 42},
};

}  // namespace

void RegisterTextsWindows(TWindowRegistry& registry) {
  // The panel pages of the views menu, on the chart shown.
  TWindowRegistration panelPages;
  for (const TPanelPage& p : kPanelPages) {
    const int kind = p.kind;
    panelPages.MenuCommands.push_back({QLatin1String(p.item), QString(),
                                       [kind](const QString&) {
                                         if (TWindowService* service = WindowService()) service->ShowInfoPanelOfMenu(kind);
                                       },
                                       true});
  }
  registry.Register(std::move(panelPages));

  // The information panel's own commands. No menu of their own: the frame keeps them as
  // its actions, reached by the chart page's ephemeris button, the search button of its
  // own page (kind 11) and the chart page's menu.
  TWindowRegistration panel;
  panel.MenuCommands = {
      {QStringLiteral("Ephmridesactuelles1"), QString(), [](const QString&) { CurrentEphemerisClick(); }, true},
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
  // interpretation menu where the frame places the item.
  TWindowRegistration angels;
  angels.Kinds = {QStringLiteral("Angels")};
  angels.MenuCommands = {{QStringLiteral("Anges1"), QString(), [](const QString&) { OpenAngelsDocument(); }}};
  registry.Register(std::move(angels));

  // The documents made from the current chart, among the chart commands where the frame
  // places them: the life domains and the reading of the current planetary period.
  TWindowRegistration documents;
  documents.Kinds = {QStringLiteral("Domains")};
  documents.MenuCommands = {
      {QStringLiteral("Domainesdelexistence1"), QString(), [](const QString&) { OpenLifeDomainsDocument(); }, true},
      {QStringLiteral("Spriodeplantaireactuelleduthmeactif1"), QString(),
       [](const QString&) { OpenCurrentPeriodDocument(); }, true},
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

  // The course of astrology in a tab of its own, from the help menu where the frame places
  // the item.
  TWindowRegistration encyclopedia;
  encyclopedia.Kinds = {QStringLiteral("Encyclo")};
  encyclopedia.MenuCommands = {
      {QStringLiteral("Encyclopedie1"), QString(), [](const QString&) { ShowEncyclopedia(); }}};
  registry.Register(std::move(encyclopedia));

  // The reference documents, from the help menu where the frame places their items.
  TWindowRegistration references;
  references.Kinds = {QStringLiteral("Course"), QStringLiteral("TabSymb"), QStringLiteral("Famous"),
                      QStringLiteral("Didact"), QStringLiteral("QHelp")};
  for (const char* item : {"Coursdastrologie1", "Tableaudessymboles1", "Personnages_celebres1", "Didacticiel1",
                           "Problmesastrologiquesettechniques1"}) {
    const QString name = QLatin1String(item);
    references.MenuCommands.push_back({name, QString(), [name](const QString&) { OpenReferenceDocument(name); }});
  }
  // The messages asking for a reading's page or the tutorial, ahead of the frame's own.
  references.Messages = {{WM_SHOWDOCUMENT, HandleReferenceMessage, {}, true},
                         {WM_SHOWTUTORIAL, HandleReferenceMessage, {}, true}};
  registry.Register(std::move(references));

  // The questions asked, a document of the help menu, and the commands of the options and
  // help menus that open no chart, placed by the frame.
  TWindowRegistration questions;
  questions.Kinds = {QStringLiteral("FAQ")};
  questions.MenuCommands = {
      {QStringLiteral("QuestionsposesFAQ1"), QString(), [](const QString&) { OpenQuestionsDocument(); }},
      {QStringLiteral("Importerlestextesdelaversionprcdente1"), QString(), [](const QString&) { ImportPreviousTexts(); }},
      {QStringLiteral("fficherlesbotesdemessagesdinformations1"), QString(), [](const QString&) { ShowTipsAgain(); }},
      {QStringLiteral("Apropos1"), QString(), [](const QString&) { ShowAboutBox(); }},
  };
  registry.Register(std::move(questions));
}
