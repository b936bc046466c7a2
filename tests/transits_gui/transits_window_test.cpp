// The transit list window as the astrologer meets it: its page in a tab of a stand-in
// main window that records what the window asks of it, commands given by the page, the
// search run by the event loop to its end, and the list page read back. The events are
// checked against the probe transitdump, which drives the same engine without a window.
#include "transits/gui/TransitsWindow.h"

#include "paris_1980_window.h"
#include "../shared/modal_answer.h"
#include "foundation/Folders.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/BrowserScripts.h"
#include "transits/TransitListFile.h"
#include "transits/gui/DlgOptionsTransits.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// 1 March 2024 and 1 April 2024 at 0h.
constexpr double kMarch1 = 2460370.5, kApril1 = 2460401.5;

class TransitsWindowTest : public TParis1980Test {
 protected:
  void SetUp() override {
    TParis1980Test::SetUp();
    ASSERT_NO_FATAL_FAILURE(CopyBuildFiles({"base_aspectarian.htm", "helptrans.htm", "transits_list.htm",
                                            "importaspectarian_finished.htm", "BarreEtatInterp.txt"}));
    // The window shows its list by having the tab's frame changed.
    StandInMainWindow([this](const TMessage& m) {
      if (m.id != WM_CHANGEIFRAME) return;
      frames << m.l.toString();
      if (page) page->RunScript("changeIFrame(" + JsStringLiteral(PathToFileUrl(m.l.toString())) + ")");
      if (waiting) waiting->quit();
    });
  }
  void TearDown() override {
    window.reset();
    TParis1980Test::TearDown();
  }
  void Open() {
    window = TTransitsWindows::Create(natal, 41);
    ASSERT_TRUE(window);
    for (int c = 0; c < TTransitSettings::kColumnCount; ++c) window->Options().SetColumns(c, 1);
  }
  // The window's page in the tab, commands going to the window.
  void ShowPage() {
    page = std::make_unique<TBrowserPage>();
    page->SetProgramFolders({dir_.path()});
    page->SetPageDialogsEnabled(false);
    page->SetCommandHandler([this](const QUrl& url) { return window->HandleCommand(url.toString()); });
    QSignalSpy loaded(page.get(), &QWebEnginePage::loadFinished);
    page->LoadFile(window->DocumentFile);
    ASSERT_TRUE(loaded.wait(30000));
  }
  // Lets the event loop run until the window has shown a list page since `before` pages.
  void WaitForListPage(qsizetype before) {
    QEventLoop loop;
    waiting = &loop;
    QTimer guard;  // only against a hang: the search ends by itself
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(300000);
    while (frames.size() == before && guard.isActive()) loop.exec();
    waiting = nullptr;
  }
  QVariant Script(const QString& script) { return page->RunScriptAndWait(script, 30000).value_or(QVariant()); }
  static std::vector<QJsonObject> TransitDump(double from, double to) {
    auto day = [](double jd) {
      int16_t d = 0, m = 0, y = 0;
      JulDayToDMY(jd, d, m, y);
      return QString::asprintf("%04d-%02d-%02d", y, m, d);
    };
    QProcess p;
    p.start(MYREL_TRANSITDUMP, NatalProbeArgs() + QStringList{"--from", day(from), "--to", day(to)});
    EXPECT_TRUE(p.waitForFinished(-1));
    const QJsonArray events = QJsonDocument::fromJson(p.readAllStandardOutput()).object()["events"].toArray();
    std::vector<QJsonObject> out;
    for (const QJsonValue& v : events) out.push_back(v.toObject());
    return out;
  }

  std::unique_ptr<TTransitsWindows> window;
  QStringList frames;
};

