/*
 * Fills a chart's planetary states, and with the full method its dominance scores, working on the
 * event's records rather than returning values. UpdatePlanetStates builds a
 * TDominantesState_plane, whose constructor runs either the light method or the full one according
 * to Vars.DominantesUsed. The full method runs StatePass twice under two house systems, averages
 * the results, derives the final natures from the averaged dominance, and copies the outcome into
 * ev.Second, from which derived and cached charts are served. The passes share global settings in
 * Vars, the nature table Vars.PlanesOnAsc and the member array D, so the order of steps matters
 * and changed settings are put back by scope objects or by hand.
 */
#include "chart/PlanetStates.h"

#include "chart/AspectTypes.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "chart/OrbSets.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <cmath>

namespace {

// What the last full computation was made for: the chart's moment and place,
// so that another chart at the same Julian day is computed afresh.
struct StateCacheKey {
  // This date together with kind -1 stands for "nothing computed yet"; InvalidatePlanetStateCache
  // returns to it.
  double jd = -10000.0;
  double latitude = 0, longitude = 0;
  int kind = -1;
  // Compares the four fields exactly, so the smallest change of moment or coordinates counts as
  // another chart.
  bool operator==(const StateCacheKey&) const = default;
};
// One key per thread: a computation or an invalidation on one thread leaves the keys of the others
// as they were.
thread_local StateCacheKey g_cache;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// scores below depend on this.
int Round(double x) { return int(std::nearbyint(x)); }

// A signed score for a page: a negative one with a non-breaking hyphen so that
// the sign never parts from its number.
QString ScoreHtml(int n) {
  // Widened before the sign change, since negating the lowest int would overflow.
  if (n < 0) return QStringLiteral("&#8209;") + QString::number(-qint64(n));
  return QString::number(n);
}

// Moment and place come from the Second record but the kind from the Chart record, so two kinds of
// chart drawn on the same Second have different keys.
StateCacheKey KeyOf(const TAstroEvent& ev) {
  return {ev.Second.Date.Jjulien(), ev.Second.Date.Place.Latitude, ev.Second.Date.Place.Longitude, ev.Chart.Kind};
}

// Remembers a variable's value and writes it back when the scope ends, early returns included. The
// variable must outlive the keeper.
template <typename T>
struct Keep {
  T& ref;
  T value;
  explicit Keep(T& r) : ref(r), value(r) {}
  ~Keep() { ref = value; }
};

}  // namespace

void InvalidatePlanetStateCache() { g_cache = StateCacheKey{}; }

// The bands join without a gap (-401 is MMP, -400 Malefique), so the last return is reached only
// below -100000 or above 20000.
TTypePlane NatureClassOfScore(int s) {
  if (s >= -100000 && s <= -401) return MMP;
  if (s >= -400 && s <= -15) return Malefique;
  if (s >= -14 && s <= 30) return Neutre;
  if (s >= 31 && s <= 20000) return Benefique;
  return MP;
}

// Ten steps of 36 degrees, scaled by one and a half. An elongation of -90 becomes 270, step 7, and
// -55 * 1.5 = -82.5 rounds to -82. The clamp keeps an elongation of exactly 360 in the last step.
int MoonNaturalScore(double e) {
  static const int kBase[10] = {-280, -100, 25, 100, 200, 75, 25, -55, -100, -280};
  if (e < 0) e += 360.0;
  int k = int(e / 36.0);
  k = std::clamp(k, 0, 9);
  return Round(kBase[k] * 3.0 / 2.0);
}


// The table in Vars has priority; an index outside 0 to 4 or a blank entry falls back on the
// resource text.
QString PlanetTypeAdjective(TTypePlane nature) {
  const int i = int(nature);
  QString s = i >= 0 && i < 5 ? Vars.AdjectifsPlanetes[i].trimmed() : QString();
  if (s.isEmpty()) s = GetResText(QStringLiteral("PlanetNature%1").arg(i));
  return s.toLower();
}

void UpdatePlanetStates(TAstroEvent& ev) {
  Keep<bool> sidereal(Vars.Opts[0]);
  Keep<TPointSet> points(ActivePointSet());
  UseStandardPointSet();
  // The constructor does all the work and leaves its results in ev; the object itself is not
  // needed afterwards. The standard point set must already be in force here.
  TDominantesState_plane states(ev);
  // Also when the states came from the cache: a list a page trimmed or built from a
  // swapped record does not outlive the computation.
  if (ev.Cycles) ev.Cycles->MarkStale();
}

TDominantesState_plane::TDominantesState_plane(TAstroEvent& e) : ev(e) {
  if (Vars.DominantesUsed == 3)
    ComputeStatesOnly();
  else
    ComputeStatesAndDominants();
}

// Gives a reference into the shared table, so callers can rewrite a nature as well as read it.
// Sign and point are clamped, which keeps the access inside the table.
uint8_t& TDominantesState_plane::NatureOnAsc(int sign, int point) {
  return Vars.PlanesOnAsc[std::clamp(sign, 1, 12) - 1][std::clamp(point, 0, 43)];
}

