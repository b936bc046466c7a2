#pragma once
// What the small dialogs made of one page of the language folder share: the browser that
// fills the dialog, the command a navigation of the page carries, and the size report
// "scroll_" + height (three characters, four at most) + "§" + width with which a page asks
// for its room.
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QUrl;
class TBrowserView;

// The browser "EmbeddedWB1" filling `dialog` edge to edge; it stays on the program's own
// files and hands every command of its page to `handler`.
TBrowserView* AddPageBrowser(QDialog* dialog, std::function<bool(const QUrl&)> handler);

// The address of a navigation after the language folder, decoded: words in the folder's
// own path never count as commands.
QString PageCommandAddress(const QUrl& url);

// The page's size (width, height) when `address` holds a size report; nothing for a report
// whose numbers are not numbers, or for another address.
std::optional<QSize> PageSizeReport(const QString& address);
