// The chart's copies of the dominants after Volguine and of the scored dominants.
#include "chart/AstroEvent.h"
#include "chart/DomVolguine.h"
#include "chart/Dominante.h"

namespace {
// The divisional variant 0 for the length of a scope: the dominants are those of the chart itself.
class TNatalVariant {
 public:
  explicit TNatalVariant(TEphem& chart) : chart_(chart), kept_(chart.VariantType) { chart_.VariantType = 0; }
  ~TNatalVariant() { chart_.VariantType = kept_; }
  TNatalVariant(const TNatalVariant&) = delete;
  TNatalVariant& operator=(const TNatalVariant&) = delete;

 private:
  TEphem& chart_;
  int32_t kept_;
};
}  // namespace

void TAstroEvent::StoreVolguineDominants() {
  TNatalVariant natal(Chart);
  const TDomVolguine result(*this);
  for (TEphem* e : {&Chart, &Second}) {
    e->VolguineDominants = {};
    for (int i = 0; i < 10; ++i) e->VolguineDominants[i] = result.Ranking[i];
    e->VolguineDetail = result.Detail;
  }
}

void TAstroEvent::StoreScoredDominants() {
  TNatalVariant natal(Chart);
  const TDominante result(*this);
  Chart.ScoredDominants = result.Scores;
  Second.ScoredDominants = result.Scores;
}
