// "Localisateur de la meilleure révolution" as a user meets it: the options dialog, then
// the best-place tab rating a list of cities on every core, its gauge and its table read
// back from the page; pause, resume and stop clicked on the page; the list saved, opened
// again (hostile and damaged files too), printed and mailed; a row's two links; the tab
// closed in the middle of a search. "Annuler" in the dialog writes nothing.
#include "analysis/AnalyseNatal.h"
#include "analysis/AnalyseRs.h"
#include "analysis/CityList.h"
#include "analysis/FindCitiesPage.h"
#include "analysis/gui/DlgOptionsRs.h"
#include "analysis/gui/BestReturnPlace.h"
#include "analysis/gui/FindBestCities.h"
#include "anne_window.h"
#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "atlas/gui/WorldMap.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "texts/gui/ChartInterpPage.h"
#include "mainwindow/ChartWin.h"
#include "platform/WindowMessages.h"
#include "platform/ZipArchive.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "help_wait.h"
#include "when_modal.h"

#include "../printing_gui/fake_mail_program.h"
#include "../shared/pdf_text.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <set>

namespace {

constexpr int kWait = 60000;

class BestPlaceWindowTest : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Vars.ZodUsedRSRL = 0;
    before = Vars;
  }
  // The first `count` lines of the default list of the atlas (capitals and large cities).
  void WriteList(const QString& name, int count) {
    const QString all = dir.filePath(QStringLiteral("all.ListLocate"));
    ASSERT_TRUE(EnsureDefaultCityList(all));
    QStringList lines = ReadCityListFile(all).value();
    ASSERT_GE(lines.size(), 30);
    if (lines.size() < count) {
      // More lines than the default list holds: the cities of its countries, in its order.
      std::set<int> countries;
      QStringList cities;
      TDataModule2& atlas = DataModule2();
      for (const QString& line : lines) {
        const std::optional<TCityLine> city = ParseCityLine(line);
        ASSERT_TRUE(city);
        if (!countries.insert(city->CountryNumber).second) continue;
        atlas.SelectCountry(city->CountryNumber);
        atlas.QueryAllCities();
        for (const TCityRow& row : atlas.CityRows()) {
          QString cityName = row.NameCity.trimmed();
          cityName.replace(u',', QChar(0x00B8));
          cities << CityLineText(cityName, row.indx, city->CountryNumber);
        }
        if (cities.size() >= count) break;
      }
      lines = cities;
      ASSERT_GE(lines.size(), count) << "the atlas holds fewer cities than the test needs";
    }
    lines = lines.mid(0, count);
    const QString path = LangResPath(name + QStringLiteral(".ListLocate"));
    ASSERT_TRUE(WriteCityListFile(path, lines));
    lists << path;
  }
  void TearDown() override {
    for (const QString& l : lists) QFile::remove(l);
    TAnneWindowTest::TearDown();
  }
  // The search from the menu over the list, for the return of 2027 in both zodiacs.
  TFindBestCities* Search(const QString& list) {
    window->ActivateDocTab(0);
    window->Windows().SetCurrentIndex(0);
    QAction* item = window->findChild<QAction*>(QStringLiteral("Localisateurdelameilleurervolution1"));
    EXPECT_NE(item, nullptr);
    if (!item) return nullptr;
    // The menus follow the tab made current.
    window->RefreshMenus(true);
    EXPECT_TRUE(QTest::qWaitFor([item] { return item->isEnabled(); }, kWait));
    WhenModal<TDlgOptionsLocateRS>([list](TDlgOptionsLocateRS* dlg) {
      dlg->CheckBox1->setChecked(true);
      dlg->CheckBox2->setChecked(true);
      dlg->CheckBox3->setChecked(true);
      dlg->UpDown1->setValue(2027);
      const auto found = dlg->ListBox1->findItems(list, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      dlg->ListBox1->setCurrentItem(found.first());
      dlg->CheckListBox1->item(0)->setCheckState(Qt::Checked);
      dlg->Button1->click();
    });
    const int count = window->Windows().Count();
    item->trigger();
    EXPECT_EQ(window->Windows().Count(), count + 1);
    const TRecTheme& rec = Current();
    EXPECT_EQ(rec.KindName, QStringLiteral("Localization"));
    return dynamic_cast<TFindBestCities*>(rec.Object);
  }
  TRecTheme& Current() { return window->Windows().Record(window->Windows().GetCurrentIndex()); }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  void Click(const QString& id) {
    Page()->RunScriptAndWait(QStringLiteral("document.getElementById('%1').click(); true").arg(id), 20000);
  }
  int PageRows() {
    const auto v = Page()->RunScriptAndWait(QStringLiteral("document.querySelectorAll('#cities td.city').length"), kWait);
    return v ? v->toInt() : -1;
  }
  bool WaitRows(int n) {
    return PageSays(Page(), QStringLiteral("document.querySelectorAll('#cities td.city').length == %1").arg(n));
  }
  std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }
  void ExpectSettingsAsBefore() {
    EXPECT_EQ(Vars.Opts[0], before.Opts[0]);
    EXPECT_EQ(Vars.UsedDomification, before.UsedDomification);
    EXPECT_EQ(Vars.ZodUsedRSRL, before.ZodUsedRSRL);
  }

  TVariables before;
  QStringList lists;
};

std::vector<std::pair<int, QString>> Ranked(const TAnalyseList& list) {
  TAnalyseList copy = list;
  copy.SortByScore();
  std::vector<std::pair<int, QString>> r;
  for (const TAList& e : copy.Items) r.emplace_back(e.Score, e.City);
  return r;
}

