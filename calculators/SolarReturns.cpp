#include "calculators/SolarReturns.h"
#include "calculators/KindSets.h"

#include "calculators/LunarReturns.h"
#include "chart/ChartReset.h"
#include "chart/ChartRulers.h"
#include "chart/OrbSets.h"
#include "chart/TimeSearches.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kTropicalYear = 365.242198781;
// The label text and the kind of each variant (0..9).
constexpr int kLabelText[10] = {403, 405, 1288, 20026, 20027, 20041, 20042, 349, 350, 20047};
constexpr int kVariantKind[10] = {156, 158, 206, 208, 209, 147, 148, 110, 178, 133};

// The usual day of the Sun's entry into each sign (March for sign 1).
constexpr int kIngressDay[13] = {0, 20, 20, 20, 20, 20, 20, 20, 20, 21, 22, 19, 18};
constexpr int kIngressMonth[13] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};

void SetTopocentric(const TTrueDate& date) {
  swe_set_topo(date.Place.Longitude, date.Place.Latitude, date.Place.Elevation);
}

}  // namespace

TCalcRs::TCalcRs(TAstroEvent& event, int option, int kind, int v) : TAstroCalculs(event, option, kind), variant(v) {}

void TCalcRs::SolarReturnSearch() {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  if (!quiet) ComputeNatalReference(event, false);
  date.SetCity(date.Place);
  int keptYear = chart.EventsYear;
  const int age = keptYear - SplitJulDay(event.Second.Date.Jjulien()).year;

  double estimate;
  if (IsInKindSet(chart.Kind)) {
    const int sign = SignOfLongitude(event.Second.Points[0].Longitude);
    estimate = JulDayOf(kIngressDay[sign], kIngressMonth[sign], keptYear);
  } else {
    estimate = event.Second.Date.Jjulien() + age * kTropicalYear;
  }
  if (chart.Kind != 110 && chart.Kind != 206) date.SetJjulien(estimate);
  while (SplitJulDay(date.Jjulien()).year < keptYear) date.SetJjulien(date.Jjulien() + 1);
  while (SplitJulDay(date.Jjulien()).year > keptYear) date.SetJjulien(date.Jjulien() - 1);
  if (chart.Kind == 158) {
    // The opposite point is reached half a year after the birthday.
    const TSplitJulDay d = SplitJulDay(date.Jjulien());
    estimate = JulDayOf(d.day, d.month, keptYear) + 182.6210993905;
    keptYear = JulDayYear(estimate);
    date.SetJjulien(estimate);
  }
  estimate = date.Jjulien();
  const double start = estimate;
  event.ComputeNodeAndObliquity();

  switch (variant) {
    case 1: chart.RefSunLongitude = Mod360(chart.RefSunLongitude + 180.0); break;
    case 3: chart.RefSunLongitude = Mod360(chart.RefSunLongitude + 90.0); break;
    case 4: chart.RefSunLongitude = Mod360(chart.RefSunLongitude + 270.0); break;
    case 5: chart.RefSunLongitude = chart.RefMoonLongitude; break;
    case 6: chart.RefSunLongitude = Mod360(chart.RefMoonLongitude + 180.0); break;
    case 9: chart.RefSunLongitude = chart.Points[16].Longitude; break;
    default: break;
  }
  const double base = chart.RefSunLongitude;
  auto precessionStep = [&] {
    chart.RefSunLongitude = PrecessionCorrectionOn() ? Mod360(base + PrecessionSinceNatal(event)) : base;
  };
  precessionStep();
  if (ReturnsUseParallax()) SetTopocentric(date);

  SetReturnSearch(true);
  for (int i = 1; i <= 20; ++i) {
    date.SetJjulien(estimate);
    event.UpdateSun();
    double d = chart.RefSunLongitude - chart.DerivedSunLongitude;
    if (std::fabs(d) < 2e-9) break;
    if (std::fabs(d) > 360) d = 360 - d;
    // Across 0 Aries the difference is the short way round.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    estimate += d / 1.014561666667;
    if (chart.Kind != 206) {
      if (estimate - start > 300) estimate -= kTropicalYear;
      if (start - estimate > 300) estimate += kTropicalYear;
    }
    date.SetJjulien(estimate);
    if (std::fabs(d) < 1e-8) break;
    if (i == 5 || i == 10) {
      const TSplitJulDay d = SplitJulDay(date.Jjulien());
      const double birthday = JulDayOf(d.day, d.month, keptYear);
      if (birthday - estimate > 300) estimate += kTropicalYear;
      if (estimate - birthday > 300) estimate -= kTropicalYear;
      date.SetJjulien(estimate);
      precessionStep();
    }
  }
  precessionStep();
  SetReturnSearch(false);
  chart.EventsYear = static_cast<int16_t>(keptYear);
}

