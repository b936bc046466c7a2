#include "calculators/CalcHoraire.h"
#include "foundation/AngleArithmetic.h"

#include "calculators/MomentChartDialog.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartStrengths.h"
#include "chart/HoraryChart.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <cmath>

namespace {

TMomentChartDialog* g_momentDialog = nullptr;
// The chart-entry dialog's place-panel switch, kept from one moment chart to the next.
bool g_placePanelSwitch = true;
bool g_askEventPlace = false;

// Distance of two house positions (1..13) on the circle of the twelve houses.
double HouseArc(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 12.0);
  return d > 6.0 ? 12.0 - d : d;
}

// The Placidus house position of a body at `moment` (UT) for a place.
double HousePositionAt(double moment, int body, int32_t flags, double latitude, double longitude) {
  char err[AS_MAXCH] = {0};
  double nutation[6] = {0}, x[6] = {0};
  swe_calc_ut(moment, SE_ECL_NUT, 0, nutation, err);
  swe_calc_ut(moment, body, flags, x, err);
  const double armc = (swe_sidtime(moment) + longitude / 15.0) * 15.0;
  double position[2] = {x[0], x[1]};
  return swe_house_pos(armc, latitude, nutation[0], 'P', position, err);
}

QString MomentCaption(int kind) {
  switch (kind) {
    case 105:
    case 180: return GetResTextNum(8653);
    case 106: return GetResTextNum(8649);
    case 186: return GetResText(QStringLiteral("namecalc_15mois"));
    case 187: return GetResText(QStringLiteral("namecalc_15ans"));
    case 109: return GetResTextNum(8650);
    case 167: return GetResText(QStringLiteral("namecalc_qsol"));
    case 168: return GetResText(QStringLiteral("namecalc_qlune"));
    default: return GetResTextNum(8653);
  }
}

// A Julian day moved by whole months (the day of the month kept, not clamped: 31 January
// and a month is 3 March) at the same hour.
double JulDayPlusMonths(double jd, int months) {
  int day = DayOfJulDay(jd), month = JulDayMonth(jd) + months, year = JulDayYear(jd);
  while (month < 1) {
    month += 12;
    --year;
  }
  while (month > 12) {
    month -= 12;
    ++year;
  }
  return JulDayOf(day, month, year) + HourOfJulDay(jd) / 24.0 + 1e-6;
}

}  // namespace

TMomentChartDialog* MomentChartDialog() { return g_momentDialog; }
void SetAskEventPlace(bool ask) { g_askEventPlace = ask; }
bool AskEventPlace() { return g_askEventPlace; }
void InstallMomentChartDialog(TMomentChartDialog* dialog) { g_momentDialog = dialog; }

TCalcHoraire::TCalcHoraire(TAstroEvent& e, int option, uint8_t houseSystemNote, int k) : TAstroCalculs(e, option, k) {
  SetHoraryNoteSwitch(houseSystemNote != 0);
}

bool TCalcHoraire::Prepare() {
  if (!TAstroCalculs::Prepare()) return false;
  TEphem& work = *targetWork;
  work.Kind = static_cast<uint8_t>(kind);
  const tcity place =
      Vars.utiliservillepredefinie && kind == 106 ? ToCity(Vars.VillePredefine) : event.Second.Date.Place;
  if (TAtlasService* atlas = AtlasService()) atlas->LocateTCity(place);
  work.Date.SetCity(place);
  const double now = NowAtPlace(work.Date);
  work.Date.SetJjulien(now);
  work.Date.SetTrueJulDay(now);
  event.Chart.Date.SetCity(place);
  const bool confirmed = AskDate();
  if (confirmed) {
    work.Kind = static_cast<uint8_t>(kind);
    TTrueDate& date = event.Chart.Date;
    date.PlaceLatitude = work.Date.Place.Latitude;
    date.PlaceLongitude = work.Date.Place.Longitude;
    date.SetCity(work.Date.Place);
  }
  KeepNatalHouses();
  return confirmed;
}

bool TCalcHoraire::AskDate() {
  if (!(g_placePanelSwitch == false && kind == 106)) g_placePanelSwitch = true;
  TEphem chosen = *targetWork;
  TMomentDateRequest request;
  request.Chart = &chosen;
  request.Kind = kind;
  request.Caption = dialogCaption.isEmpty() ? MomentCaption(kind) : dialogCaption;
  request.NameEnabled = kind == 109;
  request.PlacePanelEnabled = false;
  request.PlacePanelSwitch = g_placePanelSwitch;
  request.AskPlace = kind == 105 && g_askEventPlace;
  TMomentChartDialog* dialog = MomentChartDialog();
  const bool confirmed = dialog && dialog->AskMomentDate(request);
  g_placePanelSwitch = request.PlacePanelSwitch;
  if (confirmed) {
    *targetWork = chosen;
    TEphem& work = *targetWork;
    work.Kind = static_cast<uint8_t>(kind);
    // Transits keep the natal place unless a place was chosen in the dialog.
    if (kind == 106 && work.EventChartMark != 1) work.Date.SetCity(event.Second.Date.Place);
    work.Date.SetTrueJulDay(work.Date.Jjulien());
    SetDivisionalChartAll(event, 0);
    event.Chart.Date = work.Date;
    event.ComputeHousesAtSecondPlace();
  }
  event.Second.EventChartMark = 0;
  event.Chart.EventChartMark = 1;
  return confirmed;
}