TEST_F(TransitsWindowTest, AMonthSearchedListsTheProbesEventsInThePage) {
  Open();
  ShowPage();
  // The astrologer sets the period in the page and starts the search.
  const qsizetype shown = frames.size();
  Script(QStringLiteral("document.getElementById('start').value = '2024-03-01';"
                        "document.getElementById('end').value = '2024-04-01'; start(); 1"));
  WaitForListPage(shown);
  ASSERT_EQ(window->Stopped, 1);
  ASSERT_EQ(window->ListReady, 1);
  EXPECT_TRUE(scripts.contains("startImage()"));
  EXPECT_TRUE(scripts.contains("stop()"));
  EXPECT_TRUE(std::any_of(scripts.begin(), scripts.end(), [](const QString& s) { return s.startsWith("setdate("); }));

  const auto probe = TransitDump(kMarch1, kApril1);
  TTransitList& list = window->List();
  ASSERT_GT(probe.size(), 20u);
  // The window sorts by the exact date (the key of the probe) unless a column was clicked.
  std::vector<double> eclipses;
  for (int i = 0; i < list.Count(); ++i)
    if (list[i].EventKind == TransitEclipse) eclipses.push_back(list[i].ExactJD);
  // The window adds the eclipses of the period, which the probe does not search: the
  // penumbral lunar eclipse of 25 March 2024, greatest at 07:13 UT (NASA eclipse
  // catalogue, F. Espenak), within three minutes.
  ASSERT_TRUE(window->Options().Eclipses);
  ASSERT_EQ(eclipses.size(), 1u);
  EXPECT_NEAR(eclipses[0], 2460394.5 + (7 + 13.0 / 60) / 24, 0.002);
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list[i].EventKind == TransitEclipse) list.DeleteTransit(i);
  ASSERT_EQ(list.Count(), int(probe.size()));
  EXPECT_NEAR(list[0].ExactJD, probe.front()["exact_jd"].toDouble(), 1e-6);
  EXPECT_NEAR(list[list.Count() - 1].ExactJD, probe.back()["exact_jd"].toDouble(), 1e-6);
  EXPECT_EQ(list[0].Body1, probe.front()["b1"].toInt());

  // The page shows one row per event in its frame.
  ASSERT_TRUE(frames.last().contains("__TempFile__Transits"));
  int rows = -1;
  for (int i = 0; i < 600 && rows < 0; ++i) {
    rows = Script("(function(){var f=document.getElementById('listframe');var d=f.contentDocument;"
                  "if(!d||d.readyState!='complete'||d.location.href.indexOf('Transits')<0)return -1;"
                  "return d.querySelectorAll('tbody tr').length;})()")
               .toInt();
    if (rows < 0) PumpMessagesFor(50);
  }
  EXPECT_EQ(rows, list.Count() + int(eclipses.size()));

  // A click on the "End" heading inside the frame sorts by the end of the orb.
  const qsizetype listed = frames.size();
  Script("document.getElementById('listframe').contentDocument.querySelector('a[href=\"Col10\"]').click(); 1");
  WaitForListPage(listed);
  EXPECT_EQ(TTransitList::SortKey(), 6);
  for (int i = 1; i < list.Count(); ++i) EXPECT_LE(list[i - 1].EndJD, list[i].EndJD) << i;
}