// The rows the page shows: best first, equal neighbours once.
TAnalyseList ShownRows(const TAnalyseList& list) {
  TAnalyseList shown = list;
  shown.SortByScore();
  shown.RemoveDuplicates();
  return shown;
}

}  // namespace

// 30 cities rated in the tab on every core: the places ranked as a serial run ranks them,
// the page's first row the best city, the gauge full; the list saved, opened again with
// the same rows; the user's settings as they were.
TEST_F(BestPlaceWindowTest, SearchInItsTabRanksTheListLikeASerialRun) {
  WriteList(QStringLiteral("Trente"), 30);
  ASSERT_FALSE(HasFatalFailure());
  TAstroEvent& natal = *window->Windows().GetChartEvent(0);
  TFindBestCities* w = Search(QStringLiteral("Trente"));
  ASSERT_NE(w, nullptr);
  EXPECT_GE(w->Threads, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait));
  EXPECT_FALSE(w->Running());

  // The same list on one thread, city after city.
  TAnalyseRs serial(natal, false, 2, lists.first(), true);
  serial.Chart->Chart.EventsYear = 2027;
  serial.Search(1);
  const auto expected = Ranked(serial.Results);
  ASSERT_GE(expected.size(), 25u) << "most of the 30 cities are in the atlas";
  EXPECT_EQ(Ranked(w->Results()), expected);
  EXPECT_GT(expected.front().first, expected.back().first) << "the places should not all score alike";

  // The page: one row a place (equal neighbours once), best first, the gauge at 100.
  const TAnalyseList shown = ShownRows(w->Results());
  ASSERT_TRUE(WaitRows(shown.Count()));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#cities td.city")), QString(expected.front().second).replace(QChar(0x00B8), u','));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#jaugetext")), QStringLiteral("100 %"));
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#count")).startsWith(QString::number(w->RatedCount())));
  ExpectSettingsAsBefore();

  // Saved, then opened again: the same rows.
  const QString saved = dir.filePath(QStringLiteral("trente.locate"));
  w->ChooseSaveFile = [saved](const QString&, const QString&) { return saved; };
  w->ChooseOpenFile = [saved](const QString&, const QString&) { return saved; };
  Click(QStringLiteral("cmdsave"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(saved).size() > 0; }, kWait));
  RecordingMessageBoxService()->questionAnswer = mrNo;
  Page()->RunScriptAndWait(QStringLiteral("$('#cities').empty(); true"), kWait);
  Click(QStringLiteral("cmdopen"));
  ASSERT_TRUE(WaitRows(shown.Count()));
  EXPECT_EQ(Ranked(w->Results()), Ranked(shown));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#cities td.city")), QString(expected.front().second).replace(QChar(0x00B8), u','));
}

// A list of places whose clocks run 13 hours 45 and 14 hours ahead of UT, beside New
// Zealand's: rated on the workers without a box, each place as a serial run rates it.
TEST_F(BestPlaceWindowTest, PlacesEastOfTwelveHoursAreRatedWithoutABox) {
  TDataModule2& atlas = DataModule2();
  QStringList lines;
  for (const auto& [country, name] : {std::pair<int, const char*>{64, "Auckland"}, {64, "Waitangi"}, {686, "London Village"}}) {
    const tcity place = atlas.LocateCityRecord(QString::fromUtf8(name), -1, country);
    ASSERT_FALSE(place.CityName.isEmpty()) << name;
    lines << CityLineText(place.CityName, place.Indx, country);
  }
  const QString path = LangResPath(QStringLiteral("Pacifique.ListLocate"));
  ASSERT_TRUE(WriteCityListFile(path, lines));
  lists << path;
  TAstroEvent& natal = *window->Windows().GetChartEvent(0);
  Boxes().clear();
  TFindBestCities* w = Search(QStringLiteral("Pacifique"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait));
  EXPECT_TRUE(Boxes().empty());
  TAnalyseRs serial(natal, false, 2, path, true);
  serial.Chart->Chart.EventsYear = 2027;
  serial.Search(1);
  ASSERT_EQ(serial.Results.Count(), 3);
  EXPECT_EQ(Ranked(w->Results()), Ranked(serial.Results));
  ASSERT_TRUE(WaitRows(ShownRows(w->Results()).Count()));
  ExpectSettingsAsBefore();
}

// Charts of long names and of names that differ only in case and accents: each gets its tab
// and a frame page of its own (a name over about 221 characters once gave no tab, and "Zoé"
// and "zoe" shared one page, the second search deleting the first one's).
TEST_F(BestPlaceWindowTest, EveryChartNameGetsItsTabAndItsOwnFramePage) {
  WriteList(QStringLiteral("Deux"), 2);
  ASSERT_FALSE(HasFatalFailure());
  TAstroEvent& natal = *window->Windows().GetChartEvent(0);
  const QString kept = natal.Chart.Names[D_nom];
  QStringList pages;
  for (const QString& name : {QString(250, QChar(u'é')) + "%1", QStringLiteral("Zoé"), QStringLiteral("zoe")}) {
    natal.Chart.Names[D_nom] = name;
    TFindBestCities* w = Search(QStringLiteral("Deux"));
    ASSERT_NE(w, nullptr) << name.left(10).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait));
    EXPECT_TRUE(QFileInfo::exists(w->FramePage)) << w->FramePage.toStdString();
    EXPECT_FALSE(pages.contains(w->FramePage));
    pages << w->FramePage;
  }
  for (const QString& page : pages) EXPECT_TRUE(QFileInfo::exists(page)) << page.toStdString();
  natal.Chart.Names[D_nom] = kept;
}

