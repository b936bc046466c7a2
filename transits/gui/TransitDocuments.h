#pragma once
// The transit list ("Aspectarian") and the short-term timeline of the chart shown, as the
// main window builds them into its frame: their menu items and the timeline's message.
#include "platform/MessageQueue.h"

#include <QString>

class TWindowRegistry;

void RegisterTransitDocuments(TWindowRegistry& registry);

// "Liste des aspects": an open list of the chart shown comes to the front, else one is
// opened.
void TransitListClick();
// The transit list of the chart shown; false when no chart is shown or it cannot open.
bool OpenAspectarian();
// "Transits à court terme": the timeline of the chart shown (an open timeline of the same
// chart comes to the front); false when no chart tab is current or it cannot open.
bool OpenShortTermTimeline(const QString& caption);
// WM_TRANSITDATECHANGED: the current timeline computes its period again.
bool HandleTimelineMessage(const TMessage& message);
