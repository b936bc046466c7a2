#include "transits/gui/TransitDocuments.h"

#include "foundation/gui/WindowRegistry.h"
#include "platform/WindowMessages.h"

void RegisterTransitDocuments(TWindowRegistry& registry) {
  // The transit list and the timeline of the chart shown, among the transits below their
  // line (the list ends the menu, the calendars follow it, the timeline ends the group);
  // the timeline's page asks for its period by message.
  TWindowRegistration list;
  list.Kinds = {QStringLiteral("Aspectarian")};
  list.MenuCommands = {{QStringLiteral("TransitsListedaspects1"), QStringLiteral("Transits1"),
                        [](const QString&) { TransitListClick(); }, true}};
  registry.Register(std::move(list));

  TWindowRegistration timeline;
  timeline.Kinds = {QStringLiteral("TransCourtTerme")};
  timeline.MenuCommands = {{QStringLiteral("Transitsanims1"), QStringLiteral("Transits1"),
                            [](const QString& caption) { OpenShortTermTimeline(caption); }, true,
                            {.After = QStringLiteral("ransitspour3mois1")}}};
  timeline.Messages = {{WM_TRANSITDATECHANGED, HandleTimelineMessage}};
  registry.Register(std::move(timeline));
}
