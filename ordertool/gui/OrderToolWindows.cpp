/*
 * Hooks the order tool into the main window's menu and opens it on its resource folder.
 */
#include "ordertool/gui/OrderToolWindows.h"

#include "foundation/Folders.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"
#include "ordertool/gui/Selvadorne.h"

#include <QFileInfo>

namespace {

// The installed check and the opened window share this path, so they cannot disagree about the
// folder.
QString OrderToolFolder() { return ResourcesFolder() + QStringLiteral("Devedizuvur"); }

}  // namespace

void RegisterOrderToolWindows(TWindowRegistry& registry) {
  // Under the frame's line of its own, before the quit item of the charts menu.
  TWindowRegistration tool;
  tool.MenuCommands = {{QStringLiteral("CrerJPEGS1"), QStringLiteral("Thmes1"),
                        [](const QString&) { OpenOrderTool(); }, false, {.After = QStringLiteral("Nbar_1")}}};
  registry.Register(std::move(tool));
}

bool OrderToolInstalled() { return QFileInfo(OrderToolFolder()).isDir(); }

void OpenOrderTool() {
  TWindowService* main = WindowService();
  // No pointer is kept: the window deletes itself on close, and a second call opens another one.
  // Without a window service it has no parent.
  auto* tool = new TSelvadorne(OrderToolFolder(), main ? main->DialogParent() : nullptr);
  tool->show();
}
