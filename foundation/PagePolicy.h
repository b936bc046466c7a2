#pragma once
// The Content-Security-Policy of the pages the program builds from its templates: scripts
// run only when the program wrote them (a nonce drawn for each page, put on each of the
// template's script elements, or one of the program's own load handlers named), no inline
// handler of a text runs, nothing comes from the network, and the page embeds nothing and
// frames only the program's own files. Whatever a text in the page holds (a user's text, a shipped one, a name), it then
// runs no script and loads nothing from elsewhere. The program's pages answer the mouse
// through their scripts and the data of their elements, never through inline handlers.
//
// The window's own scripts, given to a page from outside it (TBrowserPage::RunScriptAndWait),
// evaluate their text: the policy allows that, which lets no markup of a page run.
#include <QString>
#include <QStringList>

// A fresh nonce.
QString BoxPageNonce();
// The policy's meta element for a page that reads no other file by script (a box, a preview),
// `handlers` the inline handlers of the program's own that may run.
QString BoxPagePolicy(const QString& nonce, const QStringList& handlers = {});
// The same policy for a page that loads other files of the program into itself by script
// (a reading document takes its reading so, a chart page its panel and maps): those files
// may be read, nothing else; it may frame one of them.
QString FileReadingPagePolicy(const QString& nonce);
// The program's markup with the nonce on each of its scripts.
QString WithScriptNonce(const QString& programHtml, const QString& nonce);
// The nonce of a page that carries the policy (empty when it carries none): a script the
// program puts in the page afterwards carries it too.
QString PageNonceOf(const QString& page);
// A page of the program's own markup made to carry the policy: its scripts given a fresh
// nonce and the policy put first in its head (before the document when it has no head, where
// the browser reads it as the head's). With `readsFiles`, FileReadingPagePolicy.
QString WithPagePolicy(const QString& programHtml, bool readsFiles = false);
