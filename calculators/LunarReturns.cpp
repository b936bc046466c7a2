/*
 * Finds the moments when the Moon comes back to a reference longitude, and derives a progressed
 * chart from two such returns. LunarReturn() works on event.Chart in place, with event.Second as
 * the natal record: it fixes the reference by kind, sets a starting date, steps back to the Moon's
 * passage and computes the chart there. TCalc_ProgPreNatal::Calculate() runs it twice and
 * interpolates between the results. The StepPeriod() methods prepare the date, year or sign for
 * the next calculation and run no search themselves.
 */
#include "calculators/LunarReturns.h"
#include "calculators/KindSets.h"

#include "calculators/SolarReturns.h"
#include "chart/ChartReset.h"
#include "chart/MoonIngress.h"
#include "chart/OrbSets.h"
#include "chart/TimeSearches.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <cmath>
#include <initializer_list>

namespace {

// The mean sidereal month: lunar returns counted from birth (kinds 155, 160).
constexpr double kSiderealMonth = 27.311582241;

// The settings a lunar return changes for its computation, put back whatever happens.
struct TLunarSettingsScope {
  int32_t zodiac = Vars.ZodUsedRSRL;
  bool topocentric = Vars.UseTopocentricsPositions;
  bool truePositions = Vars.TruePositions;
  bool sidereal = Vars.Opts[0];
  ~TLunarSettingsScope() {
    Vars.ZodUsedRSRL = zodiac;
    Vars.UseTopocentricsPositions = topocentric;
    Vars.TruePositions = truePositions;
    Vars.Opts[0] = sidereal;
    // LunarReturn() turns the search mode on and off several times; ending with false covers an
    // exit taken in between.
    SetReturnSearch(false);
  }
};

// Label text (replacing the label) and kind of a chart not yet flagged as derived.
struct TOverNatal {
  int text;
  int kind;
};
// Kinds 157 and 159 fold into 77 and 78, so the chart's kind can differ from the calculator's own
// `kind`. On false, `out` is not written and must not be read.
bool OverNatal(int kind, TOverNatal& out) {
  switch (kind) {
    case 77:
    case 157: out = {20040, 77}; return true;
    case 78:
    case 159: out = {679, 78}; return true;
    case 80: out = {20038, 80}; return true;
    case 132: out = {20046, 132}; return true;
    case 146: out = {20032, 146}; return true;
    case 210: out = {20024, 210}; return true;
    case 211: out = {20025, 211}; return true;
    default: return false;
  }
}

// The text appended after the search.
int AppendedText(int kind) {
  // Zero means no text, and LunarReturn() then appends nothing.
  switch (kind) {
    case 77: return 20040;
    case 157: return 404;
    case 80: return 20038;
    case 132: return 20046;
    case 146: return 20032;
    case 155: return 402;
    case 159: return 406;
    case 160: return 407;
    case 207: return 1289;
    case 210: return 20024;
    case 211: return 20025;
    default: return 0;
  }
}

}  // namespace

int ChartDateYear(TAstroEvent& event) { return SplitJulDay(event.Chart.Date.Jjulien()).year; }

// EventsYear decides the year here. A caller that has moved the date into another year must update
// EventsYear first, or that move is undone.
void DateToTargetYear(TAstroEvent& event) {
  TTrueDate& date = event.Chart.Date;
  date.SetJjulien(JulDayInYear(event.Chart.EventsYear, date.Jjulien()));
}

void TargetYearFromDate(TAstroEvent& event) {
  event.Chart.EventsYear = static_cast<int16_t>(JulDayYear(event.Chart.Date.Jjulien()));
}

void DateToNatalYear(TAstroEvent& event) {
  TTrueDate& date = event.Chart.Date;
  date.SetJjulien(JulDayInYear(SplitJulDay(event.Second.Date.Jjulien()).year, date.Jjulien()));
}