uint8_t TDominantesState_plane::DignityCode(int point, double x) {
  // The order of these tests is the order of precedence: a point in mutual reception is reported
  // as such even when it is also exalted. The mask drops the top bit of the partner code before
  // the comparison.
  if ((MutualReceptionPartner(ev, point) & 0x7F) != NoPoint) return dcMutualReception;
  if (IsInDomicile(point, x)) return dcDomicile;
  if (IsExalted(point, x)) return dcExaltation;
  if (IsInFall(point, x)) return dcFall;
  if (IsInSecondDomicile(point, x)) return dcSecondDomicile;
  return dcNone;
}

namespace {

// The states and the dominance blocks that a chart shares with its natal record.
void CopyStateBlocks(const TEphem& from, TEphem& to) {
  to.States = from.States;
  to.ShadBalaRatio = from.ShadBalaRatio;
  to.PlanetRelations = from.PlanetRelations;
  to.ShadBalaTotal = from.ShadBalaTotal;
  to.PointStrength = from.PointStrength;
  to.DominanceScore = from.DominanceScore;
}

}  // namespace

// Works only if Second already holds computed states; the full method puts them there at its end.
void TDominantesState_plane::CopyFromSecond() { CopyStateBlocks(ev.Second, ev.Chart); }

// Works out, for the sign of point 16, how each of the points 0 to 11 behaves. N holds the natural
// scores, S the sums earned by ruling houses; their mix is classed into the table row of that
// sign. For example point 5 (N = 200) ruling only cusps 1 and 8 as first ruler gets 400 - 750 +
// 200 / 4 = -300, which is Malefique.
void TDominantesState_plane::ComputeAscNatures() {
  std::array<int, 44> N{};
  N[0] = -50, N[3] = 200, N[4] = -200, N[5] = 200, N[6] = -350, N[7] = -50, N[8] = 0, N[9] = -100;
  N[10] = -350, N[11] = -400, N[12] = N[13] = N[14] = -200;
  // Must precede the tally below, where the vote of point 1 depends on the sign of N[1].
  N[1] = MoonNaturalScore(ev.GetLongitude(1) - ev.GetLongitude(0));
  std::array<int32_t, 44> S{};
  int tally = 0;
  for (int i = 0; i < std::min<int>(ev.Work.AspectCount, int(ev.Aspects.size())); ++i) {
    const TAsp& a = ev.Aspects[i];
    // Point 2 has no fixed score: the points found as Point1 in its aspects vote, and the sign of
    // the tally decides between -100, 0 and 100.
    if (a.Point2 != 2) continue;
    const int q = a.Point1;
    if (q == 0 || q == 4 || q == 6) tally -= 1;
    else if (q == 1) tally += N[1] < 0 ? -1 : 1;
    else tally += 1;
  }
  N[2] = tally < 0 ? -100 : tally == 0 ? 0 : 100;
  const int R = SignNumberOf(ev.GetLongitude(16));
  const int ex = ExaltationRulerOfSign(R);
  if (ex != NoPoint) N[ex] += 100;
  // The clamp turns an unexpected ruler number into a valid index instead of writing outside S.
  auto at = [&](int r) -> int32_t& { return S[std::clamp(r, 0, 43)]; };
  const int good[4] = {1, 5, 9, 11}, goodFirst[4] = {400, 300, 300, 100}, goodSecond[4] = {300, 250, 250, 50};
  for (int k = 0; k < 4; ++k) {
    // The second ruler is asked for only when the cusp has no first ruler, and it earns or loses
    // less. The same pattern serves the other houses below.
    int r = CuspRuler(ev, good[k]);
    if (r != NoPoint) at(r) += goodFirst[k];
    else if ((r = CuspSecondRuler(ev, good[k])) != NoPoint) at(r) += goodSecond[k];
  }
  for (int h : {4, 7, 10}) {
    int r = CuspRuler(ev, h);
    if (r != NoPoint) {
      // Ruling house 4, 7 or 10 works against the natural score: a negative one gains, while zero
      // or a positive one loses.
      at(r) += N[std::clamp(r, 0, 43)] < 0 ? 200 : -200;
    } else if ((r = CuspSecondRuler(ev, h)) != NoPoint) {
      at(r) += N[std::clamp(r, 0, 43)] < 0 ? 100 : -100;
    }
    if (r != NoPoint) {
      // Here r is whichever ruler was found above. It gains more when it stands in house 1, 5 or 9
      // or in the very house it rules.
      const int hr = HouseOfPointLead(ev, false, r);
      if (hr == 1 || hr == 5 || hr == 9 || hr == h) at(r) += 200;
    }
  }
  {
    int r = CuspRuler(ev, 3);
    if (r != NoPoint) at(r) -= 100;
    else if ((r = CuspSecondRuler(ev, 3)) != NoPoint) at(r) -= 80;
  }
  const int evil[3] = {6, 8, 12}, evilFirst[3] = {-500, -750, -300}, evilSecond[3] = {-200, -400, -100};
  for (int k = 0; k < 3; ++k) {
    int r = CuspRuler(ev, evil[k]);
    if (r != NoPoint) at(r) += evilFirst[k];
    else if ((r = CuspSecondRuler(ev, evil[k])) != NoPoint) at(r) += evilSecond[k];
  }
  // Points 10 and 11 count their natural score in full, the others a quarter, cut toward zero: -50
  // / 4 gives -12.
  for (int v = 0; v <= 11; ++v) S[v] += (v == 10 || v == 11) ? N[v] : N[v] / 4;
  // Rewrites the whole row of the rising sign, so changes made there by ConjunctionAdjust are
  // lost. ScoreDominance relies on this when it calls the method a second time.
  for (int v = 0; v < 44; ++v) NatureOnAsc(R, v) = v <= 11 ? uint8_t(NatureClassOfScore(S[v])) : 0;
  natureScores = S;
}

