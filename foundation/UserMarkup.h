#pragma once
// The markup a user's interpretation text may carry into the reading pages, and nothing
// else: paragraphs and line breaks, emphasis (bold, italic, underline, the glyph font),
// lists, headings, and links to the program's own pages (a page of the language folder or
// below it, or a place in the page). Every other element goes (a script, a style sheet, a
// frame, an object, a template with their content; a picture, a form or any unknown
// element without it), as does every other attribute (event handlers above all), a link to
// another scheme ("javascript:", "data:", the web), to another host or out of the language
// folder, and a style that reaches outside the page or lays itself over it. The text itself
// stays; a "<" that opens no element is written "&lt;".
//
// A user's text is kept as the user wrote it, and passes this filter wherever a page takes
// it (the texts' table as the readers see it, the editor's preview): whatever road a text
// came by, no page shows it unfiltered, and the user gets back what was typed.
//
// The text comes out as a page takes it, before the pages' own rewriting (author's notes in
// braces removed, "#" made a line break, "%s" the name, "|" deleted): quotes and ">" of the
// text are written as entities, and those characters within a kept element's attributes
// too, so that no rewriting can join the text to an element. Filtering the result again
// changes nothing, and the time taken grows with the text's length, whatever it holds.
#include <QString>

QString FilterUserMarkup(const QString& text);
