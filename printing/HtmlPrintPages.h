#pragma once
// The pages that the print window prints: a page file or an HTML text put into
// the language folder's base page with the current window's title, and a bare
// fragment put into the base page of the information windows. The print window
// itself is printing/gui/HtmlPrinterObject.h.

#include <QString>

// The base page with `content` at every "*tble*" and `title` at every
// "****title****"; with `bodyId` a plain "<body>" becomes the document body
// `<body id="basedocument">`, and the body with fixed margins always does.
QString WrapIntoBasePage(const QString& base, const QString& content, const QString& title, bool bodyId);

// Writes "__tempfile__print.htm" of the language folder from a page file (the
// ephemeris-book pages, whose path holds "book_ephem__print", go into
// "basefmhtml.htm", every other page into "basehtml.htm") and returns its path.
// A missing page prints the base page with an empty content.
QString WriteHtmlPrintDocument(const QString& pageFile, bool bodyId, const QString& title);
// The same for an HTML text held in memory, always in "basehtml.htm", body kept.
QString WriteHtmlPrintText(const QString& html, const QString& title);

// The page header of a printed window page: its title, then its page number
// between hyphens at the right.
QString PrintHeaderForTitle(const QString& title);
// The header or footer line as the print window keeps it: references decoded, tags removed.
QString PlainPageSetupLine(const QString& line);

// The page the print window loads for `pageFile` (a path or a "file:///" address):
// the page itself when it has a head, else a "reprint_N.html" copy of
// "basePrintWindowsInfos.htm" with the fragment at "<doc>". Empty, with `error`
// set, when the page or that base page cannot be read.
QString PageForPrinting(const QString& pageFile, QString* error = nullptr);
