#pragma once
// Pages of one stored text shown outside the writers: a fixed star's text, the
// text of a source chosen by two key patterns (a lunar mansion among them) and a
// point's divisional-chart page. A page is shown either in its own information
// window (modal) or posted to a window as its information panel.
#include "platform/MessageQueue.h"

#include <QString>
#include <functional>

class TAstroEvent;

// Shows a page file in a modal information window owned by `owner`, titled
// `caption`. The window layer installs it; without one a modal page is not shown.
using TInfoWindowShower = std::function<void(TWindowId owner, const QString& caption, const QString& path)>;
void InstallInfoWindowShower(TInfoWindowShower shower);
// Modal: the installed window; otherwise WM_SHOWINFOTEXT with a copy of the path
// posted to `owner`.
void ShowInfoPage(TWindowId owner, const QString& caption, const QString& path, bool modal);

// "«" → "<q>", "»" → "</q>".
QString QuotesToQ(QString text);
// The first character upper-cased without its accent; an empty text stays empty.
QString UpCaseFirst(QString text);
QString TrimCopy(const QString& text);

// The search key of a star name: the "star:star " prefix and the " 0", " 1", " 2"
// markers removed (any case), accents taken off the lower-case letters, at most 11
// characters, the first upper-cased.
QString StarSearchKey(const QString& starName);

// Writes "Star.htm" of the language folder with the star's texts (the return
// link only for a page shown in a panel) and returns its path.
QString WriteStarPage(const QString& starName, bool withReturnLink);
// Writes the page of the first text of `source` whose I1 and I2 match the patterns
// and returns its path (a new file each time).
QString WriteInterpretationPage(const QString& source, const QString& i1Pattern, const QString& i2Pattern,
                                const QString& title);
// Writes "Star.htm" of the language folder with the star's name, nature, keywords
// and text (only the closing lines when the star has no text), shows it, and
// returns its path.
QString ShowStarInterpretation(TWindowId owner, const QString& starName, const QString& caption, bool modal);
// Writes a page of the first text of `source` whose I1 and I2 match the patterns
// (each cut to 11 characters, any case), to a new file of the language folder,
// shows it and returns its path.
QString ShowInterpretationPage(TWindowId owner, const QString& source, const QString& i1Pattern,
                               const QString& i2Pattern, const QString& title, bool modal);
// The divisional-chart page of the point, without the identity block or period
// dates, posted to `owner` as its information panel; returns its path.
QString ShowDivisionalTextPage(TAstroEvent& chart, TWindowId owner, int point);
