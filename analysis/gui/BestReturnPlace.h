#pragma once
// The best-place window's commands: "Localisateur de la meilleure révolution" and
// "Localisation" on the chart of the current tab, and the messages of its search.
#include <QString>

struct TMessage;

// "Localisateur de la meilleure révolution": the options, then the best-place window
// searching on every core; `caption` is its menu item's (the window's title). False when
// no window was opened.
bool BestReturnPlaceClick(const QString& caption = QString());
// "Localisation": the best-place window of the natal chart (its rating not available).
bool NatalLocationClick(const QString& caption = QString());
// WM_BESTCITYSTEP, WM_RSANALYSISPROGRESS and the returns zodiac of WM_TOGGLEPRECOPTION
// handed to the best-place windows.
bool HandleBestPlaceMessage(const TMessage& message);