// Builds one point's state from nothing, so whatever is to be added to it must come after this
// call. With full set the weights are heavier and further tests apply; otherwise most conditions
// move the score by one.
void TDominantesState_plane::PointState(int point, TStatePlane& st, bool full) {
  TSiderealSwitch sidereal(true);
  TVariantScope variant(ev, 0);
  Keep<bool> exils(Vars.NoUseExils);
  if (full) Vars.NoUseExils = false;
  st = TStatePlane{};
  st.Dignity = dcNone;
  const double lon = ev.GetLongitude(point);
  const double d = std::fmod(Mod360(lon), 30.0);
  // EdgePercent is 0 at the sign boundary and 100 five degrees inside it. Both 2 and 28 degrees
  // give 40.
  if (d <= 5) {
    st.SignPart = 0;
    st.EdgePercent = Round(d / 5 * 100);
  } else if (d < 25) {
    st.SignPart = 1;
    st.EdgePercent = 0;
  } else {
    st.SignPart = 2;
    st.EdgePercent = Round((30 - d) * 20);
  }
  st.Dignity = DignityCode(point, lon);
  st.VargaDignity.fill(dcNone);
  for (int n = 1; n <= 19; ++n) {
    // GetLongitude follows the variant in force, so it is switched for this reading and set back
    // to 0 at once. Variant n lands in slot n - 1: the slot 7 read for DisplayClass is variant 8.
    ev.Chart.VariantType = n;
    const double ln = ev.GetLongitude(point);
    uint8_t code = DignityCode(point, ln);
    ev.Chart.VariantType = 0;
    const bool sameSign = SignNumberOf(ln) == SignNumberOf(lon);
    // In the light method a mere sameness of sign counts according to the option: with 1 anywhere
    // in the sign, with 0 only from 2 to 28 degrees, with other values not at all.
    const bool counts = full || Vars.PortionOfDc == 1 || (Vars.PortionOfDc == 0 && d >= 2 && d <= 28);
    if (code == dcNone && sameSign && counts) code = dcSameSign;
    st.VargaDignity[n - 1] = code;
  }
  // Reads the row of the sign at point 32, so the table must hold that row's natures before this
  // method is called.
  st.Nature = TTypePlane(NatureOnAsc(SignNumberOf(ev.GetLongitude(32)), point));
  const int house = HouseOfPointLead(ev, false, point);
  int score = 0;
  // The nearer the boundary, the greater the loss. At 2 degrees EdgePercent is 40, which costs 4
  // in the full method and nothing in the light one, yet the point is marked afflicted in both.
  if (st.SignPart != 1) {
    const int e = st.EdgePercent;
    if (!full) {
      if (e >= 1 && e <= 20) score -= 1;
    } else {
      if (e >= 1 && e <= 20) score -= 5;
      else if (e <= 40 && e >= 21) score -= 4;
      else if (e <= 60 && e >= 41) score -= 3;
      else if (e <= 80 && e >= 61) score -= 2;
      else if (e <= 95 && e >= 81) score -= 1;
    }
    st.Afflicted = true;
  }
  if (house == 6 || house == 8 || house == 12) {
    score -= full ? 5 : 1;
    st.Afflicted = true;
  }
  const bool angular = house == 1 || house == 4 || house == 7 || house == 10;
  if (full && angular) score += 3;
  if (st.Dignity == dcExaltation) score += full ? 3 : 1;
  if (st.Dignity == dcFall) {
    score -= full ? 7 : 1;
    st.Afflicted = true;
  }
  if (st.Dignity == dcDomicile || st.Dignity == dcSecondDomicile) score += full ? 2 : 1;
  double orb = 0;
  // Combustion by the user's orbs of the options, as every other page judges it.
  if (IsCombust(ev, point, orb) && orb > 0) {
    const double dist = ShortArc(ev.GetLongitude(0), lon);
    st.Combust = true;
    // The nearer to point 0, the higher the percentage. A distance of 2 within an orb of 8 gives
    // 75, and the full method then takes off 3.75 rounded to 4.
    st.CombustPercent = Round(100 - dist / orb * 100);
    score -= full ? Round(st.CombustPercent * 5 / 100.0) : 1;
    st.Afflicted = true;
  } else {
    st.CombustPercent = 0;
  }
  if (!full) {
    if (point == ActiveRulerOf(ev.GetLongitude2(11))) score -= 2;
  } else {
    const double dAsc = std::fmod(Mod360(ev.GetLongitude(16)), 30.0);
    const int m = std::abs(Round(100 - std::abs(d - dAsc) / 5 * 100));
    st.AscDegreeMatch = m;
    if (point == 10 || point == 11) {
      if (m > 0) score += 2;
    } else if (m >= 80) {
      score += 4;
    }
    if (point != 10 && point != 11 && PairAspectType(ev, point, 11) == 1) score -= 2;
  }
  // Placed after the adjustments above in order to discard them. The angular point of the light
  // method comes later and so still reaches points 10 and 11; their Afflicted mark stays too.
  if (point == 10 || point == 11)
    if (!full || !Vars.NotifiervaleurNodes) score = 0;
  if (!full && angular) score += 1;
  st.StateScore = score;
  st.Sign = SignNumberOf(lon);
  st.House = house;
  struct Domiciles {
    int first, second;
  };
  // The one or two signs that each of the points 0 to 9 rules, with 0 for no second sign. Cusp i
  // is read as point i + 31, and the house is noted with 3 for the first sign and 4 for the
  // second.
  static const Domiciles kDomiciles[10] = {{5, 0}, {4, 0}, {6, 3}, {7, 2}, {1, 8}, {9, 12}, {11, 10}, {11, 0}, {12, 0}, {8, 0}};
  if (point >= 0 && point <= 9) {
    for (int i = 1; i <= 12; ++i) {
      const int s = SignNumberOf(ev.GetLongitude(i + 31));
      if (s == kDomiciles[point].first) st.RuledHouses[i] = {i, 3};
      else if (kDomiciles[point].second != 0 && s == kDomiciles[point].second) st.RuledHouses[i] = {i, 4};
    }
  }
}

