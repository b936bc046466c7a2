#pragma once
// Two natal pages written from condition-selected texts: the retrograde planets
// (one text per retrograde planet from Mercury to Pluto, source "Retrog") and the
// love life (source "erotique": behaviour and seduction by the signs of the Sun,
// the Moon and the Ascendant, the planets of the seventh sign-house, tension and
// fidelity indicators, some pairs of planets in aspect). The keys are French in
// both editions; the texts come in the edition's language. Each page is written
// whole by its constructor.
#include "texts/InterpBase.h"

#include <vector>

class TinterpRetrogrades : public TInterpBase {
public:
  TinterpRetrogrades(TAstroEvent& chart, const QString& chartPicture);
  void Build() override;
};

class TinterpErotique : public TInterpBase {
public:
  TinterpErotique(TAstroEvent& chart, const QString& chartPicture);
  void Build() override;
  // Appends the type of the strongest aspect between a and b in the chart itself
  // to FoundAspects, when there is one.
  void AddAspectKind(int a, int b);
  // Whether a and b are in aspect (FoundAspects emptied first).
  bool HasAspectKind(int a, int b);
  // The fidelity score: Saturn in the fifth Placidus house, Venus in Taurus or Leo,
  // Venus–Saturn and the fifth house's ruler–Saturn contacts.
  int FidelityScore();

  std::vector<int> FoundAspects;
};

// Whether Saturn's longitude lies in the fifth Placidus house of the chart's
// moment and place (cusps of the tropical zodiac, longitude east positive).
bool SaturnInFifthPlacidusHouse(TAstroEvent& chart);
