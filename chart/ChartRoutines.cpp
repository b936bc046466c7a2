/*
 * Scores how strongly the points of a chart weigh and derives the dominant element and house from
 * those scores, alongside osculating nodes, combustion, small angle helpers and a check that a
 * chart was really cast. PointDominanceScore feeds ComputeDominantElement and PointHouseScore
 * feeds ComputeDominantHouse; both totals also read StateScore from the chart's States, which must
 * be filled beforehand. The scoring changes shared settings while it runs, namely Vars.Opts[0] and
 * for the element the active point set, and puts them back before returning. Caches and the last
 * dominant house are kept per thread.
 */
#include "chart/ChartRoutines.h"

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/Dignities.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/DatedPlace.h"
#include "foundation/Day1900.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/EphemerisRange.h"
#include "foundation/Names.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"

namespace {

// A day far outside any chart's range stands for an empty cache; ResetFixedStarCache writes the
// same number, so the two must be changed together.
thread_local double g_fixedStarCacheDay = -10020020.0;
// House found by the last plain chart on this thread; 1 until one has been computed.
thread_local int g_dominantHouse = 1;

// Turns a Julian day in Universal Time into Ephemeris Time, which swe_nod_aps expects.
double Et(double jdUt) { return jdUt + GetDeltaT(jdUt); }

// The points of the standard set: the ten planets, the nodes, the Part of Fortune and the
// two angles.
constexpr int kStandardPoints[] = {P_Sun,    P_Moon,  P_Mercury,   P_Venus,     P_Mars,
                                   P_Jupiter, P_Saturn, P_Uranus,   P_Neptune,   P_Pluto,
                                   P_NorthNode, P_SouthNode, P_PartOfFortune, P_Ascendant, P_Midheaven};

}  // namespace

// The angle splitter is used with hours in the place of degrees, so h.Degrees holds the hours.
// Each part is padded to two digits: 5.5 hours gives 05:30:00.
QString SiderealTimeText(double hours)
{
  const TAngleParts h = SplitAngle(hours, TShownTo::Second, 24);
  return QStringLiteral("%1:%2:%3")
      .arg(h.Degrees, 2, 10, QChar('0'))
      .arg(h.Minutes, 2, 10, QChar('0'))
      .arg(h.Seconds, 2, 10, QChar('0'));
}

QChar RetrogradeMark()
{
  // Read once per edition: every chart asks for it, and a lookup in the texts' database
  // costs more than the rest of the chart's retrograde marks together.
  thread_local std::array<QChar, 2> known{};
  QChar &mark = known[Language() == LangEnglish ? 1 : 0];
  // An empty text is answered with a plain R but not stored, so the lookup is tried again at the
  // next call.
  if (mark.isNull()) {
    const QString text = GetResTextKey(QStringLiteral("R"));
    if (text.isEmpty()) return QChar('R');
    mark = text.at(0);
  }
  return mark;
}

double ChartLocalJulDay(TTrueDate &date) { return GetLocalJulDay(date); }

// The setting lives with the other values of app.ini.
bool UseHouseShifted() { return AppSettings().UseHouseShifted; }
void SetUseHouseShifted(bool on) { AppSettings().UseHouseShifted = on; }

// ---- Osculating nodes and apsides ----

void NodesApsides(TAstroEvent &chart)
{
  // A reference to the chart's own date: the Julian day saved here must be restored after the
  // loop, which is why a failing body is skipped with continue and not with a return.
  TTrueDate &date = chart.Chart.Date;
  date.SaveJulDay2();
  const double et = Et(date.Jjulien());
  // One node and focal point per planet, listed by the library's body numbers.
  for (int i = SE_SUN; i <= SE_PLUTO; ++i) {
    double asc[6], dsc[6], peri[6], focal[6];
    char err[AS_MAXCH];
    TExtraPoint &node = chart.Chart.ExtraList2[i];
    TExtraPoint &apsis = chart.Chart.ExtraList3[i];
    // With SE_NODBIT_FOPOINT the last position array receives the second focal point of the orbit
    // instead of the aphelion. When the call fails for a body, its two entries keep whatever they
    // held before.
    if (swe_nod_aps(et, i, SEFLG_SWIEPH | SEFLG_SPEED, SE_NODBIT_OSCU | SE_NODBIT_FOPOINT, asc, dsc, peri, focal,
                    err) < 0)
      continue;
    node.Longitude = asc[0];
    node.Latitude = asc[1];
    apsis.Longitude = focal[0];
    apsis.Latitude = focal[1];
    // The equatorial places by the obliquity's turn, not by asking the library again.
    EquatorialOfDate(et, true, asc[0], asc[1], node.RightAscension, node.Declination);
    EquatorialOfDate(et, true, focal[0], focal[1], apsis.RightAscension, apsis.Declination);
  }
  date.RestoreJulDay2();
}

