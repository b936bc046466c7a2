// The charts derived from a client's chart as the astrologer meets them on the real window:
// Juctin's chart named one way and dated on the place's clock everywhere, the two-chart
// chooser naming each chart's own place, a derived chart opened twice brought forward, the
// house-system switch with charts that keep their houses, the aspect panel saying whose
// point is whose, and Stop that stops while a tick of the animation is under way.
#include "anne_window.h"
#include "../shared/swetest_run.h"
#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartKinds.h"
#include "chartfiles/gui/ListThms.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/UpDownEdit.h"
#include "mainwindow/ChartDateStepping.h"
#include "mainwindow/Shortcuts.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "when_modal.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

constexpr int kWait = 60000;

// A julian day written as the pages write a civil moment: "dd/mm/yyyy hh:mm" (the
// calendar by QDate, the clock by hand), rounded to the second first.
QString CivilText(double jd, bool seconds = false) {
  const qint64 secs = qint64(std::floor((jd + 0.5) * 86400.0 + 0.5));
  const QDate day = QDate::fromJulianDay(secs / 86400);
  const int s = int(secs % 86400);
  QString text = QStringLiteral("%1/%2/%3 %4:%5")
                     .arg(day.day(), 2, 10, QLatin1Char('0'))
                     .arg(day.month(), 2, 10, QLatin1Char('0'))
                     .arg(day.year())
                     .arg(s / 3600, 2, 10, QLatin1Char('0'))
                     .arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
  if (seconds) text += QStringLiteral(":%1").arg(s % 60, 2, 10, QLatin1Char('0'));
  return text;
}


class DerivedCharts : public TAnneWindowTest {
protected:
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  QAction* Item(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  TAstroEvent& ChartAt(int i) { return *window->Windows().ChartWinAt(i)->Event; }
  // The year (and, when given, the town) typed in the date dialog of a derived chart, then
  // Enter, as the user does.
  void AnswerDate(int year, const QString& town = QString()) {
    WhenModal<TDlgDateNewThm1>([year, town](TDlgDateNewThm1* d) {
      d->EA->setValue(year);
      if (!town.isEmpty()) {
        TDBPanelCities* panel = d->TDBPanelCities1;
        panel->Edit2->clear();
        QTest::keyClicks(panel->Edit2, town);
        const auto items = panel->ListBox1->findItems(town + QStringLiteral(" ("), Qt::MatchStartsWith);
        ASSERT_FALSE(items.isEmpty()) << town.toStdString();
        panel->ListBox1->setCurrentItem(items.front());
      }
      QTest::keyClick(d->EA, Qt::Key_Return);
    });
  }
  // The tab row's names and hover texts, once it shows `count` tabs.
  QList<QPair<QString, QString>> Row(int count) {
    const QString script = QStringLiteral(
        "JSON.stringify(Array.from(document.querySelectorAll('#tabbar span[id^=\"t\"]')).map(function(s){"
        "return [s.textContent.trim(), s.getAttribute('title')||''];}))");
    QList<QPair<QString, QString>> row;
    (void)QTest::qWaitFor(
        [&] {
          row.clear();
          const QJsonArray a =
              QJsonDocument::fromJson(Page()->RunScriptAndWait(script).value_or(QVariant()).toString().toUtf8()).array();
          for (const auto& v : a) row << qMakePair(v.toArray().at(0).toString(), v.toArray().at(1).toString());
          return row.size() == count;
        },
        kWait);
    return row;
  }
  // The rows of the chooser of two charts (each row's cells joined by "|"), read as it
  // shows, then cancelled.
  QStringList ChooserRows() {
    QStringList rows;
    WhenModal<TListWindows>([&rows](TListWindows* d) {
      QTableWidget* grid = d->StringGrid1;
      for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows << cells.join(u'|');
      }
      d->reject();
    });
    Item("Tableaudecomparaison1")->trigger();
    return rows;
  }
  // The header of the shown chart's wheel, as the window writes it for its page (the lines
  // of its two header files), tags taken out, and the label over its wheel.
  QString Header() {
    TThemesList& list = window->Windows();
    const int index = list.GetCurrentIndex();
    const int wheel = list.GetActiveWheel(index);
    list.WriteWheelHeaderFiles(index, wheel);
    const QString key = list.WheelStateKey(index, wheel);
    QString text;
    for (const char* part : {"_ib1", "_ib2"}) {
      QFile f(LangResPath(QStringLiteral("__tempfile__") + key + QLatin1String(part) + QStringLiteral(".txt")));
      if (f.open(QIODevice::ReadOnly))
        text += HtmlToAccents(StripHtmlTags(QString::fromUtf8(f.readAll()).replace(QStringLiteral("<br />"), QStringLiteral("\n")))) +
                u'\n';
    }
    return text + list.ChartWinAt(index)->PanelLabels[size_t(std::clamp(wheel, 0, 3))];
  }
  // A shortcut key as the window's key filter hands it over (WM_SHORTCUTKEY), run whole.
  void Shortcut(int vk, int modifier) { SendWindowMessage(window->WindowId(), WM_SHORTCUTKEY, vk, modifier); }
};

}  // namespace

