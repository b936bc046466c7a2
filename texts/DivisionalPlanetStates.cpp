#include "texts/DivisionalPlanetStates.h"

#include "foundation/AngleArithmetic.h"

#include "calculators/SkyEvents.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace {

bool IsWarPlanet(int p) { return (p >= 0 && p <= 6) || p == 10 || p == 11; }

// Apparent magnitudes under which the planets Sun..Saturn count as bright.
const double kBrightUnder[7] = {-26.5, -10.2, -1.5, -4.0, 0.9, -2.5, 0.0};

bool IsBright(const TAstroEvent& ev, int p) {
  return p >= 0 && p <= 6 && ev.Chart.Points[p].Magnitude < kBrightUnder[p];
}

// The eclipses of the birth year, searched again only for another birth moment.
struct EclipseCache {
  double julianDay = std::numeric_limits<double>::quiet_NaN();
  std::vector<TEclipseEntry> solar, lunar;
};
// One per thread: the runs over many charts compute them on every core.
thread_local EclipseCache g_eclipses;

void MarkEclipses(TAstroEvent& ev, TDcPlanetStates& r) {
  const double jd = ev.Chart.Date.Jjulien();
  if (g_eclipses.julianDay != jd) {
    TEphem* chart = nullptr;
    TEphem* second = nullptr;
    NewEphemCopy(&ev.Chart, chart);
    NewEphemCopy(&ev.Second, second);
    const int year = RevJulYear(jd);
    SolarEclipseSearch(ev, year, g_eclipses.solar);
    LunarEclipseSearch(ev, year, g_eclipses.lunar);
    MoveEphem(chart, &ev.Chart);
    MoveEphem(second, &ev.Second);
    g_eclipses.julianDay = jd;
  }
  auto near = [&](const std::vector<TEclipseEntry>& list) {
    for (size_t i = 0; i < list.size() && i < 10; ++i)
      if (std::fabs(list[i].JulDay - jd) <= 1.0) return true;
    return false;
  };
  r.Conditions2[0].Eclipsed = near(g_eclipses.solar);
  r.Conditions2[1].Eclipsed = near(g_eclipses.lunar);
}

void MarkWars(TAstroEvent& ev, TDcPlanetStates& r) {
  const int count = std::min(ev.Work.AspectCount, 101);
  for (int i = 0; i < count && i < static_cast<int>(ev.Aspects.size()); ++i) {
    const TAsp& a = ev.Aspects[i];
    if (a.AspectType != 1 || !(a.Orb < 1.0) || a.PairKind != 0) continue;
    int winner = a.Point1, loser = a.Point2;
    if (!IsWarPlanet(winner) || !IsWarPlanet(loser)) continue;
    PlanetaryWarOrder(ev, winner, loser);
    r.Conditions[winner].WarWinner = true;
    r.Conditions2[loser].WarLoser = true;
  }
}

// Partner house and pair set of a planet in house h (index 1..12).
const int kPartnerHouse[13] = {0, 7, 12, 11, 10, 9, 8, 1, 6, 5, 4, 3, 2};
const int kPairSet[13] = {0, 6, 5, 2, 4, 3, 1, 6, 1, 3, 4, 2, 5};

}  // namespace

