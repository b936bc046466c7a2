#include "texts/InterpReturns.h"

#include "analysis/AspectTexts.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/KeyAspects.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/PageFrame.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// More entries than a return ever has; the lists stop growing there.
constexpr size_t kReturnAspectsFromAnalysis = 50;
constexpr size_t kReturnAspectsMax = 150;
// Strength (percent) from which an aspect is written in a planet's section, and
// in the closing aspect section.
constexpr int kPlanetAspectStrength = 51;
constexpr int kClosingAspectStrength = 76;
// A return cusp this close to the natal Ascendant (or its opposite) marks its house.
constexpr double kCuspOnAscendantOrb = 1.3;

QString ReturnsPicture(const QString& chartPicture) {
  return chartPicture.isEmpty() ? QString() : QFileInfo(FileUrlToPath(chartPicture)).fileName();
}

QString ReturnsHtmPath() {
  QString path = NewInterpTempFileName();
  path.replace(path.size() - 4, 4, QStringLiteral(".htm"));
  return path;
}

bool IsNegativeNature(TTypePlane nature) { return nature == Malefique || nature == MMP; }

// The Ascendant or cusp I, and cusps II..VI, each with its opposite.
bool OppositeCuspOrdered(int a, int b) {
  if (a == 16 || a == 32) return b == 38;
  return a >= 33 && a <= 37 && b == a + 6;
}

struct TSettingsBack {
  TPointSet points = ActivePointSet();
  bool houses = Vars.AspectHouses;
  bool sidereal = Vars.Opts[0];
  ~TSettingsBack() {
    ActivePointSet() = points;
    Vars.AspectHouses = houses;
    Vars.Opts[0] = sidereal;
  }
};

}  // namespace

bool AreOppositeCusps(int a, int b) { return OppositeCuspOrdered(a, b) || OppositeCuspOrdered(b, a); }

// ---- The return read alone ----

TInterpRS_RL::TInterpRS_RL(TAstroEvent& chart, bool bodyOnly, const QString& chartPicture) : TInterpBase(chart) {
  BodyOnly = bodyOnly;
  ChartImageName = ReturnsPicture(chartPicture);
  Title = NamedResText(QStringLiteral("k17"));
  FrenchElision(EscapedFirstName(), Title);
  Title = AccentsToHtml(Title);
  OutputPath = ReturnsHtmPath();
  OpenOutput();
  // Shown as it stands in a browser tab, the page carries its own head so that it
  // reads as UTF-8; a body-only page is framed by its caller.
  if (!BodyOnly) WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Build();
  if (!BodyOnly) WriteLine(QStringLiteral("\r\n</body>\r\n</html>\r\n"));
}

TInterpRS_RL::~TInterpRS_RL() { BalanceTags(); }

bool TInterpRS_RL::Written(int counter) const {
  return std::find(written_.begin(), written_.end(), counter) != written_.end();
}

bool TInterpRS_RL::WriteOnce(int counter, const QStringList& conditions) {
  if (counter < 0 || Written(counter)) return false;
  WriteInterpretationWhere(Chart->Chart.Sex, conditions, true, false, QString());
  written_.push_back(counter);
  return true;
}

// The Part of Fortune and the Vertex say nothing here, nor the returning light on itself.
bool TInterpRS_RL::SkippedPair(int lo, int hi) const {
  if (lo == 15 || hi == 15 || lo == 27 || hi == 27) return true;
  if (lo == 0 && hi == 0 && IsSolarReturn(*Chart)) return true;
  if (lo == 1 && hi == 1 && IsLunarReturn(*Chart)) return true;
  return false;
}