// The light method: a state for each active point, then the weakness passed on by rulers, the
// aspecting points, the display class and the text. It takes the nature table as it finds it and
// computes no dominance scores in D.
void TDominantesState_plane::ComputeStatesOnly() {
  Keep<int32_t> houseSystem(Vars.UsedDomification);
  const int kind = ev.Chart.Kind;
  // Kind 109 is computed in its own right even when the record is marked as derived.
  derived = ev.Chart.IsDerived && kind != 109;
  if (derived || IsInKindSet(kind)) {
    CopyFromSecond();
    return;
  }
  // PointState resets active points itself; this is for inactive ones, which would otherwise keep
  // the nature and aspects of an earlier run.
  for (int p = 0; p <= 31; ++p) {
    ev.Chart.States[p].Nature = Neutre;
    ev.Chart.States[p].MalefAspects.reset();
    ev.Chart.States[p].BenefAspects.reset();
    ev.Chart.States[p].Afflicted = false;
  }
  for (int p = 0; p <= 31; ++p)
    if (IsPointActive(p)) PointState(p, ev.Chart.States[p], false);
  // A separate loop, because a ruler's score must be known before it can weaken the points in its
  // signs, and the ruler may have a higher number than they do.
  for (int p = 0; p <= 31; ++p) {
    if (!IsPointActive(p)) continue;
    const double l = ev.GetLongitude(p);
    int r = DomicileRulerOf(l);
    if (r == NoPoint) r = SecondDomicileRulerOf(l);
    if (r != NoPoint && r != p && r < PointCount && ev.Chart.States[r].StateScore < 0) {
      ev.Chart.States[p].Afflicted = true;
      ev.Chart.States[p].WeakDispositor = true;
    }
  }
  ev.ComputeAspects();
  for (int i = 0; i < std::min<int>(ev.Work.AspectCount, int(ev.Aspects.size())); ++i) {
    const TAsp& a = ev.Aspects[i];
    if (a.Point1 < 0 || a.Point1 > 47 || a.Point2 < 0 || a.Point2 >= PointCount) continue;
    // Aspecting points from PointCount up have no state and count as neutral. In this method
    // neutral goes with the benefic set, whereas the full method leaves neutral points out of
    // both.
    const TTypePlane n = a.Point1 < PointCount ? ev.Chart.States[a.Point1].Nature : Neutre;
    if (n == Malefique || n == MMP) ev.Chart.States[a.Point2].MalefAspects.set(a.Point1);
    else ev.Chart.States[a.Point2].BenefAspects.set(a.Point1);
  }
  for (int p = 0; p <= 31; ++p) {
    if (!IsPointActive(p)) continue;
    switch (ev.Chart.States[p].VargaDignity[7]) {
      case 1: ev.Chart.States[p].DisplayClass = 0; break;
      case 3: ev.Chart.States[p].DisplayClass = 1; break;
      case 4: ev.Chart.States[p].DisplayClass = 2; break;
      case 0: ev.Chart.States[p].DisplayClass = 3; break;
      case 5: ev.Chart.States[p].DisplayClass = 4; break;
      case 8: ev.Chart.States[p].DisplayClass = 6; break;
      default: ev.Chart.States[p].DisplayClass = 5; break;
    }
  }
  if (!ev.Chart.IsDerived || kind == 109) ComputeAshtakavarga(ev);
  // An afflicted point may not show a favourable score. This has to happen before the text is
  // written, since the text is chosen by the sign of the score.
  for (int p = 0; p <= 16; ++p)
    if (IsPointActive(p) && ev.Chart.States[p].Afflicted && ev.Chart.States[p].StateScore >= 0)
      ev.Chart.States[p].StateScore = -1;
  for (int p = 0; p <= 31; ++p) {
    if (!IsPointActive(p)) continue;
    TStatePlane& st = ev.Chart.States[p];
    st.StateText = FormatResTextNumChecked(st.StateScore < 0 ? 2388 : 2387, PlanetTypeAdjective(st.Nature),
                                           ScoreHtml(st.StateScore));
  }
  RankDominants(ev);
}

