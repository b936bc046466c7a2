#pragma once
// The analysis report of a chart. Mode 1, for a birth chart, finds the
// significators of the Ascendant (the point most strongly aspecting it, the one
// most strongly aspecting its ruler, the rising sign and the ruler's or dominant
// sign); mode 2, for a solar or lunar return, lists the aspects of each key point
// to the return and to the birth chart. The results stay in the chart for the
// interpretations: the significators and signs in `StateTotals`, the marks in
// the chart's work record, the return aspects in `ReturnAspects`.

#include "chart/ChartAnalysis.h"
#include "foundation/ChartRecords.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class TAstroEvent;

class TAnalyse : public TChartAnalysis {
 public:
  TAnalyse() = default;  // mode 1, no chart, empty report
  void Build() override;

  // The qualities of a point from its state: nature, dignity, strength.
  QString PointStateText(int point) const;
  // The position lines of a point: longitude, declination, house; for a derived
  // chart the same in the second record.
  void PointPositionLines(int point);
  // The Ashtakavarga strength of a point (the Sun to Saturn, the north node, the
  // Ascendant) in its sign.
  QString AshtakavargaText(int point) const;

  int RulerSign = -1;  // sign 1..12 of the Ascendant's ruler or the dominant sign; -1 not known
  int AscSign = 0;     // sign 1..12 of the Ascendant
  // The significators found, in order (31 none).
  std::array<uint8_t, 10> Significators{};
  int SignificatorCount = 0;
  uint8_t AscRuler = 31;  // traditional ruler of the rising sign
  // 1 for a point taken as significator from the Ascendant's aspects.
  std::array<uint8_t, 44> PointMarks{};
  // The work list of the aspects of one point.
  std::vector<TAsp> Aspects;

 private:
  void SignificatorReport(bool siderealWasOn);
  void ReturnReport();
  void AddSignificator(int point);
};

// Makes every chart created from now on own a TAnalyse.
void InstallChartAnalysis();

// The chart's aspects of a point a: kept when the first point is 0..17 or 23..25,
// the second 0..17, 23..25 or a cusp (not the Midheaven), the type 0..10, and
// the second point is a (first point at most 31) or, with `include`, the first
// point is a (both at most 31). Strongest first, equal strengths by the smaller
// type. Returns the count; `first` receives the first aspect when there is one.
int CollectAspectsOfPoint(TAstroEvent& event, int point, std::vector<TAsp>& list, bool include, TAsp* first);
// The aspects of the points 0..31 to the cusp of a house (1..12), strongest first;
// `first` receives the strongest when there is one.
int StrongestAspectToCusp(TAstroEvent& event, int house, std::vector<TAsp>& list, TAsp* first);
