// Every information page of the panel as a new user meets it: a birth chart, its solar
// return and its ninth division, in both editions, each page written whole, with no
// placeholder left, no text key showing instead of its wording, links the window
// understands and pictures that are installed.
#include "calculators/SolarReturns.h"
#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "mainwindow/NavCommands.h"
#include "platform/SqlDatabase.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class InfoPagesEveryKind : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    Vars.ShowPlanesStrongs = true;  // the tonalities strip is shown
    SqlQuery q(DataModule().Connection());
    ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT Indx FROM ressources")) && q.Open());
    for (; !q.Eof(); q.Next()) keys.insert(q.FieldText(0).trimmed().toLower());
  }
  void TearDown() override {
    for (const QString& f : written) QFile::remove(f);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }

  // What a page shows that it should not; empty when the page is sound.
  QStringList Faults(const QString& page) const {
    QStringList faults;
    static const QRegularExpression placeholder(QStringLiteral("<!--[A-Za-z_0-9]+-->|%(\\.\\d+)?[sd]\\b|\\{\\{|\\{[A-Za-z_0-9]+\\}"));
    for (const auto& m : placeholder.globalMatch(page))
      if (m.captured(0) != QLatin1String("<!--tools-->"))  // where a window of its own puts its tools
        faults << QStringLiteral("placeholder ") + m.captured(0);
    // A key among the words the reader sees: a lookup that wrote its key.
    QString markup = page;
    markup.remove(QRegularExpression(QStringLiteral("<script.*?</script>|<style.*?</style>"),
                                     QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption));
    QString visible = markup;
    visible.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    static const QRegularExpression keyLike(QStringLiteral("\\b_?[A-Za-z]+[0-9_][A-Za-z0-9_]*\\b|(?<![\\w])_[0-9]+\\b"));
    for (const auto& m : keyLike.globalMatch(visible))
      if (keys.contains(m.captured(0).toLower())) faults << QStringLiteral("key ") + m.captured(0);
    // Every link is an anchor of the page or a command of the window.
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    for (const auto& m : href.globalMatch(markup)) {
      const QString target = m.captured(1).trimmed();
      if (target.startsWith(u'#') && target.size() > 1) continue;
      if (target.startsWith(QLatin1String("css/")) && QFileInfo::exists(LangResPath(target))) continue;
      if (target.isEmpty() || FindNavCommand(target) < 0) faults << QStringLiteral("link ") + target;
    }
    static const QRegularExpression picture(QStringLiteral("(?:src=\"|')((?:images|css/img|img)/[^\"']+)"));
    for (const auto& m : picture.globalMatch(page))
      if (!QFileInfo::exists(LangResPath(m.captured(1)))) faults << QStringLiteral("picture ") + m.captured(1);
    return faults;
  }

  // Whether the page links its glyphs where the user clicks them: the aspect rows (to
  // the reading on a birth chart or a return, to the aspect drawn alone on the wheel in
  // the planet's analysis; a division's rows are plain), each midpoint, each period
  // lord, each cell of the tonalities strip (on a birth chart, whatever division its
  // wheel shows). `chart`: 0 birth, 1 return, 2 the ninth division. (The Arabic parts'
  // links are clicked in the window: this database has no formula files.)
  static ::testing::AssertionResult HasGlyphLinks(const QString& page, int kind, int chart) {
    struct Rule {
      int kind;
      const char* link;
      bool linked[3];
    };
    static const Rule rules[] = {
        {3, "msg aspects ", {true, true, false}},   {12, "msg asp_planeid ", {true, true, false}},
        {23, "msg mipoints ", {true, true, true}},  {0, "MSG PERIODES ", {true, true, true}},
        {41, "data-cell-command=\"CallInterp_Vaskor=", {true, false, true}},
    };
    for (const Rule& r : rules) {
      if (r.kind != kind) continue;
      const QString link = QString::fromLatin1(r.link);
      // An anchor of that command around a point glyph, or the strip's cell around one.
      const QRegularExpression glyphLink(
          kind == 41 ? QRegularExpression::escape(link) + QStringLiteral("\\d+\"[^>]*>(?:(?!</td>).)*?class=\"glyphPlane")
                     : QStringLiteral("<a href ?=\"") + QRegularExpression::escape(link) +
                           QStringLiteral("[^\"]*\"[^>]*>(?:(?!</a>).)*?class=\"glyphPlane"),
          QRegularExpression::DotMatchesEverythingOption);
      const bool found = glyphLink.match(page).hasMatch();
      if (found != r.linked[chart])
        return ::testing::AssertionFailure() << (found ? "unexpected " : "no ") << r.link << " around a glyph";
    }
    return ::testing::AssertionSuccess();
  }

  TPageFilesLock lock;
  QSet<QString> keys;
  QStringList written;
};

