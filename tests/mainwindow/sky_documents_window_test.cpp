// The fixed-star lists and the risings and settings as the astrologer opens them beside
// Anne's chart, offscreen: each opens from its menu in a tab of its own, steps its date
// by its page's commands, prints its own page, and closes.
#include "anne_window.h"
#include "ephemerides/gui/BrowseFixedStars.h"
#include "ephemerides/gui/Eclipses.h"
#include "ephemerides/gui/Levers.h"
#include "ephemerides/gui/PhaseLunaison.h"
#include "ephemerides/gui/SkyDocuments.h"
#include "ephemerides/gui/TrutineWindow.h"
#include "tools/gui/ReturnDialogs.h"
#include "when_modal.h"
#include "city_dialog.h"
#include "drawing/DrawGraph.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "printing/gui/HtmlPrinterObject.h"

#include "../shared/pdf_text.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SkyDocuments : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    keptStars = Vars.StarsUsed;
    // The first twenty stars of the catalogue are chosen.
    for (size_t i = 0; i < 20; ++i) Vars.StarsUsed[i] = true;
  }
  void TearDown() override {
    while (THtmlPrinterObject* w = AnyPrintWindow()) {
      w->close();
      delete w;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Vars.StarsUsed = keptStars;
    TAnneWindowTest::TearDown();
  }
  void PageCommand(const QString& command) {
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  void Open(const char* item, int windows = 2) {
    QAction* a = Item(item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000)) << item;
    a->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == windows; }, 60000)) << item;
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  int PageRows(const QString& selector) {
    const auto n = Page()->RunScriptAndWait(QStringLiteral("document.querySelectorAll(%1).length").arg(JsStringLiteral(selector)));
    return n ? n->toInt() : -1;
  }
  // The open print window, wherever it was opened from (a command without an active
  // window opens it as a window of its own).
  static THtmlPrinterObject* AnyPrintWindow() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* p = qobject_cast<THtmlPrinterObject*>(w)) return p;
    return nullptr;
  }
  // Prints through the print window and answers the text of the page it printed.
  QString PrintTo(const QString& pdf) {
    AnswerPdfDialog(pdf);
    THtmlPrinterObject* w = nullptr;
    if (!QTest::qWaitFor([&] { return (w = AnyPrintWindow()) != nullptr; }, 60000)) return {};
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    if (!printed.wait(60000) || !printed.at(0).at(0).toBool()) return {};
    const auto text = w->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return text ? text->toString() : QString();
  }
  // The page of the listed stars' readings, as "interp_stars" shows it in its box.
  QString ReadingsPage() {
    QString path;
    WhenModal<TDlgHtmlInfos>([&path](TDlgHtmlInfos* box) {
      path = box->PagePath();
      box->reject();
    });
    PageCommand(QStringLiteral("interp_stars"));
    if (!QTest::qWaitFor([&] { return !path.isEmpty(); }, 60000)) return {};
    return LoadFileToStr(path);
  }
  std::array<bool, 171> keptStars{};
};