void TInterpRS_RL::Build() {
  struct TEnd {
    ~TEnd() { InterpretationPageFlag() = false; }
  } end;
  TAstroEvent& chart = *Chart;
  written_.clear();
  aspects_.clear();
  PlanetSections.clear();
  {
    TSettingsBack back;
    for (int c = 32; c <= 43; ++c) ActivePointSet() |= PointBit(c);
    Vars.AspectHouses = true;
    CollectKeyAspects(chart);
    chart.Work.AspectRefresh = -1;
    chart.ComputeAspects();
    SourceName = QStringLiteral("interprs");

    WriteLine(HtmlH1(Title));
    WriteChartIdentity();
    if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
    WriteInterpretationWhere(chart.Chart.Sex, {QStringLiteral("Filename:interps"), QStringLiteral("i1:Intro")}, true,
                             false, QString());
    WriteLine(QStringLiteral("<P>&nbsp;</p>\r\n"));

    // The analysis list: points in order, a node on the Ascendant or a cusp stands
    // for the whole axis (its partner on the opposite cusp is dropped).
    std::vector<TReturnAspect>& analysis = chart.Chart.ReturnAspects;
    for (TReturnAspect& e : analysis)
      if (e.FirstPoint > e.SecondPoint) std::swap(e.FirstPoint, e.SecondPoint);
    for (size_t i = 0; i < analysis.size() && aspects_.size() < kReturnAspectsFromAnalysis; ++i) {
      const TReturnAspect e = analysis[i];
      const int node = e.FirstPoint, other = e.SecondPoint;
      if ((node == 10 || node == 11) && (other == 16 || other > 31) && e.AspectType == 1) {
        auto partner = [&](int withNode) {
          for (size_t j = i + 1; j < analysis.size(); ++j)
            if (analysis[j].FirstPoint == withNode && analysis[j].SecondPoint > 31 &&
                AreOppositeCusps(other, analysis[j].SecondPoint))
              return j;
          return size_t(0);
        };
        size_t j = partner(node);
        if (j == 0 && node == 10) j = partner(11);
        if (j != 0) analysis.erase(analysis.begin() + std::ptrdiff_t(j));
      }
      const bool known = std::any_of(aspects_.begin(), aspects_.end(), [&](const TPageAspect& a) {
        return a.First == e.FirstPoint && a.Second == e.SecondPoint && a.Type == e.AspectType;
      });
      if (!known) aspects_.push_back({e.FirstPoint, e.SecondPoint, e.AspectType, e.Strength});
    }
    for (const TAsp& a : chart.AspectList()) {
      if (aspects_.size() >= kReturnAspectsMax) break;
      const bool known = std::any_of(aspects_.begin(), aspects_.end(), [&](const TPageAspect& x) {
        return x.First == a.Point1 && x.Second == a.Point2;
      });
      if (!known) aspects_.push_back({a.Point1, a.Point2, a.AspectType, int(a.Strength)});
    }

    // The return's houses that rise on the natal Ascendant (or set on it).
    {
      TSiderealSwitch tropical(false);
      bool found = false;
      const double natalAsc = chart.GetLongitude2(16);
      for (int c = 32; c <= 43; ++c) {
        const double d = AngularDistance(chart.GetLongitude(c), natalAsc);
        if (d < kCuspOnAscendantOrb || d > 180.0 - kCuspOnAscendantOrb) {
          const int n = c - 31;
          const int k = FindInterpretationCounter({QStringLiteral("Filename:interps"),
                                                   QStringLiteral("I1:") + HouseRomanNumeral(n),
                                                   QStringLiteral("I2:House+")});
          if (k > 0)
            WriteOnce(k, {QStringLiteral("Filename:interps"), QStringLiteral("i1:") + HouseRomanNumeral(n)});
          found = true;
        }
      }
      if (!found) {
        const double asc = chart.GetLongitude(16);
        int ruler = DomicileRulerOf(asc);
        if (ruler == NoPoint || ruler < 0) ruler = SecondDomicileRulerOf(asc);
        const int n = HouseOfPointLead(chart, false, ruler);
        const QStringList conditions{QStringLiteral("Filename:interps"),
                                     QStringLiteral("i1:") + HouseRomanNumeral(n)};
        WriteOnce(FindInterpretationCounter(conditions), conditions);
      }
    }

    const int ascSign = chart.GetSign(16);
    WriteLine(QStringLiteral("<P>") + InterpPictureHtml(ascSign, QStringLiteral("align=\"left\""), false) +
              QStringLiteral(" "));
    WriteInterpretationWhere(chart.Chart.Sex,
                             {QStringLiteral("Filename:interps"), QStringLiteral("i1:Asc"),
                              QStringLiteral("i3:") + InterpSignKey(ascSign)},
                             true, false, QString());
    WriteLine(QStringLiteral("<P>&nbsp;<P>"));

    // The planets most engaged in the year: the strongest key aspects, the
    // slow planets counting half and the lights ten more.
    struct TWeighted {
      int point, weight;
    };
    std::vector<TWeighted> weighted;
    for (int p = 0; p <= 14; ++p) {
      const TPointValuation& v = chart.Chart.PointValuations[p];
      if (!IsActivePoint(p) || v.Mark == 0) continue;
      int w = v.Strength;
      if (p >= 7 && p <= 9) w /= 2;
      if (p <= 1) w += 10;
      weighted.push_back({p, w});
    }
    std::stable_sort(weighted.begin(), weighted.end(),
                     [](const TWeighted& a, const TWeighted& b) { return a.weight > b.weight; });
    for (size_t i = 0; i < weighted.size() && i < 4; ++i) {
      PlanetSections.push_back(weighted[i].point);
      WritePlanet(weighted[i].point);
    }
  }
  chart.Work.AspectRefresh = -1;
  chart.ComputeAspects();
  chart.Work.AspectRefresh = -1;

  bool headed = false;
  for (const TPageAspect& a : aspects_) {
    if (a.Strength < kClosingAspectStrength) continue;
    const int lo = std::min(a.First, a.Second), hi = std::max(a.First, a.Second);
    if (SkippedPair(lo, hi)) continue;
    const QStringList conditions{
        QStringLiteral("Filename:Aspects"), QStringLiteral("i1:") + InterpPlanetKey(lo),
        QStringLiteral("i2:Rs") + QChar::fromLatin1(AspectPolarity(false, chart, lo, hi, a.Type)),
        QStringLiteral("i3:") + InterpPlanetKey(hi)};
    const int k = FindInterpretationCounter(conditions);
    if (k < 0 || Written(k)) continue;
    if (!headed) WriteLine(HtmlH2(AccentsToHtml(GetResText(QStringLiteral("k16")))));
    headed = true;
    if (Vars.WriteTitleInterp)
      WriteLine(HtmlH3(AccentsToHtml(FormatResText(QStringLiteral("k34"), PlanetName(lo), PlanetName(hi)))));
    WriteOnce(k, conditions);
  }
}

