#pragma once
// Life-domain scores of a pair of charts held in one chart object. Eleven domains
// (identity, emotions, communication, pleasure, money, love, passion, daily life, career,
// trials, luck) each get a score, 4 meaning "neither good nor bad", written into the
// chart record's ComparisonNotes where the comparison pages and reports read them.
//
// Two scorings fill the same eleven slots:
// - ScoreComparison, the relationship of two people: chart A is the chart, chart B the
//   second record; each domain averages scored contacts between chosen points of A and
//   of B, with bonuses for the houses the points fall in.
// - AshtakavargaDomainScores, a sky (or the birth chart itself) against the birth chart's
//   Ashtakavarga, run through RunComparison.

#include "chart/AstroEvent.h"

#include <array>
#include <cstdint>
#include <initializer_list>

// The score of a contact between points p <= q in aspect type `type` (1..50, 51 none)
// in a chart of `kind`: what the aspect is worth for a relationship before the dignities
// and the domain's own rules.
int ComparisonPairScore(int p, int q, int type, int kind);

class TCalcComp {
public:
  static constexpr int kDomainCount = 11;

  // Reads the longitudes and cusps of both charts and the point table of their aspects.
  explicit TCalcComp(TAstroEvent& chart);
  TCalcComp(const TCalcComp&) = delete;
  TCalcComp& operator=(const TCalcComp&) = delete;

  // The eleven domain scores of A and B into the chart record.
  void ScoreComparison();
  // The eleven scores from the chart's Ashtakavarga (computed before) into the chart record.
  void AshtakavargaDomainScores();

  // The sum of the eleven slots after ScoreComparison.
  int Total() const { return pairScore; }

private:
  // One contact of a domain: point a of A and point b of B; the aspect type found is kept
  // in `type`. `rule` applies the domain's own adjustments.
  int ScorePair(int domain, int a, int b, bool rule = true);
  // Adds a scored contact to the domain's total and count (not a contact in no aspect).
  void Accumulate(int score);
  // Scores and accumulates a contact, with one of the domain extras (0 none, 2, 4, 6;
  // for 6 the extra judges points p and q).
  void Pair(int domain, int a, int b, int extra = 0, int p = -1, int q = -1);
  // Every eligible point q of B against point a of A, and point a of B against q of A.
  void EveryEligible(int domain, int a, int extra = 0);
  int ExtraScore(int extra, int score, int p, int q) const;
  // Adds w when point p of B lies among B's cusps in one of `houses`, and again for
  // point p of A among A's cusps when the two charts differ in their first cusp.
  void HouseOverlay(int p, std::initializer_list<int> houses, int w);
  // The slot of a domain from its total and count.
  int16_t DomainScore(int domain, int minimumCount) const;
  int RulerA(int cusp) const;
  int RulerB(int cusp) const;
  static int HouseAmong(const std::array<double, 13>& cusps, double x);

  TAstroEvent& event;
  int kind = 0;
  std::array<double, 44> longitudeA{}, longitudeB{};
  std::array<double, 13> cuspsA{}, cuspsB{};  // entries 1..12
  TPointTable table;
  int pairScore = 0;
  int total = 0;
  int count = 0;
  int type = 51;
};

// The Ashtakavarga domain scores of the chart. With `now` the chart is first made the sky
// of the present moment at its place over the birth chart (its second record); without,
// the chart as it stands. Everything but the eleven slots is put back: the chart, its
// second record, its kind and the orb set of that kind.
void RunComparison(TAstroEvent& chart, bool now);