// Pause and resume from the page: the search holds, then goes on and rates every city
// once. Stop from the page: the cities rated so far are kept and shown, one row each.
TEST_F(BestPlaceWindowTest, PauseResumeAndStopFromThePage) {
  WriteList(QStringLiteral("Deuxcents"), 200);
  ASSERT_FALSE(HasFatalFailure());
  TFindBestCities* w = Search(QStringLiteral("Deuxcents"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!$('#cmdpause').hasClass('off')")));
  Click(QStringLiteral("cmdpause"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Paused(); }, kWait));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#cmdpause")), GetResText(QStringLiteral("loc_bresume")));
  EXPECT_FALSE(w->Complete());
  Click(QStringLiteral("cmdpause"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Paused(); }, kWait));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait * 3));
  // Every city once: as many rated as found in the atlas, no place twice.
  EXPECT_EQ(w->StepsDone, w->Total());
  EXPECT_EQ(w->Results().Count(), w->Total());
  std::set<int> indexes;
  for (const TAList& e : w->Results().Items) indexes.insert(e.CityIndex);
  EXPECT_EQ(int(indexes.size()), w->Total());
  ExpectSettingsAsBefore();

  // A second search, stopped once a few cities are rated: over a list long enough that
  // every core cannot rate it all before the click lands.
  WriteList(QStringLiteral("Cinqmille"), 5000);
  ASSERT_FALSE(HasFatalFailure());
  TFindBestCities* second = Search(QStringLiteral("Cinqmille"));
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->RatedCount() >= 3 || second->Complete(); }, kWait));
  Click(QStringLiteral("cmdstop"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !second->Running(); }, kWait));
  ASSERT_FALSE(second->Complete()) << "the search ended before the stop";
  const int k = second->RatedCount();
  EXPECT_GE(k, 3);
  EXPECT_LT(k, second->Total());
  // The best 400 are kept of whatever was rated.
  const int kept = std::min(k, TAnalyseList::Capacity);
  EXPECT_EQ(second->Results().Count(), kept);
  ASSERT_TRUE(WaitRows(kept));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("$('#cmdstop').hasClass('off')")));
  ExpectSettingsAsBefore();
}

// A long list shows that it is working from its start: when the command gives the window
// back, the list is still being read a batch at a time, the pause and stop buttons and the
// close mark are there to use, and places are rated before the list is read whole; at the
// end every place is rated once.
TEST_F(BestPlaceWindowTest, ALongListAnswersFromItsStart) {
  WriteList(QStringLiteral("Longue"), 5000);
  ASSERT_FALSE(HasFatalFailure());
  TFindBestCities* w = Search(QStringLiteral("Longue"));
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->Analysis(), nullptr);
  const int lines = w->Analysis()->LineCount();
  ASSERT_GE(lines, 5000);
  EXPECT_LT(w->LocatedLines(), lines) << "the whole list read before the window answers";
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("!$('#cmdpause').hasClass('off') && !$('#cmdstop').hasClass('off') && "
                                              "document.querySelectorAll('#tabbar .closebtntab img').length >= 2")));
  int readWhenFirstRated = -1;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (w->RatedCount() > 0 && readWhenFirstRated < 0) readWhenFirstRated = w->LocatedLines();
        return w->Complete();
      },
      kWait * 5));
  EXPECT_LT(readWhenFirstRated, lines) << "places rated only once the list was read whole";
  EXPECT_EQ(w->StepsDone, w->Total());
  EXPECT_EQ(w->LocatedLines(), lines);
}

// A list long enough for two batches of the search (its first 200 places, then the rest),
// with a place in each whose rating leaves a message (its clock not fixed before the
// computation, as a fault would leave it), the second a place of the user's own named with
// markup: once the search has ended, one box lists both, in the list's order, the name as
// text.
TEST_F(BestPlaceWindowTest, MessagesOfBothBatchesComeInOneBoxInListOrderAsText) {
  const QString hostileName = QStringLiteral("<img src=x onerror=alert(1)>");
  TDataModule2& atlas = DataModule2();
  const tcity paris = atlas.LocateCityRecord(QStringLiteral("Paris"), -1, 33);
  ASSERT_FALSE(paris.CityName.isEmpty());
  tcity hostile = paris;
  hostile.CityName = hostileName;
  ASSERT_TRUE(atlas.InsertCity(hostile));
  hostile = atlas.LocateCityRecord(hostileName, -1, 33);
  ASSERT_EQ(hostile.CityName, hostileName);

  const QString all = dir.filePath(QStringLiteral("all.ListLocate"));
  ASSERT_TRUE(EnsureDefaultCityList(all));
  QStringList lines = ReadCityListFile(all).value();
  ASSERT_GE(lines.size(), 240);
  lines = lines.mid(0, 240);
  constexpr int kFirstBatchLine = 150, kSecondBatchLine = 230;
  lines[kSecondBatchLine] = CityLineText(hostileName, hostile.Indx, 33);
  const QString path = LangResPath(QStringLiteral("Deuxlots.ListLocate"));
  ASSERT_TRUE(WriteCityListFile(path, lines));
  lists << path;

  // The first 200 lines are the first batch: the two places are rated by two runs.
  std::mutex seenMutex;
  QString firstName;
  SetRsScoringHookForTest([&](const TRsCandidate& c) {
    if (c.Line != kFirstBatchLine && c.Line != kSecondBatchLine) return;
    if (c.Line == kFirstBatchLine) {
      const std::lock_guard lock(seenMutex);
      firstName = c.Place.CityName;
    }
    ReportOffWindowThread(FormatResText(QStringLiteral("zone_worker"), c.Place.CityName));
  });
  // Removed however the test ends: it holds this test's locals.
  const std::unique_ptr<void, void (*)(void*)> unhook(&seenMutex, [](void*) { SetRsScoringHookForTest({}); });
  Boxes().clear();
  TFindBestCities* w = Search(QStringLiteral("Deuxlots"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait * 3));
  ASSERT_FALSE(firstName.isEmpty());

  std::vector<TRecordingMessageBoxService::Request> warnings;
  for (const auto& r : Boxes())
    if (r.kind == TMessageKind::Warning) warnings.push_back(r);
  ASSERT_EQ(warnings.size(), 1u) << "one box for the whole search";
  const QString html = warnings.front().html;
  EXPECT_TRUE(html.startsWith(HtmlEscape(FormatResText(QStringLiteral("run_places"), 2)))) << qPrintable(html);
  const QString escaped = HtmlEscape(hostileName);
  EXPECT_FALSE(html.contains(QStringLiteral("<img"))) << qPrintable(html);
  // The name twice as text: the place the message is about, and inside the message.
  EXPECT_EQ(html.count(escaped), 2) << qPrintable(html);
  const qsizetype first = html.indexOf(HtmlEscape(FormatResText(QStringLiteral("zone_worker"), firstName)));
  const qsizetype second = html.indexOf(HtmlEscape(FormatResText(QStringLiteral("zone_worker"), hostileName)));
  ASSERT_GE(first, 0) << qPrintable(html);
  ASSERT_GE(second, 0) << qPrintable(html);
  EXPECT_LT(first, second) << "the messages in the list's order";
  ExpectSettingsAsBefore();
}

