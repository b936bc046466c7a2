// Every command of the main window within reach, as the user meets it: each menu item and
// each key of both editions acts; the options dialog opens on the page last used from each
// of its entries; the transit animation starts, steps, pauses and stops from the chart page.
#include "chart/OrbSets.h"
#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MMTimer.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDateStepping.h"
#include "mainwindow/LanguageSwitch.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/Shortcuts.h"
#include "platform/MessageQueue.h"
#include "platform/ProgramLaunch.h"
#include "platform/WindowMessages.h"
#include "platform/gui/ShellOpen.h"
#include "ephemerides/gui/FormEphemGraph.h"
#include "settings/gui/OptionsDlg.h"
#include "settings/gui/SavePreferences.h"
#include "transits/TransitStepSettings.h"
#include "transits/gui/OptsAutoTransitsDlg.h"

#include "anne_window.h"
#include "when_modal.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstring>
#include <map>
#include <set>

namespace {

// Closes every modal dialog as it shows (Cancel), keeping the names of their classes.
class TDialogCloser {
public:
  TDialogCloser() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || paused) return;
      shown << QString::fromLatin1(w->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
      else
        w->close();
    });
    timer.start();
  }
  QStringList shown;
  bool paused = false;  // while the test answers a dialog itself

private:
  QTimer timer;
};

// The items of the menus and pop-up menus of the window, by their menu, in menu order.
struct TMenuItem {
  QAction* item;
  QList<QMenu*> menus;  // the menus that hold it, outermost first
};

void CollectItems(QMenu* menu, QList<QMenu*> path, std::vector<TMenuItem>& items, QSet<QMenu*>& seen) {
  if (!menu || seen.contains(menu)) return;
  seen.insert(menu);
  path << menu;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      CollectItems(sub, path, items, seen);
      continue;
    }
    if (!a->objectName().isEmpty()) items.push_back({a, path});
  }
}

std::vector<TMenuItem> MenuItems(QMainWindow& window) {
  std::vector<TMenuItem> items;
  QSet<QMenu*> seen;
  for (QAction* top : window.menuBar()->actions()) CollectItems(top->menu(), {}, items, seen);
  // The pop-up menus of the pages, owned by the window.
  for (QMenu* menu : window.findChildren<QMenu*>())
    if (!seen.contains(menu) && !menu->objectName().isEmpty() && menu->objectName() != QLatin1String("OpenWindows1"))
      CollectItems(menu, {}, items, seen);
  return items;
}

// What the program shows or changes, in a form two moments can be compared by.
struct TState {
  int count = 0, current = -1, tabs = 0;
  QString title, kind, page;
  double jd = 0;
  int chartKind = 0, division = 0;
  bool helio = false, local = false, zoom = false;
  std::vector<double> numbers;  // settings the menus change
  bool operator==(const TState&) const = default;
};

TState StateOf(TMyrel_Astro_2& w) {
  TState s;
  TThemesList& list = w.Windows();
  s.count = list.Count();
  s.current = list.GetCurrentIndex();
  s.tabs = w.TabCount();
  if (list.IsValidIndex(s.current)) {
    const TRecTheme& r = list.Record(s.current);
    s.title = r.Title;
    s.kind = r.KindName;
    s.page = r.PageUrl;
  }
  if (T_chartWin_* c = list.ChartWinAt(-1)) {
    const TEphem& e = c->Event->Chart;
    s.jd = e.Date.TrueJulDay;
    s.chartKind = e.Kind;
    s.division = e.VariantType;
    s.helio = e.HelioView;
    s.local = e.LocalSpace;
    s.zoom = c->ZoomActive;
  }
  const TVariables& v = Vars;
  s.numbers = {double(v.Infos_En_Cours), double(v.UsedDomification), double(v.ChartType), double(v.Charts_kind),
               double(v.ShowPanelInfos), double(v.BoolIsBeginner), double(v.ShowAsp), double(v.PasTransits),
               double(v.UpdateAuto), double(v.ZoomPosition), double(v.SVPUsed),
               double(v.UsePeriodesOnDate), double(v.CyclesHindousAfficher), double(v.ShiftedHousesOn),
               double(v.IsDailyDate), double(v.Orientersur), double(v.DominantesUsed), double(v.NatalDomif),
               double(v.UseAstronomicalMonths), double(v.showDlgOptionsTransits)};
  return s;
}

