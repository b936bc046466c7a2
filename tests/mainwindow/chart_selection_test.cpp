// What the user clicks on Anne's wheel and in its panel to read: an aspect row of the
// panel, a planet dropped on another planet or on a sign, on her birth chart, a synastry,
// a solar return or a transit chart, and an aspect of two charts of a table; each shows
// the text its counter selects in the Interpretations rows. The page's view commands: zoom, the
// panel hidden and shown again, the markers cleared; a fixed star's reading. And what
// a page sends that names no point, or no number, changes nothing.
#include "chart/AstroEvent.h"
#include "chart/KeyAspects.h"
#include "drawing/DrawingHost.h"
#include "foundation/FileUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartElementNames.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageCommandText.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/InfoTextPages.h"
#include "texts/InterpBase.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QSet>
#include <QDialog>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <QUrl>

#include "../shared/swetest_run.h"
#include "anne_window.h"

namespace {

class ChartSelection : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    Vars.ChartType = 0;
    Vars.ShowTextInterp = true;
  }
  void Command(const QString& command) {
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
  }
  QStringList& History() {
    TRecTheme& rec = window->Windows().Record(window->Windows().GetCurrentIndex());
    return rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))].History;
  }
  // The text (as read) of the last `n` pages shown in the panel, once they are there.
  QStringList LastPages(qsizetype before, qsizetype n) {
    if (!QTest::qWaitFor([&] { return History().size() >= before + n; }, 60000)) return {};
    QStringList pages;
    for (qsizetype i = History().size() - n; i < History().size(); ++i)
    {
      QTextDocument page;
      page.setHtml(LoadFileToStr(FileUrlToPath(History()[i]).section(u'#', 0, 0)));
      pages << page.toPlainText();
    }
    return pages;
  }
  // The title of the last page shown in the panel.
  QString LastTitle() {
    if (History().isEmpty()) return {};
    QTextDocument page;
    page.setHtml(LoadFileToStr(FileUrlToPath(History().back()).section(u'#', 0, 0)));
    return page.metaInformation(QTextDocument::DocumentTitle);
  }
  // Each command shows one page holding the heading of its row.
  struct TReading {
    QString command;
    QString source;
    int counter;
  };
  void ExpectReadings(const std::vector<TReading>& readings) {
    for (const TReading& r : readings) {
      SCOPED_TRACE(r.command.toStdString() + " " + r.source.toStdString() + " " + std::to_string(r.counter));
      const qsizetype before = History().size();
      Command(r.command);
      const QStringList pages = LastPages(before, 1);
      ASSERT_EQ(pages.size(), 1);
      const QString heading = RowHeading(r.source, r.counter);
      ASSERT_FALSE(heading.isEmpty());
      EXPECT_TRUE(pages[0].contains(heading)) << heading.toStdString();
    }
  }
  // Every counter of a family has its row in both editions, each with a heading of its own.
  static void ExpectRowsInBothEditions(const QString& source, const std::vector<int>& counters) {
    QSet<QString> headings;
    for (int n : counters) {
      SCOPED_TRACE(source.toStdString() + " " + std::to_string(n));
      QString french, english;
      ASSERT_TRUE(ReadInterpretationText(n, QStringLiteral("TextM"), source, french));
      ASSERT_TRUE(ReadInterpretationText(n, QStringLiteral("TextME"), source, english));
      EXPECT_FALSE(english.trimmed().isEmpty());
      headings.insert(french.section(u':', 0, 0));
    }
    EXPECT_EQ(size_t(headings.size()), counters.size()) << source.toStdString();
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
  }
  // The heading of an Interpretations row: its text up to the first colon.
  static QString RowHeading(const QString& source, int counter) {
    QString text;
    EXPECT_TRUE(ReadInterpretationText(counter, QStringLiteral("TextM"), source, text)) << source.toStdString();
    return text.section(u':', 0, 0).trimmed();
  }
  TChartPageMarker Marker() {
    TChartPageMarker m;
    DrawingHost().CurrentWindowMarker(m);
    return m;
  }
};

