// The factory from chart kind to calculator, the two drivers that build and step a
// derived chart, the wheel activation around a step, and the service through which
// the chart computation reaches all of them.
#include "calculators/AstroCalculs.h"
#include "calculators/KindSets.h"

#include "calculators/CalcFixedProgs.h"
#include "calculators/CalcHoraire.h"
#include "calculators/CalcPhaseLune.h"
#include "calculators/CalcProfections.h"
#include "calculators/CalcProgSymb.h"
#include "calculators/CalcSecondaryProgressions.h"
#include "calculators/CalcVAZ.h"
#include "calculators/DirectedCharts.h"
#include "calculators/EventChartDialogs.h"
#include "calculators/LunarReturns.h"
#include "calculators/PrimaryDirections.h"
#include "calculators/SolarReturns.h"
#include "calculators/ChartQueries.h"
#include "chart/ChartKindNames.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "chart/KeyAspects.h"
#include "chart/PlanetStates.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <initializer_list>
#include <typeinfo>

namespace {

// Number of charts beyond the first that the chart style builds at once.
int ExtraPasses() {
  switch (Vars.Charts_kind) {
    case 3:
    case 5:
      return 1;
    case 4:
    case 6:
      return 2;
    default:
      return 0;
  }
}

// Kind 161 asks its rate: a planet whose natal speed gives the degrees per year, or a
// step in degrees. False when the user cancelled.
bool AskProgressionStep(TAstroEvent& target, TAstroCalculs& calc) {
  if (calc.Kind() != 161) return true;
  TEventChartDialogs* dialogs = EventChartDialogs();
  if (target.Work.SubOption == 0) {
    const std::optional<int> point = dialogs ? dialogs->AskPoint(calc.DialogCaption()) : std::nullopt;
    if (!point) return false;
    target.Work.StepPoint = static_cast<uint8_t>(*point);
    target.ChosenPoint = static_cast<uint8_t>(*point);
    // The daily motion at birth, read as degrees per year of life.
    target.Work.Rate = target.Second.Points[*point].Speed;
    return true;
  }
  const std::optional<TProgressionStep> step =
      dialogs ? dialogs->AskProgressionStep(Vars.PasProgDiverses, calc.DialogCaption()) : std::nullopt;
  if (!step) return false;
  Vars.PasProgDiverses = step->Degrees;
  target.Work.StepPoint = 31;
  target.ChosenPoint = 31;
  target.Work.MoveCusps = step->MoveCusps ? 1 : 0;
  target.Work.Rate = step->Degrees;
  return true;
}

// Whether the factory gave a calculator that computes a chart of its kind: the plain base
// class computes nothing.
bool BuildsDerivedChart(const TAstroCalculs* calc) { return calc && typeid(*calc) != typeid(TAstroCalculs); }

void StoreWheel(TEphem*& wheel, const TEphem& chart) {
  if (!wheel) NewEphem(wheel);
  CopyEphem(&chart, wheel);
}

}  // namespace

std::unique_ptr<TAstroCalculs> CreateCalculator(TAstroEvent& event, int kind) {
  const int32_t zodiac = Vars.ZodUsedRSRL;
  event.Chart.VariantType = 0;
  event.Second.VariantType = 0;
  std::unique_ptr<TAstroCalculs> calc = CreateReturnCalculator(event, kind);
  if (calc) {
    // The returns, ingresses and the pre-natal progression take their own parameters.
  } else if (kind == 151) {
    calc = std::make_unique<TCalcPrimDir>(event, 1, kind);
    event.ChosenPoint = 31;
  } else if (kind == 95) {
    calc = std::make_unique<TCalcVAZ>(event, 0, kind);
  } else if (In(kind, {105, 106, 109, 167, 168, 180, 186, 187})) {
    calc = std::make_unique<TCalcHoraire>(event, 0, 0, kind);
  } else if (kind == 131 || kind == 152) {
    calc = std::make_unique<TCalcFixedProgs>(event, 0, kind);
    event.Work.Rate = kind == 131 ? 0.9856091129861111 : 1.0;
    event.ChosenPoint = 0;
  } else if (kind == 161) {
    calc = std::make_unique<TCalcFixedProgs>(event, 0, kind);
  } else if (kind == 145) {
    calc = std::make_unique<TCalcProfections>(event, 0, kind);
  } else if (kind == 153 || kind == 154) {
    calc = std::make_unique<TCalcSecondaryProgressions>(event, 0, kind);
  } else if (kind == 162 || kind == 165) {
    calc = std::make_unique<TCalcPhaseLune>(event, 0, kind);
  } else if (kind == 163 || kind == 169) {
    calc = std::make_unique<TCalcProgSymb>(event, 0, kind);
  } else {
    calc = std::make_unique<TAstroCalculs>(event, 0, kind);
  }
  Vars.ZodUsedRSRL = zodiac;
  return calc;
}