TEST_F(TransitsWindowTest, CommandsOfThePage) {
  Open();
  window->StartText = QString::number(kMarch1, 'f', 1);
  window->EndText = QString::number(kApril1, 'f', 1);
  struct Case {
    const char* command;
    bool handled;
    int sortKey;           // -1: not checked
    const char* start;     // the period texts afterwards
    const char* end;
    quint32 message;       // posted or sent to the main window, 0 none
    const char* box;       // error box text key, empty none
  };
  const Case cases[] = {
      {"col10", true, 6, "2460370.5", "2460401.5", WM_CHANGEIFRAME, ""},
      {"Col2", true, 2, "2460370.5", "2460401.5", WM_CHANGEIFRAME, ""},
      {"col7", true, 0, "2460370.5", "2460401.5", WM_CHANGEIFRAME, ""},
      {"juliandatespf1-2460420.5", true, -1, "2460370.5", "2460420.5", 0, ""},
      {"juliandatesp1-2460380.5", true, -1, "2460380.5", "2460420.5", 0, ""},
      {"juliandatesp1-notadate", true, -1, "2460380.5", "2460420.5", 0, "aspecta1"},
      {"aspectarian_start&jd1=2460420.5&jd2=2460380.5", true, -1, "2460380.5", "2460420.5", 0, "aspecta1"},
      {"aspectarian_start&jd1=x&jd2=2460380.5", true, -1, "2460380.5", "2460420.5", 0, "aspecta1"},
      {"closeaspectarian_7", true, -1, "2460380.5", "2460420.5", WM_CLOSEDOCREFRESH, ""},
      {"close_form", true, -1, "2460380.5", "2460420.5", WM_SHOWHTMLFILE, ""},
      {"print", true, -1, "2460380.5", "2460420.5", 0, "arian18"},
      {"openinterp", true, -1, "2460380.5", "2460420.5", 0, "arian16"},
      {"helptrans.htm", false, -1, "2460380.5", "2460420.5", 0, ""},
      {"somethingelse", false, -1, "2460380.5", "2460420.5", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    received.clear();
    if (auto* r = RecordingMessageBoxService()) r->requests.clear();
    EXPECT_EQ(window->HandleCommand(QString("file://") + dir_.path() + "/Ressources/FR/" + c.command), c.handled);
    QCoreApplication::processEvents();
    if (c.sortKey >= 0) {
      EXPECT_EQ(TTransitList::SortKey(), c.sortKey);
    }
    EXPECT_EQ(window->StartText, c.start);
    EXPECT_EQ(window->EndText, c.end);
    if (c.message) {
      EXPECT_EQ(Posted(c.message), 1);
    }
    const auto boxes = Boxes();
    if (*c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].message, GetResText(c.box));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_FALSE(window->Timer.isActive());
  }
  // The period set by the page is the options' period.
  EXPECT_EQ(window->Options().PeriodEnd, (TTransitPeriodDate{20, 4, 2024, 0, 0}));
  EXPECT_EQ(window->Options().PeriodStart, (TTransitPeriodDate{11, 3, 2024, 0, 0}));
  // The close command names this window.
  received.clear();
  window->HandleCommand("closeaspectarian_");
  QCoreApplication::processEvents();
  ASSERT_EQ(Posted(WM_CLOSEDOCREFRESH), 1);
  EXPECT_EQ(received.back().w.value<TWindowId>(), TWindowId(41));
}

TEST_F(TransitsWindowTest, SavedListReadBackAndPrimaryDirectionRows) {
  Open();
  TTransitList list;
  TTransinfos dated;
  dated.EventKind = TransitAspect;
  dated.Body1 = 4, dated.Body2 = 0, dated.AspectType = 2, dated.ToNatal = -1;
  dated.ExactJD = kMarch1 + 3, dated.StartJD = kMarch1 + 1, dated.EndJD = kMarch1 + 6;
  dated.Lon1 = dated.Lon2 = 54.25;
  TTransinfos undated = dated;
  undated.Body1 = 5, undated.ExactJD = kMarch1 + 4, undated.StartJD = undated.EndJD = 0;
  list.AddTransit(dated);
  list.AddTransit(undated);
  const QString file = dir_.path() + "/liste.aspt";
  ASSERT_TRUE(SaveTransitListFile(file, list));

  window->Options().Technique = 2;
  ASSERT_TRUE(window->LoadListFrom(file));
  ASSERT_EQ(window->List().Count(), 2);
  QFile page(window->ListFile);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  const QStringList rows = html.split("<tr class=\"aspectarian_bg").mid(1);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].contains(FormatJulDayText(0, dated.StartJD)));
  EXPECT_TRUE(rows[0].contains(FormatJulDayText(0, dated.EndJD)));
  // Without orb dates a primary direction's row stops after the age.
  const QString empty = "<td class=\"tdaspectarian\">&nbsp;</td>\r\n";
  EXPECT_TRUE(rows[1].contains(empty + empty + empty + "</tr>")) << qPrintable(rows[1]);
  EXPECT_FALSE(rows[0].contains(empty + empty + empty + "</tr>"));
  EXPECT_EQ(frames.last(), window->ListFile);

  // A file that is no list is refused by name; the list shown stays.
  const QString wrong = dir_.path() + "/faux.aspt";
  ASSERT_TRUE(WriteAll(wrong, QByteArray(617, 'x') + QByteArray(618, '\x7f')));
  if (auto* r = RecordingMessageBoxService()) r->requests.clear();
  EXPECT_FALSE(window->LoadListFrom(wrong));
  EXPECT_EQ(window->List().Count(), 2);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].message.contains("faux.aspt"));
}

