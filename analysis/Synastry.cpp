#include "analysis/Synastry.h"

#include "analysis/AnalysisHtml.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/CombinedCharts.h"
#include "chart/Dignities.h"
#include "chart/Nakshatras.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <set>
#include <QStringList>
#include <cmath>
#include <memory>
#include <tuple>

namespace {

constexpr int kSun = 0, kMoon = 1, kVenus = 3, kMars = 4, kJupiter = 5, kAscendant = 16;

// Numbers the report pages of this run.
int g_reportCounter = 0;

struct TWeight {
  int a, b, w;
};

// Unordered pairs; any pair not listed weighs 0.
constexpr TWeight kSynastryWeights[] = {
    {0, 0, 2},   {0, 1, 5},   {0, 3, 4},   {0, 5, 2},   {0, 6, -4},  {0, 10, -2}, {0, 11, -4}, {0, 15, 4},
    {0, 16, 2},  {0, 17, 2},  {1, 3, 4},   {1, 4, -7},  {1, 5, 4},   {1, 6, -5},  {1, 10, -2}, {1, 11, -8},
    {1, 15, 5},  {1, 16, 3},  {1, 17, 3},  {2, 1, 2},   {2, 3, 2},   {2, 4, -2},  {2, 11, -2}, {2, 15, 2},
    {3, 4, 5},   {3, 5, 5},   {3, 10, -2}, {3, 11, -7}, {3, 15, 4},  {3, 16, 5},  {3, 17, 3},  {4, 5, -1},
    {4, 6, -5},  {4, 10, -3}, {4, 11, -6}, {4, 15, 1},  {4, 16, -2}, {4, 17, -2}, {5, 10, -2}, {5, 11, -2},
    {5, 15, 4},  {5, 16, 6},  {5, 17, 2},  {6, 10, -5}, {6, 11, -6}, {6, 15, -5}, {6, 16, -4}, {6, 17, -4},
    {10, 11, -3}, {10, 15, -3}, {10, 16, -2}, {10, 17, -2}, {11, 15, -5}, {11, 16, -7}, {11, 17, -4},
    {15, 16, 2}, {15, 17, 2},
};

constexpr TWeight kComparisonWeights[] = {
    {0, 0, 3}, {1, 1, 7}, {0, 1, 5}, {3, 4, 3}, {0, 3, 3}, {3, 5, 3}, {0, 4, -2}, {1, 4, -7}, {4, 6, -7}, {1, 6, -2},
};

template <size_t N>
int WeightOf(const TWeight (&table)[N], int a, int b) {
  for (const TWeight& t : table)
    if ((t.a == a && t.b == b) || (t.a == b && t.b == a)) return t.w;
  return 0;
}

// What the report and the score share: the two charts copied into a chart object of
// their own, read in the sidereal zodiac; the switch and the orbs' chart come back
// whatever happens.
class TPairWork {
public:
  TPairWork(const TEphem& first, const TEphem& second)
      : sidereal_(Vars.Opts[0]), horaryTropical_(Vars.HoraryTropical), orbsChart_(Orbes().Event),
        pair_(std::make_unique<TAstroEvent>()) {
    Vars.Opts[0] = true;
    // A horary chart (the chart of the moment) is compared in the sidereal zodiac too: its
    // nakshatra is that of its sidereal Moon, as the page says.
    Vars.HoraryTropical = false;
    AssignEphems(*pair_, first, second);
  }
  TAstroEvent& Pair() { return *pair_; }
  double Longitude1(int p) { return Mod360(pair_->GetLongitude(p)); }
  double Longitude2(int p) { return Mod360(pair_->GetLongitude2(p)); }

  // Algorithm of the houses of one point: h1 the house of the second chart's point among
  // the first chart's whole signs, h2 the reverse.
  int HouseScore(int p, int& h1, int& h2) {
    const int a1 = SignNumberOf(Longitude1(kAscendant)), a2 = SignNumberOf(Longitude2(kAscendant));
    h1 = WholeSignHouse(SignNumberOf(Longitude2(p)), a1);
    h2 = WholeSignHouse(SignNumberOf(Longitude1(p)), a2);
    int s = 0;
    if (h1 == 1 || h1 == 7) s += 5;
    if (h2 == 1 || h2 == 7) s += 5;
    if (h1 == h2) {
      s += 5;
    } else {
      auto dusthana = [](int h) { return h == 6 || h == 8 || h == 12; };
      if (dusthana(h1)) s -= 10;
      if (dusthana(h2)) s -= 10;
    }
    return s;
  }

  // The nakshatras of the two Moons and q of their match.
  int MoonQuotient(TNakshatra& n1, TNakshatra& n2) {
    n1 = NakshatraOfLongitude(Longitude1(kMoon), false);
    n2 = NakshatraOfLongitude(Longitude2(kMoon), false);
    return MoonNakshatraQuotient(n1.nakshatra, n2.nakshatra, pair_->Chart.Sex == 0);
  }