// The windows of the program's own that are on the screen, the main window and menus aside.
QSet<QWidget*> OtherWindows(QWidget* main) {
  QSet<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip &&
        w->windowType() != Qt::Popup)
      shown.insert(w);
  return shown;
}

// One command of the window as the user gives it: a menu item (its menus opened first),
// an item of a page's pop-up menu, or a key.
struct TCommand {
  QString name;
  QAction* item = nullptr;    // the item, or the key's item (nullptr for a key of its own)
  QList<QMenu*> menus;        // the menus opened before a menu item is clicked
  std::function<void()> run;  // what the user does
  QString context;            // the page or chart the command belongs to ("" Anne's chart)
  bool quits = false;         // "Quitter" and Alt+F4: the window closes
};

// The window or page over which a pop-up menu opens, or that a key acts on, by the name of
// the pop-up or the key's command; the others act on the natal chart in front.
QString ContextOfPopup(const QString& popup) {
  static const QStringList own = {QStringLiteral("MenuDegresSymb"), QStringLiteral("PopupMenuFMGraph"),
                                  QStringLiteral("PopupMenuCopy")};
  return own.contains(popup) ? popup : QString();
}

std::vector<TCommand> Commands(TMyrel_Astro_2& window) {
  std::vector<TCommand> commands;
  for (const TMenuItem& m : MenuItems(window)) {
    TCommand c;
    c.name = m.item->objectName();
    c.item = m.item;
    c.menus = m.menus;
    c.run = [a = m.item] { a->trigger(); };
    c.context = ContextOfPopup(m.menus.value(0)->objectName());
    // Closing the event charts needs one open.
    if (c.name == QLatin1String("Fermertouteslescartesevenementielles1")) c.context = QStringLiteral("eventchart");
    c.quits = c.name == QLatin1String("Quitter1");
    commands.push_back(c);
  }
  for (const TShortcut& row : ShortcutTable()) {
    TCommand c;
    c.name = ShortcutText(row).isEmpty() ? QStringLiteral("key %1").arg(row.key) : ShortcutText(row);
    c.item = row.item ? window.findChild<QAction*>(QLatin1String(row.item)) : nullptr;
    // The key filter's message, as a key press sends it.
    const int modifier = row.modifier == ModAny ? int(ModNone) : row.modifier;
    c.run = [key = row.key, modifier] { PostToMain(WM_SHORTCUTKEY, key, modifier); };
    if (row.special == TShortcutSpecial::DivisionZero) c.context = QStringLiteral("division");
    if (row.special == TShortcutSpecial::ReturnPlace) c.context = QStringLiteral("return");
    c.quits = row.item && QByteArray(row.item) == "Quitter1";
    commands.push_back(c);
  }
  return commands;
}

