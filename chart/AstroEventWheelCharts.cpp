// The third and fourth wheels that chart windows draw around a chart: progressions,
// directions, current transits, a horary wheel or a solar return, computed on demand
// into the wheel records from the chart's second (birth) record.
#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/DerivedChartService.h"
#include "chart/HoraryChart.h"
#include "chart/OrbSets.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

namespace {

// The kind computed by each year-bound wheel mode (0 for modes that are not year-bound).
int KindOfWheelMode(int mode)
{
  switch (mode) {
    case 0: return 153;  // secondary progressions
    case 1: return 152;  // symbolic directions, one degree a year
    case 2: return 131;  // Naibod directions
    case 4: return 154;  // converse progressions
    case 7: return 156;  // solar return of the requested year
    default: return 0;
  }
}

// Keeps the chart and its second record for a wheel computation and puts them back
// however the computation ends, reselecting the orb set of the restored chart's kind.
class KeptRecords {
 public:
  explicit KeptRecords(TAstroEvent &ev) : ev_(ev)
  {
    NewEphemCopy(&ev.Chart, chart_);
    NewEphemCopy(&ev.Second, second_);
  }
  ~KeptRecords()
  {
    MoveEphem(chart_, &ev_.Chart);
    Orbes().SelectForKind(ev_.Chart.Kind, false);
    MoveEphem(second_, &ev_.Second);
  }
  KeptRecords(const KeptRecords &) = delete;
  KeptRecords &operator=(const KeptRecords &) = delete;

 private:
  TAstroEvent &ev_;
  TEphem *chart_ = nullptr;
  TEphem *second_ = nullptr;
};

struct DailyDateOff {
  bool kept = Vars.IsDailyDate;
  DailyDateOff() { Vars.IsDailyDate = false; }
  ~DailyDateOff() { Vars.IsDailyDate = kept; }
};

bool IsEmptyPlace(const tcity &place) { return place.CityName.isEmpty() && place.Latitude == 0 && place.Longitude == 0; }

}  // namespace

double TAstroEvent::GetWheelLongitude(int p, int w)
{
  if (p < 0 || p >= PointCount || (w != 3 && w != 4)) return 0;
  // A point of a wheel record in the chart's zodiac, read at that record's moment.
  auto read = [&](const TEphem &wheel) {
    const double kept = Chart.Date.Jjulien();
    Chart.Date.SetJjulien(wheel.Date.Jjulien());
    const double x = ToChartZodiac(wheel.Points[p].Longitude);
    Chart.Date.SetJjulien(kept);
    return x;
  };

  if (IsInKindSet(Chart.Kind) && KeptWheel3) {
    // A two-chart chart draws the first of its pair charts as the third wheel.
    if (!Wheel3 || Wheel3->Date.Jjulien() != KeptWheel3->Date.Jjulien()) {
      if (!Wheel3) NewEphem(Wheel3);
      CopyEphem(KeptWheel3, Wheel3);
    }
    const double x = read(*Wheel3);
    if (KeptSecond && (KeptSecond->Date.Jjulien() != Second.Date.Jjulien() || Chart.Kind == 77))
      CopyEphem(&Second, KeptSecond);
    return x;
  }
  if (w == 3 && Wheel3) return read(*Wheel3);
  if (w == 4 && Wheel4) return read(*Wheel4);

  if (w == 3) {
    NewEphem(Wheel3);
    if (WheelTransitDays[0] == 0) WheelTransitDays[0] = CurrentJulDay();
    if (IsEmptyPlace(WheelPlaces[0])) WheelPlaces[0] = Chart.Date.Place;
    // A directed chart keeps its own third wheel.
    if (Chart.Kind != 122) ComputeWheelEphem(Vars.Triple_Chart, Wheel3);
    return read(*Wheel3);
  }
  if (WheelTransitDays[1] == 0) WheelTransitDays[1] = CurrentJulDay();
  NewEphem(Wheel4);
  if (IsEmptyPlace(WheelPlaces[1])) WheelPlaces[1] = Chart.Date.Place;
  for (int32_t &year : Work.WheelYears)
    if (year == 0) year = Chart.EventsYear;
  ComputeWheelEphem(Vars.Quadruple_Chart, Wheel4);
  return read(*Wheel4);
}

void TAstroEvent::ComputeWheelEphem(int mode, TEphem *target)
{
  const int wheelIndex = target && target == Wheel4 ? 1 : 0;
  const int kind = KindOfWheelMode(mode);
  if (kind != 0) {
    if (mode < 0 || mode > 8 || Work.WheelYearsCached[mode] == Work.WheelYears[mode]) return;
    KeptRecords kept(*this);
    const int year = Work.WheelYears[mode];
    Chart.Date = Second.Date;
    TTrueDate &date = Chart.Date;
    Chart.EventsYear = static_cast<int16_t>(year);
    Work.WheelYearsCached[mode] = year;
    // The birthday at the clock time of birth, in the requested year.
    const double civilBirth = Second.Date.GetTrueJulDay() != 0 ? Second.Date.GetTrueJulDay() : Second.Date.Jjulien();
    const TSplitJulDay birth = SplitJulDay(civilBirth);
    date.SetTrueJulDay(JulDayOfDateTime(birth.day, birth.month, year, birth.hour, birth.minutes, birth.seconds));
    if (mode == 7 && !IsEmptyPlace(WheelPlaces[wheelIndex])) date.SetCity(WheelPlaces[wheelIndex]);
    // Without the calculators the wheel is not filled, and the year stays to be computed.
    TDerivedChartService *service = DerivedChartService();
    std::unique_ptr<TDerivedChartCalculator> calculator = service ? service->CreateCalculator(*this, kind) : nullptr;
    if (!calculator) {
      Work.WheelYearsCached[mode] = -11000;
      return;
    }
    {
      DailyDateOff daily;
      calculator->Calculate();
    }
    if (target) CopyEphem(&Chart, target);
    return;
  }
  if (mode == 3) {
    // What a primary-direction wheel should hold is not settled: the records only go and come back.
    KeptRecords kept(*this);
    return;
  }
  if (mode == 5) {
    if (!target || std::fabs(target->Date.GetTrueJulDay() - Work.WheelDay3) <= 0.015) return;
    KeptRecords kept(*this);
    TTrueDate &date = Chart.Date;
    date.SetTrueJulDay(WheelTransitDays[wheelIndex]);
    Work.WheelDay3 = date.GetTrueJulDay();
    date.SetJjulien(GetLocalJulDay(date));
    HoraryCalculate(*this, 106);
    CopyEphem(&Chart, target);
    target->Kind = 106;
    Work.WheelDay3 = target->Date.GetTrueJulDay();
    return;
  }
  if (mode == 6) {
    if (!target || std::fabs(target->Date.Jjulien() - Work.WheelDay4) <= 0.15) return;
    KeptRecords kept(*this);
    TTrueDate &date = Chart.Date;
    date.SetTrueJulDay(WheelTransitDays[1]);
    // The moment of the wheel in Universal Time, so that the computation is cast for it.
    date.SetJjulien(GetLocalJulDay(date));
    HoraryCalculate(*this, 107);
    CopyEphem(&Chart, target);
    target->Kind = 106;
    target->Date.SetTrueJulDay(ClockJulDayOfUt(target->Date, target->Date.Jjulien()));
    Work.WheelDay4 = target->Date.Jjulien();
  }
}
