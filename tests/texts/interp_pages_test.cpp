// The interpretation pages of a birth chart on the program's corpus: which writer the
// dispatcher runs for a chart kind and a type, the natal portrait, the signs-and-houses
// page and the divisional-charts page.
#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/AppSettings.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "chart/IndianPeriods.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/StringsBuilder.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/DivisionalTexts.h"
#include "texts/InterpBase.h"
#include "texts/InterpDispatcher.h"
#include "texts/InterpPersonnalite.h"
#include "texts/InterpSignesMaison.h"
#include "texts/TextServices.h"

#include "readings_fixture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class InterpPagesTest : public TReadingServicesTest {
protected:
  void SetUp() override {
    SetLanguage(LangFrench);
    TReadingServicesTest::SetUp();
    chart = std::make_unique<TAstroEvent>();
    chart->Chart.Names[D_nom] = QStringLiteral("Isabelle Martin");
    chart->Chart.Sex = 1;
    ComputeParisChart2000(*chart);
  }
  size_t Boxes() { return RecordingMessageBoxService()->requests.size(); }
  // The French text of a row of the corpus, as a page shows it for this subject.
  QString CorpusText(const QString& source, const QString& i1, const QString& i2 = QString(),
                     const QString& i3 = QString()) {
    return QueryInterpretationText(source, i1, i2, i3, -1, 0, QStringLiteral("Isabelle"), false);
  }

  std::unique_ptr<TAstroEvent> chart;
};

// Positions in `page` of the pieces, in order; -1 where one is missing.
std::vector<qsizetype> Positions(const QString& page, const QStringList& pieces) {
  std::vector<qsizetype> at;
  for (const QString& p : pieces) at.push_back(page.indexOf(p));
  return at;
}

TEST_F(InterpPagesTest, DispatcherRoutesByKindAndType) {
  struct Case {
    int kind;
    int type;
    const char* titleKey;  // the page's title holds this text; nullptr: no page
    const char* reasonKey;  // the user is told this when there is no page
  };
  const Case cases[] = {
      {107, 100, "int_perso", nullptr},
      {107, -1, "int_perso", nullptr},
      {102, 3030, "int_perso", nullptr},  // the lunar day page is kind 107's
      {107, 3030, "k68", nullptr},
      {107, 3000, "k58", nullptr},
      {107, 2000, "k69", nullptr},
      {107, 3010, "k26", nullptr},
      {107, 3020, "k63", nullptr},  // the retrograde page (3300) is read in love_life_test
      {76, 100, "k56", nullptr},                // a return over the natal chart, whatever the type
      {156, 21, "analy_rs", nullptr},  // the return read by its lord of the year
      {156, 100, "analy_rs", nullptr},
      {156, 4, "k17", nullptr},                 // the return read alone
      {132, -1, "k17", nullptr},
      {105, 20, "k20", nullptr},  // the period page
      {106, 7, "k20", nullptr},
      {153, 6, "k33", nullptr},  // progressions, whatever the type
      {68, 3, "k24", nullptr},
      {151, 100, nullptr, "errinterpnokind"},  // no branch takes primary directions
  };
  for (const Case& c : cases) {
    chart->Chart.Kind = uint8_t(c.kind);
    const size_t boxes = Boxes();
    QString title = QStringLiteral("avant"), page = QStringLiteral("avant");
    const bool built = BuildChartInterpretation(*chart, title, QString(), c.type, page);
    EXPECT_EQ(built, c.titleKey != nullptr) << c.kind << " " << c.type;
    if (c.titleKey) {
      EXPECT_EQ(page, FileToSendName()) << c.kind << " " << c.type;
      EXPECT_TRUE(QFileInfo(page).size() > 0);
      const QString key = GetResText(QString::fromLatin1(c.titleKey));
      QString head = key.left(key.indexOf(u'%') < 0 ? key.size() : key.indexOf(u'%'));
      // "de" before the name is elided when the name begins with a vowel.
      if (head.endsWith(QStringLiteral(" de "))) head.chop(3);
      else if (head.endsWith(QStringLiteral(" de"))) head.chop(2);
      EXPECT_TRUE(DecodeHtmlRefs(title).contains(head)) << qPrintable(title);
      EXPECT_EQ(Boxes(), boxes);
    } else {
      // The outputs are emptied and the user is told why.
      EXPECT_TRUE(title.isEmpty() && page.isEmpty()) << c.kind << " " << c.type;
      ASSERT_EQ(Boxes(), boxes + 1) << c.kind << " " << c.type;
      EXPECT_EQ(RecordingMessageBoxService()->requests.back().message,
                GetResText(QString::fromLatin1(c.reasonKey)));
    }
  }
  chart->Chart.Kind = 107;
}