class EveryCommand : public TStartedWindowTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {
protected:
  static constexpr int kParts = 3;
  void SetUp() override {
    english = std::get<0>(GetParam());
    TStartedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    anne = SaveChart(QStringLiteral("Anne"), kAnneJd);
    houses = Vars.UsedDomification;
    // The other edition is a file that cannot be started: its language item shows, and
    // choosing it says why the program stays as it is.
    other = dir.filePath(QStringLiteral("other-edition"));
    QFile(other).open(QIODevice::WriteOnly);
    SetOtherEditionProgramForTest(other);
    SetLaunchProgramHookForTest([this](const QString& program, const QStringList&) {
      launched << program;
      return true;
    });
    keptOpener = SetShellOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  void TearDown() override {
    SetMessageFilter({});
    SetOtherEditionProgramForTest(QString());
    SetLaunchProgramHookForTest(nullptr);
    SetShellOpener(keptOpener);
    TStartedWindowTest::TearDown();
    SetLanguage(LangFrench);
  }
  // Anne's chart alone and in front, as read, nothing running.
  void BackToAnne() {
    window->StopTransitAnimation(-1);
    for (QWidget* w : OtherWindows(window.get())) w->close();
    TThemesList& list = window->Windows();
    for (int i = list.Count() - 1; i >= 0; --i) {
      if (T_chartWin_* w = list.ChartWinAt(i)) w->Event->Chart.Modified = false;
      if (i > 0 || list.ChartWinAt(0) == nullptr) window->CloseWindow(i);
    }
    if (list.Count() == 0) { ASSERT_TRUE(window->OpenChartFile(anne)); }
    window->ActivateDocTab(0);
    SendToMain(WM_CHANGEDIVISION, 0, 0);
    if (Vars.Infos_En_Cours == 14) Vars.Infos_En_Cours = 0;
    QCoreApplication::processEvents();
  }
  // The page or chart a command belongs to, reached as the user reaches it.
  void Enter(const QString& context, TDialogCloser& closer) {
    closer.paused = true;
    struct TResume {
      TDialogCloser& c;
      ~TResume() { c.paused = false; }
    } resume{closer};
    TThemesList& list = window->Windows();
    const int count = list.Count();
    auto trigger = [this](const char* name) {
      QAction* a = window->findChild<QAction*>(QLatin1String(name));
      ASSERT_NE(a, nullptr) << name;
      a->setEnabled(true);
      a->trigger();
    };
    if (context == QLatin1String("MenuDegresSymb")) {
      SendToMain(WM_SHOWINFOPANELKIND, 14, QString());
      ASSERT_TRUE(QTest::qWaitFor([] { return Vars.Infos_En_Cours == 14; }, 60000));
    } else if (context == QLatin1String("PopupMenuFMGraph")) {
      WhenModal<TDlgEphemGr>([](TDlgEphemGr* d) { d->accept(); });
      trigger("Ephemridesgraphiques1");
    } else if (context == QLatin1String("PopupMenuCopy")) {
      trigger("QuestionsposesFAQ1");
    } else if (context == QLatin1String("eventchart")) {
      WhenModal<QDialog>([](QDialog* d) { d->accept(); });
      ASSERT_TRUE(window->OpenEventChart(105));
    } else if (context == QLatin1String("return")) {
      WhenModal<QDialog>([](QDialog* d) { d->accept(); });
      ASSERT_TRUE(window->OpenEventChart(156));
    } else if (context == QLatin1String("division")) {
      // A house system without divisions (Gauquelin's sectors) chosen by an earlier command.
      if (Vars.UsedDomification == 15) Vars.UsedDomification = houses;
      SendToMain(WM_CHANGEDIVISION, 9, 0);
      ASSERT_TRUE(QTest::qWaitFor([&] { return list.ChartWinAt(-1) && list.ChartWinAt(-1)->Event->Chart.VariantType; },
                                  60000));
      return;
    } else {
      return;
    }
    if (context != QLatin1String("MenuDegresSymb"))
      { ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == count + 1; }, 60000)) << qPrintable(context); }
    // The page in front loaded, as the user sees it before using its menu.
    ASSERT_TRUE(window->CurrentBrowser()->Page()->WaitLoaded(60000));
  }

  QString anne, other;
  int houses = 0;
  QStringList launched;
  QList<QUrl> opened;
  TShellOpener keptOpener;
};

