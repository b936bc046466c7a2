#pragma once
// Six-fold strength (shadbala) of the seven classical planets, component by
// component, and a simpler strength of the other points, computed when the
// object is made.

#include "chart/AstroEvent.h"

#include <array>

class TCalcShad_Balas {
public:
  TCalcShad_Balas(TAstroEvent& chart, bool mercuryIsBenefic);

  enum Row {
    Naisargika = 0, Saptavargaja, Uccha, Kendradi, Ojhayugma, Drekkana, Cheshta, Ayana, Nathonnatha, Paksha,
    Vara, Masa, Varsha, Tribhaga, Hora, Sthana, Kala, RowCount
  };

  TAstroEvent& Chart;
  std::array<int32_t, 30> OtherStrengths{};  // points 7..29
  std::array<float, 23> Total{};             // planets 0..6
  std::array<double, 13> Cusps{};            // tropical Placidus cusps 1..12
  std::array<uint8_t, 7> Ranking{};          // strongest first
  bool MoonIsBenefic = false;
  bool MercuryIsBenefic = false;
  std::array<std::array<float, 23>, RowCount> Strength{};
  std::array<float, 23> Drik{};
  std::array<float, 23> Dig{};
  std::array<std::array<uint8_t, 7>, 7> Relations{};

  // 60 − d / 3, d the shorter arc between a and b.
  static double Strength60(double a, double b);
  // Aspect value (drishti) that planet 0..6 casts on a point `arc` degrees ahead of it,
  // with the special aspects of Mars, Jupiter and Saturn.
  static double AspectValue(int aspecting, double arc);
  // Drik bala of the seven planets from their longitudes: a quarter of the aspects each
  // receives, those of benefics added and those of malefics taken away.
  static std::array<double, 7> DrikBala(const std::array<double, 7>& longitude, const std::array<bool, 7>& benefic);
  // Required strength of a planet (Sun 300 .. Saturn 300), in shashtiamsas.
  static double RequiredStrength(int planet);

private:
  void Compute(TPointSet ownSet);
  double Sidereal(int point);
  bool IsBenefic(int planet) const;
};