void ComputeDcPlanetStates(TAstroEvent& ev, int division, TDcPlanetStates& r, const std::array<double, 23>& strengths,
                           bool noRulers, bool second) {
  TVariantScope keptType(ev, 0);
  TSiderealSwitch sidereal(true);
  r = TDcPlanetStates{};
  auto longitude = [&](int p) { return second ? ev.GetLongitude2(p) : ev.GetLongitude(p); };

  // Rasi chart: eclipses at birth, the rising sign, the planetary wars.
  std::array<int, 18> rasiSign{}, rasiSign2{};
  ev.Chart.VariantType = 0;
  if (!noRulers) MarkEclipses(ev, r);
  const int rasiAsc = SignNumberOf(longitude(16));
  for (int p = 0; p <= 17; ++p) {
    rasiSign[p] = SignNumberOf(ev.GetLongitude(p));
    rasiSign2[p] = SignNumberOf(ev.GetLongitude2(p));
  }
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  if (!noRulers) MarkWars(ev, r);

  // The divisional chart.
  ev.Chart.VariantType = division;
  const double asc = longitude(16);
  r.AscSign = SignNumberOf(asc);
  r.AscRuler = ActiveRulerOf(asc);
  r.AscVargottama = rasiAsc == r.AscSign;
  for (int p = 0; p <= 17; ++p) {
    if (!IsPointActive(p)) continue;
    int h = SignNumberOf(longitude(p)) - r.AscSign + 1;
    if (h <= 0) h += 12;
    r.Houses[p] = h;
  }

  // Planets in the 12th and 2nd houses hem the Ascendant (with those in the 1st, when any).
  bool in1 = false, in2 = false, in12 = false;
  for (int p = 0; p <= 15; ++p) {
    if (!IsPointActive(p)) continue;
    in1 |= r.Houses[p] == 1;
    in2 |= r.Houses[p] == 2;
    in12 |= r.Houses[p] == 12;
  }
  if (in2 && in12) {
    for (int p = 0; p <= 15; ++p) {
      const int h = r.Houses[p];
      if (IsPointActive(p) && (h == 2 || h == 12 || (in1 && h == 1))) r.ClusterSet.set(p);
    }
  }

  // Significators of persons: siblings (D3), children (D7), the partner (D9), parents (D12).
  auto inFirst = [&](int p) { return IsPointActive(p) && r.Houses[p] == 1; };
  if (division == 2)
    for (int p : {4, 6})
      if (inFirst(p)) r.PersonSet.set(p);
  if (division == 6 && inFirst(5)) r.PersonSet.set(5);
  if (division == 8) {
    const int partner = ev.Chart.Sex == 0 ? 3 : 5;
    if (inFirst(partner)) r.PersonSet.set(partner);
  }
  if (division == 11)
    for (int p : {0, 1, 6})
      if (inFirst(p)) r.PersonSet.set(p);

  // Pairs of planets in mutual houses (the north node joins as a partner only).
  if (!noRulers) {
    for (int p = 0; p <= 6; ++p) {
      const int h = r.Houses[p];
      if (h < 1 || h > 12) continue;
      for (int q : {0, 1, 2, 3, 4, 5, 6, 10}) {
        if (q == p || r.Houses[q] != kPartnerHouse[h]) continue;
        r.PairSets[kPairSet[h]].set(p);
        r.PairSets[kPairSet[h]].set(q);
      }
    }
  }

  // Longitudes and vargottama points.
  const bool derived = ev.IsDerivedChart();
  for (int p = 0; p <= 17; ++p) {
    if (!IsPointActive(p)) continue;
    r.Longitudes[p] = ev.GetLongitude(p);
    r.Longitudes2[p] = ev.GetLongitude2(p);
    const int s = SignNumberOf(r.Longitudes[p]), s2 = SignNumberOf(r.Longitudes2[p]);
    r.SameSignAsRasi[p] = s == rasiSign[p] || s2 == rasiSign2[p];
    if (derived && s == s2) r.DcVargottamaSet.set(p);
  }

  // The aspects of the divisional chart.
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();

  // Friendly and enemy signs: the planet's compound relation to its sign's ruler.
  if (!noRulers) {
    std::array<std::array<uint8_t, 7>, 7> relations{};
    PlanetRelationTable(ev, relations);
    for (int p = 0; p <= 6; ++p) {
      if (!IsPointActive(p)) continue;
      const double l = longitude(p);
      int ruler = DomicileRulerOf(l);
      if (ruler == NoPoint) ruler = SecondDomicileRulerOf(l);
      const int rel = ruler >= 0 && ruler <= 6 ? relations[p][ruler] : 2;
      r.Conditions[p].FriendlySign = rel == 0 || rel == 1;
      r.Conditions2[p].EnemySign = rel == 3 || rel == 4;
    }
  }

  for (int p = 0; p <= 17; ++p) {
    if (!IsPointActive(p)) continue;
    TDcCondition& c = r.Conditions[p];
    const double l = longitude(p);
    c.Retrograde = (second ? ev.Chart.Points[p].Speed : ev.Second.Points[p].Speed) < 0;
    c.Bright = IsBright(ev, p);
    for (int i = 0; i < ev.Work.AspectCount && i < static_cast<int>(ev.Aspects.size()); ++i) {
      const TAsp& a = ev.Aspects[i];
      if (a.Point1 == p && a.Point2 >= 0 && a.Point2 <= 17) c.Aspected.set(a.Point2);
    }
    c.Exalted = IsExalted(p, l);
    c.OwnSign = IsInSecondDomicile(p, l);
    c.Mulatrikona = IsInDomicile(p, l);
    c.DirectionalStrength = p < 23 ? strengths[p] : 0;

    TDcCondition2& c2 = r.Conditions2[p];
    const double own = ev.GetLongitude(p);
    c2.Fall = IsInFall(p, own);
    c2.Bright = c.Bright;
    // The distance on the circle: a planet at 359 with the Sun at 2 is 3 degrees from it.
    c2.Combust = p != 0 && AngularDistance(Mod360(own), Mod360(ev.GetLongitude(0))) < 6.0;
  }
  // The full list is rebuilt by the next computation of the chart.
  ev.Work.AspectRefresh = -1;
}