// Calculs › Progressions › Juctin's progressions on Anne's Paris chart for 2026: the title,
// the header, the tab and its hover text, and the chooser all name it one way (the kind's
// name) and give its moment on Paris's clock, which in March is UT+1. The moment is the
// solar return's: swetest puts the Sun there at Anne's natal Sun.
TEST_F(DerivedCharts, JuctinsChartSaysOneThing) {
  AnswerDate(2026);
  Item("Progressionsdejuction1")->trigger();
  ASSERT_EQ(window->Windows().Count(), 2);
  TAstroEvent& juctin = ChartAt(1);
  ASSERT_EQ(juctin.Chart.Kind, ChartKind::Juctin);
  // Anne was born at 06:00 in Paris, 05:00 UT; her return's moment in UT, on swetest's Sun.
  const double ut = juctin.Chart.Date.Jjulien();
  const double natalSun = SwetestLongitude('0', kAnneJd - 1.0 / 24.0);
  ASSERT_FALSE(std::isnan(natalSun));
  EXPECT_LT(ArcBetween(SwetestLongitude('0', ut), natalSun), 2e-4) << "the solar return's moment";
  ASSERT_EQ(QDate::fromJulianDay(qint64(std::floor(ut + 0.5))).month(), 3);
  const QString local = CivilText(ut + 1.0 / 24.0), universal = CivilText(ut);
  const QString kindName = ChartKindName(ChartKind::Juctin);
  ASSERT_FALSE(kindName.isEmpty());
  const QString solarReturn = ChartKindName(ChartKind::SolarReturn);

  const QString title = window->windowTitle();
  SCOPED_TRACE(title.toStdString());
  SCOPED_TRACE((QStringLiteral("local ") + local + QStringLiteral(" ut ") + universal + QStringLiteral(" true ") +
                CivilText(juctin.Chart.Date.TrueJulDay) + QStringLiteral(" body ") +
                Page()->RunScriptAndWait(QStringLiteral("document.body.innerText.slice(0,1500)")).value_or(QVariant()).toString())
                   .toStdString());
  EXPECT_TRUE(title.contains(local)) << local.toStdString();
  EXPECT_FALSE(title.contains(universal));
  EXPECT_TRUE(title.contains(kindName));
  EXPECT_TRUE(title.contains(GetResText(QStringLiteral("tmlocal"))));

  const QString header = Header();
  SCOPED_TRACE(header.toStdString());
  EXPECT_TRUE(header.contains(local)) << local.toStdString();
  EXPECT_TRUE(header.contains(kindName));
  EXPECT_FALSE(header.contains(solarReturn));

  const auto row = Row(2);
  ASSERT_EQ(row.size(), 2);
  EXPECT_EQ(row[1].first, QStringLiteral("Anne — %1 %2").arg(kindName, local.left(10)));
  EXPECT_TRUE(row[1].second.contains(kindName)) << row[1].second.toStdString();
  EXPECT_TRUE(row[1].second.contains(local)) << row[1].second.toStdString();

  const QStringList rows = ChooserRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[1].startsWith(QStringLiteral("Anne|%1|%2").arg(kindName, local))) << rows[1].toStdString();
  // The same after the page is drawn again: nothing goes back to the solar return.
  window->ActivateDocTab(0);
  window->ActivateDocTab(1);
  EXPECT_TRUE(window->windowTitle().contains(local));
  EXPECT_FALSE(Row(2)[1].first.contains(solarReturn));
}

