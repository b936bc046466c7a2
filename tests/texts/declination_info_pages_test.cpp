// The page of a declination event and the pages of one stored text (a fixed
// star, a text chosen by key patterns), written and read back.
#include "analysis/Analyse.h"
#include "analysis/AspectTexts.h"
#include "chart/AstroEvent.h"
#include "chart/FixedStars.h"
#include "foundation/Folders.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/InfoTextPages.h"
#include "texts/InterpBase.h"
#include "texts/InterpDeclination.h"
#include "texts/TextServices.h"

#include "readings_fixture.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class DeclinationInfoPagesTest : public TReadingServicesTest {
protected:
  void SetUp() override {
    TReadingServicesTest::SetUp();
    chart.Chart.Names[D_nom] = QStringLiteral("Paul Durand");
    chart.Chart.Sex = 0;
    ComputeParisChart2000(chart);
  }
  void TearDown() override {
    InstallInfoWindowShower(nullptr);
    TReadingServicesTest::TearDown();
  }
  QString DeclinationPage(int type, int first, int second, double declination = 12.5) {
    TInterpTabDecl writer(chart);
    writer.Construct(QStringLiteral("Déclinaisons"), TDeclinationEvent{uint8_t(type), uint8_t(first), uint8_t(second)},
                     declination, QStringLiteral("Événement"), 2451545.0);
    EXPECT_TRUE(writer.OutputPath.endsWith(QStringLiteral(".htm")));
    return ReadTextFile(writer.OutputPath).value_or(QString());
  }
  QString PairText(int a, int b, int first, int second) {
    const QString polarity = IsAspectHarmonious(chart, first, second) ? QStringLiteral("+") : QStringLiteral("-");
    return QueryInterpretationText(QStringLiteral("Aspects"), InterpPlanetKey(a), polarity, InterpPlanetKey(b), -1,
                                   1, QStringLiteral("Paul"), false);
  }
  TAstroEvent chart;
};

TEST_F(DeclinationInfoPagesTest, DeclinationEventPages) {
  for (int language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    // No first point: the head and the closing lines only.
    QString page = DeclinationPage(1, 31, 31);
    EXPECT_FALSE(page.contains(QStringLiteral("<h3"), Qt::CaseInsensitive));
    EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</div></html></body>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<div style=\"margin: 5mm\"  ><!--tools-->")));

    // A parallel of the Sun with the Ascendant: the sentence, then "no text of its own".
    page = DeclinationPage(1, 0, 16);
    EXPECT_TRUE(page.contains(FormatResTextNum(6435, PlanetName(0), PlanetName(16)))) << language;
    EXPECT_TRUE(page.contains(GetResTextPara(QStringLiteral("k52"))));
    EXPECT_FALSE(page.contains(PairText(0, 10, 0, 16).left(60)));

    // The South Node reads through the North Node, named, then the pair's text.
    page = DeclinationPage(1, 11, 0);
    EXPECT_TRUE(page.contains(FormatResTextPara(QStringLiteral("k51"), PlanetName(11), PlanetName(10))));
    const QString pair = PairText(0, 10, 11, 0);
    ASSERT_FALSE(pair.isEmpty());
    EXPECT_TRUE(page.contains(pair.left(60))) << language;
    EXPECT_FALSE(page.contains(GetResTextPara(QStringLiteral("k52"))));

    // A culmination names its one point, with the event word and no pair.
    page = DeclinationPage(2, 4, 31);
    EXPECT_TRUE(page.contains(QStringLiteral("<p>") + PlanetName(4) + QStringLiteral(" ") +
                              GetResText(QStringLiteral("culm"))));
    EXPECT_FALSE(page.contains(PlanetName(4) + QStringLiteral("/")));
    EXPECT_TRUE(page.contains(FormatResTextNum(6437, PlanetName(4))));
  }
}

TEST_F(DeclinationInfoPagesTest, DeclinationKeepsTheSouthSignUnderOneDegree) {
  struct Case {
    double declination;
    const char* shown;
  };
  const Case cases[] = {{12.5, " 12°30"}, {-0.5, " -0°30"}, {-23.44, "-23°26"}, {0.0, "  0° 0"}};
  for (const Case& c : cases)
    EXPECT_TRUE(DeclinationPage(1, 0, 1, c.declination)
                    .contains(GetResText(QStringLiteral("__decl_")) + QString::fromUtf8(c.shown) + QStringLiteral("</p>")))
        << c.declination;
}

