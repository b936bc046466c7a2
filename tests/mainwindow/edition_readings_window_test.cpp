// The readings as a user meets them, offscreen in the real main window, read back from the
// page: a woman's birth chart (her first name begins with a vowel) opened from a file, its
// transit chart and its solar return cast from the menus, then "Interpréter le transit",
// "Interpréter les transits importants" and both return readings. Every aspect paragraph
// of a transit reading speaks of the transit, every one of a return reading of the return;
// her natal portrait, read whole in French, passes the texts scan (tests/shared/edition_scan.h).
#include "anne_window.h"

#include "../shared/graded_bodies.h"
#include "../shared/edition_scan.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "chart/ChartRulers.h"
#include "foundation/Language.h"
#include "platform/gui/BrowserPage.h"
#include "texts/InterpBase.h"
#include "foundation/Names.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using edition_scan::TTextScan;
using edition_scan::TWordLists;

class EditionReadingsWindowTest : public TStartedWindowTest {
 protected:
  // Emma, a woman, born at Anne's moment at the edition's default place.
  void OpenEmma() {
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Emma Durand"), kAnneJd, std::nullopt, 1, QStringLiteral("Emma"))));
    ASSERT_EQ(window->Windows().Count(), 1);
  }
  void Trigger(const char* name) {
    QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // Opens the reading of `item` on the chart of tab `tab` and answers its paragraphs as
  // the page shows them.
  QStringList Reading(int tab, const char* item) {
    TThemesList& list = window->Windows();
    window->ActivateDocTab(tab);
    list.SetCurrentIndex(tab);
    const int before = list.Count();
    Trigger(item);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.Count() == before + 1; }, 60000)) << item;
    TBrowserPage* page = window->CurrentBrowser()->Page();
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.body && document.body.innerText.length > 500"))) << item;
    const auto v = page->RunScriptAndWait(
        QStringLiteral("Array.from(document.querySelectorAll('p')).map(function(e){return e.innerText;}).join('\\n')"),
        60000);
    QStringList paragraphs;
    for (const QString& p : (v ? v->toString() : QString()).split(u'\n', Qt::SkipEmptyParts))
      if (!p.trimmed().isEmpty()) paragraphs << p.simplified();
    return paragraphs;
  }
  // The aspect paragraphs among `paragraphs`: those the derived charts' pair texts open.
  QStringList AspectParagraphs(const QStringList& paragraphs) {
    const QStringList verbs = english ? QStringList{QStringLiteral(" joins "), QStringLiteral(" puts ")}
                                      : QStringList{QStringLiteral(" relie avec aisance "), QStringLiteral(" met en tension ")};
    QStringList out;
    for (const QString& p : paragraphs)
      for (const QString& v : verbs)
        if (p.contains(v)) {
          out << p;
          break;
        }
    return out;
  }
};

class EditionReadingsWindowEnglishTest : public EditionReadingsWindowTest {
 protected:
  EditionReadingsWindowEnglishTest() { english = true; }
};

// Transits over Emma's chart cast from the menu, both transit readings read back.
void CheckTransitReadings(EditionReadingsWindowTest& t, bool english, const std::function<QStringList(int, const char*)>& reading,
                          const std::function<QStringList(const QStringList&)>& aspects) {
  const QString subject = english ? QStringLiteral("The transit ") : QStringLiteral("Le transit ");
  int seen = 0;
  for (const char* item : {"Interprterletransit1", "Interprterlestransitsimportants1"}) {
    const QStringList paragraphs = reading(1, item);
    EXPECT_GT(paragraphs.size(), 5) << item;
    for (const QString& p : paragraphs)
      EXPECT_FALSE(p.contains(QStringLiteral("La révolution")) || p.contains(QStringLiteral("The return ")) ||
                   p.contains(QStringLiteral("cette révolution")) || p.contains(QStringLiteral("this return")))
          << item << ": " << qPrintable(p);
    for (const QString& p : aspects(paragraphs)) {
      ++seen;
      EXPECT_TRUE(p.contains(subject)) << item << ": " << qPrintable(p);
    }
  }
  EXPECT_GE(seen, 1) << "no aspect paragraph in the transit readings";
}