void TCalcRs::SignDegreeReturn() {
  TEphem& chart = event.Chart;
  const double keptReference = chart.RefSunLongitude;
  chart.Date.SetJjulien(JulDayInYear(chart.EventsYear, chart.Date.Jjulien()));
  event.UpdateSun();
  chart.RefSunLongitude =
      std::fmod(chart.RefSunLongitude, 30.0) + 30.0 * (SignOfLongitude(chart.Points[0].Longitude) - 1);
  // The solar return of variant 2, as its own calculator would run it quietly.
  const int keptVariant = variant;
  kind = 156;
  variant = 2;
  quiet = 1;
  Calculate();
  variant = keptVariant;
  event.SetChartKind(206);
  kind = 206;
  quiet = 0;
  chart.RefSunLongitude = keptReference;
}

void TCalcRs::SunIngressSearch(int sign, double startJd) {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  if (sign < 1) sign = 12;
  if (sign > 12) sign = 1;
  event.Work.SunIngressSign = sign;
  date.SetJjulien(startJd);
  chart.EventsYear = static_cast<int16_t>(SplitJulDay(date.Jjulien()).year);
  const int32_t zodiac = Vars.ZodUsedRSRL;
  Vars.ZodUsedRSRL = 0;
  const double chartMoon = chart.RefMoonLongitude, natalMoon = event.Second.RefMoonLongitude;
  kind = 195;
  event.ComputeSun();
  // The sign's first degree plus a hair, so that the chart found stands inside the sign.
  const double target = (sign - 1) * 30.0 + 1e-5;
  double step = 1;
  while (step < 366) {
    double previous = chart.Points[0].Longitude;
    date.SetJjulien(date.Jjulien() + step);
    event.ComputeSun();
    const double now = chart.Points[0].Longitude;
    if (now < previous) previous -= 360;
    if (AngularDistance(now, (sign - 1) * 30.0) > 30) step += 28;
    if (ValueInRange(target, previous, now) || ValueInRange(target - 360, previous, now)) {
      double jd = date.Jjulien() + 1e-5;
      const double found = FindExactTime(event, 0, true, 0, 0, nullptr, nullptr, &jd, 1, 0, 0, 0, 0, target);
      if (found != 0) {
        chart.EventsYear = static_cast<int16_t>(JulDayYear(found));
        date.SetJjulien(found + kFifthOfSecond);
        SetTrueFromJulDay(date);
        event.Compute();
      }
      break;
    }
  }
  event.SetChartKind(195);
  chart.Label = QLatin1Char(' ') + FormatResTextChecked(QStringLiteral("_ingressola"), SplitJulDay(date.Jjulien()).year, ZodiacSignName(sign));
  chart.IsDerived = true;
  Vars.ZodUsedRSRL = zodiac;
  chart.RefMoonLongitude = chartMoon;
  event.Second.RefMoonLongitude = natalMoon;
}

bool TCalcRs::ReturnDateCheck() {
  TEphem& chart = event.Chart;
  const double day = chart.Date.DayStart();
  if (day >= chart.ReturnJulDay - 2 && day <= chart.ReturnJulDay + 366) return true;
  SysWarningBox(GetResText(QStringLiteral("InvalidDate")) + QLatin1Char('\n') + GetResText(QStringLiteral("ErrRevFagen")));
  chart.Date.SetJjulien(chart.ReturnJulDay);
  chart.EventsYear = static_cast<int16_t>(YearFromJulDay(chart.ReturnJulDay));
  return false;
}