TEST_F(DeclinationInfoPagesTest, StarSearchKeys) {
  struct Case {
    const char* name;
    const char* key;
  };
  const Case cases[] = {{"star:star Antarès 1", "Antares"},
                        {"STAR:STAR véga 0", "Vega"},
                        {"Étoile polaire", "Etoile pola"},
                        {"Deneb el Okab", "Deneb el Ok"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(StarSearchKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
  EXPECT_EQ(QuotesToQ(QString::fromUtf8("«le cœur» du Lion")), QString::fromUtf8("<q>le cœur</q> du Lion"));
}

TEST_F(DeclinationInfoPagesTest, StarPageShowsItsTextsInBothEditions) {
  QString shownPath, shownCaption;
  InstallInfoWindowShower([&](TWindowId, const QString& caption, const QString& path) {
    shownCaption = caption;
    shownPath = path;
  });
  struct Case {
    int language;
    const char* link;
    const char* name;
    const char* nature;
  };
  const Case cases[] = {{LangFrench, "star:star Antarès 1", "Antarès", "de la nature de Mars et de Jupiter"},
                        {LangEnglish, "Antares", "Antares", "of the nature of Mars and Jupiter"},
                        {LangFrench, "Étoile polaire", "Étoile polaire", "de la nature de Saturne et de Vénus"},
                        {LangEnglish, "Polaris", "Polaris", "of the nature of Saturn and Venus"}};
  for (const Case& c : cases) {
    SetLanguage(c.language);
    const QString path = ShowStarInterpretation(0, QString::fromUtf8(c.link), QStringLiteral("Étoile"), true);
    EXPECT_EQ(shownPath, path);
    EXPECT_EQ(shownCaption, QStringLiteral("Étoile"));
    const QString page = ReadTextFile(path).value_or(QString());
    EXPECT_TRUE(page.contains(FormatResText(QStringLiteral("kstar"), QString::fromUtf8(c.name)))) << c.link;
    EXPECT_TRUE(page.contains(GetResText(QStringLiteral("_st_10")) + QStringLiteral(" ") + QString::fromUtf8(c.nature)))
        << c.link;
    EXPECT_FALSE(page.contains(QStringLiteral("historylast")));  // modal: no return link
  }
  // A star without a text: the closing lines and, shown in a panel, the return link.
  SetLanguage(LangEnglish);
  const QString page = ReadTextFile(ShowStarInterpretation(0, QStringLiteral("Nostar"), QString(), false)).value_or(QString());
  EXPECT_FALSE(page.contains(QStringLiteral("<h2"), Qt::CaseInsensitive));
  EXPECT_TRUE(page.contains(QStringLiteral("historylast\">Return</a>")));
}

// Every star of the program's catalogue opens its own text in both editions: its
// name as the edition shows it, a nature, keywords and a reading, and no star's page
// is another star's.
TEST_F(DeclinationInfoPagesTest, EveryCatalogueStarHasItsTextInBothEditions) {
  TLoadStars catalogue;
  ASSERT_TRUE(catalogue.Load(FixedStarCatalogPath(DataFolder()), {}));
  ASSERT_EQ(catalogue.Count(), TLoadStars::MaxStars);
  for (int language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    QSet<QString> readings;
    for (const TFixedStars& star : catalogue.TTabStar) {
      const QString name = StarNameInLanguage(star.Name, language);
      ASSERT_FALSE(name.isEmpty()) << qPrintable(star.Name);
      const QString page = ReadTextFile(WriteStarPage(name, false)).value_or(QString());
      EXPECT_TRUE(page.contains(HtmlH2(name))) << qPrintable(name) << " " << language;
      const qsizetype nature = page.indexOf(GetResText(QStringLiteral("_st_10")) + QStringLiteral(" "));
      EXPECT_GE(nature, 0) << qPrintable(name);
      const qsizetype open = page.lastIndexOf(QStringLiteral("<p>")), close = page.lastIndexOf(QStringLiteral("</P>"));
      const QString reading = page.mid(open + 3, close - open - 3).trimmed();
      EXPECT_GT(reading.size(), 40) << qPrintable(name);
      EXPECT_FALSE(readings.contains(reading)) << qPrintable(name);
      readings.insert(reading);
    }
  }
}

TEST_F(DeclinationInfoPagesTest, InterpretationPageBySourceAndPatterns) {
  SetLanguage(LangEnglish);
  const QString saturn = QueryInterpretationText(QStringLiteral("Retrog"), InterpPlanetKey(6), QString(), QString(),
                                                 -1, 1, QString(), false);
  ASSERT_FALSE(saturn.isEmpty());
  const QString first = ShowInterpretationPage(0, QStringLiteral("retrog"), InterpPlanetKey(6) + QStringLiteral("%"),
                                               QString(), QStringLiteral("Saturn"), true);
  const QString second = ShowInterpretationPage(0, QStringLiteral("Retrog"), InterpPlanetKey(6), QString(),
                                                QStringLiteral("Saturn"), true);
  EXPECT_NE(first, second);
  for (const QString& path : {first, second}) {
    const QString page = ReadTextFile(path).value_or(QString());
    EXPECT_TRUE(page.contains(HtmlH2(GetResText(QStringLiteral("_35790")))));
    EXPECT_TRUE(page.contains(AccentsToHtml(saturn).left(50))) << path.toStdString();
  }
  // A pattern that matches no row: the head and the closing lines.
  const QString none = ReadTextFile(ShowInterpretationPage(0, QStringLiteral("Retrog"), QStringLiteral("nothing"),
                                                           QString(), QStringLiteral("x"), true))
                           .value_or(QString());
  EXPECT_FALSE(none.contains(HtmlH2(GetResText(QStringLiteral("_35790")))));
}

}  // namespace

namespace {

TEST_F(DeclinationInfoPagesTest, EveryLunarMansionLinkOpensItsTextInBothEditions) {
  InstallInfoWindowShower([](TWindowId, const QString&, const QString&) {});
  for (int language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    // The names the mansion links carry (the same words in both editions), some longer
    // than the 11 characters a search keeps.
    for (int n = 0; n < 27; ++n) {
      const QString name = LunarMansionName(n);
      const QString path = ShowInterpretationPage(0, QStringLiteral("demeures"), name, name,
                                                  GetResText(QStringLiteral("demLune")), true);
      const QString page = ReadTextFile(path).value_or(QString());
      SCOPED_TRACE(name.toStdString());
      EXPECT_TRUE(page.contains(QStringLiteral("<span class=\"gras\">") + name + QStringLiteral("</span>")));
      EXPECT_TRUE(page.contains(language == LangFrench ? QStringLiteral("Gouvern") : QStringLiteral("Ruled by")));
      QFile::remove(path);
    }
  }
}

}  // namespace