// ---- Point sets, caches, small angles ----

void UseStandardPointSet()
{
  // Replaces the shared active set outright; a caller that needs the former set must save it
  // first, as ComputeDominantElement does.
  TPointSet s = 0;
  for (int n : kStandardPoints) s |= PointBit(n);
  ActivePointSet() = s;
}

void ResetFixedStarCache() { g_fixedStarCacheDay = -10020020.0; }
double FixedStarCacheDay() { return g_fixedStarCacheDay; }

// Distance on the circle for a difference of two longitudes, from 0 to 180. It folds only once, so
// x must lie within -360 to 360: a difference of -350 gives 10.
double FoldAngle180(double x)
{
  const double a = std::fabs(x);
  return a > 180.0 ? 360.0 - a : a;
}

// Unsigned and symmetric: from 350 to 10, Mod360 turns -340 into 20, and the other way round 340
// folds to 20 as well.
double ShortArc(double a, double b) { return FoldAngle180(Mod360(b - a)); }

bool IsCombust(TAstroEvent &event, int p, double &orb)
{
  if (p == P_Sun) return false;
  if (!IsActivePoint(p) || p < P_Moon || p > P_Pluto) {
    orb = 0;
    return false;
  }
  // The orb is written before the test, so the caller receives it even when the planet turns out
  // not to be combust.
  const double d = ShortArc(event.GetLongitude(P_Sun), event.GetLongitude(p));
  orb = Vars.OrbeCombustion[p - P_Moon];
  bool combust = orb >= d;
  // The declination test can only withdraw a combustion found by longitude; it never adds one.
  if (combust && Vars.considereDeclInCombustion)
    combust = std::fabs(event.GetDeclination(p) - event.GetDeclination(P_Sun)) < Vars.MaxCombust;
  return combust;
}

bool IsBasicChartKind(const TAstroEvent &chart)
{
  const int k = chart.Chart.Kind;
  return k == 105 || k == 106 || k == 107 || k == 109;
}

int HouseOfPoint(TAstroEvent &chart, int point)
{
  // 12 is the answer that stands if the search leaves the variable untouched.
  int house = 12;
  chart.HouseOfLongitude(house, chart.GetLongitude(point));
  return house;
}

// ---- Dominance ----

namespace {

// Runs a computation on the plain chart in the tropical zodiac, then puts both back.
struct PlainChartGuard {
  // Held by reference, so the chart must outlive the guard. Because the destructor does the
  // restoring, the scoring functions may return at any point without leaking the temporary
  // settings.
  TAstroEvent &chart;
  int32_t variant;
  bool sidereal;
  explicit PlainChartGuard(TAstroEvent &c) : chart(c), variant(c.Chart.VariantType), sidereal(Vars.Opts[0])
  {
    chart.Chart.VariantType = 0;
    Vars.Opts[0] = false;
  }
  ~PlainChartGuard()
  {
    chart.Chart.VariantType = variant;
    Vars.Opts[0] = sidereal;
  }
};

// The three Black Moons and the three Priapus points, which weigh against dominance.
bool IsBlackMoonOrPriapus(int p)
{
  return (p >= P_MeanBlackMoon && p <= P_CorrectedBlackMoon) || (p >= P_MeanPriapus && p <= P_CorrectedPriapus);
}

bool IsAngle(int p) { return p == P_Ascendant || p == P_Midheaven; }

// The seven traditional planets (Sun to Saturn) and the nodes.
bool IsTraditionalPlanetOrNode(int p) { return (p >= P_Sun && p <= P_Saturn) || p == P_NorthNode || p == P_SouthNode; }

int BaseDominance(int p)
{
  if (p == P_Sun) return 10;
  if (p == P_Moon) return 11;
  if (p >= P_Mercury && p <= P_Mars) return 6;
  if (p == P_Jupiter || p == P_Saturn) return 5;
  if (p >= P_Uranus && p <= P_Pluto) return 2;
  if (p == P_NorthNode) return 3;
  if (p == P_SouthNode) return 2;
  if (IsBlackMoonOrPriapus(p)) return -1;
  if (IsAngle(p)) return 9;
  return 0;
}

// The points whose sign a point shares for a bonus.
constexpr int kSignBonusPoints[] = {P_Sun, P_Moon, P_Ascendant, P_Midheaven, P_PartOfFortune};

// Gives 4 at most once, however many angles share the sign, and 0 for points other than the Sun
// and Moon. The IC and Descendant are read as cusps 4 and 7.
int LightsSignBonus(TAstroEvent &chart, int p)
{
  if (p != P_Sun && p != P_Moon) return 0;
  const int s = SignNumberOf(chart.GetLongitude(p));
  constexpr int kAscendantIcDescendant[] = {P_Ascendant, CuspPoint(4), CuspPoint(7)};
  for (int q : kAscendantIcDescendant)
    if (s == SignNumberOf(chart.GetLongitude(q))) return 4;
  return s == SignNumberOf(chart.GetLongitude(P_Midheaven)) ? 4 : 0;
}

}  // namespace