TEST_F(SkyDocuments, StarListOpensStepsAndCloses) {
  Open("Liste_des_etoiles_fixes1");
  TThemesList& list = window->Windows();
  const TRecTheme& rec = list.Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("StarsList"));
  EXPECT_EQ(rec.ObjectSlot, int(SlotBrowseFixedStars));
  auto* doc = static_cast<TBrowseFixedStars*>(rec.Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(doc->Chart(), list.ChartWinAt(0)->Event.get());
  // One row a record under the header, each naming its star by its lookup name.
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('starstable')")));
  EXPECT_EQ(PageRows(QStringLiteral("#starstable tbody tr")), int(doc->Records.size()));
  for (const TFixedStar& s : doc->Records) EXPECT_FALSE(s.LookupName.isEmpty());

  // A day later by the page's step: the chart of the document moves, Anne's does not.
  const double before = doc->Event->Chart.Date.GetTrueJulDay();
  const double anne = list.ChartWinAt(0)->Event->Chart.Date.Jjulien();
  PageCommand(QStringLiteral("changestarsdate=%1").arg(before + 1, 0, 'f', 6));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(doc->Event->Chart.Date.GetTrueJulDay() - before - 1) < 1e-6; }, 60000));
  EXPECT_NEAR(doc->Event->Chart.Date.Jjulien() - list.ChartWinAt(0)->Event->Chart.Date.Jjulien(), 1.0, 1.0 / 24);
  EXPECT_EQ(list.ChartWinAt(0)->Event->Chart.Date.Jjulien(), anne);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("Math.abs(jdSpin - %1) < 1e-6").arg(before + 1, 0, 'f', 6)));
  // A moment that is no number changes nothing.
  PageCommand(QStringLiteral("changestarsdate=abc"));
  QTest::qWait(100);
  EXPECT_NEAR(doc->Event->Chart.Date.GetTrueJulDay(), before + 1, 1e-6);

  // Asked again for the same chart, the open window comes back.
  window->ActivateDocTab(0);
  Item("Liste_des_etoiles_fixes1")->trigger();
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  const QStringList own = doc->OwnFiles();
  PageCommand(QStringLiteral("close"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 1; }, 60000));
  for (const QString& f : own) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(SkyDocuments, FullListShowsTheWholeCatalogue) {
  Open("Liste_de_toutes_les_etoiles_fixes1");
  const TRecTheme& rec = window->Windows().Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("FullStarList"));
  auto* doc = static_cast<TBrowseFixedStars*>(rec.Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_GT(doc->Records.size(), 100u);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('starstable')")));
  EXPECT_EQ(PageRows(QStringLiteral("#starstable tbody tr")), int(doc->Records.size()));

  // The readings of the whole catalogue: every star has its own, under its heading; a star
  // with no reading (one the catalogue does not hold) is left out.
  const size_t stars = doc->Records.size();
  TFixedStar lost = doc->Records.front();
  lost.Name = QStringLiteral("Étoile perdue");
  lost.LookupName = QStringLiteral("zzNone");
  doc->Records.push_back(lost);
  const QString page = ReadingsPage();
  doc->Records.pop_back();
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(page.count(QStringLiteral("<h2>")), int(stars) + 1);  // the list's heading, then one a star
  EXPECT_FALSE(page.contains(QStringLiteral("perdue")));
  // Accented names too (the readings are keyed without accents).
  for (const char* name : {"Aldebaran", "Algol", "Régulus", "Véga"})
    EXPECT_TRUE(page.contains(HtmlH2(QString::fromUtf8(name)).trimmed())) << name;
}

// The chart's list reads each star once, though a star listed for a contact and for its
// risings has several rows.
TEST_F(SkyDocuments, StarReadingsOfTheChartList) {
  Open("Liste_des_etoiles_fixes1");
  auto* doc = static_cast<TBrowseFixedStars*>(window->Windows().Record(1).Object);
  ASSERT_NE(doc, nullptr);
  QStringList stars;
  for (const TFixedStar& s : doc->Records)
    if (!stars.contains(s.LookupName)) stars << s.LookupName;
  ASSERT_FALSE(stars.isEmpty());
  const QString page = ReadingsPage();
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(page.count(QStringLiteral("<h2>")), int(stars.size()) + 1);
}

TEST_F(SkyDocuments, NoStarChosenSaysSo) {
  Vars.StarsUsed.fill(false);
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  const size_t before = boxes->requests.size();
  OpenFixedStars(QStringLiteral("Stars"), false);
  ASSERT_EQ(boxes->requests.size(), before + 1);
  EXPECT_EQ(boxes->requests.back().message, GetResText(QStringLiteral("CantCalutateStars")));
  EXPECT_EQ(window->Windows().Count(), 1);
}

