#pragma once
// Conditions of the planets in the twenty charts of the Indian scheme (the rasi
// chart and its nineteen divisional charts): the record of one chart type, the
// service that fills the records and writes their page (the interpretation pages,
// a layer above the chart, install it), and the chart's query that uses them.

#include "chart/AstroEvent.h"

#include <QString>

#include <array>
#include <bitset>

struct TDcCondition {
  bool Retrograde = false;
  bool Bright = false;
  bool Exalted = false;
  bool OwnSign = false;
  bool Mulatrikona = false;
  double DirectionalStrength = 0;
  bool WarWinner = false;
  uint8_t Spare = 0;
  std::bitset<48> Aspected;  // points 0..17 aspected by this one in the chart type
  bool FriendlySign = false;
};

struct TDcCondition2 {
  bool Fall = false;
  bool Bright = false;
  bool Combust = false;
  bool WarLoser = false;
  bool Eclipsed = false;
  uint8_t Spare = 0;
  std::bitset<48> SpareSet;
  bool EnemySign = false;
};

// One chart type's record.
struct TDcPlanetStates {
  std::array<int32_t, 44> Houses{};  // whole-sign house 1..12 of points 0..17 from the type's Ascendant
  int32_t AscRuler = 31;
  int32_t AscSign = 0;
  bool AscVargottama = false;
  std::bitset<48> ClusterSet;  // planets hemming the Ascendant
  std::bitset<48> PersonSet;   // significators of a person in the chart type
  std::array<bool, 43> SameSignAsRasi{};
  std::array<double, 43> Longitudes2{};
  std::array<double, 43> Longitudes{};
  std::bitset<48> DcVargottamaSet;
  // Pairs in mutual houses, index 1..6: 6/8, 3/11, 5/9, 4/10, 2/12, 1/7 (index 0 unused).
  std::array<std::bitset<48>, 7> PairSets;
  std::array<TDcCondition, 43> Conditions{};
  std::array<TDcCondition2, 43> Conditions2{};
};
using TDcPlanetStatesAll = std::array<TDcPlanetStates, 20>;

class TDivisionalPageService {
public:
  virtual ~TDivisionalPageService() = default;
  // Fills the record of chart type `division`; `strengths` are the directional
  // strengths of points 0..22; `second` reads signs and longitudes from the
  // chart's second record; `noRulers` leaves out eclipses, wars, pairs and the
  // friendly and enemy signs.
  virtual void ComputeDcPlanetStates(TAstroEvent& ev, int division, TDcPlanetStates& record,
                                     const std::array<double, 23>& strengths, bool noRulers, bool second) = 0;
  // Writes the page of chart type `division` from the twenty records; its path.
  virtual QString BuildDcPlanetPage(int division, const TDcPlanetStatesAll& records) = 0;
};

TDivisionalPageService* DivisionalPageService();
void InstallDivisionalPageService(TDivisionalPageService* service);

// The page of the planets' conditions in chart type `division` (0..19), computed
// for the twenty chart types with the shad bala's directional strengths: `text`
// receives the page's path. Empty for comparison charts, and when the pages are
// not installed (then false).
bool DivisionalConditionsText(TAstroEvent& ev, int division, QString& text);

// Of two planets at war (within a degree of each other), puts the winner in a:
// the one further north in declination, the brighter one when they are level.
void PlanetaryWarOrder(TAstroEvent& ev, int& a, int& b);
