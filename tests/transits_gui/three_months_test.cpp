// The three-month transit reading as the astrologer meets it: the controller on a fixture
// chart with its page in a tab, the search run by the event loop to its end, the reading
// read back; the page's commands as one table; the blocks a list gives.
#include "transits/gui/Interp3Months.h"

#include "paris_1980_window.h"
#include "foundation/FileUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/BrowserScripts.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// 1 November 2024 and 1 February 2025 at 0h.
constexpr double kNov1 = 2460615.5, kFeb1 = 2460707.5;

class ThreeMonthsTest : public TParis1980Test {
 protected:
  void SetUp() override {
    TParis1980Test::SetUp();
    ASSERT_NO_FATAL_FAILURE(CopyBuildFiles({"baseInterp.htm", "basehtml.htm", "js/jquery.min.js", "js/loadlatest.js", "js/docpage.js"}));
    {
      TIniFile ini(Lang("Transits.Ini"));
      ini.WriteString("Files", "PrefTransitantesFilename", "mes transits.ptr");
      ASSERT_TRUE(ini.UpdateFile());
    }
    // The reading is in the page once its list is shown.
    StandInMainWindow([this](const TMessage& m) {
      if (waiting && m.id == WM_RUNSCRIPT && m.l.toString().startsWith("actualizeList(")) waiting->quit();
    });
  }
  void TearDown() override {
    reading.reset();
    TParis1980Test::TearDown();
  }
  void Open(double startJD) {
    reading = TInterp3Months::Create(natal, startJD, QStringLiteral("k1"));
    ASSERT_TRUE(reading);
    reading->WindowId = 77;
  }
  QString IniName() const { return TIniFile(Lang("Transits.Ini")).ReadString("Files", "PrefTransitantesFilename", ""); }
  static int Blocks(const QString& html) { return int(html.count(QStringLiteral("plainColor padding2"))); }

  std::unique_ptr<TInterp3Months> reading;
};

// A November start reads three months to February; the user's configuration stays
// named in Transits.Ini while the calendar's serves the search; the reading shows in
// the tab. Outside reference: transiting Uranus stays between 23°15' and 25°20'
// Taurus from November 2024 to January 2025 (station direct 30 January 2025, published
// ephemerides), within 1°20' of the natal Sun at 24°35' Taurus (swetest): its
// conjunction is read.
TEST_F(ThreeMonthsTest, ThreeMonthsSearchedAndRead) {
  Open(kNov1);
  EXPECT_EQ(reading->Options().PeriodEnd.Month, 2);
  EXPECT_EQ(reading->Options().PeriodEnd.Year, 2025);
  EXPECT_DOUBLE_EQ(reading->EndText.toDouble(), kFeb1);
  EXPECT_EQ(reading->Options().ConfigFileName, QStringLiteral("Transits calendrier mensuel.ptr"));
  EXPECT_EQ(IniName(), "mes transits.ptr");
  EXPECT_TRUE(QFileInfo(reading->PageFile).fileName().startsWith("__tempfile__interp_trans"));

  page = std::make_unique<TBrowserPage>();
  page->SetProgramFolders({dir_.path()});
  page->SetPageDialogsEnabled(false);
  page->SetCommandHandler([this](const QUrl& url) { return reading->HandleCommand(url.toString()); });
  QSignalSpy loaded(page.get(), &QWebEnginePage::loadFinished);
  page->LoadFile(reading->PageFile);
  ASSERT_TRUE(loaded.wait(30000));

  QEventLoop loop;
  waiting = &loop;
  QTimer guard;  // only against a hang: the search ends by itself
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(300000);
  reading->StartSearch();
  EXPECT_EQ(reading->Options().ConfigFileName, QStringLiteral("Transits calendrier mensuel.ptr"));
  EXPECT_EQ(IniName(), "mes transits.ptr");
  loop.exec();
  waiting = nullptr;
  ASSERT_EQ(reading->Stopped, 1);
  EXPECT_EQ(IniName(), "mes transits.ptr");
  EXPECT_EQ(reading->List().Count(), 0);  // only the reading remains

  const QString html = LoadFileToStr(reading->InterpPageFile);
  EXPECT_TRUE(html.contains("Élise Test") || html.contains("&Eacute;lise Test"));
  EXPECT_TRUE(html.contains("Transits novembre 2024 - janvier 2025"));
  EXPECT_EQ(html.count("images/icons"), Blocks(html) + 4);  // a strength icon a block, four in the legend
  ASSERT_GT(Blocks(html), 0);
  bool uranusSun = false;
  for (const QString& block : html.split("plainColor padding2").mid(1)) {
    const QString title = block.left(block.indexOf("</td>"));
    if (title.contains("Uranus") && title.contains("Soleil") && title.contains("conjonction")) uranusSun = true;
  }
  EXPECT_TRUE(uranusSun);

  // The page loaded the reading into its frame.
  QVariant shown;
  for (int i = 0; i < 300 && Blocks(shown.toString()) == 0; ++i) {
    QEventLoop pause;
    QTimer::singleShot(50, &pause, &QEventLoop::quit);
    pause.exec();
    shown = page->RunScriptAndWait("document.getElementById('content').innerHTML", 30000).value_or(QVariant());
  }
  EXPECT_EQ(Blocks(shown.toString()), Blocks(html));
}

