// "Encyclopédie": the course of astrology in a tab of its own (one at most, reused), in
// both editions, opened from the help menu.
#include "texts/gui/EncyclopediaCommand.h"

#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/gui/EncyclExplorer.h"

#include <QPointer>
#include <QWidget>

namespace {

// The one explorer open, cleared by Qt when its tab is closed.
QPointer<Tencyclexplorer> g_explorer;

}  // namespace

Tencyclexplorer* ShowEncyclopedia() {
  TWindowService* service = WindowService();
  if (!service) return nullptr;
  if (ActivateOpenWindowOfKind(*service, QStringLiteral("Encyclo"))) return g_explorer;
  // The record's page names no file: closing the tab deletes nothing of the folder; the
  // explorer deletes the pages it wrote itself.
  TNewTab tab;
  tab.KindName = QStringLiteral("Encyclo");
  tab.Title = GetResTextKey(QStringLiteral("19027"));
  tab.PageFile = LangResPath(QStringLiteral("encyclo"));
  Tencyclexplorer* explorer = nullptr;
  const TWindowId id = service->OpenHostedTab(tab, [&explorer](QWidget* sheet, TWindowId) {
    explorer = new Tencyclexplorer(sheet, LanguageFolderName(), EncyclopediaDocumentsFolder());
    return THostedWindow{explorer, explorer->WebBrowser2, explorer->EmbeddedWB2, QString()};
  });
  if (!id) return nullptr;
  g_explorer = explorer;
  // The document shown titles the tab while the course is the current window.
  const auto caption = [id](const QString& text) {
    if (TWindowService* s = WindowService(); s && s->CurrentWindowId() == id) s->RetitleWindow(id, text);
  };
  QObject::connect(explorer, &Tencyclexplorer::captionChanged, explorer, caption);
  QObject::connect(explorer, &Tencyclexplorer::closeRequested, explorer,
                   [id] { PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(id), QVariant::fromValue(id)); });
  caption(explorer->Caption());
  service->RefreshMenus();
  return explorer;
}