// Accepts a day start from 2 days before the anniversary in ReturnJulDay to 366 after it: with an
// anniversary at 2460000, 2460366 passes and 2460367 fails. On failure the date and EventsYear are
// set back to the anniversary, so the caller gets false together with a changed chart.
bool AnlunarDateCheck(TAstroEvent& event) {
  TEphem& chart = event.Chart;
  const double day = chart.Date.DayStart();
  if (day >= chart.ReturnJulDay - 2 && day <= chart.ReturnJulDay + 366) return true;
  SysWarningBox(GetResText(QStringLiteral("InvalidDate")) + QLatin1Char('\n') + GetResText(QStringLiteral("ErrAnlunar")));
  chart.Date.SetJjulien(chart.ReturnJulDay);
  chart.EventsYear = static_cast<int16_t>(SplitJulDay(chart.Date.Jjulien()).year);
  return false;
}

bool TCalcMoonReturn::MoonIngressSearch(int sign, double startJd) {
  // StepPeriod() can leave 0 or 13 in the sign at the ends of the zodiac; 0 becomes 12 and 13
  // becomes 1.
  if (sign < 1) sign = 12;
  if (sign > 12) sign = 1;
  event.Work.MoonIngressSign = sign;
  kind = 196;
  return ::MoonIngressSearch(event, sign, startJd);
}

void TCalcMoonReturn::Calculate() {
  if (kind == 196) {
    MoonIngressSearch(event.Work.MoonIngressSign, event.Chart.Date.Jjulien());
    return;
  }
  LunarReturn();
}

