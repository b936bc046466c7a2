// The year aspect search: a derived chart (solar return, directions, progressions) is
// stepped day by day through one year, and the strongest aspect of each pair of points
// it forms is kept. A pass keeps the aspects from a strength threshold on; while a pass
// keeps nothing the threshold is lowered by one and the year run again.
#include <algorithm>

#include "chart/AstroEvent.h"
#include "chart/DerivedChartService.h"
#include "chart/ListAspectsRs.h"
#include "chart/YearLengths.h"
#include "foundation/KeptValue.h"
#include "foundation/Variables.h"

namespace {

// Settings and flags the search changes for its length, put back whatever happens.
class YearSearchScope {
 public:
  YearSearchScope()
      : stars_(Vars.CalcStarsRisingCulminating), step_(Vars.PasTransits), busy_(DirectedChartsBusy())
  {
    SetDirectedChartsBusy(true);
    Vars.CalcStarsRisingCulminating = false;
    Vars.PasTransits = 0;
  }
  ~YearSearchScope()
  {
    Vars.PasTransits = step_;
    Vars.CalcStarsRisingCulminating = stars_;
    SetDirectedChartsBusy(busy_);
  }
  YearSearchScope(const YearSearchScope &) = delete;
  YearSearchScope &operator=(const YearSearchScope &) = delete;

 private:
  bool stars_;
  uint8_t step_;
  bool busy_;
};

// The chart's aspects from the threshold on into the list; whether the chart had any
// aspect at all.
bool MergeAspects(const TAstroEvent &chart, TListAspectsRs &list, int threshold)
{
  const int count = std::min(chart.Work.AspectCount, static_cast<int32_t>(chart.Aspects.size()));
  for (int i = 0; i < count; ++i)
    if (chart.Aspects[i].Strength >= threshold) list.KeepStrongest(chart.Aspects[i]);
  return count > 0;
}

}  // namespace

int TAstroEvent::FindYearAspects(int kind, TListAspectsRs &list, int /*flag*/, const QString &caption)
{
  TDerivedChartService *service = DerivedChartService();
  if (!service) return 0;
  {
    // The search steps one chart through its year: in a three- or four-wheel display the
    // computation would otherwise ask which calculation goes on further wheels and write
    // them into this chart's own wheels.
    const TKeptValue wheels(Vars.Charts_kind);
    Vars.Charts_kind = 0;
    if (!service->ComputeDerivedChart(*this, kind, *this, true, caption)) return 0;
  }
  std::unique_ptr<TWaitCloseBox> wait = service->ShowWaitCloseBox(364);
  YearSearchScope scope;
  int threshold = 100;
  Work.AspectRefresh = -1;
  ComputeAspects();
  bool anyAspect = MergeAspects(*this, list, threshold);

  std::unique_ptr<TDerivedChartCalculator> calculator = service->CreateCalculator(*this, kind == 178 ? 178 : 156);
  if (kind == 122 || kind == 172 || kind == 212 || kind == 214) BeginProgression(0, kind);
  TTrueDate &date = Chart.Date;
  const double keptJulDay = date.Jjulien();
  const double keptTarget = Chart.DerivedJulDay;
  const double keptTrueJulDay = date.GetTrueJulDay();
  auto cancelled = [&wait]() { return wait && wait->CancelRequested(); };

  // A pass in which the chart formed no aspect on any day ends the search: a lower
  // threshold cannot find what is not there. So do the cancel button and a pass at
  // threshold 0, which takes any aspect there is.
  do {
    --threshold;
    anyAspect = false;
    const double r = Work.ReferenceJulDay;
    auto outOfYear = [&]() { return date.Jjulien() < r || date.Jjulien() > r + TropicalYearLength(r) || cancelled(); };
    for (int step = 1; step <= 364; ++step) {
      if (kind == 178) {
        if (outOfYear()) break;
        if (calculator) {
          calculator->SavePlace();
          calculator->StepPeriod(1);
          calculator->RestorePlace();
          calculator->Calculate();
        }
      } else {
        if (calculator) calculator->SavePlace();
        date.SetJjulien(date.Jjulien() + 1);
        if (outOfYear()) break;
        service->UpdateDirectedChart(*this, kind, 0);
        date.SetJjulien(Chart.DerivedJulDay);
        date.SetTrueJulDay(Chart.DerivedJulDay);
        if (wait) wait->ProcessMessages();
      }
      Work.AspectRefresh = -1;
      ComputeAspects();
      anyAspect = MergeAspects(*this, list, threshold) || anyAspect;
      if (wait) wait->SetPosition(step);
    }
    date.SetJjulien(keptJulDay);
    Chart.DerivedJulDay = keptTarget;
    date.SetTrueJulDay(keptTrueJulDay);
  } while (list.IsEmpty() && anyAspect && threshold > 0 && !cancelled());
  return -1;
}