// Closing the tab in the middle of a search: the workers end, the window and its timer are
// freed, the settings are the user's.
TEST_F(BestPlaceWindowTest, ClosingTheTabInTheMiddleOfASearch) {
  WriteList(QStringLiteral("Cinqmille"), 5000);
  ASSERT_FALSE(HasFatalFailure());
  TFindBestCities* w = Search(QStringLiteral("Cinqmille"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->RatedCount() >= 1; }, kWait));
  ASSERT_FALSE(w->Complete());
  const int count = window->Windows().Count();
  const QVariant id = QVariant::fromValue(Current().Id);
  SendWindowMessage(window->WindowId(), WM_CLOSEDOCTAB, id, id);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == count - 1; }, kWait));
  for (int i = 0; i < window->Windows().Count(); ++i)
    EXPECT_NE(window->Windows().Record(i).KindName, QStringLiteral("Localization"));
  // Events keep running: nothing ticks into the freed window.
  QTest::qWait(300);
  ExpectSettingsAsBefore();
}

// A row's links: "rs_" opens the return chart of the place (its Sun back on the natal Sun,
// against swetest); "world_" asks the main window for the world map with the place, which
// says plainly while the map cannot show it. A list from another atlas: its rows only, and
// a link to a place this atlas does not hold refused.
TEST_F(BestPlaceWindowTest, RowLinksAndAListFromElsewhere) {
  WriteList(QStringLiteral("Trente"), 30);
  ASSERT_FALSE(HasFatalFailure());
  TFindBestCities* w = Search(QStringLiteral("Trente"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait));
  const TAnalyseList shown = ShownRows(w->Results());
  ASSERT_TRUE(WaitRows(shown.Count()));
  const TAList best = shown.Items.front();
  // The score column says what it means, under the table.
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#cities #scorenote")).contains(GetResText(QStringLiteral("loc_scorenote"))))
      << PageText(Page(), QStringLiteral("#cities #scorenote")).toStdString();

  // "world_": the message to the main window with the city, which shows it on the world map.
  std::vector<TMessage> posted;
  SetMessageFilter([&posted](TWindowId, const TMessage& m) {
    if (m.id == WM_SHOWCITYONMAP) posted.push_back(m);
    return true;
  });
  Boxes().clear();
  bool mapShown = false;
  WhenModal<TdlgWorldMap>([&](TdlgWorldMap* dlg) {
    mapShown = true;
    dlg->reject();
  });
  Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#cities a[href^=\"world_\"]').click(); true"), kWait);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.empty(); }, kWait));
  SetMessageFilter({});
  const tcity city = posted.front().w.value<tcity>();
  EXPECT_EQ(city.Indx, best.CityIndex);
  EXPECT_EQ(city.CountryNumber, best.CountryNumber);
  EXPECT_TRUE(QTest::qWaitFor([&] { return mapShown; }, kWait));
  EXPECT_TRUE(Boxes().empty());

  // "rs_": the return chart of the best place in a chart tab.
  const int count = window->Windows().Count();
  Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#cities a[href^=\"rs_\"]').click(); true"), kWait);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == count + 1; }, kWait));
  TAstroEvent* ret = window->Windows().GetChartEvent(-1);
  ASSERT_NE(ret, nullptr);
  EXPECT_EQ(ret->Chart.Date.City().Indx, best.CityIndex);
  // The return names its place in the window's title and in its wheel's head.
  const QString place = ret->Chart.Date.Place.CityName;
  ASSERT_FALSE(place.isEmpty());
  EXPECT_TRUE(window->windowTitle().contains(place)) << window->windowTitle().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return PageText(Page(), QStringLiteral("#label0")).contains(place); }, kWait))
      << PageText(Page(), QStringLiteral("#label0")).toStdString();
  // swetest: the tropical Sun at Anne's birth (14 March 1971 06:00 UT), which the return's
  // Sun is back on.
  const QList<double> natalSun = SwetestNumbers({QStringLiteral("-bj%1").arg(kAnneJd - 1.0 / 24, 0, 'f', 8),
                                                 QStringLiteral("-ut"), QStringLiteral("-p0"), QStringLiteral("-fl")});
  ASSERT_FALSE(natalSun.isEmpty()) << "swetest gave nothing";
  EXPECT_LT(ArcBetween(ret->Chart.Points[0].Longitude, natalSun.front()) * 3600, 1.0)
      << ret->Chart.Points[0].Longitude << " " << natalSun.front();
  EXPECT_EQ(ret->Chart.Date.Year(), 2027);
  // Its reading in the sidereal zodiac (kind 21): the report of the return, then its
  // interpretation with every section.
  const QString reading = BuildChartInterpPage(*ret, 21, QString(), false, QString());
  ASSERT_FALSE(reading.isEmpty());
  const QString readingText = LoadFileToStr(reading);
  for (const QString& piece : {HtmlH3(QStringLiteral("Introduction")), HtmlH3(GetResText(QStringLiteral("focusy"))),
                               QStringLiteral("<ul>"), QStringLiteral("<blockquote>")})
    EXPECT_TRUE(readingText.contains(piece)) << qPrintable(piece);
  EXPECT_FALSE(InterpPageTitle().isEmpty());

  // A list saved elsewhere: a script of its own, a place this atlas does not hold.
  window->ActivateDocTab(window->Windows().IndexOfId(w->Id));
  window->Windows().SetCurrentIndex(window->Windows().IndexOfId(w->Id));
  const QString hostile = dir.filePath(QStringLiteral("ailleurs.locate"));
  {
    QFile f(hostile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><head><script>window.hacked = 1;</script></head><body>"
                           "<table id=\"locate\"><tr><th>s</th></tr>"
                           "<tr><td>90</td><td>%1</td><td>Pays</td><td>987654321</td><td>Nulle<script>window.hacked=2</script>part</td></tr>"
                           "<tr><td>80</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>"
                           "</table></body></html>")
                .arg(best.CountryNumber)
                .arg(best.CountryNumber)
                .arg(best.Country)
                .arg(best.CityIndex)
                .arg(best.City)
                .toUtf8());
  }
  w->ChooseOpenFile = [hostile](const QString&, const QString&) { return hostile; };
  RecordingMessageBoxService()->questionAnswer = mrNo;
  Click(QStringLiteral("cmdopen"));
  ASSERT_TRUE(WaitRows(2));
  EXPECT_FALSE(PageSays(Page(), QStringLiteral("window.hacked !== undefined"), 500));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#cities td.city")), QStringLiteral("Nullepart"));
  Boxes().clear();
  const int charts = window->Windows().Count();
  Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#cities a[href^=\"rs_\"]').click(); true"), kWait);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes().empty(); }, kWait));
  EXPECT_TRUE(Boxes().back().message.contains(GetResText(QStringLiteral("unkn_city")).trimmed()))
      << qPrintable(Boxes().back().message);
  EXPECT_EQ(window->Windows().Count(), charts);

  // A damaged file: the error, and the list on screen stays.
  const QString cut = dir.filePath(QStringLiteral("coupe.locate"));
  {
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(LocateFileBytes(shown.Items, QStringLiteral("x")).left(200));
  }
  w->ChooseOpenFile = [cut](const QString&, const QString&) { return cut; };
  Boxes().clear();
  Click(QStringLiteral("cmdopen"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes().empty(); }, kWait));
  EXPECT_TRUE(Boxes().back().message.contains(QStringLiteral("coupe.locate")));
  EXPECT_EQ(PageRows(), 2);
  EXPECT_EQ(w->Results().Count(), 2);
}