// The titles that name the subject: in French "de" elides before a first name that begins
// with a vowel ("d'Isabelle"), and stays before a consonant; English has no elision.
TEST_F(InterpPagesTest, TitlesElideDeBeforeAVowel) {
  struct Case {
    int language;
    const char* name;
    const char* title;
  };
  const Case cases[] = {{LangFrench, "Isabelle Martin", "Le thème karmique d'Isabelle"},
                        {LangFrench, "Yves Martin", "Le thème karmique d'Yves"},
                        {LangFrench, "Zoé Martin", "Le thème karmique de Zoé"},
                        {LangEnglish, "Isabelle Martin", "The karmic chart of Isabelle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SetLanguage(c.language);
    chart->Chart.Names[D_nom] = QString::fromUtf8(c.name);
    QString title, page;
    ASSERT_TRUE(BuildChartInterpretation(*chart, title, QString(), 3010, page));
    EXPECT_EQ(DecodeHtmlRefs(title), QString::fromUtf8(c.title));
  }
}

TEST_F(InterpPagesTest, PortraitSectionsInOrder) {
  TAnalyse analyse;
  analyse.Event = chart.get();
  analyse.Build();
  chart->Chart.ShadBalaTotal = 3026.0f;  // the threshold itself reads as strong
  QString strong, weak;
  {
    TInterpPersonnaliteTropique writer(*chart, false, QString());
    strong = writer.OutputPath;
  }
  chart->Chart.ShadBalaTotal = 3025.9f;
  {
    TInterpPersonnaliteTropique writer(*chart, false, QString());
    weak = writer.OutputPath;
  }
  const QString page = ReadTextFile(strong).value_or(QString());
  const QString force = CorpusText(QStringLiteral("divers"), QStringLiteral("Force +"));
  const QString weakForce = CorpusText(QStringLiteral("divers"), QStringLiteral("Force -"));
  ASSERT_FALSE(force.isEmpty());
  EXPECT_TRUE(page.contains(force));
  EXPECT_FALSE(page.contains(weakForce));
  EXPECT_TRUE(ReadTextFile(weak).value_or(QString()).contains(weakForce));

  const std::vector<qsizetype> at = Positions(
      page, {QStringLiteral("<HTML><HEAD>"), QStringLiteral("Isabelle</span>"), AccentsToHtml(GetResText("ik9")),
             CorpusText(QStringLiteral("divers"), QStringLiteral("Intro")), AccentsToHtml(GetResText("ik11")), force,
             AccentsToHtml(GetResText("ik12")), AccentsToHtml(GetResText("ik13")).left(10),
             AccentsToHtml(GetResText("k73")), AccentsToHtml(GetResText("ik14")), AccentsToHtml(GetResText("k16")),
             QStringLiteral("</body>")});
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_GE(at[i], 0) << "section " << i;
    if (i > 0) { EXPECT_LT(at[i - 1], at[i]) << "section " << i; }
  }
  // The Sun, Ascendant and Moon signs of 2000-01-01 12:00 UT at Paris: Capricorn, Aries, Scorpio.
  EXPECT_TRUE(page.contains(QStringLiteral("Soleil en Capricorne, Ascendant en Bélier, Lune en Scorpion")))
      << qPrintable(page.left(3000));
  EXPECT_FALSE(InterpretationPageFlag());
}