// The charts directed from Anne's solar return of 2026 (Progressions › Juctin's, in 24 hours,
// solar progressions, progressed dates), each opened alone from her Paris chart: the chart
// starts at the return, whose moment swetest gives, and the title and the header name that
// moment on Paris's clock (UT+1 in March), never its universal time.
TEST_F(DerivedCharts, DirectedChartsGiveTheirMomentOnTheClock) {
  const struct {
    const char* item;
    int kind;
  } commands[] = {{"Progressionsdejuction1", ChartKind::Juctin},
                  {"Progressionsen24heures1", ChartKind::SteppedSolarReturnVariant},
                  {"Progressionssolaires1", ChartKind::SolarProgressions},
                  {"Datesprogresses1", ChartKind::SteppedSolarReturn}};
  const double natalSun = SwetestLongitude('0', kAnneJd - 1.0 / 24.0);
  ASSERT_FALSE(std::isnan(natalSun));
  for (const auto& command : commands) {
    SCOPED_TRACE(command.item);
    ASSERT_TRUE(IsDirectedFromStartKind(command.kind));
    window->ActivateDocTab(0);
    AnswerDate(2026);
    Item(command.item)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, kWait));
    TAstroEvent& chart = ChartAt(1);
    ASSERT_EQ(chart.Chart.Kind, command.kind);
    // The date the command hands to the stepping is taken in before the title is read.
    QTest::qWait(500);
    const double ut = chart.Chart.DerivedJulDay;
    EXPECT_LT(ArcBetween(SwetestLongitude('0', ut), natalSun), 2e-4) << "the solar return's moment";
    ASSERT_EQ(QDate::fromJulianDay(qint64(std::floor(ut + 0.5))).month(), 3);
    const QString local = CivilText(ut + 1.0 / 24.0), universal = CivilText(ut);
    const QString title = window->windowTitle();
    EXPECT_TRUE(title.contains(local)) << title.toStdString() << " / " << local.toStdString();
    EXPECT_FALSE(title.contains(universal)) << title.toStdString();
    EXPECT_TRUE(Header().contains(local)) << Header().toStdString();
    chart.Chart.Modified = false;
    window->CloseWindow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, kWait));
  }
}

// Two solar returns of Anne for 2026, one cast at Paris, one at Lyon: the same moment, the
// same clock time (one zone). The chooser lists each with its own town; the Lyon row
// chosen hands over the Lyon chart. The tab of the one cast away from the birthplace names
// its town, the other none.
TEST_F(DerivedCharts, ChooserAndTabsNameEachChartsOwnPlace) {
  window->ActivateDocTab(0);
  AnswerDate(2026);
  Item("Rvolutionsolaire3")->trigger();
  window->ActivateDocTab(0);
  AnswerDate(2026, QStringLiteral("Lyon"));
  Item("Rvolutionsolaire3")->trigger();
  ASSERT_EQ(window->Windows().Count(), 3);
  ASSERT_EQ(ChartAt(1).Chart.Date.Place.CityName, QStringLiteral("Paris"));
  ASSERT_EQ(ChartAt(2).Chart.Date.Place.CityName, QStringLiteral("Lyon"));
  ASSERT_NEAR(ChartAt(1).Chart.Date.Jjulien(), ChartAt(2).Chart.Date.Jjulien(), 1e-6) << "one moment";

  const QStringList rows = ChooserRows();
  ASSERT_EQ(rows.size(), 3) << rows.join(QStringLiteral(" / ")).toStdString();
  const QString solarReturn = ChartKindName(ChartKind::SolarReturn);
  EXPECT_TRUE(rows[1].startsWith(QStringLiteral("Anne|") + solarReturn)) << rows[1].toStdString();
  EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|Paris|France"))) << rows[1].toStdString();
  EXPECT_TRUE(rows[2].startsWith(QStringLiteral("Anne|") + solarReturn)) << rows[2].toStdString();
  EXPECT_TRUE(rows[2].endsWith(QStringLiteral("|Lyon|France"))) << rows[2].toStdString();

  // Both returns chosen, Lyon first: two charts, Lyon's first.
  TEphem a, b;
  WhenModal<TListWindows>([](TListWindows* first) {
    WhenModal<TListWindows>([](TListWindows* second) {
      second->StringGrid1->setCurrentCell(1, 0);  // Paris's return, the second row of what is left
      second->Button1->click();
    });
    first->StringGrid1->setCurrentCell(2, 0);
    first->Button1->click();
  });
  ASSERT_TRUE(window->ChooseTwoCharts(a, b));
  EXPECT_EQ(a.Date.Place.CityName, QStringLiteral("Lyon"));
  EXPECT_EQ(b.Date.Place.CityName, QStringLiteral("Paris"));

  // The tabs: the place only where the return is cast away from the birthplace; the hover
  // text names the chart, its kind and its moment on the clock of its place.
  const auto row = Row(3);
  ASSERT_EQ(row.size(), 3);
  const double ut = ChartAt(1).Chart.Date.Jjulien();
  const QString local = CivilText(ut + 1.0 / 24.0, true);
  EXPECT_EQ(row[1].first, QStringLiteral("Anne — %1 %2").arg(solarReturn, local.left(10)));
  EXPECT_EQ(row[2].first, QStringLiteral("Anne — %1 %2, Lyon").arg(solarReturn, local.left(10)));
  for (int i : {1, 2}) {
    EXPECT_EQ(row[i].second, QStringLiteral("Anne, %1 %2").arg(local, solarReturn)) << i;
  }
}

