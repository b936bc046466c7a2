#pragma once
// The natal portrait: the Sun, Ascendant and Moon signs in one sentence, the
// chart's strength, its dominant element and house, the divisional notes, the
// planets that signify the Ascendant, the sign of the Ascendant's ruler, and the
// aspects between the planets. The whole page is written by the constructor.
#include "texts/InterpBase.h"

class TInterpPersonnalite : public TInterpBase {
public:
  // Prepares the page: title, page file, chart picture (a file URL or path).
  TInterpPersonnalite(TAstroEvent& chart, bool bodyOnly, const QString& chartPicture);
  ~TInterpPersonnalite() override;

protected:
  // Writes the head (unless body only), Build, then the end (unless body only).
  void WritePage();
};

class TInterpPersonnaliteTropique : public TInterpPersonnalite {
public:
  TInterpPersonnaliteTropique(TAstroEvent& chart, bool bodyOnly, const QString& chartPicture);
  void Build() override;
  // One significator of the Ascendant: its picture and its text.
  void WriteKeyPlanet(int point);
};
