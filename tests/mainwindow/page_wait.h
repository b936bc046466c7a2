#pragma once
// Reading a page of the real window back while the program runs.
#include "platform/gui/BrowserPage.h"

#include <QString>
#include <QTest>

namespace {

// Waits, letting the program run, until the page answers the script with true.
inline bool PageSays(TBrowserPage* page, const QString& script, int limitMs = 20000) {
  return QTest::qWaitFor(
      [&] {
        const auto v = page->RunScriptAndWait(script, 2000);
        return v && v->toBool();
      },
      limitMs);
}

// The visible text of the first element the selector finds, empty when there is none.
inline QString PageText(TBrowserPage* page, const QString& selector) {
  const auto v = page->RunScriptAndWait(
      QStringLiteral("(function(){var e=document.querySelector('%1');return e?e.innerText:'';})()").arg(selector));
  return v ? v->toString() : QString();
}

}  // namespace
