// The return pages: the solar or lunar return read alone and the synthesis of a
// return over the birth chart. The return moments come from the Swiss Ephemeris'
// own crossing searches (swe_solcross_ut, swe_mooncross_ut), not from our search.
#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/InterpBase.h"
#include "texts/InterpDispatcher.h"
#include "texts/InterpReturns.h"
#include "texts/TextServices.h"

#include "readings_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString kReturnSubject = QStringLiteral("Isabelle");

class ReturnPagesTest : public TReadingsTest {
protected:
  // Born 1 January 2000, 12h UT at Paris; the return of 2030 (solar) or of the first
  // lunar month of 2030, at Paris, as a chart of `kind` over the birth record.
  void MakeReturn(int kind, bool lunar) {
    TAstroEvent natal;
    ComputeParisChart2000(natal);
    char err[AS_MAXCH];
    const double from = swe_julday(2030, 1, 1, 0.0, SE_GREG_CAL);
    const double jd = lunar ? swe_mooncross_ut(natal.GetLongitude(1), from, SEFLG_SWIEPH, err)
                            : swe_solcross_ut(natal.GetLongitude(0), from - 10, SEFLG_SWIEPH, err);
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), jd);
    CopyEphem(&natal.Chart, &chart.Second);
    chart.SetChartKind(kind);
    chart.Chart.IsDerived = true;
    chart.Chart.EventsYear = 2030;
    chart.Chart.Names[D_nom] = kReturnSubject + QStringLiteral(" Martin");
    chart.Chart.Sex = 1;
  }
  static QString Text(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                      int counter = -1) {
    return QueryInterpretationText(source, i1, i2, i3, counter, 0, kReturnSubject, false);
  }
  static QString Page(const QString& path) { return ReadTextFile(path).value_or(QString()); }
  TAstroEvent chart;
};

// The house text of a return cusp on the natal Ascendant: within 1.3°, not at it.
TEST_F(ReturnPagesTest, CuspOnTheNatalAscendantGivesItsHouse) {
  MakeReturn(156, false);
  const double cuspX = chart.GetLongitude(41);
  const QString houseX = Text(QStringLiteral("interps"), QStringLiteral("X"), QStringLiteral("House+"),
                              QStringLiteral("X"));
  ASSERT_FALSE(houseX.isEmpty());
  struct Case {
    double gap;
    bool written;
  };
  // 1.3° a hair over: the sum of a longitude and 1.3 rounds either way.
  const Case cases[] = {{1.2, true}, {-1.2, true}, {1.3 + 1e-9, false}, {5.0, false}};
  for (const Case& c : cases) {
    chart.Second.Points[16].Longitude = std::fmod(cuspX + c.gap + 360.0, 360.0);
    chart.Chart.ReturnAspects.clear();
    QString path;
    {
      TInterpRS_RL writer(chart, false, QString());
      path = writer.OutputPath;
    }
    const QString page = Page(path);
    // Without a cusp on it, the house of the return Ascendant's ruler speaks instead.
    const double asc = chart.GetLongitude(16);
    int ruler = DomicileRulerOf(asc);
    if (ruler == NoPoint) ruler = SecondDomicileRulerOf(asc);
    const bool rulerInX = HouseOfPointLead(chart, false, ruler) == 10;
    EXPECT_EQ(page.contains(houseX), c.written || rulerInX) << c.gap;
    // Cusp IV, opposite, sets on the natal Ascendant as cusp X rises on it.
    const QString houseIV = Text(QStringLiteral("interps"), QStringLiteral("IV"), QStringLiteral("House+"),
                                 QStringLiteral("IV"));
    if (c.written) { EXPECT_TRUE(page.contains(houseIV)) << c.gap; }
    EXPECT_EQ(page.count(houseX), page.contains(houseX) ? 1 : 0);
  }
}