// F5 on the return, then Enter, four times: the return is open once, and shown; from
// Anne's tab the same return again comes forward. Another year is another chart.
TEST_F(DerivedCharts, AnIdenticalDerivedChartComesForward) {
  window->ActivateDocTab(0);
  AnswerDate(2026);
  Item("Rvolutionsolaire3")->trigger();
  ASSERT_EQ(window->Windows().Count(), 2);
  const QString returnTitle = window->windowTitle();
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    AnswerDate(2026);
    Shortcut(0x74, ModNone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kWait));
    EXPECT_EQ(window->Windows().Count(), 2);
    EXPECT_EQ(window->Windows().GetCurrentIndex(), 1);
  }
  window->ActivateDocTab(0);
  AnswerDate(2026);
  Shortcut(0x74, ModNone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kWait));
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 1);
  EXPECT_EQ(window->windowTitle(), returnTitle);
  EXPECT_EQ(Row(2).size(), 2);
  // 2027's return is another chart.
  window->ActivateDocTab(0);
  AnswerDate(2027);
  Shortcut(0x74, ModNone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, kWait));
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 2);
  // Juctin's chart, asked twice from Anne's tab, is open once.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    window->ActivateDocTab(0);
    AnswerDate(2026);
    Item("Progressionsdejuction1")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kWait));
    EXPECT_EQ(window->Windows().Count(), 4);
    EXPECT_EQ(window->Windows().GetCurrentIndex(), 3);
  }
}

// Alt+3 (Koch) and Alt+1 (Placidus) with Juctin's chart and the primary directions open
// and Anne's chart shown: a notice (no error) names the two charts that keep their houses,
// once; the title stays Anne's throughout; Anne's page is the first drawn again, and its
// header names the new system.
TEST_F(DerivedCharts, HouseSwitchTellsOnceWhichChartsKeepTheirHouses) {
  AnswerDate(2026);
  Item("Progressionsdejuction1")->trigger();
  window->ActivateDocTab(0);
  WhenModal<QDialog>([](QDialog* d) { d->accept(); });
  ASSERT_TRUE(window->OpenEventChart(ChartKind::PrimaryDirections));
  ASSERT_EQ(window->Windows().Count(), 3);
  ASSERT_EQ(ChartAt(2).Chart.Kind, ChartKind::PrimaryDirections);
  window->ActivateDocTab(0);
  const QString anneTitle = window->windowTitle();
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const size_t before = boxes->requests.size();
    QStringList titles;
    const auto watch = QObject::connect(window.get(), &QWidget::windowTitleChanged,
                                        [&titles](const QString& t) { titles << t; });
    QSignalSpy shown(window.get(), &TMyrel_Astro_2::chartPageShown);
    Shortcut(round == 0 ? '3' : '1', ModAlt);
    QObject::disconnect(watch);
    EXPECT_EQ(Vars.UsedDomification, round == 0 ? 3 : 6);
    for (const QString& t : titles) EXPECT_EQ(t, anneTitle);
    EXPECT_EQ(window->windowTitle(), anneTitle);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().at(0).toInt(), 0) << "Anne's page first";
    EXPECT_EQ(window->Windows().GetCurrentIndex(), 0);
    if (round == 0) {
      ASSERT_EQ(boxes->requests.size(), before + 1);
      const auto& r = boxes->requests.back();
      EXPECT_EQ(r.kind, TMessageKind::Info);
      EXPECT_TRUE(r.textFile.isEmpty());
      EXPECT_TRUE(r.message.startsWith(GetResText(QStringLiteral("housekept")))) << r.message.toStdString();
      EXPECT_TRUE(r.message.contains(ChartDescription(&ChartAt(1).Chart))) << r.message.toStdString();
      EXPECT_TRUE(r.message.contains(ChartDescription(&ChartAt(2).Chart))) << r.message.toStdString();
      EXPECT_FALSE(r.message.contains(ChartDescription(&ChartAt(0).Chart))) << "Anne's chart took Koch";
    } else {
      EXPECT_EQ(boxes->requests.size(), before) << "told once";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Header().contains(round == 0 ? QStringLiteral("Koch") : QStringLiteral("Placidus")); }, kWait))
        << Header().toStdString();
  }
}