// Adjusts D[a] for close conjunctions with points 0 to 6, 10 and 11, weighted by the strength x,
// which must exceed 83. With x = 90 an ordinary Malefique partner costs 900 and an MP one brings
// 540.
void TDominantesState_plane::ConjunctionAdjust(int a) {
  if (!IsPointActive(a) || (a >= 12 && a <= 14) || a >= 18) return;
  for (int j = 0; j <= 11; ++j) {
    if (!IsPointActive(j) || j == a || !(j < 7 || j == 10 || j == 11)) continue;
    int x = 0;
    if (PairAspectType(ev, a, j, &x) != 1 || x <= 83) continue;
    // Both are references into the shared table: a nature changed here is what later partners and
    // later calls see, so the result depends on the order of points.
    uint8_t& na = NatureOnAsc(risingSign, a);
    uint8_t& nj = NatureOnAsc(risingSign, j);
    // The second ruler of cusp 1 takes over its partner's nature and is moved by larger weights
    // than other points.
    if (a == CuspSecondRuler(ev, 1)) {
      na = nj;
      if (nj == Malefique || nj == MMP || (j >= 10 && j <= 14)) D[a] -= 20.0f * x;
      else if (nj == Benefique || nj == MP) D[a] += 12.0f * x;
      if (j == 11) D[a] -= 1000;
      continue;
    }
    double la = ev.GetLongitude(a), lj = ev.GetLongitude(j);
    // Brings a pair lying across 0 degrees onto one scale. With la = 359 and lj = 1, lj becomes
    // 361 and is rightly seen as ahead of la.
    if (la - lj > 340) lj += 360;
    if (lj - la > 340) la += 360;
    // The loss is graded by the nature a has before this conjunction; only then do both points
    // become Malefique.
    if ((lj > la && IsRulerOfEvilHouse(ev, j)) || j == 10 || j == 11) {
      switch (na) {
        case Malefique: D[a] -= 10.0f * x; break;
        case MMP: D[a] -= 15.0f * x; break;
        case Benefique: D[a] -= 8.0f * x; break;
        case MP: D[a] -= 4.0f * x; break;
        default: break;
      }
      nj = Malefique;
      na = Malefique;
    } else {
      switch (nj) {
        case MP: D[a] += 6.0f * x; break;
        case Benefique: D[a] += 3.0f * x; break;
        case MMP: D[a] -= 15.0f * x; break;
        case Malefique: D[a] -= 10.0f * x; break;
        default: break;
      }
    }
  }
}

// Adds to scores that PointState has already set. Points 0 and 1 get 4 in place of 2, and the
// other angles take part like any point.
void TDominantesState_plane::AngleConjunctionBonus(int c) {
  for (int i = 0; i <= 31; ++i) {
    if (i == c || !IsPointActive(i)) continue;
    const double sep = std::abs(ev.GetLongitude(i) - ev.GetLongitude(c));
    const int t = Orbes().MatchAspectType(5.0, sep);
    if (t == 1 || t == 2) {
      ev.Chart.States[i].StateScore += 2;
      if (i == 0 || i == 1) ev.Chart.States[i].StateScore += 2;
    }
  }
}

