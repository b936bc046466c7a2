#pragma once
// The font of the interpretation texts, a value of the whole program: the start-up
// sets it from the chart font, and the interpretation builders change it while
// they write (size mode 2 or 3).
#include <QString>

void SetInterpretationFont(const QString& family, int sizeMode);
QString InterpretationFontFamily();
int InterpretationFontSizeMode();
