// Every page the program builds from a template of its language folder carries the page
// policy, read back from the real windows that show them: every command of the menus and
// of the pages' pop-up menus given on Anne's chart, its dialogs taken as offered, and the
// pages that only a page of a window, a dialog or the start opens. The list of templates
// is the language folder's own: a template that no command shows as a page carrying the
// policy fails here, by its name, whichever window it belongs to. Nothing of the program's
// own is refused by the policy of any page shown meanwhile.
#include "atlas/gui/ZoneChangeDlgs.h"
#include "calculators/gui/ChooseCalc.h"
#include "chartfiles/gui/ChooseOpenChart.h"
#include "chartfiles/gui/DlgCallChartOrInterps.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/gui/DlgHtmlMessages.h"
#include "foundation/gui/MessagesDlg.h"
#include "texts/DomainPages.h"
#include "texts/gui/ChangeText.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "foundation/Variables.h"
#include "platform/gui/BrowserPage.h"

#include "anne_window.h"
#include "when_modal.h"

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
    "document.querySelectorAll('script').forEach(function(s){if(s.nonce!==n)++bad;});return c+'\\n'+bad+'\\n'+location.href;})()";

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
                               [this](TBrowserPage* page, const QString& message, const QString& source) {
                                 // What the policy refused (not the notes on a policy met
                                 // outside a head: a part of a page loaded into a page).
                                 // A reading put into a reading document brings the inline
                                 // scripts of its own page, which the document does not run
                                 // (it runs its own).
                                 const QString name = page->url().fileName();
                                 const bool reading = name.startsWith(QLatin1String("baseInterp_")) ||
                                                      name.startsWith(QLatin1String("__tempfile___Document_g_"));
                                 if (reading && message.startsWith(QLatin1String("Refused to execute inline script")))
                                   return;
                                 if (message.startsWith(QLatin1String("Refused to")))
                                   refused << page->url().fileName() + QStringLiteral(" (") + source +
                                                  QStringLiteral("): ") + message.left(120) + QStringLiteral("…") +
                                                  message.right(160);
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
      const QString policy = answer.section(u'\n', 0, 0), unsigned_ = answer.section(u'\n', 1, 1);
      // The page had gone before it was read (its dialog closed): nothing to say of it.
      if (QUrl(answer.section(u'\n', 2)).toLocalFile() != file) return;
      QString wrong;
      static const QRegularExpression scripts(QStringLiteral("script-src ([^;]*)"));
      const QString scriptSources = scripts.match(policy).captured(1);
      if (!policy.startsWith(QLatin1String("default-src 'none';")) || !scriptSources.startsWith(QLatin1String("'nonce-")) ||
          scriptSources.contains(QLatin1String("unsafe-inline")))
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
      if (!tries.count(d)) ++seen;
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
  int seen = 0;  // dialogs met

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
  // The sources of the language folders: the templates both editions share, and the
  // French edition's own (the English one has the same names).
  const QString resources = qEnvironmentVariable("MYREL_SOURCE_DIR") + QStringLiteral("/resources/");
  for (const QString& folder : {resources + QStringLiteral("common"), resources + QStringLiteral("FR")}) {
    const auto flags = folder.endsWith(QLatin1String("common")) ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
    for (QDirIterator it(folder, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files, flags); it.hasNext();) {
      const QString path = it.next();
      names << QDir(folder).relativeFilePath(path);
    }
  }
  // Any case of the suffix ("BaseSarvAshta.Htm").
  for (QDirIterator it(resources + QStringLiteral("common"), {QStringLiteral("*.Htm")}, QDir::Files); it.hasNext();)
    names << QFileInfo(it.next()).fileName();
  names.removeDuplicates();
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
  // Until the program is quiet: no template read, no page loading or unread for a moment.
  auto settle = [&] {
    QElapsedTimer quiet, limit;
    limit.start();
    quiet.start();
    size_t reads = watch.read.size();
    while (quiet.elapsed() < 400 && limit.elapsed() < 20000) {
      QTest::qWait(50);
      bool loading = !watch.Settled();
      for (TBrowserView* v : window->findChildren<TBrowserView*>()) loading = loading || v->Page()->IsLoading();
      if (loading || watch.read.size() != reads) {
        reads = watch.read.size();
        quiet.restart();
      }
    }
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
    if (list.Count() == 0) { ASSERT_TRUE(window->OpenChartFile(anne)); }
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

  // The pages a dialog of the program shows, each dialog made as its command makes it.
  auto showDialog = [&](QDialog* d) {
    d->show();
    settle();
    delete d;
    settle();
  };
  showDialog(new TChooseCalc(window.get()));
  showDialog(new TDlgCallChartOrInterps(window.get()));
  showDialog(new TLegendesmodiftextes(window.get()));
  showDialog(new TDlgCreateFus(window.get(), ToCity(Vars.VillePredefine)));
  // The opening panel, as the start page's command asks for it.
  WhenModal<TChooseOpenChart>([&](TChooseOpenChart* panel) {
    settle();
    panel->reject();
  });
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("main_selector"))).toString());
  settle();
  backToAnne();
  // The legend of the declinations, from its page's command.
  {
    WhenModal<QDialog>([](QDialog* d) { d->accept(); });
    window->findChild<QAction*>(QStringLiteral("Declinaisonsdiverses1"))->trigger();
    ASSERT_TRUE(PageSays(window->CurrentBrowser()->Page(), QStringLiteral("!!document.getElementById('cmdlegend')")));
    WhenModal<TDlgHtmlInfos>([&](TDlgHtmlInfos* d) {
      settle();
      d->reject();
    });
    window->CurrentBrowser()->Page()->RunScript(QStringLiteral("document.getElementById('cmdlegend').click();"));
    settle();
    backToAnne();
  }
  // The domains of a wide screen, shown as the tab shows them.
  {
    QString screen, print;
    ASSERT_TRUE(BuildDomainsPage(*window->Windows().GetChartEvent(0), screen, print, 1600));
    TBrowserView view(window.get());
    view.Page()->LoadFile(screen);
    settle();
  }
  // Every kind of message box, in the program's real boxes.
  {
    auto kept = InstallMessageBoxService(std::make_unique<THtmlMessageBoxService>());
    TMessagesDlgok::SetPageLoadedHook([](TMessagesDlgok* box) {
      box->Page()->RunScript(QStringLiteral(
          "setTimeout(function(){window.location.href = document.querySelector('a[href=no_clicked]') ? 'no_clicked' : "
          "'ok_clicked';}, 300)"));
    });
    ShowErrorBox(QStringLiteral("Zorglub"));
    ShowErrorBox(QString(), QStringLiteral("ErrorDP.htm"));
    AskYesNo(QStringLiteral("Zorglub"));
    AskYesNoCancel(QStringLiteral("Zorglub"));
    ShowWarningBox(QStringLiteral("Zorglub"));
    ShowInfoBox(QStringLiteral("Zorglub"));
    ShowTimedInfoBox(QStringLiteral("Zorglub"));
    settle();
    TMessagesDlgok::SetPageLoadedHook(nullptr);
    for (const QString& text : {QStringLiteral("Zorglub"), QStringLiteral("a\u00A6b\u00A6c\u00A6d")})
      for (int kind : {int(TDlgHtml::kQuestion), int(TDlgHtml::kWarning)}) {
        TDlgHtml box(window.get(), QStringLiteral("Question"), text, kind);
        box.show();
        settle();
      }
    InstallMessageBoxService(std::move(kept));
  }

  // What no command above shows as a page: parts of a page that carries the policy, the
  // contents a reading document loads into itself, a text shown without a browser.
  static const QSet<QString> parts = {
      // Parts of the page named after each.
      QStringLiteral("barreButtons.htm"),         // the chart page
      QStringLiteral("popupmenuCALC.htm"),        // the chart page
      QStringLiteral("calendar.htm"),             // the month calendar
      QStringLiteral("pp-level4.htm"),            // the planetary periods of the panel
      QStringLiteral("toolbar_frameinterp.htm"),  // the information window
      QStringLiteral("basetonalites.htm"),        // the panel
      QStringLiteral("basetonalites_little.htm"), // the panel
      QStringLiteral("baseEclipsecontents.htm"),  // the eclipses' page
      QStringLiteral("printChartHtmlReglettes.htm"),  // the printed chart
      QStringLiteral("page_intro.htm"),           // the panel's introduction, read as text
      // Contents of the reading documents.
      QStringLiteral("coursastro.htm"), QStringLiteral("tableausymboles.htm"), QStringLiteral("famousartistes.htm"),
      QStringLiteral("famoussavants.htm"), QStringLiteral("faq.htm"), QStringLiteral("Questionsdiverses.htm"),
      // The text of an error box (its page is the box's).
      QStringLiteral("ErrorDP.htm"),
      // Shown as text by the horary dialog's text view.
      QStringLiteral("help_ah.htm"),
  };
  // Pages this survey does not open yet, each read through the same reading of templates
  // as the others: printed copies (laid out for the printer, never on screen), and pages
  // behind a search, a second chart, an import or a catalogue that the base folder of the
  // tests does not hold.
  static const QSet<QString> notOpenedHere = {
      QStringLiteral("BaseChartSimple.htm"), QStringLiteral("BaseICalcPrint.htm"), QStringLiteral("BasePeriodes.htm"),
      QStringLiteral("Base__Tabsa_choudry.htm"), QStringLiteral("base-lunaisons-print.htm"),
      QStringLiteral("baseHeuresPlanetaires-print.htm"), QStringLiteral("basePrintWindowsInfos.htm"),
      QStringLiteral("basefmhtml.htm"), QStringLiteral("baseprintbio.htm"), QStringLiteral("baseprintchains.htm"),
      QStringLiteral("basestarslistprint.htm"),
      QStringLiteral("BaseFindCitiesRs.htm"),        // the best place's results, once a search has run
      QStringLiteral("transits_list.htm"),           // the aspectarian's list, once a search has run
      QStringLiteral("importaspectarian_finished.htm"),  // the aspectarian's import
      QStringLiteral("BaseTableauComp.htm"),         // two charts compared
      QStringLiteral("BaseBimmAshta.htm"),           // a planet's ashtakavarga, chosen in its page
      QStringLiteral("base_InfosDc.htm"),            // the states of a division, from its page
      QStringLiteral("baseFuseaux.html"),            // the zones' history, from the world map's page
      QStringLiteral("baseFuseaux2.html"),           // the zones' history, from the city dialog
      QStringLiteral("basestarslist.htm"), QStringLiteral("baseetoileslevers.htm"),
      QStringLiteral("baseetoilesleverscontents.htm"),  // the fixed stars' catalogue
  };

  QStringList missing, wrong;
  const QStringList templates = LanguageFolderTemplates();
  // The resource folders were found (the survey is not of an empty list).
  ASSERT_GT(templates.size(), 100) << qPrintable(qEnvironmentVariable("MYREL_SOURCE_DIR"));
  for (const QString& t : templates)
    if (!reached.count(t) && !parts.contains(t) && !notOpenedHere.contains(t)) missing << t;
  // The help pages are the help's own, shown by the help window.
  for (const auto& [file, problem] : watch.pages)
    if (!problem.isEmpty() && !file.contains(QLatin1String("/help/")))
      wrong << QFileInfo(file).fileName() + QStringLiteral(": ") + problem + QStringLiteral(" ") + LoadFileToStr(file).left(300);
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

}  // namespace