// Every item of the menus and of the pages' pop-up menus (the list taken from the menus
// themselves) and every key of the shortcut table, each given once on Anne's natal chart
// (or on the page or chart it belongs to: the symbolic degree's panel, the graphic
// ephemeris, a document, an event chart, a return, a division shown), in three parts: what
// the user can reach (shown and not greyed once its menus have opened) opens a window or a
// dialog, says something, loads a page, or changes the windows, the chart, a setting or its
// own check mark; choosing the current choice of a set again is the one thing left as it
// is. Nothing says that it is not available yet. "Quitter" and Alt+F4 close the window, last.
TEST_P(EveryCommand, EveryMenuItemAndKeyActs) {
  const int part = std::get<1>(GetParam());
  TDialogCloser closer;
  auto& boxes = *RecordingMessageBoxService();
  int posted = 0;
  SetMessageFilter([&posted](TWindowId, const TMessage& m) {
    if (m.id != WM_REFRESHMENUS && m.id != WM_INTERPWINDOWACTIVE && m.id != WM_NOCHARTCHECK && m.id != WM_SHORTCUTKEY)
      ++posted;
    return true;
  });
  int help = 0;
  QObject::connect(window.get(), &TMyrel_Astro_2::helpRequested, [&help](int) { ++help; });
  int clipboard = 0;
  QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [&clipboard] { ++clipboard; });

  const std::vector<TCommand> commands = Commands(*window);
  ASSERT_GT(commands.size(), 300u);
  QStringList silent, reached, unreachable;
  const TCommand* quit = nullptr;
  int index = 0;
  for (const TCommand& c : commands) {
    if (c.quits) {
      // The menu's "Quitter" closes the first part, Alt+F4 the second.
      const bool fromMenu = !c.menus.isEmpty();
      if ((fromMenu && part == 0) || (!fromMenu && part == 1)) quit = &c;
      continue;
    }
    if (index++ % kParts != part) continue;
    BackToAnne();
    if (HasFatalFailure()) return;
    Enter(c.context, closer);
    if (HasFatalFailure()) {
      ADD_FAILURE() << "after " << qPrintable(c.name);
      return;
    }
    // The menus open, each applying its rules, as the user opens them.
    bool shown = true;
    for (QMenu* menu : c.menus) {
      emit menu->aboutToShow();
      shown = shown && menu->menuAction()->isVisible() && menu->menuAction()->isEnabled();
    }
    if (c.item && c.menus.isEmpty()) window->ApplySubmenuStates(QStringLiteral("Calculs2"));
    if (!shown || (c.item && (!c.item->isEnabled() || (!c.menus.isEmpty() && !c.item->isVisible())))) {
      unreachable << c.name;
      continue;
    }
    reached << c.name;
    QList<QMetaObject::Connection> loads;
    int loaded = 0;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* view = qobject_cast<QWebEngineView*>(w))
        loads << QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&loaded] { ++loaded; });
    const TState before = StateOf(*window);
    const QSet<QWidget*> windowsBefore = OtherWindows(window.get());
    const bool checked = c.item && c.item->isChecked();
    const size_t asked = boxes.requests.size();
    closer.shown.clear();
    posted = help = clipboard = 0;
    const int launches = int(launched.size()), opens = int(opened.size());
    c.run();
    auto answered = [&] {
      return boxes.requests.size() > asked || !closer.shown.isEmpty() || posted > 0 || help > 0 || clipboard > 0 ||
             loaded > 0 || launched.size() > launches || opened.size() > opens ||
             (c.item && c.item->isChecked() != checked) || OtherWindows(window.get()) != windowsBefore ||
             !(StateOf(*window) == before);
    };
    const bool acted = QTest::qWaitFor(answered, 20000);
    for (const QMetaObject::Connection& l : loads) QObject::disconnect(l);
    // Choosing again the choice in force (a checked item that stays checked) changes nothing.
    if (!acted && !(checked && c.item->isChecked())) silent << c.name;
    for (const auto& r : std::vector(boxes.requests.begin() + long(asked), boxes.requests.end()))
      EXPECT_FALSE(r.message.contains(QLatin1String("pas encore disponible"), Qt::CaseInsensitive) ||
                   r.message.contains(QLatin1String("not available yet"), Qt::CaseInsensitive))
          << qPrintable(c.name) << ": " << qPrintable(r.message);
  }
  EXPECT_TRUE(silent.isEmpty()) << "did nothing: " << qPrintable(silent.join(u' '));
  // Most commands are within reach of a natal chart; the rest belong to other kinds of
  // windows or to settings not set here (a web address, the order tool's folder).
  EXPECT_GT(reached.size(), 5 * unreachable.size()) << "out of reach: " << qPrintable(unreachable.join(u' '));

  if (!quit) return;
  BackToAnne();
  quit->run();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000)) << qPrintable(quit->name);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EveryCommand,
                         ::testing::Combine(::testing::Values(false, true), ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "English" : "French") + "Part" +
                                  std::to_string(std::get<1>(info.param));
                         });

