// Every page the program builds from a template of its language folder carries the page
// policy, read back from the real windows that show them: every command of the menus and
// of the pages' pop-up menus given on Anne's chart, its dialogs taken as offered, and the
// pages that only a page of a window, a dialog or the start opens. The list of templates
// is the language folder's own: a template that no command shows as a page carrying the
// policy fails here, by its name, whichever window it belongs to. Nothing of the program's
// own is refused by the policy of any page shown meanwhile.
#include "foundation/Folders.h"
#include "foundation/PagePolicy.h"
#include "foundation/Variables.h"
#include "platform/gui/BrowserPage.h"

#include "anne_window.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>

namespace {

// The policy a page's head carries and whether each of its scripts carries the policy's
// nonce, as "policy\nscripts without it".
const char kPolicyProbe[] =
    "(function(){var m=document.head&&document.head.querySelector('meta[http-equiv=\"Content-Security-Policy\"]');"
    "var c=m?m.content:'';var n=(/'nonce-([A-Za-z0-9_-]+)'/.exec(c)||[])[1]||'';var bad=0;"
    "document.querySelectorAll('script').forEach(function(s){if(s.nonce!==n)++bad;});return c+'\\n'+bad;})()";

// A template of the language folder named as the page's name for it ("html/askGeonames.htm").
QString TemplateName(const QString& path) {
  QString relative = QDir(LanguageFolder()).relativeFilePath(QDir::cleanPath(path));
  return relative;
}

// Every page shown and every template read while the watch lasts.
class TPageWatch {
public:
  TPageWatch() {
    SetPageTemplateObserver([this](const QString& path) { read.insert(TemplateName(path)); });
    TBrowserPage::SetObserver({[this](TBrowserPage* page, bool ok) { Loaded(page, ok); },
                               [this](TBrowserPage*, const QString& message, const QString& source) {
                                 if (message.contains(QLatin1String("Content Security Policy")))
                                   refused << source + QStringLiteral(": ") + message.left(300);
                               }});
  }
  ~TPageWatch() {
    SetPageTemplateObserver({});
    TBrowserPage::SetObserver({});
  }
  // The pages loaded and not yet read back.
  bool Settled() const { return pending == 0; }

  std::set<QString> read;  // templates read since the last Clear
  std::map<QString, QString> pages;  // page file: what is wrong with its policy ("" when nothing)
  QStringList refused;
  int pending = 0;

private:
  void Loaded(TBrowserPage* page, bool ok) {
    const QUrl url = page->url();
    const QString file = url.toLocalFile();
    if (!ok || !url.isLocalFile() || !QRegularExpression(QStringLiteral("\\.html?$"), QRegularExpression::CaseInsensitiveOption)
                                           .match(file)
                                           .hasMatch())
      return;
    ++pending;
    QPointer<TBrowserPage> alive(page);
    page->runJavaScript(QString::fromLatin1(kPolicyProbe), [this, file](const QVariant& v) {
      --pending;
      const QString answer = v.toString();
      const QString policy = answer.section(u'\n', 0, 0), unsigned_ = answer.section(u'\n', 1);
      QString wrong;
      if (!policy.startsWith(QLatin1String("default-src 'none'; script-src 'nonce-")) ||
          policy.contains(QLatin1String("unsafe-inline';")) || policy.contains(QLatin1String("script-src 'unsafe-inline'")))
        wrong = QStringLiteral("policy \"%1\"").arg(policy);
      else if (unsigned_ != QLatin1String("0"))
        wrong = QStringLiteral("%1 scripts without the nonce").arg(unsigned_);
      // A page shown twice is as good as its worst showing.
      QString& kept = pages[file];
      if (kept.isEmpty()) kept = wrong;
    });
  }
};

// Takes every modal dialog as offered (OK), a file dialog and a dialog that will not close
// on OK cancelled; keeps the names of their classes.
class TDialogTaker {
public:
  TDialogTaker() {
    timer.setInterval(30);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || paused) return;
      auto* d = qobject_cast<QDialog*>(w);
      if (!d) {
        w->close();
        return;
      }
      if (qobject_cast<QFileDialog*>(d) || tries[d]++ > 3)
        d->reject();
      else
        d->accept();
    });
    timer.start();
  }
  bool paused = false;

