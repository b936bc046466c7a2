// The house-system switch of the open charts, the numbered messages of the main
// window and its shortcut keys, on the real window (offscreen).
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "drawing/DrawGraph.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "chartfiles/ChartFile.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "settings/gui/HouseSystemDialog.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "printing/ChartImages.h"
#include "transits/gui/TransitsWindow.h"
#include "tools/gui/TechniqueChoiceDialogs.h"
#include "private_base.h"
#include "page_wait.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QListWidget>
#include <QPushButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include "anne_window.h"
#include "when_modal.h"

namespace {

// Accepts the next modal dialog (the moment a derived chart asks for).
void AcceptNextDialog(int triesLeft = 1000) {
  QTimer::singleShot(10, [triesLeft] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return AcceptNextDialog(triesLeft - 1);
    if (dlg) dlg->accept();
  });
}

class HouseSwitch : public TAnneWindowTest {
protected:
  TAstroEvent& Natal() { return *window->Windows().ChartWinAt(0)->Event; }
  size_t ErrorPagesShown(const QString& file) {
    size_t n = 0;
    for (const auto& r : RecordingMessageBoxService()->requests) n += r.textFile == file;
    return n;
  }
  // The notices naming the charts that keep their own houses.
  size_t KeptHousesNotices() {
    size_t n = 0;
    for (const auto& r : RecordingMessageBoxService()->requests)
      n += r.kind == TMessageKind::Info && r.message.startsWith(GetResText(QStringLiteral("housekept")));
    return n;
  }
};

}  // namespace

// Every code of the house-system menu gives the natal chart swetest's cusps of that
// system; the primary directions keep theirs, named once in a notice (no error page); the
// natal wheel is drawn again.
TEST_F(HouseSwitch, NatalTakesEachSystemDirectionsKeepTheirs) {
  AcceptNextDialog();
  ASSERT_TRUE(window->OpenEventChart(151));
  ASSERT_EQ(window->Windows().Count(), 2);
  TAstroEvent& directions = *window->Windows().ChartWinAt(1)->Event;
  ASSERT_EQ(directions.Chart.Kind, 151);
  const auto directionCusps = directions.Chart.Cusps;
  const double lat = Natal().Chart.Date.Place.Latitude, lon = Natal().Chart.Date.Place.Longitude;
  // The moment in UT the chart file's clock time and zone give.
  const double ut = Natal().Chart.Date.Jjulien();

  // swetest 2.10.03: swetest -bj<ut> -ut -house<lon>,<lat>,<letter> -fl; 1e-6 deg.
  // The letters as chartdump --house maps them to the program's codes.
  // Zodiacal houses (11) keep equal cusps from the Ascendant and start each house on
  // its sign boundary: their cusps are swetest's 'E', their house starts its 'W'.
  struct Case {
    int code;
    char letter;
    char startsLetter;  // swetest's cusps that are the program's house starts; 0 the same
  };
  const Case cases[] = {{6, 'P', 0}, {3, 'K', 0}, {8, 'R', 0}, {1, 'C', 0}, {7, 'O', 0},
                        {4, 'X', 0}, {12, 'T', 0}, {5, 'E', 0}, {11, 'E', 'W'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    QFile::remove(window->Windows().ChartWinAt(0)->ChartImageFile);
    const size_t before = KeptHousesNotices();
    window->SetHouseSystem(c.code, true);
    EXPECT_EQ(Vars.UsedDomification, c.code);
    EXPECT_DOUBLE_EQ(Natal().Chart.Date.Jjulien(), ut);
    const QList<double> sw = SwetestNumbers(
        {QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p"),
         QStringLiteral("-house%1,%2,%3").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10).arg(QChar(c.letter)), QStringLiteral("-fl")});
    ASSERT_GE(sw.size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_LT(ArcBetween(Natal().Chart.Cusps[size_t(i)], sw[i]), 1e-6) << "cusp " << i + 1;
    if (c.startsLetter) {
      const QList<double> starts = SwetestNumbers(
          {QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p"),
           QStringLiteral("-house%1,%2,%3").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10).arg(QChar(c.startsLetter)),
           QStringLiteral("-fl")});
      ASSERT_GE(starts.size(), 12);
      for (int i = 0; i < 12; ++i)
        EXPECT_LT(ArcBetween(Natal().Chart.HouseStarts[size_t(i)], starts[i]), 1e-6) << "house start " << i + 1;
    }
    EXPECT_EQ(directions.Chart.Cusps, directionCusps);
    EXPECT_EQ(KeptHousesNotices(), &c == &cases[0] ? before + 1 : before) << "told at the first switch only";
    EXPECT_EQ(ErrorPagesShown(QStringLiteral("ErrorDP.htm")), 0u);
    // The natal tab's wheel was drawn again for its new houses.
    EXPECT_TRUE(QFile::exists(window->Windows().ChartWinAt(0)->ChartImageFile));
    const QAction* checked = nullptr;
    for (const char* item : {"Placidus1", "Koch1", "Regiomontanus1", "Campanus1", "Porphyre1", "Mridienne1",
                             "Hindoueclassique1", "Topocentrique1", "Antique1"})
      if (QAction* a = window->findChild<QAction*>(QLatin1String(item)); a && a->isChecked()) checked = a;
    ASSERT_NE(checked, nullptr);
  }
}

