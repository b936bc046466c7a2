#pragma once
// The documents and web pages that the menus open with the desktop's own programs (a
// PDF manual, the web site, a page of the language folder).
#include <QString>

// Opens a file or a web address ("https:", "mailto:" ...); when the desktop cannot, the
// user is told (text "errse") and the result is false.
bool ShellOpenDocument(const QString& target);
// Opens a file of the language folder, in the same way.
bool ShellOpenFromLangFolder(const QString& file);
