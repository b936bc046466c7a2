// The graphic ephemeris as the astrologer opens it beside Anne's chart, offscreen: the
// menu item asks for the period and opens the dial in a tab, the page shows the picture
// and names the mark under the mouse from the hit areas, the zoom list and the dial menu
// draw it again, the page's print link prints the period as pages of three months, and
// a "close" while the print dialog is open keeps the window.
#include "anne_window.h"
#include "ephemerides/gui/FormEphemGraph.h"
#include "chart/AspectTypes.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/IniFile.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/MenuItems.h"
#include "page_wait.h"
#include "when_modal.h"

#include "../shared/pdf_text.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPdfDocument>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

class EphemGraphWindow : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    keptActive = ActivePointSet();
  }
  void TearDown() override {
    ActivePointSet() = keptActive;
    TAnneWindowTest::TearDown();
  }
  void PageCommand(const QString& command) {
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  // Answers the period dialog: 12 months from January 2025 unless told.
  static void AnswerPeriod(int month = 1, int year = 2025, int months = 12) {
    WhenModal<TDlgEphemGr>([=](TDlgEphemGr* dlg) {
      dlg->MonthList->setCurrentIndex(month - 1);
      dlg->YearEdit->setValue(year);
      dlg->DurationList->setCurrentIndex(months / 3 - 1);
      dlg->accept();
    });
  }
  TFormEphemGraph* Open(int count) {
    QAction* a = window->findChild<QAction*>(QStringLiteral("Ephemridesgraphiques1"));
    EXPECT_NE(a, nullptr);
    if (!a) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000));
    AnswerPeriod();
    a->trigger();
    if (!QTest::qWaitFor([&] { return window->Windows().Count() == count; }, 60000)) return nullptr;
    return Current();
  }
  TFormEphemGraph* Current() {
    return dynamic_cast<TFormEphemGraph*>(window->Windows().Record(window->Windows().GetCurrentIndex()).Object);
  }
  bool PictureShown(const TFormEphemGraph& w) {
    return PageSays(Page(), QStringLiteral("document.getElementById('picture').naturalWidth === %1 && "
                                           "document.getElementById('picture').src.indexOf(%2) >= 0 && "
                                           "hitAreas.length === %3")
                                .arg(w.Bitmap.width())
                                .arg(JsStringLiteral(QFileInfo(w.ImageFiles[11]).fileName()))
                                .arg(w.HitAreas.size()));
  }
  TPointSet keptActive = 0;
};

// The colour distance of two pixels.
int ColourDistance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

}  // namespace