// One block for each transit: a repeat of the same bodies, aspect and days in orb is not
// written again, another aspect over the same days is; a Moon aspect is left out unless
// both points are natal.
TEST_F(ThreeMonthsTest, BlocksOfAList) {
  Open(kNov1);
  reading->SearchStartJD = kNov1;
  reading->SearchEndJD = kFeb1;
  auto aspect = [](int b1, int b2, int type, double s, double e, int natalB, int toNatal) {
    TTransinfos t;
    t.EventKind = TransitAspect;
    t.Body1 = b1, t.Body2 = b2, t.AspectType = type;
    t.StartJD = s, t.EndJD = e, t.ExactJD = (s + e) / 2;
    t.NatalFlagB = natalB, t.ToNatal = toNatal;
    return t;
  };
  const double s = kNov1 + 3, e = kNov1 + 20;
  struct Case {
    const char* what;
    std::vector<TTransinfos> list;
    int blocks;
  };
  const Case cases[] = {
      {"a repeat", {aspect(4, 0, 1, s, e, 0, -1), aspect(4, 0, 1, s, e, 0, -1)}, 1},
      {"same days, other aspect", {aspect(4, 0, 1, s, e, 0, -1), aspect(3, 0, 4, s, e, 0, -1)}, 2},
      {"same bodies, other days", {aspect(4, 0, 1, s, e, 0, -1), aspect(4, 0, 1, s + 40, e + 40, 0, -1)}, 2},
      {"transiting Moon", {aspect(1, 3, 0, s, e, 0, -1)}, 0},
      {"natal Moon, moving point", {aspect(5, 1, 0, s, e, 0, -1)}, 0},
      {"two natal points with the Moon", {aspect(1, 3, 0, s, e, 1, -1)}, 1},
  };
  for (const Case& c : cases) {
    for (const TTransinfos& t : c.list) reading->List().AddTransit(t);
    reading->BuildListPage();
    EXPECT_EQ(Blocks(LoadFileToStr(reading->InterpPageFile)), c.blocks) << c.what;
    EXPECT_EQ(reading->List().Count(), 0) << c.what;
  }
}

// The page's commands: what each posts to the main window; the chosen window of the tab
// bar is closed by its id; anything else that names no file is refused.
TEST_F(ThreeMonthsTest, PageCommands) {
  Open(kNov1);
  ASSERT_TRUE(WriteTextFile(reading->InterpPageFile, "<p>lecture</p>"));
  reading->WindowIdOfIndex = [](int n) { return n == 3 ? QVariant::fromValue(TWindowId(903)) : QVariant(); };
  int help = 0;
  reading->ShowHelpTopic = [&help](int topic) { help = topic; };
  int copies = 0;
  reading->CopyPage = [&copies] { ++copies; };
  QCoreApplication::processEvents();  // the status text of the opening
  struct Case {
    const char* url;
    quint32 message;  // 0: none
    QVariant w;
    QString l;
  };
  const Case cases[] = {
      {"_print_", WM_PRINTHTMLFILE, 1, reading->InterpPageFile},
      {"closedocuments_00003", WM_CLOSEDOCTAB, QVariant::fromValue(TWindowId(903)), {}},
      {"closedocuments_00009", 0, {}, {}},
      {"close", WM_CLOSEDOCTAB, QVariant::fromValue(TWindowId(77)), {}},
      {"send_mail", WM_MAILHTMLPAGE, 1, Lang("__tempfile__mail.htm")},
      {"call_help", 0, {}, {}},
      {"clipboard", 0, {}, {}},
      {"saveas", 0, {}, {}},
  };
  for (const Case& c : cases) {
    received.clear();
    EXPECT_TRUE(reading->HandleCommand(PathToFileUrl(Lang(c.url)))) << c.url;
    QCoreApplication::processEvents();
    if (c.message == 0) {
      EXPECT_TRUE(received.empty()) << c.url;
      continue;
    }
    ASSERT_EQ(received.size(), 1u) << c.url;
    EXPECT_EQ(received[0].id, c.message) << c.url;
    EXPECT_EQ(received[0].w.toULongLong(), c.w.toULongLong()) << c.url;
    if (!c.l.isEmpty()) {
      EXPECT_EQ(received[0].l.toString(), c.l) << c.url;
    }
  }
  EXPECT_EQ(help, 431);
  EXPECT_EQ(copies, 1);
  // The mailed page is the reading inside the plain page.
  const QString mail = LoadFileToStr(Lang("__tempfile__mail.htm"));
  EXPECT_TRUE(mail.contains("<p>lecture</p>"));
  EXPECT_FALSE(mail.contains("*tble*"));
  // A page of the program is followed.
  EXPECT_FALSE(reading->HandleCommand(PathToFileUrl(Lang("basehtml.htm"))));
}

}  // namespace