// The symbolic points' switches are the user's: a saved list read back into a window
// whose page hides TSU and TSG shows all its rows (their kinds are not stored), and the
// switches the window writes when it closes still hide them.
TEST_F(TransitsWindowTest, SavedListReadBackLeavesTheSymbolicSwitchesAsTheUserSetThem) {
  TTransitList list;
  for (int i = 0; i < 3; ++i) {
    TTransinfos t;
    t.EventKind = TransitAspect;
    t.Body1 = 2 + i, t.Body2 = 0, t.AspectType = 1, t.ToNatal = -1;
    t.ChartKind = 93 + (i % 2);  // not stored: read back as 0
    t.ExactJD = kMarch1 + i, t.StartJD = kMarch1 + i - 1, t.EndJD = kMarch1 + i + 1;
    list.AddTransit(t);
  }
  const QString file = dir_.path() + "/vaz.aspt";
  ASSERT_TRUE(SaveTransitListFile(file, list));
  Open();
  ShowPage();
  for (int k : {2, 3}) {
    ASSERT_TRUE(Script(QStringLiteral("document.getElementById('vaz%1').checked").arg(k)).toBool()) << k;
    Script(QStringLiteral("document.getElementById('vaz%1').click(); 1").arg(k));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Options().VazKinds[k] == 0; }, 60000)) << k;
  }
  EXPECT_EQ(window->Options().VazKinds, (std::array<uint8_t, 4>{1, 1, 0, 0}));

  window->ChooseOpenFile = [file] { return file; };
  EXPECT_TRUE(window->HandleCommand("openlist"));
  ASSERT_EQ(window->List().Count(), 3);
  QFile page(window->ListFile);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(page.readAll()).count("<tr class=\"aspectarian_bg"), 3);
  EXPECT_EQ(window->Options().VazKinds, (std::array<uint8_t, 4>{1, 1, 0, 0}));

  this->page.reset();
  window.reset();
  const QByteArray common = ReadAll(Lang("common_transits.cfg"));
  ASSERT_EQ(common.size(), TTransitSettings::kCommonSize);
  EXPECT_EQ(common.mid(52, 4), QByteArray("\1\1\0\0", 4));
}

// A year's list holds thousands of rows: past its first screenfuls the page cuts it into
// parts that the browser lays out only near the screen. Every row is in the page once it
// has loaded, the parts' columns line up with the heading's, and a reader coming back from
// a reading finds the rows left on screen, deep in the list, though the parts above them
// are not laid out yet.
// The list's save and open dialogs start in the user's documents folder, or at home where
// there is none: given no folder, a dialog opened in the program's working folder ("/" for a
// program started from a desktop menu).
TEST_F(TransitsWindowTest, ListDialogsStartInTheDocumentsFolder) {
  Open();
  const QByteArray home = qgetenv("HOME");
  const auto giveHomeBack = qScopeGuard([home] { qputenv("HOME", home); });
  const QString fakeHome = dir_.path() + "/maison";
  ASSERT_TRUE(QDir().mkpath(fakeHome));
  qputenv("HOME", fakeHome.toLocal8Bit());
  for (bool documents : {false, true}) {
    SCOPED_TRACE(documents);
    if (documents) { ASSERT_TRUE(QDir().mkpath(fakeHome + "/Documents")); }
    const QString expected = documents ? fakeHome + "/Documents" : fakeHome;
    for (const char* command : {"listsave", "openlist"}) {
      QString shown;
      AnswerModal<QFileDialog>(
          [&shown](QFileDialog* dlg) {
            shown = dlg->directory().absolutePath();
            dlg->reject();
          },
          3000);
      window->HandleCommand(QString::fromLatin1(command));
      EXPECT_EQ(QFileInfo(shown).canonicalFilePath(), QFileInfo(expected).canonicalFilePath()) << command;
    }
  }
}

