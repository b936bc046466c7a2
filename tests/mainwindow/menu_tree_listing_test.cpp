// The whole menu tree of the real main window of each edition, as it stands once the
// window has started: every menu by its object name, its items and separators in order,
// the hidden ones marked, the menus reached by no other (the pop-ups) after the bar. It is
// compared with the listing kept beside this file, so that a change in where the frame or
// a subsystem puts an item shows as a difference of lines. With MYREL_WRITE_MENU_LISTINGS
// set, the test writes the listings afresh instead (and says so by skipping).
#include "anne_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

QString MenuName(const QMenu* menu) {
  return menu->objectName().isEmpty() ? QStringLiteral("(unnamed menu)") : menu->objectName();
}

// The items of `actions` at `depth`, each submenu followed by its own items.
void ListItems(const QList<QAction*>& actions, int depth, QSet<const QMenu*>& listed, QStringList& lines) {
  const QString indent(depth * 2, u' ');
  for (const QAction* a : actions) {
    const QString hidden = a->isVisible() ? QString() : QStringLiteral("  (hidden)");
    if (a->isSeparator()) {
      lines << indent + QStringLiteral("---") + hidden;
    } else if (const QMenu* sub = a->menu()) {
      lines << indent + u'[' + MenuName(sub) + u']' + hidden;
      if (listed.contains(sub)) continue;
      listed.insert(sub);
      ListItems(sub->actions(), depth + 1, listed, lines);
    } else {
      const QString name = a->objectName().isEmpty() ? QStringLiteral("(unnamed) ") + a->text() : a->objectName();
      lines << indent + name + hidden;
    }
  }
}

QStringList TreeLines(QWidget& window, QMenuBar& bar) {
  QStringList lines;
  QSet<const QMenu*> listed;
  lines << QStringLiteral("menu bar ") + bar.objectName();
  ListItems(bar.actions(), 1, listed, lines);
  // The pop-ups: the named menus no menu of the bar holds, by name.
  QList<QMenu*> popups;
  for (QMenu* menu : window.findChildren<QMenu*>())
    if (!listed.contains(menu) && !menu->objectName().isEmpty()) popups << menu;
  std::sort(popups.begin(), popups.end(),
            [](const QMenu* a, const QMenu* b) { return a->objectName() < b->objectName(); });
  for (QMenu* menu : popups) {
    if (listed.contains(menu)) continue;
    listed.insert(menu);
    lines << QStringLiteral("pop-up ") + MenuName(menu);
    ListItems(menu->actions(), 1, listed, lines);
  }
  return lines;
}

QString ListingPath(bool english) {
  // The listings live beside this test, above its data folder.
  const QDir here = QFileInfo(QStringLiteral(MYREL_TEST_DATA_DIR)).dir();
  return here.filePath(english ? QStringLiteral("menu_tree_english.txt") : QStringLiteral("menu_tree_french.txt"));
}

class MenuTree : public TStartedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TStartedWindowTest::SetUp();
  }
};

TEST_P(MenuTree, EveryMenuAndItemWhereTheListingPutsIt) {
  QMenuBar* bar = window->menuBar();
  ASSERT_NE(bar, nullptr);
  const QStringList tree = TreeLines(*window, *bar);
  // A tree of a few items would mean the menus were not built at all.
  ASSERT_GT(tree.size(), 200);
  const QString path = ListingPath(english);
  if (!qEnvironmentVariableIsEmpty("MYREL_WRITE_MENU_LISTINGS")) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) << qPrintable(path);
    QTextStream(&out) << tree.join(u'\n') << u'\n';
    GTEST_SKIP() << "listing written to " << qPrintable(path);
  }
  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
  const QStringList stored = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
  // The first line that differs, with the lines before it for its place in the tree.
  const qsizetype common = std::min(tree.size(), stored.size());
  qsizetype at = 0;
  while (at < common && tree[at] == stored[at]) ++at;
  if (at == common && tree.size() == stored.size()) return;
  const QString context = tree.mid(std::max<qsizetype>(0, at - 6), std::min<qsizetype>(at, 6)).join(u'\n');
  ADD_FAILURE() << "menu tree differs at line " << at + 1 << " after\n"
                << qPrintable(context) << "\n  built:  " << qPrintable(tree.value(at, QStringLiteral("(end)")))
                << "\n  stored: " << qPrintable(stored.value(at, QStringLiteral("(end)")));
  // The whole difference, line set against line set, to see every misplaced item at once.
  QStringList missing, extra;
  for (const QString& line : stored)
    if (!tree.contains(line)) missing << line.trimmed();
  for (const QString& line : tree)
    if (!stored.contains(line)) extra << line.trimmed();
  EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
      << "stored only: " << qPrintable(missing.join(u' ')) << "\nbuilt only: " << qPrintable(extra.join(u' '));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, MenuTree, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "French"; });

}  // namespace