// ---- The options dialog on the page last used ----

class OptionsEntries : public TAnneWindowTest {
protected:
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
};

// Each entry that opens the dialog without naming a page (the item of the Options menu, the
// options pop-up of the chart page, WM_SHOWOPTIONSDIALOG, the page command
// "show_preference" and Alt+P) opens it on the page the user left it on the time before,
// whichever way it closed; the pages named by their items open on their own page.
TEST_F(OptionsEntries, EveryEntryReopensThePageLastUsed) {
  // The list row that opens each page (the order of the dialog's list).
  const std::map<int, int> rowOfPage = {{0, 4}, {5, 8}, {7, 11}, {9, 2}, {13, 14}, {14, 15}, {16, 16}};
  struct Entry {
    const char* what;
    std::function<void()> open;
    int leaveOn;  // the page the user moves to before closing
    bool ok;      // closed with OK (else Cancel)
  };
  const Entry entries[] = {
      {"the Options menu's item", [&] { Item("ActionOptionsDlg1")->trigger(); }, 13, false},
      {"the chart page's options pop-up", [&] { Item("Paramtrespardfaut1")->trigger(); }, 0, false},
      {"WM_SHOWOPTIONSDIALOG", [] { SendToMain(WM_SHOWOPTIONSDIALOG); }, 16, true},
      {"show_preference",
       [&] { window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("show_preference"))).toString()); },
       9, false},
      {"Alt+P", [&] { QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier); }, 7, false},
  };
  ASSERT_NE(Item("ActionOptionsDlg1"), nullptr);
  ASSERT_NE(Item("Paramtrespardfaut1"), nullptr);
  Vars.ActivepageIndex = 5;
  int expected = 5;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.what);
    int shown = -1;
    bool closed = false;
    WhenModal<TOptionsDlg>([&](TOptionsDlg* d) {
      shown = d->ActivePage();
      QListWidgetItem* row = d->ListBox2->item(rowOfPage.at(e.leaveOn));
      emit d->ListBox2->itemClicked(row);
      EXPECT_EQ(d->ActivePage(), e.leaveOn);
      // OK keeps the settings without asking a name.
      (e.ok ? d->Button7 : d->Button8)->click();
      closed = true;
    });
    e.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 60000));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Vars.ActivepageIndex, e.leaveOn);
    expected = e.leaveOn;
    QCoreApplication::processEvents();
  }
  // The items of the pages that had none: combustion (5) and the printed chart (14).
  for (const auto& [name, page] : {std::pair{"Combustion1", 5}, std::pair{"PrintOptions1", 14}}) {
    SCOPED_TRACE(name);
    QAction* a = Item(name);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->associatedObjects().isEmpty()) << "in no menu";
    EXPECT_NE(a->text(), QLatin1String(name)) << "no caption";
    int shown = -1;
    WhenModal<TOptionsDlg>([&](TOptionsDlg* d) {
      shown = d->ActivePage();
      d->Button8->click();
    });
    a->trigger();
    EXPECT_EQ(shown, page);
  }
}