namespace {

// The rows of the aspect panel beside the wheel: per row, its cells' texts with each owner
// mark written after its glyph, and the number of marks.
struct TPanelRow {
  QString text;
  QStringList marks;
};

QList<TPanelRow> AspectPanelRows(TBrowserPage* page) {
  const QString script = QStringLiteral(
      "JSON.stringify(Array.from(document.querySelectorAll('#contenuInfos table.normalTable tr')).slice(1)"
      ".filter(function(r){return r.cells.length>=7;}).map(function(r){"
      "return [Array.from(r.cells).map(function(c){return c.innerText.trim();}).join(' '),"
      "Array.from(r.querySelectorAll('sub.aspowner')).map(function(s){return s.innerText.trim();})];}))");
  QList<TPanelRow> rows;
  (void)QTest::qWaitFor(
      [&] {
        rows.clear();
        const QJsonArray a =
            QJsonDocument::fromJson(page->RunScriptAndWait(script).value_or(QVariant()).toString().toUtf8()).array();
        for (const auto& v : a) {
          TPanelRow r;
          r.text = v.toArray().at(0).toString();
          for (const auto& m : v.toArray().at(1).toArray()) r.marks << m.toString();
          rows << r;
        }
        return !rows.isEmpty();
      },
      kWait);
  return rows;
}

}  // namespace

// The aspect panel of Anne's 2026 solar return and of her secondary progressions: no row
// twice, and every glyph marked with the chart its point belongs to (the return's Sun stands
// where her natal Sun does: the rows of either Sun are told apart by their marks alone).
TEST_F(DerivedCharts, AspectPanelSaysWhosePointIsWhose) {
  struct TCase {
    const char* item;
    const char* ownKey;
  };
  for (const TCase& c : {TCase{"Rvolutionsolaire3", "aspown_ret"}, TCase{"Progressionssecondaires1", "aspown_prog"}}) {
    SCOPED_TRACE(c.item);
    window->ActivateDocTab(0);
    AnswerDate(2026);
    Item(c.item)->trigger();
    Item("Aspects1")->trigger();
    const QList<TPanelRow> rows = AspectPanelRows(Page());
    ASSERT_FALSE(rows.isEmpty());
    const QString own = GetResText(QLatin1String(c.ownKey)), natal = GetResText(QStringLiteral("aspown_nat"));
    ASSERT_FALSE(own.isEmpty());
    ASSERT_NE(own, natal);
    QSet<QString> seen;
    int toNatal = 0;
    for (const TPanelRow& r : rows) {
      SCOPED_TRACE(r.text.toStdString());
      EXPECT_FALSE(seen.contains(r.text)) << "a row twice";
      seen.insert(r.text);
      ASSERT_EQ(r.marks.size(), 2);
      for (const QString& m : r.marks) EXPECT_TRUE(m == own || m == natal) << m.toStdString();
      EXPECT_TRUE(r.marks.contains(own)) << "an aspect of the derived chart's point";
      toNatal += r.marks.contains(natal);
    }
    EXPECT_GT(toNatal, 0) << "aspects to the natal chart are listed";
    EXPECT_LT(toNatal, rows.size()) << "and aspects within the chart";
  }
}
