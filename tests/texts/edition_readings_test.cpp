// The readings the program writes, read whole in each edition by the rules of
// tests/shared/edition_scan.h: for men's and women's charts whose first names begin with a
// vowel (where French elides, where feminine forms show), the natal readings (portrait,
// signs and houses, divisional charts, karmic, love life, lunar day, retrograde planets),
// the transit readings (ordinary and period pages), the return readings (the return read
// alone, its Indian reading, its synthesis over the birth chart) and the progressions.
// And the subject of the aspect paragraphs: a transit's speak of the transit, a
// return's of the return.
#include "analysis/Analyse.h"
#include "analysis/AspectTexts.h"
#include "calculators/CalcHoraire.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/FileUtils.h"
#include "foundation/AppSettings.h"
#include "foundation/TextCodec.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/InterpBase.h"
#include "texts/InterpDispatcher.h"
#include "texts/TextServices.h"

#include "../shared/edition_scan.h"
#include "readings_fixture.h"

#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

using edition_scan::English;
using edition_scan::French;
using edition_scan::TTextScan;
using edition_scan::TWordLists;

struct TPerson {
  const char* name;
  int sex;  // 0 a man, 1 a woman
  int year, month, day;
  double hour;  // UT
  const char* place;
  double latitude, longitude;
};

// Two women and two men, every first name beginning with a vowel.
const TPerson kPeople[] = {
    {"Emma Durand", 1, 1985, 3, 14, 8.5, "Lyon", 45.764, 4.8357},
    {"Yves Martin", 0, 1972, 7, 2, 22.25, "Paris", 48.8566, 2.3522},
    {"Isabelle Roux", 1, 1993, 11, 23, 15.75, "Bordeaux", 44.8378, -0.5792},
    {"Olivier Petit", 0, 1961, 5, 9, 4.0, "Lille", 50.6292, 3.0573},
};

class EditionReadingsTest : public TReadingsTest {
 protected:
  void SetUp() override {
    TReadingsTest::SetUp();
    ASSERT_TRUE(TWordLists::Get().problem.isEmpty()) << qPrintable(TWordLists::Get().problem);
    QStringList names;
    for (const TPerson& p : kPeople)
      for (const QString& w : QString::fromLatin1(p.name).split(u' ') + QStringList{QString::fromLatin1(p.place)})
        names << w;
    TWordLists::Get().AcceptNames(names);
  }
  static void Natal(TAstroEvent& ev, const TPerson& p) {
    ComputeChartAt(ev, TestPlace(QString::fromLatin1(p.place), p.latitude, p.longitude),
                   swe_julday(p.year, p.month, p.day, p.hour, SE_GREG_CAL));
    ev.Chart.Names[D_nom] = QString::fromLatin1(p.name);
    ev.Chart.Sex = p.sex;
    // A birth chart opened in the program holds itself as its second record.
    CopyEphem(&ev.Chart, &ev.Second);
  }
  // The transit chart of 25 March 2024 over the natal chart, derived from it as the
  // technique menus cast it.
  static std::unique_ptr<TAstroEvent> Transit(TAstroEvent& natal) {
    auto t = std::make_unique<TAstroEvent>();
    t->LoadEphems(&natal.Chart, &natal.Chart, nullptr, nullptr, nullptr);
    HoraryChartAt(*t, swe_julday(2024, 3, 25, 12.0, SE_GREG_CAL));
    t->Chart.IsDerived = true;
    return t;
  }
  // The solar return of 2024 at the birthplace, of `kind` over the birth record.
  static std::unique_ptr<TAstroEvent> SolarReturn(TAstroEvent& natal, const TPerson& p, int kind) {
    char err[AS_MAXCH];
    const double jd = swe_solcross_ut(natal.GetLongitude(0), swe_julday(2024, 1, 1, 0.0, SE_GREG_CAL), SEFLG_SWIEPH, err);
    auto r = std::make_unique<TAstroEvent>();
    ComputeChartAt(*r, TestPlace(QString::fromLatin1(p.place), p.latitude, p.longitude), jd);
    CopyEphem(&natal.Chart, &r->Second);
    r->SetChartKind(kind);
    r->Chart.IsDerived = true;
    r->Chart.EventsYear = 2024;
    r->Chart.Names[D_nom] = QString::fromLatin1(p.name);
    r->Chart.Sex = p.sex;
    return r;
  }
  // The page of a reading as the window shows it (empty when the program has none).
  static QString Reading(TAstroEvent& chart, int type, QString* title = nullptr) {
    QString t, page;
    if (!BuildChartInterpretation(chart, t, QString(), type, page)) return QString();
    if (title) *title = t;
    return ReadTextFile(page).value_or(QString());
  }
  // The paragraphs of a page as the reader sees them.
  static QStringList Paragraphs(const QString& page) {
    QStringList out;
    for (const QString& p : TTextScan::Shown(page, true).split(u'\n', Qt::SkipEmptyParts))
      if (!p.trimmed().isEmpty()) out << p.simplified();
    return out;
  }
};