TEST_F(EphemGraphWindow, OpensHintsZoomsAndSwitchesDials) {
  TFormEphemGraph* w = Open(2);
  ASSERT_NE(w, nullptr);
  const TRecTheme& rec = window->Windows().Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("EpheGraph"));
  EXPECT_EQ(rec.ObjectSlot, int(SlotEphemGraph));
  // January 2025 to January 2026, both first days included.
  EXPECT_EQ(w->Days, 366);
  EXPECT_EQ(w->ZoomStep, 3);
  ASSERT_FALSE(w->Hits.empty());
  ASSERT_TRUE(PictureShown(*w));

  // Every mark shown has one area, at its own pixels (the mark's dot in the aspect's
  // colour at its middle), and no two areas cover each other.
  const QImage picture(w->ImageFiles[11]);
  ASSERT_FALSE(picture.isNull());
  int marked = 0;
  for (const TEphemGraphHit& h : w->Hits) marked += w->IsMarked(h);
  // Marks pushed below the dial are not drawn, and have no area.
  ASSERT_LE(int(w->HitAreas.size()), marked);
  ASSERT_GT(w->HitAreas.size(), 20u);
  for (size_t i = 0; i < w->HitAreas.size(); ++i) {
    const TEphemGraphHitArea& a = w->HitAreas[i];
    const TEphemGraphHit& h = w->Hits[size_t(a.Index)];
    ASSERT_TRUE(picture.rect().contains(a.Area));
    const TColor c = Tgraph::ResolveColor(Vars.aspectsColor[size_t(h.AspectType)]);
    const QRgb want = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    int inColour = 0;
    for (int x = a.Area.left(); x <= a.Area.right(); ++x)
      for (int y = a.Area.top(); y <= a.Area.bottom(); ++y) inColour += ColourDistance(picture.pixel(x, y), want) < 90;
    EXPECT_GE(inColour, 2) << a.Hint.toStdString();
    // ... between the two sampled days the aspect fell between, as the curves are drawn.
    const double cx = (a.Area.left() + a.Area.width() / 2.0) / w->Graph.GetScale();
    EXPECT_GE(cx, w->LeftMargin + (h.Day - 1) * w->DayScale - 1.5) << a.Hint.toStdString();
    EXPECT_LE(cx, w->LeftMargin + h.Day * w->DayScale + 1.5) << a.Hint.toStdString();
    for (size_t k = i + 1; k < w->HitAreas.size(); ++k)
      EXPECT_FALSE(a.Area.intersects(w->HitAreas[k].Area)) << i << " " << k;
  }
  // The page names the mark under the mouse, and the day and degree elsewhere.
  for (size_t i : {size_t(0), w->HitAreas.size() / 2, w->HitAreas.size() - 1}) {
    const TEphemGraphHitArea& a = w->HitAreas[i];
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("hintAt(%1, %2) === %3")
                                     .arg(a.Area.left() + 1)
                                     .arg(a.Area.top() + 1)
                                     .arg(JsStringLiteral(a.Hint))));
  }
  // 15 January 2025 at 12h, half-way down the dial (180 degrees).
  const double x = (w->LeftMargin + 15.5 * w->DayScale) * w->Graph.GetScale();
  const double y = (51 + 180.0) * w->Graph.GetScale();
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("areaAt(%1, %2) !== null || hintAt(%1, %2).indexOf('15/01/2025') === 0")
                                   .arg(x)
                                   .arg(y)));

  // The zoom list's command draws the picture again, larger.
  const int narrow = w->Bitmap.width();
  PageCommand(QStringLiteral("fmgr_zoom:5"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->ZoomStep == 5; }, 60000));
  EXPECT_GT(w->Bitmap.width(), narrow);
  EXPECT_LE(w->Bitmap.width(), 6000);
  ASSERT_TRUE(PictureShown(*w));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('zoom').value === '5'")));

  // The dial menu: the uranian dial, then the 30-degree dial, without the Moon's marks.
  QMenu* dials = window->findChild<QMenu*>(QStringLiteral("PopupMenuFMGraph"));
  ASSERT_NE(dials, nullptr);
  ASSERT_EQ(dials->actions().size(), 3);
  EXPECT_EQ(dials->actions()[0]->objectName(), QStringLiteral("Longitudesur301"));
  window->findChild<QAction*>(QStringLiteral("Rouede90coleuranienne1"))->trigger();
  EXPECT_EQ(w->Mode, int(DialUranian));
  EXPECT_TRUE(QFileInfo(w->ImageFiles[11]).fileName().contains(QLatin1String("fmr90")));
  ASSERT_TRUE(PictureShown(*w));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("graphValues.mode === 1 && graphValues.factor === 4")));
  // The menu, opened again, shows the dial in force checked, that one alone.
  emit dials->aboutToShow();
  EXPECT_TRUE(dials->actions()[2]->isChecked());
  EXPECT_FALSE(dials->actions()[0]->isChecked() || dials->actions()[1]->isChecked());
  window->findChild<QAction*>(QStringLiteral("Longitudesur301"))->trigger();
  EXPECT_EQ(w->Mode, int(Dial30));
  emit dials->aboutToShow();
  EXPECT_TRUE(dials->actions()[0]->isChecked());
  EXPECT_FALSE(dials->actions()[2]->isChecked());
  for (const TEphemGraphHitArea& a : w->HitAreas) {
    EXPECT_NE(w->Hits[size_t(a.Index)].Body1, 1);
    EXPECT_NE(w->Hits[size_t(a.Index)].Body2, 1);
  }
  ASSERT_TRUE(PictureShown(*w));

  // The chart page's button opens a second one.
  window->ActivateDocTab(0);
  AnswerPeriod(4, 2025, 3);
  PageCommand(QStringLiteral("_calc_ephem_graphiques"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, 60000));
  ASSERT_NE(Current(), nullptr);
  // April to July 2025, both first days included: 91 days and the closing day.
  EXPECT_EQ(Current()->Days, 92);
  // The last dial chosen is the one the next window shows.
  EXPECT_EQ(Current()->Mode, int(Dial30));
}

