#pragma once
// The classic natal page "signs and houses": the introduction, the lunation phase
// of the birth, the Ascendant's sign, each planet in its sign and its house, the
// asteroids and Chiron, and the aspects between the main points, each pair once.
// The whole page is written by the constructor.
#include "texts/InterpBase.h"

class TInterpSignesMaison : public TInterpBase {
public:
  TInterpSignesMaison(TAstroEvent& chart, const QString& chartPicture);
  void Build() override;
  // The text of a point in a sign (value 1..12) or a house (13..24).
  void WriteSignHouseText(int point, int value);
  // A text read from the table, cleaned like a loaded one.
  void WriteRawText(const QString& text);
  void WriteLunation();
};

// The text of point `point` in a sign (1..12) or a house (13..24) written by any
// writer; false when the point has no such text.
bool WritePointSignHouseText(TInterpBase& writer, int point, int value);

// The texts of the lunation phase of the birth (the octant of the Moon ahead of
// the Sun) and of the half-cycles it belongs to.
QString LunationText(TAstroEvent& chart);
