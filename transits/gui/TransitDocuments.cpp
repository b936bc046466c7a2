#include "transits/gui/TransitDocuments.h"

#include "foundation/WindowObject.h"
#include "foundation/gui/WindowRegistry.h"
#include "platform/WindowMessages.h"

namespace {

// A command of the transit list's page: an empty page is refused, any other is the list's.
bool TransitListPageCommand(const TRoutedCommand& command) {
  if (command.Text.contains(QLatin1String("about:blank"), Qt::CaseInsensitive)) return true;
  return !command.Object || command.Object->HandleCommand(command.Text);
}

}  // namespace

void RegisterTransitDocuments(TWindowRegistry& registry) {
  // The transit list and the timeline of the chart shown, among the transits below their
  // line (the list ends the menu, the calendars follow it, the timeline ends the group);
  // the timeline's page asks for its period by message.
  TWindowRegistration list;
  list.Kinds = {QStringLiteral("Aspectarian")};
  list.MenuCommands = {{QStringLiteral("TransitsListedaspects1"), QStringLiteral("Transits1"),
                        [](const QString&) { TransitListClick(); }, true}};
  // The list's page commands (none naming another window's prefix) come to it before
  // those every page shares.
  list.PageRoute = {.Routed = true, .OwnPrefix = 1, .First = true, .Act = TransitListPageCommand};
  registry.Register(std::move(list));

  TWindowRegistration timeline;
  timeline.Kinds = {QStringLiteral("TransCourtTerme")};
  timeline.MenuCommands = {{QStringLiteral("Transitsanims1"), QStringLiteral("Transits1"),
                            [](const QString& caption) { OpenShortTermTimeline(caption); }, true,
                            {.After = QStringLiteral("ransitspour3mois1")}}};
  timeline.Messages = {{WM_TRANSITDATECHANGED, HandleTimelineMessage}};
  timeline.PageRoute.Routed = true;
  registry.Register(std::move(timeline));
}
