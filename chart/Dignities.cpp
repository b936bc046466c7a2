#include "chart/Dignities.h"

#include "chart/DegreeDignities.h"

#include <cmath>

namespace {

// One row per sign: domicile, exaltation, day and night triplicity, the five
// term rulers in order, the three face rulers, detriment, fall.
const TSignDignities kSigns[12] = {
    {4, 0, 0, 5, {5, 3, 2, 4, 6}, {4, 0, 3}, 3, 6},
    {3, 1, 3, 1, {3, 2, 5, 6, 4}, {2, 1, 6}, 4, 31},
    {2, 10, 6, 2, {2, 5, 3, 6, 4}, {5, 4, 0}, 5, 31},
    {1, 5, 4, 4, {4, 5, 2, 3, 6}, {3, 2, 1}, 6, 4},
    {0, 31, 0, 5, {6, 2, 3, 5, 4}, {6, 5, 4}, 6, 31},
    {2, 2, 3, 1, {2, 3, 5, 6, 4}, {0, 3, 2}, 5, 3},
    {3, 6, 6, 2, {6, 3, 5, 2, 4}, {1, 6, 5}, 4, 0},
    {4, 31, 4, 4, {4, 5, 3, 2, 6}, {4, 0, 3}, 3, 1},
    {5, 11, 0, 5, {5, 3, 2, 6, 4}, {2, 1, 6}, 2, 31},
    {6, 4, 3, 1, {3, 2, 5, 4, 6}, {5, 4, 0}, 1, 5},
    {6, 31, 6, 2, {6, 2, 3, 5, 4}, {3, 2, 1}, 0, 31},
    {5, 3, 4, 4, {3, 5, 2, 4, 6}, {6, 5, 4}, 2, 2},
};

// Term boundaries within each sign, degrees from the sign's start.
const int kTermEnds[12][5] = {
    {6, 14, 21, 26, 30}, {8, 15, 22, 26, 30}, {7, 14, 21, 25, 30}, {6, 13, 20, 27, 30},
    {6, 13, 19, 25, 30}, {7, 13, 18, 24, 30}, {6, 11, 19, 24, 30}, {6, 14, 21, 27, 30},
    {8, 14, 19, 25, 30}, {6, 12, 19, 25, 30}, {6, 12, 20, 25, 30}, {8, 14, 20, 26, 30},
};

const char kSect[12] = {'d', 'n', 'd', 'b', 'b', 'n', 'd', 'n', 'd', 'n', 'd', 'n'};
const int kTraditional[12] = {4, 3, 2, 1, 0, 2, 3, 4, 5, 6, 6, 5};

int SignIndex(int sign) { return sign >= 1 && sign <= 12 ? sign - 1 : -1; }

bool ValidSign(int s) { return s >= 1 && s <= 12; }

}  // namespace


int SignNumberOf(double longitude) {
  if (!std::isfinite(longitude)) return 1;  // a failed reading never indexes a sign table
  int s = int(Mod360(longitude) / 30.0) + 1;
  return s > 12 ? 12 : s;
}

double DegreeInSign(double longitude) { return Mod360(longitude) - (SignNumberOf(longitude) - 1) * 30.0; }

RulershipTable DefaultRulershipTable() {
  RulershipTable t{};
  auto set = [&](int p, int first, int second, int exalt) {
    t[p] = {uint8_t(first), uint8_t(second), uint8_t(exalt)};
  };
  set(0, 5, 0, 1);
  set(1, 4, 0, 2);
  set(2, 6, 3, 6);
  set(3, 7, 2, 12);
  set(4, 1, 8, 10);
  set(5, 9, 12, 4);
  set(6, 11, 10, 7);
  set(7, 11, 0, 0);
  set(8, 12, 0, 0);
  set(9, 8, 0, 0);
  set(10, 0, 0, 3);
  set(11, 0, 0, 9);
  return t;
}

const TSignDignities& SignDignities(int sign) {
  int i = SignIndex(sign);
  return kSigns[i < 0 ? 0 : i];
}

double TermBoundary(int sign, int k) {
  int i = SignIndex(sign);
  if (i < 0) return 0;
  double start = i * 30.0;
  return k <= 0 ? start : start + kTermEnds[i][k > 5 ? 4 : k - 1];
}

int TermRulerAt(double longitude) {
  const double x = Mod360(longitude);
  const int s = SignNumberOf(x);
  for (int k = 1; k <= 5; ++k)
    if (TermBoundary(s, k - 1) <= x && x < TermBoundary(s, k)) return kSigns[s - 1].termRulers[k - 1];
  return NoPoint;
}

int FaceRulerAt(double longitude) {
  if (!std::isfinite(longitude)) return NoPoint;
  const int s = SignNumberOf(longitude);
  int k = int(DegreeInSign(longitude) / 10.0);
  return kSigns[s - 1].faceRulers[k > 2 ? 2 : k];
}

char SignSectLetter(int sign) {
  int i = SignIndex(sign);
  return i < 0 ? 'b' : kSect[i];
}

