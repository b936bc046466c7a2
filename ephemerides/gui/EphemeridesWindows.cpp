#include "ephemerides/gui/EphemeridesWindows.h"

#include "ephemerides/gui/AspectTableCommands.h"
#include "ephemerides/gui/EphemGraphCommands.h"
#include "ephemerides/gui/EphemerisBooks.h"
#include "ephemerides/gui/SkyDocuments.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"

namespace {

// One window kind and how its page's commands reach it.
TWindowRegistration Window(QStringList kinds, TPageRoute route) {
  TWindowRegistration r;
  r.Kinds = std::move(kinds);
  r.PageRoute = route;
  return r;
}

// A command of the ephemeris book's page, posted with the book's id as the page sent it
// (not the address: a folder named "print" must not print); refused.
bool BookPageCommand(const TRoutedCommand& command) {
  if (TWindowService* main = WindowService(); main && command.Object)
    main->PostMessage(WM_BOOKEPHEMCOMMAND, QVariant::fromValue(command.Window), command.Sent);
  return true;
}

// A link of a chart table's page, followed as on the chart's page; refused.
bool TableLinkCommand(const TRoutedCommand& command) {
  if (TWindowService* main = WindowService(); main && command.Object) main->PostTableLink(command.Text);
  return true;
}

}  // namespace

