#pragma once
// A message shown in the program's real HTML box, read back from its page: the text the
// box shows, the elements a name in it would have made, whether a script of a name ran,
// and the box's answer, given by the probe once the page is read (so a box that answered
// by itself shows another answer). Header-only, for the test programs that show pages.
#include "hostile_names.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/MessagesDlg.h"
#include "platform/gui/BrowserPage.h"

#include <memory>

struct TBoxShown {
  QString text;
  int injected = -1;
  bool pwned = true;
  int answer = -1;
};

// The answer a script of the page gives; asked again when the browser lets a request go
// unanswered.
inline QVariant AskBoxPage(TBrowserPage* page, const QString& script) {
  for (int attempt = 0; attempt < 6; ++attempt)
    if (auto value = page->RunScriptAndWait(script, 10000)) return *value;
  return QVariant();
}

// While it lives, every message box is the program's real HTML box; each is read back into
// `last` once its page is loaded, then answered "no" when it asks, "ok" otherwise.
class TRealBoxProbe {
public:
  TRealBoxProbe() : previous_(InstallMessageBoxService(std::make_unique<THtmlMessageBoxService>())) {
    TMessagesDlgok::SetPageLoadedHook([this](TMessagesDlgok* box) {
      TBrowserPage* page = box->Page();
      last.text = AskBoxPage(page, "document.querySelector('.message').textContent").toString();
      last.injected = AskBoxPage(page, "document.querySelector('.message').querySelectorAll(" +
                                           JsStringLiteral(QString::fromLatin1(kInjectedElements)) + ").length")
                          .toInt();
      last.pwned = AskBoxPage(page, "typeof top.pwned !== 'undefined'").toBool();
      ++boxes;
      page->RunScript(QStringLiteral("window.location.href = document.querySelector('a[href=no_clicked]') ? "
                                     "'no_clicked' : 'ok_clicked'"));
    });
  }
  ~TRealBoxProbe() {
    TMessagesDlgok::SetPageLoadedHook(nullptr);
    InstallMessageBoxService(std::move(previous_));
  }
  TRealBoxProbe(const TRealBoxProbe&) = delete;
  TRealBoxProbe& operator=(const TRealBoxProbe&) = delete;
  TBoxShown last;
  int boxes = 0;

private:
  std::unique_ptr<TMessageBoxService> previous_;
};

// Shows `message` (plain text, as the box routines take it) in the real box of `kind`;
// `answer` is what the box returned.
inline TBoxShown ShowInRealBox(TMessageKind kind, const QString& message) {
  TRealBoxProbe probe;
  const int answer = MessageBoxService().Show(kind, TBoxMessage::Plain(message), {});
  TBoxShown shown = probe.last;
  shown.answer = answer;
  return shown;
}