int TraditionalRulerOfSign(int sign) {
  int i = SignIndex(sign);
  return i < 0 ? 0 : kTraditional[i];
}

int TraditionalRulerOf(double longitude) { return TraditionalRulerOfSign(SignNumberOf(longitude)); }

int DomicileRulerOf(double x, const RulershipTable& t) {
  const int s = SignNumberOf(x);
  for (int p = 0; p <= 29; ++p)
    if (t[p][0] == s) return p;
  return NoPoint;
}

int SecondDomicileRulerOf(double x, const RulershipTable& t) {
  const int s = SignNumberOf(x);
  for (int p = 0; p <= 29; ++p)
    if (t[p][1] == s) return p;
  return NoPoint;
}

int ExaltationRulerOfSign(double sign, const RulershipTable& t, PointSet active) {
  for (int p = 0; p <= 29; ++p)
    if (InPointSet(active, p) && ValidSign(t[p][2]) && double(t[p][2]) == sign) return p;
  return NoPoint;
}

int ExaltationRulerOf(double x, const RulershipTable& t, PointSet active) {
  return ExaltationRulerOfSign(SignNumberOf(x), t, active);
}

int DetrimentRulerOf(double x, const RulershipTable& t, bool noUseExils) {
  if (noUseExils) return NoPoint;
  const double o = Mod360(x + 180.0);
  int r = DomicileRulerOf(o, t);
  return r != NoPoint ? r : SecondDomicileRulerOf(o, t);
}

int FallRulerOf(double x, const RulershipTable& t) {
  const int s = SignNumberOf(x + 180.0);
  for (int p = 0; p <= 29; ++p)
    if (t[p][2] == s) return p;
  return NoPoint;
}

int ActiveRulerOf(double x, const RulershipTable& t, PointSet active) {
  const int s = SignNumberOf(x);
  for (int p = 0; p <= 29; ++p)
    if (InPointSet(active, p) && (t[p][1] == s || t[p][0] == s)) return p;
  return NoPoint;
}

bool IsInDomicile(int p, double x, const RulershipTable& t) { return p == DomicileRulerOf(x, t); }
bool IsInSecondDomicile(int p, double x, const RulershipTable& t) { return p == SecondDomicileRulerOf(x, t); }
bool IsExalted(int p, double x, const RulershipTable& t, PointSet active) {
  return p == ExaltationRulerOf(x, t, active);
}
bool IsInDetriment(int p, double x, const RulershipTable& t, bool noUseExils) {
  return p == DetrimentRulerOf(x, t, noUseExils);
}
bool IsInFall(int p, double x, const RulershipTable& t) { return p == FallRulerOf(x, t); }

int SignCount(double a, double b) {
  int n = SignNumberOf(b) - SignNumberOf(a) + 1;
  return n <= 0 ? n + 12 : n;
}

TDignityCode EssentialDignityCode(int p, double x, const RulershipTable& t, PointSet active, bool noUseExils) {
  if (IsInDomicile(p, x, t)) return dcDomicile;
  if (IsExalted(p, x, t, active)) return dcExaltation;
  if (IsInFall(p, x, t)) return dcFall;
  if (IsInDetriment(p, x, t, noUseExils)) return dcDetriment;
  if (IsInSecondDomicile(p, x, t)) return dcSecondDomicile;
  return dcNone;
}

int AlmutenScore(int j, double x, bool allTriplicities, bool night) {
  return AlmutenScoreOfRulers(j, DignitiesOfDegree(x, night), SignNumberOf(x), allTriplicities);
}

int AlmutenScoreOfRulers(int j, const TDignities& d, int sign, bool allTriplicities) {
  int score = 0;
  if (j == d.Domicile) score += 5;
  if (j == d.Exaltation) score += 4;
  if (allTriplicities) {
    static const int kElementRulers[4][3] = {{0, 5, 6}, {1, 3, 4}, {2, 5, 6}, {1, 3, 4}};
    const int element = (sign - 1) % 4;  // fire, earth, air, water
    for (int r : kElementRulers[element])
      if (r == j) score += 3;
  } else if (j == d.Triplicity) {
    score += 3;
  }
  if (j == d.Term) score += 2;
  if (j == d.Face) score += 1;
  return score;
}

int AlmutenHouseScore(int house) {
  static const int kScores[12] = {12, 6, 3, 9, 7, 1, 10, 4, 5, 11, 8, 2};
  return house >= 1 && house <= 12 ? kScores[house - 1] : 0;
}

double Dial90Of(double longitude) {
  const int s = SignNumberOf(longitude);
  const double d = DegreeInSign(longitude);
  static const double kOffset[3] = {90, 210, 330};  // cardinal, fixed, mutable
  return Mod360(4.0 * d + kOffset[(s - 1) % 3]);
}

double Dial45Of(double longitude) {
  double r = std::fmod(longitude, 45.0);
  return r < 0 ? r + 45.0 : r;
}