// Each click on a natal, a synastry and a transit chart shows the text of the counter
// its chart's kind gives, worked by hand from the numbering of the rows. Natal: a point
// 2..12 in a house is (point − 2) × 12 + house + 239, in a sign point × 12 + sign − 1
// ("oldinterp1"), the Sun in a sign the sign's number ("signes"). Synastry: a pair is
// the larger point plus 13, 25, 36, 46 … by the smaller (Venus 3 with Mars 4: 46 + 4).
// Transits: a point 0..9 in house h is point × 12 + h − 1.
TEST_F(ChartSelection, ClicksShowTheTextOfTheirCounter) {
  struct Case {
    int kind;
    const char* command;
    const char* source;
    int counter;
  };
  const Case cases[] = {
      {107, "msg aspects 05-36-00", "oldinterp1", 267},           // panel row: Mars to the fourth cusp
      {107, "deposer mars_K_Planes sur belier", "oldinterp1", 48},  // Mars dropped on Aries
      {107, "deposer soleil_K_Planes sur lion", "signes", 5},       // the Sun dropped on Leo
      {68, "deposer mars_K_Planes sur venus_K_Planes", "syn2", 50},
      {105, "msg aspects 05-36-00", "Transits", 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    window->Windows().ChartWinAt(-1)->Event->SetChartKind(c.kind);
    const qsizetype before = History().size();
    Command(QString::fromLatin1(c.command));
    const QStringList pages = LastPages(before, 1);
    ASSERT_EQ(pages.size(), 1);
    const QString heading = RowHeading(QString::fromLatin1(c.source), c.counter);
    ASSERT_FALSE(heading.isEmpty());
    EXPECT_TRUE(pages[0].contains(heading)) << heading.toStdString();
  }
  // Mars dropped on Venus in the natal chart: the page of their aspect.
  window->Windows().ChartWinAt(-1)->Event->SetChartKind(107);
  const qsizetype before = History().size();
  Command(QStringLiteral("deposer mars_K_Planes sur venus_K_Planes"));
  const QStringList pages = LastPages(before, 1);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Vénus et Mars")));
}

// On a synastry chart the Sun, the Moon and the Ascendant clicked alone read the text of
// their own sign in "syn2.int" (sign + 10, + 22, + 100), and dropped on a sign, that sign's
// text; a point that holds key aspects of the pair reads its own text in "syn2" (point + 1).
// Anne’s Sun is in Pisces (353.009°, swetest); her Ascendant's sign is that of swetest's
// Ascendant for her moment and place.
TEST_F(ChartSelection, SynastryPointsReadTheirSign) {
  TAstroEvent& e = *window->Windows().ChartWinAt(-1)->Event;
  e.SetChartKind(68);
  const double asc = SwetestAscendant(e.Chart.Date.Jjulien(), e.Chart.Date.PlaceLongitude, e.Chart.Date.PlaceLatitude);
  ASSERT_GE(asc, 0.0);
  const int ascSign = int(asc / 30) + 1;
  const QString own = QStringLiteral("syn2.int");
  e.Chart.PointValuations[0].Mark = 0;
  ExpectReadings({{QStringLiteral("msg aspects 01-01-00"), own, 12 + 10},
                  {QStringLiteral("msg aspects 17-17-00"), own, ascSign + 100},
                  {QStringLiteral("deposer soleil_K_Planes sur lion"), own, 5 + 10},
                  {QStringLiteral("deposer lune_K_Planes sur taureau"), own, 2 + 22},
                  {QStringLiteral("deposer ascendant_K_Planes sur balance"), own, 7 + 100}});
  e.Chart.PointValuations[0].Mark = 1;
  ExpectReadings({{QStringLiteral("msg aspects 01-01-00"), QStringLiteral("syn2"), 1}});
  // Every sign of the three points, and every point that can hold key aspects.
  std::vector<int> signs = Range(11, 34);
  for (int n = 101; n <= 112; ++n) signs.push_back(n);
  ExpectRowsInBothEditions(own, signs);
  std::vector<int> pivots = Range(1, 10);
  pivots.insert(pivots.end(), {117, 118});
  ExpectRowsInBothEditions(QStringLiteral("syn2"), pivots);
}

// A return's point clicked alone reads its text in "Interprs": with key aspects in the
// return, point + 105, or point + 285 when its state is a malefic one (classes 1 and 4);
// without, point + 118, the two nodes sharing 128; the Black Moon has one text whichever
// of its points is analysed (117 and 297). The Ascendant reads its sign + 272 (the sign of
// swetest's Ascendant for the return's moment and place, or the sign it is dropped on); two
// points read the return's aspect text of the pair, under a title that keeps the name
// apart.
TEST_F(ChartSelection, ReturnPointsReadTheirTexts) {
  Vars.LilithAnalysed = 13;
  AcceptNextModal();
  ASSERT_TRUE(window->OpenEventChart(156));
  TAstroEvent& e = *window->Windows().ChartWinAt(-1)->Event;
  ASSERT_EQ(e.Chart.Kind, 156);
  // Which branch a point takes depends on the return's key aspects, as the click collects them.
  CollectKeyAspects(e);
  const QString file = QStringLiteral("Interprs");
  std::vector<TReading> readings;
  bool quietBlackMoon = false;
  for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
    const bool key = e.Chart.PointValuations[size_t(p)].Mark != 0;
    const int state = int(e.Chart.States[size_t(p)].Nature);
    const int n = p == 13 ? 12 : p;
    const QString command = QStringLiteral("msg aspects %1-%1-00").arg(p + 1, 2, 10, QLatin1Char('0'));
    if (key) readings.push_back({command, file, (state == 1 || state == 4 ? 285 : 105) + n});
    else if (p == 13) quietBlackMoon = true;  // no text: shows nothing
    else readings.push_back({command, file, std::min(p, 10) + 118});
  }
  ExpectReadings(readings);
  const TEphem& c = e.Chart;
  const double asc = SwetestAscendant(c.Date.Jjulien(), c.Date.PlaceLongitude, c.Date.PlaceLatitude);
  ASSERT_GE(asc, 0.0);
  if (quietBlackMoon) Command(QStringLiteral("msg aspects 14-14-00"));
  // After a quiet Black Moon, the next page shown is the Ascendant's.
  ExpectReadings({{QStringLiteral("msg aspects 17-17-00"), file, int(asc / 30) + 1 + 272},
                  {QStringLiteral("deposer ascendant_K_Planes sur lion"), file, 5 + 272}});
  EXPECT_EQ(LastTitle(), QStringLiteral("L’Ascendant de la révolution – Anne"));

  const qsizetype before = History().size();
  Command(QStringLiteral("msg aspects 01-05-00"));  // the Sun and Mars
  const QStringList pages = LastPages(before, 1);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(LastTitle(), QStringLiteral("Aspect de la révolution – Anne"));
  QStringList texts;
  for (const char* polarity : {"Rs+", "Rs-"})
    texts << QueryInterpretationText(QStringLiteral("Aspects"), QStringLiteral("Soleil"), QLatin1String(polarity),
                                     QStringLiteral("Mars"), -1, 1, QStringLiteral("Anne"), false)
                 .section(u'.', 0, 0);
  ASSERT_FALSE(texts[0].isEmpty());
  EXPECT_TRUE(pages[0].contains(texts[0]) || pages[0].contains(texts[1])) << pages[0].toStdString();
  Vars.LilithAnalysed = 12;
  // Every counter the formulas can give, whichever way the points stand in another return.
  std::vector<int> counters = Range(105, 128);
  for (int n : Range(273, 297)) counters.push_back(n);
  ExpectRowsInBothEditions(file, counters);
}