void TCalcMoonReturn::LunarReturn() {
  refused = false;
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  // The computation writes into event.Second, so the natal record is copied first and put back
  // both at the end and when the date is refused.
  const TEphem natalCopy = event.Second;
  TLunarSettingsScope settings;
  const double trueAtStart = date.GetTrueJulDay();

  if (Vars.ZodUsedRSRL != 2) {
    Vars.UseTopocentricsPositions = Vars.UseParallaxInRL;
    Vars.TruePositions = Vars.UseParallaxInRL;
  }
  // Returns in the sidereal zodiac exactly when the precession is corrected.
  Vars.Opts[0] = PrecessionCorrectionOn();
  ComputeNatalReference(event, true);
  date.SetCity(date.Place);
  // Swiss Ephemeris keeps the observer's place as global state, so it has to be set before
  // topocentric positions are computed.
  if (ReturnsUseParallax())
    swe_set_topo(date.Place.Longitude, date.Place.Latitude, date.Place.Elevation);
  if (kind == 205) kind = 207;

  double anlunarTarget = 0;
  if (kind == 207) {
    if (event.Work.ReturnFlag) {
      // ReturnKind serves as the base year here. ReturnJulDay must hold that year's anniversary
      // before AnlunarDateCheck() can judge the requested date.
      chart.ReturnJulDay = JulDayInYear(chart.ReturnKind, date.Jjulien());
      DateToTargetYear(event);
      // Outside its window nothing is computed: the date goes back to the anniversary.
      if (!AnlunarDateCheck(event)) {
        event.Second = natalCopy;
        refused = true;
        return;
      }
    }
    event.Work.ReturnFlag = 0;
    SetReturnSearch(true);
    // EventsYear holds the base year during the solar return search and gets the requested year
    // back afterwards, because DateToTargetYear() uses it again for the lunar search.
    const int16_t keptYear = chart.EventsYear;
    chart.EventsYear = chart.ReturnKind;
    DateToNatalYear(event);
    date.SetTrueJulDay(date.Jjulien());
    if (Vars.UseTopocentricsPositions) swe_set_topo(date.Place.Longitude, date.Place.Latitude, date.Place.Elevation);
    {
      // The solar return of the base year.
      TCalcRs solar(event, 0, 156, 0);
      solar.SolarReturnSearch();
    }
    chart.ReturnJulDay = event.Second.ReturnJulDay = date.Jjulien();
    event.Second.ReturnKind = chart.ReturnKind;
    SetReturnSearch(false);
    event.ComputeMoon();
    // For kind 207 the Moon returns to its place at the solar return, not to its place at birth.
    anlunarTarget = chart.Points[1].Longitude;
    chart.RefMoonLongitude = event.Second.RefMoonLongitude = event.BaseLongitude(1, 0);
    chart.EventsYear = keptYear;
    date.SetJjulien(date.GetTrueJulDay());
  } else {
    chart.RefMoonLongitude = event.Second.RefMoonLongitude = event.BaseLongitude(1, 0);
  }

  // The switch on kind writes its shifted value into the same field through `reference`, so the
  // plain longitude is kept here and put back at the end.
  const double keptMoonReference = chart.RefMoonLongitude;
  chart.RefTargetLongitude = chart.RefSunLongitude;
  event.SetChartKind(kind);
  TOverNatal overNatal;
  if (!chart.IsDerived && OverNatal(kind, overNatal)) {
    event.SetChartKind(overNatal.kind);
    chart.Label = GetResTextNum(overNatal.text);
  }

  double& reference = chart.RefMoonLongitude;
  // A reference of 300 becomes 120 for kind 78, 30 for 210 and 210 for 211, while 132 and 146
  // replace it by natal point 16 and the reference Sun. Kind 160 gets its half turn further down.
  switch (kind) {
    case 78:
    case 159: reference = Mod360(reference + 180.0); break;
    case 132: reference = event.Second.Points[16].Longitude; break;
    case 146: reference = chart.RefSunLongitude; break;
    case 210: reference = Mod360(reference + 90.0); break;
    case 211: reference = Mod360(reference + 270.0); break;
    default: break;
  }
  if (In(kind, {77, 78, 80, 132, 146, 157, 159, 207, 210, 211})) DateToTargetYear(event);
  if (kind == 155 || kind == 160) {
    if (kind == 160) reference = Mod360(reference + 180.0);
    chart.ReferenceTrueJulDay = JulDayInYear(chart.EventsYear, event.Second.Date.GetTrueJulDay());
    // Each year of life counts as one sidereal month: 30 years give 819.35 days after birth, near
    // the thirtieth return. Kind 160 starts about half a month later because its target lies
    // opposite.
    const double months = (chart.EventsYear - SplitJulDay(event.Second.Date.Jjulien()).year) * kSiderealMonth;
    date.SetJjulien(event.Second.Date.Jjulien() + months + (kind == 160 ? 13.65 : 0.0));
  }

  if (const int text = AppendedText(kind)) event.AppendLabelText(text);
  if (PrecessionCorrectionOn()) chart.Label += QLatin1Char(' ') + GetResTextKey(QStringLiteral("IsPrecess"));

  SetReturnSearch(true);
  event.ComputeNodeAndObliquity();
  double target = kind == 207 ? anlunarTarget : reference;
  if (kind != 207 && IsSiderealOn()) target = event.SiderealAt(reference, event.Second.Date.Jjulien());
  SetReturnSearch(false);

  // Back from three days later, half a day at a time, to the Moon within 8 degrees of
  // its target; then the exact moment.
  date.SetJjulien(date.Jjulien() + 3);
  date.SetTrueJulDay(trueAtStart);
  // Seventy half-days reach from 2.5 days after the starting date to 32 before it, more than a
  // sidereal month, so a passage falls within the range. The Moon covers some 6 to 8 degrees a
  // step, too little to jump the 16-degree window.
  for (int i = 1; i <= 70; ++i) {
    date.SetJjulien(date.Jjulien() - 0.5);
    event.ComputeMoon();
    // Mod360 on both ends lets the window cross 0: a target of 5 gives 357 to 13.
    if (!LongitudeInArc(event.GetLongitude(1), Mod360(target - 8), Mod360(target + 8))) continue;
    double jd = date.Jjulien() + 1e-5;
    const double found = FindExactTime(event, 0, true, 1, 31, nullptr, nullptr, &jd, 1, 0, 0, 0, 0, target);
    if (found != 0) {
      date.SetJjulien(found + kFifthOfSecond);
      SetTrueFromJulDay(date);
    }
    break;
  }
  SetTrueFromJulDay(date);
  const double moment = date.Jjulien();
  // These kinds carry two dates: the true day becomes the natal date moved to EventsYear, while
  // the Julian day is set to the progressed moment again after Compute().
  if (kind == 155 || kind == 160) {
    chart.ProgressedJulDay = moment;
    date.SetTrueJulDay(chart.ReferenceTrueJulDay);
  }
  event.Compute();
  if (kind == 155 || kind == 160) date.SetJjulien(moment);
  if (kind == 207 || kind == 80) event.SetChartKind(kind);

  chart.RefMoonLongitude = keptMoonReference;
  chart.RefSunLongitude = chart.RefTargetLongitude;
  event.Second = natalCopy;
  Orbes().SelectForKind(chart.Kind, false);
  // Unless the chart is flagged again in between, the next LunarReturn() finds it underived and
  // takes label and kind from OverNatal().
  if (chart.Kind == 77 || chart.Kind == 80) {
    chart.IsDerived = false;
    event.Second.IsDerived = false;
  }
}

