#pragma once
// The edition's language and data folder, fixed once when the atlas starts, and the check
// that the computer can run the program.
#include <QString>

// Language from the executable's name; data folder = base folder + "astro_datas/".
void SetLanguageAndDataFolder();
// The base folder: the program's (Folders) once found, else the setting MYREL_BASE_DIR, else
// "myrel2" (French) or "myrel2-e" (English) beside the executable; with a final separator.
QString AtlasBaseFolder();
QString AtlasDataFolder();

bool HasEnoughMemory();        // more than 999 MB of physical memory
bool SwapFileIsLargeEnough();  // no swap file to size on this system: passed
int FileSizeInMB(const QString& path);
// The three verdict spans of the report page, in the edition's language.
struct TSystemVerdicts {
  QString memory, swap, browser;
};
TSystemVerdicts SystemVerdicts(bool memoryPassed, bool swapPassed);
// Shows the report page "errorsystem1.htm" when a check failed; false when the program must stop.
bool SystemCheck(bool memoryPassed, bool swapPassed);
// Opens a file or address with the desktop's handler, after the pending events ran.
void OpenWithShell(const QString& target);