// ---- The transit animation from the chart page ----

class TransitAnimationFromThePage : public TAnneWindowTest {
protected:
  void SetUp() override {
    // The step settings file in use, read at start-up: a week per tick, a quarter second apart.
    TransitStepSettings s;
    LoadTransitStepSettingsFile(QString(), s);
    s.pas = 4;
    s.delay = 250;
    s.Direct = true;
    for (const char* lang : {"FR", "EN"})
      ASSERT_TRUE(SaveTransitStepSettings(base.Path() + QStringLiteral("/Ressources/%1/Default.trcfg").arg(lang), s));
    Vars.RecTransChart.pas = 0;
    TAnneWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The transits of Anne's chart, at the moment their dialog proposes.
    WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
    ASSERT_TRUE(window->OpenEventChart(105));
    ASSERT_EQ(window->Windows().CurrentChartEphem()->Kind, 105);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  // The button of the page clicked as the user clicks it.
  void Click(const char* id) {
    ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('%1')").arg(QLatin1String(id))));
    Page()->RunScript(QStringLiteral("document.getElementById('%1').click();").arg(QLatin1String(id)));
  }
  double Moment() { return window->Windows().CurrentChartEphem()->Date.TrueJulDay; }
};

// The settings file is read at start-up; the transit chart's page buttons start the
// animation (a week a tick), pause and resume it, turn time back, open the step dialog (the timer stopped while
// it shows and running again afterwards at the delay chosen) and stop it, the chart back at
// its moment.
TEST_F(TransitAnimationFromThePage, StartedSteppedPausedAndStopped) {
  EXPECT_EQ(Vars.RecTransChart.pas, 4);
  EXPECT_EQ(Vars.RecTransChart.delay, 250);
  EXPECT_FALSE(window->TransitAnimationRunning());
  // The natal chart's page, which the animation does not move, offers no animation.
  window->ActivateDocTab(0);
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('transittools') && "
                                              "getComputedStyle(document.getElementById('transittools')).display == 'none'")));
  window->ActivateDocTab(1);
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('transittools') && "
                                              "getComputedStyle(document.getElementById('transittools')).display != 'none'")));
  const double start = Moment();
  Click("btnTransStart");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TransitAnimationRunning(); }, 60000));
  // Two ticks at least, each a week later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Moment() >= start + 14 - 1e-6; }, 60000));
  EXPECT_NEAR(std::fmod(Moment() - start, 7.0), 0.0, 1e-6);
  EXPECT_TRUE(window->TransitTimer()->Enabled());

  // Paused: the moment stays.
  Click("btnTransPause");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->TransitTimer()->Enabled(); }, 60000));
  const double paused = Moment();
  QTest::qWait(800);
  EXPECT_EQ(Moment(), paused);

  // The step dialog shows the file's step; the timer is given the delay chosen and stays
  // paused, as it was.
  int step = -1;
  WhenModal<TDlgOptsAutoTransits>([&step](TDlgOptsAutoTransits* d) {
    step = d->TrackBar1->value();
    d->reject();
  });
  Click("btnTransOptions");
  ASSERT_TRUE(QTest::qWaitFor([&] { return step >= 0; }, 60000));
  EXPECT_EQ(step, 4);
  QTest::qWait(300);
  EXPECT_FALSE(window->TransitTimer()->Enabled());
  EXPECT_EQ(window->TransitTimer()->Interval(), 250);

  // Resumed, then time turned back: the moment goes back a week a tick.
  Click("btnTransPause");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TransitTimer()->Enabled(); }, 60000));
  Click("btnTransInvert");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Vars.RecTransChart.Direct; }, 60000));
  const double turned = Moment();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Moment() <= turned - 14 + 1e-6; }, 60000));

  // The same dialog from "show_tools_transits", while the animation runs: it runs again after.
  bool asked = false;
  WhenModal<TDlgOptsAutoTransits>([&asked](TDlgOptsAutoTransits* d) {
    asked = true;
    d->reject();
  });
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("show_tools_transits"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 60000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->TransitTimer()->Enabled(); }, 60000));

  // Stopped while a tick is under way (a slow tick: the user's Stop comes in between the
  // tick reading the chart's moment and moving it): no more ticks, the chart back at its
  // moment, not one step past it.
  bool stopClicked = false;
  SetTransitTickHook([&] {
    if (stopClicked) return;
    stopClicked = true;
    Click("btnTransStop");
    // The tick goes on only once the Stop has been taken.
    (void)QTest::qWaitFor([] { return !Vars.RecTransChart.active; }, 60000);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return stopClicked; }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->TransitAnimationRunning(); }, 60000));
  SetTransitTickHook({});
  EXPECT_FALSE(window->TransitTimer()->Enabled());
  EXPECT_NEAR(Moment(), start, 1e-9);
  QTest::qWait(600);
  EXPECT_NEAR(Moment(), start, 1e-9) << "no tick after Stop";
  Vars.RecTransChart.Direct = true;
}