// Every reading of the four charts in both editions, read whole.
TEST_F(EditionReadingsTest, EveryReadingOfMenAndWomenInBothEditions) {
  TTextScan scan;
  int read = 0;
  for (const bool english : {false, true}) {
    SetLanguage(english ? LangEnglish : LangFrench);
    const auto edition = english ? English : French;
    for (const TPerson& p : kPeople) {
      TAstroEvent natal;
      Natal(natal, p);
      const QString who = QString::fromLatin1(p.name) + (english ? QStringLiteral(" EN ") : QStringLiteral(" FR "));
      auto scanReading = [&](TAstroEvent& chart, int type, const QString& what) {
        QString title;
        const QString page = Reading(chart, type, &title);
        if (page.isEmpty()) return;
        ++read;
        scan.Check(who + what, edition, page, true);
        scan.Check(who + what + QStringLiteral(" title"), edition, title, true);
      };
      for (int type : {100, 3000, 2000, 3010, 3020, 3030, 3300}) scanReading(natal, type, QStringLiteral("natal %1").arg(type));
      auto transit = Transit(natal);
      for (int type : {7, 20}) scanReading(*transit, type, QStringLiteral("transit %1").arg(type));
      auto solar = SolarReturn(natal, p, 156);
      for (int type : {4, 21}) scanReading(*solar, type, QStringLiteral("return %1").arg(type));
      auto overNatal = SolarReturn(natal, p, 75);
      scanReading(*overNatal, 4, QStringLiteral("return over the birth chart"));
    }
  }
  EXPECT_GE(read, 80) << "readings written";
  EXPECT_TRUE(scan.Clean()) << scan.Count() << " faults:\n" << qPrintable(scan.Report());
}

// The aspect texts a derived chart's readings find for a pair (the transit page, the
// month calendar, the timeline, the return pages) speak of that chart's technique: a
// transit of the transit, a return of the return, a progression of the stage of life.
TEST_F(EditionReadingsTest, AspectTextsSpeakOfTheirOwnTechnique) {
  const TPerson& p = kPeople[0];
  TAstroEvent natal;
  Natal(natal, p);
  auto transit = Transit(natal);
  auto solar = SolarReturn(natal, p, 156);
  auto progressed = SolarReturn(natal, p, 156);
  progressed->SetChartKind(153);
  struct Case {
    TAstroEvent* chart;
    const char *fr, *en;
  };
  const Case cases[] = {{transit.get(), "Le transit ", "The transit "},
                        {solar.get(), "La révolution ", "The return "},
                        {progressed.get(), "Cette étape ", "This stage "}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.chart->IsDerivedChart()) << c.chart->GetChartKind();
    int found = 0;
    for (int a = 0; a <= 9; ++a)
      for (int b = a + 1; b <= 9; ++b) {
        const int counter = FindAspectTextId(false, *c.chart, a, b, -1);
        if (counter <= 0) continue;
        ++found;
        for (const char* column : {"TextM", "TextME"}) {
          QString text;
          ASSERT_TRUE(ReadInterpretationText(counter, QString::fromLatin1(column), QStringLiteral("Aspects"), text));
          const QString subject = QString::fromUtf8(column[5] == 'E' ? c.en : c.fr);
          EXPECT_TRUE(text.startsWith(subject)) << c.chart->GetChartKind() << " " << a << "-" << b << ": " << qPrintable(text);
        }
      }
    EXPECT_EQ(found, 45) << "every pair of planets has its text in chart kind " << c.chart->GetChartKind();
  }
}

