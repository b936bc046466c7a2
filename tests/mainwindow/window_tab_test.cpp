// The one way a window on a page of its own gets its tab (TWindowService::OpenWindowTab),
// offscreen in the real main window: what the window's description asks of the tab (its
// kind by name or by index, its page waited for, its scripts, the caption) is what the
// page, the tab row and the list of open windows show afterwards; a window whose page
// cannot be given leaves no trace.
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/WindowObject.h"
#include "foundation/gui/WindowService.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"

#include "page_wait.h"

#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A window's controller that says when it is freed.
class TProbeWindow : public TWindowObject {
public:
  explicit TProbeWindow(bool& freed) : freed_(freed) {}
  ~TProbeWindow() override { freed_ = true; }

private:
  bool& freed_;
};

// A page that keeps, in order, the tab scripts it was given.
const char* const kProbePage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script>var calls = [];"
    "function createTabs() { calls.push('tabs'); }"
    "function setNumWindow(n) { calls.push('num' + n); }"
    "function mark(what) { calls.push(what); }</script></head>"
    "<body><p id=\"probe\">Onglet</p></body></html>";

class WindowTab : public ::testing::Test {
protected:
  void SetUp() override { StartOnTheChartOfTheMoment(window, false); }
  void TearDown() override { window.reset(); }
  // A page of the language folder written afresh (the list frees it with its window).
  QString WritePage(const QString& name) {
    const QString page = LangResPath(name);
    EXPECT_TRUE(SaveStrToFile(page, QString::fromUtf8(kProbePage)));
    return page;
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  bool PageIs(const QString& page) {
    return QFileInfo(Page()->url().toLocalFile()).canonicalFilePath() == QFileInfo(page).canonicalFilePath();
  }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

struct TTabCase {
  const char* name;
  bool kindByIndex;
  bool waitForPage;
  bool followCaption;
  bool answerQueued;
  const char* firstScript;
  const char* script;
  // The calls the page keeps once loaded (the tab row's left out), "%1" the window's index.
  const char* calls;
};

// The calls the page kept, but for the tab row's own "createTabs()", which the frame runs
// in the page shown whenever the tab row changes.
const QString kCalls = QStringLiteral("calls.filter(function (c) { return c !== 'tabs'; }).join(',')");

// A technique window (its page waited for, its own script after the tab scripts), a
// document of the texts (kind by index, the queued messages answered, the caption left
// alone, its tab scripts in its own order) and a transit list (no script: its tab begins
// before it is shown).
const TTabCase kCases[] = {
    {"technique", false, true, true, false, "createTabs(); setNumWindow(%1); ", "mark('own');", "num%1,own"},
    {"document", true, true, false, true, "setNumWindow(%1); createTabs(); ", "mark('own');", "num%1,own"},
    {"list", false, false, true, false, "", "", ""},
};

TEST_F(WindowTab, TheTabShowsThePageTheDescriptionAsksForWithItsScripts) {
  TWindowService* service = WindowService();
  ASSERT_NE(service, nullptr);
  TThemesList& list = window->Windows();
  const int kind = WindowKindIndex(QStringLiteral("DeclProg"));
  ASSERT_GE(kind, 0);
  int n = 0;
  for (const TTabCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const QString page = WritePage(QStringLiteral("__tempfile__zz_onglet_%1.htm").arg(n++));
    const int windows = list.Count();
    const int tabs = window->TabCount();
    bool freed = false;
    TNewTab tab;
    tab.Slot = SlotTabDeclin;
    if (c.kindByIndex)
      tab.Kind = kind;
    else
      tab.KindName = QStringLiteral("DeclProg");
    tab.Title = QStringLiteral("Onglet %1").arg(QLatin1String(c.name));
    tab.Description = QStringLiteral("Description %1").arg(QLatin1String(c.name));
    tab.ChartData = QStringLiteral("Données %1").arg(QLatin1String(c.name));
    tab.FirstScript = QLatin1String(c.firstScript);
    tab.Script = QLatin1String(c.script);
    tab.WaitForPage = c.waitForPage;
    tab.FollowCaption = c.followCaption;
    tab.AnswerQueued = c.answerQueued;
    // Told once the page is there, never before.
    int ready = 0;
    bool readyOnPage = false;
    if (c.waitForPage)
      tab.PageReady = [&] {
        ++ready;
        readyOnPage = PageIs(page) && !Page()->IsLoading();
      };
    TWindowId attached = 0;
    const TWindowId id = service->OpenWindowTab(std::make_unique<TProbeWindow>(freed), tab, [&](TWindowId given) {
      attached = given;
      return page;
    });
    ASSERT_NE(id, TWindowId(0));
    EXPECT_EQ(attached, id);
    EXPECT_FALSE(freed);
    // One more window, current, under the kind asked for, with its chart's lines, and one
    // more tab, shown, on its page.
    ASSERT_EQ(list.Count(), windows + 1);
    ASSERT_EQ(window->TabCount(), tabs + 1);
    const int index = list.IndexOfId(id);
    ASSERT_GE(index, 0);
    EXPECT_EQ(list.GetCurrentIndex(), index);
    const TRecTheme& rec = list.Record(index);
    EXPECT_EQ(rec.KindName, QStringLiteral("DeclProg"));
    EXPECT_EQ(rec.Title, tab.Title);
    EXPECT_EQ(rec.Description, tab.Description);
    EXPECT_EQ(rec.ChartData, tab.ChartData);
    EXPECT_EQ(rec.PageUrl, PathToFileUrl(page));
    EXPECT_EQ(window->CurrentBrowser(), window->Tab(window->FindDocTab(index)).Browser);
    if (c.waitForPage) {
      EXPECT_EQ(ready, 1);
      EXPECT_TRUE(readyOnPage);
      // Waited for: the page is there as the call returns.
      EXPECT_TRUE(PageIs(page));
    }
    if (c.followCaption) {
      EXPECT_EQ(window->windowTitle(), tab.Title);
    }
    // The scripts reached the page itself, in order; none when none was asked for.
    QString calls = QString::fromLatin1(c.calls);
    if (calls.contains(QLatin1String("%1"))) calls = calls.arg(index);
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.readyState === 'complete' && "
                                                "!!document.getElementById('probe') && %1 === '%2'")
                                     .arg(kCalls, calls)))
        << Page()->RunScriptAndWait(kCalls).value_or(QVariant()).toString().toStdString();
  }
}