// Twelve months of 1990 beside Anne's chart at Paris, as a user opens them after a fresh
// start: the days are computed on the workers without a box (their clock is UT, the atlas
// is never asked there), the progress runs to its end and the window opens. The Sun's
// return to its radix place is marked where swetest puts it: Anne's Sun at 352.9671503
// (swetest -b14.3.1971 -ut05:00 -p0 -fPl), the Sun at 352.1480714 and 353.1451220 at 0h UT
// on 13 and 14 March 1990 (swetest -b13.3.1990 -ut0 -p0 -fPl, and 14.3): between the two
// sampled days, 0.821502 day after the first, 13 March 1990 19:43 UT (20:43 in Paris,
// CET); 2e-4 day (the curve is straight between the sampled days).
TEST_F(EphemGraphWindow, OpensWithoutABoxAndMarksTheSunsReturnAtItsMoment) {
  RecordingMessageBoxService()->requests.clear();
  QAction* a = window->findChild<QAction*>(QStringLiteral("Ephemridesgraphiques1"));
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000));
  int reached = 0, maximum = -1;
  AnswerPeriod(1, 1990, 12);
  // The progress dialog shows itself while the days are sampled. Once seen, each value its
  // bar takes is kept as it is set: a busy machine may end the run between two looks.
  QTimer poll;
  QPointer<QProgressDialog> seen;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* p = window->findChild<QProgressDialog*>(QStringLiteral("EphemGraphProgress"));
    if (!p || p == seen) return;
    seen = p;
    reached = std::max(reached, p->value());
    maximum = p->maximum();
    if (auto* bar = p->findChild<QProgressBar*>())
      QObject::connect(bar, &QProgressBar::valueChanged, bar, [&reached, &maximum, bar](int value) {
        reached = std::max(reached, value);
        maximum = bar->maximum();
      });
  });
  poll.start(5);
  a->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  poll.stop();
  TFormEphemGraph* w = Current();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Days, 366);
  if (maximum > 0) { EXPECT_EQ(reached, maximum); }
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  const auto sunReturn = std::find_if(w->Hits.begin(), w->Hits.end(), [](const TEphemGraphHit& h) {
    return h.Radix && h.Body1 == 0 && h.Body2 == 0 && h.AspectType == 1;
  });
  ASSERT_NE(sunReturn, w->Hits.end());
  EXPECT_NEAR(sunReturn->JD, swe_julday(1990, 3, 13, 0.0, SE_GREG_CAL) + 0.821502, 2e-4);
  ASSERT_TRUE(PictureShown(*w));
}