void TInterpRS_RL::WritePlanet(int p) {
  TAstroEvent& chart = *Chart;
  const bool negative = IsNegativeNature(chart.Chart.States[p].Nature) || IsNegativeNature(chart.Second.States[p].Nature);
  WriteLine(QStringLiteral("\r\n<P>\r\n") + InterpPictureHtml(p + 100, QStringLiteral("align=\"left\""), false) +
            QStringLiteral(" "));
  TextBuffer = AccentsToHtml(FormatResText(QStringLiteral("k35"), PlanetName(p)));
  TextBuffer.remove(u'\r');
  TextBuffer.remove(u'\n');
  WriteLine(QStringLiteral("\r\n<p>") + TextBuffer + QStringLiteral("\r\n</p>\r\n"));
  TextBuffer.clear();
  WriteInterpretation(chart.Chart.Sex, QStringLiteral("rs_2003"), InterpPlanetKey(p), QString(),
                      negative ? QStringLiteral("Négatif") : QStringLiteral("Positif"), -1, true, false);

  int h1 = 0, h2 = 0;
  {
    TSiderealSwitch tropical(false);
    h1 = HouseOfPointLead(chart, true, p);
    h2 = HouseOfPointLead(chart, false, p);
  }
  const bool negativeHere = IsNegativeNature(chart.Chart.States[p].Nature);
  {
    // The houses whose natal cusp the planet rules.
    TSiderealSwitch sidereal(true);
    for (int i = 1; i <= 12; ++i) {
      if (CuspRuler2(chart, i) != p && CuspSecondRuler2(chart, i) != p) continue;
      const QStringList conditions{QStringLiteral("Filename:interps"),
                                   QStringLiteral("i1:") + HouseRomanNumeral(i),
                                   QStringLiteral("i2:") + (negativeHere ? QStringLiteral("House-")
                                                                         : QStringLiteral("House+")),
                                   QStringLiteral("i3:") + HouseRomanNumeral(i)};
      WriteOnce(FindInterpretationCounter(conditions), conditions);
    }
  }
  {
    TSiderealSwitch tropical(false);
    const int k1 = 474 + h1 + (negativeHere ? 12 : 0);
    WriteOnce(k1, {QStringLiteral("Filename:interps"), QStringLiteral("compteur:%1").arg(k1)});
    const int k2 = 474 + h2 + (negativeHere ? 12 : 0);
    WriteOnce(k2, {QStringLiteral("Filename:interps"), QStringLiteral("Compteur:%1").arg(k2)});
  }

  for (const TPageAspect& a : aspects_) {
    if ((a.First != p && a.Second != p) || a.Strength < kPlanetAspectStrength) continue;
    const int lo = std::min(a.First, a.Second), hi = std::max(a.First, a.Second);
    if (SkippedPair(lo, hi)) continue;
    const QStringList conditions{
        QStringLiteral("Filename:Aspects"), QStringLiteral("i1:") + InterpPlanetKey(lo),
        QStringLiteral("i2:Rs") + (IsAspectHarmonious(chart, lo, hi) ? QStringLiteral("+") : QStringLiteral("-")),
        QStringLiteral("i3:") + InterpPlanetKey(hi)};
    const int k = FindInterpretationCounter(conditions);
    if (k < 0 || Written(k)) continue;
    if (Vars.WriteTitleInterp) {
      QString key;
      AspectKey(a.Type, key);
      WriteLine(HtmlH4(key + QStringLiteral(" ") + PlanetName(hi) + QStringLiteral("/ ") + PlanetName(lo)));
    }
    WriteOnce(k, conditions);
  }
}