// A node on an angle stands for its axis: the other node on the opposite cusp
// leaves the list; a pair listed twice is kept once.
TEST_F(ReturnPagesTest, NodeAxisOnAnAngleIsOneEntry) {
  MakeReturn(156, false);
  chart.Chart.ReturnAspects.clear();
  auto add = [&](int a, int b, int type, int strength) {
    TReturnAspect r;
    r.FirstPoint = uint8_t(a);
    r.SecondPoint = uint8_t(b);
    r.AspectType = type;
    r.Strength = strength;
    chart.Chart.ReturnAspects.push_back(r);
  };
  add(16, 10, 1, 90);
  add(3, 4, 2, 85);
  add(11, 38, 1, 90);
  add(4, 3, 2, 80);
  add(10, 33, 1, 70);
  add(11, 39, 1, 70);
  {
    TInterpRS_RL writer(chart, false, QString());
  }
  const std::vector<TReturnAspect>& left = chart.Chart.ReturnAspects;
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0].FirstPoint, 10);
  EXPECT_EQ(left[0].SecondPoint, 16);
  EXPECT_EQ(left[1].FirstPoint, 3);
  EXPECT_EQ(left[2].FirstPoint, 3);
  EXPECT_EQ(left[2].SecondPoint, 4);
  EXPECT_EQ(left[3].SecondPoint, 33);
}

// The returning light on its own natal place says nothing; any other pair does.
TEST_F(ReturnPagesTest, ReturningLightOnItselfIsNeverTexted) {
  struct Case {
    int kind;
    bool lunar;
    int point;
    bool written;
  };
  const Case cases[] = {{156, false, 0, false}, {132, true, 1, false}, {132, true, 0, true}, {156, false, 1, true}};
  for (const Case& c : cases) {
    MakeReturn(c.kind, c.lunar);
    chart.Chart.ReturnAspects.clear();
    TReturnAspect r;
    r.FirstPoint = r.SecondPoint = uint8_t(c.point);
    r.AspectType = 1;
    r.Strength = 97;
    chart.Chart.ReturnAspects.push_back(r);
    QString path;
    {
      TInterpRS_RL writer(chart, false, QString());
      path = writer.OutputPath;
    }
    const QString page = Page(path);
    const QString key = InterpPlanetKey(c.point);
    const QString plus = Text(QStringLiteral("Aspects"), key, QStringLiteral("Rs+"), key);
    const QString minus = Text(QStringLiteral("Aspects"), key, QStringLiteral("Rs-"), key);
    ASSERT_FALSE(plus.isEmpty());
    ASSERT_FALSE(minus.isEmpty());
    EXPECT_EQ(page.contains(plus) || page.contains(minus), c.written) << c.kind << " point " << c.point;
  }
}

// The page as the dispatcher writes it, in both editions: the introduction, the
// rising sign, at most four planet sections, each text once.
TEST_F(ReturnPagesTest, ReturnPageInBothEditions) {
  for (int language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    for (const auto& [kind, lunar] : {std::pair{156, false}, std::pair{132, true}}) {
      MakeReturn(kind, lunar);
      QString title, path;
      ASSERT_TRUE(BuildChartInterpretation(chart, title, QString(), 4, path)) << kind;
      const QString page = Page(path);
      EXPECT_TRUE(page.contains(QStringLiteral("<head"), Qt::CaseInsensitive));
      const QString intro = Text(QStringLiteral("interps"), QStringLiteral("Intro"), QString(), QString());
      const QString rising =
          Text(QStringLiteral("interps"), QStringLiteral("Asc"), QString(), InterpSignKey(chart.GetSign(16)));
      ASSERT_FALSE(intro.isEmpty());
      ASSERT_FALSE(rising.isEmpty());
      EXPECT_LT(page.indexOf(intro), page.indexOf(rising)) << kind;
      // One section per weighted planet, never more than four.
      int weighted = 0;
      for (int p = 0; p <= 14; ++p) weighted += IsActivePoint(p) && chart.Chart.PointValuations[p].Mark != 0;
      int sections = 0;
      for (int p = 0; p <= 14; ++p)
        sections += page.contains(QStringLiteral("<p>") + AccentsToHtml(FormatResText(QStringLiteral("k35"), PlanetName(p))));
      EXPECT_EQ(sections, std::min(weighted, 4)) << kind;
      EXPECT_GT(sections, 0) << kind;
      // No text twice: every paragraph of the page is distinct.
      const QStringList paragraphs = page.split(QStringLiteral("<p>"), Qt::SkipEmptyParts, Qt::CaseInsensitive);
      QStringList texts;
      for (const QString& p : paragraphs)
        if (p.size() > 80) texts << p.trimmed();
      EXPECT_EQ(texts.size(), QSet<QString>(texts.begin(), texts.end()).size()) << kind;
      // The returning light's own return is not texted.
      const QString light = InterpPlanetKey(lunar ? 1 : 0);
      EXPECT_FALSE(page.contains(Text(QStringLiteral("Aspects"), light, QStringLiteral("Rs+"), light)));
      EXPECT_FALSE(page.contains(Text(QStringLiteral("Aspects"), light, QStringLiteral("Rs-"), light)));
    }
  }
}