void TCalcMoonReturn::StepPeriod(int direction) {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const int d = direction < 0 ? -1 : (direction > 0 ? 1 : 0);
  const int16_t baseYear = chart.ReturnKind;
  const double anniversary = chart.ReturnJulDay;
  const double moonReference = chart.RefMoonLongitude;

  if (kind == 196) {
    if (d < 0) {
      event.Work.MoonIngressSign -= 1;
      date.SetJjulien(date.Jjulien() - 4);
    } else if (d > 0) {
      event.Work.MoonIngressSign += 1;
      date.SetJjulien(date.Jjulien() + 1.2);
    }
  } else if (kind == 155 || kind == 160) {
    if (d == 0)
      SwitchReturnZodiac();
    else
      chart.EventsYear = static_cast<int16_t>(chart.EventsYear + d);
    // For these kinds LunarReturn() rebuilds the starting date from the birth date and EventsYear,
    // so the year alone carries the step.
    date.SetJjulien(event.Second.Date.Jjulien());
  } else {
    // Before the search, so that the nearest return in that direction is found.
    if (d < 0)
      date.SetJjulien(date.Jjulien() - 28);
    else if (d > 0)
      date.SetJjulien(date.Jjulien() + 29);
    else
      SwitchReturnZodiac();
    if (kind == 207) {
      date.SetTrueJulDay(date.Jjulien());
      chart.EventsYear = static_cast<int16_t>(SplitJulDay(date.Jjulien()).year);
    }
    if (event.IsDerivedChartEx()) {
      // The date and year just stepped to are held across ResetToNatal() and written back, so the
      // step survives whatever the reset stores.
      const double reached = date.Jjulien(), reachedTrue = date.GetTrueJulDay();
      const int16_t year = chart.EventsYear;
      ResetToNatal(event, 0);
      chart.CuspTables[0] = event.Second.Cusps;
      chart.CuspTables[1] = event.Second.HouseStarts;
      date.SetJjulien(reached);
      date.SetTrueJulDay(reachedTrue);
      chart.EventsYear = year;
    }
  }

  const double remembered = JulDayOf(Vars.jrl, Vars.mrl, Vars.arl);
  if (kind == 207) {
    // These go back before AnlunarDateCheck(), which measures the date against ReturnJulDay.
    chart.ReturnKind = event.Second.ReturnKind = baseYear;
    chart.ReturnJulDay = event.Second.ReturnJulDay = anniversary;
    chart.RefMoonLongitude = event.Second.RefMoonLongitude = moonReference;
    if (!AnlunarDateCheck(event)) chart.EventsYear = static_cast<int16_t>(SplitJulDay(date.Jjulien()).year);
  } else if (kind == 155 || kind == 160 || kind == 196) {
    DateToTargetYear(event);
  } else {
    // After a step across New Year the year has to follow the date, since LunarReturn() moves the
    // date into EventsYear.
    TargetYearFromDate(event);
  }
  Vars.arl = chart.EventsYear;
  Vars.mrl = static_cast<int16_t>(SplitJulDay(date.Jjulien()).month);
  Vars.jrl = static_cast<int16_t>(SplitJulDay(date.Jjulien()).day);
  RestorePlace();
  if (kind == 207) {
    if (JulDayOf(Vars.jrl, Vars.mrl, Vars.arl) - remembered > 300) Vars.arl = static_cast<int16_t>(Vars.arl + 1);
    TargetYearFromDate(event);
  }
}