namespace {

QString Glyph(int p) { return LittlePointGlyphHtml(p, 1); }

QString SectionTable(const QString& title) {
  return QStringLiteral(
             "<table width=\"100%\" cellspacing=\"2\" cellpadding=\"0\" style=\"outset: 6px; inset: 6px; "
             "border-right: hidden; border-top: hidden; border-left: hidden; border-bottom:solid 1px black\">\r\n"
             "     <tr>\r\n       <td>\r\n         <p style=\"font-size: 12pt; font-weight: bold\">") +
         title + QStringLiteral("</p>\r\n       </td>\r\n     </tr>\r\n</table>\r\n");
}

QString HouseColour(int h) {
  if (h == 2 || h == 11) return QStringLiteral("#00AA10");
  if (h == 3 || h == 6 || h == 8 || h == 12) return QStringLiteral("#FF0000");
  return QStringLiteral("#0000FF");
}

QString T(const char* key) { return GetResText(QString::fromLatin1(key)); }

}  // namespace

QString BuildDcPlanetPage(int division, const TDcPlanetStatesAll& records) {
  if (division < 0 || division > 19) return QString();
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("base_InfosDc.htm")));
  if (page.isEmpty()) return QString();
  const TDcPlanetStates& r = records[division];
  const TDcPlanetStates& d = records[0];
  auto active = [](int p) { return IsPointActive(p); };

  page.replace(QStringLiteral("<!--namedc-->"), GetResText(QStringLiteral("dcDivisions")) + QStringLiteral(" - ") +
                                                    DivChartName(division) + u' ' + GetResTextNum(division + 13000));

  if (division == 8) {
    const QStringList lines = LoadTextFile(LangResPath(QStringLiteral("Asc_d9.txt"))).split(QStringLiteral("\r\n"));
    const QString intro = lines.value(0), sign = lines.value(r.AscSign);
    page.replace(QStringLiteral("<!--agesd9-->"), QStringLiteral("<p>") + intro + QStringLiteral("<br />") +
                                                      T("dcAscIs") + u' ' + sign + QStringLiteral("</p>"));
  }
  page.replace(QStringLiteral("<!--masterdc-->"), Glyph(r.AscRuler));

  QString kept;
  for (int p = 0; p <= 17; ++p)
    if (active(p) && r.SameSignAsRasi[p]) kept += Glyph(p) + u' ';
  page.replace(QStringLiteral("<!--listvargo-->"), kept.isEmpty() ? T("dcNoneF") : kept);

  if (r.DcVargottamaSet.any()) {
    QString list = HtmlH3(T("dcVargottama"));
    for (int p = 0; p <= 15; ++p)
      if (active(p) && r.DcVargottamaSet.test(p)) list += Glyph(p) + u' ';
    page.replace(QStringLiteral("<!--vargodc-->"), list);
  }

  // Planetary state.
  const QString houseWord = T("dcHouse");
  auto houseText = [&](int p) {
    const int h = r.Houses[p];
    return u' ' + T("dcIn") + QStringLiteral(" <font color=\"") + HouseColour(h) + QStringLiteral("\"><b>") + houseWord +
           u' ' + HouseName(h) + QStringLiteral("</b></font>");
  };
  QString state;
  std::array<bool, 18> written{};
  bool remarkable = false;
  for (int p = 0; p <= 15; ++p) {
    if (!active(p)) continue;
    const TDcCondition& c = r.Conditions[p];
    QString signNote;
    if (c.Exalted) signNote = u' ' + T("dcExalted");
    if (c.OwnSign) signNote = u' ' + T("dcOwnSign");
    if (c.Mulatrikona) signNote = u' ' + T("dcMulatrikona");
    QString stellarNote;
    if (c.Bright) stellarNote += u' ' + T("dcBright");
    if (c.Retrograde) stellarNote += u' ' + T("dcRetrograde");
    if (c.DirectionalStrength > 50) stellarNote += u' ' + T("dcDirectional");
    if (d.Conditions2[p].Combust) stellarNote += u' ' + T("dcCombust");
    const bool goodStellar = (c.Bright || c.Retrograde || c.DirectionalStrength > 50) &&
                             (!d.Conditions[p].Bright || d.Conditions2[p].Combust);
    const bool fall = r.Conditions2[p].Fall;
    if (fall) {
      state += QStringLiteral("\r\n") + Glyph(p) + houseText(p) + u' ' + T("dcFall") + QStringLiteral("<br />");
    } else if (c.Exalted || c.OwnSign || c.Mulatrikona) {
      state += QStringLiteral("\r\n") + Glyph(p) + houseText(p) + u' ' + T("dcWellPlaced") + signNote +
               QStringLiteral(".<br />");
    } else if (goodStellar) {
      state += QStringLiteral("\r\n") + Glyph(p) + houseText(p) + u' ' + T("dcGoodStellar") + stellarNote +
               QStringLiteral(".<br />");
    } else {
      continue;
    }
    written[p] = true;
    remarkable = true;
  }
  for (int p = 0; p <= 15; ++p)
    if (active(p) && !written[p])
      state += QStringLiteral("\r\n") + Glyph(p) + houseText(p) + u' ' + T("dcNeutral") + QStringLiteral("<br />");
  if (!remarkable) state += QStringLiteral("\r\n") + T("dcNothing");
  page.replace(QStringLiteral("<!--planetarystate-->"), state);

  // Aspects.
  QString aspects;
  for (int p = 0; p <= 17; ++p) {
    if (!active(p) || r.Conditions[p].Aspected.none()) continue;
    QString list;
    for (int q = 0; q <= 17; ++q)
      if (r.Conditions[p].Aspected.test(q)) list += Glyph(q) + QStringLiteral(" - ");
    list.chop(2);
    aspects += QStringLiteral("\r\n") + T("dcAspectsOf") + u' ' + Glyph(p) + u' ' + T("dcAspectsTo") + u' ' +
               QStringLiteral("\r\n") + list + QStringLiteral("<br />");
  }
  if (aspects.isEmpty()) aspects = QStringLiteral("\r\n") + T("dcNoAspect");
  page.replace(QStringLiteral("<!--listasp-->"), aspects);

  // Pairs in mutual houses.
  QString pairs;
  for (int set = 1; set <= 6; ++set) {
    if (r.PairSets[set].none()) continue;
    for (int p = 0; p <= 17; ++p)
      if (r.PairSets[set].test(p)) pairs += QStringLiteral("\r\n") + Glyph(p);
    pairs += QStringLiteral("<br />");
  }
  page.replace(QStringLiteral("<!--listyogas-->"), pairs.isEmpty() ? T("dcNoneM") : pairs);

  // Planetary war.
  int winner = -1, loser = -1;
  for (int p = 0; p <= 6; ++p) {
    if (r.Conditions[p].WarWinner && winner < 0) winner = p;
    if (r.Conditions2[p].WarLoser && loser < 0) loser = p;
  }
  if (winner >= 0 && loser >= 0 && winner != loser)
    page.replace(QStringLiteral("<!--winplanetarywar-->"), T("dcWar") + u' ' + Glyph(winner) + u' ' + T("dcWins") +
                                                               u' ' + Glyph(loser) + u' ' + T("dcLoses") +
                                                               QStringLiteral("<br />"));

  // Friendly and enemy signs.
  QString friends, enemies;
  for (int p = 0; p <= 6; ++p) {
    if (r.Conditions[p].FriendlySign) friends += QStringLiteral("\r\n") + Glyph(p);
    if (r.Conditions2[p].EnemySign) enemies += QStringLiteral("\r\n") + Glyph(p);
  }
  if (!friends.isEmpty())
    page.replace(QStringLiteral("<!--friends-->"),
                 QStringLiteral("<p>") + T("dcFriends") + u' ' + friends + QStringLiteral("</p>"));
  if (!enemies.isEmpty())
    page.replace(QStringLiteral("<!--ennemi-->"),
                 QStringLiteral("<p>") + T("dcEnemies") + u' ' + enemies + QStringLiteral("</p>"));

  // Eclipses at birth.
  QString eclipsed;
  for (int p : {0, 1})
    if (r.Conditions2[p].Eclipsed) eclipsed += Glyph(p);
  if (!eclipsed.isEmpty())
    page.replace(QStringLiteral("<!--eclipses-->"), QStringLiteral("<p>") + SectionTable(T("dcEclipses")) +
                                                        QStringLiteral("<p>") + eclipsed + u' ' + T("dcEclipsed") +
                                                        QStringLiteral(" </p>\r\n"));

  if (r.AscVargottama)
    page.replace(QStringLiteral("<!--AscVargo-->"), SectionTable(T("dcAscendant")) + QStringLiteral("<p>") +
                                                        T("dcAscVargottama") + QStringLiteral("</p>\r\n"));

  if (r.ClusterSet.any()) {
    QString list;
    for (int p = 0; p <= 11; ++p)
      if (r.ClusterSet.test(p)) list += QStringLiteral("\r\n") + Glyph(p) + u' ';
    page.replace(QStringLiteral("<!--amas-->"), QStringLiteral("<p><b>") + T("dcCluster") + QStringLiteral(" </b>") +
                                                    list + QStringLiteral("</p>"));
  }
  if (r.PersonSet.any()) {
    QString list;
    for (int p = 0; p <= 17; ++p)
      if (r.PersonSet.test(p)) list += QStringLiteral("\r\n") + Glyph(p) + u' ';
    page.replace(QStringLiteral("<!--Jnaati-->"), QStringLiteral("<p><b>") + T("dcPerson") + QStringLiteral(" </b>") +
                                                      list + QStringLiteral("</p>"));
  }

  const QString path = LanguageFolder() + QStringLiteral("__TempFile___InfosDc.htm");
  if (!WriteTextFile(path, page)) return QString();
  return path;
}

namespace {

class TDivisionalPages : public TDivisionalPageService {
public:
  void ComputeDcPlanetStates(TAstroEvent& ev, int division, TDcPlanetStates& record,
                             const std::array<double, 23>& strengths, bool noRulers, bool second) override {
    ::ComputeDcPlanetStates(ev, division, record, strengths, noRulers, second);
  }
  QString BuildDcPlanetPage(int division, const TDcPlanetStatesAll& records) override {
    return ::BuildDcPlanetPage(division, records);
  }
};

}  // namespace

void InstallDivisionalPages() {
  static TDivisionalPages pages;
  InstallDivisionalPageService(&pages);
}
