// The midpoint trees, the planetary chains, the declination graph and the reading window
// as the astrologer opens them beside Anne's chart, offscreen: each opens in a tab of
// its own (and comes to the front when asked again), answers its page's commands, and
// closes leaving the other pages' files.
// The declination graph is checked against swetest: swetest -bj2441024.75 -ut
// -p0123456789 -fPad gives each body's right ascension and declination in degrees; the
// chart's agree within 0.01°, and each glyph sits where the band's formula puts it
// (x = (360 - RA) e - 120 e - c, wrapped by the band's width less 30 e; y = d - D f,
// less 8 pixels for the glyph), within one pixel.
#include "anne_window.h"
#include "chart/ChartRulers.h"
#include "ephemerides/MidPointTrees.h"
#include "ephemerides/PlanetaryChains.h"
#include "ephemerides/gui/DrawAstronomicalEphemeris.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/WinInterp.h"
#include "page_wait.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/ZipArchive.h"
#include "printing/gui/HtmlPrinterObject.h"

#include "../printing_gui/fake_mail_program.h"
#include "../shared/pdf_text.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ChartDocuments : public TAnneWindowTest {
protected:
  void PageCommand(const QString& command) {
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  TWindowObject* Open(const char* item, int count) {
    QAction* a = Item(item);
    EXPECT_NE(a, nullptr) << item;
    if (!a) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000)) << item;
    a->trigger();
    if (!QTest::qWaitFor([&] { return window->Windows().Count() == count; }, 60000)) return nullptr;
    return window->Windows().Record(window->Windows().GetCurrentIndex()).Object;
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
};

TEST_F(ChartDocuments, MidpointTreesOpenOnceAndFollowTheOrb) {
  const double keptOrb = Vars.OrbeConfigurations;
  auto* trees = dynamic_cast<TMidPointTrees*>(Open("Arbredemipoints1", 2));
  ASSERT_NE(trees, nullptr);
  EXPECT_EQ(window->Windows().Record(1).KindName, QStringLiteral("MidPointsTree"));
  // The frame loads the trees: one table per point.
  const QString count = QStringLiteral(
      "(function(){var f=document.getElementById('trees'); var d=f && f.contentDocument;"
      " return d ? d.querySelectorAll('td[style*=\"degrad-1.jpg\"]').length : -1;})()");
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const auto n = Page()->RunScriptAndWait(count);
    return n && n->toInt() == trees->PointCount;
  }, 60000));
  // A new orb writes new trees into the frame and stays in the settings.
  const QString before = trees->TreesFile;
  PageCommand(QStringLiteral("orbeconfiguration=2.5"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return trees->TreesFile != before; }, 60000));
  EXPECT_DOUBLE_EQ(Vars.OrbeConfigurations, 2.5);
  // Asked again on the same chart: the open window comes to the front.
  window->ActivateDocTab(0);
  Item("Arbredemipoints1")->trigger();
  QTest::qWait(200);
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 1);
  Vars.OrbeConfigurations = keptOrb;
}

TEST_F(ChartDocuments, ChainsOpenTheirExplanationsAndIgnoreBadLinks) {
  auto* chains = dynamic_cast<TDocPlanetaryChains*>(Open("Chanesplantaires1", 2));
  ASSERT_NE(chains, nullptr);
  EXPECT_EQ(window->Windows().Record(1).KindName, QStringLiteral("Rulers"));
  EXPECT_EQ(chains->ChainNumber, 0);
  for (int k = 0; k < 7; ++k) EXPECT_LT(chains->Slots[size_t(k)].Planet, 10) << k;
  // The seven planets' cells and twelve houses are filled: no placeholder is left.
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('td.slot a').length === 7")));
  const QString page = LoadFileToStr(chains->RegisteredPage());
  EXPECT_FALSE(page.contains(QStringLiteral("<M1>")));
  EXPECT_FALSE(page.contains(QStringLiteral("<!--M1-->")));
  struct TCase {
    const char* command;
    int number;  // ChainNumber afterwards
  };
  const TCase cases[] = {{"openchain_3", 3},   {"open_chain_5", 5}, {"openchain_", 5},
                         {"open_chain_x", 5},  {"openchain_103", 103}, {"openchain_99", 103}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(chains->HandleCommand(QLatin1String(c.command)));
    EXPECT_EQ(chains->ChainNumber, c.number);
  }
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('explain').src.indexOf('help/3004.htm') >= 0")));
}

