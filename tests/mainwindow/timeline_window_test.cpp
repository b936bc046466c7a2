// The short-term timeline as a user opens it from the real main window, offscreen: the
// menu command (its options dialog answered), the timeline's tab, dates chosen in the page,
// one bar per event drawn from the layout file, previous and next moving over the events,
// and dates that do not read keeping the period shown.
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "help_wait.h"
#include "page_wait.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"
#include "transits/gui/AnimateTransits.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <gtest/gtest.h>

namespace {

class TimelineWindowTest : public ::testing::Test {
 protected:
  void Start(bool english) {
    StartOnTheChartOfTheMoment(window, english);
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    if (keptBoxes) InstallMessageBoxService(std::move(keptBoxes));
    window.reset();
    RemoveMainWindowServices();
    SetLanguage(LangFrench);
  }
  // The menu command; the transit options dialog that follows it is confirmed as it stands.
  // Whether a dialog was shown.
  bool OpenTimeline() {
    auto shown = std::make_shared<bool>(false);
    auto answer = std::make_shared<std::function<void()>>();
    auto done = std::make_shared<bool>(false);
    *answer = [shown, done, weak = std::weak_ptr<std::function<void()>>(answer), owner = window.get()] {
      if (*done) return;
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        *shown = true;
        d->accept();
        return;
      }
      if (auto next = weak.lock()) QTimer::singleShot(20, owner, *next);
    };
    QTimer::singleShot(0, window.get(), *answer);
    window->findChild<QAction*>(QStringLiteral("Transitsanims1"))->trigger();
    *done = true;
    return *shown;
  }
  TFormAnimateTransits* Timeline() {
    return dynamic_cast<TFormAnimateTransits*>(window->Windows().GetCurrentRecord().Object);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  QVariant Eval(const QString& script) { return Page()->RunScriptAndWait(script).value_or(QVariant()); }
  void Click(const QString& selector) {
    Eval(QStringLiteral("document.querySelector('%1').click(); true").arg(selector));
  }
  int Bars() { return Eval("document.querySelectorAll('#timeline .bar').length").toInt(); }
  QString LeftFrame() { return PageText(Page(), "#frameL"); }
  // Chooses a period in the page's date fields and asks for it.
  void ChoosePeriod(const QString& from, const QString& to) {
    Eval(QStringLiteral("$('#dstart').val('%1'); $('#dend').val('%2'); true").arg(from, to));
    Click("#btncalc");
  }
  size_t Boxes() { return RecordingMessageBoxService()->requests.size(); }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
  std::unique_ptr<TMessageBoxService> keptBoxes;
};

TEST_F(TimelineWindowTest, MenuOpensTheTimelineAndItsPageShowsEveryEvent) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "French");
    Start(english);
    Vars.showDlgOptionsTransits = true;
    EXPECT_TRUE(OpenTimeline()) << "the options dialog follows the command";
    ASSERT_EQ(window->Windows().Count(), 2);
    EXPECT_EQ(window->Windows().GetCurrentRecord().KindName, QStringLiteral("TransCourtTerme"));
    TFormAnimateTransits* timeline = Timeline();
    ASSERT_NE(timeline, nullptr);
    // The caption names the chart and the timeline, never the key that tells timelines apart.
    EXPECT_EQ(window->windowTitle(), timeline->Title);
    EXPECT_FALSE(window->windowTitle().contains(u'|')) << window->windowTitle().toStdString();
    ASSERT_TRUE(PageSays(Page(), "typeof doHints == 'function' && $('#dstart').val().length == 10"))
        << Eval("location.href + ' ' + typeof doHints + ' ' + typeof $ + ' [' + (typeof $ == 'function' ? $('#dstart').val() : '') + ']'").toString().toStdString();

    // March 2025: the clock moves on to summer time in the month.
    ChoosePeriod("2025-03-01", "2025-03-31");
    ASSERT_TRUE(QTest::qWaitFor([&] { return timeline->Events().Count() > 0 && Bars() == timeline->Events().Count(); },
                                120000))
        << Bars() << " bars for " << timeline->Events().Count() << " events";
    const int count = timeline->Events().Count();
    EXPECT_EQ(timeline->PeriodStartJD, 2460735.5);
    EXPECT_EQ(timeline->PeriodEndJD, 2460765.5);
    EXPECT_EQ(Eval(QStringLiteral("document.getElementById('trans_%1') != null").arg(count - 1)).toBool(), true);
    // The list frame names every event of the month with its links.
    EXPECT_TRUE(PageSays(Page(), "document.querySelectorAll('#frameR a[href^=\"open-chart\"]').length > 0"));
    EXPECT_TRUE(PageSays(Page(), "$('#frameL').text().length > 0"));

    // The texts of the events a click on their bars shows.
    std::map<int, QString> shown;
    shown[0] = LeftFrame();
    for (int k : {1, 2, count - 2, count - 1}) {
      const QString before = LeftFrame();
      Click(QStringLiteral("#trans_%1").arg(k));
      ASSERT_TRUE(QTest::qWaitFor([&] { return LeftFrame() != before; }, 60000)) << k;
      shown[k] = LeftFrame();
    }
    // Previous and next from an event chosen by its bar: a command that cannot move keeps the
    // event, so the command after it starts from there.
    struct Case {
      int from;
      std::vector<const char*> commands;
      int to;
    };
    const Case cases[] = {
        {1, {"btnprec"}, 0},                    // from the second event, the first
        {0, {"btnprec", "btnsuiv"}, 1},         // before the first there is none
        {0, {"btnsuiv", "btnsuiv"}, 2},
        {count - 1, {"btnsuiv", "btnprec"}, count - 2},  // after the last there is none
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.from);
      Click(QStringLiteral("#trans_%1").arg(c.from));
      ASSERT_TRUE(QTest::qWaitFor([&] { return LeftFrame() == shown[c.from]; }, 60000));
      for (const char* command : c.commands) Click(QStringLiteral("#bar a[href=\"%1\"]").arg(command));
      EXPECT_TRUE(QTest::qWaitFor([&] { return LeftFrame() == shown[c.to]; }, 60000));
    }

    // Dates that do not read keep the period and its timeline, and say so.
    const size_t boxes = Boxes();
    ChoosePeriod("", "2025-04-10");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes() > boxes; }, 60000));
    EXPECT_EQ(RecordingMessageBoxService()->requests.back().message, GetResText(QStringLiteral("errtctdate")));
    EXPECT_EQ(timeline->PeriodStartJD, 2460735.5);
    EXPECT_EQ(timeline->PeriodEndJD, 2460765.5);
    EXPECT_EQ(timeline->Events().Count(), count);
    EXPECT_EQ(Bars(), count);

    // Help, from the page's own link: the timeline's page in the help window, no tab added.
    const int tabs = window->TabCount();
    Click(QStringLiteral("a[href=\"call_help\"]"));
    EXPECT_TRUE(HelpShows(*window, HelpTopic::ShortTermTransits));
    EXPECT_EQ(window->TabCount(), tabs);
    window->HelpWindow()->close();

    // The command again from the chart brings this timeline back.
    window->ActivateDocTab(0);
    ASSERT_TRUE(window->Windows().IsFormChart(-1));
    window->Windows().NotifyMenus();
    QAction* item = window->findChild<QAction*>(QStringLiteral("Transitsanims1"));
    QTRY_VERIFY_WITH_TIMEOUT(item->isEnabled(), 5000);
    EXPECT_FALSE(OpenTimeline()) << "no options dialog for a timeline already open";
    EXPECT_EQ(window->Windows().Count(), 2);
    EXPECT_EQ(Timeline(), timeline);
    TearDown();
  }
}