// Adds a base rank d for the kind of point to bonuses b for position, rulership and company, then
// scales by 1.5. The Sun with only its starting bonus of 2 gives (10 + 2) * 1.5 = 18. Inactive
// points, and those outside the set, score 0.
int PointDominanceScore(TAstroEvent &chart, int p, TPointSet set)
{
  if (!IsActivePoint(p) || !PointInSet(set, p)) return 0;
  PlainChartGuard guard(chart);
  const double lp = chart.GetLongitude(p), asc = chart.GetLongitude(P_Ascendant),
               mc = chart.GetLongitude(P_Midheaven);
  int b = (IsTraditionalPlanetOrNode(p) || p == P_PartOfFortune || IsAngle(p)) ? 2 : 0;
  // The angles skip this block, since nearness to an angle or rule over it would have them score
  // against themselves.
  if (!IsAngle(p)) {
    const int house = HouseOfPoint(chart, p);
    if (house == 1 || house == 4 || house == 7 || house == 10) b += 3;
    // The wide and narrow orbs add up: a point 1.5 degrees from the Midheaven gets 1 here and 2
    // more below, 3 in all.
    if (FoldAngle180(lp - mc) < 10) b += 1;
    if (FoldAngle180(lp - asc) < 10) b += 1;
    if (p == SecondDomicileRulerOf(asc, Vars.Maitrises)) b += 4;
    if (p == SecondDomicileRulerOf(mc, Vars.Maitrises)) b += 4;
    if (FoldAngle180(lp - asc) <= 2) b += 2;
    if (FoldAngle180(lp - mc) <= 2) b += 2;
  }
  b += LightsSignBonus(chart, p);
  for (int q = P_Sun; q <= P_CorrectedPriapus; ++q) {
    if (q == p || !IsActivePoint(q) || !PointInSet(set, q)) continue;
    if (std::fmod(FoldAngle180(lp - chart.GetLongitude(q)), 180.0) < 1.1) b += (q == P_Sun || q == P_Moon) ? 5 : 3;
  }
  int d = BaseDominance(p);
  // Nodes gain 5 for each active point within 8 degrees. For the Part of Fortune the neighbour
  // sets the base itself, 10 in the same sign or 8 across a sign border, with 3 when nobody is
  // near. Membership in the set is not asked here.
  if (p == P_NorthNode || p == P_SouthNode || p == P_PartOfFortune) {
    for (int q = P_Sun; q <= P_CorrectedPriapus; ++q) {
      if (q == p || !IsActivePoint(q)) continue;
      if (FoldAngle180(lp - chart.GetLongitude(q)) <= 8) {
        if (p == P_PartOfFortune)
          d = SignNumberOf(chart.GetLongitude(q)) == SignNumberOf(lp) ? 10 : 8;
        else
          b += 5;
      }
    }
    if (p == P_PartOfFortune && d == 0) d = 3;
  }
  const int sign = SignNumberOf(lp);
  for (int q : kSignBonusPoints)
    if (q != p && SignNumberOf(chart.GetLongitude(q)) == sign) b += 2;
  // nearbyint in the default rounding mode sends halves to the even number, so a sum of 3 becomes
  // 4.5 and then 4, not 5.
  return static_cast<int>(std::nearbyint((d + b) * 1.5));
}

