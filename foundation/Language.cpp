#include "foundation/Language.h"

namespace {
int gLanguage = LangFrench;
}

int Language() { return gLanguage; }
void SetLanguage(int index) { gLanguage = index == LangEnglish ? LangEnglish : LangFrench; }
bool IsEnglish() { return gLanguage == LangEnglish; }
bool IsEnglishExecutable(const QString& executablePath) {
  return executablePath.toLower().contains(QStringLiteral("myrelastro2e"));
}
