/*
 * Keeps the font family and size mode last set for later readers; the mode starts at 2.
 */
#include "foundation/InterpretationFont.h"

namespace {
QString g_family;
int g_sizeMode = 2;
}  // namespace

void SetInterpretationFont(const QString& family, int sizeMode) {
  g_family = family;
  g_sizeMode = sizeMode;
}

QString InterpretationFontFamily() { return g_family; }
int InterpretationFontSizeMode() { return g_sizeMode; }