void TCalc_ProgPreNatal::Calculate() {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const TEphem& natal = event.Second;
  const QString label = chart.Label;
  const double t = date.GetTrueJulDay();
  const double n = natal.Date.GetTrueJulDay();
  // One lunar month of progression for each seven years of life.
  const double cycle = std::trunc((t - n) / 2556.792);

  // At age 30, 10957 days over 2556.792 truncates to 4, so the search starts 109.36 days after
  // birth, close to the fourth return.
  date.SetTrueJulDay(n + cycle * 27.34);
  date.SetJjulien(date.GetTrueJulDay());
  kind = 157;
  chart.EventsYear = static_cast<int16_t>(SplitJulDay(date.Jjulien()).year);
  LunarReturn();
  const double m1 = date.Jjulien();

  // From 32 days on, the backward look starts 34.5 days after m1 and meets the next return, near
  // 27.3, before it could come back to m1.
  date.SetJjulien(m1 + 32);
  date.SetTrueJulDay(date.Jjulien());
  chart.EventsYear = static_cast<int16_t>(SplitJulDay(date.Jjulien()).year);
  kind = 157;
  LunarReturn();
  const double m2 = date.Jjulien();

  // Days of progression for one day of life, about 27.3 / 2556.8 = 0.0107.
  const double rate = (m2 - m1) / (7 * SiderealYearLength(t));
  event.Work.Rate = rate;
  const TSplitJulDay birth = SplitJulDay(event.Second.Date.Jjulien());
  const double b = JulDayOfDateTime(birth.day, birth.month, birth.year + 7 * static_cast<int>(cycle), birth.hour,
                                    birth.minutes, birth.seconds);
  // At age 30, b lies at 28 years, so t - b is about 730 days and the progressed moment falls
  // about 7.8 days after m1.
  date.SetJjulien(m1 + (t - b) * rate);
  date.SetTrueJulDay(date.Jjulien());
  chart.ProgressedJulDay = date.Jjulien();

  // The returns that served the computation leave no text in the label.
  chart.Label = label;
  event.AppendLabelText(500);
  event.Compute();
  kind = 135;
  event.SetChartKind(135);
  // The true day gets the real date back, because StepPeriod() and the next Calculate() read it
  // from there; the progressed moment remains in ProgressedJulDay.
  date.SetTrueJulDay(t);
  chart.EventsYear = static_cast<int16_t>(JulDayYear(t));
}

void TCalc_ProgPreNatal::StepPeriod(int direction) {
  if (direction == 0) return;
  const int d = direction < 0 ? -1 : 1;
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  // The chart shows the progressed moment; the date that steps is the real one.
  const double t = date.GetTrueJulDay();
  int day = DayOfJulDay(t), month = JulDayMonth(t), year = JulDayYear(t);
  switch (Vars.PasTransits) {
    case 1:
      StepMonth(month, year, d);
      break;
    case 2:
      year += d;
      break;
    default:
      // A day, and the finer units, which this chart takes as a day.
      break;
  }
  const double days = StepMovesByLength() ? d : 0;
  // The hour of the old moment is carried over, so a step changes the calendar date and keeps the
  // time of day to within a tenth of a second.
  const double stepped = JulDayOf(day, month, year) + days + HourOfJulDay(t) / 24.0 + 1e-6;
  date.SetJjulien(stepped);
  date.SetTrueJulDay(stepped);
  chart.DerivedJulDay = stepped;
}