// Printed (a PDF where the machine has no printer) and mailed (a stand-in mail program):
// the printed page holds the best city, the archive holds the page and its style sheet.
TEST_F(BestPlaceWindowTest, PrintAndMailTheList) {
  WriteList(QStringLiteral("Trente"), 30);
  ASSERT_FALSE(HasFatalFailure());
  TFindBestCities* w = Search(QStringLiteral("Trente"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait));
  const TAnalyseList shown = ShownRows(w->Results());
  ASSERT_TRUE(WaitRows(shown.Count()));
  const QString bestCity = QString(shown.Items.front().City).replace(QChar(0x00B8), u',');

  {
    FakeMailProgram mail(0);
    Click(QStringLiteral("cmdmail"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mail.Arguments().isEmpty(); }, kWait));
    const QStringList args = mail.Arguments();
    const int at = int(args.indexOf(QStringLiteral("--attach")));
    ASSERT_GE(at, 0) << qPrintable(args.join(' '));
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(args.at(at + 1), entries));
    QString page;
    QStringList names;
    for (const TZipEntry& e : entries) {
      names << e.name;
      if (e.name.endsWith(QLatin1String(".htm"))) page = QString::fromUtf8(e.data);
    }
    EXPECT_TRUE(page.contains(HtmlEscape(bestCity))) << qPrintable(names.join(' '));
    EXPECT_FALSE(page.contains(QStringLiteral("rs_"))) << "no links in a mailed list";
    EXPECT_TRUE(names.filter(QRegularExpression(QStringLiteral("\\.(png|jpg|css)$"))).size() >= 1)
        << qPrintable(names.join(' '));
  }

  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed: no PDF to read";
  const QString pdf = dir.filePath(QStringLiteral("lieux.pdf"));
  WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
    TypePathAndAccept(dlg, pdf);
  });
  Click(QStringLiteral("cmdprint"));
  THtmlPrinterObject* printer = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (printer = window->findChild<THtmlPrinterObject*>()) != nullptr; }, kWait));
  QSignalSpy printed(printer, &THtmlPrinterObject::printed);
  ASSERT_TRUE(printed.wait(kWait));
  EXPECT_TRUE(printed.at(0).at(0).toBool());
  // The sheets are pictures of the page: the PDF is read back as written, the text from
  // the page the print window printed.
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  const auto text = printer->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->toString().contains(bestCity)) << qPrintable(text->toString());
  EXPECT_TRUE(text->toString().contains(QStringLiteral("Anne")));
  printer->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BestPlaceWindowTest, CancelWritesNothingAndNoDomainRefuses) {
  const QString before = ReadIniValue(ConfigAppIniPath(), QStringLiteral("ASTRO"),
                                      QStringLiteral("UseTropical_Localisation")).value_or(QStringLiteral("none"));
  const int count = window->Windows().Count();
  WhenModal<TDlgOptionsLocateRS>([](TDlgOptionsLocateRS* dlg) {
    dlg->CheckBox2->setChecked(!dlg->CheckBox2->isChecked());
    dlg->Button2->click();
  });
  EXPECT_FALSE(BestReturnPlaceClick());
  EXPECT_EQ(window->Windows().Count(), count);
  EXPECT_EQ(ReadIniValue(ConfigAppIniPath(), QStringLiteral("ASTRO"), QStringLiteral("UseTropical_Localisation"))
                .value_or(QStringLiteral("none")),
            before);

  // OK without a domain: refused with a message, the dialog stays, nothing is written.
  bool stayed = false;
  WhenModal<TDlgOptionsLocateRS>([&stayed](TDlgOptionsLocateRS* dlg) {
    for (int i = 0; i < dlg->CheckListBox1->count(); ++i) dlg->CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    dlg->CheckBox2->setChecked(!dlg->CheckBox2->isChecked());
    dlg->Button1->click();
    stayed = dlg->isVisible();
    dlg->reject();
  });
  EXPECT_FALSE(BestReturnPlaceClick());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ReadIniValue(ConfigAppIniPath(), QStringLiteral("ASTRO"), QStringLiteral("UseTropical_Localisation"))
                .value_or(QStringLiteral("none")),
            before);
}

