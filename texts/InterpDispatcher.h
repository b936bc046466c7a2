#pragma once
// The request to interpret a chart, turned into a page: the writer of the chart's
// kind and of the requested interpretation type writes its page, which is copied
// over the send page of the moment (one fresh name for showing, printing and
// mailing); the page's title and path come back.
//
// Types: 100 natal portrait (returns: 4 or 21), 3000 signs and houses, 2000
// divisions, 3010 karmic, 3020 love life, 3030 lunar day and houses, 3300
// retrograde planets, 3 relational, 4 tropical return, 21 sidereal return, 6
// progressions, 7 transit, 20 important transits, -1 the e-mail's default.
#include <QString>

class TAstroEvent;

// False, with the title and page emptied and the user told why, when no writer
// serves the chart's kind and the type (or its writer is not part of the program
// yet); a page that cannot be copied to the send page is reported and its own
// path returned.
bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& chartPicture, int type,
                              QString& page);
// Gives a page without a head the mail page head and its closing tags.
bool CompletePageHead(const QString& pageUrl, const QString& title);
// The whole head of a mailed page, ending with "<body>".
QString MailPageHead(const QString& title);
// The main window's current page folder; a lone "\" or "/" left in it after a
// natal page becomes the language folder.
QString& CurrentPageFolder();