TEST_F(InterpPagesTest, RepeatedAspectTextWrittenOnce) {
  // The true Black Moon shares every aspect of the mean one, and both read the texts
  // of "Lilith": each text is written once.
  ActivePointSet() |= PointBit(12) | PointBit(13);
  chart->Chart.Points[13] = chart->Chart.Points[12];
  chart->Second.Points[13] = chart->Second.Points[12];
  QString path;
  {
    TInterpPersonnaliteTropique writer(*chart, true, QString());
    path = writer.OutputPath;
  }
  const QString page = ReadTextFile(path).value_or(QString());
  const qsizetype aspectsAt = page.indexOf(AccentsToHtml(GetResText("k16")));
  ASSERT_GT(aspectsAt, 0);
  const QString aspects = page.mid(aspectsAt);
  QRegularExpression paragraph(QStringLiteral("<p>([^<]+)</p>"));
  QStringList seen;
  int lilith = 0;
  for (auto it = paragraph.globalMatch(aspects); it.hasNext();) {
    const QString text = it.next().captured(1);
    EXPECT_FALSE(seen.contains(text)) << qPrintable(text);
    seen << text;
    if (text.contains(QStringLiteral("la Lune noire"))) ++lilith;
  }
  EXPECT_GT(seen.size(), 3);
  EXPECT_GT(lilith, 0);
  // The body-only page: no head, no end, but the identity.
  EXPECT_FALSE(page.contains(QStringLiteral("<HEAD"), Qt::CaseInsensitive));
  EXPECT_FALSE(page.contains(QStringLiteral("</html>"), Qt::CaseInsensitive));
  EXPECT_TRUE(page.contains(QStringLiteral("Isabelle</span>")));
}

TEST_F(InterpPagesTest, LunationOfPhaseOne) {
  // The Moon 44 degrees ahead of the Sun: phase 1 of the lunation.
  chart->Chart.Points[1].Longitude = std::fmod(chart->Chart.Points[0].Longitude + 44.0, 360.0);
  const QString text = LunationText(*chart);
  const std::vector<qsizetype> at =
      Positions(text, {CorpusText(QStringLiteral("lunaison"), QStringLiteral("Phase 1"), QStringLiteral("Phase 1"),
                                  QStringLiteral("Phase 1")),
                       CorpusText(QStringLiteral("lunaison"), QStringLiteral("NL..PL"), QStringLiteral("NL..PL"),
                                  QStringLiteral("NL..PL")),
                       CorpusText(QStringLiteral("lunaison"), QStringLiteral("DQ..PQ"), QStringLiteral("DQ..PQ"),
                                  QStringLiteral("DQ..PQ")),
                       CorpusText(QStringLiteral("lunaison"), QStringLiteral("NL..PQ"), QStringLiteral("NL..PQ"),
                                  QStringLiteral("NL..PQ"))});
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_GE(at[i], 0) << i;
    if (i > 0) { EXPECT_LT(at[i - 1], at[i]) << i; }
  }
  EXPECT_EQ(text.count(QStringLiteral("<p>")), 4);
}

TEST_F(InterpPagesTest, SignsAndHousesPage) {
  QString path;
  {
    TInterpSignesMaison writer(*chart, QString());
    path = writer.OutputPath;
  }
  const QString page = ReadTextFile(path).value_or(QString());
  const QString plain = DecodeHtmlRefs(page);
  // The Sun in Capricorn from "signes", the Moon in Scorpio from "oldinterp1".
  EXPECT_TRUE(plain.contains(QStringLiteral("Le Soleil en Capricorne : chez Isabelle"))) << qPrintable(plain.left(3000));
  EXPECT_TRUE(plain.contains(QStringLiteral("La Lune en Scorpion : chez Isabelle")));
  EXPECT_TRUE(page.contains(AccentsToHtml(GetResText("theaspects"))));
  EXPECT_TRUE(page.contains(QStringLiteral("Aspect")));
  EXPECT_TRUE(page.endsWith(QStringLiteral("</html>\r\n\r\n")));
  EXPECT_FALSE(InterpretationPageFlag());
}

TEST_F(InterpPagesTest, DivisionalNotesOnceEach) {
  const QString path = BuildDivisionalChartsInterpretation(*chart, QString());
  ASSERT_FALSE(path.isEmpty());
  const QString page = ReadTextFile(path).value_or(QString());
  for (const QString& heading : {HtmlH3(GetResText("k73")), HtmlH3(GetResTextNum(35257)), HtmlH3(GetResText("Tdc1"))})
    EXPECT_EQ(page.count(heading), 1) << qPrintable(heading);
  // Every note is written once, though the notes are built twice.
  QRegularExpression paragraph(QStringLiteral("<p>([^<]{20,})</p>"));
  QStringList seen;
  for (auto it = paragraph.globalMatch(page); it.hasNext();) {
    const QString text = it.next().captured(1);
    EXPECT_FALSE(seen.contains(text)) << qPrintable(text);
    seen << text;
  }
  EXPECT_GT(seen.size(), 4);
  EXPECT_EQ(chart->Chart.VariantType, 0);
  EXPECT_FALSE(Vars.Opts[0]);
}

