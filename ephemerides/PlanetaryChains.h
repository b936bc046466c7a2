#pragma once
// The chains of rulership of a chart (window kind "Rulers"): from the ruler of the
// Ascendant each planet leads to the ruler of its sign until the chain closes on a
// planet already met (a final dispositor, a mutual reception, a longer loop); further
// chains start from the planets Sun to Saturn not yet placed. The page shows the seven
// slots coloured by each planet's state in its sign and the twelve houses with their
// rulers and occupants.
#include "ephemerides/DocumentWindow.h"

#include <array>
#include <bitset>

inline constexpr int ChainNoPlanet = 31;

struct TChainRecord {
  int Planet = ChainNoPlanet;
  int Sign = 0;
  int House = 0;
  std::bitset<13> RuledHouses;  // houses 1..12 this planet rules
  int Dispositor = ChainNoPlanet;
};
using TChainSlots = std::array<TChainRecord, 7>;

// The ruler of house h (1..12): the house master, or the traditional ruler of the
// cusp's sign when that is no planet of Sun to Pluto.
int ChainHouseRuler(TAstroEvent& chart, int h);
// The seven slots of the chart's chains (its houses computed again first).
TChainSlots ComputePlanetaryChains(TAstroEvent& chart);
// A planet's state at a longitude: its colour and its text key (mutual reception only
// on screen, with the partner in `partner`).
struct TChainState {
  QString Colour;
  QString Key;
  int Partner = ChainNoPlanet;
};
TChainState ChainStateOf(TAstroEvent& chart, int planet, double longitude, bool screen);

class TDocPlanetaryChains : public TDocumentWindow {
public:
  static std::unique_ptr<TDocPlanetaryChains> Create(const TAstroEvent& chart, const QString& title);
  bool HandleCommand(const QString& url) override;
  // Writes the screen page, or the print page (then printed through the print window).
  bool BuildPage(bool forPrint);
  // The explanation page of chain link N (planet N, or N - 100): "help/30NN.htm".
  static QString ExplanationPage(int n);

  TChainSlots Slots{};
  QString PrintFile, PrintHeader;
  int ChainNumber = -1;

private:
  TDocPlanetaryChains(const TAstroEvent& chart, const QString& title);
};
