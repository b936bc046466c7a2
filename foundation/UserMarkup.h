#pragma once
// The markup a user's interpretation text may carry into the reading pages, and nothing
// else: paragraphs and line breaks, emphasis (bold, italic, underline, the glyph font),
// lists, headings, and links to the program's own pages (a page of the language folder or
// a place in the page). Every other element goes (a script, a style sheet, a frame, an
// object, a template with their content; a picture, a form or any unknown element without
// it), as does every other attribute (event handlers above all), a link to another scheme
// ("javascript:", "data:", the web) and a style that reaches outside the page. The text
// itself stays; a "<" that opens no element is written "&lt;".
//
// A text passes this filter when it is written, imported or restored, and again when a
// page is built from it, so that a text that got in by another road never runs.
#include <QString>

enum class TUserMarkupUse {
  Stored,  // the text as the user keeps it
  // The text as a page takes it, before the pages' own rewriting (author's notes in braces
  // removed, "#" made a line break, "%s" the name, "|" deleted): quotes and ">" of the text
  // are written as entities, and those characters within a kept element's attributes too,
  // so that no rewriting can join the text to an element.
  Page,
};

QString FilterUserMarkup(const QString& text, TUserMarkupUse use = TUserMarkupUse::Stored);