// A forward pass of 0 Aries on the 360 dial: the curve runs to the bottom edge and on
// from the top, never across the dial.
TEST_F(EphemGraphWindow, CrossingTheDialsEdgeDrawsTwoPieces) {
  // The Moon alone, in a blue no line of the dial has.
  const auto keptPoints = Vars.CorpsRecherches1;
  for (int p = 0; p < 30; ++p) Vars.CorpsRecherches1[size_t(p)] = p == 1;
  UpdateActivePointSet();
  const TColor keptMoon = Vars.PlanesColors[1];
  Vars.PlanesColors[1] = RGBColor(0, 0, 255);
  auto moonInk = [](QRgb p) { return qAlpha(p) > 0 && qBlue(p) - std::max(qRed(p), qGreen(p)) > 70; };
  TFormEphemGraph::TPeriod period{3, 1, 2025};
  WriteIniValue(AppIniPath(), QStringLiteral("ASTRO"), QStringLiteral("EphemGraph"), QStringLiteral("0"));
  std::unique_ptr<TFormEphemGraph> w =
      TFormEphemGraph::Create(*window->Windows().GetChartEvent(0), QStringLiteral("test"), period, nullptr, 2);
  Vars.PlanesColors[1] = keptMoon;
  Vars.CorpsRecherches1 = keptPoints;
  UpdateActivePointSet();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Mode, int(Dial360));
  const QImage picture(w->ImageFiles[11]);
  ASSERT_FALSE(picture.isNull());
  const float s = w->Graph.GetScale();
  int crossings = 0;
  for (int d = 3; d <= w->Days; ++d) {
    const double a = w->Samples.Longitude[size_t(d - 1)][1], b = w->Samples.Longitude[size_t(d)][1];
    if (a < 300 || b > 60) continue;
    ++crossings;
    // Between the two days' grid lines, in the dial's middle band: nothing of the curve.
    const int x0 = int(std::ceil((w->LeftMargin + (d - 1) * w->DayScale) * s)) + 2;
    const int x1 = int(std::floor((w->LeftMargin + d * w->DayScale) * s)) - 2;
    const int yTop = int((51 + 40) * s), yBottom = int((51 + 320) * s);
    int inked = 0;
    for (int x = x0; x <= x1; ++x)
      for (int y = yTop; y <= yBottom; ++y)
        if (moonInk(picture.pixel(x, y))) ++inked;
    EXPECT_EQ(inked, 0) << "day " << d;
    // ... while it reaches both edges there.
    auto inkNear = [&](int yc) {
      int n = 0;
      for (int x = x0; x <= x1; ++x)
        for (int y = yc - int(3 * s); y <= yc + int(3 * s); ++y)
          if (moonInk(picture.pixel(x, y))) ++n;
      return n;
    };
    EXPECT_GT(inkNear(int(51 * s)) + inkNear(int(411 * s)), 0) << "day " << d;
  }
  EXPECT_GE(crossings, 3);

  // A hint rounds to the minute with the carry: 29°59'59.6" of Aries is 0° 0 of Taurus.
  TEphemGraphHit hit;
  hit.Body1 = 0;
  hit.Body2 = 4;
  hit.AspectType = 3;
  hit.Position = 29.99989;
  hit.Radix = true;
  QString square;
  AspectKey(3, square);
  EXPECT_EQ(w->HintText(hit), QStringLiteral("%1 %2 %3 0° 0 %4 radix ")
                                   .arg(PlanetName(0), square, PlanetName(4), ZodiacSignName(2)));
  hit.Position = 29.98;
  EXPECT_TRUE(w->HintText(hit).contains(QStringLiteral(" 29° 59 ") + ZodiacSignName(1))) << w->HintText(hit).toStdString();
}

