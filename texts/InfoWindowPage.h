#pragma once
// What the information window does to the page it shows, and how it reads the
// addresses its page navigates to; no widget here, so that it can be checked alone.
#include <QString>

// The toolbar of the window: "toolbar_frameinterp.htm" of the language folder
// (nothing when it is missing) followed by the opening of the page's frame.
QString InfoWindowToolbar();
// The page as the window shows it: the toolbar in place of "<!--tools-->", the
// frame closed before the end of the page, the page's own body frame taken out.
QString RewriteInfoPage(QString page, const QString& toolbar);

// The star name a link names ("msg stars Antarès.htm" → "Antarès"): the file name
// part, without a leading "msg ", after "stars " (or five characters from "star"),
// %XX codes decoded; empty when the link names no star or is the star page itself.
QString StarNameOfInfoLink(const QString& url);
// The lunar-mansion key of a "linkdemeures" address: the text after it and its
// separating character (at most 100), cut before its first "$"; empty when none.
QString MansionKeyOfInfoLink(const QString& url);
// The chart file of an "openlink:" address ("%20" as blanks, trimmed); empty when none.
QString ChartPathOfInfoLink(const QString& url);