  int KujaCount() {
    return (KujaDosha(Longitude1(kMars), Longitude1(kAscendant)) ? 1 : 0) +
           (KujaDosha(Longitude2(kMars), Longitude2(kAscendant)) ? 1 : 0);
  }

private:
  TKeptValue<bool> sidereal_;
  TKeptValue<bool> horaryTropical_;
  TKeptValue<TAstroEvent*> orbsChart_;
  std::unique_ptr<TAstroEvent> pair_;
};

// One aspect as a key that is the same whichever chart was read first: the two points
// with the chart each belongs to (0 first, 1 second), in order, and the aspect's family.
// Read from the other chart, a pair is the same angle measured the other way round and
// comes back as the mirrored type (a trine of 120 degrees as one of 240): the family is
// what the two readings share, and what the row shows.
using TAspectKey = std::tuple<int, int, int, int, int>;
TAspectKey KeyOf(const TCrossAspect& r) {
  const int ownerFirst = r.Pass == 1 ? 0 : 1;
  std::pair<int, int> x{ownerFirst, r.First}, y{1 - ownerFirst, r.Second};
  if (y < x) std::swap(x, y);
  return {x.first, x.second, y.first, y.second, AspectFamily(r.Type)};
}

bool IsPairOf(const TCrossAspect& r, int a, int b) {
  return (r.First == a && r.Second == b) || (r.First == b && r.Second == a);
}

// The report's table of aspects and its score: each aspect between the charts once,
// however many passes found it.
class TAspectTable {
public:
  TAspectTable(const std::vector<TCrossAspect>& records, const QString& name1, const QString& name2)
      : records_(records), names_{HtmlEscape(name1), HtmlEscape(name2)} {}

  // The records of the pair (a, b) in either order: the row of each aspect not yet
  // counted goes into `rows` (when given) and its weight into the score.
  int PairPass(int a, int b, QStringList* rows, std::set<TAspectKey>& counted) {
    TAnalysisHtml& html = AnalysisHtml();
    int score = 0;
    for (const TCrossAspect& r : records_) {
      if (!IsPairOf(r, a, b)) continue;
      const TAspectKey key = KeyOf(r);
      if (counted.count(key)) continue;
      counted.insert(key);
      score += SynastryPairWeight(r.First, r.Second);
      if (!rows) continue;
      const QString& owner1 = names_[r.Pass == 1 ? 0 : 1];
      const QString& owner2 = names_[r.Pass == 1 ? 1 : 0];
      auto link = [&](const QString& text) { return AspectLink(r.First, r.Second, text); };
      *rows << QStringLiteral("<tr><td>") + link(html.PointGlyph(r.First)) + QStringLiteral("</td><td>") +
                   link(owner1) + QStringLiteral("</td><td>") + link(html.AspectGlyph(r.Type)) +
                   QStringLiteral("</td><td>") + link(html.PointGlyph(r.Second) + u' ' + owner2) +
                   QStringLiteral("</td></tr>");
    }
    return score;
  }

private:
  const std::vector<TCrossAspect>& records_;
  QString names_[2];
};

}  // namespace

int WholeSignHouse(int pointSign, int ascendantSign) {
  int h = (pointSign - ascendantSign) % 12;
  if (h < 0) h += 12;
  return h + 1;
}

bool KujaDosha(double marsLongitude, double ascendantLongitude) {
  const int asc = SignNumberOf(ascendantLongitude);
  // Aries, Gemini, Cancer, Leo and Sagittarius rising spare the chart.
  for (int spared : {1, 3, 4, 5, 9})
    if (asc == spared) return false;
  const int h = WholeSignHouse(SignNumberOf(marsLongitude), asc);
  return h == 1 || h == 4 || h == 7 || h == 8 || h == 12;
}

int SynastryPairWeight(int a, int b) { return WeightOf(kSynastryWeights, a, b); }
int ComparisonPairWeight(int a, int b) { return WeightOf(kComparisonWeights, a, b); }

int MoonNakshatraQuotient(int k1, int k2, bool firstIsMale) {
  const int o = firstIsMale ? k1 : k2;
  int p = firstIsMale ? k2 : k1;
  if (p - o < 1) p += 28;
  return (p - o) / 9;
}

QString AspectLink(int a, int b, const QString& text) {
  return QStringLiteral("<a href=\"aspects-%1!%2\">").arg(a).arg(b) + text + QStringLiteral("</a>");
}

QString LunarMansionLink(const QString& name, int number) {
  return QStringLiteral("<a href=\"MSG linkdemeures ") + name + u'$' + QString::number(number) +
         QStringLiteral("\">") + name + QStringLiteral("</a>");
}