// Risings of Anne's day: the one-hour limit and its check box, then two windows of
// different dates, each printing its own page.
TEST_F(SkyDocuments, RisingsLimitAndTwoWindowsPrintTheirOwnPages) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  Open("Leverset1");
  TThemesList& list = window->Windows();
  EXPECT_EQ(list.Record(1).KindName, QStringLiteral("RisePlanes"));
  auto* first = static_cast<TLevers*>(list.Record(1).Object);
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->Events.empty());
  const double jd = first->Event->Chart.Date.Jjulien();
  int near = 0;
  for (const TRiseSetRow& r : first->Events) near += std::abs(r.EventJulDay - jd) <= 0.04166667 ? 1 : 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return PageRows(QStringLiteral("#leverstable tr")) == near + 1; }, 60000));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('limit').checked === true")));
  PageCommand(QStringLiteral("checkbox=false"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return PageRows(QStringLiteral("#leverstable tr")) == int(first->Events.size()) + 1; }, 60000));
  // The tab keeps its frame page.
  EXPECT_EQ(list.Record(1).PageUrl.isEmpty() ? QString() : QFileInfo(FileUrlToPath(list.Record(1).PageUrl)).fileName(),
            QFileInfo(first->FramePage).fileName());

  // A second chart, a year later: its own window.
  window->ActivateDocTab(0);
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), kAnneJd + 365.25)));
  const int charts = list.Count();
  Open("Leverset1", charts + 1);
  auto* second = static_cast<TLevers*>(list.Record(list.GetCurrentIndex()).Object);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  const QString secondDate = second->Events.front().DateTimeText.left(10);
  const QString firstDate = first->Events.front().DateTimeText.left(10);
  ASSERT_NE(firstDate, secondDate);

  PageCommand(QStringLiteral("print"));
  const QString printedSecond = PrintTo(dir.filePath(QStringLiteral("second.pdf")));
  EXPECT_TRUE(printedSecond.contains(QStringLiteral("Bruno"))) << printedSecond.left(300).toStdString();
  EXPECT_FALSE(printedSecond.contains(QStringLiteral("Anne")));
  // The first window's printed page is its own contents page, of its own chart.
  const QString firstPage = LoadFileToStr(first->ContentsFile);
  EXPECT_TRUE(firstPage.contains(QStringLiteral("Anne")));
  EXPECT_FALSE(firstPage.contains(QStringLiteral("Bruno")));
  EXPECT_NE(first->ContentsFile, second->ContentsFile);
}

TEST_F(SkyDocuments, StarRisingsOpen) {
  Open("Leveretcoucherdestoiles1");
  const TRecTheme& rec = window->Windows().Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("RiseStars"));
  auto* doc = static_cast<TLevers*>(rec.Object);
  ASSERT_NE(doc, nullptr);
  // Twenty stars, up to four events each over the day.
  EXPECT_GT(doc->Events.size(), 40u);
  PageCommand(QStringLiteral("checkbox=false"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return PageRows(QStringLiteral("#leverstable tr")) == int(doc->Events.size()) + 1; }, 60000));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.querySelector('#leverstable a').getAttribute('href').indexOf('msg stars ') === 0")));
}

// The year asked by the menu command: `year` typed into its box and accepted.
void AnswerYear(int year) {
  WhenModal<TDlgSaisieAnnee>([year](TDlgSaisieAnnee* dlg) {
    dlg->Edit1->setValue(year);
    dlg->accept();
  });
}