void RegisterEphemeridesWindows(TWindowRegistry& registry) {
  const QString ephemerides = QStringLiteral("Ephemerides2");
  const QString lists = QStringLiteral("Tablesetlistes1");
  // The graphic ephemeris, its dial menu and its printing.
  TWindowRegistration graph = Window({QStringLiteral("EpheGraph")}, {true, -1, false, false});
  graph.MenuCommands = {{QStringLiteral("Ephemridesgraphiques1"), ephemerides,
                         [](const QString& caption) { OpenEphemGraph(caption); }, true,
                         {.After = QStringLiteral("Declinaisons2")}}};
  graph.BuildMenus = [](QWidget& frame) { BuildEphemGraphMenu(frame); };
  graph.Messages = {{WM_PRINTEPHEMGRAPH, [](const TMessage&) {
                       PrintCurrentEphemGraph();
                       return true;
                     }}};
  registry.Register(std::move(graph));

  // The ephemeris documents of the chart shown, first of the ephemerides; the commands of the
  // book's page, posted with its id, answered ahead of the frame's own handlers as before.
  // The book's page commands naming no other window's prefix are its own, before the
  // document pages' rule; the complete ephemeris routes its own way, below.
  TWindowRegistration books;
  books.Kinds = {QStringLiteral("BookEphem")};
  books.PageRoute = {.Routed = true, .OwnPrefix = 3, .BeforeDocuments = true, .Act = BookPageCommand};
  books.MenuCommands = {
      {QStringLiteral("Ephmridescompltes1"), ephemerides, [](const QString& caption) { OpenCompleteEphem(caption); }},
      {QStringLiteral("Gnrerdesphmrides1"), ephemerides, [](const QString& caption) { OpenBookEphem(caption); }},
  };
  books.Messages = {{WM_BOOKEPHEMCOMMAND, HandleBookEphemCommand, {}, true}};
  registry.Register(std::move(books));
  registry.Register(Window({QStringLiteral("CompleteFM")}, {true, -1, true, true}));

  // The sky documents of the chart shown.
  TWindowRegistration eclipses = Window({QStringLiteral("Eclipses")}, {true, 5, false, true});
  eclipses.MenuCommands = {{QStringLiteral("EclipsesdeSoleiletdeLune1"), ephemerides,
                            [](const QString& caption) { OpenEclipses(caption); }, false,
                            {.After = QStringLiteral("Ephemridesgraphiques1")}}};
  registry.Register(std::move(eclipses));
  TWindowRegistration lunations = Window({QStringLiteral("PhaseLunaison")}, {true, 6, false, true});
  lunations.MenuCommands = {{QStringLiteral("Cycledelalunaison1"), ephemerides,
                             [](const QString& caption) { OpenLunationCycle(caption); }, false,
                             {.After = QStringLiteral("EclipsesdeSoleiletdeLune1")}}};
  registry.Register(std::move(lunations));
  TWindowRegistration stars = Window({QStringLiteral("StarsList"), QStringLiteral("FullStarList")}, {true, -1, true, true});
  stars.MenuCommands = {{QStringLiteral("Liste_des_etoiles_fixes1"), lists,
                         [](const QString& caption) { OpenFixedStars(caption, false); }, true,
                         {.After = QStringLiteral("Arbredemipoints1")}},
                        {QStringLiteral("Liste_de_toutes_les_etoiles_fixes1"), lists,
                         [](const QString& caption) { OpenFixedStars(caption, true); }, true}};
  registry.Register(std::move(stars));
  TWindowRegistration rises = Window({QStringLiteral("RisePlanes"), QStringLiteral("RiseStars")}, {true, -1, true, true});
  rises.MenuCommands = {{QStringLiteral("Leverset1"), lists,
                         [](const QString& caption) { OpenLevers(caption, false); }, true,
                         {.After = QStringLiteral("Liste_de_toutes_les_etoiles_fixes1")}},
                        {QStringLiteral("Leveretcoucherdestoiles1"), lists,
                         [](const QString& caption) { OpenLevers(caption, true); }, true}};
  registry.Register(std::move(rises));
  TWindowRegistration trutine = Window({QStringLiteral("Trutine")}, {true, 4, false, true});
  trutine.MenuCommands = {{QStringLiteral("TrutinedHerms1"), QStringLiteral("Autrescalculs1"),
                           [](const QString& caption) { OpenTrutine(caption); }, false,
                           {.After = QStringLiteral("IndicecycliquedeGouchon1")}}};
  registry.Register(std::move(trutine));

  // The chart tables and graphs of the chart shown (their pages' routes below): the
  // declinations after the frame's ephemerides, the tables opening their submenu, the
  // chains after it and the inter-aspects before it.
  TWindowRegistration tables;
  const QString views = QStringLiteral("Calculs1");
  auto table = [](int mode) { return [mode](const QString& caption) { OpenAspectTable(mode, caption); }; };
  tables.MenuCommands = {
      {QStringLiteral("Declinaisons2"), ephemerides, [](const QString& caption) { OpenDeclinationGraph(caption); },
       true, {.After = QStringLiteral("Gnrerdesphmrides1")}},
      {QStringLiteral("Tableaudesaspects1"), lists, table(0), true},
      {QStringLiteral("Tableaudemipoints1"), lists, table(2), true},
      {QStringLiteral("Tableaudesdistances1"), lists, table(3), true},
      {QStringLiteral("Chanesplantaires1"), views, [](const QString& caption) { OpenPlanetaryChains(caption); }, true,
       {.After = lists}},
      {QStringLiteral("Arbredemipoints1"), lists, [](const QString& caption) { OpenMidPointTrees(caption); }, true},
      {QStringLiteral("Interaspectscomplets1"), views, table(1), true, {.Before = lists}},
  };
  registry.Register(std::move(tables));
  // Their windows' pages: the tables' links (naming no other window's prefix, no page)
  // followed by the frame; the trees, the chains and the declination graph take their
  // commands themselves.
  registry.Register(Window({QStringLiteral("TabAspects"), QStringLiteral("TabInterAspects"),
                            QStringLiteral("TabMidPoints"), QStringLiteral("TabDistance")},
                           {.Routed = true, .OwnPrefix = 2, .NoPage = true, .Act = TableLinkCommand}));
  registry.Register(Window({QStringLiteral("MidPointsTree")}, {true, -1, false, true}));
  registry.Register(Window({QStringLiteral("Rulers")}, {true, -1, true, true}));
  registry.Register(Window({QStringLiteral("AstronomicalFM")}, {true, -1, false, true}));
}
