#pragma once
// The strip of links above a document window (the world map's, the encyclopedia's): one
// template, "base_worddmap.htm", whose heading is its field "%heading%".
#include <QString>

// The strip headed `heading` (a text of the program, escaped here), written as a page of
// this run in the language folder; its path, empty when it could not be written. The
// window that shows it removes it when it closes.
QString WriteStripPage(const QString& heading);
