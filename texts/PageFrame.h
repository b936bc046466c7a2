#pragma once
// What every information page shares: its head (the page-functions text in place
// of the body tag, and the tools marker after it), the head that turns an HTML
// fragment into a whole document, the page-break paragraph, the opening tag of a
// table and the expansion of glyph-coded texts. Pages are UTF-8.
#include <QString>

// The content of "funcs.txt" of the language folder (read on first use): the
// body tag every page opens with and whatever the pages share after it.
QString& PageFunctionsText();
// The head of a page titled `title`; with `withBody` the body tag (with the
// attributes) replaced by PageFunctionsText and followed by "<!--tools-->". The
// colour is not used.
QString HtmlPageHeader(const QString& title, const QString& colour, bool withBody, const QString& bodyAttributes);
// Head, style block and body tag for an HTML fragment made into a document.
QString StandaloneDocumentHead(const QString& title);
QString PageBreakParagraph();
// "<table width=" + width in double quotes ("100%" written "96%") + " border=" +
// border + " " + attributes + ">".
QString HtmlTableOpenTag(const QString& width, const QString& border, const QString& attributes);
// A glyph-coded text expanded: codes 1..30 point glyphs, 160..171 sign glyphs,
// 172..207 aspect glyphs, 31 dropped, 255 underlines the piece before it; "^" removed.
QString GlyphCodesToHtml(const QString& text);