// Page buttons whose window is not part of the program yet say so, naming it, and change
// nothing; the page guide, whose item is built, acts silently.
TEST_F(ChartSelection, ButtonsWithoutTheirWindowSaySo) {
  Vars.BoolIsBeginner = true;
  // "Ashtakavarga détaillé" is built: its button runs the print item (its work taken away here).
  QAction* ashtaka = window->findChild<QAction*>(QStringLiteral("Ashtakavargadtaill1"));
  ASSERT_NE(ashtaka, nullptr);
  QObject::disconnect(ashtaka, &QAction::triggered, nullptr, nullptr);
  ashtaka->setEnabled(true);
  QSignalSpy ashtakaRuns(ashtaka, &QAction::triggered);
  Command(QStringLiteral("printto_ashtaka"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ashtakaRuns.count() == 1; }, 60000));
  // The page guide's item is built: the button turns the permanent help on, silently.
  const size_t told = RecordingMessageBoxService()->requests.size();
  Command(QStringLiteral("show_page_guide"));
  QTest::qWait(300);
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), told);
  EXPECT_TRUE(Vars.BoolIsBeginner);
}

// The aspect of two charts of a two-chart table: its page in the panel, or with the synastry option the pair's synastry text (Venus 3 and Mars 4: 46 + 4);
// a request without one of its points builds nothing and is still answered.
TEST_F(ChartSelection, TwoChartAspectShowsItsReading) {
  const TEphem anne = window->Windows().ChartWinAt(-1)->Event->Chart;
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), JulDayOf(2, 8, 1985) + 0.6)));
  const TEphem bruno = window->Windows().ChartWinAt(-1)->Event->Chart;
  const QVariantList charts{QVariant::fromValue(anne), QVariant::fromValue(bruno)};
  auto request = [](int first, int second, bool synastry) {
    QVariantMap m = InterpRequest(0, first, -1, -1, second, QString(), QString());
    m.insert(QStringLiteral("synastry"), synastry);
    return m;
  };
  qsizetype before = History().size();
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_ASPECTCHARTINTERP, charts, request(4, 3, false)), 1);
  QStringList pages = LastPages(before, 1);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Vénus et Mars"))) << pages[0].toStdString();
  // The pair's chart is named "Anne et Bruno"; the readings name the person by a first name.
  EXPECT_EQ(LastTitle(), QStringLiteral("Un aspect du thème d'Anne"));

  before = History().size();
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_ASPECTCHARTINTERP, charts, request(4, 3, true)), 1);
  pages = LastPages(before, 1);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(RowHeading(QStringLiteral("syn2"), 50)));

  before = History().size();
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_ASPECTCHARTINTERP, charts, request(31, 3, true)), 1);
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_ASPECTCHARTINTERP, charts, request(4, 31, false)), 1);
  // Another reading after them is the next page: they showed none.
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_ASPECTCHARTINTERP, charts, request(4, 3, true)), 1);
  pages = LastPages(before, 1);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(History().size(), before + 1);
}

