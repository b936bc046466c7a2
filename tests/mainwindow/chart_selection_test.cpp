// What the user clicks on Anne's wheel and in its panel to read: an aspect row of the
// panel, a planet dropped on another planet or on a sign; each shows the text its
// counter selects in the Interpretations rows. The page's view commands: zoom, the
// panel hidden and shown again, the markers cleared; a fixed star's reading. And what
// a page sends that names no point, or no number, changes nothing.
#include "chart/AstroEvent.h"
#include "drawing/DrawingHost.h"
#include "foundation/FileUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartElementNames.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/InfoPanel.h"
#include "mainwindow/MainWindow.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/InfoTextPages.h"
#include "texts/InterpBase.h"

#include <QApplication>
#include <QDialog>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <QUrl>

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
      EXPECT_TRUE(RecordingMessageBoxService()->requests.back().message.contains(QStringLiteral("nombre")));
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
  Command(QStringLiteral("btn_closeelementslife"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Marker().Any(); }, 60000));
  EXPECT_EQ(Vars.Infos_En_Cours, DefaultInfoKind());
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
