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
#include <functional>

// A fresh nonce.
QString BoxPageNonce();
// The policy's meta element for a page that reads no other file by script (a box, a preview),
// `handlers` the inline handlers of the program's own that may run.
QString BoxPagePolicy(const QString& nonce, const QStringList& handlers = {});
// The same policy for a page that loads other files of the program into itself by script
// (a reading document takes its reading so, a chart page its panel and maps) or shows them
// in its frames (the compass of the astral geography, the list of the aspectarian): those
// files may be read and framed, nothing else (the browser page keeps frames to the
// program's folders).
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
// The same with the given nonce: a page made of another that carries the policy (its
// printed copy) runs that page's scripts.
QString WithPagePolicyNonce(const QString& programHtml, const QString& nonce, bool readsFiles = true);

// The one way a page is built from a template of the program: the template at `path` read
// whole (LoadFileToStr) and made to carry the policy (WithPagePolicy, reading the program's
// files) before anything else goes into
// it, so that whatever the page then takes in (a text, a name, a computed table) runs no
// script. A part of a page (no document, no head: a table the page takes in) is given as it
// stands: the page that takes it carries the policy, which a part could not carry outside
// the page's head. Empty when the file cannot be read.
QString ReadPageTemplate(const QString& path);
// The same for a template's text already read from `path`; with `nonce`, that nonce's policy
// (WithPagePolicyNonce).
QString WithTemplatePolicy(const QString& path, const QString& programHtml, const QString& nonce = QString());
// A template shown as it stands (a dialog's page, the start page): a copy beside it,
// "__tempfile__policy_" + its name, made to carry the policy as ReadPageTemplate does, which
// the browser loads in its place (its relative links resolve alike). The copy's path; empty
// when the template cannot be read or the copy written.
QString PolicyPageCopy(const QString& path);
// Where PolicyPageCopy writes the copy of `path`.
QString PolicyPageCopyPath(const QString& path);
// Told the path of each template read by ReadPageTemplate or PolicyPageCopy (for the tests
// that look at which pages were built so); none by default.
void SetPageTemplateObserver(std::function<void(const QString& path)> observer);
// Tells the observer of a template read another way (the message boxes, which build their
// own policy).
void NotePageTemplateRead(const QString& path);