// Fills D from conjunctions, aspects, nature scores and dignities. It needs the finished state
// scores, and puts the nature table back at the end because ConjunctionAdjust rewrites it on the
// way.
void TDominantesState_plane::ScoreDominance() {
  const auto keptTable = Vars.PlanesOnAsc;
  D.fill(0);
  ComputeAscNatures();
  risingSign = SignNumberOf(ev.GetLongitude(16));
  for (int p = 0; p <= 31; ++p) ConjunctionAdjust(p);
  auto score = [&](int p) { return ev.Chart.States[std::clamp(p, 0, 43)].StateScore; };
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10}) {
    if (!IsPointActive(p)) continue;
    for (int j : {0, 1, 2, 3, 4, 5, 6, 10, 11}) {
      if (!IsPointActive(j) || !Orbes().IsPairAllowed(0, p, j)) continue;
      int x = 0;
      if (PairAspectType(ev, p, j, &x) == 51) continue;
      // A strength of 6 gives 6 * 50 / 3 = 100, and x = 50 brings it to 50. If p has a better
      // score than j, a quarter remains: 12.5.
      double w = IndianAspectStrengthOfArc(p, Mod360(ev.GetLongitude(j) - ev.GetLongitude(p))) * 50.0 / 3.0;
      if (w <= 0) continue;
      w = w * x / 100.0;
      const bool r8 = CuspSecondRuler(ev, 8) == j, r6 = CuspSecondRuler(ev, 6) == j,
                 r12 = CuspSecondRuler(ev, 12) == j;
      const uint8_t nj = NatureOnAsc(risingSign, j);
      const bool mal = nj == Malefique || nj == MMP || j == 10 || j == 11;
      if (score(p) > score(j)) w /= 4;
      if (mal || r8 || r6 || r12) {
        // An evil house that j rules only as second ruler halves the weight, once per such house.
        // House 8 is then subtracted double, house 6 once, and house 12 or a plain malefic by
        // half.
        if (r8 && CuspRuler(ev, 8) != j) w /= 2;
        if (r6 && CuspRuler(ev, 6) != j) w /= 2;
        if (r12 && CuspRuler(ev, 12) != j) w /= 2;
        if (r8) D[p] -= float(2 * w);
        else if (r6) D[p] -= float(w);
        else D[p] -= float(w / 2);
      } else if (nj == Benefique || nj == MP) {
        D[p] += float(w);
      }
    }
  }
  // Brings back the natures of the rising sign that the first round of conjunctions changed. D is
  // not cleared, so the second round adds to it once more.
  ComputeAscNatures();
  for (int p = 0; p <= 31; ++p) D[p] += 2.0f * natureScores[p];
  for (int p = 0; p <= 31; ++p) ConjunctionAdjust(p);
  for (int p = 0; p <= 31; ++p) {
    if (!IsPointActive(p)) continue;
    if (p < 7) {
      const double l = ev.GetLongitude(p);
      int r = DomicileRulerOf(l);
      if (r == NoPoint) r = SecondDomicileRulerOf(l);
      // The relations are consulted for points 0 to 6 only, so rulers 7, 8 and 9 are replaced by
      // 6, 5 and 4.
      if (r == 8) r = 5;
      else if (r == 9) r = 4;
      else if (r == 7) r = 6;
      if (IsExalted(p, l)) D[p] += 500;
      else if (IsInFall(p, l)) D[p] -= 500;
      else if (r >= 0 && r < 7) {
        const int rel = ev.Chart.PlanetRelations[p][r];
        if (rel == 0 || rel == 1) D[p] += 200;
        else if (rel == 3 || rel == 4) D[p] -= 200;
      }
    }
    // The two losses add up: a score of -12 costs 600 in all.
    if (score(p) < -6) D[p] -= 200;
    if (score(p) < -10) D[p] -= 400;
  }
  Vars.PlanesOnAsc = keptTable;
}