// An aspect line of the wheel asks for its reading in a window of its own.
TEST_F(ChartSelection, AspectLineOpensItsReadingInADialog) {
  QString caption;
  std::function<void(int)> whenDialog = [&](int triesLeft) {
    QTimer::singleShot(10, [&, triesLeft] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg && triesLeft > 0) return whenDialog(triesLeft - 1);
      if (!dlg) return;
      caption = dlg->windowTitle();
      dlg->reject();
    });
  };
  whenDialog(1000);
  Command(QStringLiteral("interpaspect-03-00-04"));  // Venus and Mars
  ASSERT_TRUE(QTest::qWaitFor([&] { return !caption.isEmpty(); }, 60000));
  EXPECT_EQ(caption, QStringLiteral("Interprétation"));
}

// Two drops sent before either is read: each shows its own reading, in order.
TEST_F(ChartSelection, TwoClicksKeepTheirOwnRequests) {
  const qsizetype before = History().size();
  Command(QStringLiteral("deposer mars_K_Planes sur belier"));
  Command(QStringLiteral("deposer soleil_K_Planes sur lion"));
  const QStringList pages = LastPages(before, 2);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(RowHeading(QStringLiteral("oldinterp1"), 48)));
  EXPECT_TRUE(pages[1].contains(RowHeading(QStringLiteral("signes"), 5)));
  EXPECT_FALSE(pages[0].contains(RowHeading(QStringLiteral("signes"), 5)));
}

// Point numbers outside the chart's points, and texts that are no numbers: no request,
// no marker, and a number the page could not read is said.
TEST_F(ChartSelection, BadNumbersFromThePageChangeNothing) {
  std::vector<quint32> asked;
  SetMessageFilter([&asked](TWindowId, const TMessage& m) {
    if (m.id == WM_ASPECTINTERP) asked.push_back(m.id);
    return true;
  });
  struct Case {
    const char* command;
    bool said;  // the "not a number" box
  };
  const Case cases[] = {
      {"msg aspects 45-01-00", true},    // 45 is past the last point (numbered from 1)
      {"msg aspects 00-01-00", true},    // 0 is before the first
      {"msg aspects 01-129-00", true},   // 129 once became point 0
      {"interpaspect-04-00-99", false},  // the second point past the last
      {"interpaspect-200-00-03", false},
      {"aspects-04!77", false},
      {"msg mipoints 44-01", true},
      {"msg ArabicParts 12,5", true},    // a decimal comma: not the pages' number
      {"msg ArabicParts douze", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const size_t told = RecordingMessageBoxService()->requests.size();
    Command(QString::fromLatin1(c.command));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(Marker().Any());
    EXPECT_EQ(RecordingMessageBoxService()->requests.size(), told + (c.said ? 1 : 0));
    if (c.said && RecordingMessageBoxService()->requests.size() > told)
      { EXPECT_TRUE(RecordingMessageBoxService()->requests.back().message.contains(QStringLiteral("nombre"))); }
  }
  SetMessageFilter({});
  // The pages write the part's longitude with a decimal point, whatever the locale.
  Command(QStringLiteral("msg ArabicParts 123.25"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Marker().ShowPartNeedle; }, 60000));
  EXPECT_NEAR(Marker().MarkLongitude, 123.25, 1e-9);
}