// Three months of transits (some 800 events) stay legible: in the page, no bar nor the label
// written after it meets another bar or label, and the picture of the window shows each bar
// seen whole in its own colour and each label's glyphs drawn.
TEST_F(TimelineWindowTest, ThreeMonthsStayLegible) {
  Start(false);
  Vars.showDlgOptionsTransits = false;
  OpenTimeline();
  TFormAnimateTransits* timeline = Timeline();
  ASSERT_NE(timeline, nullptr);
  ASSERT_TRUE(PageSays(Page(), "typeof doHints == 'function' && typeof layoutRows == 'function'"));
  const int laidOut = Eval("barsLaidOut").toInt();
  ChoosePeriod("2025-03-01", "2025-05-31");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return timeline->Events().Count() > 0 && Bars() == timeline->Events().Count() &&
               Eval("barsLaidOut").toInt() > laidOut;
      },
      300000))
      << Bars() << " bars for " << timeline->Events().Count() << " events";
  const int count = timeline->Events().Count();
  EXPECT_GT(count, 500) << "three months hold several hundred events";
  // Each bar and its label where the window shows them, and the pairs that meet.
  const QString script = QStringLiteral(R"((function(){
    var box = document.getElementById('timeline');
    window.scrollTo(0, box.getBoundingClientRect().top + window.scrollY - 40);
    var out = [], rects = [];
    $('#timeline .bar').each(function(){
      var b = this.getBoundingClientRect(), l = this.firstChild.getBoundingClientRect();
      var bg = getComputedStyle(this).backgroundColor;
      out.push({bl:b.left, bt:b.top, br:b.right, bb:b.bottom, ll:l.left, lt:l.top, lr:l.right, lb:l.bottom, bg:bg});
      rects.push([b.left, Math.min(b.top, l.top), Math.max(b.right, l.right), Math.max(b.bottom, l.bottom)]);
    });
    var meet = 0;
    rects.sort(function(a, b){ return a[0] - b[0]; });
    for (var i = 0; i < rects.length; i++)
      for (var j = i + 1; j < rects.length && rects[j][0] < rects[i][2]; j++)
        if (rects[j][1] < rects[i][3] && rects[i][1] < rects[j][3]) meet++;
    return JSON.stringify({bars: out, meet: meet, width: window.innerWidth, height: window.innerHeight});
  })())");
  const QJsonObject shown = QJsonDocument::fromJson(Eval(script).toString().toUtf8()).object();
  const QJsonArray bars = shown.value("bars").toArray();
  ASSERT_EQ(bars.size(), count);
  EXPECT_EQ(shown.value("meet").toInt(), 0) << "bars or labels that run over one another";
  // The page paints what it was scrolled to.
  QTest::qWait(1500);
  const QImage picture = window->CurrentBrowser()->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  if (!qEnvironmentVariableIsEmpty("MYREL_TIMELINE_PICTURE")) picture.save(qEnvironmentVariable("MYREL_TIMELINE_PICTURE"));
  const double ratio = double(picture.width()) / shown.value("width").toDouble();
  auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 && std::abs(qBlue(a) - qBlue(b)) < 12;
  };
  int seen = 0;
  for (const QJsonValue& v : bars) {
    const QJsonObject b = v.toObject();
    const QRectF bar(QPointF(b["bl"].toDouble(), b["bt"].toDouble()), QPointF(b["br"].toDouble(), b["bb"].toDouble()));
    const QRectF label(QPointF(b["ll"].toDouble(), b["lt"].toDouble()), QPointF(b["lr"].toDouble(), b["lb"].toDouble()));
    const QRectF view(0, 0, shown.value("width").toDouble() - 20, shown.value("height").toDouble() - 20);
    if (!view.contains(bar.united(label))) continue;
    ++seen;
    // The colour of the bar's class, just inside its border.
    const QStringList rgb = b["bg"].toString().section(u'(', 1).section(u')', 0, 0).split(u',');
    const QRgb colour = qRgb(rgb.value(0).toInt(), rgb.value(1).toInt(), rgb.value(2).toInt());
    const QPoint inside = (QPointF(bar.left() + 3, bar.center().y()) * ratio).toPoint();
    EXPECT_TRUE(near(picture.pixel(inside), colour)) << "bar at " << bar.left() << "," << bar.top();
    // The label's glyphs: pixels of neither the page's white nor the grid's grey lines.
    const QRect area = QRectF(label.topLeft() * ratio, label.bottomRight() * ratio).toRect().intersected(picture.rect());
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb p = picture.pixel(x, y);
        ink += !near(p, qRgb(255, 255, 255)) && !near(p, qRgb(204, 204, 204));
      }
    EXPECT_GT(ink, 4) << "label at " << label.left() << "," << label.top();
  }
  EXPECT_GT(seen, 20) << "bars seen whole in the window";
}

}  // namespace
