// The guardian-angels page and the pages of the Sun's sign, the Moon's sign and the
// Moon's phase, read back from their files.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "texts/AngelsAndLuminaries.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The angels by the Sun's longitude (degrees) and the civil hour of the day; Julian
// days of swe_julday, Gregorian.
TEST(GuardianAngels, SpanDegreeAndHourOfTheDay) {
  struct Case {
    double sun;
    double hour;
    int span, degree, byHour;
  };
  const Case cases[] = {
      {0.0, 0.0, 0, 0, 0},
      {4.999, 0.33, 0, 4, 0},
      {5.0, 0.34, 1, 5, 1},
      {72.5, 12.0, 14, 0, 36},
      {280.3689, 12.5, 56, 64, 37},
      {359.9, 23.0 + 59.0 / 60.0, 71, 71, 71},
      // A round hour stays itself; the last second of the day keeps the last angel.
      {100.0, 13.0, 20, 28, 39},
      {100.0, 23.0 + 3599.8 / 3600.0, 20, 28, 71},
  };
  for (const Case& c : cases) {
    const TGuardianAngels a = GuardianAngelsOf(c.sun, swe_julday(2000, 3, 20, c.hour, SE_GREG_CAL));
    EXPECT_EQ(a.BySpan, c.span) << c.sun;
    EXPECT_EQ(a.ByDegree, c.degree) << c.sun;
    EXPECT_EQ(a.ByHour, c.byHour) << c.hour;
  }
  // A date of the Julian calendar splits its hour the same way.
  EXPECT_EQ(GuardianAngelsOf(10.0, swe_julday(1500, 6, 1, 23.99, SE_JUL_CAL)).ByHour, 71);
}

class AngelsLuminariesTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    // 1 January 2000, 12h UT at Paris. swetest 2.10 (-eswe): Sun 280.3689, Moon 223.3238.
    ComputeParisChart2000(chart);
    chart.Chart.Names[D_nom] = QStringLiteral("Jeanne <Test> & Cie");
  }
  void TearDown() override {
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
  static QString ReadPage(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  TAstroEvent chart;
};

TEST_F(AngelsLuminariesTest, AngelsPageNamesTheThreeAngelsOfTheChart) {
  struct Case {
    int language;
    const char* meaning;  // of the angel of the body, Nemamiah
    const char* dates;
  };
  const Case cases[] = {{LangFrench, "Dieu louable", "janvier"}, {LangEnglish, "Praiseworthy God", "January"}};
  for (const Case& c : cases) {
    SetLanguage(c.language);
    QString path;
    ASSERT_TRUE(BuildAngelsPage(chart, path));
    const QString page = ReadPage(path);
    QFile::remove(path);
    // Sun 280.37: span 56 (Nemamiah), degree 64 (Damabiah); civil hour 12h: 36 (Aniel).
    const int body = page.indexOf(QStringLiteral("id=\"angel_ag\"")), heart = page.indexOf(QStringLiteral("id=\"angel_ac\"")),
              mind = page.indexOf(QStringLiteral("id=\"angel_ae\""));
    ASSERT_TRUE(body > 0 && heart > body && mind > heart);
    EXPECT_GT(page.indexOf(QStringLiteral("Nemamiah"), body), body);
    EXPECT_LT(page.indexOf(QStringLiteral("Nemamiah"), body), heart);
    EXPECT_GT(page.indexOf(QStringLiteral("Damabiah"), heart), heart);
    EXPECT_LT(page.indexOf(QStringLiteral("Damabiah"), heart), mind);
    EXPECT_GT(page.indexOf(QStringLiteral("Aniel"), mind), mind);
    EXPECT_TRUE(page.contains(QString::fromUtf8(c.meaning))) << c.language;
    EXPECT_TRUE(page.contains(QString::fromUtf8(c.dates))) << c.language;
    EXPECT_FALSE(page.contains(QStringLiteral("<!--ag-->"), Qt::CaseInsensitive));
    EXPECT_FALSE(page.contains(QStringLiteral("_ae-->"), Qt::CaseInsensitive));
    EXPECT_FALSE(page.contains(QStringLiteral("<!--#Datas#-->")));
    // The name in bold and escaped; the chart's lines broken for the page.
    EXPECT_TRUE(page.contains(QStringLiteral("<span class=\"pweight\">Jeanne &lt;Test&gt; &amp; Cie</span><br />")));
    EXPECT_FALSE(page.contains(QStringLiteral("<Test>")));
  }
}

TEST_F(AngelsLuminariesTest, LastDegreeAndLastMinuteGiveTheLastAngel) {
  chart.Chart.Points[0].Longitude = 359.9;
  chart.Chart.Date.SetTrueJulDay(swe_julday(2000, 3, 20, 23.0 + 59.0 / 60.0, SE_GREG_CAL));
  const int before = ShortPagesCounter();
  QString path;
  ASSERT_TRUE(BuildAngelsPage(chart, path));
  EXPECT_TRUE(path.endsWith(QStringLiteral("__TempFile__Angels%1.htm").arg(before))) << path.toStdString();
  EXPECT_EQ(ShortPagesCounter(), before + 1);
  const QString page = ReadPage(path);
  QFile::remove(path);
  EXPECT_EQ(page.count(QStringLiteral("<span class=\"name\">Mumiah</span>")), 3);
}

TEST_F(AngelsLuminariesTest, AnAngelWithoutRowKeepsThePreviousOne) {
  ASSERT_TRUE(LocateAngel(0));
  EXPECT_EQ(AngelName(), QStringLiteral("Vehuiah"));
  EXPECT_FALSE(LocateAngel(72));
  EXPECT_FALSE(LocateAngel(-1));
  EXPECT_EQ(AngelName(), QStringLiteral("Vehuiah"));
  SetLanguage(LangEnglish);
  EXPECT_EQ(AngelHours(), QStringLiteral("From 00:00 to 00:20"));
  // The effects keep their stored form; the other texts are trimmed.
  EXPECT_TRUE(AngelEffects().startsWith(QStringLiteral("Will, initiative")));
  QString text = QStringLiteral("<!--AG--> <!--Signif_ag--> <!--heures_ag--> <!--ac-->");
  FillAngelPlaceholders(QStringLiteral("ag"), text);
  EXPECT_EQ(text, QStringLiteral("Vehuiah God exalted above all things From 00:00 to 00:20 <!--ac-->"));
}

TEST_F(AngelsLuminariesTest, LuminaryPagesTellTheSignsAndThePhase) {
  SetLanguage(LangEnglish);
  QString sun, moon, phase;
  ASSERT_TRUE(BuildSunSignPage(chart, sun));
  ASSERT_TRUE(BuildMoonSignPage(chart, moon));
  ASSERT_TRUE(BuildMoonPhasePage(chart, phase));
  EXPECT_TRUE(sun.endsWith(QStringLiteral("__tempfile__SunSign.htm")));
  EXPECT_TRUE(moon.endsWith(QStringLiteral("__tempfile__MoonSign.htm")));
  EXPECT_TRUE(phase.endsWith(QStringLiteral("__tempfile__ lunaison.htm")));
  const QString sunPage = ReadPage(sun), moonPage = ReadPage(moon), phasePage = ReadPage(phase);
  // Sun in Capricorn, Moon in Scorpio; the texts of the luminary in its sign, with the name.
  EXPECT_TRUE(sunPage.contains(QStringLiteral("<h4>The Sun in Capricorn</h4>"))) << sunPage.toStdString();
  EXPECT_TRUE(sunPage.contains(QStringLiteral("The Sun in Capricorn: Jeanne &lt;Test&gt;")));
  EXPECT_TRUE(moonPage.contains(QStringLiteral("<h4>The Moon in Scorpio</h4>")));
  EXPECT_TRUE(moonPage.contains(QStringLiteral("The Moon in Scorpio: Jeanne &lt;Test&gt;")));
  for (const QString& page : {sunPage, moonPage, phasePage}) EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</body></html>")));
  // Moon 302.95 degrees ahead of the Sun: the seventh octant, last quarter, with its texts.
  EXPECT_TRUE(phasePage.contains(QStringLiteral("Moon phase &mdash; Last quarter")));
  EXPECT_GT(phasePage.count(QStringLiteral("<p")), 2);
  for (const QString& path : {sun, moon, phase}) QFile::remove(path);
}

}  // namespace