// The synthesis: leading-planet texts by the lowest key-aspect scores, then one text
// per planet (69 + point with a key aspect, 80 + point without).
TEST_F(ReturnPagesTest, SynthesisPlanetTexts) {
  MakeReturn(75, false);
  struct Case {
    std::vector<std::pair<int, int>> keyed;  // point, score
    std::vector<int> planets;
  };
  const Case cases[] = {
      {{}, {80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90}},
      {{{1, 50}}, {80, 2, 70, 82, 83, 84, 85, 86, 87, 88, 89, 90}},
      {{{0, 30}, {2, 20}, {5, 40}}, {69, 81, 3, 71, 83, 84, 74, 86, 87, 88, 89, 90}},
      {{{0, 30}, {1, 10}, {2, 20}, {3, 40}, {4, 50}},
       {1, 69, 2, 70, 3, 71, 4, 72, 73, 85, 86, 87, 88, 89, 90}},
      {{{0, 30}, {1, 10}, {2, 20}, {3, 30}, {4, 50}, {9, 5}},
       {1, 69, 2, 70, 3, 71, 4, 72, 73, 85, 86, 87, 88, 10, 78, 90}},
  };
  for (const Case& c : cases) {
    for (TPointValuation& v : chart.Chart.PointValuations) v = TPointValuation{};
    for (const auto& [p, score] : c.keyed) {
      chart.Chart.PointValuations[p].Mark = -1;
      chart.Chart.PointValuations[p].Strength = score;
    }
    const TRsSynthesisList list = RsSynthesisTexts(chart);
    const std::vector<int> planets(list.Texts.begin(), list.Texts.begin() + list.FirstAspect);
    EXPECT_EQ(planets, c.planets) << c.keyed.size();
    for (size_t i = size_t(list.FirstAspect); i < list.Texts.size(); ++i) {
      EXPECT_GE(list.Texts[i], 12);
      EXPECT_LE(list.Texts[i], 68);
      if (i > size_t(list.FirstAspect)) { EXPECT_GT(list.Texts[i], list.Texts[i - 1]); }
    }
  }
}

// The synthesis page, in both editions; without aspects that count, no aspect heading.
TEST_F(ReturnPagesTest, SynthesisPageWritesItsListInOrder) {
  struct Case {
    int language;
    bool aspects;
  };
  // The case without aspects comes last: it switches the aspect types off.
  const Case cases[] = {{LangFrench, true}, {LangEnglish, true}, {LangFrench, false}};
  for (const Case& c : cases) {
    SetLanguage(c.language);
    MakeReturn(75, false);
    if (!c.aspects) Vars.AspectsUsed.fill(false);
    QString title, path;
    ASSERT_TRUE(BuildChartInterpretation(chart, title, QString(), 4, path));
    const QString page = Page(path);
    const TRsSynthesisList list = RsSynthesisTexts(chart);
    EXPECT_EQ(list.FirstAspect < int(list.Texts.size()), c.aspects);
    // The numbered texts go into the page with their accents as character entities.
    qsizetype last = page.indexOf(AccentsToHtml(Text(QStringLiteral("rssyn"), QString(), QString(), QString(), 91)));
    EXPECT_GE(last, 0);
    for (int n : list.Texts) {
      const QString text = AccentsToHtml(Text(QStringLiteral("rssyn"), QString(), QString(), QString(), n));
      ASSERT_FALSE(text.isEmpty()) << n;
      const qsizetype at = page.indexOf(text);
      EXPECT_GT(at, last) << n;
      last = at;
    }
    EXPECT_EQ(page.contains(HtmlH2(AccentsToHtml(GetResText(QStringLiteral("theaspects"))))), c.aspects);
    EXPECT_TRUE(page.contains(AccentsToHtml(
        FormatResText(QStringLiteral("k54"), MonthNameWithDe(chart.Chart.Date.Month()), 2030))));
  }
}

}  // namespace
