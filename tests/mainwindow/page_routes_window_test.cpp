// The commands of the pages of windows whose subsystems route them themselves, sent as
// their links send them in the real main window offscreen beside Anne's chart: each
// reaches its window (the message its route posts, with the window's own id or page and
// the text the page sent, or the help of the window), and the transit list refuses an
// empty page of its own ahead of the rule every page shares.
#include "anne_window.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/Variables.h"
#include "help_wait.h"
#include "mainwindow/PageCommandCodes.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "transits/TransitList.h"

#include <QAction>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace {

class RegisteredPageRoutes : public TAnneWindowTest {
protected:
  void TearDown() override {
    SetMessageFilter({});
    TAnneWindowTest::TearDown();
  }
  // The window the menu item opens beside the chart, made current; its record.
  const TRecTheme* Open(const char* item) {
    window->Windows().SetCurrentIndex(0);
    window->ActivateDocTab(0);
    QAction* a = window->findChild<QAction*>(QLatin1String(item));
    EXPECT_NE(a, nullptr) << item;
    if (!a || !QTest::qWaitFor([&] { return a->isEnabled(); }, 60000)) return nullptr;
    const int before = window->Windows().Count();
    a->trigger();
    if (!QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000)) return nullptr;
    const int current = window->Windows().GetCurrentIndex();
    return current == before ? &window->Windows().Record(current) : nullptr;
  }
  QString Address(const QString& command) { return QUrl::fromLocalFile(LangResPath(command)).toString(); }
  // The command as the current page's link navigates to it: whether the navigation was
  // refused; the messages it posted to the main window that a route may post are kept
  // from their handlers (a print would open its window) and recorded.
  bool Send(const QString& command) {
    delivered.clear();
    const TWindowId main = window->WindowId();
    SetMessageFilter([this, main](TWindowId to, const TMessage& m) {
      if (to != main || (m.id != WM_PAGECOMMAND && m.id != WM_BOOKEPHEMCOMMAND)) return true;
      delivered.push_back(m);
      return false;
    });
    const bool refused = window->DispatchNavigation(Address(command));
    QCoreApplication::processEvents();
    SetMessageFilter({});
    return refused;
  }
  std::vector<TMessage> delivered;
};

// The chart tables' links go to the frame, which follows them for the table; the book's
// commands are posted with the book's id as the page sent them; the shad bala's print
// prints its own page. Each is refused in the browser and posts that one message.
TEST_F(RegisteredPageRoutes, PageCommandsPostTheirWindowsMessages) {
  struct TCase {
    const char* item;
    const char* kind;
    const char* command;
    quint32 id;
    int code;  // WM_PAGECOMMAND's sub-code; -1: the window's id
    enum { Address, Sent, Page } text;
  };
  const TCase cases[] = {
      {"Tableaudesdistances1", "TabDistance", "showcuspides=true", WM_PAGECOMMAND, pcTableLink, TCase::Address},
      {"Tableaudesaspects1", "TabAspects", "interpsyn=true", WM_PAGECOMMAND, pcTableLink, TCase::Address},
      {"Gnrerdesphmrides1", "BookEphem", "Succ", WM_BOOKEPHEMCOMMAND, -1, TCase::Sent},
      {"ShadBalasForcesplantaires1", "ShadBalas", "shadbala_print.htm", WM_PAGECOMMAND, pcPrintDocument, TCase::Page},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const TRecTheme* rec = Open(c.item);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->KindName, QLatin1String(c.kind));
    const TWindowId id = rec->Id;
    const QString page = rec->PageUrl;
    const QString command = QLatin1String(c.command);
    EXPECT_TRUE(Send(command));
    ASSERT_EQ(delivered.size(), 1u);
    const TMessage& m = delivered.front();
    EXPECT_EQ(m.id, c.id);
    if (c.code >= 0)
      EXPECT_EQ(m.w.toInt(), c.code);
    else
      EXPECT_EQ(m.w.value<TWindowId>(), id);
    const QString text = c.text == TCase::Address ? Address(command) : c.text == TCase::Sent ? command.toLower() : page;
    EXPECT_EQ(m.l.toString(), text);
  }
  // A page is no table's link: it loads, and nothing is posted.
  ASSERT_NE(Open("Tableaudemipoints1"), nullptr);
  EXPECT_FALSE(Send(QStringLiteral("showcuspides=true.htm")));
  EXPECT_TRUE(delivered.empty());
}

// The shad bala's page asks for its own help topic.
TEST_F(RegisteredPageRoutes, ShadBalaPageOpensItsHelp) {
  const TRecTheme* rec = Open("ShadBalasForcesplantaires1");
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->KindName, QStringLiteral("ShadBalas"));
  EXPECT_TRUE(Send(QStringLiteral("shadbala_call_help.htm")));
  EXPECT_TRUE(HelpShows(*window, HelpTopic::ShadBala));
}

// The transit list takes its page's commands before those every page shares: an empty
// page of its own is refused there (where a chart's page lets it load), a heading of its
// list sorts the list.
TEST_F(RegisteredPageRoutes, TransitListRefusesAnEmptyPageAndTakesItsCommands) {
  const QString blank = QStringLiteral("about:blank.htm");
  EXPECT_FALSE(Send(blank));
  Vars.showDlgOptionsTransits = false;
  const TRecTheme* rec = Open("TransitsListedaspects1");
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->KindName, QStringLiteral("Aspectarian"));
  EXPECT_TRUE(Send(blank));
  EXPECT_TRUE(delivered.empty());
  TTransitList::SetSortKey(0);
  EXPECT_TRUE(Send(QStringLiteral("Col10")));
  EXPECT_EQ(TTransitList::SortKey(), 6);
}

}  // namespace
