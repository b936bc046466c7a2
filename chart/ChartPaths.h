#pragma once
// Where the chart computation finds its files in the language resource folder.
#include <QString>

// The path of a file of the language folder. The files were named on a system whose
// file names ignore case ("vaskor.ocnf" and "Vaskor.ocnf" name one file), so an
// existing file whose name differs only in case is found too.
QString LanguageFolderFile(const QString &fileName);
// "defaut" (French edition) or "default" (English edition): the base of default file names.
QString DefaultFileWord();