// The eclipses of 2024 from the menu: the list, a solar row's map, the next year, and an
// eclipse's chart opened by its button.
TEST_F(SkyDocuments, EclipsesOpenStepAndOpenTheirChart) {
  AnswerYear(2024);
  Open("EclipsesdeSoleiletdeLune1");
  TThemesList& list = window->Windows();
  const TRecTheme& rec = list.Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("Eclipses"));
  auto* doc = static_cast<TEclipses*>(rec.Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Year, 2024);
  // swetest -solecl / -lunecl: two solar and two lunar eclipses in 2024.
  ASSERT_EQ(doc->Eclipses.size(), 4u);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#ecltable tr').length === 5")));
  // A solar row drawn on the map: a new picture under the list.
  PageCommand(QStringLiteral("1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc->MapFile.contains(QLatin1String("_map_i")); }, 60000));
  EXPECT_TRUE(QFileInfo::exists(LangResPath(doc->MapFile)));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('mapimage').src.indexOf(%1) >= 0")
                                   .arg(JsStringLiteral(doc->MapFile))));
  // The map at its size on screen and the page's background named by its full address.
  const QString size = QStringLiteral("'%1x%2'").arg(ScaleToScreen(207, false)).arg(ScaleToScreen(121, false));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("(function(){var m=document.getElementById('mapimage');"
                                              "return m.getAttribute('width')+'x'+m.getAttribute('height') === %1;})()")
                                   .arg(size)));
  const QString written = LoadFileToStr(doc->PageFile);
  EXPECT_FALSE(written.contains(QLatin1String("<!--width")));
  EXPECT_TRUE(written.contains(QStringLiteral("url(\"%1fblanc.jpg\")").arg(LanguageFolderUrl())));

  // Another place: the place line names it, the magnitudes stay those of the chart's place.
  std::vector<double> magnitudes;
  for (const TRecEclipse& e : doc->Eclipses) magnitudes.push_back(e.Magnitude);
  ChooseTown(QStringLiteral("Marseille"));
  PageCommand(QStringLiteral("change-city-eclipses"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc->Place.CityName.startsWith(QLatin1String("Marseille")); }, 60000));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('ecllieu').innerText.indexOf('Marseille') >= 0")));
  for (size_t i = 0; i < magnitudes.size(); ++i) EXPECT_EQ(doc->Eclipses[i].Magnitude, magnitudes[i]) << i;

  // The next year, in the same tab.
  PageCommand(QStringLiteral("e_inc"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc->Year == 2025; }, 60000));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('ecltable').innerText.indexOf('2025') >= 0")));
  EXPECT_EQ(list.Count(), 2);
  // The chart of the first eclipse of 2025 (the total lunar eclipse of 14 March lists after
  // the solar ones: the first row is the partial solar eclipse of 29 March).
  PageCommand(QStringLiteral("CallChart0"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 3; }, 60000));
  const TAstroEvent* opened = list.GetChartEvent(list.GetCurrentIndex());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Chart.Kind, 170);
  EXPECT_NEAR(opened->Chart.Date.Jjulien(), doc->Eclipses[0].Maximum, 1.0 / 1440);
  // At the place chosen.
  EXPECT_TRUE(opened->Chart.Date.Place.CityName.startsWith(QLatin1String("Marseille")));
}

// The eclipses of 2026 and 2027 at Paris as the page shows them: the total solar eclipse
// of 12 August 2026 clicked, its legend says where it is greatest and when its central
// line runs (swetest -solecl -b1.8.2026: greatest 65°09'55" N 25°06'17" W; central line
// 17:00 to 18:32 UT); the total lunar eclipse of 3 March 2026 is not seen from Paris
// (swetest -lunecl -local finds none there); the penumbral eclipse of 20 February 2027
// shows its penumbral magnitude (swetest -lunecl -local -b1.1.2027: 0.0000/0.9266),
// labelled.
TEST_F(SkyDocuments, EclipsesSayWhatTheyShow) {
  AnswerYear(2026);
  Open("EclipsesdeSoleiletdeLune1");
  auto* doc = static_cast<TEclipses*>(window->Windows().Record(1).Object);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#ecltable tr').length > 1")));
  int august = -1;
  for (size_t i = 0; i < doc->Eclipses.size(); ++i)
    if (doc->Eclipses[i].Kind == 0 && std::abs(doc->Eclipses[i].Maximum - 2461265.240269) < 0.001) august = int(i);
  ASSERT_GE(august, 0);
  PageCommand(QString::number(august));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('legend').innerText.indexOf(%1) >= 0")
                                   .arg(JsStringLiteral(QStringLiteral("ligne centrale de 17:00 à 18:32 (TU)")))));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('legend').innerText.indexOf(%1) >= 0")
                                   .arg(JsStringLiteral(QString::fromUtf8("plus grande éclipse en 65°10’ N 25°06’ W")))));
  const QString table2026 = PageText(Page(), QStringLiteral("#ecltable"));
  EXPECT_TRUE(table2026.contains(QStringLiteral("non visible"))) << table2026.toStdString();
  EXPECT_FALSE(table2026.contains(QStringLiteral("60’")));

  PageCommand(QStringLiteral("e_inc"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc->Year == 2027; }, 60000));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('ecltable').innerText.indexOf('2027') >= 0")));
  int february = -1;
  for (size_t i = 0; i < doc->Eclipses.size(); ++i)
    if (doc->Eclipses[i].Kind == 1 && std::abs(doc->Eclipses[i].Maximum - 2461457.467278) < 0.001) february = int(i);
  ASSERT_GE(february, 0);
  const QString magnitude = QString::number(doc->Eclipses[size_t(february)].Magnitude, 'g', 5);
  EXPECT_NEAR(doc->Eclipses[size_t(february)].Magnitude, 0.9266, 0.0005);
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('ecltable').innerText.indexOf(%1) >= 0")
                                   .arg(JsStringLiteral(magnitude + QString::fromUtf8(" (pénombre)")))));
}

