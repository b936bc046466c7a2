#pragma once
// The windows of the subsystems as the main window builds them into its frame. Each
// subsystem registers its windows (its Register…Windows function in its gui/ folder): the
// kind of window, the menu items that open it (by object name, in which menu and where in
// it; the caption table of the edition gives their text), the numbered messages it answers,
// the commands of its page and the menus of its own it adds to the frame. The main window
// builds its own menus first, then places every registered item where its registration
// says, and builds its message handlers and page-command routes from these tables: a window
// added to a subsystem adds one registration in that subsystem and no line to the frame.
#include "platform/MessageQueue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TWindowObject;

// Where a registered item stands in its menu, by the object names of its neighbours (an
// item, a submenu or a named separator of that menu, the frame's or another registered
// item). An item whose neighbour is itself registered waits until that one is placed, so
// the menus come out the same whatever order the subsystems register in.
struct TMenuPlace {
  QString After;   // the item comes right after this one
  QString Before;  // or right before this one; neither: at the end of the menu
  // The menu holding the item's menu, where that submenu is made (at its end) when neither
  // the frame nor an earlier item made it.
  QString Parent;
};

// A menu item that runs a window's command; the command gets the item's caption.
struct TMenuCommand {
  QString Item;  // the item's object name
  QString Menu;  // the object name of its menu; empty: an action of the frame in no menu
  std::function<void(const QString& caption)> Run;
  // Served only while a chart window is current (the chart menus' rules grey it otherwise).
  bool ChartItem = false;
  // Items of one registration that share a menu keep the order they are listed in: one with
  // no place of its own follows the item listed before it in the same menu.
  TMenuPlace Place;
};

// A numbered message of the main window's range that a window answers.
struct TMessageRoute {
  quint32 Id = 0;
  // True when the message was handled.
  std::function<bool(const TMessage& message)> Handle;
  // For a message whose sender reads the answer (a sent message): the answer, in place of Handle.
  std::function<qint64(const TMessage& message)> Answer;
  // Answered ahead of the frame's own handlers, which would otherwise take the message.
  bool First = false;
};

// A page command as a window's own action gets it: the text its route reads (the page's
// address, or what the page sent after a keyword of the frame's), what the page sent as
// the frame's messages carry it (Latin-1 %-encoded, lower-cased), the navigation's whole
// address, and the current window: its id, its controller (nullptr: none) and its page.
struct TRoutedCommand {
  QString Text;
  QString Sent;
  QString Address;
  TWindowId Window = 0;
  TWindowObject* Object = nullptr;
  QString PageUrl;
};

// How the commands of a window's page reach its controller (its HandleCommand).
struct TPageRoute {
  bool Routed = false;
  int OwnPrefix = -1;  // the command names no window prefix but this one (-1: any command)
  bool NoPage = false;  // only commands that are no ".htm" page
  bool Lower = false;   // the controller gets the address lower-cased
  // Routed ahead of the commands every page shares (closing a window, opening a document).
  bool First = false;
  // ---- Where the route stands among the frame's own rules, and a window's own action ----
  // Routed after the commands every page shares and the empty window, but ahead of the
  // document pages' rule, which would otherwise take the commands of a document page;
  // without it (and without First) a route comes after that rule.
  bool BeforeDocuments = false;
  // The window's own action in place of its controller's, on a command the route takes
  // (OwnPrefix and NoPage checked first): true when the navigation is refused.
  std::function<bool(const TRoutedCommand& command)> Act;
};

struct TWindowRegistration {
  // The window kinds (names of the main window's kind table) of the windows registered;
  // empty for commands that open no window of their own.
  QStringList Kinds;
  std::vector<TMenuCommand> MenuCommands;
  std::vector<TMessageRoute> Messages;
  // The commands of a page of this kind handed to the window's controller.
  TPageRoute PageRoute;
  // Menus of the window's own (pop-ups) added to the frame when its first item is placed
  // and once the frame's menus are built: it makes them once and leaves them after.
  std::function<void(QWidget& frame)> BuildMenus;
};

class TWindowRegistry {
public:
  void Register(TWindowRegistration registration);
  const std::vector<TWindowRegistration>& Registrations() const { return m_registrations; }
  // The command of a menu item by its object name; nullptr when no window registered it.
  const TMenuCommand* MenuCommand(const QString& item) const;
  // The message handed to the windows that answer it (`first`: those answering it ahead of
  // the frame's handlers; otherwise the others); true when one handled it.
  bool DispatchMessage(const TMessage& message, bool first = false) const;
  // The message handed to the window that answers it with a value; true when one did,
  // its answer in `result`.
  bool AnswerMessage(const TMessage& message, qint64& result) const;
  // The page route of window kind `kindName`; nullptr when no window of that kind routes its page.
  const TPageRoute* PageRouteOf(const QString& kindName) const;
  void Clear() { m_registrations.clear(); }
  // Every registered item of a menu placed into the menus of `frame`, once the frame made its
  // own: `place` makes the item's action at the end of `menu` (nullptr: not made), which is
  // then moved to its place. Items are taken by name, an item waiting for its neighbour
  // taken again once that one stands; an item whose neighbour never comes ends its menu.
  // Items already in a menu of the frame (placed by it) are left where they are; an action
  // of the frame in no menu joins the item's menu as it is, not made again.
  void PlaceMenuItems(QWidget& frame,
                      const std::function<QAction*(QMenu& menu, const TMenuCommand& command)>& place) const;

private:
  std::vector<TWindowRegistration> m_registrations;
};

// The program's one registry.
TWindowRegistry& WindowRegistry();
