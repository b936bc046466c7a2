#include "calculators/AstroCalculs.h"

#include "calculators/PrimaryDirections.h"
#include "foundation/AtlasService.h"
#include "foundation/Variables.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Kinds the factory gives a calculator class of their own, not available here yet.
bool HasOwnCalculator(int kind) {
  static const std::initializer_list<int> kinds = {
      75,  76,  77,  78,  79,  80,  95,  105, 106, 109, 110, 131, 132, 133, 135, 145, 146, 147, 148, 152, 153,
      154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 165, 167, 168, 169, 178, 180, 186, 187, 195, 196, 205,
      206, 207, 208, 209, 210, 211};
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

TAstroCalculs::TAstroCalculs(TAstroEvent& e, int, int k)
    : event(e),
      natalWork(std::make_unique<TEphem>()),
      initialChart(std::make_unique<TEphem>(e.Chart)),
      natalBackup(std::make_unique<TEphem>()),
      targetWork(std::make_unique<TEphem>()),
      kind(k) {
  if (TAtlasService* atlas = AtlasService()) atlas->LocateTCity(event.Chart.Date.Place);
}

TAstroCalculs::~TAstroCalculs() = default;

std::unique_ptr<TAstroCalculs> CreateCalculator(TAstroEvent& event, int kind) {
  const int32_t zodiac = Vars.ZodUsedRSRL;
  event.Chart.VariantType = 0;
  event.Second.VariantType = 0;
  std::unique_ptr<TAstroCalculs> calc;
  if (kind == 151) {
    calc = std::make_unique<TCalcPrimDir>(event, 1, kind);
    event.ChosenPoint = 31;
  } else if (!HasOwnCalculator(kind)) {
    calc = std::make_unique<TAstroCalculs>(event, 0, kind);
  }
  Vars.ZodUsedRSRL = zodiac;
  return calc;
}

void InstallCalculators() {
  InstallCalculatorFactory([](TAstroEvent& event, int kind) -> std::unique_ptr<TChartCalculator> {
    return CreateCalculator(event, kind);
  });
}