namespace {

// Types the text into the widget key by key, as the user does.
void TypeInto(QWidget* widget, const QString& text) {
  for (const QChar c : text) QTest::keyClick(widget, char(c.unicode()));
}

// The atlas line of a French city (country 33) by its name.
QString FrenchCityLine(const QString& name) {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(33);
  atlas.QueryAllCities();
  for (const TCityRow& row : atlas.CityRows())
    if (row.NameCity.trimmed() == name) return CityLineText(name, row.indx, 33);
  return {};
}

}  // namespace

// The city-list editor in the real dialog: the line chosen shows its city in the city
// panel; a city found in the panel is added before the line chosen; "Ok" saves the list;
// the options dialog's "Aide" opens its help page (1027).
TEST_F(BestPlaceWindowTest, CityListEditorShowsTheLineAndAddsBeforeIt) {
  const QStringList lines = {FrenchCityLine(QStringLiteral("Paris")), FrenchCityLine(QStringLiteral("Marseille")),
                             FrenchCityLine(QStringLiteral("Toulouse"))};
  const QString nice = FrenchCityLine(QStringLiteral("Nice"));
  for (const QString& l : lines + QStringList{nice}) ASSERT_FALSE(l.isEmpty());
  const QString path = LangResPath(QStringLiteral("Essai editeur.ListLocate"));
  ASSERT_TRUE(WriteCityListFile(path, lines));
  lists << path;

  QStringList shown, saved;
  WhenModal<TDlgOptionsLocateRS>([&](TDlgOptionsLocateRS* dlg) {
    dlg->Button3->click();
    EXPECT_TRUE(HelpShows(*window, 1027));
    dlg->CheckBox3->setChecked(true);
    const auto found = dlg->ListBox1->findItems(QStringLiteral("Essai editeur"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dlg->ListBox1->setCurrentItem(found.first());
    WhenModal<TDlgEditCityList>([&](TDlgEditCityList* editor) {
      // Opened on the first line, shown in the panel.
      shown << editor->TDBPanelCities1->City().CityName;
      editor->ListBox1->setCurrentRow(1);
      shown << editor->TDBPanelCities1->City().CityName << editor->TDBPanelCities1->Label2->text();
      // Nice found in the panel's country, added before Marseille.
      editor->TDBPanelCities1->Edit2->clear();
      TypeInto(editor->TDBPanelCities1->Edit2, QStringLiteral("Nice"));
      const auto nices = editor->TDBPanelCities1->ListBox1->findItems(QStringLiteral("Nice ("), Qt::MatchStartsWith);
      ASSERT_FALSE(nices.isEmpty());
      editor->TDBPanelCities1->ListBox1->setCurrentItem(nices.first());
      editor->Button3->click();
      for (int i = 0; i < editor->ListBox1->count(); ++i) saved << editor->ListBox1->item(i)->text();
      editor->Button9->click();
    });
    dlg->Button8->click();
    dlg->Button2->click();
  });
  EXPECT_FALSE(BestReturnPlaceClick());
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0], QStringLiteral("Paris"));
  EXPECT_EQ(shown[1], QStringLiteral("Marseille"));
  EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Marseille - "))) << shown[2].toStdString();
  const QStringList expected = {lines[0], nice, lines[1], lines[2]};
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(ReadCityListFile(path).value_or(QStringList()), expected);
}

