// The registry's messages: a window answers a sent message with a value, the windows that
// follow a posted message each get it, and neither kind of route takes the other's messages.
// Its menu items: each placed by its neighbours among a frame's own items, the same menus
// whatever order the subsystems register in.
#include "foundation/gui/WindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(WindowRegistryMessages, AnswersComeFromTheFirstAnsweringWindowHandlersFromEveryFollower) {
  TWindowRegistry registry;
  std::vector<QString> calls;
  TWindowRegistration first;
  first.Messages = {
      {100,
       [&calls](const TMessage& m) {
         calls.push_back(QStringLiteral("first handles %1").arg(m.w.toInt()));
         return true;
       }},
      {200, nullptr, [&calls](const TMessage& m) -> qint64 {
         calls.push_back(QStringLiteral("first answers"));
         return m.w.toLongLong() * 3 + m.l.toLongLong();
       }},
  };
  registry.Register(std::move(first));
  TWindowRegistration second;
  second.Messages = {
      {100,
       [&calls](const TMessage&) {
         calls.push_back(QStringLiteral("second declines"));
         return false;
       }},
      {200, nullptr, [&calls](const TMessage&) -> qint64 {
         calls.push_back(QStringLiteral("second answers"));
         return -1;
       }},
      // An answer of 0 is an answer all the same.
      {300, nullptr, [](const TMessage&) -> qint64 { return 0; }},
  };
  registry.Register(std::move(second));

  qint64 result = 42;
  ASSERT_TRUE(registry.AnswerMessage(TMessage{200, 7, 2}, result));
  EXPECT_EQ(result, 23);
  EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("first answers")});

  result = 42;
  EXPECT_TRUE(registry.AnswerMessage(TMessage{300, {}, {}}, result));
  EXPECT_EQ(result, 0);

  // A message only handled, or of no window, gets no answer and leaves the result alone.
  calls.clear();
  result = 42;
  EXPECT_FALSE(registry.AnswerMessage(TMessage{100, 1, {}}, result));
  EXPECT_FALSE(registry.AnswerMessage(TMessage{400, {}, {}}, result));
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(calls.empty());

  // Posted: every follower gets it; a message only answered is handled by none.
  EXPECT_TRUE(registry.DispatchMessage(TMessage{100, 5, {}}));
  EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("first handles 5"), QStringLiteral("second declines")}));
  calls.clear();
  EXPECT_FALSE(registry.DispatchMessage(TMessage{200, 7, 2}));
  EXPECT_TRUE(calls.empty());
}

// A frame of two menus made before any registered item: "Charts" (New, a submenu, a named
// line, Quit) and the empty "Tools".
struct TRegistryFrame {
  std::unique_ptr<QWidget> frame = std::make_unique<QWidget>();
  TRegistryFrame() {
    auto* charts = new QMenu(frame.get());
    charts->setObjectName(QStringLiteral("Charts"));
    Item(*charts, "New");
    auto* recent = new QMenu(frame.get());
    recent->setObjectName(QStringLiteral("Recent"));
    charts->addMenu(recent);
    charts->addSeparator()->setObjectName(QStringLiteral("Line"));
    Item(*charts, "Quit");
    // An action of the frame in no menu, reached by name.
    auto* shortcut = new QAction(frame.get());
    shortcut->setObjectName(QStringLiteral("Shortcut"));
    frame->addAction(shortcut);
    auto* tools = new QMenu(frame.get());
    tools->setObjectName(QStringLiteral("Tools"));
    Item(*tools, "Placed");
  }
  static QAction* Item(QMenu& menu, const char* name) {
    QAction* a = menu.addAction(QLatin1String(name));
    a->setObjectName(QLatin1String(name));
    return a;
  }
  // Every menu of the frame by name, its items in order ("-" a line, "[name]" a submenu).
  QStringList Tree() const {
    QStringList lines;
    QList<QMenu*> menus = frame->findChildren<QMenu*>();
    std::sort(menus.begin(), menus.end(), [](QMenu* a, QMenu* b) { return a->objectName() < b->objectName(); });
    for (QMenu* menu : menus) {
      QStringList items;
      for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-")
                  : a->menu()      ? u'[' + a->menu()->objectName() + u']'
                                   : a->objectName());
      lines << menu->objectName() + QStringLiteral(": ") + items.join(u' ');
    }
    return lines;
  }
};

TMenuCommand Command(const char* item, const char* menu, TMenuPlace place = {}) {
  return {QLatin1String(item), QLatin1String(menu), nullptr, false, std::move(place)};
}

TEST(WindowRegistryMenus, ItemsStandByTheirNeighboursWhateverTheOrderOfRegistration) {
  // Three subsystems' registrations: neighbours among the frame's items, a named line, a
  // submenu, another subsystem's item, the item listed before it, and none.
  std::vector<TWindowRegistration> registrations(3);
  registrations[0].MenuCommands = {
      Command("Mail", "Charts", {.After = QStringLiteral("Recent")}),
      // Follows Mail, listed before it in the same menu.
      Command("Print", "Charts"),
      Command("Import", "Charts", {.After = QStringLiteral("Line")}),
  };
  registrations[1].MenuCommands = {
      // Waits for the other subsystem's Import.
      Command("Export", "Charts", {.After = QStringLiteral("Import")}),
      Command("Horary", "Charts", {.Before = QStringLiteral("Recent")}),
      // At the end of its menu, after the frame's own item.
      Command("Search", "Tools"),
      // A submenu of Tools nobody made: made at Tools' end (before Search, taken after it by name).
      Command("Map", "Maps", {.Parent = QStringLiteral("Tools")}),
      Command("Globe", "Maps"),
  };
  registrations[2].MenuCommands = {
      // Its neighbour never comes: it still ends its menu.
      Command("Orphan", "Tools", {.After = QStringLiteral("Nowhere")}),
      // The frame already made it: left where the frame put it.
      Command("Placed", "Tools", {.Before = QStringLiteral("Search")}),
      // No such menu and no parent to make it in: placed nowhere.
      Command("Lost", "Nomenu"),
      // The frame's own action joins the menu, not made again.
      Command("Shortcut", "Charts", {.Before = QStringLiteral("Quit")}),
  };
  const QStringList expected = {
      QStringLiteral("Charts: New Horary [Recent] Mail Print - Import Export Shortcut Quit"),
      QStringLiteral("Maps: Map Globe"),
      QStringLiteral("Recent: "),
      QStringLiteral("Tools: Placed [Maps] Search Orphan"),
  };
  std::vector<size_t> order = {0, 1, 2};
  do {
    SCOPED_TRACE(QStringLiteral("order %1 %2 %3").arg(order[0]).arg(order[1]).arg(order[2]).toStdString());
    TWindowRegistry registry;
    for (size_t i : order) registry.Register(registrations[i]);
    TRegistryFrame frame;
    QStringList placed;
    registry.PlaceMenuItems(*frame.frame, [&placed](QMenu& menu, const TMenuCommand& c) {
      placed << c.Item;
      return TRegistryFrame::Item(menu, c.Item.toLatin1().constData());
    });
    EXPECT_EQ(frame.Tree(), expected);
    // Each item made once, the frame's own item never again.
    EXPECT_EQ(placed.size(), 9);
    EXPECT_FALSE(placed.contains(QStringLiteral("Placed")));
    EXPECT_FALSE(placed.contains(QStringLiteral("Lost")));
    EXPECT_FALSE(placed.contains(QStringLiteral("Shortcut")));
    EXPECT_EQ(frame.frame->findChildren<QAction*>(QStringLiteral("Shortcut")).size(), 1);
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