bool ComputeDerivedChart(TAstroEvent& target, int kind, TAstroEvent& source, bool keepTime, const QString& caption) {
  // The source may be the target itself: later passes start again from these copies.
  const TEphem sourceChart = source.Chart;
  const TEphem sourceNatal = source.Second;
  for (TEphem* e : {&target.Chart, &target.Second, target.Wheel3, target.Wheel4})
    if (e) e->VariantType = 0;
  AssignEphems(target, sourceChart, sourceNatal);
  target.Work.StepPoint = source.Work.StepPoint;
  target.Work.MoveCusps = source.Work.MoveCusps;
  if (keepTime) target.Chart.DerivedJulDay = 0;

  const int extra = ExtraPasses();
  if (extra > 0) target.Work.WheelMarks.fill(1);

  bool result = false;
  std::unique_ptr<TEphem> firstChart;
  int passKind = kind;
  for (int pass = 0; pass <= extra; ++pass) {
    std::unique_ptr<TAstroCalculs> calc = CreateCalculator(target, passKind);
    if (pass > 0 && !BuildsDerivedChart(calc.get())) {
      // A wheel the factory has no calculation for would show the natal chart under a
      // new date: the wheels built so far are shown, and the user is told which kind.
      ShowWarningBox(FormatResTextChecked(QStringLiteral("chcalc_nokind"), ChartKindName(passKind)));
      target.Chart = *firstChart;
      break;
    }
    if (!calc) {
      result = false;
      break;
    }
    calc->SetDialogCaption(caption);
    result = calc->Prepare();
    if (!result) {
      calc->Cancel();
      break;
    }
    TEphem& work = calc->TargetWork();
    if (passKind == 195 || passKind == 196) {
      TDerivedChartHost* host = DerivedChartHost();
      const std::optional<int> sign = host ? host->AskIngressSign() : std::nullopt;
      // A cancelled choice builds no chart: the chart shown before is put back.
      if (!sign) {
        calc->Cancel();
        result = false;
        break;
      }
      if (passKind == 195) {
        target.Work.SunIngressSign = *sign;
        const double jd = JulDayOf(1, 1, work.EventsYear);
        work.Date.SetJjulien(jd);
        work.Date.SetTrueJulDay(jd);
      } else {
        target.Work.MoonIngressSign = *sign;
      }
    }
    // The chart is placed where the date was chosen; its clock time is the chosen one.
    target.Chart.Date.SetCity(work.Date.Place);
    if (passKind == 105)
      work.Date.SetJjulien(UtOfClockJulDay(work.Date, work.Date.GetTrueJulDay()));
    else
      work.Date.SetTrueJulDay(work.Date.Jjulien());
    calc->FinishChart();
    TTrueDate& date = target.Chart.Date;
    if (passKind == 165) {
      date.SetJjulien(date.Jjulien() - 2);
      date.SetTrueJulDay(date.Jjulien());
    }
    if (TAtlasService* atlas = AtlasService()) atlas->LocateTCity(date.Place);
    date.PlaceLatitude = work.Date.Place.Latitude;
    date.PlaceLongitude = work.Date.Place.Longitude;
    if (Vars.UseTopocentricsPositions) swe_set_topo(date.PlaceLongitude, date.PlaceLatitude, date.Place.Elevation);
    if (!AskProgressionStep(target, *calc)) {
      calc->Cancel();
      result = false;
      break;
    }
    calc->Calculate();
    // A date outside the window of its kind computes nothing: the chart shown before stays.
    if (calc->Refused()) {
      calc->Cancel();
      result = false;
      break;
    }
    calc->Commit();
    CollectKeyAspects(target);
    ComputeAshtakavarga(target);
    if (pass == 0)
      firstChart = std::make_unique<TEphem>(target.Chart);
    else if (pass == 1)
      StoreWheel(target.Wheel3, target.Chart);
    else
      StoreWheel(target.Wheel4, target.Chart);
    if (pass < extra) {
      TDerivedChartHost* host = DerivedChartHost();
      const std::optional<int> next = host ? host->AskNextCalculation() : std::nullopt;
      if (!next) {
        result = false;
        calc->Cancel();
        break;
      }
      passKind = *next;
      AssignEphems(target, sourceChart, sourceNatal);
    } else if (firstChart && pass > 0) {
      target.Chart = *firstChart;
    }
  }
  if (result) {
    target.Work.AspectRefresh = -1;
    target.ComputeAspects();
    UpdatePlanetStates(target);
  }
  return result;
}

void StepDerivedChart(TAstroEvent& event, int direction) {
  TEphem& chart = event.Chart;
  chart.VariantType = 0;
  const double refMoon = chart.RefMoonLongitude;
  chart.CuspTables[0] = event.Second.Cusps;
  chart.CuspTables[1] = event.Second.HouseStarts;
  std::unique_ptr<TAstroCalculs> calc = CreateCalculator(event, chart.Kind);
  struct Finally {
    TAstroEvent& event;
    double refMoon;
    std::unique_ptr<TAstroCalculs>& calc;
    ~Finally() {
      event.Chart.RefMoonLongitude = refMoon;
      if (calc) event.SetChartKind(calc->Kind());
      calc.reset();
      event.Work.AspectRefresh = -1;
      if (!Vars.RecTransChart.active) event.ComputeAspects();
    }
  } finally{event, refMoon, calc};
  if (!calc) return;
  // A step that leaves the window of its kind computes nothing: the chart is put back.
  const TEphem before = chart;
  calc->SavePlace();
  if (auto* phase = dynamic_cast<TCalcPhaseLune*>(calc.get())) phase->SetPhase(chart.LunarPhaseKind);
  calc->StepPeriod(direction);
  calc->RestorePlace();
  if (calc->Kind() == 196) {
    if (auto* moon = dynamic_cast<TCalcMoonReturn*>(calc.get()))
      moon->MoonIngressSearch(event.Work.MoonIngressSign, chart.Date.Jjulien());
  } else {
    calc->Calculate();
    if (calc->Refused()) {
      chart = before;
      return;
    }
  }
  ComputeAshtakavarga(event);
}