TEST_F(ChartDocuments, DeclinationGraphAgreesWithSwetestAndTwoWindowsPrintTheirOwnPictures) {
  TAstroEvent* chart = window->Windows().GetChartEvent(-1);
  ASSERT_NE(chart, nullptr);
  const QString out = SwetestOutput({QStringLiteral("-bj%1").arg(chart->Chart.Date.Jjulien(), 0, 'f', 8),
                                     QStringLiteral("-ut"), QStringLiteral("-p0123456789"), QStringLiteral("-fad")});
  const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 10);
  std::unique_ptr<TDrawAstronomicalEphemeris> first = TDrawAstronomicalEphemeris::Create(*chart, QStringLiteral("D1"), 1200);
  std::unique_ptr<TDrawAstronomicalEphemeris> second = TDrawAstronomicalEphemeris::Create(*chart, QStringLiteral("D2"), 1801);
  ASSERT_TRUE(first && second);
  // Mode 1 (up to 1200 pixels) and mode 4 (above 1800).
  const struct {
    double d, c, f, e;
  } mode1{151, 320, 2.85, 890.0 / 360.0};
  const QImage band(LangResPath(QStringLiteral("images/decl1000.jpg")));
  ASSERT_FALSE(band.isNull());
  EXPECT_EQ(band.width(), 964);
  for (int p = 0; p <= 9; ++p) {
    SCOPED_TRACE(p);
    const QStringList v = lines[p].simplified().split(u' ');
    ASSERT_EQ(v.size(), 2);
    const double ra = v[0].toDouble(), dec = v[1].toDouble();
    EXPECT_NEAR(chart->Chart.Points[size_t(p)].RightAscension, ra, 0.01);
    EXPECT_NEAR(chart->Chart.Points[size_t(p)].Declination, dec, 0.01);
    double x = (360 - ra) * mode1.e - 120 * mode1.e - mode1.c;
    if (x < 0) x += band.width() - 30 * mode1.e;
    const double y = mode1.d - dec * mode1.f - 8;
    bool plotted = false;
    for (const auto& [point, at] : first->Plotted)
      if (point == p) {
        plotted = true;
        EXPECT_NEAR(at.x(), x, 1.0);
        EXPECT_NEAR(at.y(), y, 1.0);
      }
    EXPECT_EQ(plotted, IsPointActive(p));
  }
  // A point at right ascension 0 in mode 1 falls at 273.3; the band limits.
  EXPECT_NEAR(DeclGraphPoint(DeclBandForWidth(1000), 0, 0, 964).x(), 273.3, 0.05);
  EXPECT_EQ(DeclBandForWidth(1200).Mode, 1);
  EXPECT_EQ(DeclBandForWidth(1201).Mode, 2);
  EXPECT_EQ(DeclBandForWidth(1800).Mode, 3);
  EXPECT_EQ(DeclBandForWidth(1801).Mode, 4);
  // Each window prints its own picture, turned a quarter turn.
  EXPECT_NE(first->PrintImageFile, second->PrintImageFile);
  const QImage one(first->PrintImageFile), two(second->PrintImageFile);
  ASSERT_FALSE(one.isNull() || two.isNull());
  EXPECT_EQ(one.height(), QImage(first->ImageFile).width());
  EXPECT_NE(one.size(), two.size());
  EXPECT_TRUE(LoadFileToStr(first->PrintFile).contains(QFileInfo(first->PrintImageFile).fileName()));
  EXPECT_TRUE(LoadFileToStr(second->PrintFile).contains(QFileInfo(second->PrintImageFile).fileName()));
  // The table lists the right ascension of the Sun in hours.
  EXPECT_TRUE(LoadFileToStr(first->RegisteredPage()).contains(GetResText(QStringLiteral("ar_"))));
  const QString firstPicture = first->ImageFile;
  first.reset();
  EXPECT_FALSE(QFileInfo::exists(firstPicture));
  EXPECT_TRUE(QFileInfo::exists(second->PrintImageFile));
}

