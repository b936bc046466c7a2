#pragma once
// The edition's language, fixed once at start-up from the executable's name:
// 0 French, 1 English.
#include <QString>

enum : int { LangFrench = 0, LangEnglish = 1 };

int Language();
void SetLanguage(int index);
bool IsEnglish();
// True when the lower-cased path names the English edition's executable ("myrelastro2e").
bool IsEnglishExecutable(const QString& executablePath);