// The progressed lunation cycle of Anne's chart around 2026: twelve phases, each
// opening the progressed chart of its moment.
TEST_F(SkyDocuments, LunationCycleOpensAPhaseChart) {
  AnswerYear(2026);
  Open("Cycledelalunaison1");
  TThemesList& list = window->Windows();
  EXPECT_EQ(list.Record(1).KindName, QStringLiteral("PhaseLunaison"));
  auto* doc = static_cast<TDlgPhaseLunaison*>(list.Record(1).Object);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Phases.size(), 13u);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#phases a').length === 12")));
  PageCommand(QStringLiteral("Call_3"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 3; }, 60000));
  const TAstroEvent* opened = list.GetChartEvent(list.GetCurrentIndex());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Chart.Kind, 153);
  // The first quarter: the progressed Moon 90° ahead of the progressed Sun.
  const double elongation = std::remainder(opened->Chart.Points[1].Longitude - opened->Chart.Points[0].Longitude, 360.0);
  EXPECT_NEAR(elongation, 90.0, 0.01);
}

// The trutine of Anne's chart: its candidates listed, another gestation range, and a
// corrected birth chart opened.
TEST_F(SkyDocuments, TrutineListsAndOpensACorrectedChart) {
  Open("TrutinedHerms1");
  TThemesList& list = window->Windows();
  EXPECT_EQ(list.Record(1).KindName, QStringLiteral("Trutine"));
  auto* doc = static_cast<TTrutine*>(list.Record(1).Object);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('combotrutine')")));
  PageCommand(QStringLiteral("combotrutine=4"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc->RangeSelection == 4; }, 60000));
  PageCommand(QStringLiteral("combotrutine=x"));
  QTest::qWait(50);
  EXPECT_EQ(doc->RangeSelection, 4);
  if (doc->Candidates.empty()) GTEST_SKIP() << "no candidate for this chart";
  PageCommand(QStringLiteral("OpenCorrect_0"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 3; }, 60000));
  const TAstroEvent* opened = list.GetChartEvent(list.GetCurrentIndex());
  ASSERT_NE(opened, nullptr);
  EXPECT_NEAR(opened->Chart.Date.GetTrueJulDay(), doc->Candidates[0].CorrectedBirth, 1e-6);
}

// The star list, the eclipses, the trutine and the lunation cycle each print their own
// page: Anne's name or the year asked in the printed text.
TEST_F(SkyDocuments, FourDocumentsPrintTheirPages) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  struct TCase {
    const char* item;
    int year;  // asked by the menu command; 0 none
    const char* words;
  };
  const TCase cases[] = {{"Liste_des_etoiles_fixes1", 0, "Anne"},
                         {"EclipsesdeSoleiletdeLune1", 2024, "2024"},
                         {"TrutinedHerms1", 0, "Anne"},
                         {"Cycledelalunaison1", 2026, "Anne"}};
  int windows = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.item);
    window->ActivateDocTab(0);
    if (c.year) AnswerYear(c.year);
    Open(c.item, ++windows);
    ASSERT_FALSE(HasFatalFailure());
    // The print window of the document before is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AnyPrintWindow() == nullptr; }, 60000));
    PageCommand(QStringLiteral("print"));
    const QString text = PrintTo(dir.filePath(QLatin1String(c.item) + QStringLiteral(".pdf")));
    EXPECT_TRUE(text.contains(QLatin1String(c.words))) << text.left(300).toStdString();
  }
}

// The English edition: the star list and the eclipses speak English.
class SkyDocumentsEnglish : public SkyDocuments {
protected:
  void SetUp() override {
    english = true;
    SkyDocuments::SetUp();
  }
};

TEST_F(SkyDocumentsEnglish, StarListAndEclipsesInEnglish) {
  Open("Liste_des_etoiles_fixes1");
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelector('#starstable thead').innerText.indexOf('Right ascension') >= 0")));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('cmdprint').innerText === 'Print'")));
  window->ActivateDocTab(0);
  AnswerYear(2024);
  Open("EclipsesdeSoleiletdeLune1", 3);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('ecltable').innerText.indexOf('Solar eclipse') >= 0")));
}

}  // namespace