// The controls whose inline handlers became listeners of the page's own script, each given
// in the real window: each still sends its command (or does what it shows), under the
// page's policy, and the policy refuses nothing of the program's meanwhile.
TEST_F(TemplatePagesPolicy, EveryControlMovedToThePagesScriptStillActs) {
  // A choice of a list or a field changed as the user changes it.
#define CHOOSE(id, index)                                                                                       \
  "(function(){var e=document.getElementById('" id "');e.selectedIndex=" #index                              \
  ";e.dispatchEvent(new Event('change',{bubbles:true}));return true;})()"
#define SET(id, value)                                                                                          \
  "(function(){var e=document.getElementById('" id "');e.value='" value                                       \
  "';e.dispatchEvent(new Event('change',{bubbles:true}));return true;})()"
#define CLICK(selector) "(function(){document.querySelector(\"" selector "\").click();return true;})()"
#define MOUSE(kind, selector)                                                                                   \
  "(function(){document.querySelector(\"" selector "\").dispatchEvent(new MouseEvent('" kind                   \
  "',{bubbles:true}));return true;})()"
  const std::vector<TPageControls> pages = {
      {"Leverset1", "!!document.getElementById('sb4')",
       {{CLICK("#sb1"), "changestarsdate="},
        {CLICK("#sb2"), "changestarsdate="},
        {CLICK("#sb3"), "changestarsdate="},
        {CLICK("#sb4"), "changestarsdate="},
        {CLICK("#limit"), "checkbox="}}},
      {"Tableaudesaspects1", "!!document.querySelector('[data-link]')",
       {{MOUSE("mouseover", "[data-link]"), nullptr, "document.getElementById('hint').textContent.length>0"},
        {MOUSE("mouseup", "[data-link]"), "ChangeUrl:"}}},
      {"Domainesdelexistence1", "!!document.querySelector('[data-domain]')",
       {{CLICK("[data-domain='3']"), nullptr, "document.getElementById('text1Domains').textContent.length>0"}}},
      {"Calendrierlunaire1", "!!document.querySelector('[data-interp]')",
       {{MOUSE("mousemove", "[data-interp]:not([data-interp^='-'])"), nullptr,
         "document.getElementById('moonInterp').textContent.indexOf('\\u2013')>0"},
        {"(function(){var e=document.getElementById('SearchTextInfos');e.value='Lune';e.dispatchEvent(new "
         "KeyboardEvent('keydown',{key:'Enter',bubbles:true}));return true;})()",
         "findtext"}}},
      {"Gnrerdesphmrides1", "!!document.getElementById('combobox2')",
       {{CHOOSE("combobox1", 1), "combobox1itemindex=1"},
        {CHOOSE("combobox2", 2), "combobox2itemindex=2"},
        {CLICK("#checkboxzodiac"), "checkboxzodiac="}}},
      {"Transitsanims1", "!!document.getElementById('btnoptions')",
       {{CLICK("#btnoptions"), "btnoptions_"}, {CLICK("#btncalc"), "trans_date_send_"}}},
      {"Calcendrier1", "!!document.getElementById('mode')", {{CHOOSE("mode", 1), "combobox=1"}}},
      {"TrutinedHerms1", "!!document.getElementById('combotrutine')", {{CHOOSE("combotrutine", 2), "combotrutine=2"}}},
      {"Arbredemipoints1", "!!document.getElementById('cmdorb')",
       {{"(function(){document.getElementById('orb').value='2';document.getElementById('cmdorb').click();return true;})()",
         "orbeconfiguration=2"}}},
      {"Crerlalistedesdegrssymboliquesduthme1", "document.querySelectorAll('#listdeg option').length>1",
       {{CHOOSE("listdeg", 1), "list_box="}, {CLICK("#cb"), "cb="}}},
      {"Declinaisonsdiverses1", "!!document.getElementById('zoom')", {{CHOOSE("zoom", 2), "decl_zoom_"}}},
      {"Biorythmes1", "!!document.getElementById('cb1')",
       {{CHOOSE("month", 3), "datechange="}, {SET("year", "1990"), "datechange="}, {CLICK("#cb1"), "cb1="}}},
      {"IndicecycliquedeGouchon1", "document.querySelectorAll('#century option').length>1",
       {{CHOOSE("century", 1), "combo="}}},
      {"Rectifierparlespriodesplantaires1", "!!document.getElementById('link2')",
       {{CLICK("#link1"), nullptr, "document.getElementById('link1').classList.contains('on')"},
        {CLICK("#link2"), nullptr, "document.getElementById('link2').classList.contains('on')"},
        {CLICK("#link0"), nullptr, "document.getElementById('link0').classList.contains('on')"},
        {CLICK("#cmdsave"), "editboxes="},
        {CLICK("#btncalc"), "send_date_rect="},
        {CLICK("#btnapply"), "calc_and_close="}}},
      {"TransitsListedaspects1", "!!document.getElementById('closebutton')",
       {{CLICK("#tech1"), "typetrans1"},
        {CLICK("#vaz0"), "checkbox_vaz_0_"},
        {SET("start", "2020-01-01"), "juliandatesp1-"},
        {SET("end", "2020-06-01"), "juliandatespf1-"},
        {CLICK("#stopbutton"), "aspectarian_stop"},
        {CLICK("#closebutton"), "closeaspectarian_"}}},
  };
  QStringList commands;
  for (const TPageControls& p : pages) {
    SCOPED_TRACE(p.item);
    TDialogTaker taker;
    for (int i = window->Windows().Count() - 1; i > 0; --i) window->CloseWindow(i);
    window->ActivateDocTab(0);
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
      page->RunScript(QString::fromLatin1(control.act));
      if (control.sent) {
        const auto sentCount = [&] {
          return std::count_if(commands.begin(), commands.end(), [&](const QString& s) {
            return QUrl::fromPercentEncoding(s.toUtf8()).contains(QLatin1String(control.sent), Qt::CaseInsensitive);
          });
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return sentCount() > 0; }, 20000)) << qPrintable(commands.join(u' '));
        // Sent once: a second listener sending it again acts twice (a window closed twice
        // closes the one that took its place).
        QTest::qWait(300);
        EXPECT_EQ(sentCount(), 1) << qPrintable(commands.join(u' '));
      }
      if (control.shows) { EXPECT_TRUE(PageSays(page, QString::fromLatin1(control.shows))); }
    }
    QObject::disconnect(c);
  }
  for (int i = window->Windows().Count() - 1; i > 0; --i) window->CloseWindow(i);
  window->ActivateDocTab(0);

  // A command of a page other than a tab's, given by a click, and waited for.
  auto sends = [&commands](TBrowserPage* page, const QString& act, const QString& sent) {
    commands.clear();
    const QMetaObject::Connection c =
        QObject::connect(page, &TBrowserPage::commandReceived, [&commands](const QUrl& url) { commands << url.toString(); });
    page->RunScript(act);
    const bool got = QTest::qWaitFor(
        [&] {
          return std::any_of(commands.begin(), commands.end(),
                             [&](const QString& s) { return QUrl::fromPercentEncoding(s.toUtf8()).contains(sent); });
        },
        20000);
    QObject::disconnect(c);
    return got;
  };

  // The symbolic degree of the panel: its button opens the degrees' menu, as its caption says.
  window->ShowInfoPanel(14);
  TBrowserPage* chartPage = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(chartPage, QStringLiteral("!!document.querySelector('#contenuInfos [data-popup]')")));
  QMenu* degrees = window->findChild<QMenu*>(QStringLiteral("MenuDegresSymb"));
  ASSERT_NE(degrees, nullptr);
  EXPECT_FALSE(degrees->isVisible());
  chartPage->RunScript(QStringLiteral(CLICK("#contenuInfos [data-popup]")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return degrees->isVisible(); }, 20000));
  degrees->close();

  // The dialog of the calculations: its OK sends the calculation chosen.
  {
    TChooseCalc calc(window.get());
    calc.show();
    ASSERT_TRUE(PageSays(calc.EmbeddedWB1->Page(), QStringLiteral("!!document.querySelector('a.kind.selected')")));
    EXPECT_TRUE(sends(calc.EmbeddedWB1->Page(), QStringLiteral(CLICK("#ok")), QStringLiteral("selectCalc=")));
  }

  // The start page, once no window is open: each of its buttons sends its command.
  {
    TDialogTaker taker;
    for (int i = window->Windows().Count() - 1; i >= 0; --i) {
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
      window->CloseWindow(i);
    }
    TBrowserPage* start = window->MainBrowser()->Page();
    ASSERT_TRUE(PageSays(start, QStringLiteral("!!document.querySelector('[data-command=main_horary]')")));
    // Opening a chart and making one ask with their dialogs; the moment opens its chart.
    for (const char* command : {"main_openchart", "main_newchart", "main_horary"}) {
      SCOPED_TRACE(command);
      // The start page shown again once the last window closed, loaded to its end.
      QTest::qWait(1000);
      ASSERT_TRUE(start->WaitLoaded(30000));
      ASSERT_TRUE(PageSays(start, QStringLiteral("document.readyState==='complete'&&!!document.querySelector('[data-command=%1]')")
                                      .arg(QLatin1String(command))));
      const int dialogs = taker.seen;
      start->RunScript(QStringLiteral("document.querySelector('[data-command=%1]').click();").arg(QLatin1String(command)));
      EXPECT_TRUE(QTest::qWaitFor([&] { return taker.seen > dialogs || window->Windows().Count() > 0; }, 20000));
      QTest::qWait(500);
      while (window->Windows().Count() > 0) {
        if (T_chartWin_* w = window->Windows().ChartWinAt(0)) w->Event->Chart.Modified = false;
        window->CloseWindow(0);
      }
    }
  }
  EXPECT_TRUE(watch.refused.isEmpty()) << qPrintable(watch.refused.join(u'\n'));
}
