#pragma once
// The ephemeris documents of the chart shown, from the ephemerides menu: the ephemeris
// book of a month and the full ephemeris, each a document window in a tab of its own;
// and the commands the book's page posts.
#include "platform/MessageQueue.h"

class QString;

// The document of the current chart brought to the front, or opened under the menu's
// caption; false when none is at hand or its tab could not be made.
bool OpenBookEphem(const QString& caption);
bool OpenCompleteEphem(const QString& caption);
// WM_BOOKEPHEMCOMMAND: the command of a book's page handed to the book its id names (the
// book closed meanwhile takes none).
bool HandleBookEphemCommand(const TMessage& message);