// One complete evaluation under the house system the caller has set in Vars.UsedDomification. It
// leaves its results in ev.Chart and D, and leaves the orb mode changed for the caller to put
// back.
void TDominantesState_plane::StatePass() {
  TSiderealSwitch sidereal(true);
  const int kind = ev.Chart.Kind;
  if (!IsInKindSet(kind)) {
    if (!derived) ComputeAshtakavarga(ev);
    Vars.OptionsOrbes = 3;
    const int32_t refresh = ev.Work.AspectRefresh;
    // The orb mode has just changed, so the aspects must be worked out again before
    // ComputeStrengths uses them.
    ev.Work.AspectRefresh = -1;
    ev.ComputeAspects();
    ev.Work.AspectRefresh = refresh != 0 ? -1 : 0;
    ComputeStrengths(ev);
  }
  // Starts from the work table and blank states, so that nothing of the first pass leaks into the
  // second.
  Vars.PlanesOnAsc = Vars.PlanesOnAscWork;
  ev.Chart.States = TarrayStatePlane{};
  ev.ComputeDomification(false);
  for (int p = 0; p <= 31; ++p) {
    TStatePlane& st = ev.Chart.States[p];
    st.Dignity = dcNone;
    st.SignPart = 1;
    st.VargaDignity.fill(dcNone);
    st.DisplayClass = 5;
  }
  const bool weakMoon = IsMoonWeak(ev);
  risingSign = SignNumberOf(ev.GetLongitude(32));
  // A return interpreted in the tropical zodiac keeps the natures of the table.
  if (!Vars.ChoudhryMode) ComputeAscNatures();
  for (int p = 0; p <= 31; ++p)
    if (IsPointActive(p)) PointState(p, ev.Chart.States[p], true);
  struct Detriment {
    int point;
    int signs[2];
  };
  static const Detriment kDetriments[] = {{1, {10, 0}}, {0, {11, 0}}, {2, {9, 0}}, {3, {1, 8}}, {4, {2, 7}},
                                          {5, {3, 6}},  {6, {4, 5}},  {7, {5, 0}}, {8, {6, 0}}, {9, {2, 0}}};
  for (const Detriment& d : kDetriments) {
    const int s = ev.Chart.States[d.point].Sign;
    // Inactive points have Sign 0, and 0 also fills the empty second slot of the table; without
    // the first test they would match it.
    if (s != 0 && (s == d.signs[0] || s == d.signs[1])) ev.Chart.States[d.point].StateScore -= 1;
  }
  ev.ComputeAspects();
  const int ascSign = SignNumberOf(ev.GetLongitude(16));
  // For these rising signs the nature of point 1 is turned round, replacing the one PointState
  // took from the table.
  if (ascSign == 1 || ascSign == 4 || ascSign == 7 || ascSign == 10)
    ev.Chart.States[1].Nature = weakMoon ? Benefique : Malefique;
  for (int c : {16, 17, 15}) AngleConjunctionBonus(c);
  for (int p = 0; p <= 31; ++p) {
    if (!IsPointActive(p)) continue;
    TStatePlane& st = ev.Chart.States[p];
    switch (st.VargaDignity[7]) {
      case 1: st.StateScore -= 4, st.DisplayClass = 0; break;
      case 3: st.StateScore += 3, st.DisplayClass = 1; break;
      case 4: st.StateScore += 1, st.DisplayClass = 2; break;
      default: st.DisplayClass = 3; break;
    }
  }
  for (int p = 0; p <= 31; ++p) {
    if (!IsPointActive(p)) continue;
    const double l = ev.GetLongitude(p);
    int r = DomicileRulerOf(l);
    bool first = true;
    if (r == NoPoint) {
      r = SecondDomicileRulerOf(l);
      first = false;
    }
    // Scores change while the loop runs: a ruler pushed below zero here also weakens the points
    // with higher numbers that it rules. A first ruler costs 6, a second one 4.
    if (r < 7 && r != p && ev.Chart.States[r].StateScore < 0) {
      ev.Chart.States[p].StateScore -= first ? 6 : 4;
      ev.Chart.States[p].WeakDispositor = true;
    }
  }
  if (!derived) ComputeAshtakavarga(ev);
  if (Vars.AnalysewithAshtakaverga) {
    for (int p : {0, 1, 2, 3, 4, 5, 6, 16}) {
      const int s = ev.GetSign2(p);
      const int row = p == 16 ? 8 : p;
      // Four is the neutral count: 6 adds 3, and 5 adds 1.5 rounded to 2. Point 16 has its own
      // row, 8.
      if (s >= 1 && s <= 12) ev.Chart.States[p].StateScore += Round((ev.Chart.Ashtakavarga[row][s - 1] - 4) * 1.5);
    }
  }
  // Adds the strength ratio to the score: a ratio of 1.4 and a score of -3 give -2. Kinds in the
  // set are left out because ComputeStrengths was not run for them above.
  if (!IsInKindSet(kind))
    for (int p = 0; p <= 9; ++p)
      if (IsPointActive(p))
        ev.Chart.States[p].StateScore =
            Round((ev.Chart.ShadBalaRatio[p] * 10 + ev.Chart.States[p].StateScore * 10) / 10.0);
  ScoreDominance();
  int r = CuspRuler(ev, 1);
  if (r == NoPoint) r = CuspSecondRuler(ev, 1);
  // Points 16 and 17 receive half the dominance of their rulers, so this must follow
  // ScoreDominance, which starts by clearing D.
  if (r != NoPoint && r < PointCount) D[16] += D[r] / 2;
  const double mc = ev.GetLongitude(17);
  r = DomicileRulerOf(mc);
  if (r == NoPoint) r = SecondDomicileRulerOf(mc);
  if (r != NoPoint && r < PointCount) D[17] += D[r] / 2;
}

void TDominantesState_plane::ClearResults() {
  for (TEphem* e : {&ev.Chart, &ev.Second}) {
    e->States = TarrayStatePlane{};
    e->ShadBalaRatio.fill(0);
    for (auto& row : e->PlanetRelations) row.fill(0);
    e->ShadBalaTotal = 0;
    e->PointStrength.fill(0);
    e->DominanceScore.fill(0);
  }
  D.fill(0);
  natureScores.fill(0);
}