// ---- The synthesis of a return over the birth chart ----

TRsSynthesisList RsSynthesisTexts(TAstroEvent& chart) {
  TRsSynthesisList list;
  std::vector<int> scores;
  auto keyed = [&](int j) { return chart.Chart.PointValuations[j].Mark != 0; };
  for (int j = 0; j <= 10; ++j)
    if (keyed(j)) scores.push_back(chart.Chart.PointValuations[j].Strength);
  std::sort(scores.begin(), scores.end());
  int threshold = 1000;
  if (!scores.empty()) threshold = scores.size() >= 5 ? scores[3] : scores.front();
  for (int j = 0; j <= 10; ++j) {
    if (keyed(j) && chart.Chart.PointValuations[j].Strength <= threshold) list.Texts.push_back(j + 1);
    list.Texts.push_back(keyed(j) ? j + 69 : j + 80);
  }
  list.FirstAspect = int(list.Texts.size());
  TOrbes& orbs = Orbes();
  int position = 0;
  for (int i = 0; i <= 10; ++i)
    for (int j = i + 1; j <= 10; ++j, ++position) {
      const int t = StrongestAspect(chart, i, j, false);
      if (t < 0 || t > 50 || !orbs.IsMajorTypeEnabled(i, t)) continue;
      if (i == 0 && j == 1)
        list.Texts.push_back(t == 1 ? 12 : t == 2 ? 13 : 14);
      else
        list.Texts.push_back(14 + position);
    }
  return list;
}

TRsInterp2::TRsInterp2(TAstroEvent& chart, const QString& chartPicture) : TInterpBase(chart) {
  Title = NamedResText(QStringLiteral("k56"));
  FrenchElision(EscapedFirstName(), Title);
  Title = AccentsToHtml(Title);
  ChartImageName = ReturnsPicture(chartPicture);
  SourceName = QStringLiteral("rssyn");
  OutputPath = ReturnsHtmPath();
  OpenOutput();
  WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  // The key aspects of this chart, not those of the last chart that computed them.
  CollectKeyAspects(chart);
  chart.Work.AspectRefresh = -1;
  chart.ComputeAspects();
  chart.Work.AspectRefresh = -1;
  List = RsSynthesisTexts(chart);
  Build();
  WriteLine(QStringLiteral("\r\n</body>\r\n</html>\r\n"));
}

TRsInterp2::~TRsInterp2() { BalanceTags(); }

void TRsInterp2::Build() {
  TAstroEvent& chart = *Chart;
  WriteLine(HtmlH1(AccentsToHtml(GetResText(QStringLiteral("k53")))));
  const int kind = chart.GetChartKind();
  if (kind == 75 || kind == 76 || kind == 79)
    WriteLine(AccentsToHtml(FormatResTextPara(QStringLiteral("k54"), MonthNameWithDe(chart.Chart.Date.Month()),
                                              int(chart.Chart.EventsYear))));
  else
    WriteLine(AccentsToHtml(
        FormatResTextPara(QStringLiteral("k55"), FormatJulDayText(0, chart.Chart.Date.GetTrueJulDay()))));
  WriteChartIdentity();
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
  LoadText(91);
  WriteText();
  WriteLine(QStringLiteral("<p>&nbsp;</p>") + HtmlH2(AccentsToHtml(GetResText(QStringLiteral("theplanets")))));
  for (size_t i = 0; i < List.Texts.size(); ++i) {
    if (int(i) == List.FirstAspect) WriteLine(HtmlH2(AccentsToHtml(GetResText(QStringLiteral("theaspects")))));
    // Each text in a paragraph of its own, so that every closing tag has its opening.
    LoadText(List.Texts[i]);
    WriteLine(QStringLiteral("<p>"));
    WriteText();
    WriteLine(QStringLiteral("</p>"));
  }
}
