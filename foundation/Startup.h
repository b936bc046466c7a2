#pragma once
// What the program sets for the whole process before any settings file is read.

// Numbers are read and written with "." as the decimal separator everywhere
// (every settings file of the program writes them so), whatever the user's
// locale. Call it after the application object exists: creating it adopts the
// user's locale for the C library.
void SetProcessFormats();