void TCalcRs::Calculate() {
  refused = false;
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  if (kind == 206) {
    chart.RefTargetLongitude =
        std::fmod(chart.RefSunLongitude, 30.0) + 30.0 * (SignOfLongitude(chart.Points[0].Longitude) - 1);
    chart.RefSunLongitude = chart.RefTargetLongitude;
  }
  if (kind == 195) {
    const TSplitJulDay d = SplitJulDay(date.Jjulien());
    const double start = JulDayOfDateTime(d.day, d.month, chart.EventsYear, d.hour, d.minutes, d.seconds) - 5;
    SunIngressSearch(event.Work.SunIngressSign, start);
    return;
  }
  if (kind == 206) {
    SignDegreeReturn();
    return;
  }
  chart.RefTargetLongitude = chart.RefSunLongitude;
  event.SetChartKind(kind);
  const int32_t zodiac = Vars.ZodUsedRSRL;
  event.UpdateZodiacData(&event.Second);
  chart.Ayanamsa = event.Second.Ayanamsa;
  chart.AyanamsaOffset = event.Second.AyanamsaOffset;
  SetReturnSearch(true);

  if (variant == 7 || variant == 8)
    chart.Label = QLatin1Char(' ') + GetResTextNum(kLabelText[variant]);
  else
    event.AppendLabelText(kLabelText[variant]);
  if (!chart.IsDerived || IsInKindSet(chart.Kind)) {
    // A return drawn over the natal chart.
    if (chart.Kind != 79) {
      if (variant == 0) event.SetChartKind(75);
      if (variant == 1) event.SetChartKind(76);
    }
    chart.Label = GetResTextNum(676 + variant) + QStringLiteral(" /");
  } else {
    event.SetChartKind(kVariantKind[variant]);
    if (variant == 2) chart.DerivedSunLongitude = chart.RefSunLongitude;
  }
  chart.Label = chart.Label.trimmed();
  if (chart.Label.endsWith(QLatin1Char('/'))) chart.Label.chop(1);

  TEphem& natal = event.Second;
  const int natalYear = SplitJulDay(natal.Date.Jjulien()).year;
  if (variant == 7) {
    // One day of the sidereal year's excess per year of life, as minutes of clock time.
    const TSplitJulDay birth = SplitJulDay(natal.Date.Jjulien());
    const double birthday =
        JulDayOfDateTime(birth.day, birth.month, chart.EventsYear, birth.hour, birth.minutes, birth.seconds);
    date.SetJjulien(birthday + (chart.EventsYear - natalYear) * 3.9318243333 / 1440.0);
  } else if (variant == 8) {
    // Outside its window nothing is computed: the date goes back to the anniversary.
    if (!ReturnDateCheck()) {
      SetReturnSearch(false);
      Vars.ZodUsedRSRL = zodiac;
      refused = true;
      return;
    }
    SetReturnSearch(true);
    SolarReturnSearch();
    const double found = date.Jjulien();
    const double length = PrecessionCorrectionOn() ? SiderealYearLength(found) : TropicalYearLength(found);
    const int age = chart.EventsYear - natalYear;
    double target = Mod360(natal.Points[17].Longitude + age * (length - 365.0) * 360.0);
    date.SetCity(date.Place);
    date.SetJjulien(event.MidheavenTimeOfDay(date.Place, target, date.Jjulien()));
    if (chart.DerivedJulDay != 0) {
      // A day chosen by stepping: the Midheaven moves on by the year's excess per day.
      const double n = std::trunc(chart.DerivedJulDay - date.Jjulien());
      target = Mod360(target + n / length * (length - 365.0) * 360.0);
      date.SetJjulien(event.MidheavenTimeOfDay(date.Place, target, chart.DerivedJulDay));
    } else {
      event.Work.ReferenceJulDay = date.Jjulien();
    }
  } else {
    SetReturnSearch(true);
    SolarReturnSearch();
  }
  SetReturnSearch(false);
  date.SetJjulien(date.Jjulien() + kFifthOfSecond);
  SetTrueFromJulDay(date);
  event.Compute();
  chart.RefSunLongitude = chart.RefTargetLongitude;
  if (!(kind == 178 && chart.DerivedJulDay != 0)) chart.DerivedJulDay = date.Jjulien();
  if (In(chart.Kind, {75, 76, 79, 122, 147, 148, 172, 212})) Orbes().SelectForKind(chart.Kind, false);
  Vars.ZodUsedRSRL = zodiac;
  if (chart.Kind == 75 || chart.Kind == 79) {
    chart.IsDerived = false;
    event.Second.IsDerived = false;
  }
}