private:
  QTimer timer;
  std::map<QDialog*, int> tries;
};

void CollectItems(QMenu* menu, std::vector<QAction*>& items, QSet<QMenu*>& seen) {
  if (!menu || seen.contains(menu)) return;
  seen.insert(menu);
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      CollectItems(sub, items, seen);
      continue;
    }
    if (!a->objectName().isEmpty()) items.push_back(a);
  }
}

// The templates of the language folder: the pages and the page parts the program fills.
// The documents a page loads as its content (the course, the answers), the help pages and
// the pages the program writes itself are no templates.
QStringList LanguageFolderTemplates() {
  QStringList names;
  const QString folder = LanguageFolder();
  for (QDirIterator it(folder, {QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.Htm")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString name = TemplateName(it.next());
    if (name.startsWith(QLatin1String("help/")) || name.contains(QLatin1String("__tempfile"), Qt::CaseInsensitive) ||
        name.startsWith(QLatin1String("MyrelAstro/")) || name.startsWith(QLatin1String("documents/")))
      continue;
    names << name;
  }
  names.sort();
  return names;
}

class TemplatePagesPolicy : public TAnneWindowTest {
protected:
  TPageWatch watch;  // before the window: its start page is watched too
};

}  // namespace

TEST_F(TemplatePagesPolicy, EveryTemplateShowsAsAPageCarryingThePolicy) {
  std::set<QString> reached;
  auto settle = [&] {
    QTest::qWaitFor([&] { return watch.Settled(); }, 20000);
    for (const QString& t : watch.read) reached.insert(t);
    watch.read.clear();
  };
  settle();
  const QString anne = dir.filePath(QStringLiteral("Anne.astro"));
  auto backToAnne = [&] {
    TThemesList& list = window->Windows();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
    for (int i = list.Count() - 1; i >= 0; --i) {
      if (T_chartWin_* w = list.ChartWinAt(i)) w->Event->Chart.Modified = false;
      if (i > 0 || list.ChartWinAt(0) == nullptr) window->CloseWindow(i);
    }
    if (list.Count() == 0) ASSERT_TRUE(window->OpenChartFile(anne));
    window->ActivateDocTab(0);
    QCoreApplication::processEvents();
  };

  // Every item of the menus and of the pages' pop-up menus, once, on Anne's chart.
  std::vector<QAction*> items;
  QSet<QMenu*> seen;
  for (QAction* top : window->menuBar()->actions()) CollectItems(top->menu(), items, seen);
  for (QMenu* menu : window->findChildren<QMenu*>())
    if (!seen.contains(menu) && !menu->objectName().isEmpty()) CollectItems(menu, items, seen);
  ASSERT_GT(items.size(), 300u);
  static const QSet<QString> skipped = {QStringLiteral("Quitter1")};
  {
    TDialogTaker taker;
    for (QAction* a : items) {
      if (skipped.contains(a->objectName())) continue;
      backToAnne();
      if (HasFatalFailure()) return;
      a->setEnabled(true);
      QElapsedTimer took;
      took.start();
      a->trigger();
      QTest::qWait(50);
      for (TBrowserView* v : window->findChildren<TBrowserView*>()) v->Page()->WaitLoaded(5000);
      const std::set<QString> before = reached;
      settle();
      if (qEnvironmentVariableIsSet("MYREL_SURVEY_LOG")) {
        QStringList got;
        for (const QString& t : reached)
          if (!before.count(t)) got << t;
        fprintf(stderr, "%s %lld ms: %s\n", qPrintable(a->objectName()), took.elapsed(), qPrintable(got.join(u' ')));
      }
    }
  }
  backToAnne();
  settle();

  QStringList missing, wrong;
  for (const QString& t : LanguageFolderTemplates())
    if (!reached.count(t)) missing << t;
  for (const auto& [file, problem] : watch.pages)
    if (!problem.isEmpty()) wrong << QFileInfo(file).fileName() + QStringLiteral(": ") + problem;
  EXPECT_TRUE(missing.isEmpty()) << "templates no command showed as a page with the policy: "
                                 << qPrintable(missing.join(u' '));
  EXPECT_TRUE(wrong.isEmpty()) << qPrintable(wrong.join(u'\n'));
  EXPECT_TRUE(watch.refused.isEmpty()) << qPrintable(watch.refused.join(u'\n'));
}

namespace {

// A control of a page whose handler the page's own script binds, given as the user gives
// it (`act`, a script run in the page), and what shows that it acted: a command the page
// sends to the program holding `sent`, or, for `shows`, a script of the page that turns true.
struct TControl {
  const char* act;
  const char* sent = nullptr;
  const char* shows = nullptr;
};
struct TPageControls {
  const char* item;  // the menu item that opens the page, its dialogs taken as offered
  const char* ready;  // a script true once the page is there
  std::vector<TControl> controls;
};

QString Click(const char* selector) {
  return QStringLiteral("document.querySelector('%1').click();true").arg(QLatin1String(selector));
}

}  // namespace

// The controls whose inline handlers became listeners of the page's own script, each given
// in the real window: each still sends its command (or does what it shows), under the
// page's policy, and the policy refuses nothing of the program's meanwhile.
TEST_F(TemplatePagesPolicy, EveryControlMovedToThePagesScriptStillActs) {
  auto change = [](const char* id, const char* value) {
    return QStringLiteral("(function(){var e=document.getElementById('%1');e.value='%2';"
                          "e.dispatchEvent(new Event('change',{bubbles:true}));return true;})()")
        .arg(QLatin1String(id), QLatin1String(value));
  };
  const std::vector<TPageControls> pages = {
      {"Leverset1", "!!document.getElementById('sb4')",
       {{"document.getElementById('sb1').click();true", "changestarsdate="},
        {"document.getElementById('sb2').click();true", "changestarsdate="},
        {"document.getElementById('sb3').click();true", "changestarsdate="},
        {"document.getElementById('sb4').click();true", "changestarsdate="},
        {"document.getElementById('limit').click();true", "checkbox="}}},
  };
  (void)change;
  QStringList commands;
  for (const TPageControls& p : pages) {
    SCOPED_TRACE(p.item);
    TDialogTaker taker;
    QAction* a = window->findChild<QAction*>(QLatin1String(p.item));
    ASSERT_NE(a, nullptr);
    a->setEnabled(true);
    a->trigger();
    TBrowserPage* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          page = window->CurrentBrowser()->Page();
          const auto v = page->RunScriptAndWait(QString::fromLatin1(p.ready), 2000);
          return v && v->toBool();
        },
        60000));
    const QMetaObject::Connection c =
        QObject::connect(page, &TBrowserPage::commandReceived, [&commands](const QUrl& url) { commands << url.toString(); });
    for (const TControl& control : p.controls) {
      SCOPED_TRACE(control.act);
      commands.clear();
      ASSERT_TRUE(page->RunScriptAndWait(QString::fromLatin1(control.act), 20000).has_value());
      if (control.sent)
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
              return std::any_of(commands.begin(), commands.end(),
                                 [&](const QString& s) { return s.contains(QLatin1String(control.sent), Qt::CaseInsensitive); });
            },
            20000))
            << qPrintable(commands.join(u' '));
      if (control.shows) EXPECT_TRUE(PageSays(page, QString::fromLatin1(control.shows)));
    }
    QObject::disconnect(c);
  }
  EXPECT_TRUE(watch.refused.isEmpty()) << qPrintable(watch.refused.join(u'\n'));
}
