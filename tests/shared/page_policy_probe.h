#pragma once
// Reading a page's Content-Security-Policy back from the browser that shows it: the policy
// its head carries, whether it holds (a script and an inline handler put in by hand run
// nothing), and what it refused while the test watched. Header-only, shared by the tests of
// every page that shows a text.
#include "platform/gui/BrowserPage.h"

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

// What the page's policy refused, recorded from now on.
const char kRecordRefusals[] =
    "window.__refused=window.__refused||[];if(!window.__recording){window.__recording=true;"
    "document.addEventListener('securitypolicyviolation',function(e){"
    "window.__refused.push(e.violatedDirective+' '+e.blockedURI+' '+(e.sample||''));});}true";

// The page's policy as its head carries it, and whether it holds: a script and an inline
// handler put in by hand run nothing.
struct TPolicy {
  QString content;
  bool holds = false;
};
inline TPolicy PolicyOf(TBrowserPage* page) {
  TPolicy p;
  const auto content = page->RunScriptAndWait(
      "(function(){var m=document.head&&document.head.querySelector('meta[http-equiv=\"Content-Security-Policy\"]');"
      "return m?m.content:'';})()",
      30000);
  p.content = content ? content->toString() : QString();
  const auto ran = page->RunScriptAndWait(
      "(function(){delete window.__probe;var s=document.createElement('script');s.textContent='window.__probe=1';"
      "document.body.appendChild(s);var d=document.createElement('div');d.setAttribute('onclick','window.__probe=2');"
      "document.body.appendChild(d);d.click();d.remove();s.remove();return typeof window.__probe;})()",
      30000);
  p.holds = ran && ran->toString() == QLatin1String("undefined");
  return p;
}

inline QString Refused(TBrowserPage* page) {
  const auto v = page->RunScriptAndWait("(window.__refused||[]).join(' | ')", 30000);
  return v ? v->toString() : QString();
}

// The policy is there, refuses what it does not name, runs scripts only by their nonce (no
// inline script nor handler), and holds.
inline ::testing::AssertionResult CarriesThePolicy(TBrowserPage* page) {
  const TPolicy p = PolicyOf(page);
  static const QRegularExpression scripts(QStringLiteral("script-src ([^;]*)"));
  const QString scriptSources = scripts.match(p.content).captured(1);
  if (!p.content.startsWith(QLatin1String("default-src 'none'")) || !scriptSources.startsWith(QLatin1String("'nonce-")) ||
      scriptSources.contains(QLatin1String("unsafe-inline")))
    return ::testing::AssertionFailure() << "policy: " << p.content.toStdString();
  if (!p.holds) return ::testing::AssertionFailure() << "a script put in the page ran";
  return ::testing::AssertionSuccess();
}

}  // namespace
