#pragma once
// Messages that compute a chart and go straight on to its reading, and the page commands
// that ask for a reading by a keyword: all run the menu items the user would choose, so
// they obey the same rules (an item greyed for the chart does nothing). Answered 1 when
// the chart or its reading opened, 0 otherwise.
#include "foundation/gui/WindowRegistry.h"

#include <vector>

std::vector<TMessageRoute> ReadingMessageRoutes();