// The aspect paragraphs of the transit readings (ordinary and period pages) speak of the
// transit, those of the return readings of the return, in both editions and for both sexes.
TEST_F(EditionReadingsTest, AspectParagraphsOfReadingsSpeakOfTheirOwnTechnique) {
  for (const bool english : {false, true}) {
    SetLanguage(english ? LangEnglish : LangFrench);
    // The verbs of the derived charts' aspect texts, whichever their subject.
    const QStringList formulas = english ? QStringList{QStringLiteral(" joins "), QStringLiteral(" puts ")}
                                         : QStringList{QStringLiteral(" relie avec aisance "), QStringLiteral(" met en tension ")};
    const QString transitSubject = english ? QStringLiteral("The transit ") : QStringLiteral("Le transit ");
    const QString returnSubject = english ? QStringLiteral("The return ") : QStringLiteral("La révolution ");
    int transitParagraphs = 0, returnParagraphs = 0;
    for (const TPerson& p : kPeople) {
      TAstroEvent natal;
      Natal(natal, p);
      auto transit = Transit(natal);
      for (int type : {7, 20})
        for (const QString& para : Paragraphs(Reading(*transit, type))) {
          EXPECT_FALSE(para.contains(returnSubject) || para.contains(QStringLiteral("cette révolution")) ||
                       para.contains(QStringLiteral("this return")))
              << p.name << " transit " << type << ": " << qPrintable(para);
          bool aspect = false;
          for (const QString& f : formulas) aspect = aspect || para.contains(f);
          if (!aspect) continue;
          ++transitParagraphs;
          EXPECT_TRUE(para.contains(transitSubject)) << p.name << " transit " << type << ": " << qPrintable(para);
        }
      auto solar = SolarReturn(natal, p, 156);
      for (int type : {4, 21})
        for (const QString& para : Paragraphs(Reading(*solar, type))) {
          EXPECT_FALSE(para.contains(transitSubject) || para.contains(QStringLiteral("ce transit")) ||
                       para.contains(QStringLiteral("this transit")))
              << p.name << " return " << type << ": " << qPrintable(para);
          bool aspect = false;
          for (const QString& f : formulas) aspect = aspect || para.contains(f);
          if (!aspect) continue;
          ++returnParagraphs;
          EXPECT_TRUE(para.contains(returnSubject)) << p.name << " return " << type << ": " << qPrintable(para);
        }
    }
    EXPECT_GE(transitParagraphs, 4) << english;
    EXPECT_GE(returnParagraphs, 4) << english;
  }
}

// The return's Indian reading gives one verdict a division for each planet it reads, and
// every line says which chart it comes from ("**" the return, "*" the birth chart).
TEST_F(EditionReadingsTest, ReturnReadingGivesOneVerdictPerDivision) {
  static const QRegularExpression list(QStringLiteral("(?s)<h3>Influence[^<]*</h3>\\s*<ul>(.*?)</ul>"));
  static const QRegularExpression item(QStringLiteral("(?s)<li[^>]*>(.*?)</li>"));
  static const QRegularExpression division(QStringLiteral("\\b(D\\d+)\\b"));
  int lists = 0, lines = 0;
  for (const bool english : {false, true}) {
    SetLanguage(english ? LangEnglish : LangFrench);
    for (const TPerson& p : kPeople) {
      TAstroEvent natal;
      Natal(natal, p);
      auto solar = SolarReturn(natal, p, 156);
      const QString page = Reading(*solar, 21);
      for (auto l = list.globalMatch(page); l.hasNext();) {
        ++lists;
        QSet<QString> seen;
        for (auto i = item.globalMatch(l.next().captured(1)); i.hasNext();) {
          const QString line = i.next().captured(1).trimmed();
          ++lines;
          const QString d = division.match(line).captured(1);
          ASSERT_FALSE(d.isEmpty()) << qPrintable(line);
          EXPECT_FALSE(seen.contains(d)) << p.name << ": two verdicts for " << qPrintable(d) << ": " << qPrintable(line);
          seen.insert(d);
          EXPECT_TRUE(line.endsWith(QStringLiteral(" *")) || line.endsWith(QStringLiteral(" **")))
              << "a line without the chart it comes from: " << qPrintable(line);
        }
      }
    }
  }
  EXPECT_GE(lists, 4);
  EXPECT_GE(lines, 8);
}

}  // namespace