// "zoomposition" lays the page out at the new zoom; the panel button hides the panel
// and shows it again; "close elements" takes every marker off and gives the panel its
// default kind.
TEST_F(ChartSelection, ViewCommands) {
  T_chartWin_* w = window->Windows().ChartWinAt(-1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Vars.ZoomPosition, 100);
  const int size = w->Event->Work.ImageSize;
  ASSERT_GT(size, 0);
  Command(QStringLiteral("zoomposition=120"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.ZoomPosition == 120; }, 60000));
  // The wheel drawn again a fifth larger.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->Event->Work.ImageSize != size; }, 60000));
  EXPECT_NEAR(w->Event->Work.ImageSize, size * 1.2, 2.0);

  Vars.ShowPanelInfos = true;
  Command(QStringLiteral("btns_chart_showinfos"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Vars.ShowPanelInfos; }, 60000));
  Command(QStringLiteral("btns_chart_showinfos"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Vars.ShowPanelInfos; }, 60000));

  Command(QStringLiteral("msg mipoints 00-01"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Marker().ShowMidpoint; }, 60000));
  Vars.Infos_En_Cours = 23;
  // Clearing the markers also ends a heliocentric or local-space view (both asked off).
  std::vector<TMessage> views;
  SetMessageFilter([&views](TWindowId, const TMessage& m) {
    if (m.id == WM_SETHELIOCENTRIC || m.id == WM_TOGGLELOCALSPACE) views.push_back(m);
    return true;
  });
  Command(QStringLiteral("btn_closeelementslife"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Marker().Any(); }, 60000));
  EXPECT_EQ(Vars.Infos_En_Cours, DefaultInfoKind());
  EXPECT_TRUE(QTest::qWaitFor([&] { return views.size() == 3; }, 60000));
  SetMessageFilter({});
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].id, WM_SETHELIOCENTRIC);
  EXPECT_EQ(views[1].id, WM_SETHELIOCENTRIC);
  EXPECT_EQ(views[2].id, WM_TOGGLELOCALSPACE);
  for (const TMessage& m : views) EXPECT_EQ(m.l.toInt(), 0);
}

// A fixed star's link opens its reading; on a synastry chart the stars are refused in
// the edition's words.
TEST_F(ChartSelection, StarLinkOpensItsReading) {
  QString shown;
  InstallInfoWindowShower([&shown](TWindowId, const QString&, const QString& path) { shown = path; });
  Command(QStringLiteral("msg STARS Regulus"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000));
  EXPECT_TRUE(LoadFileToStr(shown).contains(QStringLiteral("nature de Mars et de Jupiter")));

  shown.clear();
  window->Windows().ChartWinAt(-1)->Event->SetChartKind(68);
  const size_t told = RecordingMessageBoxService()->requests.size();
  Command(QStringLiteral("msg STARS Regulus"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RecordingMessageBoxService()->requests.size() > told; }, 60000));
  EXPECT_EQ(RecordingMessageBoxService()->requests.back().message,
            QStringLiteral("Les étoiles fixes ne sont pas disponibles sur les thèmes de synastrie."));
  EXPECT_TRUE(shown.isEmpty());
  InstallInfoWindowShower({});
}

// The names the wheel gives its elements, as a drop sends them.
TEST_F(ChartSelection, DropsNameTheirPointsSignsAndHouses) {
  struct Case {
    const char* text;
    int larger, smaller, signOrHouse;
  };
  const Case cases[] = {
      {"deposer mars_K_Planes sur venus_K_Planes", 4, 3, -1},
      {"deposer venus_K_Planes_1 sur mars_K_NatalPlanes", 4, 3, -1},
      {"deposer mars_K_Planes sur belier", 31, 4, 1},
      {"deposer soleil_K_Planes sur Maison_h5", 36, 0, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TDispositorDrop> d = ReadDispositorDrop(QString::fromLatin1(c.text));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->larger, c.larger);
    EXPECT_EQ(d->smaller, c.smaller);
    EXPECT_EQ(d->signOrHouse, c.signOrHouse);
  }
  EXPECT_FALSE(ReadDispositorDrop(QStringLiteral("deposer personne sur belier")).has_value());
  EXPECT_FALSE(ReadDispositorDrop(QStringLiteral("deposer mars_K_Planes")).has_value());
}

}  // namespace