// A message for a window closed meanwhile, or one whose window is not yet part of the
// program, is taken without effect; the acknowledgements answer 1.
TEST_F(HouseSwitch, MessagesForClosedWindowsAndWaitingHandlers) {
  const TWindowId id = window->Windows().Record(0).Id;
  window->CloseWindow(0);
  ASSERT_EQ(window->Windows().Count(), 0);
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_REDRAWWINDOW, 0, QVariant::fromValue(id)), 0);
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_CLOSEWINDOW, QVariant::fromValue(id)), 0);
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_OPENPAGEINTAB, QVariant::fromValue(id), QStringLiteral("openfname:x.htm")), 0);
  for (quint32 ack : {WM_STATUSTEXT, WM_ACK_5E0F, WM_ACK_5E2B, WM_HELPCLOSED})
    EXPECT_EQ(SendWindowMessage(window->WindowId(), ack, 0, QStringLiteral("texte")), 1) << ack;
  for (quint32 waiting : MainWindowWaitingMessages())
    EXPECT_EQ(SendWindowMessage(window->WindowId(), waiting, 0, QString()), 0) << waiting;
  EXPECT_EQ(window->Windows().Count(), 0);
}

// The shortcut table runs its row's command; a key without a row, or a modifier its
// row does not list, does nothing; the menus show the keys.
TEST_F(HouseSwitch, ShortcutKeysRunTheirCommands) {
  struct Case {
    int key, modifier;
    const char* item;  // the item whose command runs, nullptr for none
  };
  const Case cases[] = {
      {'1', ModAlt, "Placidus1"},  {'3', ModAlt, "Koch1"},       {'8', ModAlt, "Topocentrique1"},
      {'N', ModShift, nullptr},    {'9', ModAlt, nullptr},       {109, ModNone, nullptr},
      {'A', ModAlt, nullptr},      {'1', ModShift, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    int runs = 0;
    QStringList ran;
    for (QAction* a : window->findChildren<QAction*>())
      QObject::connect(a, &QAction::triggered, window.get(), [&ran, a] { ran << a->objectName(); });
    const qint64 result = SendWindowMessage(window->WindowId(), WM_SHORTCUTKEY, c.key, c.modifier);
    runs = int(ran.size());
    if (c.item) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(ran, QStringList{QLatin1String(c.item)});
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(runs, 0);
    }
    for (QAction* a : window->findChildren<QAction*>()) QObject::disconnect(a, &QAction::triggered, window.get(), nullptr);
  }
  // The menu shows the key its item answers to.
  EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("Koch1"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_3));
  EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("Nouveau1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

namespace {

// Ulm, 14 March 1879, 10:50:02 UT, kept with the clock one hour east of Greenwich: a chart
// whose tenth cusp and MC lie 29 degrees apart in equal houses.
constexpr double kUlmUt = 2407422.5 + (10 * 3600 + 50 * 60 + 2) / 86400.0;

// Answers the question of "Égales": houses counted from the Ascendant.
void AnswerEqualHousesFromTheAscendant() {
  WhenModal<TDlgPlanesEgales>([](TDlgPlanesEgales* dlg) {
    dlg->RadioGroup1->setCurrentRow(16);
    dlg->OKBtn->click();
  });
}

class UlmHouses : public TStartedWindowTest {
protected:
  void OpenUlm() {
    tcity ulm;
    ulm.CityName = QStringLiteral("Ulm");
    ulm.Latitude = 48.4;
    ulm.Longitude = 9.9833;
    ulm.CountryNumber = 49;
    ulm.Indx = -1;
    TEphem chart;
    chart.Names[D_nom] = QStringLiteral("Natif Ulm");
    chart.Kind = 107;
    chart.Sex = 0;
    chart.Date.SetCity(ulm);
    chart.Date.SpecialZone = -1.0;  // one hour east of Greenwich, kept as the chart's own offset
    chart.Date.SetJjulien(kUlmUt + 1 / 24.0);
    chart.Date.SetTrueJulDay(kUlmUt + 1 / 24.0);
    const QString file = dir.filePath(QStringLiteral("Ulm.astro"));
    ASSERT_TRUE(SaveChartFile(file, chart, false));
    ASSERT_TRUE(window->OpenChartFile(file));
  }
  TAstroEvent& Chart() { return *window->Windows().ChartWinAt(0)->Event; }
  // The spot of a point on the wheel the page shows: the angle at which it is drawn.
  double DrawnAngle(int point) {
    TAstroEvent& event = Chart();
    const auto base = window->CurrentBrowser()->Page()->RunScriptAndWait(QStringLiteral("baseName[0]"), 20000);
    if (!base) return std::nan("");
    const QString key = UrlDecodeLatin1(base->toString());
    QFile mapFile(LangResPath(QStringLiteral("__tempfile__") + key + QStringLiteral(".json")));
    if (!mapFile.open(QIODevice::ReadOnly)) return std::nan("");
    const QJsonArray spots = QJsonDocument::fromJson(mapFile.readAll()).object().value("position").toArray();
    const QString id = FoldLowerForSearch(PlanetName(point)).replace(u' ', u'_') + QStringLiteral("_0");
    for (const QJsonValue& v : spots) {
      const QJsonObject s = v.toObject();
      if (s.value("id").toString() != id) continue;
      Tgraph graph;
      graph.ResetScale();
      const double k = graph.GetScale() * event.Work.ImageSize / 100.0;
      const double cx = 280 * k - LastImageTrimLeft, cy = 280 * k - LastImageTrimTop;
      const double x = s.value("left").toInt() + s.value("width").toInt() / 2.0 - cx;
      const double y = cy - (s.value("top").toInt() + s.value("height").toInt() / 2.0);
      return std::atan2(y, x) * 180 / M_PI + LastRotation;
    }
    return std::nan("");
  }
};

}  // namespace

// The menu's house systems one after another: the cusps are swetest's for the system's
// letter, the wheel is drawn again for each, the MC stays at its own longitude, and the
// houses of the bodies (analysis and transit list) follow the cusps.
TEST_F(UlmHouses, EachSystemGivesItsOwnCuspsWheelAndHouses) {
  OpenUlm();
  ASSERT_EQ(window->Windows().Count(), 1);
  const double lat = Chart().Chart.Date.Place.Latitude, lon = Chart().Chart.Date.Place.Longitude;
  const double ut = Chart().Chart.Date.Jjulien();
  EXPECT_NEAR(ut, kUlmUt, 1e-6);
  // The caption and the tab row give the moment on the local clock (an hour east of
  // Greenwich), the window's record in universal time, each saying which.
  EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("14/03/1879 11:50:02 heure locale")))
      << window->windowTitle().toStdString();
  EXPECT_TRUE(window->Windows().GetCurrentRecord().Description.contains(QStringLiteral("14/03/1879 11:50:02 heure locale")))
      << window->Windows().GetCurrentRecord().Description.toStdString();
  EXPECT_TRUE(window->Windows().GetCurrentRecord().Title.contains(QStringLiteral("14/03/1879 10:50:0")) &&
              window->Windows().GetCurrentRecord().Title.endsWith(QStringLiteral(" TU")))
      << window->Windows().GetCurrentRecord().Title.toStdString();
  auto swetest = [&](char letter, const char* what = "-fl") {
    return SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p"),
                           QStringLiteral("-house%1,%2,%3").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10).arg(QChar(letter)),
                           QLatin1String(what)});
  };
  // swetest 2.10.03 -house<lon>,<lat>,<letter> -fl gives the twelve cusps, then the
  // Ascendant and the MC; 1e-6 degree. Whole sign: equal cusps from the Ascendant,
  // houses starting on the signs ('W').
  struct Case {
    const char* item;
    int code;
    char letter;
    char starts;
  };
  const Case cases[] = {{"Placidus1", 6, 'P', 'P'}, {"Koch1", 3, 'K', 'K'},  {"Egales1", 2, 'E', 'E'},
                        {"Hindoueclassique1", 11, 'E', 'W'}, {"Koch1", 3, 'K', 'K'}, {"Egales1", 2, 'E', 'E'}};
  QImage previous;
  QList<double> previousCusps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* item = window->findChild<QAction*>(QLatin1String(c.item));
    ASSERT_NE(item, nullptr);
    // "Égales" asks from which point: the Ascendant.
    if (c.code == 2) AnswerEqualHousesFromTheAscendant();
    item->trigger();
    EXPECT_EQ(Vars.UsedDomification, c.code);
    EXPECT_TRUE(item->isChecked());
    const QList<double> sw = swetest(c.letter);
    ASSERT_GE(sw.size(), 14);
    for (int i = 0; i < 12; ++i) EXPECT_LT(ArcBetween(Chart().Chart.Cusps[size_t(i)], sw[i]), 1e-6) << "cusp " << i + 1;
    const QList<double> starts = swetest(c.starts);
    ASSERT_GE(starts.size(), 12);
    for (int i = 0; i < 12; ++i)
      EXPECT_LT(ArcBetween(Chart().Chart.HouseStarts[size_t(i)], starts[i]), 1e-6) << "house start " << i + 1;
    // The angles are points: the Ascendant and the MC where swetest puts them.
    EXPECT_LT(ArcBetween(Chart().GetLongitude(16), sw[12]), 1e-6);
    EXPECT_LT(ArcBetween(Chart().GetLongitude(17), sw[13]), 1e-6);
    // The MC's glyph is drawn at the MC's longitude (glyphs may be pushed a few degrees
    // apart where they crowd; the tenth cusp of equal houses lies 29 degrees away).
    // The page loads the new wheel and its map of spots after the menu has returned.
    double mcDrawn = std::nan("");
    (void)QTest::qWaitFor(
        [&] {
          mcDrawn = DrawnAngle(17);
          return !std::isnan(mcDrawn) && ArcBetween(mcDrawn, sw[13]) < 5.0;
        },
        60000);
    ASSERT_FALSE(std::isnan(mcDrawn));
    EXPECT_LT(ArcBetween(mcDrawn, sw[13]), 5.0) << "MC drawn at " << mcDrawn << ", MC " << sw[13];
    // The wheel is drawn again: another system's cusps, another picture.
    const QImage wheel(window->Windows().ChartWinAt(0)->ChartImageFile);
    ASSERT_FALSE(wheel.isNull());
    QList<double> cusps;
    for (double x : Chart().Chart.Cusps) cusps << x;
    if (!previous.isNull() && cusps != previousCusps) { EXPECT_NE(wheel, previous) << "the wheel of the previous system"; }
    previous = wheel;
    previousCusps = cusps;
    // The houses of five bodies, in the analysis of each and as computed from the starts.
    for (int body = 0; body <= 4; ++body) {
      int expected = 12;
      const double x = Chart().GetLongitude(body);
      for (int h = 1; h <= 12; ++h) {
        const double from = starts[h - 1], to = starts[h % 12];
        if (std::fmod(x - from + 720.0, 360.0) < std::fmod(to - from + 720.0, 360.0)) expected = h;
      }
      EXPECT_EQ(HouseOfPoint(Chart(), body), expected) << "body " << body;
      // The analysis of the body, in the information panel of the page.
      Chart().Chart.SelectedPoint = uint8_t(body);
      window->ShowInfoPanel(12, QString());
      const QString sentence = FormatResTextNum(2385, QStringLiteral("\x01"), HouseName(expected), QStringLiteral("\x02"));
      const QString middle = sentence.section(QChar(1), 1).section(QChar(2), 0, 0);
      ASSERT_FALSE(middle.isEmpty());
      EXPECT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                           QStringLiteral("(function(){var e=document.getElementById('contenuInfos');"
                                          "return !!e && e.innerText.indexOf(%1) >= 0;})()")
                               .arg(JsStringLiteral(middle)),
                           20000))
          << "body " << body << " house " << expected << ": "
          << PageText(window->CurrentBrowser()->Page(), QStringLiteral("#contenuInfos")).left(600).toStdString();
    }
    Chart().Chart.SelectedPoint = 31;
  }
}

