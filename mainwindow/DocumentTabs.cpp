// The main window's side of the document tabs: the tab of a new document, its
// closing, and the interpretation commands whose pages open in one.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "mainwindow/DocumentTabs.h"
#include "mainwindow/MainWindow.h"
#include "texts/gui/InterpretationDocuments.h"
#include "texts/gui/WinInterp.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QMenu>

bool HandleDocumentTabMessage(TMyrel_Astro_2& window, const TMessage& message) {
  switch (message.id) {
    case WM_ADDDOCTAB: {
      TThemesList& list = window.Windows();
      const int index = list.IndexOfId(TWindowId(message.l.toULongLong()));
      if (index < 0) return true;
      // A window that builds its page later asks for its tab alone; it names the page
      // with WM_SETTABPAGE once it is written.
      if (message.w.toInt() != 0) {
        window.AddDocTab(index, false);
        return true;
      }
      // From now on the window names its page by its file address, as the tab does.
      QString& page = list.Record(index).PageUrl;
      if (!page.isEmpty()) page = PathToFileUrl(FileUrlToPath(page));
      window.AddDocTab(index, true, page);
      // The document's first scripts run once this message has been answered: its
      // page must be there to receive them.
      if (TBrowserView* browser = window.CurrentBrowser()) browser->Page()->WaitLoaded();
      window.SyncTabButtons();
      return true;
    }
    case WM_CLOSEDOCTAB: {
      const int index = window.Windows().IndexOfId(TWindowId(message.w.toULongLong()));
      if (index >= 0) window.CloseWindow(index);
      // Closing ends with the empty-window check, also for a window gone meanwhile.
      else window.ShowMainPageIfNoWindow();
      return true;
    }
    default:
      return false;
  }
}

namespace {

// The switch of a return read in the tropical zodiac, on for one reading and off after it,
// also when the reading fails.
class TTropicalReturnReading {
public:
  TTropicalReturnReading() { Vars.ChoudhryMode = true; }
  ~TTropicalReturnReading() { Vars.ChoudhryMode = false; }
  TTropicalReturnReading(const TTropicalReturnReading&) = delete;
  TTropicalReturnReading& operator=(const TTropicalReturnReading&) = delete;
};

}  // namespace

void AddInterpretationCommands(TMyrel_Astro_2& window, QMenu* menu) {
  std::vector<TInterpretationCommand> all = InterpretationMenuCommands();
  const std::vector<TInterpretationCommand>& byKind = ChartKindReadingCommands();
  all.insert(all.end(), byKind.begin(), byKind.end());
  for (const TInterpretationCommand& command : all) {
    auto* action = new QAction(menu);
    action->setObjectName(QLatin1String(command.MenuItem));
    action->setText(QLatin1String(command.MenuItem));
    menu->addAction(action);
    const int kind = command.Kind;
    if (command.TropicalReturn)
      QObject::connect(action, &QAction::triggered, &window, [kind] {
        const TTropicalReturnReading reading;
        OpenChartReading(kind);
      });
    else
      QObject::connect(action, &QAction::triggered, &window, [kind] { OpenChartReading(kind); });
  }
  // The commands serve the chart of the current tab: none without one.
  QObject::connect(menu, &QMenu::aboutToShow, &window, [&window, menu] {
    const bool chart = window.Windows().IsFormChart(-1);
    for (QAction* a : menu->actions()) a->setEnabled(chart);
  });
}