// A sibling of PointDominanceScore with its own base ranks and a factor of 1.9. It takes no point
// set and gives no bonus for angular houses, as its result is itself summed by house.
int PointHouseScore(TAstroEvent &chart, int p)
{
  if (!IsActivePoint(p)) return 0;
  PlainChartGuard guard(chart);
  const double lp = chart.GetLongitude(p), asc = chart.GetLongitude(P_Ascendant),
               mc = chart.GetLongitude(P_Midheaven);
  const int a = (IsTraditionalPlanetOrNode(p) || p == P_PartOfFortune) ? 2 : 0;
  int b = a;
  if (!IsAngle(p)) {
    // Each comparison counts as 0 or 1. The ruler of the Ascendant's sign gets 5 on top of a, the
    // Midheaven's ruler gets 4, and a planet ruling both gets 9.
    b = (FoldAngle180(lp - mc) < 10) + (FoldAngle180(lp - asc) < 10) +
        (p == SecondDomicileRulerOf(asc, Vars.Maitrises) ? a + 5 : a) +
        4 * (p == SecondDomicileRulerOf(mc, Vars.Maitrises));
  }
  b += LightsSignBonus(chart, p);
  if (p <= P_NorthNode || (p >= P_MeanBlackMoon && p <= P_CorrectedBlackMoon)) {
    for (int q = P_Sun; q <= P_CorrectedBlackMoon; ++q) {
      if (q == p || !IsActivePoint(q)) continue;
      if (std::fmod(FoldAngle180(lp - chart.GetLongitude(q)), 180.0) < 1.1) b += (q == P_Sun || q == P_Moon) ? 5 : 3;
    }
  }
  int c = 0;
  if (p == P_Sun) c = 11;
  else if (p == P_Moon) c = 12;
  else if (p >= P_Mercury && p <= P_Mars) c = 7;
  else if (p == P_Jupiter || p == P_Saturn) c = 5;
  else if (p >= P_Uranus && p <= P_Pluto) c = 3;
  else if (p == P_NorthNode || p == P_SouthNode) {
    c = 4;
    for (int q = P_Sun; q <= P_CorrectedBlackMoon; ++q)
      if (q != p && IsActivePoint(q) && FoldAngle180(lp - chart.GetLongitude(q)) <= 8) b += 5;
  } else if (IsBlackMoonOrPriapus(p)) {
    c = -2;
  } else if (p == P_PartOfFortune) {
    c = 3;
    for (int q = P_Sun; q <= P_CorrectedPriapus; ++q)
      if (q != p && IsActivePoint(q) && FoldAngle180(lp - chart.GetLongitude(q)) <= 8)
        c = SignNumberOf(chart.GetLongitude(q)) == SignNumberOf(lp) ? 10 : 8;
  }
  const int sign = SignNumberOf(lp);
  for (int q : kSignBonusPoints)
    if (q != p && SignNumberOf(chart.GetLongitude(q)) == sign) b += 2;
  return static_cast<int>(std::nearbyint((c + b) * 1.9));
}

int ComputeDominantElement(TAstroEvent &chart)
{
  // The set and the zodiac flag are restored by hand near the end, so an early return added in
  // between would leave them changed for the whole program.
  const TPointSet savedSet = ActivePointSet();
  const bool sidereal = Vars.Opts[0];
  UseStandardPointSet();
  Vars.Opts[0] = false;
  int lowest = 0;
  bool first = true;
  for (int p : kStandardPoints) {
    const int s = chart.Chart.States[p].StateScore;
    if (first || s < lowest) lowest = s;
    first = false;
  }
  // With a negative minimum this shift lifts the lowest state to 0: a minimum of -4 adds 4 to each
  // point, so no state alone pulls an element down. A positive minimum is added too.
  const int m = std::abs(lowest);
  long sums[4] = {0, 0, 0, 0};
  // Signs run 1 to 12, so 1, 5 and 9 give 0 and 4, 8 and 12 give 3.
  auto elementOf = [](int sign) { return (sign - 1) % 4; };  // fire, earth, air, water
  for (int p : kStandardPoints) {
    // The two thirds undo the factor 1.5 of the dominance score, apart from rounding: 18 counts as
    // 12.
    const int s = chart.Chart.States[p].StateScore +
                  static_cast<int>(std::nearbyint(2.0 * PointDominanceScore(chart, p, AllPoints) / 3.0)) + m;
    sums[elementOf(chart.GetSign(p))] += s;
  }
  // Ties: the Sun, the Moon and the Ascendant weigh for the element of their signs.
  const int sunEl = elementOf(chart.GetSign(P_Sun)), moonEl = elementOf(chart.GetSign(P_Moon)),
            ascEl = elementOf(chart.GetSign(P_Ascendant));
  long best = sums[0];
  for (long s : sums) best = std::max(best, s);
  int tied = 0;
  for (long s : sums) tied += s == best;
  // Example: fire and earth tie at 40, with the Sun in fire and the Moon in earth. Each gains 3
  // and stands at 43, so the Ascendant's single point decides if it is in either.
  if (tied > 1) {
    for (int e = 0; e < 4; ++e) {
      if (sums[e] != best) continue;
      const bool fireOrAir = e == 0 || e == 2;
      if (sunEl == e) sums[e] += fireOrAir ? 3 : 2;
      if (moonEl == e) sums[e] += fireOrAir ? 2 : 3;
      if (ascEl == e) sums[e] += 1;
    }
  }
  // Only a strictly larger sum replaces the choice, so a tie that survives goes to the first
  // element in the order fire, earth, air, water.
  int element = 0;
  for (int e = 1; e < 4; ++e)
    if (sums[e] > sums[element]) element = e;
  ActivePointSet() = savedSet;
  Vars.Opts[0] = sidereal;
  chart.Chart.DominantElement = static_cast<uint8_t>(element);
  return element;
}