// "Domification…" of the settings menu: the dialog chooses the system of the open charts
// and the point equal houses count from; OK redraws the charts in it.
TEST_F(UlmHouses, HouseSystemDialogChoosesSystemAndEqualHousesPoint) {
  OpenUlm();
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<THouseSystemDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    dlg->Systems->setCurrentIndex(dlg->Systems->findData(2));
    dlg->EqualFrom->setCurrentIndex(dlg->EqualFrom->findData(0));  // from the Sun
    dlg->accept();
  });
  QAction* item = window->findChild<QAction*>(QStringLiteral("Domification2"));
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_EQ(Vars.UsedDomification, 2);
  EXPECT_EQ(Vars.EGALS_SAVE, 0);
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("Egales1"))->isChecked());
  for (int i = 0; i < 12; ++i)
    EXPECT_LT(ArcBetween(Chart().Chart.Cusps[size_t(i)], Chart().GetLongitude(0) + 30.0 * i), 1e-9) << i;
}

namespace {

class UlmHousesEnglish : public UlmHouses {
protected:
  UlmHousesEnglish() { english = true; }
};

}  // namespace

// The English edition, Equal chosen: the transit list places each moving body and each natal
// point in the house of its longitude between the equal cusps swetest gives (-house ... E,
// houses from the Ascendant; a longitude 0.05 degree or nearer a cusp is left out), never all
// in house XII; the rows of the list's page name those houses.
TEST_F(UlmHousesEnglish, TransitListGivesTheHousesOfTheEqualCusps) {
  OpenUlm();
  EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("14/03/1879 11:50:02 local time")))
      << window->windowTitle().toStdString();
  EXPECT_TRUE(window->Windows().GetCurrentRecord().Title.endsWith(QStringLiteral(" UT")))
      << window->Windows().GetCurrentRecord().Title.toStdString();
  QAction* equal = window->findChild<QAction*>(QStringLiteral("Egales1"));
  ASSERT_NE(equal, nullptr);
  AnswerEqualHousesFromTheAscendant();
  equal->trigger();
  ASSERT_EQ(Vars.UsedDomification, 2);
  const double lat = Chart().Chart.Date.Place.Latitude, lon = Chart().Chart.Date.Place.Longitude;
  const QList<double> sw =
      SwetestNumbers({QStringLiteral("-bj%1").arg(Chart().Chart.Date.Jjulien(), 0, 'f', 10), QStringLiteral("-ut"),
                      QStringLiteral("-p"), QStringLiteral("-house%1,%2,E").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10),
                      QStringLiteral("-fl")});
  ASSERT_GE(sw.size(), 12);
  const QList<double> cusps = sw.mid(0, 12);
  // The house between swetest's cusps, 0 when the longitude is too near a cusp to tell.
  auto houseOf = [&](double x) {
    for (int h = 1; h <= 12; ++h) {
      const double from = cusps[h - 1], to = cusps[h % 12];
      if (ArcBetween(x, from) < 0.05 || ArcBetween(x, to) < 0.05) return 0;
      if (std::fmod(x - from + 720.0, 360.0) < std::fmod(to - from + 720.0, 360.0)) return h;
    }
    return 0;
  };

  Vars.showDlgOptionsTransits = false;
  QAction* item = window->findChild<QAction*>(QStringLiteral("TransitsListedaspects1"));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 60000));
  item->trigger();
  const TRecTheme& rec = window->Windows().GetCurrentRecord();
  ASSERT_EQ(rec.KindName, QStringLiteral("Aspectarian"));
  auto* transits = static_cast<TTransitsWindows*>(rec.Object);
  ASSERT_NE(transits, nullptr);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("document.readyState === 'complete' && !!document.getElementById('startbutton')"),
                       60000));
  page->RunScript(QStringLiteral("document.getElementById('start').value = '2024-03-01';"
                                 "document.getElementById('end').value = '2024-03-15';"
                                 "document.getElementById('startbutton').click();"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return transits->ListReady == 1; }, 300000));
  const TTransitList& list = transits->List();
  ASSERT_GT(list.Count(), 0);
  const QString rowsScript = QStringLiteral(
      "(function(){var d=document.getElementById('listframe').contentDocument;"
      "if(!d||d.readyState!='complete'||d.location.href.indexOf('Transits')<0)return [];"
      "d.querySelectorAll('.listpart').forEach(function(p){p.style.contentVisibility='visible';});"
      "return Array.prototype.map.call(d.querySelectorAll('tbody tr'),function(r){return r.innerText;});})()");
  QStringList rows;
  (void)QTest::qWaitFor(
      [&] {
        rows = page->RunScriptAndWait(rowsScript, 5000).value_or(QVariant()).toStringList();
        return rows.size() == list.Count();
      },
      60000);
  ASSERT_EQ(rows.size(), list.Count());
  QSet<int> houses;
  int checked = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TTransinfos& t = list[i];
    if (t.EventKind != TransitAspect || !t.ToNatal) continue;
    SCOPED_TRACE(QStringLiteral("row %1: %2").arg(i).arg(rows[i].simplified()).toStdString());
    const int moving = houseOf(t.Lon1), natal = houseOf(t.Lon2);
    if (moving) { EXPECT_EQ(t.House1, moving) << "moving body " << t.Body1 << " at " << t.Lon1; }
    if (natal) { EXPECT_EQ(t.House2, natal) << "natal point " << t.Body2 << " at " << t.Lon2; }
    // The page names the houses after the glyphs, as words of the row (house I is left unsaid).
    const QString words = u' ' + rows[i].simplified() + u' ';
    for (int h : {moving, natal})
      if (h > 1) { EXPECT_TRUE(words.contains(u' ' + HouseName(h) + u' ')) << "house " << h; }
    houses << moving << natal;
    ++checked;
  }
  EXPECT_GT(checked, 10);
  houses.remove(0);
  EXPECT_GE(houses.size(), 6) << "the bodies and points stand in many houses, not all in one";
}