// "Annuler" in the city-list editor keeps a modified list: the save dialog asks where, and the
// list saved becomes the options dialog's list; "Annuler" in the save dialog as well leaves
// the file and the chosen list as they were. Moving the first line up changes nothing but
// marks the list modified.
TEST_F(BestPlaceWindowTest, CityListEditorCancelAsksWhereToKeepAModifiedList) {
  const QStringList lines = {FrenchCityLine(QStringLiteral("Paris")), FrenchCityLine(QStringLiteral("Marseille"))};
  for (const QString& l : lines) ASSERT_FALSE(l.isEmpty());
  const QString path = LangResPath(QStringLiteral("Liste annulee.ListLocate"));
  ASSERT_TRUE(WriteCityListFile(path, lines));
  lists << path;
  struct Case {
    const char* name;
    bool save;  // the save dialog confirmed, else cancelled as well
  };
  const Case cases[] = {{"saved under a name of the user's", true}, {"the save refused too", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString kept = LangResPath(QStringLiteral("Liste gardee.ListLocate"));
    QFile::remove(kept);
    lists << kept;
    bool asked = false;
    QString chosen;
    bool listTicked = false;
    WhenModal<TDlgOptionsLocateRS>([&](TDlgOptionsLocateRS* dlg) {
      dlg->CheckBox3->setChecked(true);
      const auto found = dlg->ListBox1->findItems(QStringLiteral("Liste annulee"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      dlg->ListBox1->setCurrentItem(found.first());
      WhenModal<TDlgEditCityList>([&](TDlgEditCityList* editor) {
        editor->ListBox1->setCurrentRow(0);
        editor->Button5->click();
        ASSERT_TRUE(editor->Modified);
        WhenModal<QFileDialog>([&](QFileDialog* files) {
          asked = true;
          if (!c.save) return files->reject();
          TypePathAndAccept(files, kept);
        });
        editor->Button8->click();
      });
      dlg->Button8->click();
      chosen = dlg->ListBox1->currentItem() ? dlg->ListBox1->currentItem()->text() : QString();
      listTicked = dlg->CheckBox3->isChecked();
      dlg->Button2->click();
    });
    EXPECT_FALSE(BestReturnPlaceClick());
    EXPECT_TRUE(asked) << "a modified list is not thrown away without a question";
    EXPECT_EQ(ReadCityListFile(path).value_or(QStringList()), lines) << "the list opened is left as it was";
    if (c.save) {
      EXPECT_EQ(ReadCityListFile(kept).value_or(QStringList()), lines);
      EXPECT_EQ(chosen, QStringLiteral("Liste gardee"));
    } else {
      EXPECT_FALSE(QFile::exists(kept));
      EXPECT_EQ(chosen, QStringLiteral("Liste annulee"));
    }
    EXPECT_TRUE(listTicked);
  }
}

// The options open, in both editions, on the defaults of a user who never chose: the
// sidereal rating ticked, the tropical one not, whatever zodiac the chart is read in.
TEST_F(BestPlaceWindowTest, OptionsOpenOnTheSiderealRatingInBothEditions) {
  // A user who never chose: the settings file without the two keys (or no file at all).
  const QString ini = ConfigAppIniPath();
  QFile file(ini);
  const bool existed = file.exists();
  QByteArray kept;
  if (existed) {
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    kept = file.readAll();
    file.close();
    QByteArray without;
    for (const QByteArray& line : kept.split('\n'))
      if (!line.startsWith("UseSideral_Localisation") && !line.startsWith("UseTropical_Localisation")) without += line + '\n';
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(without);
    file.close();
  }
  struct Case {
    int language;
    const char* sidereal;
    const char* tropical;
  };
  const Case cases[] = {{LangFrench, "Analyser en mode sidéral", "Analyser en mode tropical"},
                        {LangEnglish, "Analyse in sidereal mode", "Analyse in tropical mode"}};
  const bool wasSidereal = Vars.Opts[0];
  for (const bool chartSidereal : {false, true}) {
    Vars.Opts[0] = chartSidereal;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.language);
      SetLanguage(c.language);
      TDlgOptionsLocateRS dlg(window.get());
      EXPECT_EQ(dlg.CheckBox1->text(), QString::fromUtf8(c.sidereal));
      EXPECT_EQ(dlg.CheckBox2->text(), QString::fromUtf8(c.tropical));
      EXPECT_TRUE(dlg.CheckBox1->isChecked());
      EXPECT_FALSE(dlg.CheckBox2->isChecked());
      EXPECT_EQ(dlg.Settings().Mode(), 1);
    }
  }
  Vars.Opts[0] = wasSidereal;
  SetLanguage(LangFrench);
  if (!existed) return;
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(kept);
  file.close();
}

// An older list (name and country a line) in the Windows-1252 code page, converted by the
// search that reads it: found cities take their atlas
// lines, the unknown one keeps its text, and the file stays in the Windows code page
// ("ç" 0xE7, "É" 0xC9, "œ" 0x9C, which Latin-1 would have read as a control character);
// the editor reads it back whole.
TEST_F(BestPlaceWindowTest, OlderWindowsListIsConvertedInItsEncodingAndReadBack) {
  const QString path = LangResPath(QStringLiteral("Ancienne liste.ListLocate"));
  lists << path << path + QStringLiteral(".bak");
  QFile older(path);
  ASSERT_TRUE(older.open(QIODevice::WriteOnly));
  older.write("Besan\xE7on,33\r\nSaint-\xC9tienne,France\r\nC\x9Curville-Perdue,33\r\n");
  older.close();
  const QString besancon = FrenchCityLine(QString::fromUtf8("Besançon"));
  const QString etienne = FrenchCityLine(QString::fromUtf8("Saint-Étienne"));
  ASSERT_FALSE(besancon.isEmpty());
  ASSERT_FALSE(etienne.isEmpty());
  {
    TAnalyseRs rs(*window->Windows().GetChartEvent(0), false, 1, path, true);
    const QStringList expected = {besancon, etienne, QString::fromUtf8("Cœurville-Perdue,33")};
    EXPECT_EQ(rs.Cities, expected);
  }
  QFile converted(path);
  ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
  const QByteArray bytes = converted.readAll();
  EXPECT_FALSE(bytes.startsWith("\xFF\xFE")) << "not rewritten as UTF-16";
  EXPECT_FALSE(bytes.contains("\xC3")) << "not rewritten as UTF-8";
  EXPECT_TRUE(bytes.contains("Besan\xE7on,"));
  EXPECT_TRUE(bytes.contains("Saint-\xC9tienne,"));
  EXPECT_TRUE(bytes.contains("C\x9Curville-Perdue,33"));
  EXPECT_EQ(ReadCityListText(path)->Encoding, TCityListEncoding::Windows1252);

  QStringList read;
  WhenModal<TDlgOptionsLocateRS>([&](TDlgOptionsLocateRS* dlg) {
    dlg->CheckBox3->setChecked(true);
    const auto found = dlg->ListBox1->findItems(QStringLiteral("Ancienne liste"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dlg->ListBox1->setCurrentItem(found.first());
    WhenModal<TDlgEditCityList>([&](TDlgEditCityList* editor) {
      for (int i = 0; i < editor->ListBox1->count(); ++i) read << editor->ListBox1->item(i)->text();
      editor->Button8->click();
    });
    dlg->Button8->click();
    dlg->Button2->click();
  });
  EXPECT_FALSE(BestReturnPlaceClick());
  EXPECT_EQ(read, (QStringList{besancon, etienne, QString::fromUtf8("Cœurville-Perdue,33")}));
}

// The default list the build writes from the atlas: the capitals and the places of 500,000
// people or more (GeoNames populations of the atlas: Marseille 794,811; Lyon and Nice
// below), each line a place the atlas holds.
TEST_F(BestPlaceWindowTest, TheDefaultListHoldsTheCapitalsAndTheLargeCities) {
  const std::optional<QStringList> lines = ReadCityListFile(LangResPath(DefaultCityListName()));
  ASSERT_TRUE(lines) << "the build did not write the default list";
  EXPECT_GT(lines->size(), 700);
  QSet<QString> french;
  TDataModule2& atlas = DataModule2();
  for (int i = 0; i < lines->size(); ++i) {
    const std::optional<TCityLine> line = ParseCityLine(lines->at(i));
    ASSERT_TRUE(line) << qPrintable(lines->at(i));
    if (line->CountryNumber == 33) french << line->Name;
    if (i % 40 == 0) { EXPECT_TRUE(atlas.LocateCityInCountry(line->CountryNumber, line->Name, line->CityIndex)) << qPrintable(lines->at(i)); }
  }
  EXPECT_TRUE(french.contains(QStringLiteral("Paris")));
  EXPECT_TRUE(french.contains(QStringLiteral("Marseille")));
  EXPECT_FALSE(french.contains(QStringLiteral("Lyon")));
  EXPECT_FALSE(french.contains(QStringLiteral("Nice")));
}

// "Localisation" on the natal chart: the same tab rates the places for the natal chart
// moved there, as the search on one thread rates them; a row opens the natal chart at that
// place: the same moment (its Sun unchanged) with the place's own Ascendant (swetest).
TEST_F(BestPlaceWindowTest, NatalLocationRatesThePlacesAndOpensTheChartMovedThere) {
  WriteList(QStringLiteral("Natal"), 12);
  ASSERT_FALSE(HasFatalFailure());
  TAstroEvent& natal = *window->Windows().GetChartEvent(0);
  QAction* item = window->findChild<QAction*>(QStringLiteral("Localisation1"));
  ASSERT_NE(item, nullptr);
  window->ApplySubmenuStates(QStringLiteral("Calculs2"));
  ASSERT_TRUE(item->isEnabled());
  WhenModal<TDlgOptionsLocateRS>([](TDlgOptionsLocateRS* dlg) {
    EXPECT_FALSE(dlg->UpDown1->isVisible());
    dlg->CheckBox1->setChecked(true);
    dlg->CheckBox2->setChecked(false);
    dlg->CheckBox3->setChecked(true);
    const auto found = dlg->ListBox1->findItems(QStringLiteral("Natal"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dlg->ListBox1->setCurrentItem(found.first());
    dlg->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    dlg->Button1->click();
  });
  item->trigger();
  ASSERT_EQ(Current().KindName, QStringLiteral("Localization"));
  auto* w = dynamic_cast<TFindBestCities*>(Current().Object);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Mode, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Complete(); }, kWait));

  TAnalyseNatal serial(natal, lists.first(), false, 1);
  serial.Search(1);
  const auto expected = Ranked(serial.Results);
  ASSERT_GE(expected.size(), 8u) << "most of the 12 cities are in the atlas";
  EXPECT_EQ(Ranked(w->Results()), expected);
  EXPECT_GT(expected.front().first, expected.back().first) << "the houses of the places should change the ratings";
  const TAnalyseList shown = ShownRows(w->Results());
  ASSERT_TRUE(WaitRows(shown.Count()));
  ExpectSettingsAsBefore();

  const TAList best = shown.Items.front();
  const int count = window->Windows().Count();
  Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#cities a[href^=\"rs_\"]').click(); true"), kWait);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == count + 1; }, kWait));
  TAstroEvent* moved = window->Windows().GetChartEvent(-1);
  ASSERT_NE(moved, nullptr);
  const tcity place = moved->Chart.Date.City();
  EXPECT_EQ(place.Indx, best.CityIndex);
  EXPECT_LT(ArcBetween(moved->Chart.Points[0].Longitude, natal.Chart.Points[0].Longitude) * 3600, 1.0);
  // swetest: the Ascendant at Anne's birth moment (14 March 1971 06:00 UT) at that place.
  const double asc = SwetestAscendant(kAnneJd - 1.0 / 24, place.Longitude, place.Latitude);
  ASSERT_GE(asc, 0) << "swetest gave nothing";
  EXPECT_LT(ArcBetween(moved->Chart.Points[16].Longitude, asc) * 3600, 5.0) << moved->Chart.Points[16].Longitude << " " << asc;
  ExpectSettingsAsBefore();
}
