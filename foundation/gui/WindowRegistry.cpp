#include "foundation/gui/WindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

void TWindowRegistry::Register(TWindowRegistration registration) {
  // An item with no place of its own follows the one listed before it in the same menu.
  std::vector<TMenuCommand>& commands = registration.MenuCommands;
  for (size_t i = 1; i < commands.size(); ++i) {
    TMenuPlace& place = commands[i].Place;
    if (commands[i].Menu.isEmpty() || !place.After.isEmpty() || !place.Before.isEmpty()) continue;
    for (size_t j = i; j-- > 0;)
      if (commands[j].Menu == commands[i].Menu) {
        place.After = commands[j].Item;
        break;
      }
  }
  m_registrations.push_back(std::move(registration));
}

namespace {

// True when a menu holds `action` (not only the frame, as its own actions of no menu).
bool InAMenu(const QAction& action) {
  const QList<QObject*> holders = action.associatedObjects();
  return std::any_of(holders.begin(), holders.end(), [](QObject* o) { return qobject_cast<QMenu*>(o) != nullptr; });
}

// The action of `menu` named `name`: an item, a named separator or a submenu.
QAction* Neighbour(const QMenu& menu, const QString& name) {
  for (QAction* a : menu.actions())
    if (a->objectName() == name || (a->menu() && a->menu()->objectName() == name)) return a;
  return nullptr;
}

}  // namespace

void TWindowRegistry::PlaceMenuItems(
    QWidget& frame, const std::function<QAction*(QMenu& menu, const TMenuCommand& command)>& place) const {
  std::vector<const TMenuCommand*> waiting;
  for (const TWindowRegistration& r : m_registrations)
    for (const TMenuCommand& c : r.MenuCommands)
      if (!c.Menu.isEmpty()) waiting.push_back(&c);
  // By name, so that the order of the registrations plays no part.
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const TMenuCommand* a, const TMenuCommand* b) { return a->Item < b->Item; });
  // The item's menu, made in its parent when the frame has none of that name.
  const auto menuOf = [&frame](const TMenuCommand& c) -> QMenu* {
    if (QMenu* menu = frame.findChild<QMenu*>(c.Menu)) return menu;
    QMenu* parent = c.Place.Parent.isEmpty() ? nullptr : frame.findChild<QMenu*>(c.Place.Parent);
    if (!parent) return nullptr;
    auto* menu = new QMenu(&frame);
    menu->setObjectName(c.Menu);
    // Translated by name; the name stands until the table gives the caption.
    menu->setTitle(c.Menu);
    parent->addMenu(menu);
    return menu;
  };
  // An action the frame made in no menu (reached by name from its pages) joins the menu as
  // it is; any other item is made by `place`.
  const auto put = [&frame, &place](QMenu& menu, const TMenuCommand& c, QAction* before) {
    QAction* action = frame.findChild<QAction*>(c.Item);
    if (action) menu.addAction(action);
    else action = place(menu, c);
    if (!action || !before || before == action) return;
    menu.removeAction(action);
    menu.insertAction(before, action);
  };
  for (bool placed = true; placed;) {
    placed = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
      const TMenuCommand& c = **it;
      if (const QAction* made = frame.findChild<QAction*>(c.Item); made && InAMenu(*made)) {
        it = waiting.erase(it);
        continue;
      }
      QMenu* menu = menuOf(c);
      QAction* before = nullptr;
      bool ready = menu != nullptr;
      if (ready && !c.Place.After.isEmpty()) {
        QAction* after = Neighbour(*menu, c.Place.After);
        const QList<QAction*> items = menu->actions();
        const qsizetype at = after ? items.indexOf(after) : -1;
        ready = at >= 0;
        before = ready && at + 1 < items.size() ? items[at + 1] : nullptr;
      } else if (ready && !c.Place.Before.isEmpty()) {
        before = Neighbour(*menu, c.Place.Before);
        ready = before != nullptr;
      }
      if (!ready) {
        ++it;
        continue;
      }
      put(*menu, c, before);
      it = waiting.erase(it);
      placed = true;
    }
  }
  // A neighbour that never came (a subsystem left out): the item still ends its menu.
  for (const TMenuCommand* c : waiting)
    if (const QAction* made = frame.findChild<QAction*>(c->Item); !made || !InAMenu(*made))
      if (QMenu* menu = menuOf(*c)) put(*menu, *c, nullptr);
}

const TMenuCommand* TWindowRegistry::MenuCommand(const QString& item) const {
  for (const TWindowRegistration& r : m_registrations)
    for (const TMenuCommand& c : r.MenuCommands)
      if (c.Item == item) return &c;
  return nullptr;
}

bool TWindowRegistry::DispatchMessage(const TMessage& message, bool first) const {
  bool handled = false;
  // Every window that answers the message gets it (a setting that several follow).
  for (const TWindowRegistration& r : m_registrations)
    for (const TMessageRoute& route : r.Messages)
      if (route.Id == message.id && route.First == first && route.Handle && route.Handle(message)) handled = true;
  return handled;
}

bool TWindowRegistry::AnswerMessage(const TMessage& message, qint64& result) const {
  for (const TWindowRegistration& r : m_registrations)
    for (const TMessageRoute& route : r.Messages)
      if (route.Id == message.id && route.Answer) {
        result = route.Answer(message);
        return true;
      }
  return false;
}

const TPageRoute* TWindowRegistry::PageRouteOf(const QString& kindName) const {
  for (const TWindowRegistration& r : m_registrations)
    if (r.PageRoute.Routed && r.Kinds.contains(kindName)) return &r.PageRoute;
  return nullptr;
}

TWindowRegistry& WindowRegistry() {
  static TWindowRegistry registry;
  return registry;
}
