#pragma once
// The reading of a transit chart (the transiting positions as the chart record,
// the natal chart as the second record): each transiting planet in its natal
// house, the slow planets in their sign, the retrograde ones, then the aspects
// it makes. The period page reads the lords of the Indian periods in force at
// the transit date instead: their house, divisional and period texts and first
// the aspects between the lords.
#include "texts/InterpBase.h"

#include <array>
#include <bitset>
#include <set>
#include <QStringList>

class TInterpTransits : public TInterpBase {
public:
  TInterpTransits(TAstroEvent& chart, const QString& picture, bool periodPage);
  void Build() override;
  void BuildPeriodPage();
  // The aspect texts of point p (on the period page); with `lordsOnly` only the
  // aspects between two lords of the levels 0 to 2.
  void WriteLordAspects(bool lordsOnly, int p);

private:
  // The planet-in-house combination: the point, the North Node as 10 and the
  // three Black Moons as one.
  static int HouseCombination(int point, int house);
  void SetLabels(int mode);
  void WriteWhere(const QStringList& conditions, const QString& prefix = QString());
  void WritePeriodSentence(int p);

  std::set<int> aspectsWritten_;  // counters of the source "Aspects" run past 255
  std::bitset<256> housesWritten_;
  QStringList keysWritten_;
  std::array<int, 4> lords_{-1, -1, -1, -1};
  int period_ = -1;
  bool firstLordAspect_ = true;
  QString label1_, label2_;
};

// For the divisions 1..16 but 10 (D2 .. D30 but D11): "?" until the point's house
// or dignity in one of them has counted, then "+", "-" or "+-" by its score in the
// natal and the transit records. Index 0 and 10 stay "?".
std::array<QString, 17> DivisionVerdicts(TAstroEvent& chart, int p);