TEST_F(ChartDocuments, DeclinationGraphOpensFromItsMenu) {
  auto* graph = dynamic_cast<TDrawAstronomicalEphemeris*>(Open("Declinaisons2", 2));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(window->Windows().Record(1).KindName, QStringLiteral("AstronomicalFM"));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("(function(){var i=document.querySelector('#graph img');"
                                              " return !!i && i.complete && i.naturalWidth > 0;})()")));
}

// A reading by message: a tab; a bad link taken and ignored (the window's rules on its
// links: tests/texts_gui/reading_window_test.cpp); closing it leaves another page's print
// files.
TEST_F(ChartDocuments, ReadingWindowLinksAndClosing) {
  const QString other = LangResPath(QStringLiteral("__TempFile___print_other.htm"));
  ASSERT_TRUE(SaveStrToFile(other, QStringLiteral("<p>another page</p>")));
  const QString reading = LangResPath(QStringLiteral("__TempFile___print_reading.htm"));
  ASSERT_TRUE(SaveStrToFile(reading, QStringLiteral("<h2>Lecture</h2><p id=\"r\">texte</p>")));
  SendToMain(WM_OPENINTERPFILE, QStringLiteral("Lecture"), PathToFileUrl(reading));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  auto* doc = dynamic_cast<TDocumentHtml*>(window->Windows().Record(1).Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(window->Windows().Record(1).KindName, QStringLiteral("Interpretations"));
  // A bad synastry link is taken and does nothing.
  EXPECT_TRUE(doc->HandleCommand(QStringLiteral("file:///x/aspects-3")));
  PageCommand(QStringLiteral("close"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
  EXPECT_TRUE(QFileInfo::exists(other));
  QFile::remove(other);
  QFile::remove(reading);
}

// The readings of the interpretation menu open in the reading window: a link naming the
// navamsa draws the chart's navamsa wheel beside the page, as the window's rules say, and
// the window is the one the main window's message opens (kind "Interpretations").
TEST_F(ChartDocuments, ReadingCommandsOpenTheReadingWindow) {
  const QString wheel = LangResPath(QStringLiteral("__TempFile___FnameDcChart.jpg"));
  QFile::remove(wheel);
  auto* doc = dynamic_cast<TDocumentHtml*>(Open("Interprtationtexte1", 2));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(window->Windows().Record(1).KindName, QStringLiteral("Interpretations"));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('content') && "
                                              "document.getElementById('content').innerText.length > 200")));
  doc->HandleCommand(QStringLiteral("file:///x/") + DivChartAbbrev(9));
  ASSERT_TRUE(QFileInfo::exists(wheel));
  QImage drawn;
  EXPECT_TRUE(drawn.load(wheel));
  EXPECT_GT(drawn.width(), 50);
  QFile::remove(wheel);
  PageCommand(QStringLiteral("close"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
}

// The reading window's tool bar prints a calendar page on its copy without backgrounds,
// and mails a copy of the page after asking "Zip ?": one archive on Yes, the files
// themselves on No.
TEST_F(ChartDocuments, ReadingWindowPrintsAndMailsAsAsked) {
  const QString reading = LangResPath(QStringLiteral("__TempFile___calendrier90_1.htm"));
  ASSERT_TRUE(SaveStrToFile(reading, QStringLiteral("<html><head><title>Lune</title></head>"
                                                    "<body background=\"../ressources/fondastuces.jpg\">"
                                                    "<h2>Calendrier</h2><p>Nouvelle lune</p></body></html>")));
  SendToMain(WM_OPENINTERPFILE, QStringLiteral("Calendrier"), PathToFileUrl(reading));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));

  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    const QString pdf = dir.filePath(QStringLiteral("lune.pdf"));
    AnswerPdfDialog(pdf);
    PageCommand(QStringLiteral("_print_"));
    THtmlPrinterObject* printer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (printer = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000));
    EXPECT_EQ(printer->PageFile(), LangResPath(QStringLiteral("__TempFile___Print_file.htm")));
    EXPECT_TRUE(printer->Header().isEmpty());
    QSignalSpy printed(printer, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    printer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  for (const int answer : {mrYes, mrNo}) {
    SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
    FakeMailProgram mail(0);
    boxes->requests.clear();
    boxes->questionAnswers = {answer};
    PageCommand(QStringLiteral("send_mail"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mail.Arguments().isEmpty(); }, 60000));
    ASSERT_FALSE(boxes->requests.empty());
    EXPECT_EQ(boxes->requests[0].message, QStringLiteral("Zip ?"));
    const QStringList args = mail.Arguments();
    QStringList attached;
    for (int i = 0; i + 1 < args.size(); ++i)
      if (args[i] == QLatin1String("--attach")) attached << args[i + 1];
    ASSERT_FALSE(attached.isEmpty()) << qPrintable(args.join(' '));
    EXPECT_TRUE(args.contains(QStringLiteral("Calendrier"))) << qPrintable(args.join(' '));
    if (answer == mrYes) {
      ASSERT_EQ(attached.size(), 1);
      std::vector<TZipEntry> entries;
      ASSERT_TRUE(ReadZipArchive(attached[0], entries));
      QString page;
      for (const TZipEntry& e : entries)
        if (e.name.endsWith(QLatin1String(".htm"))) page = QString::fromUtf8(e.data);
      EXPECT_TRUE(page.contains(QLatin1String("Nouvelle lune")));
    } else {
      EXPECT_TRUE(attached.filter(QRegularExpression(QStringLiteral("\\.zip$"))).isEmpty()) << qPrintable(attached.join(' '));
      const QStringList pages = attached.filter(QRegularExpression(QStringLiteral("\\.htm$")));
      ASSERT_EQ(pages.size(), 1) << qPrintable(attached.join(' '));
      EXPECT_TRUE(LoadFileToStr(pages[0]).contains(QLatin1String("Nouvelle lune")));
      EXPECT_NE(pages[0], reading);
    }
  }
  PageCommand(QStringLiteral("close"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, 60000));
  QFile::remove(reading);
}

// The English edition: each of the five documents opens with its own words.
class ChartDocumentsEnglish : public ChartDocuments {
protected:
  void SetUp() override {
    english = true;
    ChartDocuments::SetUp();
  }
};

TEST_F(ChartDocumentsEnglish, FiveDocumentsOpenInEnglish) {
  struct TCase {
    const char* item;
    const char* words;
  };
  const TCase cases[] = {{"Tableaudesaspects1", "Houses"},       {"Tableaudesdistances1", "Print"},
                         {"Arbredemipoints1", "Midpoint orb"},   {"Chanesplantaires1", "The chains of rulership"},
                         {"Declinaisons2", "Right ascension"}};
  int count = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.item);
    window->ActivateDocTab(0);
    ASSERT_NE(Open(c.item, ++count), nullptr);
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.body.innerText.indexOf(%1) >= 0")
                                     .arg(QLatin1Char('\'') + QLatin1String(c.words) + QLatin1Char('\''))));
  }
}

}  // namespace
