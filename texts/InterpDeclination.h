#pragma once
// The page of one declination event found by the declinations window: a parallel
// or contra-parallel (with the natal chart or within the chart), a culmination or
// an equator crossing, with its date and declination, its sentence and, for two
// points that have one, the text of their pair in the aspect texts.
#include "texts/InterpBase.h"

#include <cstdint>

// An event as the declinations window finds it.
struct TDeclinationEvent {
  // 0 parallel with a natal point, 1 parallel, 2 culmination, 3 equator crossing,
  // 4 contra-parallel, 5 contra-parallel with a natal point.
  uint8_t Type = 0;
  uint8_t First = 31;   // 31: none
  uint8_t Second = 31;  // 31: none
};

// The point whose text stands for `point`: the North Node for the South Node, the
// analysed Black Moon (setting LilithAnalysed) for the Priapus points 23–25.
int DeclinationTextPoint(int point);

class TInterpTabDecl : public TInterpBase {
public:
  explicit TInterpTabDecl(TAstroEvent& chart);
  // Writes the whole page to OutputPath (a new ".htm" page file) and closes it.
  void Construct(const QString& title, const TDeclinationEvent& event, double declination,
                 const QString& description, double julianDay);
};