TEST_F(EditionReadingsWindowTest, TransitReadingsSpeakOfTheTransit) {
  ASSERT_NO_FATAL_FAILURE(OpenEmma());
  // The transit chart asks for its moment; the moment offered is taken as it stands.
  AcceptNextModal();
  Trigger("Thmehorairedpendantdomnatale1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 30000));
  ASSERT_EQ(window->Windows().GetChartEvent(1)->GetChartKind(), 106);
  CheckTransitReadings(
      *this, english, [&](int tab, const char* item) { return Reading(tab, item); },
      [&](const QStringList& p) { return AspectParagraphs(p); });
}

TEST_F(EditionReadingsWindowEnglishTest, TransitReadingsSpeakOfTheTransit) {
  ASSERT_NO_FATAL_FAILURE(OpenEmma());
  AcceptNextModal();
  Trigger("Thmehorairedpendantdomnatale1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 30000));
  CheckTransitReadings(
      *this, english, [&](int tab, const char* item) { return Reading(tab, item); },
      [&](const QStringList& p) { return AspectParagraphs(p); });
}

// Emma's solar return cast from the menu, both return readings read back: their aspect
// paragraphs speak of the return, and no line of them of a transit.
TEST_F(EditionReadingsWindowTest, ReturnReadingsSpeakOfTheReturn) {
  ASSERT_NO_FATAL_FAILURE(OpenEmma());
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<TDlgDateNewThm1*>(QApplication::activeModalWidget())) dialog->Button1->click();
  });
  Trigger("Rvolutionsolaire3");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 30000));
  ASSERT_TRUE(IsSolarReturn(*window->Windows().GetChartEvent(1)));
  int seen = 0;
  for (const char* item : {"Interprterlarvolution1", "InterpreterRS"}) {
    const QStringList paragraphs = Reading(1, item);
    EXPECT_GT(paragraphs.size(), 5) << item;
    for (const QString& p : paragraphs)
      EXPECT_FALSE(p.contains(QStringLiteral("Le transit")) || p.contains(QStringLiteral("ce transit")))
          << item << ": " << qPrintable(p);
    for (const QString& p : AspectParagraphs(paragraphs)) {
      ++seen;
      EXPECT_TRUE(p.contains(QStringLiteral("La révolution "))) << item << ": " << qPrintable(p);
    }
  }
  EXPECT_GE(seen, 1) << "no aspect paragraph in the return readings";
}

// Her portrait, read whole as the page shows it, in French: every word French, every
// feminine form one that exists, "de" and "que" elided before her name.
TEST_F(EditionReadingsWindowTest, WomansPortraitReadWholeInFrench) {
  ASSERT_TRUE(TWordLists::Get().problem.isEmpty()) << qPrintable(TWordLists::Get().problem);
  ASSERT_NO_FATAL_FAILURE(OpenEmma());
  QStringList names = {QStringLiteral("Emma"), QStringLiteral("Durand")};
  names << Vars.VillePredefine.namecity.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
  TWordLists::Get().AcceptNames(names);
  const QStringList paragraphs = Reading(0, "Interprtationtexte1");
  ASSERT_GT(paragraphs.size(), 10);
  TTextScan scan;
  for (const QString& p : paragraphs) scan.Check(QStringLiteral("portrait"), edition_scan::French, p, false);
  EXPECT_TRUE(scan.Clean()) << scan.Count() << " faults:\n" << qPrintable(scan.Report());
  const QString whole = paragraphs.join(u'\n');
  EXPECT_TRUE(whole.contains(QStringLiteral("d'Emma"))) << "her name after \"de\"";
  EXPECT_FALSE(whole.contains(QStringLiteral("de Emma")));
  // Her texts are the feminine ones: where the planets that colour her Ascendant have a
  // text of each gender ("sérieuse" for "sérieux"), hers is on the page and his is not.
  int feminine = 0;
  for (int p = 0; p <= 12; ++p)
    for (const char* polarity : {"+", "-"}) {
      auto text = [&](int field) {
        return QTextDocumentFragment::fromHtml(QueryInterpretationText(QStringLiteral("dominantespla"), InterpPlanetKey(p),
                                                                       QString(), QString::fromLatin1(polarity), -1, field,
                                                                       QStringLiteral("Emma"), false))
            .toPlainText()
            .simplified();
      };
      const QString hers = text(0), his = text(1);
      if (hers.isEmpty() || hers == his) continue;
      EXPECT_FALSE(whole.contains(his)) << qPrintable(his);
      feminine += whole.contains(hers);
    }
  EXPECT_GE(feminine, 1) << "no text of the planets that colour her Ascendant in its feminine form";
}

// The astral geography reads each body's nature from the chart's planetary states, which
// grade the bodies of the chart against one another: a chart opened in the window has one
// "highly favourable" and one "badly afflicted" body, not twelve neutral ones.
TEST_F(EditionReadingsWindowTest, OpenedChartGradesItsBodies) {
  ASSERT_NO_FATAL_FAILURE(OpenEmma());
  const TAstroEvent& chart = *window->Windows().GetChartEvent(0);
  ExpectBodiesGradedAgainstOneAnother(chart);
}

}  // namespace
