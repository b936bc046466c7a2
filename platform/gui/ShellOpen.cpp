/*
 * Passes an address to the replacement opener held in a function-local static, or to
 * QDesktopServices when that is empty; invalid or empty addresses return false first.
 */
#include "platform/gui/ShellOpen.h"

#include <QDesktopServices>

namespace {

TShellOpener& Opener() {
  static TShellOpener opener;
  return opener;
}

}  // namespace

bool ShellOpenUrl(const QUrl& url) {
  if (!url.isValid() || url.isEmpty()) return false;
  if (const TShellOpener& opener = Opener()) return opener(url);
  return QDesktopServices::openUrl(url);
}

TShellOpener SetShellOpener(TShellOpener opener) {
  TShellOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}