// Paris, 14 March 1971 06:00 UT; its return of 2024; its navamsa (division 8, D9).
TEST_F(InfoPagesEveryKind, BirthReturnAndDivisionInBothEditions) {
  const tcity paris = TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522);
  TAstroEvent natal;
  ComputeChartAt(natal, paris, 2441024.75);
  TAstroEvent solarReturn;
  solarReturn.Chart = natal.Chart;
  solarReturn.Second = natal.Chart;
  solarReturn.Chart.EventsYear = 2024;
  ComputeSolarReturnQuiet(solarReturn);
  solarReturn.SetChartKind(75);
  solarReturn.RecomputeAspects();
  ASSERT_NEAR(solarReturn.Chart.Points[0].Longitude, natal.Chart.Points[0].Longitude, 1e-4);
  TAstroEvent navamsa;
  ComputeChartAt(navamsa, paris, 2441024.75);
  navamsa.Chart.VariantType = 8;

  struct Chart {
    const char* name;
    TAstroEvent* event;
  };
  const Chart charts[] = {{"birth", &natal}, {"solar return", &solarReturn}, {"D9", &navamsa}};
  const int kinds[] = {0, 1, 3, 5, 12, 16, 63, 23, 24, 25, 27, 37, 41};
  for (const auto language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    for (const Chart& c : charts)
      for (int kind : kinds) {
        SCOPED_TRACE(QStringLiteral("%1, kind %2, %3").arg(QLatin1String(c.name)).arg(kind).arg(language == LangEnglish ? "EN" : "FR").toStdString());
        c.event->Chart.SelectedPoint = 0;
        Vars.Infos_En_Cours = kind;
        TConstructInfos infos;
        infos.SetChart(c.event);
        infos.SetFileName(LangResPath(QStringLiteral("__tempfile___every_kind_%1.txt").arg(kind)));
        ASSERT_TRUE(BuildInfoPageOfKind(infos, kind, 0)) << infos.FileName.toStdString();
        written << infos.FileName;
        const QString page = ReadTextFile(infos.FileName).value_or(QString());
        EXPECT_GT(page.size(), 200);
        const QStringList faults = Faults(page);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(HasGlyphLinks(page, kind, c.event == &navamsa ? 2 : c.event == &solarReturn ? 1 : 0));
        // The divisional chart says which division it is, in the page's language.
        if (c.event == &navamsa && kind != 0 && kind != 27 && kind != 41)
          { EXPECT_TRUE(page.contains(DivChartName(8))) << DivChartName(8).toStdString(); }
      }
  }
}

// The Western pages (dominants, the traditional page, antiscia, the stars, the special
// bodies, the resonances) on the same three charts:
// written whole in both editions, and the chart shown as its D9 stays so.
TEST_F(InfoPagesEveryKind, WesternPagesOnBirthReturnAndDivision) {
  const tcity paris = TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522);
  TAstroEvent natal;
  ComputeChartAt(natal, paris, 2441024.75);
  TAstroEvent solarReturn;
  solarReturn.Chart = natal.Chart;
  solarReturn.Second = natal.Chart;
  solarReturn.Chart.EventsYear = 2024;
  ComputeSolarReturnQuiet(solarReturn);
  solarReturn.SetChartKind(75);
  solarReturn.RecomputeAspects();
  TAstroEvent navamsa;
  ComputeChartAt(navamsa, paris, 2441024.75);
  navamsa.Chart.VariantType = 8;
  for (const auto language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    for (TAstroEvent* chart : {&natal, &solarReturn, &navamsa})
      for (int kind : {26, 28, 29, 30, 31, 32, 33, 34, 36, 60, 61, 66, 71}) {
        SCOPED_TRACE(QStringLiteral("chart %1, kind %2, %3")
                         .arg(chart == &natal ? 0 : chart == &solarReturn ? 1 : 2)
                         .arg(kind)
                         .arg(language == LangEnglish ? "EN" : "FR")
                         .toStdString());
        const int32_t type = chart->Chart.VariantType;
        Vars.Infos_En_Cours = kind;
        TConstructInfos infos;
        infos.SetChart(chart);
        infos.SetFileName(LangResPath(QStringLiteral("__tempfile___every_kind_%1.txt").arg(kind)));
        ASSERT_TRUE(BuildInfoPageOfKind(infos, kind, 0)) << infos.FileName.toStdString();
        written << infos.FileName;
        const QString page = ReadTextFile(infos.FileName).value_or(QString());
        EXPECT_GT(page.size(), 200);
        const QStringList faults = Faults(page);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(chart->Chart.VariantType, type);
      }
  }
}

}  // namespace