void TCalcHoraire::StepPeriod(int direction) {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const int d = direction < 0 ? -1 : (direction > 0 ? 1 : 0);
  date.SetJjulien(GetLocalJulDay(date));
  event.Work.Rate = StepLengthDays(event) * d;
  switch (Vars.PasTransits) {
    case 0: case kStepMinute: case kStepHour: date.SetJjulien(date.Jjulien() + event.Work.Rate); break;
    case 1: date.SetJjulien(JulDayPlusMonths(date.Jjulien(), d)); break;
    case 2: date.SetJjulien(JulDayPlusMonths(date.Jjulien(), 12 * d)); break;
    default: break;
  }
  date.SetTrueJulDay(ClockJulDayOfUt(date, date.Jjulien()));
  chart.DerivedJulDay = date.GetTrueJulDay();
}

bool TCalcHoraire::HousePositionScan(double& moment, double step, int maxSteps, int body, int32_t flags,
                                     double natalPosition) {
  const TTrueDate& date = event.Chart.Date;
  double first = 0, tolerance = 0;
  for (int i = 0; i <= maxSteps; ++i) {
    const double p = HousePositionAt(moment, body, flags, date.PlaceLatitude, date.PlaceLongitude);
    if (i == 0) {
      first = p;
    } else {
      // The change over one step: a passage between two steps lies within it.
      if (i == 1) tolerance = HouseArc(p, first);
      if (HouseArc(p, natalPosition) <= tolerance) return true;
    }
    moment += step;
  }
  return false;
}

void TCalcHoraire::Calculate() {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  if (TAtlasService* atlas = AtlasService()) atlas->LocateTCity(date.Place);
  if (kind == 167 || kind == 168) {
    event.SetChartKind(kind);
    if (date.Jjulien() != date.GetTrueJulDay())
      date.SetJjulien(EffectiveJulianDay(event));
    else
      date.SetJjulien(UtOfClockJulDay(date, date.Jjulien()));
    // The chosen day from its midnight at the place, in Universal Time.
    const double start = UtOfClockJulDay(date, JulDayAtMidnight(date.GetTrueJulDay()));

    const int body = kind == 167 ? SE_SUN : SE_MOON;
    int32_t flags = SEFLG_SWIEPH;
    if (Vars.TruePositions) flags |= SEFLG_TRUEPOS;
    if (!Vars.UseNutation) flags |= SEFLG_NONUT;
    const TEphem& natal = event.Second;
    if (Vars.UseTopocentricsPositions) {
      flags |= SEFLG_TOPOCTR;
      const tcity& p = natal.Date.Place;
      swe_set_topo(p.Longitude, p.Latitude, p.Elevation);
    }
    char err[AS_MAXCH] = {0};
    double natalPoint[2] = {natal.Points[body].Longitude, natal.Points[body].Latitude};
    const double natalPosition =
        swe_house_pos(natal.SiderealTime * 15.0, natal.Date.PlaceLatitude, natal.Obliquity * kRad, 'P', natalPoint, err);
    if (Vars.UseTopocentricsPositions) swe_set_topo(date.PlaceLongitude, date.PlaceLatitude, date.Place.Elevation);

    // Quarter hours over at most two days, then minutes, seconds and half seconds.
    double q = start;
    bool found = HousePositionScan(q, 1.0 / 96, 192, body, flags, natalPosition);
    if (found && q - start > 1.0) {
      q -= 1.0;
      found = HousePositionScan(q, 1.0 / 96, 192, body, flags, natalPosition);
    }
    if (found) {
      q -= 1.0 / 48;
      found = HousePositionScan(q, 1.0 / 1440, 120, body, flags, natalPosition);
    }
    if (found) {
      q -= 1.0 / 360;
      found = HousePositionScan(q, 1.0 / 86400, 960, body, flags, natalPosition);
    }
    if (found) {
      q -= 4.0 / 86400;
      found = HousePositionScan(q, 0.5 / 86400, 64, body, flags, natalPosition);
    }
    if (!found) {
      // At high latitudes the body may never come back to its natal house position.
      ShowErrorBox(GetResText(kind == 167 ? QStringLiteral("HouseScanSun") : QStringLiteral("HouseScanMoon")));
      q = start;
    }
    date.SetJjulien(q);
    date.SetTrueJulDay(ClockJulDayOfUt(date, q));
  }
  HoraryCalculate(event, kind);
}

namespace {

void MomentChart(TAstroEvent& chart, double trueJd, int kind) {
  TTrueDate& date = chart.Chart.Date;
  date.LastLocalJulDay = 0;
  chart.Chart.Kind = static_cast<uint8_t>(kind);
  date.SetTrueJulDay(trueJd);
  date.SetJjulien(trueJd);
  date.SetJjulien(GetLocalJulDay(date));
  chart.Chart.StatusByte = 0;
  TCalcHoraire calc(chart, 0, 0, kind);
  calc.Calculate();
  chart.SetChartKind(kind);
  chart.Work.AspectRefresh = -1;
  chart.ComputeAspects();
}

}  // namespace

void HoraryChartAt(TAstroEvent& chart, double trueJd) { MomentChart(chart, trueJd, 106); }

void HoraryChartNow(TAstroEvent& chart) {
  TTrueDate& date = chart.Chart.Date;
  const tcity place = ToCity(Vars.VillePredefine);
  date.SetCity(place);
  date.PlaceLatitude = place.Latitude;
  date.PlaceLongitude = place.Longitude;
  const double now = NowAtPlace(date);
  chart.Chart.Label = FormatResTextNum(2634, FormatJulDayText(1, now));
  chart.Chart.Sex = 0;
  // The calculation appends the horary text (494) to the label once.
  MomentChart(chart, now, 109);
  chart.Chart.PairLabel.clear();
  chart.CopyMainToSecond();
  chart.SetChartKind(109);
}