TEST_F(TransitsWindowTest, ALongListIsWholeInThePageAndComesBackWhereItWasLeft) {
  TTransitList list;
  for (int i = 0; i < 400; ++i) {
    TTransinfos t;
    t.EventKind = TransitAspect;
    t.Body1 = i % 10, t.Body2 = (i / 10) % 10, t.AspectType = 1 + (i / 100), t.ToNatal = -1;
    t.ExactJD = kMarch1 + i * 0.25, t.StartJD = t.ExactJD - 1, t.EndJD = t.ExactJD + 1;
    t.Lon1 = t.Lon2 = (i * 7) % 360;
    list.AddTransit(t);
  }
  const QString file = dir_.path() + "/long.aspt";
  ASSERT_TRUE(SaveTransitListFile(file, list));
  Open();
  ShowPage();
  // A frame of a size of its own: the page here has no view to take one from.
  Script(QStringLiteral("var f=document.getElementById('listframe');f.style.width='1000px';f.style.height='400px'; 1"));
  ASSERT_TRUE(window->LoadListFrom(file));
  const int rows = window->List().Count();
  ASSERT_GE(rows, 300);
  const QString doc = QStringLiteral("document.getElementById('listframe').contentDocument");
  const QString win = QStringLiteral("document.getElementById('listframe').contentWindow");
  auto rowsLoaded = [&] {
    return Script(QStringLiteral("(function(){var d=%1;if(!d||d.readyState!='complete'||"
                                 "d.location.href.indexOf('Transits')<0)return -1;"
                                 "return d.querySelectorAll('tbody tr').length;})()")
                      .arg(doc))
        .toInt();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return rowsLoaded() >= 0; }, 60000));
  EXPECT_EQ(rowsLoaded(), rows);
  EXPECT_GE(Script(doc + ".querySelectorAll('.listpart').length").toInt(), 2);
  // The last row's text once laid out: its date of the orb's end among its cells.
  Script(doc + ".querySelectorAll('.listpart').forEach(function(p){p.style.contentVisibility='visible';}); 1");
  EXPECT_TRUE(Script(QStringLiteral("(function(){var r=%1.querySelectorAll('tbody tr');return r[r.length-1].innerText;})()").arg(doc))
                  .toString()
                  .contains(FormatJulDayText(0, window->List()[rows - 1].EndJD)));
  // The cells of the first row and of the last stand one above the other.
  EXPECT_EQ(Script(QStringLiteral("(function(){var r=%1.querySelectorAll('tbody tr');var a=r[0].cells,"
                                  "b=r[r.length-1].cells;if(a.length!=b.length)return 'cells '+a.length+'/'+b.length;"
                                  "var out=[];for(var i=0;i<a.length;++i)out.push(Math.round(a[i].getBoundingClientRect()"
                                  ".left-b[i].getBoundingClientRect().left));return out.join(',');})()")
                       .arg(doc))
                .toString(),
            QStringList(12, QStringLiteral("0")).join(u','));

  // The reader scrolls near the end.
  const QString firstRowShown = QStringLiteral(
      "(function(){var r=%1.querySelectorAll('tbody tr');for(var i=0;i<r.length;++i)"
      "if(r[i].getBoundingClientRect().bottom>1)return i;return -1;})()")
                                    .arg(doc);
  const int y = Script(QStringLiteral("Math.round(%1.querySelectorAll('tbody tr')[%2].getBoundingClientRect().top+%3.scrollY)")
                           .arg(doc)
                           .arg(rows - 60)
                           .arg(win))
                    .toInt();
  ASSERT_GT(y, 2000);
  Script(win + QStringLiteral(".scrollTo(0, %1); 1").arg(y));
  ASSERT_EQ(Script(win + ".scrollY").toInt(), y);
  // The page says where it was scrolled to once the scrolling stops; a page without a view
  // has no frames to send scroll events from, so the test says it for the page.
  EXPECT_TRUE(window->HandleCommand(QStringLiteral("scrollaspectarian=%1").arg(y)));
  ASSERT_EQ(window->ListScroll, y);
  const int left = Script(firstRowShown).toInt();
  ASSERT_GT(left, 60);

  // A reading in the frame, then back to the list: the same rows on screen.
  Script(QStringLiteral("changeIFrame('about:blank'); 1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rowsLoaded() < 0; }, 60000));
  EXPECT_TRUE(window->HandleCommand("returntolist"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rowsLoaded() == rows && Script(win + ".scrollY").toInt() == y; }, 60000))
      << Script(win + ".scrollY").toInt() << " " << y;
  EXPECT_EQ(Script(firstRowShown).toInt(), left);
}