TEST_F(InterpPagesTest, PeriodDatesWithoutAnEarlierRunGiveTheRunInForce) {
  // Born yesterday: the reference day is the birth, in the first run of the periods;
  // the lord of that run has no earlier run, and its dates are those of the run in force.
  auto young = std::make_unique<TAstroEvent>();
  ComputeChartAt(*young, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), CurrentJulDay() - 1.0);
  ASSERT_TRUE(young->Cycles);
  young->Cycles->EnsureDasaExpert();
  const TDasa* dasa = young->Cycles->Expert();
  ASSERT_TRUE(dasa);
  ASSERT_GT(young->Cycles->PeriodCount(), 2);
  const int lord = dasa->GetPeriodLord(0, 1);
  int end = 0;
  while (end < young->Cycles->PeriodCount() - 1 && dasa->GetPeriodLord(end, 1) == lord) ++end;
  TStringsBuilder b;
  LordPeriodDatesText(*young, b, lord);
  EXPECT_TRUE(b.GetText().contains(DateStrOfJulDay(dasa->GetPeriodStart(0)))) << qPrintable(b.GetText());
  EXPECT_TRUE(b.GetText().contains(DateStrOfJulDay(dasa->GetPeriodStart(end)))) << qPrintable(b.GetText());
}

}  // namespace

namespace {
TEST_F(InterpPagesTest, PortraitTitleAndSummaryByName) {
  struct Case {
    int language;
    const char* name;
    const char* title;    // the writer's title, which the page heading shows and the dispatcher passes on
    const char* summary;  // the opening of the summary line
  };
  // 2000-01-01 12:00 UT at Paris: Sun in Capricorn, Ascendant in Aries, Moon in Scorpio.
  const Case cases[] = {
      {LangFrench, "Isabelle Martin", "Portrait astrologique d'Isabelle", "Thème d'Isabelle : Soleil en Capricorne"},
      {LangFrench, "Paul Martin", "Portrait astrologique de Paul", "Thème de Paul : Soleil en Capricorne"},
      {LangFrench, "", "Portrait astrologique", "Soleil en Capricorne, Ascendant en Bélier"},
      {LangFrench, "Thème de l'instant, 01/01/2000 13:00", "Portrait astrologique", "Soleil en Capricorne"},
      {LangEnglish, "Isabelle Martin", "Astrological portrait of Isabelle", "Isabelle's chart: Sun in Capricorn"},
      {LangEnglish, "", "Astrological portrait", "Sun in Capricorn, Ascendant in Aries"},
      {LangEnglish, "Chart of the moment, 01/01/2000 13:00", "Astrological portrait", "Sun in Capricorn"},
  };
  for (const Case& c : cases) {
    SetLanguage(c.language);
    chart->Chart.Names[D_nom] = QString::fromUtf8(c.name);
    QString path, title;
    {
      TInterpPersonnaliteTropique writer(*chart, true, QString());
      path = writer.OutputPath;
      title = DecodeHtmlRefs(writer.Title);
    }
    EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.name;
    const QString page = DecodeHtmlRefs(ReadTextFile(path).value_or(QString()));
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>") + QString::fromUtf8(c.title) + QStringLiteral("</h1>"))) << c.name;
    EXPECT_TRUE(page.contains(QStringLiteral(">") + QString::fromUtf8(c.summary))) << c.name;
  }
}

// The chart of the moment is named by its moment: the texts read that label whole.
TEST_F(InterpPagesTest, MomentChartNameIsKeptWhole) {
  const QString label = FormatResTextNum(2634, QStringLiteral("01/01/2000 13:00"));
  EXPECT_TRUE(IsMomentChartName(label));
  EXPECT_EQ(FirstNameOf(label), label);
  EXPECT_FALSE(IsMomentChartName(QStringLiteral("Thérèse Martin")));
  EXPECT_FALSE(HasSubjectName(QStringLiteral("  ")));
  EXPECT_TRUE(HasSubjectName(QStringLiteral("Thérèse Martin")));
}
}  // namespace