void TCalcRs::StepPeriod(int direction) {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const int d = direction < 0 ? -1 : (direction > 0 ? 1 : 0);
  ComputeNatalReference(event, false);
  if (kind == 178) {
    event.Work.Rate = StepLengthDays(event) * d;
    switch (Vars.PasTransits) {
      case 0:
      case kStepMinute:
      case kStepHour:
        date.SetJjulien(date.Jjulien() + event.Work.Rate);
        break;
      case 1: {
        const double jd = date.Jjulien();
        int day = DayOfJulDay(jd), month = JulDayMonth(jd), year = JulDayYear(jd);
        StepMonth(month, year, d);
        date.SetJjulien(JulDayOf(day, month, year) + HourOfJulDay(jd) / 24.0 + 1e-6);
        break;
      }
      case 2:
        chart.ReturnKind = static_cast<int16_t>(chart.ReturnKind + d);
        chart.ReturnJulDay = JulDayInYear(chart.ReturnKind, event.Second.Date.Jjulien());
        date.SetJjulien(chart.ReturnJulDay);
        break;
      default:
        break;
    }
    chart.EventsYear = chart.ReturnKind;
    date.SetTrueJulDay(date.Jjulien());
    chart.DerivedJulDay = Vars.PasTransits == 2 ? 0 : date.Jjulien();
    return;
  }
  if (kind == 195) {
    if (d < 0) {
      event.Work.SunIngressSign -= 1;
      date.SetJjulien(date.Jjulien() - 35);
    } else if (d > 0) {
      event.Work.SunIngressSign += 1;
      date.SetJjulien(date.Jjulien() + 25);
    }
    return;
  }
  if (kind == 206) {
    if (d == 0)
      SwitchReturnZodiac();
    else
      date.SetJjulien(date.Jjulien() + d * 30.4375);
    chart.EventsYear = static_cast<int16_t>(JulDayYear(date.Jjulien()));
    event.UpdateSun();
    chart.RefTargetLongitude =
        std::fmod(chart.RefSunLongitude, 30.0) + 30.0 * (SignOfLongitude(chart.Points[0].Longitude) - 1);
    chart.RefSunLongitude = chart.RefTargetLongitude;
    return;
  }
  const int16_t year = chart.EventsYear;
  const int chartKind = chart.Kind;
  if (event.IsDerivedChartEx()) {
    ResetToNatal(event, 0);
    chart.CuspTables[0] = event.Second.Cusps;
    chart.CuspTables[1] = event.Second.HouseStarts;
  }
  RestorePlace();
  chart.EventsYear = year;
  event.SetChartKind(chartKind);
  if (d == 0)
    SwitchReturnZodiac();
  else
    chart.EventsYear = static_cast<int16_t>(chart.EventsYear + d);
  event.SetChartKind(chartKind);
}

void ComputeSolarReturnQuiet(TAstroEvent& event) {
  TTrueDate& date = event.Chart.Date;
  date.SetCity(date.Place);
  if (TAtlasService* atlas = AtlasService()) atlas->LocateTCity(date.Place);
  ComputeSolarReturnAtPlace(event);
}

void ComputeSolarReturnAtPlace(TAstroEvent& event) {
  TCalcRs calc(event, 0, 156, 0);
  SetReturnSearch(true);
  TTrueDate& date = event.Chart.Date;
  date.SetCity(date.Place);
  calc.SolarReturnSearch();
  date.SetJjulien(date.Jjulien() + kFifthOfSecond);
  SetTrueFromJulDay(date);
  SetReturnSearch(false);
  event.ComputePositions();
}

std::unique_ptr<TAstroCalculs> CreateReturnCalculator(TAstroEvent& event, int kind) {
  auto solar = [&](int variant) { return std::make_unique<TCalcRs>(event, 0, kind, variant); };
  if (In(kind, {75, 79, 156, 195})) return solar(0);
  if (In(kind, {76, 158})) return solar(1);
  if (kind == 206) return solar(2);
  if (kind == 208) return solar(3);
  if (kind == 209) return solar(4);
  if (kind == 147) return solar(5);
  if (kind == 148) return solar(6);
  if (kind == 110) return solar(7);
  if (kind == 178) {
    event.Work.ReturnFlag = 1;
    return solar(8);
  }
  if (kind == 133) return solar(9);
  if (In(kind, {77, 78, 80, 132, 146, 155, 157, 159, 160, 196, 210, 211}))
    return std::make_unique<TCalcMoonReturn>(event, 0, kind);
  if (kind == 205 || kind == 207) {
    event.Work.ReturnFlag = 1;
    TEphem& chart = event.Chart;
    if (chart.ReturnKind > 3000 || chart.ReturnKind < -5000) chart.ReturnKind = chart.EventsYear;
    return std::make_unique<TCalcMoonReturn>(event, 0, kind);
  }
  if (kind == 135) return std::make_unique<TCalc_ProgPreNatal>(event, 0, kind);
  return nullptr;
}