void RecomputeDerivedChart(TAstroEvent& event) {
  const int32_t zodiac = Vars.ZodUsedRSRL;
  StepDerivedChart(event, 0);
  // A second switch puts the zodiac back and computes the chart in it.
  if (Vars.ZodUsedRSRL != zodiac) StepDerivedChart(event, 0);
}

void ActivateSelectedWheel(TAstroEvent& event) {
  DisposeEphem(event.KeptChart);
  NewEphemCopy(&event.Chart, event.KeptChart);
  TDerivedChartHost* host = DerivedChartHost();
  const int selected = host ? host->SelectedWheel() : 0;
  TEphem* wheel = selected == 1 ? &event.Second : selected == 2 ? event.Wheel3 : selected == 3 ? event.Wheel4 : nullptr;
  if (wheel) TAstroEvent::SwapEphems(event.Chart, *wheel);
}

void RestoreSelectedWheel(TAstroEvent& event) {
  TDerivedChartHost* host = DerivedChartHost();
  const int selected = host ? host->SelectedWheel() : 0;
  TEphem* wheel = selected == 1 ? &event.Second : selected == 2 ? event.Wheel3 : selected == 3 ? event.Wheel4 : nullptr;
  if (wheel) {
    TAstroEvent::SwapEphems(event.Chart, *wheel);
    MoveEphem(event.KeptChart, &event.Chart);
  } else {
    DisposeEphem(event.KeptChart);
  }
}

void RebaseDasasOnDerivedChart(TAstroEvent& event) {
  const int kind = event.Chart.Kind;
  if (!In(kind, {106, 109, 167, 168, 180, 186, 187})) return;
  const TEphem natal = event.Second;
  event.Second = event.Chart;
  if (event.Cycles) event.Cycles->CreateDasaExpert();
  if (kind == 109) {
    ComputeAshtakavarga(event);
    UpdatePlanetStates(event);
  } else {
    event.Second = natal;
  }
}

// ---- The service the chart computation reaches ----

namespace {

class TCalculatorsService : public TDerivedChartService {
public:
  bool ComputeDerivedChart(TAstroEvent& target, int kind, TAstroEvent& source, bool keepTime,
                           const QString& caption) override {
    return ::ComputeDerivedChart(target, kind, source, keepTime, caption);
  }
  std::unique_ptr<TDerivedChartCalculator> CreateCalculator(TAstroEvent& event, int kind) override {
    return ::CreateCalculator(event, kind);
  }
  void UpdateDirectedChart(TAstroEvent& event, int kind, int) override { ::UpdateDirectedChart(event, kind); }
  std::unique_ptr<TWaitCloseBox> ShowWaitCloseBox(int maximum) override {
    TEventChartDialogs* dialogs = EventChartDialogs();
    return dialogs ? dialogs->ShowWaitBox(maximum) : nullptr;
  }
};

TEventChartDialogs* g_dialogs = nullptr;
TDerivedChartHost* g_host = nullptr;

}  // namespace

void InstallCalculators() {
  static TCalculatorsService service;
  InstallDerivedChartService(&service);
}

TEventChartDialogs* EventChartDialogs() { return g_dialogs; }
void InstallEventChartDialogs(TEventChartDialogs* dialogs) { g_dialogs = dialogs; }
TDerivedChartHost* DerivedChartHost() { return g_host; }
void InstallDerivedChartHost(TDerivedChartHost* host) { g_host = host; }

void ApplyEventDate(TEphem& chart, int day, int month, int year, const tcity* place) {
  // The whole seconds of the clock time of the chart's true Julian day (a hair more,
  // so that 12:00:00 is not read as 11:59:59).
  const TSplitJulDay t = SplitJulDay(chart.Date.GetTrueJulDay() + 1e-7);
  const double jd = JulDayOf(day, month, year) + (t.hour + t.minutes / 60.0 + t.seconds / 3600.0) / 24.0;
  chart.Date.SetJjulien(jd);
  chart.Date.SetTrueJulDay(jd);
  chart.IsDerived = true;
  // The year asked is the year of the events that the calculators compute; the
  // anlunar counts from its base year.
  Vars.EventsYear = static_cast<int16_t>(year);
  chart.ReturnKind = static_cast<int16_t>(AnlunarBaseYear());
  if (place) chart.Date.SetCity(*place);
}