// In the English edition the default configuration cannot be thrown away from the options
// dialog; removed by hand, it is given back, with one message, when a transit list opens.
TEST_F(TransitsWindowTest, EnglishDefaultConfigurationIsKeptAndGivenBack) {
  SetLanguage(LangEnglish);
  // A configuration thrown away goes to the trash of the test's own folder.
  const QByteArray keptData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
  const QString en = dir_.path() + "/Ressources/EN/";
  ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(keptBase_) + "/Ressources/EN/base_aspectarian.htm",
                          en + "base_aspectarian.htm"));
  const QByteArray shipped = ReadAll(en + "default.ptr");
  ASSERT_EQ(shipped.size(), TTransitSettings::kPtrSize);
  Open();
  ASSERT_EQ(window->Options().ConfigFileName, QStringLiteral("default.ptr"));
  RecordingMessageBoxService()->questionAnswer = mrYes;
  bool shown = false;
  std::function<void()> act = [&] {
    auto* dlg = qobject_cast<TDlgOptionsTrans*>(QApplication::activeModalWidget());
    if (!dlg) return QTimer::singleShot(10, act);
    shown = true;
    // The shipped configuration is listed by its name in words.
    const auto found = dlg->ListBox1->findItems(QStringLiteral("Default"), Qt::MatchExactly);
    if (!found.isEmpty()) {
      dlg->ListBox1->setCurrentItem(found.first());
      dlg->PDJButton7->click();  // "Effacer configuration"
      EXPECT_FALSE(dlg->ListBox1->findItems(QStringLiteral("Default"), Qt::MatchExactly).isEmpty());
    }
    dlg->Button2->click();
  };
  QTimer::singleShot(0, act);
  EXPECT_TRUE(window->HandleCommand("parametrer"));
  ASSERT_TRUE(shown);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].kind, TMessageKind::Error);
  EXPECT_EQ(Boxes()[0].message, FormatResText(QStringLiteral("errtransreserved"), QStringLiteral("default")));
  EXPECT_EQ(ReadAll(en + "default.ptr"), shipped);
  window.reset();

  ASSERT_TRUE(QFile::remove(en + "default.ptr"));
  RecordingMessageBoxService()->requests.clear();
  Open();
  EXPECT_EQ(window->Options().ConfigFileName, QStringLiteral("default.ptr"));
  TTransitSettings given;
  ASSERT_TRUE(given.ReadPtrBytes(shipped, false));
  EXPECT_EQ(window->Options().BodyConfig, given.BodyConfig);
  EXPECT_EQ(ReadAll(en + "default.ptr"), shipped);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].kind, TMessageKind::Info);
  EXPECT_TRUE(Boxes()[0].message.contains(en + "default.ptr")) << Boxes()[0].message.toStdString();
  EXPECT_TRUE(ReadAll(window->DocumentFile).contains("Configuration: Default<")) << "the configuration named in words, with English typography";
  qputenv("XDG_DATA_HOME", keptData);
}

}  // namespace