std::vector<TCrossAspect> CollectCrossAspects(TAstroEvent& pair, bool bothPasses, TPointSet points) {
  pair.Work.AspectCount = 0;
  pair.Work.SavedAspectCount = 0;
  pair.Aspects.clear();
  TOrbes& orbs = Orbes();
  TKeptValue<TAstroEvent*> orbsChart(orbs.Event);
  orbs.Event = &pair;
  std::vector<TCrossAspect> records;
  for (uint8_t pass = 1; pass <= (bothPasses ? 2 : 1); ++pass) {
    const TEphem& r1 = pass == 1 ? pair.Chart : pair.Second;
    const TEphem& r2 = pass == 1 ? pair.Second : pair.Chart;
    const double j1 = r1.Date.Jjulien(), j2 = r2.Date.Jjulien();
    // Each point's place read once per pass: read pair by pair, the zodiac of each chart's
    // day was worked out again for every pair of points, the two days taking turns.
    std::vector<TOrbes::TPointCoords> c1(static_cast<size_t>(PointCount)), c2(static_cast<size_t>(PointCount));
    for (int p = 0; p < PointCount; ++p)
      if (PointInSet(points, p)) c1[size_t(p)] = orbs.BetweenChartsCoords(p, j1, r1);
    for (int p = 0; p < PointCount; ++p)
      if (PointInSet(points, p)) c2[size_t(p)] = orbs.BetweenChartsCoords(p, j2, r2);
    for (int j = 0; j < PointCount; ++j)
      for (int k = 0; k < PointCount; ++k) {
        if (k == 30 || k == 31 || k == 32 || !IsActivePoint(k) || !PointInSet(points, j) || !PointInSet(points, k)) continue;
        orbs.FindAspectsBetweenCoords(j, k, c1[size_t(j)], c2[size_t(k)], r1, r2);
        for (int f = 0; f < orbs.FoundCount; ++f) {
          const TFoundAspect& a = orbs.Found[size_t(f)];
          records.push_back({uint8_t(j), uint8_t(k), a.Type, int(std::trunc(a.Strength)), pass});
        }
      }
  }
  return records;
}