int ComputeDominantHouse(TAstroEvent &chart)
{
  // A chart variant is not scored on its own: it gets the last house found for a plain chart on
  // this thread, so the plain chart has to be computed first.
  if (chart.Chart.VariantType != 0) return g_dominantHouse;
  int lowest = 0;
  bool first = true;
  for (int p = P_Sun; p <= P_Midheaven; ++p) {
    if (!IsActivePoint(p)) continue;
    const int s = chart.Chart.States[p].StateScore;
    if (first || s < lowest) lowest = s;
    first = false;
  }
  const int m = std::abs(lowest);
  // Indexed by house number, leaving entry 0 unused.
  long sums[13] = {0};
  for (int p = P_Sun; p <= P_PartOfFortune; ++p) {
    if (!IsActivePoint(p)) continue;
    sums[HouseOfPoint(chart, p)] += PointHouseScore(chart, p) + chart.Chart.States[p].StateScore + m;
  }
  // Starts below ordinary sums so that a house with a negative total can still win. Equal totals
  // keep the lower house number.
  long best = -500;
  int house = 1;
  for (int h = 1; h <= 12; ++h)
    if (sums[h] > best) {
      best = sums[h];
      house = h;
    }
  g_dominantHouse = house;
  return house;
}

void UpdateDominantElement(TAstroEvent &chart)
{
  const int element = ComputeDominantElement(chart);
  // The four names, read once per edition rather than at every chart.
  thread_local std::array<std::array<QString, 4>, 2> names;
  if (element < 0 || element > 3) {
    chart.Work.DominantElementText = GetResTextNum(88 + element);
    return;
  }
  QString &name = names[Language() == LangEnglish ? 1 : 0][size_t(element)];
  // A name that came back empty stays empty in the cache and is looked up again next time.
  if (name.isEmpty()) name = GetResTextNum(88 + element);
  chart.Work.DominantElementText = name;
}

// Day number 0 is Julian day 2415020.0, noon of 31 December 1899.
double DayNumberToJulianDay(double dayNumber) { return dayNumber + 2415020.0; }

bool ChartPointsGiven(const TEphem &chart, const QString &name, QString *refusal)
{
  // Gathers the name of every missing point before deciding, so that the refusal can list them all
  // at once.
  QStringList missing;
  for (int p = P_Sun; p <= P_Pluto; ++p)
    if (!chart.Points[size_t(p)].Computed || !std::isfinite(chart.Points[size_t(p)].Longitude))
      missing << PlanetName(p);
  // The Ascendant, the Midheaven and the twelve cusps: no flag says they were cast, their
  // numbers do.
  for (int p = P_Ascendant; p <= P_Cusp12; ++p) {
    // Jumps over the point numbers that lie between the Midheaven and the first cusp.
    if (p > P_Midheaven && p < P_Cusp1) continue;
    if (!std::isfinite(chart.Points[size_t(p)].Longitude)) missing << PlanetName(p);
  }
  if (missing.isEmpty()) return true;
  // The caller may pass null when only the yes or no matters.
  if (refusal) {
    TTrueDate date = chart.Date;
    *refusal = FormatResText(QStringLiteral("cferr_positions"), name, missing.join(QStringLiteral(", ")),
                             FormatIn(date, 0, 1), FirstEphemerisMomentText(), LastEphemerisMomentText());
  }
  return false;
}