// The page's print link: the period in pages of three months, each a JPEG under the
// 6000-pixel guard, printed; "close" while the print dialog is open keeps the window.
TEST_F(EphemGraphWindow, PrintsThePeriodAsPagesAndKeepsTheWindowWhilePrinting) {
  TFormEphemGraph* w = Open(2);
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("ephem.pdf"));
  bool closeAsked = false;
  const size_t boxes = RecordingMessageBoxService()->requests.size();
  // While the file dialog of the print job is open, the page's close link is refused.
  std::function<void()> whenAsked = [&] {
    if (!qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      QTimer::singleShot(10, whenAsked);
      return;
    }
    PageCommand(QStringLiteral("close"));
    closeAsked = true;
    AnswerPdfDialog(pdf);
  };
  QTimer::singleShot(10, whenAsked);
  PageCommand(QStringLiteral("print"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, 60000));
  ASSERT_TRUE(closeAsked);
  EXPECT_GT(RecordingMessageBoxService()->requests.size(), boxes);
  EXPECT_EQ(RecordingMessageBoxService()->requests.back().message, GetResText(QStringLiteral("gr_err")));
  QTest::qWait(50);
  ASSERT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(w->PrintPages, 4);
  // The screen's picture is back in the page.
  EXPECT_EQ(QImage(w->ImageFiles[11]).width(), w->Bitmap.width());
  EXPECT_TRUE(PictureShown(*w));
  QPdfDocument doc;
  ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
  EXPECT_EQ(doc.pageCount(), 4);

  // Two years at the largest zoom step: eight pages, none wider than the guard.
  TFormEphemGraph::TPeriod twoYears{24, 7, 2024};
  std::unique_ptr<TFormEphemGraph> longer =
      TFormEphemGraph::Create(*window->Windows().GetChartEvent(0), QStringLiteral("test"), twoYears, nullptr, 2);
  ASSERT_NE(longer, nullptr);
  longer->ZoomStep = 10;
  longer->ApplyZoom();
  EXPECT_LE(longer->Bitmap.width(), 6000);
  const QString pdf2 = dir.filePath(QStringLiteral("two.pdf"));
  AnswerPdfDialog(pdf2);
  ASSERT_TRUE(longer->Print());
  ASSERT_EQ(longer->PrintPages, 8);
  for (int p = 0; p < 8; ++p) {
    QImageReader reader(longer->ImageFiles[size_t(p)]);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_GT(reader.size().width(), 100) << p;
    EXPECT_LE(reader.size().width(), 6000) << p;
    EXPECT_LE(reader.size().height(), 6000) << p;
  }
  ASSERT_EQ(doc.load(pdf2), QPdfDocument::Error::None);
  EXPECT_EQ(doc.pageCount(), 8);
}

// "Annuler" on the progress of a year's sampling: no window, and the open ones as they were.
TEST_F(EphemGraphWindow, CancelledSamplingOpensNothing) {
  TFormEphemGraph* w = Open(2);
  ASSERT_NE(w, nullptr);
  const QString picture = w->ImageFiles[11];
  bool cancelled = false;
  std::function<void()> cancelWhenShown = [&] {
    auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("EphemGraphProgress"));
    if (!progress) {
      QTimer::singleShot(5, cancelWhenShown);
      return;
    }
    EXPECT_EQ(progress->maximum(), 366);
    progress->cancel();
    cancelled = true;
  };
  QTimer::singleShot(5, cancelWhenShown);
  TFormEphemGraph::TPeriod period{12, 1, 2026};
  std::unique_ptr<TFormEphemGraph> none =
      TFormEphemGraph::Create(*window->Windows().GetChartEvent(0), QStringLiteral("test"), period, window.get(), 1);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(w->ImageFiles[11], picture);
  EXPECT_TRUE(QFileInfo::exists(picture));
}

namespace {
class EphemGraphWindowEnglish : public EphemGraphWindow {
protected:
  void SetUp() override {
    english = true;
    EphemGraphWindow::SetUp();
  }
};
}  // namespace

// The English edition's page and picture speak English.
TEST_F(EphemGraphWindowEnglish, PageAndHintsAreInEnglish) {
  TFormEphemGraph* w = Open(2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PictureShown(*w));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('cmdprint').textContent === 'Print' && "
                                              "document.documentElement.lang === 'en'")));
  ASSERT_FALSE(w->HitAreas.empty());
  const TEphemGraphHit& h = w->Hits[size_t(w->HitAreas.front().Index)];
  EXPECT_TRUE(w->HitAreas.front().Hint.startsWith(PlanetName(h.Body1) + u' '));
  EXPECT_EQ(GetResText(QStringLiteral("grE_title")), QStringLiteral("Graphic ephemeris, longitudes on 360°"));
}
