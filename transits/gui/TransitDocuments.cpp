#include "transits/gui/TransitDocuments.h"

#include "foundation/gui/WindowRegistry.h"
#include "platform/WindowMessages.h"

void RegisterTransitDocuments(TWindowRegistry& registry) {
  // The transit list and the timeline of the chart shown, placed by the frame among the
  // transits; the timeline's page asks for its period by message.
  TWindowRegistration list;
  list.Kinds = {QStringLiteral("Aspectarian")};
  list.MenuCommands = {{QStringLiteral("TransitsListedaspects1"), QStringLiteral("Transits1"),
                        [](const QString&) { TransitListClick(); }, true}};
  registry.Register(std::move(list));

  TWindowRegistration timeline;
  timeline.Kinds = {QStringLiteral("TransCourtTerme")};
  timeline.MenuCommands = {{QStringLiteral("Transitsanims1"), QStringLiteral("Transits1"),
                            [](const QString& caption) { OpenShortTermTimeline(caption); }, true}};
  timeline.Messages = {{WM_TRANSITDATECHANGED, HandleTimelineMessage}};
  registry.Register(std::move(timeline));
}