TEST_F(WindowTab, AWindowWithoutAPageLeavesNoWindowNoTabAndIsFreed) {
  TWindowService* service = WindowService();
  ASSERT_NE(service, nullptr);
  TThemesList& list = window->Windows();
  const int windows = list.Count();
  const int tabs = window->TabCount();
  const int current = list.GetCurrentIndex();
  const QString caption = window->windowTitle();
  bool freed = false;
  TNewTab tab;
  tab.Slot = SlotTabDeclin;
  tab.KindName = QStringLiteral("DeclProg");
  tab.Title = QStringLiteral("Sans page");
  tab.Script = QStringLiteral("mark('never');");
  bool ready = false;
  tab.PageReady = [&] { ready = true; };
  TWindowId attached = 0;
  EXPECT_EQ(service->OpenWindowTab(std::make_unique<TProbeWindow>(freed), tab,
                                   [&](TWindowId given) {
                                     attached = given;
                                     return QString();
                                   }),
            TWindowId(0));
  ASSERT_NE(attached, TWindowId(0));
  EXPECT_TRUE(freed);
  EXPECT_FALSE(ready);
  EXPECT_EQ(list.Count(), windows);
  EXPECT_EQ(window->TabCount(), tabs);
  EXPECT_EQ(list.GetCurrentIndex(), current);
  EXPECT_LT(list.IndexOfId(attached), 0);
  EXPECT_EQ(window->windowTitle(), caption);
}

TEST_F(WindowTab, AKindOutsideTheTableOpensNothing) {
  TWindowService* service = WindowService();
  ASSERT_NE(service, nullptr);
  const int windows = window->Windows().Count();
  for (const int kind : {-1, WindowKindCount}) {
    SCOPED_TRACE(kind);
    bool freed = false;
    bool asked = false;
    TNewTab tab;
    tab.Slot = SlotTabDeclin;
    tab.Kind = kind;
    tab.Title = QStringLiteral("Sans genre");
    EXPECT_EQ(service->OpenWindowTab(std::make_unique<TProbeWindow>(freed), tab,
                                     [&](TWindowId) {
                                       asked = true;
                                       return LangResPath(QStringLiteral("nothing.htm"));
                                     }),
              TWindowId(0));
    EXPECT_TRUE(freed);
    EXPECT_FALSE(asked);
    EXPECT_EQ(window->Windows().Count(), windows);
  }
}

}  // namespace
