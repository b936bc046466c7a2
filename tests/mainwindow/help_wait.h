#pragma once
// The main window's one help window, waited for on a topic: shown, that entry current
// and its page loaded.
#include "foundation/HelpTopics.h"
#include "mainwindow/MainWindow.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/HelpBrowser.h"

#include <QTest>

namespace {

// True once the help window shows the page of `topic` (its heading read back in `heading`).
inline bool HelpShows(TMyrel_Astro_2& window, int topic, QString* heading = nullptr) {
  return QTest::qWaitFor(
      [&] {
        TqvHelpBrowser* help = window.HelpWindow();
        if (!help || !help->isVisible() || help->EntryNumber(help->CurrentIndex()) != topic) return false;
        const auto h = help->EmbeddedWB1->Page()->RunScriptAndWait(
            QStringLiteral("document.readyState === 'complete' && document.location.href.endsWith('%1.htm') && "
                           "document.querySelector('h2') ? document.querySelector('h2').innerText : ''")
                .arg(topic, 4, 10, QChar(u'0')),
            2000);
        if (!h || h->toString().isEmpty()) return false;
        if (heading) *heading = h->toString();
        return true;
      },
      60000);
}

}  // namespace