QString SynastryReportHtml(const TEphem& first, const TEphem& second, const QString& title) {
  TPairWork work(first, second);
  TAstroEvent& pair = work.Pair();
  TAnalysisHtml& html = AnalysisHtml();
  const QString name1 = HtmlEscape(pair.Chart.Names[D_nom]), name2 = HtmlEscape(pair.Second.Names[D_nom]);
  int s = 0, t = 0;

  QStringList lines;
  lines << html.PageHeader(GetResText(QStringLiteral("syn")));
  lines << HtmlH1(HtmlEscape(title));
  QString data1, data2;
  pair.ChartDataHtml(pair.Chart, true, false, data1);
  pair.ChartDataHtml(pair.Second, true, false, data2);
  lines << QStringLiteral("<table width=\"100%\">") << QStringLiteral("<tr>") << QStringLiteral("    <td width=\"50%\">")
        << data1 << QStringLiteral("    </td>") << QStringLiteral("    <td width=\"50%\">") << data2
        << QStringLiteral("    </td>") << QStringLiteral("</tr>") << QStringLiteral("</table>")
        << QStringLiteral("<p>&nbsp;</p>") << QStringLiteral("<p>&nbsp;</p>");

  // Where the benefics and the lights of each fall in the other's houses.
  lines << HtmlH2(GetResText(QStringLiteral("anplansyn"))) << QStringLiteral("<span>");
  for (int p : {kJupiter, kVenus, kMoon, kSun}) {
    int h1 = 0, h2 = 0;
    s += work.HouseScore(p, h1, h2);
    auto marked = [](int h) { return h == 1 || h == 6 || h == 7 || h == 8 || h == 12; };
    if (!marked(h1) && !marked(h2)) continue;
    const QString glyph = html.PointGlyph(p);
    lines << FormatResText(QStringLiteral("fphouse"), glyph, name2, HouseName(h1), name1) + QStringLiteral("<br />");
    lines << FormatResText(QStringLiteral("fphouse"), glyph, name1, HouseName(h2), name2) + QStringLiteral("<br />");
  }
  lines << QStringLiteral("</span>");
  if (s > 5) lines << GetResTextPara(QStringLiteral("syngood"));
  if (s < -2) lines << GetResTextPara(QStringLiteral("synbad"));

  const std::vector<TCrossAspect> records = CollectCrossAspects(pair, true);
  TAspectTable table(records, pair.Chart.Names[D_nom], pair.Second.Names[D_nom]);
  {
    // The Sun-Venus contacts count half on their own, before the table counts them again.
    std::set<TAspectKey> counted;
    t = table.PairPass(kSun, kVenus, nullptr, counted);
    s += t / 2;
    t = 0;
  }
  lines << HtmlH2(GetResText(QStringLiteral("titleAspects"))) << QStringLiteral("<table border=\"0\">");
  auto inTable = [](int p) { return (p >= 0 && p <= 6) || p == 10 || p == 11 || p == 15 || p == 16 || p == 17; };
  std::set<TAspectKey> counted;
  for (int a = 0; a <= 16; ++a)
    for (int b = 0; b <= 17; ++b)
      if (inTable(a) && inTable(b)) t += table.PairPass(a, b, &lines, counted);
  lines << QStringLiteral("</table>");
  lines << html.Paragraph(FormatResText(QStringLiteral("anasyn1"), t, t / 2));
  if (t > 5) lines << html.Paragraph(GetResText(QStringLiteral("anasyn2")));
  if (t < -2) lines << html.Paragraph(GetResText(QStringLiteral("anasyn3")));
  s += t / 3;

  // The nakshatras of the two Moons.
  lines << HtmlH2(GetResText(QStringLiteral("tmoonnak")));
  TNakshatra n1, n2;
  const int q = work.MoonQuotient(n1, n2);
  lines << html.Paragraph(FormatResText(QStringLiteral("formoonNak"), name1, LunarMansionLink(n1.name, n1.lord), name2,
                                        LunarMansionLink(n2.name, n2.lord)));
  if (q % 2 != 0 && SignNumberOf(work.Longitude1(kMoon)) != SignNumberOf(work.Longitude2(kMoon))) {
    lines << html.Paragraph(GetResText(QStringLiteral("synMoon")));
    s -= 6;
  } else {
    lines << GetResTextPara(QStringLiteral("MoonOk"));
    s += 6;
  }

  // The Mars affliction of each chart.
  const QString heading = HtmlH2(GetResText(QStringLiteral("pd")));
  const bool kuja1 = KujaDosha(work.Longitude1(kMars), work.Longitude1(kAscendant));
  const bool kuja2 = KujaDosha(work.Longitude2(kMars), work.Longitude2(kAscendant));
  if (kuja1) {
    lines << heading << FormatResTextPara(QStringLiteral("kuja"), name1);
    s -= 7;
  }
  if (kuja2) {
    if (kuja1) lines << FormatResTextPara(QStringLiteral("kujaIdem"), name2);
    else lines << heading << FormatResTextPara(QStringLiteral("kuja"), name2);
    s -= 7;
  }

  lines << HtmlH2(GetResText(QStringLiteral("resana"))) << FormatResTextPara(QStringLiteral("anasyn4"), s);
  const int v = s + 50;
  lines << FormatResTextPara(QStringLiteral("anasyn5"), v);
  lines << GetResTextPara(v < 50 ? QStringLiteral("anasyn7") : QStringLiteral("anasyn6"));
  lines << QStringLiteral("<p>&nbsp;</p>") << QStringLiteral("</body></html>");

  const QString path = LangResPath3(QStringLiteral("__TempFile___Syn%1.htm").arg(g_reportCounter++));
  return SaveStrToFile(path, lines.join(QStringLiteral("\r\n"))) ? path : QString();
}

int ComparisonScore(const TEphem& first, const TEphem& second) {
  TPairWork work(first, second);
  int score = 0;
  for (int p : {kJupiter, kVenus, kMoon, kSun}) {
    int h1 = 0, h2 = 0;
    score += work.HouseScore(p, h1, h2);
  }
  static constexpr int kPairs[][2] = {{16, 0}, {16, 1}, {16, 3}, {16, 4}, {16, 5}, {16, 6}, {16, 10}, {16, 11},
                                      {17, 0}, {17, 1}, {17, 3}, {17, 4}, {17, 5}, {17, 6}, {17, 10}, {17, 11},
                                      {0, 0},  {1, 1},  {0, 1},  {3, 4},  {3, 5},  {1, 5},  {4, 5},  {3, 1},
                                      {0, 3},  {0, 4},  {1, 4},  {0, 6},  {1, 6}};
  // Only the aspects between the points of these pairs can count: the others are not looked for.
  TPointSet scored = 0;
  for (const auto& pr : kPairs) scored |= PointBit(pr[0]) | PointBit(pr[1]);
  const std::vector<TCrossAspect> records = CollectCrossAspects(work.Pair(), false, scored);
  std::vector<bool> counted(records.size(), false);
  for (const auto& pr : kPairs)
    for (size_t i = 0; i < records.size(); ++i)
      if (!counted[i] && IsPairOf(records[i], pr[0], pr[1])) {
        counted[i] = true;
        score += ComparisonPairWeight(records[i].First, records[i].Second);
      }
  TNakshatra n1, n2;
  score += work.MoonQuotient(n1, n2) % 2 == 0 ? 6 : -6;
  score -= 7 * work.KujaCount();
  return score;
}
