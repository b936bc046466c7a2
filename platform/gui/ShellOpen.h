#pragma once
// Opening a document or a web address with the program the desktop chooses for it. The
// opener can be replaced (tests record what would be opened and whether it succeeds).
#include <QUrl>
#include <functional>

using TShellOpener = std::function<bool(const QUrl& url)>;

// Asks the desktop to open the address; false when it could not.
bool ShellOpenUrl(const QUrl& url);
// Replaces the desktop's opener; an empty function puts the desktop's back. Returns the
// opener that was in place.
TShellOpener SetShellOpener(TShellOpener opener);
