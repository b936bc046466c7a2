#pragma once
// The other edition: its executable beside this one, and the language file it is told by.
#include <QString>

// "myrelastro2e" for the French edition's executable, "myrelastro2" for the English one,
// in the same folder.
QString OtherEditionExecutable(const QString& executablePath, bool englishNow);
// The other edition of the running program (beside its executable); tests name another
// file (empty puts the program's own back).
QString OtherEditionProgram();
void SetOtherEditionProgramForTest(const QString& path);
// Why the other edition cannot be started, in the system's words; empty when it can.
QString OtherEditionStartProblem(const QString& program);
// "Vuzeri.ini" of the resources folder: section "General", key "language" (0 French, 1 English).
QString LanguageFilePath();
