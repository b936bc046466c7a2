#pragma once
// The sentence that names an aspect between two points ("Mars in square with
// natal Sun"), as the transit pages and calendars title their aspects.

#include <QString>

// flag 1: two natal points; else mode 2: a moving point to a natal point; else
// mode 3: two moving points; any other choice gives an empty text. The text is
// a paragraph of the program's texts with the two point names and the aspect's
// name in lower case.
void FormatAspectSentence(int a, int b, int type, QString& text, int mode, int flag);
// The same without the paragraph around it.
void FormatAspectSentencePlain(int a, int b, int type, QString& text, int mode, int flag);