void TDominantesState_plane::ComputeStatesAndDominants() {
  Keep<bool> sidereal(Vars.Opts[0]);
  Keep<bool> exils(Vars.NoUseExils);
  Vars.NoUseExils = false;
  Keep<int32_t> houseSystem(Vars.UsedDomification);
  Keep<uint8_t> orbMode(Vars.OptionsOrbes);
  const int kind = ev.Chart.Kind;
  derived = ev.Chart.IsDerived && kind != 109;
  // Taken before anything below can fill Second, which would change the key.
  const bool cached = KeyOf(ev) == g_cache;
  TVariantScope variant(ev, 0);
  Vars.Opts[0] = true;
  // Such a chart takes the results already held in Second. Kind 109 is excluded, and when cached
  // it simply keeps what its own record holds.
  if (kind != 109 && (derived || cached)) {
    CopyFromSecond();
    return;
  }
  if (kind == 109 && cached) return;
  ClearResults();
  ev.StoreScoredDominants();
  ev.StoreVolguineDominants();
  Keep<TPointSet> points(ActivePointSet());
  TPointSet standard = 0;
  for (int p = 0; p <= 17; ++p) standard |= PointBit(p);
  ActivePointSet() = standard;
  const auto keptCusps = ev.Chart.Cusps;
  const auto keptStarts = ev.Chart.HouseStarts;
  ComputeAshtakavarga(ev);
  // An empty Second, without a date or with its first three points at 0, is filled from the chart.
  // This comes before the key is stored, as the key is read from Second.
  if (ev.Second.Date.Jjulien() == 0 ||
      (ev.Second.Points[0].Longitude == 0 && ev.Second.Points[1].Longitude == 0 && ev.Second.Points[2].Longitude == 0))
    CopyEphem(&ev.Chart, &ev.Second);
  g_cache = KeyOf(ev);
  Vars.Opts[0] = false;

  Vars.UsedDomification = 6;
  StatePass();
  // The second pass clears the states and D, so the results of the first are set aside here for
  // averaging.
  const auto D1 = D;
  const auto ratio1 = ev.Chart.ShadBalaRatio;
  const auto states1 = ev.Chart.States;
  const float shad1 = ev.Chart.ShadBalaTotal;
  const auto strength1 = ev.Chart.PointStrength;
  Vars.UsedDomification = 11;
  StatePass();
  Vars.UsedDomification = houseSystem.value;
  ev.ComputeDomification(false);

  std::array<int32_t, 44> averaged{};
  for (int p = 0; p <= 31; ++p) {
    ev.Chart.ShadBalaRatio[p] = (ratio1[p] + ev.Chart.ShadBalaRatio[p]) / 2;
    // Scores of 4 and 7 average 5.5, and 5.5 * 1.8654 = 10.26 gives 10. The copy in averaged is
    // written back after the aspects are recomputed.
    averaged[p] = Round((states1[p].StateScore + ev.Chart.States[p].StateScore) / 2.0 * 1.8654);
    ev.Chart.States[p].StateScore = averaged[p];
    ev.Chart.PointStrength[p] = Round((strength1[p] + ev.Chart.PointStrength[p]) / 2.0);
    D[p] = (D1[p] + D[p]) / 2;
  }
  ev.Chart.ShadBalaTotal = (shad1 + ev.Chart.ShadBalaTotal) / 2;
  Weakest = Strongest = NoPoint;
  float low = 25000.0f, high = -25000.0f;
  for (int p = 0; p <= 11; ++p) {
    if (!IsPointActive(p)) continue;
    // Strict comparisons: on equal dominance the lower point number wins. Only points 0 to 11
    // compete.
    if (D[p] < low) low = D[p], Weakest = p;
    if (D[p] > high) high = D[p], Strongest = p;
  }
  std::array<TTypePlane, 44> natures{};
  for (int p = 0; p <= 31; ++p) {
    if (!IsPointActive(p) || p == 15 || p == 26 || p == 27) {
      natures[p] = ev.Chart.States[p].Nature;
      continue;
    }
    // The extremes are tested before the thresholds, so the strongest point is MP even with a
    // negative dominance. For the rest, -200 and 100 themselves still count as neutral.
    if (p == Strongest) natures[p] = MP;
    else if (p == Weakest) natures[p] = MMP;
    else if (D[p] < -200) natures[p] = Malefique;
    else if (D[p] <= 100) natures[p] = Neutre;
    else natures[p] = Benefique;
    TStatePlane& st = ev.Chart.States[p];
    st.StateText = FormatResTextNumChecked(2217, PlanetTypeAdjective(natures[p]),
                                           GetResTextNum(st.StateScore < 0 ? 2120 : 2119), st.StateScore) +
                   QLatin1Char(' ');
  }
  // Put back here rather than left to the keeper, because ComputeAspects just below must already
  // use the user's orbs.
  Vars.OptionsOrbes = orbMode.value;
  // The passes left the aspects of the Indian orbs: the chart's own come back.
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  for (int p = 0; p <= 31; ++p) {
    if (IsPointActive(p)) {
      ev.Chart.States[p].StateScore = averaged[p];
      ev.Chart.States[p].Nature = natures[p];
    } else {
      ev.Chart.States[p].StateScore = 0;
      ev.Chart.States[p].Nature = Neutre;
    }
    ev.Chart.States[p].MalefAspects.reset();
    ev.Chart.States[p].BenefAspects.reset();
  }
  for (int i = 0; i < std::min<int>(ev.Work.AspectCount, int(ev.Aspects.size())); ++i) {
    const TAsp& a = ev.Aspects[i];
    if (a.Point1 < 0 || a.Point1 > 47 || a.Point2 < 0 || a.Point2 >= PointCount || a.Point1 >= PointCount) continue;
    const TTypePlane n = ev.Chart.States[a.Point1].Nature;
    if (n == Malefique || n == MMP) ev.Chart.States[a.Point2].MalefAspects.set(a.Point1);
    else if (n == Benefique || n == MP) ev.Chart.States[a.Point2].BenefAspects.set(a.Point1);
  }
  for (int p = 0; p < PointCount; ++p) ev.Chart.DominanceScore[p] = D[p];
  // Stores the results where CopyFromSecond finds them, for derived charts and for a later call
  // with the same key.
  CopyStateBlocks(ev.Chart, ev.Second);
  RankDominants(ev);
  // The passes replaced the cusps and house starts; the chart gets back those it came with.
  ev.Chart.Cusps = keptCusps;
  ev.Chart.HouseStarts = keptStarts;
}