// ---- The earlier version's orb files at start-up ----

// An orb file of the oldest layout (40 points, 137,600 bytes) in the language folder is
// converted when the program starts: the old file kept as ".orb1", the widened table
// written under its name, then the orb set ".orbv2" the configurations read, whose orbs
// are the old ones in their new places (the Black Moon's also on its two other forms,
// Priapus's likewise) and one degree for the aspect rows the old file had not.
class LegacyOrbsAtStartUp : public TStartedWindowTest {
protected:
  void SetUp() override {
    std::vector<int16_t> oldest(40 * 43 * 40, 0);
    oldest[(0 * 43 + 1) * 40 + 1] = 480;     // Sun-Moon conjunction, 8°
    oldest[(12 * 43 + 4) * 40 + 21] = 150;   // old 12 (Black Moon) to old 21 (Priapus), row 4
    oldest[(22 * 43 + 2) * 40 + 0] = 55;     // old 22 is the East point (26) now
    oldest[(39 * 43 + 42) * 40 + 39] = 7;    // the last cell: old 39 is the twelfth cusp (43)
    QFile f(base.Path() + QStringLiteral("/Ressources/FR/Anciens orbes.orb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(reinterpret_cast<const char*>(oldest.data()), qint64(oldest.size() * 2)), 137600);
    f.close();
    TStartedWindowTest::SetUp();
  }
};

TEST_F(LegacyOrbsAtStartUp, OldestOrbFileIsConvertedAndItsOrbsReadBack) {
  const QString folder = base.Path() + QStringLiteral("/Ressources/FR/");
  EXPECT_EQ(QFileInfo(folder + QStringLiteral("Anciens orbes.orb1")).size(), 137600);
  EXPECT_EQ(QFileInfo(folder + QStringLiteral("Anciens orbes.orb")).size(), 166496);
  ASSERT_EQ(QFileInfo(folder + QStringLiteral("Anciens orbes.orbv2")).size(), 236192);
  TOrbes orbs;
  std::memset(orbs.Slots, 0, sizeof orbs.Slots);
  std::memcpy(orbs.Slots[0], "Anciens orbes.orbv2", 19);
  ASSERT_TRUE(orbs.LoadOrbSet(0));
  EXPECT_EQ(orbs.Cell(0, 1, 1), 480);
  for (int a : {12, 13, 14})
    for (int b : {23, 24, 25}) EXPECT_EQ(orbs.Cell(a, 4, b), 150) << a << " " << b;
  EXPECT_EQ(orbs.Cell(26, 2, 0), 55);
  EXPECT_EQ(orbs.Cell(43, 42, 43), 7);
  EXPECT_EQ(orbs.Cell(0, 43, 1), 60);
  EXPECT_EQ(orbs.Cell(0, 50, 1), 60);
  EXPECT_EQ(orbs.Cell(0, 51, 1), 0);
}

}  // namespace
